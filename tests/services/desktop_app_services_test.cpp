/*
 * Runs DesktopAppServices with a small shell script in place of the desktop's link opener, then
 * compares what the script received, what openLink returned and what reached the callback. The
 * fixture gives each test a new folder and script; a test opens links, waits for the openers, then
 * looks at the file the script leaves beside itself. The tests without the fixture cover an opener
 * that cannot be started, the recorded flags, and which interface flags and addresses count as a
 * way out to the network.
 */
#include "platform/services/desktop_app_services.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/services/network_reachability.h"

namespace fb {
namespace {

// A stand-in opener that writes its arguments, one per line, to a file.
class FakeOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "fb-open-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside the string itself, so dir has to be taken from it after
    // this call. A failure here is fatal and keeps the test body from running.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    opener = dir / "opener";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // anything runs it. $0 is the script's own path, which puts the output in opener.args next to
    // it.
    std::ofstream(opener)
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
    // ofstream creates files without the execute bit.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string arguments() const {
    std::ifstream in(opener.string() + ".args");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir;
  std::filesystem::path opener;
};

TEST_F(FakeOpener, LinkReachesTheOpenerAsOneArgumentWithNoShellInBetween) {
  DesktopAppServices services({}, opener.string());
  // Shell syntax that is legal in a link must arrive as plain text and run nothing.
  std::string link = "https://example.org/$(touch%20" + (dir / "ran").string() + ");x='1'&y=2";
  ASSERT_TRUE(services.openLink(link));
  services.waitForOpeners();
  // One trailing newline means one argument. A shell would have split the link at ; and & and
  // dropped the quotes around 1.
  EXPECT_EQ(arguments(), link + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST_F(FakeOpener, StoreLinkOpensTheStoresWebPage) {
  std::vector<std::string> reported;
  DesktopAppServices services([&](AppEvent, std::string_view d) { reported.emplace_back(d); },
                              opener.string());
  ASSERT_TRUE(services.openLink("market://details?id=org.fixbench.game"));
  services.waitForOpeners();
  EXPECT_EQ(arguments(), "https://play.google.com/store/apps/details?id=org.fixbench.game\n");
  // The log keeps the link the game asked for.
  EXPECT_EQ(reported, (std::vector<std::string>{"market://details?id=org.fixbench.game"}));
}

TEST_F(FakeOpener, RefusedLinksNeverStartTheOpener) {
  std::vector<AppEvent> events;
  DesktopAppServices services([&](AppEvent e, std::string_view) { events.push_back(e); },
                              opener.string());
  EXPECT_FALSE(services.openLink("-x"));
  EXPECT_FALSE(services.openLink("javascript:alert(1)"));
  // Waiting first gives an opener started by mistake time to leave its file. The script's
  // redirection creates that file even when there are no arguments, so its absence shows that the
  // script never ran.
  services.waitForOpeners();
  EXPECT_FALSE(std::filesystem::exists(opener.string() + ".args"));
  EXPECT_EQ(events, (std::vector<AppEvent>{AppEvent::LinkRefused, AppEvent::LinkRefused}));
}

TEST(DesktopAppServices, MissingOpenerIsReportedNotFatal) {
  std::vector<std::string> details;
  DesktopAppServices services([&](AppEvent, std::string_view d) { details.emplace_back(d); },
                              "fixbench-no-such-opener");
  EXPECT_FALSE(services.openLink("https://example.org"));
  // Fatal, because details[0] below needs an element.
  ASSERT_EQ(details.size(), 1u);
  EXPECT_NE(details[0].find("fixbench-no-such-opener"), std::string::npos) << details[0];
}

TEST(DesktopAppServices, QuitAndFlagsAreRecorded) {
  DesktopAppServices services;
  services.setScreenAlwaysOn(true);
  services.setMultiTouch(false);
  services.quit();
  EXPECT_TRUE(services.quitRequested());
  EXPECT_TRUE(services.screenAlwaysOn());
  EXPECT_FALSE(services.multiTouch());
  services.internetReachable();  // whatever this machine has; it must simply answer
}

TEST(NetworkReachability, OnlyRoutableAddressesOnLiveInterfacesCount) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  sockaddr_in v4LinkLocal = v4;
  inet_pton(AF_INET, "192.168.1.20", &v4.sin_addr);
  inet_pton(AF_INET, "169.254.3.4", &v4LinkLocal.sin_addr);
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  sockaddr_in6 v6LinkLocal = v6;
  inet_pton(AF_INET6, "2001:db8::1", &v6.sin6_addr);
  inet_pton(AF_INET6, "fe80::1", &v6LinkLocal.sin6_addr);
  sockaddr other{};
  other.sa_family = AF_UNIX;
  auto as = [](const auto& a) { return reinterpret_cast<const sockaddr*>(&a); };
  // Both flags are needed: the checks below drop each in turn and expect a refusal.
  const unsigned live = IFF_UP | IFF_RUNNING;

  EXPECT_TRUE(interfaceCanReachOut(live, as(v4)));
  EXPECT_TRUE(interfaceCanReachOut(live, as(v6)));
  EXPECT_FALSE(interfaceCanReachOut(live | IFF_LOOPBACK, as(v4)));
  EXPECT_FALSE(interfaceCanReachOut(IFF_UP, as(v4)));  // no carrier
  EXPECT_FALSE(interfaceCanReachOut(IFF_RUNNING, as(v4)));
  EXPECT_FALSE(interfaceCanReachOut(live, as(v4LinkLocal)));
  EXPECT_FALSE(interfaceCanReachOut(live, as(v6LinkLocal)));
  EXPECT_FALSE(interfaceCanReachOut(live, &other));
  EXPECT_FALSE(interfaceCanReachOut(live, nullptr));
}

}  // namespace
}  // namespace fb
