#pragma once
// What the smoke tests that run the real game under a virtual X server share.
#include <filesystem>
#include <string>

namespace fb::test {

constexpr int kSkipped = 77;  // the tests' SKIP_RETURN_CODE

// Is the program in a folder of $PATH?
bool onPath(const std::string& program);

// The text as one word for /bin/sh.
std::string shellQuoted(const std::string& text);

// Empty when the PNG is width x height and not blank, else what is wrong with it.
std::string checkPicture(const std::filesystem::path& png, int width, int height);

}  // namespace fb::test
