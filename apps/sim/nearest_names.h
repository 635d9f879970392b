#pragma once
// "Did you mean" for script errors: the known names closest to a misspelt one.
#include <string>
#include <string_view>
#include <vector>

namespace fb::sim {

// Up to `most` candidates nearest to `wanted`, best first. Case is ignored, and a candidate
// whose beginning is close counts as close ("Camra" is near both "Camera" and "CameraInside").
// Only candidates within a few edits, and at most one edit worse than the best, are listed;
// when none is that close, the single best one is.
// Duplicates are listed once.
std::vector<std::string> nearestNames(std::string_view wanted,
                                      const std::vector<std::string>& candidates, size_t most = 3);

// ` (nearest: "a", "b")`, or nothing when there are no candidates.
std::string nearestSuffix(std::string_view wanted, const std::vector<std::string>& candidates);

}  // namespace fb::sim
