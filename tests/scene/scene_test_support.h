#pragma once
// Shared helpers for the scene tests: a scratch content folder and a small content index.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/scene/loader.h"

namespace fb::test {

// A fresh folder under the system's temp folder, removed when the test ends.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id too: two builds' suites may run the same test at once on one machine.
    path_ = std::filesystem::temp_directory_path() /
            ("fb_scene_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path() const { return path_.string(); }
  std::string write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

// Content the checks run against: two images, two clips, one sound, the game's layers.
struct FixtureContent {
  ProjectConfig project;
  AtlasIndex atlas;
  AnimationIndex clips;
  std::set<std::string> sounds{"sfx/click"};

  FixtureContent() {
    project.layers = {"Background", "Default", "Parts", "Items"};
    atlas["dslr/back_cover"] = {0, 0, 0, 200, 100};
    atlas["ui/button"] = {0, 0, 0, 300, 120};
    auto pulse = std::make_shared<AnimationClip>();
    pulse->id = "pulse";
    pulse->events.push_back({0.5f, "Ping", std::nullopt});
    clips["pulse"] = pulse;
    auto count = std::make_shared<AnimationClip>();
    count->id = "count";
    count->events.push_back({0.5f, "Take", std::nullopt});
    clips["count"] = count;
  }
};

}  // namespace fb::test
