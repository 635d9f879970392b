#pragma once
// Which links the game may hand to the system's opener.
#include <string>
#include <string_view>

namespace fb {

// True for a well-formed "market://..." or "https://..." link with a non-empty host, made only
// of the characters a URI may contain (no blanks, control characters or non-ASCII bytes; every
// '%' followed by two hex digits), that cannot be read as a command-line option.
bool isAllowedLink(std::string_view url);

// The address a browser opens for `url`: an app-store link, which only a phone's store app can
// open ("market://details?id=..."), becomes the store's web page of the same app; every other
// link stays as it is. Callers check both with isAllowedLink.
std::string browserLink(std::string_view url);

}  // namespace fb
