/*
 * Calls the local advert service through its Adverts interface and checks that its listener
 * receives one fixed text per call, in call order, and that a service built without a listener
 * still accepts calls.
 */
#include "platform/services/local_adverts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fb {
namespace {

TEST(LocalAdverts, ReportsEveryCallAndNothingElse) {
  std::vector<std::string> calls;
  LocalAdverts adverts([&](std::string_view call) { calls.emplace_back(call); });
  Adverts& service = adverts;
  service.initialise();
  service.showBanner();
  service.showFullScreen();
  service.hideBanner();
  EXPECT_EQ(calls, (std::vector<std::string>{"initialise", "show banner", "show full-screen",
                                             "hide banner"}));
  LocalAdverts silent;  // without a listener the calls are simply dropped
  silent.showBanner();
}

}  // namespace
}  // namespace fb
