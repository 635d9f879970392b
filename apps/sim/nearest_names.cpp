#include "apps/sim/nearest_names.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

namespace fb::sim {
namespace {

// Names are compared by at most this many characters, so a hint costs little however long
// the name in the script or in the scene.
constexpr size_t kComparedLength = 64;

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

struct Distances {
  size_t whole = 0;   // edits to turn `wanted` into the candidate
  size_t prefix = 0;  // edits to turn `wanted` into the best beginning of the candidate
};

// Levenshtein over one rolling row; the last row also gives the best prefix match.
Distances distances(std::string_view wanted, std::string_view candidate) {
  wanted = wanted.substr(0, kComparedLength);
  candidate = candidate.substr(0, kComparedLength);
  std::vector<size_t> row(candidate.size() + 1);
  for (size_t j = 0; j < row.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= wanted.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= candidate.size(); ++j) {
      const size_t above = row[j];
      const size_t substitute =
          diagonal + (lower(wanted[i - 1]) == lower(candidate[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitute});
      diagonal = above;
    }
  }
  return {row.back(), *std::min_element(row.begin(), row.end())};
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view wanted,
                                      const std::vector<std::string>& candidates, size_t most) {
  struct Scored {
    Distances d;
    size_t order;
    const std::string* name;
  };
  std::vector<Scored> scored;
  std::set<std::string_view> seen;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!seen.insert(candidates[i]).second) continue;
    scored.push_back({distances(wanted, candidates[i]), i, &candidates[i]});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    return std::tie(a.d.prefix, a.d.whole, a.order) < std::tie(b.d.prefix, b.d.whole, b.order);
  });
  // Close enough to be a slip, and not much worse than the best one.
  const size_t compared = std::min(wanted.size(), kComparedLength);
  const size_t threshold =
      scored.empty() ? 0 : std::min(std::max<size_t>(2, compared / 2), scored[0].d.prefix + 1);
  std::vector<std::string> out;
  for (const Scored& s : scored) {
    if (out.size() >= most || s.d.prefix > threshold) break;
    out.push_back(*s.name);
  }
  if (out.empty() && !scored.empty() && most > 0) out.push_back(*scored.front().name);
  return out;
}

std::string nearestSuffix(std::string_view wanted, const std::vector<std::string>& candidates) {
  const std::vector<std::string> names = nearestNames(wanted, candidates);
  if (names.empty()) return {};
  std::string out = " (nearest: ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += '"' + names[i] + '"';
  }
  return out + ")";
}

}  // namespace fb::sim
