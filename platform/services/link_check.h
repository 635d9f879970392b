#pragma once
// Which links the game may hand to the system's opener.
#include <string_view>

namespace fb {

// True for a well-formed "market://..." or "https://..." link with a non-empty host, made only
// of the characters a URI may contain (no blanks, control characters or non-ASCII bytes; every
// '%' followed by two hex digits), that cannot be read as a command-line option.
bool isAllowedLink(std::string_view url);

}  // namespace fb
