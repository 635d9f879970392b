// fixbench-sim as a program: options, standard input, exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Ran {
  // A process returns 0 to 255, so -1 cannot be mistaken for an exit code when the program never
  // started.
  int code = -1;
  std::string output;  // standard output and error together
};

// Runs the simulator on the plain fixture content; `input` is fed to its standard input.
Ran runSim(const std::string& args, const std::string& input = {},
           const std::string& content = FB_SIM_PLAIN_CONTENT) {
  // popen opens a pipe in one direction only, so the input goes through a file. The process id in
  // its name keeps test programs that run side by side from overwriting each other's input.
  const std::filesystem::path in =
      std::filesystem::temp_directory_path() / ("fb-sim-cli-" + std::to_string(::getpid()));
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // shell opens the file.
  std::ofstream(in) << input;
  // `args` goes to the shell unquoted so that one string can hold several arguments. A path inside
  // it has to bring its own quotes.
  const std::string command = "FIXBENCH_CONTENT='" + content + "' '" FB_SIM_EXECUTABLE "' " + args +
                              " < '" + in.string() + "' 2>&1";
  Ran ran;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return ran;
  std::array<char, 4096> buffer;
  size_t n;
  // Reads to the end before pclose; closing early could break the program's output and change the
  // status under test.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    ran.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // WEXITSTATUS means something only after a normal exit.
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
  // Without a start command the run begins in scene 0. The tap takes two frames, 0.07 s at 30
  // frames a second, and the wait adds 1 s, hence the dump at 1.07.
  const Ran r = runSim("--fps 30 -", "tap Lens\nwait 1\ndump Lens\n");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("0.00 scene 0\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1.07 dump Lens active=1 pos=2.00,0.00 collider=on order=0 alpha=1.00\n"),
            std::string::npos)
      << r.output;
}

TEST(SimCommandLine, ExitCodes) {
  // Code 2 stands for a script or command line that cannot be used, code 1 for content that cannot
  // be loaded. A name missing from the scene counts as the script's mistake.
  Ran r = runSim("-", "tap Lense\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("<stdin>:1: unknown object \"Lense\" (nearest: \"Lens\")"),
            std::string::npos)
      << r.output;

  r = runSim("-", "wait\n");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("<stdin>:1: usage: wait SECONDS"), std::string::npos) << r.output;

  // In order: no script, a rate of zero, an option without its value, an unknown option, two
  // scripts, and a file that does not exist.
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
    // The braces around this stream close it, so the file is complete before the simulator reads
    // it.
    std::ofstream out(big);
    // Each line has 7 bytes, so the loop ends at 149797 lines or 1048579 bytes, 3 more than
    // allowed.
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
  // Clears what an earlier process with the same id may have left, because the copy below fails on
  // files that already exist.
  std::filesystem::remove_all(content);
  std::filesystem::copy(FB_SIM_PLAIN_CONTENT, content, std::filesystem::copy_options::recursive);
  // Only scene 1 is broken at first, so the game boots in scene 0 and it is `start 1` that fails.
  std::ofstream(content / "project.json")
      << R"({"scenes": ["scenes/plain.json", "scenes/broken.json"], "layers": ["Default"]})";
  // The name is a number where a string is needed, and the error has to point to that very value
  // by its path in the JSON.
  std::ofstream(content / "scenes" / "broken.json") << R"({"objects": [{"name": 3}]})";
  Ran r = runSim("-", "start 1\nwait 1\n", content.string());
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("content/scenes/broken.json: /objects/0/name"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("scene 1 cannot be loaded"), std::string::npos) << r.output;

  // Now scene 0 is broken too, so the boot itself fails, with no start command involved.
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
  // Each call edits the untouched text, so one case's changes do not leak into the next. Only the
  // first match is replaced, and a missing one is a failure: if the level's wording changed, the
  // case would otherwise test an unedited scene.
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
  // The first case makes three mistakes at once and expects all three messages, so loading must go
  // on after an error to collect the rest. 1e38 still fits in a float, yet it is refused as out of
  // range. In the second case the object gets two ids; an ordinary JSON parse would quietly keep
  // one of them.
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

namespace {

// Run out of file handles, the game says so rather than that a sound is missing.
TEST(SimCommandLine, TooFewFileHandlesAreNamedAsSuch) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime in the simulator needs file handles of its own (it reads the
  // process's maps to check types), so four handles say nothing about the game there.
  GTEST_SKIP() << "not under the sanitizers: their runtime needs file handles of its own";
#endif
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("fb-sim-fds-" + std::to_string(::getpid()));
  std::ofstream(script) << "start 3\nwait 1\n";
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Standard input, output and error, and one handle more: nothing else is open.
    const int in = ::open(script.c_str(), O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::close_range(3, ~0u, 0);
    const rlimit four{4, 4};
    ::setrlimit(RLIMIT_NOFILE, &four);
    ::setenv("FIXBENCH_CONTENT", FB_SIM_GAME_CONTENT, 1);
    ::execl(FB_SIM_EXECUTABLE, FB_SIM_EXECUTABLE, "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(out[1]);
  std::string output;
  std::array<char, 4096> buffer;
  ssize_t n;
  while ((n = ::read(out[0], buffer.data(), buffer.size())) > 0)
    output.append(buffer.data(), static_cast<size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  std::filesystem::remove(script);
  const size_t cause = output.find("Too many open files");
  ASSERT_NE(cause, std::string::npos) << output;
  EXPECT_LT(cause, output.find("is missing")) << "the cause comes first:\n" << output;
}

// The button counters of the console, the headphones and the drone, started past their ends:
// one press more would overflow, one below zero would never reach the total. The scene is
// refused with the field's range.
TEST(SimCommandLine, ButtonCountersOutOfRangeAreRefused) {
  const std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("fb-sim-cli-btns-" + std::to_string(::getpid()));
  std::filesystem::remove_all(content);
  std::filesystem::copy(FB_SIM_GAME_CONTENT, content, std::filesystem::copy_options::recursive);
  const struct {
    const char* scene;
    int index;
  } levels[] = {{"console", 7}, {"headphone", 8}, {"drone", 9}};
  for (const auto& level : levels) {
    const std::filesystem::path file = content / "scenes" / (std::string(level.scene) + ".json");
    std::ifstream in(file);
    const std::string original{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    for (const char* value : {"2147483647", "-1", "-2147483648"}) {
      std::string text = original;
      const std::string start = "\"countBtns\": 0";
      const size_t at = text.find(start);
      ASSERT_NE(at, std::string::npos) << level.scene;
      text.replace(at, start.size(), std::string("\"countBtns\": ") + value);
      std::ofstream(file, std::ios::trunc) << text;
      const Ran r =
          runSim("-", "start " + std::to_string(level.index) + "\nwait 1\n", content.string());
      EXPECT_EQ(r.code, 1) << level.scene << " " << value << "\n" << r.output;
      const std::string error =
          std::string("countBtns: value ") + value + " is out of range (0 to 4)";
      EXPECT_NE(r.output.find(error), std::string::npos) << error << "\n" << r.output;
    }
    std::ofstream(file, std::ios::trunc) << original;
  }
  std::filesystem::remove_all(content);
}

// Four copies of the game on one store, each finishing another level: every copy read the
// store before any had saved, yet the file keeps all four unlocks (each save merges what the
// others stored).
TEST(SimCommandLine, FourCopiesFinishingFourLevelsOnOneStoreKeepAllFourUnlocks) {
  const std::filesystem::path store =
      std::filesystem::temp_directory_path() / ("fb-sim-shared-" + std::to_string(::getpid()));
  std::filesystem::remove(store);
  const std::string levels = FB_LEVEL_SCRIPTS;
  const std::vector<std::string> scripts = {
      levels + "/dslr/playthrough/repair.txt", levels + "/watch/playthrough/through_cover.txt",
      levels + "/mobile/playthrough/repair.txt", levels + "/console/playthrough/repair.txt"};
  std::vector<FILE*> copies;
  for (const std::string& script : scripts) {
    const std::string command = "FIXBENCH_CONTENT='" FB_SIM_GAME_CONTENT "' '" FB_SIM_EXECUTABLE
                                "' --store '" +
                                store.string() + "' '" + script + "' 2>&1";
    copies.push_back(::popen(command.c_str(), "r"));
    ASSERT_NE(copies.back(), nullptr);
  }
  for (size_t i = 0; i < copies.size(); ++i) {
    std::string output;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), copies[i])) > 0)
      output.append(buffer.data(), n);
    const int status = ::pclose(copies[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scripts[i] << "\n" << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << scripts[i] << "\n" << output;
  }
  std::ifstream in(store);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char* unlock : {"Smart%20Watch%20=1", "Mobile=2", "Laptop=", "HeadPhone=5"})
    EXPECT_NE(saved.find(unlock), std::string::npos) << unlock << " lost:\n" << saved;
  std::filesystem::remove(store);
}

}  // namespace
