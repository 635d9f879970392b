/*
 * Turns single JSON values into numbers, strings, vectors and colours. The numeric reads go
 * through finiteNumber; vectors and colours add readNumbers, which checks the array's shape before
 * handing each element to readFloat. A read assigns its target as the last step, so a default the
 * caller put there survives a value that does not fit. member and checkKeys stay silent on
 * anything but an object, leaving that report to expectObject.
 */
#include "platform/scene/json_values.h"

#include <cmath>
#include <limits>

namespace fb {

namespace {
// The unsigned test comes first because is_number_integer is also true for unsigned values; read
// as signed, 18446744073709551615 would come out as -1.
bool finiteNumber(const Json& v, double& out) {
  if (!v.is_number()) return false;
  if (v.is_number_unsigned())
    out = static_cast<double>(v.get<Json::number_unsigned_t>());
  else if (v.is_number_integer())
    out = static_cast<double>(v.get<Json::number_integer_t>());
  else
    out = v.get<Json::number_float_t>();
  return std::isfinite(out);
}

std::string outOfRange() {
  const std::string most = std::to_string(static_cast<long long>(kMaxContentNumber));
  return "number out of range (-" + most + " to " + most + ")";
}

// Reads n numbers of an array into out[0..n); `expected` says what the value should be.
bool readNumbers(const Json& v, const Site& site, size_t minCount, size_t maxCount, float* out,
                 std::string_view expected) {
  auto numbers = [&] {
    for (const Json& n : v)
      if (!n.is_number()) return false;
    return true;
  };
  // One non-number element fails the whole value with a single message at the array, so the loop
  // below has only range errors left to report, each at its element's index.
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount || !numbers()) {
    site.error("expected " + std::string(expected));
    return false;
  }
  // Collected apart so that a late failure changes nothing: [1, 2000000] fails on its second
  // element and out[0] is untouched. Four is the largest maxCount the callers pass.
  float values[4] = {};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!readFloat(v[i], site / i, values[i])) return false;
  }
  for (size_t i = 0; i < v.size(); ++i) out[i] = values[i];
  return true;
}
}  // namespace

std::string inQuotes(std::string_view text) {
  std::string out = "\"";
  out += text;
  out += '"';
  return out;
}

bool readFloat(const Json& v, const Site& site, float& out) {
  double d = 0;
  if (!v.is_number()) {
    site.error("expected a number");
    return false;
  }
  if (!finiteNumber(v, d) || std::abs(d) > kMaxContentNumber) {
    site.error(outOfRange());
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool readInt(const Json& v, const Site& site, int32_t& out) {
  double d = 0;
  // Integers are judged by value, so 3.0 is accepted and 2.5 is not. The range test below must
  // precede the cast, because converting a double that does not fit int32_t is undefined.
  if (!finiteNumber(v, d) || std::floor(d) != d) {
    site.error("expected an integer");
    return false;
  }
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
    site.error("integer out of range");
    return false;
  }
  out = static_cast<int32_t>(d);
  return true;
}

bool readBool(const Json& v, const Site& site, bool& out) {
  if (!v.is_boolean()) {
    site.error("expected true or false");
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool readString(const Json& v, const Site& site, std::string& out) {
  if (!v.is_string()) {
    site.error("expected a string");
    return false;
  }
  out = v.get_ref<const Json::string_t&>();
  return true;
}

bool readVec2(const Json& v, const Site& site, Vec2& out) {
  float xy[2] = {out.x, out.y};
  if (!readNumbers(v, site, 2, 2, xy, "[x, y]")) return false;
  out = {xy[0], xy[1]};
  return true;
}

bool readVec3(const Json& v, const Site& site, Vec3& out) {
  float xyz[3] = {0, 0, 0};
  if (!readNumbers(v, site, 2, 3, xyz, "[x, y] or [x, y, z]")) return false;
  out = {xyz[0], xyz[1], xyz[2]};
  return true;
}

bool readColor(const Json& v, const Site& site, Color& out) {
  // A missing alpha stays 1, so [1, 0.5, 0] becomes an opaque colour.
  float rgba[4] = {1, 1, 1, 1};
  if (!readNumbers(v, site, 3, 4, rgba, "[r, g, b] or [r, g, b, a]")) return false;
  for (float c : rgba)
    if (c < 0 || c > 1) {
      site.error("colour components go from 0 to 1");
      return false;
    }
  out = {rgba[0], rgba[1], rgba[2], rgba[3]};
  return true;
}

bool expectObject(const Json& v, const Site& site) {
  if (v.is_object()) return true;
  site.error("expected an object");
  return false;
}

bool expectArray(const Json& v, const Site& site, size_t maxLength) {
  if (!v.is_array()) {
    site.error("expected an array");
    return false;
  }
  if (v.size() > maxLength) {
    site.error("more than " + std::to_string(maxLength) + " elements");
    return false;
  }
  return true;
}

// The pointer leads into `object` and is good only while that stays alive and unchanged. A key
// whose value is JSON null still gives a pointer.
const Json* member(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void checkKeys(const Json& object, const Site& site,
               std::initializer_list<std::string_view> allowed, std::string_view what) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (std::string_view k : allowed) known = known || k == it.key();
    if (!known)
      (site / it.key()).error("unknown key " + inQuotes(it.key()) + " of " + std::string(what));
  }
}

}  // namespace fb
