#pragma once
// The levels' playthrough scripts (tests/levels/<level>/playthrough/*.txt), read once for every
// test that plays them: the level playthrough tests step by step, the whole-game test, and the
// monkey, which plays them between its random input.
#include <string>
#include <vector>

namespace fb::test {

// The .txt files of a playthrough folder, in name order; empty when there is none.
std::vector<std::string> playthroughFiles(const std::string& folder);

// One "## " step of a playthrough script and the commands under it.
struct PlaythroughStep {
  std::string name;
  std::string script;
};

// The script split at its "## " comments; what comes before the first is the step "boot". Its
// "start" lines are left out: the test boots the level itself.
std::vector<PlaythroughStep> playthroughSteps(const std::string& text);

// The steps of a script file, read as fixbench-sim reads it; empty, with *error naming the file
// where given, when it cannot be read.
std::vector<PlaythroughStep> readPlaythrough(const std::string& file, std::string* error = nullptr);

}  // namespace fb::test
