/*
 * Checks the two pure functions a link passes through as tables of input and expected result.
 * isAllowedLink accepts well-formed https and market links and refuses other schemes, a missing
 * host, control or non-ASCII characters, broken percent escapes and overlong text. browserLink
 * turns store links into web addresses and leaves other text as it is.
 */
#include "platform/services/link_check.h"

#include <gtest/gtest.h>

#include <string>

namespace fb {
namespace {

TEST(LinkCheck, AllowListAndMalformedLinks) {
  const std::pair<std::string, bool> cases[] = {
      {"market://details?id=x", true},
      {"market://details?id=", true},  // an empty package identifier is the store's problem
      {"market://details?id=com.example.fixbench", true},
      {"https://example.org", true},
      {"https://example.org/privacy%20policy?lang=en#top", true},
      {"https://example.org/a(b)$c'd", true},  // odd but legal: no shell ever sees it
      {"http://example.org", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example.org", false},
      {"market:details?id=x", false},
      {"https://", false},
      {"https:///path", false},
      {"https:", false},
      {"example.org", false},
      {"", false},
      {"-x", false},
      {"--help", false},
      {"-https://example.org", false},
      {"https://example.org/a b", false},
      {" https://example.org", false},
      {"https://example.org\n", false},
      {"https://example.org\r", false},
      {"https://example.org\t", false},
      {std::string("https://example.org\0x", 21), false},
      {"https://example.org/\x7f", false},
      {"https://ex\xc3\xa4mple.org", false},
      {"https://example.org/\"q\"", false},
      {"https://example.org/`id`", false},
      {"https://example.org/a\\b", false},
      {"https://example.org/%", false},
      {"https://example.org/%2", false},
      {"https://example.org/%zz", false},
      {"https://example.org/" + std::string(3000, 'a'), false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(isAllowedLink(url), allowed) << url;
}

TEST(LinkCheck, StoreLinksOpenAsTheStoresWebPage) {
  const std::pair<std::string, std::string> cases[] = {
      {"market://details?id=org.fixbench.game",
       "https://play.google.com/store/apps/details?id=org.fixbench.game"},
      {"market://search?q=fixbench", "https://play.google.com/store/search?q=fixbench"},
      {"https://example.org/privacy", "https://example.org/privacy"},
      {"market:details?id=x", "market:details?id=x"},  // malformed: left for the check to refuse
  };
  for (const auto& [url, opened] : cases) {
    EXPECT_EQ(browserLink(url), opened) << url;
    EXPECT_EQ(isAllowedLink(browserLink(url)), isAllowedLink(url)) << url;
  }
}

}  // namespace
}  // namespace fb
