// A level's playthrough played by `fixbench --play` in a real window under a virtual X server,
// then on through the level's next button into the selection scene. It must run to its end, print
// exactly what fixbench-sim prints for the same script (the window changes nothing about the game),
// reach the selection scene, and leave one picture per step and one at the end, none blank.
// Exits 77 (skipped) without xvfb-run.
//
//   render_play_smoke FIXBENCH FIXBENCH_SIM CONTENT_DIR SCRIPT OUT_DIR NEXT_BUTTON
//   (NEXT_BUTTON: the script reference of the level's next button, DSLRManager.nextBtn)
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/render/smoke_support.h"

namespace {

using fb::test::checkPicture;
using fb::test::kSkipped;
using fb::test::onPath;
using fb::test::shellQuoted;
namespace fs = std::filesystem;

constexpr int kWidth = 960, kHeight = 540;

// After the repair: the next button, and the selection scene it opens.
std::string onToSelection(const std::string& nextButton) {
  return "\n## selection\ntap " + nextButton + "\nwait 3\n";
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int headingsIn(const std::string& script) {
  int n = 0;
  for (const std::string& line : linesOf(script))
    if (line.rfind("## ", 0) == 0) ++n;
  return n;
}

// Runs the shell command; its exit code, or -1 when it did not exit.
int run(const std::string& command) {
  std::printf("%s\n", command.c_str());
  std::fflush(stdout);
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The scene of the last "<time> scene <index>" line, or -1.
int lastScene(const std::vector<std::string>& lines) {
  int scene = -1;
  for (const std::string& line : lines) {
    const size_t at = line.find(" scene ");
    if (at != std::string::npos && line.find(' ') == at) scene = std::atoi(line.c_str() + at + 7);
  }
  return scene;
}

bool samePixels(const fs::path& a, const fs::path& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0, c = 0;
  stbi_uc* pa = stbi_load(a.string().c_str(), &wa, &ha, &c, 3);
  stbi_uc* pb = stbi_load(b.string().c_str(), &wb, &hb, &c, 3);
  const bool same =
      pa && pb && wa == wb && ha == hb && std::equal(pa, pa + static_cast<size_t>(wa) * ha * 3, pb);
  stbi_image_free(pa);
  stbi_image_free(pb);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: render_play_smoke FIXBENCH FIXBENCH_SIM CONTENT_DIR SCRIPT OUT_DIR "
                 "NEXT_BUTTON\n");
    return 2;
  }
  if (!onPath("xvfb-run")) {
    std::printf("xvfb-run is not installed: skipped\n");
    return kSkipped;
  }
  const std::string fixbench = argv[1], sim = argv[2];
  const fs::path contentDir = argv[3], repair = argv[4], outDir = argv[5];
  const std::string kOnToSelection = onToSelection(argv[6]);
  const std::string repairText = readText(repair);
  if (headingsIn(repairText) == 0) {
    std::fprintf(stderr, "%s has no \"## \" steps\n", repair.string().c_str());
    return 1;
  }
  fs::remove_all(outDir);
  fs::create_directories(outDir);
  const fs::path script = outDir / "to-selection.txt", shots = outDir / "steps";
  std::ofstream(script, std::ios::binary) << repairText << kOnToSelection;
  const std::string content = "FIXBENCH_CONTENT=" + shellQuoted(contentDir.string()) + " ";

  int failures = 0;
  auto fail = [&](const std::string& what) {
    std::printf("FAILED: %s\n", what.c_str());
    ++failures;
  };
  if (const int code = run(content + shellQuoted(sim) + " " + shellQuoted(script.string()) + " > " +
                           shellQuoted((outDir / "sim.out").string()));
      code != 0)
    fail("fixbench-sim exited with " + std::to_string(code));
  if (const int code =
          run(content + "xvfb-run -a -s '-screen 0 1280x720x24' " + shellQuoted(fixbench) +
              " --mute --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
              " --play " + shellQuoted(script.string()) + " --screenshot-each-step " +
              shellQuoted(shots.string()) + " > " + shellQuoted((outDir / "play.out").string()));
      code != 0)
    fail("fixbench --play exited with " + std::to_string(code));

  const std::vector<std::string> played = linesOf(readText(outDir / "play.out"));
  const std::vector<std::string> simulated = linesOf(readText(outDir / "sim.out"));
  if (played != simulated) {
    const auto [p, s] =
        std::mismatch(played.begin(), played.end(), simulated.begin(), simulated.end());
    fail("the window's run differs from fixbench-sim's at line " +
         std::to_string(p - played.begin() + 1) + ": \"" + (p != played.end() ? *p : "(end)") +
         "\" against \"" + (s != simulated.end() ? *s : "(end)") + "\"");
  }
  if (const int scene = lastScene(played); scene != 2)
    fail("the run ended in scene " + std::to_string(scene) + ", not the selection scene 2");

  // One picture as each step begins, then one at the end: 01-..., 02-..., ..., NN-end.png.
  const int pictures = headingsIn(repairText + kOnToSelection) + 1;
  std::vector<fs::path> pngs;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(shots, ec))
    if (entry.path().extension() == ".png") pngs.push_back(entry.path());
  std::sort(pngs.begin(), pngs.end());
  if (static_cast<int>(pngs.size()) != pictures)
    fail(std::to_string(pngs.size()) + " pictures in " + shots.string() + ", expected " +
         std::to_string(pictures));
  char endName[32];
  std::snprintf(endName, sizeof endName, "%02d-end.png", pictures);
  if (pngs.empty() || pngs.back().filename() != endName) {
    fail("the last picture is not " + std::string(endName));
  } else if (pngs.size() >= 2 && samePixels(pngs.back(), pngs[pngs.size() - 2])) {
    fail(pngs.back().string() + " shows the same as the step before it, not the selection scene");
  }
  for (const fs::path& png : pngs)
    if (const std::string problem = checkPicture(png, kWidth, kHeight); !problem.empty())
      fail(png.string() + ": " + problem);
  if (failures == 0) std::printf("ok: %zu pictures in %s\n", pngs.size(), shots.string().c_str());
  return failures == 0 ? 0 : 1;
}
