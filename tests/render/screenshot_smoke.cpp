// Screenshot smoke test: every built scene, started by the real game under a virtual X server,
// renders a frame of the expected size that is not blank. Exits 77 (skipped) without xvfb-run.
//
//   render_screenshot_smoke FIXBENCH CONTENT_DIR OUT_DIR
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/render/smoke_support.h"

namespace {

using fb::test::checkPicture;
using fb::test::kSkipped;
using fb::test::onPath;
using fb::test::shellQuoted;
constexpr int kWidth = 1280, kHeight = 720;

// Scene indices of content/project.json whose scene file is there.
std::vector<int> builtScenes(const std::filesystem::path& contentDir, std::string& error) {
  std::ifstream in(contentDir / "project.json");
  if (!in) {
    error = (contentDir / "project.json").string() + " cannot be read";
    return {};
  }
  const auto project =
      nlohmann::json::parse(std::istreambuf_iterator<char>(in), {}, nullptr, false);
  if (!project.is_object() || !project.contains("scenes") || !project["scenes"].is_array()) {
    error = "project.json has no scene list";
    return {};
  }
  std::vector<int> out;
  const auto& scenes = project["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::error_code ec;
    if (scenes[i].is_string() &&
        std::filesystem::is_regular_file(contentDir / scenes[i].get<std::string>(), ec))
      out.push_back(static_cast<int>(i));
  }
  return out;
}

// Runs the game under the virtual X server; its exit code, with what it printed in `output`.
int runGame(const std::string& fixbench, const std::filesystem::path& contentDir,
            const std::string& args, const std::filesystem::path& output) {
  const std::string command = "FIXBENCH_CONTENT=" + shellQuoted(contentDir.string()) +
                              " timeout 120 xvfb-run -a -s '-screen 0 1280x720x24' " +
                              shellQuoted(fixbench) + " --mute " + args + " > " +
                              shellQuoted(output.string()) + " 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A menu that cannot be built ends the game with exit 1 and says why, rather than leaving a
// blank window; a data folder that cannot be made is told to the player, and play goes on; a
// window larger than can be drawn is made smaller.
int checkRefusals(const std::string& fixbench, const std::filesystem::path& contentDir,
                  const std::filesystem::path& outDir) {
  int failures = 0;
  const std::filesystem::path broken = outDir / "broken-menu";
  std::filesystem::create_directories(broken / "scenes");
  std::ofstream(broken / "project.json")
      << R"({"scenes": ["scenes/menu.json"], "layers": ["Default"]})";
  std::ofstream(broken / "scenes" / "menu.json")
      << R"({"objects": [{"name": "Menu", "scale": "big"}]})";
  const std::filesystem::path log = outDir / "broken-menu.log";
  int code =
      runGame(fixbench, broken, "--data-dir " + shellQuoted((outDir / "data").string()), log);
  std::string text = readText(log);
  if (code != 1 || text.find("content/scenes/menu.json: /objects/0/scale") == std::string::npos ||
      text.find("scene 0 cannot be loaded") == std::string::npos) {
    std::printf("broken menu: FAILED: exit %d\n%s", code, text.c_str());
    ++failures;
  } else {
    std::printf("broken menu: ok, exit 1\n");
  }

  const std::filesystem::path plainFile = outDir / "plain-file";
  std::ofstream(plainFile) << "x";
  code =
      runGame(fixbench, contentDir,
              "--exit-after-first-frame --data-dir " + shellQuoted((plainFile / "data").string()),
              outDir / "no-data-folder.log");
  text = readText(outDir / "no-data-folder.log");
  if (code != 0 || text.find("progress is not being saved") == std::string::npos) {
    std::printf("no data folder: FAILED: exit %d\n%s", code, text.c_str());
    ++failures;
  } else {
    std::printf("no data folder: ok, the player is told\n");
  }

  // A window larger than anything can draw is made smaller, keeping its shape.
  code = runGame(fixbench, contentDir,
                 "--exit-after-first-frame --size 16384x9216 --data-dir " +
                     shellQuoted((outDir / "data").string()),
                 outDir / "huge-window.log");
  text = readText(outDir / "huge-window.log");
  if (code != 0 || text.find("it is 8192 x 4608") == std::string::npos ||
      text.find("context, 8192 x 4608") == std::string::npos) {
    std::printf("huge window: FAILED: exit %d\n%s", code, text.c_str());
    ++failures;
  } else {
    std::printf("huge window: ok, 8192 x 4608\n");
  }

  // The game leaves without taking itself apart, but what the first start saved (the policy
  // panel has been shown) is in the store file when it has gone.
  const std::filesystem::path firstStart = outDir / "first-start";
  code = runGame(fixbench, contentDir,
                 "--exit-after-first-frame --data-dir " + shellQuoted(firstStart.string()),
                 outDir / "first-start.log");
  const std::string store = readText(firstStart / "store.txt");
  if (code != 0 || store.find("\nAdsPopUp=1\n") == std::string::npos) {
    std::printf("first start: FAILED: exit %d, store:\n%s\n%s", code, store.c_str(),
                readText(outDir / "first-start.log").c_str());
    ++failures;
  } else {
    std::printf("first start: ok, saved before the exit\n");
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_screenshot_smoke FIXBENCH CONTENT_DIR OUT_DIR\n");
    return 2;
  }
  if (!onPath("xvfb-run")) {
    std::printf("xvfb-run is not installed: skipped\n");
    return kSkipped;
  }
  const std::string fixbench = argv[1];
  const std::filesystem::path contentDir = argv[2], outDir = argv[3];
  std::string error;
  const std::vector<int> scenes = builtScenes(contentDir, error);
  if (scenes.empty()) {
    std::fprintf(stderr, "%s\n", error.empty() ? "no scene is built" : error.c_str());
    return 1;
  }
  std::filesystem::remove_all(outDir);
  std::filesystem::create_directories(outDir / "data");

  int failures = 0;
  for (int scene : scenes) {
    const auto png = outDir / ("scene" + std::to_string(scene) + ".png");
    const std::string command = "FIXBENCH_CONTENT=" + shellQuoted(contentDir.string()) +
                                " xvfb-run -a -s '-screen 0 1280x720x24' " + shellQuoted(fixbench) +
                                " --scene " + std::to_string(scene) +
                                " --mute --size 1280x720 --data-dir " +
                                shellQuoted((outDir / "data").string()) + " --screenshot " +
                                shellQuoted(png.string()) + " --after 3";
    std::printf("scene %d: %s\n", scene, command.c_str());
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    std::string problem;
    if (status != 0)
      problem = "fixbench failed (status " + std::to_string(status) + ")";
    else
      problem = checkPicture(png, kWidth, kHeight);
    if (!problem.empty()) {
      std::printf("scene %d: FAILED: %s\n", scene, problem.c_str());
      ++failures;
    } else {
      std::printf("scene %d: ok, %s\n", scene, png.string().c_str());
    }
  }
  failures += checkRefusals(fixbench, contentDir, outDir);
  return failures == 0 ? 0 : 1;
}
