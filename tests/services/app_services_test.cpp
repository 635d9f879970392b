/*
 * Drives the headless services through reachability, links, flags and quit, then compares the
 * state they keep with the events their listener received.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/headless_app_services.h"

namespace fb {
namespace {

TEST(HeadlessAppServices, RecordsQuitLinksAndFlagsWithoutLeavingTheProcess) {
  std::vector<std::string> events;
  HeadlessAppServices services([&](AppEvent event, std::string_view detail) {
    // Indexed by the numeric value of AppEvent, so the order here must follow the enum: 0 quit, 1
    // link, 2 refused.
    const char* names[] = {"quit", "link", "refused"};
    events.push_back(std::string(names[static_cast<int>(event)]) + " " + std::string(detail));
  });
  EXPECT_FALSE(services.internetReachable());
  services.setInternetReachable(true);
  EXPECT_TRUE(services.internetReachable());

  EXPECT_TRUE(services.openLink("market://details?id=com.example"));
  EXPECT_FALSE(services.openLink("file:///etc/passwd"));
  EXPECT_EQ(services.openedLinks(), std::vector<std::string>{"market://details?id=com.example"});
  EXPECT_EQ(services.refusedLinks(), std::vector<std::string>{"file:///etc/passwd"});

  services.setScreenAlwaysOn(true);
  services.setMultiTouch(false);
  EXPECT_TRUE(services.screenAlwaysOn());
  EXPECT_FALSE(services.multiTouch());

  EXPECT_FALSE(services.quitRequested());
  services.quit();
  EXPECT_TRUE(services.quitRequested());
  // Reachability and flag changes add no entry. Quit has an empty detail, so only the joining
  // blank follows its name.
  EXPECT_EQ(events, (std::vector<std::string>{"link market://details?id=com.example",
                                              "refused file:///etc/passwd", "quit "}));
}

}  // namespace
}  // namespace fb
