#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"

namespace fb {
namespace {

// What the desktop game's terminal shows of each kind of line: warnings always, the game's own
// lines only with --log, trace events never.
TEST(LogEcho, EachSettingPrintsItsKindsOnly) {
  const struct {
    Log::Echo echo;
    const char* printed;
  } cases[] = {
      {Log::Echo::Off, ""},
      {Log::Echo::Warnings, "warning: store damaged\n"},
      {Log::Echo::WarningsAndGame, "drag script Screw 1\nwarning: store damaged\n"},
  };
  for (const auto& c : cases) {
    Log log;
    log.setEcho(c.echo);
    testing::internal::CaptureStderr();
    log.game("drag script Screw 1");
    log.warn("store damaged");
    log.trace(LogKind::Sound, "sfx/click");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed);
    EXPECT_EQ(log.entries().size(), 3u) << "echo or not, every line is kept";
  }
}

}  // namespace
}  // namespace fb
