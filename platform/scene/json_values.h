#pragma once
// Typed reads of JSON values in content files. Each read checks the type before touching the
// value, reports what was expected at the value's site, and leaves the target unchanged when
// the value does not fit.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/scene/content_errors.h"

namespace fb {

using Json = nlohmann::json;

// No number in content goes past this either way: a million world units is far off any screen,
// and every product of a few such numbers stays a finite float.
inline constexpr double kMaxContentNumber = 1e6;

// Numbers out of that range, and ones the parser could only read as infinite, are errors.
bool readFloat(const Json& v, const Site& site, float& out);
bool readInt(const Json& v, const Site& site, int32_t& out);
bool readBool(const Json& v, const Site& site, bool& out);
bool readString(const Json& v, const Site& site, std::string& out);
bool readVec2(const Json& v, const Site& site, Vec2& out);
bool readVec3(const Json& v, const Site& site, Vec3& out);  // [x, y] keeps z = 0
bool readColor(const Json& v, const Site& site, Color& out);

bool expectObject(const Json& v, const Site& site);
// An array of at most maxLength elements.
bool expectArray(const Json& v, const Site& site, size_t maxLength);

// The member `key` of an object, or nullptr.
const Json* member(const Json& object, std::string_view key);

// Reports every key of `object` that is not in `allowed`: unknown key "x" of <what>.
void checkKeys(const Json& object, const Site& site,
               std::initializer_list<std::string_view> allowed, std::string_view what);

// `"text"` with quotes, for messages.
std::string inQuotes(std::string_view text);

}  // namespace fb
