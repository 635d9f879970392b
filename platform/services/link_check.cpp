/*
 * Decides from the text alone whether a link may be opened, and rewrites store links for a
 * browser. isAllowedLink goes from cheap to specific: length and first character, character set,
 * scheme, then host, and the first failure refuses the link. browserLink only swaps the prefix and
 * judges nothing.
 */
#include "platform/services/link_check.h"

#include <array>

namespace fb {
namespace {

constexpr std::size_t kMaxLinkLength = 2048;
constexpr std::array<std::string_view, 2> kAllowedSchemes = {"market", "https"};
constexpr std::string_view kStoreScheme = "market://";
// The store's web pages: an app's page by its identifier, and the search.
constexpr std::string_view kStoreAppPages = "https://play.google.com/store/apps/";
constexpr std::string_view kStoreSearch = "https://play.google.com/store/";

// Plain ASCII tests: the locale must not widen what a link may contain.
bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(char c) {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isUriCharacter(char c) {
  constexpr std::string_view kOthers = "-._~:/?#[]@!$&'()*+,;=%";
  return isAsciiDigit(c) || isAsciiLetter(c) || kOthers.find(c) != std::string_view::npos;
}

bool wellFormedCharacters(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    char c = url[i];
    if (!isUriCharacter(c)) return false;
    // The length test comes first so both look-aheads stay inside the view: in "a%4" the '%' is at
    // 1, 3 - 1 = 2 is below 3, and the link is refused.
    if (c == '%' && (url.size() - i < 3 || !isHexDigit(url[i + 1]) || !isHexDigit(url[i + 2]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool isAllowedLink(std::string_view url) {
  if (url.empty() || url.size() > kMaxLinkLength || url.front() == '-') return false;
  if (!wellFormedCharacters(url)) return false;
  std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, colon);
  bool allowed = false;
  // The match is exact and case-sensitive, so "HTTPS" is refused.
  for (std::string_view s : kAllowedSchemes) allowed = allowed || scheme == s;
  if (!allowed) return false;
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return false;
  // For "//a.b/c" the search stops at 5, giving 5 - 2 = 3 characters, "a.b"; for "///c" it stops
  // at 2 and the host is empty. Without a delimiter the count is huge and substr cuts it at the
  // end.
  std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  return !host.empty();
}

std::string browserLink(std::string_view url) {
  if (!url.starts_with(kStoreScheme)) return std::string(url);
  const std::string_view rest = url.substr(kStoreScheme.size());
  if (rest.starts_with("search?")) return std::string(kStoreSearch) + std::string(rest);
  // "details?id=..." and whatever else the store app takes: the store's pages of apps.
  return std::string(kStoreAppPages) + std::string(rest);
}

}  // namespace fb
