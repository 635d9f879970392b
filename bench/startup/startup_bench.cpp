// Start-up and peak memory of the desktop game beside the bare window, in runs that take turns
// (bare, game; game, bare; ...), so a busy machine slows both alike. Each run is
// a fresh process: its first frame is the moment its "first frame after" line arrives, its exit
// the moment it has ended, and its peak resident memory what the kernel reports for it.
// Needs a display; bench/startup/run.sh starts one that stays the same between runs.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double firstFrameMs = 0;  // from the spawn to the first-frame line
  double ownFigureMs = 0;   // what the program says, counted from its main()
  double exitMs = 0;        // from the first-frame line to the process's end
  double peakMegabytes = 0;
  double cpuMs = 0;  // user + system time of the whole run, every thread (it exits at once)
  std::string line;
};

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Command {
  std::vector<std::string> args;
  bool printsFirstFrame = true;
};

// Runs the command to its end; nullopt (and why, on stderr) when it fails or never prints the
// first-frame line it should.
std::optional<Run> runOnce(const Command& command) {
  const std::vector<std::string>& args = command.args;
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const auto spawned = Clock::now();
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (failed) {
    close(out[0]);
    std::fprintf(stderr, "startup_bench: cannot start %s: %s\n", argv[0], std::strerror(failed));
    return std::nullopt;
  }

  Run run;
  std::optional<Clock::time_point> firstFrame;
  std::string pending;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; !firstFrame && (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      const size_t at = line.find("first frame after ");
      if (at == std::string::npos) continue;
      firstFrame = Clock::now();
      run.ownFigureMs = std::atof(line.c_str() + at + std::strlen("first frame after "));
      run.line = std::move(line);
    }
  }
  close(out[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto ended = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (command.printsFirstFrame && !firstFrame)) {
    std::fprintf(stderr, "startup_bench: %s %s\n", argv[0],
                 !WIFEXITED(status)    ? "was killed"
                 : WEXITSTATUS(status) ? "failed"
                                       : "printed no first-frame line");
    return std::nullopt;
  }
  if (firstFrame) {
    run.firstFrameMs = millisecondsBetween(spawned, *firstFrame);
    run.exitMs = millisecondsBetween(*firstFrame, ended);
  }
  run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
  };
  run.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Spread {
  double median, low, high;
};

Spread spreadOf(const std::vector<double>& v) {
  return {median(v), *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end())};
}

void printRow(const char* what, const char* unit, const std::vector<double>& v) {
  const Spread s = spreadOf(v);
  std::printf("  %-34s median %7.1f %s   (%.1f-%.1f)\n", what, s.median, unit, s.low, s.high);
}

template <typename Field>
std::vector<double> column(const std::vector<Run>& runs, Field field) {
  std::vector<double> v;
  for (const Run& r : runs) v.push_back(r.*field);
  return v;
}

// Runs each command `rounds` times, in turn, the order turning by one each round, after one
// round that is not counted (it fills the file cache and wakes the display server). runs[i]
// holds command i's runs, round by round.
bool runInTurn(int rounds, const std::vector<Command>& commands,
               std::vector<std::vector<Run>>& runs) {
  const int n = static_cast<int>(commands.size());
  runs.assign(commands.size(), {});
  for (int round = -1; round < rounds; ++round) {
    for (int k = 0; k < n; ++k) {
      const int which = (k + std::max(round, 0)) % n;
      auto run = runOnce(commands[static_cast<size_t>(which)]);
      if (!run) return false;
      if (round >= 0) runs[static_cast<size_t>(which)].push_back(std::move(*run));
    }
  }
  return true;
}

struct Options {
  std::string bare, game, dataDir, shotDir = "/tmp";
  std::string gameBefore;  // the game built from an older commit, run in the same turns
  int runs = 15, memoryRuns = 5, scene = 3;
  std::string after = "3";
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--bare")
      o.bare = value;
    else if (key == "--game")
      o.game = value;
    else if (key == "--game-before")
      o.gameBefore = value;
    else if (key == "--data-dir")
      o.dataDir = value;
    else if (key == "--shot-dir")
      o.shotDir = value;
    else if (key == "--runs")
      o.runs = std::atoi(value.c_str());
    else if (key == "--memory-runs")
      o.memoryRuns = std::atoi(value.c_str());
    else if (key == "--scene")
      o.scene = std::atoi(value.c_str());
    else if (key == "--after")
      o.after = value;
    else
      return std::nullopt;
  }
  if (argc % 2 == 0 || o.bare.empty() || o.game.empty() || o.dataDir.empty() || o.runs < 1 ||
      o.memoryRuns < 1)
    return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr,
                 "usage: startup_bench --bare BARE_WINDOW --game FIXBENCH --data-dir DIR\n"
                 "         [--runs N] [--memory-runs N] [--scene N] [--after SECONDS]"
                 " [--shot-dir DIR]\n"
                 "         [--game-before OLDER_FIXBENCH]\n"
                 "DIR's store should already hold AdsPopUp=1, so the menu opens as it does on\n"
                 "every start but the first.\n");
    return 2;
  }
  const Options& o = *options;
  const Command bare = {{o.bare}};
  const Command gameStart = {{o.game, "--data-dir", o.dataDir, "--exit-after-first-frame"}};

  // The bare window again, with one textured quad drawn: how much of the game's first frame is
  // the driver's own first draw.
  const Command bareDrawing = {{o.bare, "--textured-quad"}};
  std::vector<Command> startCommands = {bare, gameStart, bareDrawing};
  if (!o.gameBefore.empty())
    startCommands.push_back({{o.gameBefore, "--data-dir", o.dataDir, "--exit-after-first-frame"}});
  std::vector<std::vector<Run>> starts;
  if (!runInTurn(o.runs, startCommands, starts)) return 1;
  const std::vector<Run>& bareRuns = starts[0];
  const std::vector<Run>& gameRuns = starts[1];
  const std::vector<Run>& drawingRuns = starts[2];
  std::printf("start-up: %d runs of each, in turn\n", o.runs);
  std::printf("  the bare window's last line: %s\n", bareRuns.back().line.c_str());
  std::printf("  the game's last line:        %s\n", gameRuns.back().line.c_str());
  printRow("bare window, spawn to first frame", "ms", column(bareRuns, &Run::firstFrameMs));
  printRow("game, spawn to first frame", "ms", column(gameRuns, &Run::firstFrameMs));
  printRow("bare window + textured quad, same", "ms", column(drawingRuns, &Run::firstFrameMs));
  printRow("bare window, its own figure", "ms", column(bareRuns, &Run::ownFigureMs));
  printRow("game, its own figure", "ms", column(gameRuns, &Run::ownFigureMs));
  printRow("bare window, first frame to exit", "ms", column(bareRuns, &Run::exitMs));
  printRow("game, first frame to exit", "ms", column(gameRuns, &Run::exitMs));
  // The CPU time of the whole run beside its wall time: the game boots on other threads while
  // the window opens, so it may use more CPU than its first frame's wall time.
  printRow("bare window, CPU time of the run", "ms", column(bareRuns, &Run::cpuMs));
  printRow("game, CPU time of the run", "ms", column(gameRuns, &Run::cpuMs));
  printRow("bare window + quad, CPU of the run", "ms", column(drawingRuns, &Run::cpuMs));
  std::printf("  game / bare window, CPU time of the run: %.2f of the medians\n",
              median(column(gameRuns, &Run::cpuMs)) / median(column(bareRuns, &Run::cpuMs)));
  const auto printRatio = [&](const char* what, const std::vector<Run>& base) {
    std::vector<double> ratios;
    for (size_t i = 0; i < gameRuns.size(); ++i)
      ratios.push_back(gameRuns[i].firstFrameMs / base[i].firstFrameMs);
    const Spread r = spreadOf(ratios);
    std::printf(
        "  game / %s, spawn to first frame: %.2f of the medians; %.2f the median of the"
        " rounds (%.2f-%.2f)\n",
        what,
        median(column(gameRuns, &Run::firstFrameMs)) / median(column(base, &Run::firstFrameMs)),
        r.median, r.low, r.high);
  };
  printRatio("bare window", bareRuns);
  printRatio("bare window + textured quad", drawingRuns);
  if (!o.gameBefore.empty()) {
    const std::vector<Run>& beforeRuns = starts[3];
    std::printf("  the game before: %s\n", beforeRuns.back().line.c_str());
    printRow("game before, spawn to first frame", "ms", column(beforeRuns, &Run::firstFrameMs));
    printRow("game before, first frame to exit", "ms", column(beforeRuns, &Run::exitMs));
    printRow("game before, CPU time of the run", "ms", column(beforeRuns, &Run::cpuMs));
    printRatio("game before", beforeRuns);
  }

  // The level's first frame alone, and after some seconds of play with the picture written,
  // whose read-back and PNG encoding are part of that run's peak.
  const std::string scene = std::to_string(o.scene);
  const std::string shot = o.shotDir + "/startup-bench-shot.png";
  const Command levelFirstFrame = {
      {o.game, "--data-dir", o.dataDir, "--mute", "--scene", scene, "--exit-after-first-frame"}};
  const Command levelShot = {{o.game, "--data-dir", o.dataDir, "--mute", "--scene", scene,
                              "--screenshot", shot, "--after", o.after},
                             false};
  std::vector<Command> memoryCommands = {bare, bareDrawing, levelFirstFrame, levelShot};
  if (!o.gameBefore.empty()) {
    Command before = levelShot;
    before.args[0] = o.gameBefore;
    memoryCommands.push_back(before);
  }
  std::vector<std::vector<Run>> memory;
  if (!runInTurn(o.memoryRuns, memoryCommands, memory)) return 1;
  std::printf("peak resident memory: %d runs of each, in turn (MB of 1,048,576 bytes)\n",
              o.memoryRuns);
  const char* rows[] = {"bare window", "bare window + textured quad",
                        "game, the level's first frame", "game, level + picture",
                        "game before, level + picture"};
  const double bareMedian = median(column(memory[0], &Run::peakMegabytes));
  for (size_t i = 0; i < memory.size(); ++i) {
    const std::vector<double> peaks = column(memory[i], &Run::peakMegabytes);
    printRow(rows[i], "MB", peaks);
    if (i > 0)
      std::printf("    %.1f MB above the bare window (medians)\n", median(peaks) - bareMedian);
  }
  std::printf("  (the level is scene %d; the picture is taken after %s s of play)\n", o.scene,
              o.after.c_str());
  return 0;
}
