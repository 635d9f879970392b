// fixbench-sim as a program: options, standard input, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Ran {
  int code = -1;
  std::string output;  // standard output and error together
};

// Runs the simulator on the plain fixture content; `input` is fed to its standard input.
Ran runSim(const std::string& args, const std::string& input = {},
           const std::string& content = FB_SIM_PLAIN_CONTENT) {
  const std::filesystem::path in =
      std::filesystem::temp_directory_path() / ("fb-sim-cli-" + std::to_string(::getpid()));
  std::ofstream(in) << input;
  const std::string command = "FIXBENCH_CONTENT='" + content + "' '" FB_SIM_EXECUTABLE "' " + args +
                              " < '" + in.string() + "' 2>&1";
  Ran ran;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return ran;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    ran.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  ran.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove(in);
  return ran;
}

TEST(SimCommandLine, HelpDocumentsTheLanguage) {
  const Ran r = runSim("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* word :
       {"usage: fixbench-sim [--store FILE] [--fps N] [--screen WxH] [--clarity]",
        "--safe-area L,T,R,B", "deliver all KIND", "rub REF over REF", "rub all KIND", "key back",
        "DSLRManager.BrokenParts[1].myMainObj", "exit status"})
    EXPECT_NE(r.output.find(word), std::string::npos) << word;
}

TEST(SimCommandLine, ScriptFromStandardInput) {
  const Ran r = runSim("--fps 30 -", "tap Lens\nwait 1\ndump Lens\n");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("0.00 scene 0\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1.07 dump Lens active=1 pos=2.00,0.00 collider=on order=0 alpha=1.00\n"),
            std::string::npos)
      << r.output;
}

TEST(SimCommandLine, ExitCodes) {
  Ran r = runSim("-", "tap Lense\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("<stdin>:1: unknown object \"Lense\" (nearest: \"Lens\")"),
            std::string::npos)
      << r.output;

  r = runSim("-", "wait\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("<stdin>:1: usage: wait SECONDS"), std::string::npos) << r.output;

  for (const char* args :
       {"", "--fps 0 -", "--fps", "--speed 2 -", "a.txt b.txt", "no-such-file"}) {
    r = runSim(args);
    EXPECT_EQ(r.code, 2) << args << ": " << r.output;
  }

  r = runSim("-", "frames 1\n", "/nonexistent-content");
  EXPECT_EQ(r.code, 1) << r.output;
}

// Scripts that are no scripts, or would never end: a clear error and exit 2, before the game
// boots or as soon as the bound is passed.
TEST(SimCommandLine, ScriptsThatCannotBePlayedAreRefused) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fb-sim-cli-dir-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path big = folder / "big.txt";
  {
    std::ofstream out(big);
    for (std::size_t written = 0; written <= (1u << 20); written += 7) out << "wait 0\n";
  }
  struct Case {
    std::string args;
    std::string input;
    std::string message;
  };
  const std::vector<Case> cases = {
      {'\'' + folder.string() + '\'', "", "cannot read " + folder.string() + ": Is a directory"},
      {'\'' + big.string() + '\'', "", big.string() + ": longer than 1048576 bytes"},
      {"/dev/zero", "", "/dev/zero: longer than 1048576 bytes"},
      {"-", std::string((1u << 20) + 1, '#'), "<stdin>: longer than 1048576 bytes"},
      {"-", "wait 2000\nwait 2000\n", "<stdin>:2: the script plays longer than 3600 seconds"},
      // Gestures count too: at one frame a second each tap takes two seconds.
      {"--fps 1 -", "wait 3598\ntap Lens\ntap Lens\n",
       "<stdin>:3: the script plays longer than 3600 seconds"},
  };
  for (const Case& c : cases) {
    const Ran r = runSim(c.args, c.input);
    EXPECT_EQ(r.code, 2) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// A scene the game needs at its start that cannot be built: no blank run, exit 1.
TEST(SimCommandLine, ASceneThatCannotBeLoadedAtTheStartEndsTheRun) {
  const std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("fb-sim-cli-content-" + std::to_string(::getpid()));
  std::filesystem::remove_all(content);
  std::filesystem::copy(FB_SIM_PLAIN_CONTENT, content, std::filesystem::copy_options::recursive);
  std::ofstream(content / "project.json")
      << R"({"scenes": ["scenes/plain.json", "scenes/broken.json"], "layers": ["Default"]})";
  std::ofstream(content / "scenes" / "broken.json") << R"({"objects": [{"name": 3}]})";
  Ran r = runSim("-", "start 1\nwait 1\n", content.string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("content/scenes/broken.json: /objects/0/name"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("scene 1 cannot be loaded"), std::string::npos) << r.output;

  std::filesystem::copy_file(content / "scenes" / "broken.json", content / "scenes" / "plain.json",
                             std::filesystem::copy_options::overwrite_existing);
  r = runSim("-", "wait 1\n", content.string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("scene 0 cannot be loaded"), std::string::npos) << r.output;
  std::filesystem::remove_all(content);
}

}  // namespace

namespace {

// The DSLR level with values no play could survive: the scene is refused where each one stands,
// and the run ends with exit 1 rather than playing on without it.
TEST(SimCommandLine, TheLevelRefusesValuesItCannotPlay) {
  const std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("fb-sim-cli-game-" + std::to_string(::getpid()));
  std::filesystem::remove_all(content);
  std::filesystem::copy(FB_SIM_GAME_CONTENT, content, std::filesystem::copy_options::recursive);
  const std::filesystem::path dslr = content / "scenes" / "dslr.json";
  std::ifstream in(dslr);
  const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto with = [&](std::vector<std::pair<std::string, std::string>> edits) {
    std::string text = original;
    for (const auto& [from, to] : edits) {
      const size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    std::ofstream(dslr, std::ios::trunc) << text;
  };
  struct Case {
    std::vector<std::pair<std::string, std::string>> edits;
    std::vector<std::string> errors;
  };
  const std::string at = "content/scenes/dslr.json: /objects/0/scripts/0/";
  const std::vector<Case> cases = {
      {{{"\"completedNut\": 0", "\"completedNut\": 2147483647"},
        {"\"EndParticle\": \"#endParticle\"", "\"EndParticle\": \"#mainBg\""},
        {"\"scale\": 2,", "\"scale\": 1e38,"}},
       {at + "completedNut: value 2147483647 is out of range (0 to 4)",
        at + "EndParticle: object \"#mainBg\" has no ParticleEffect",
        "content/scenes/dslr.json: /objects/1/scale: number out of range"}},
      {{{"\"id\": \"endParticle\",", "\"id\": \"endParticle\", \"id\": \"sparks\","}},
       {"/id: key \"id\" appears more than once in this object"}},
  };
  for (const Case& c : cases) {
    with(c.edits);
    const Ran r = runSim("-", "start 3\nwait 1\n", content.string());
    EXPECT_EQ(r.code, 1) << r.output;
    for (const std::string& error : c.errors)
      EXPECT_NE(r.output.find(error), std::string::npos) << error << "\n" << r.output;
    EXPECT_NE(r.output.find("scene 3 cannot be loaded"), std::string::npos) << r.output;
  }
  std::filesystem::remove_all(content);
}

}  // namespace
