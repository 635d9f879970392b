#pragma once
// Reading content files: size and nesting bounds first, then a parse that never throws and
// says where the text went wrong.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/scene/content_errors.h"

namespace fb {

// The whole file, or nullopt (reported) when it cannot be read or is larger than the limit.
std::optional<std::string> readContentFile(const std::string& path, const Site& site,
                                           const ContentLimits& limits);

// Parses text as JSON. On failure reports where and returns a discarded value.
nlohmann::json parseContentJson(std::string_view text, const Site& site,
                                const ContentLimits& limits);

// Both of the above.
nlohmann::json loadContentJson(const std::string& path, const Site& site,
                               const ContentLimits& limits);

}  // namespace fb
