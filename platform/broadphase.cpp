#include "platform/broadphase.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {

bool finite(const Rect& r) {
  return std::isfinite(r.minX) && std::isfinite(r.minY) && std::isfinite(r.maxX) &&
         std::isfinite(r.maxY);
}

// Cell coordinates stay well inside int32 however far a box is from the others.
constexpr float kMaxCellCoordinate = 1.0e9f;
// The cell size follows the boxes' sizes: chosen again when their number changes, and now
// and then in case they grew or shrank. A stale size makes the pass slower, never wrong.
constexpr int kStepsBetweenSizing = 64;

}  // namespace

Broadphase::Cell Broadphase::cellOf(float x, float y) const {
  const float cx = std::clamp((x - originX_) * inverseCell_, 0.0f, kMaxCellCoordinate);
  const float cy = std::clamp((y - originY_) * inverseCell_, 0.0f, kMaxCellCoordinate);
  return {static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
}

uint32_t Broadphase::bucketOf(Cell c) const {
  if (columns_ > 0) return static_cast<uint32_t>(c.y * columns_ + c.x);
  const uint32_t h =
      (static_cast<uint32_t>(c.x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(c.y) * 0x85EBCA77u);
  return (h ^ (h >> 15)) & hashMask_;
}

void Broadphase::chooseCellSize(std::span<const BroadphaseBox> boxes) {
  if (boxes.size() == sizedFor_ && ++stepsSinceSized_ < kStepsBetweenSizing) return;
  sizedFor_ = boxes.size();
  stepsSinceSized_ = 0;
  // Twice the median of the boxes' longer sides: a box then shares a query's cells with few
  // others, and few boxes are too large for a cell.
  sides_.clear();
  for (const BroadphaseBox& b : boxes)
    if (finite(b.box)) sides_.push_back(std::max(b.box.width(), b.box.height()));
  cell_ = 1;
  if (!sides_.empty()) {
    auto middle = sides_.begin() + static_cast<std::ptrdiff_t>(sides_.size() / 2);
    std::nth_element(sides_.begin(), middle, sides_.end());
    if (*middle > 0) cell_ = 2 * *middle;
  }
  inverseCell_ = 1 / cell_;
}

void Broadphase::fill(std::span<const BroadphaseBox> boxes) {
  const auto n = static_cast<uint32_t>(boxes.size());
  apart_.assign(n, 1);
  apartBoxes_.clear();
  cellOfBox_.resize(n);
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  uint32_t placed = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const Rect& r = boxes[i].box;
    if (!finite(r) || r.width() > cell_ || r.height() > cell_) {
      apartBoxes_.push_back(i);
      continue;
    }
    apart_[i] = 0;
    ++placed;
    minX = std::min(minX, r.minX);
    minY = std::min(minY, r.minY);
    maxX = std::max(maxX, r.maxX);
    maxY = std::max(maxY, r.maxY);
  }
  if (!placed) minX = minY = maxX = maxY = 0;
  // Half a cell of margin below, so that a query grown by half a cell starts at cell 0.
  originX_ = minX - cell_;
  originY_ = minY - cell_;
  const Cell top = cellOf(maxX + cell_, maxY + cell_);
  const double cells = (static_cast<double>(top.x) + 1) * (static_cast<double>(top.y) + 1);
  uint32_t buckets = 0;
  if (cells <= 2.0 * placed + 64) {
    columns_ = top.x + 1;
    buckets = static_cast<uint32_t>(cells);
  } else {
    columns_ = 0;
    buckets = 16;
    while (buckets < placed) buckets *= 2;
    hashMask_ = buckets - 1;
  }

  // Counting sort of the boxes by bucket.
  bucketStart_.assign(buckets + 1, 0);
  for (uint32_t i = 0; i < n; ++i) {
    if (apart_[i]) continue;
    const Rect& r = boxes[i].box;
    cellOfBox_[i] = cellOf((r.minX + r.maxX) * 0.5f, (r.minY + r.maxY) * 0.5f);
    ++bucketStart_[bucketOf(cellOfBox_[i]) + 1];
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  entries_.resize(placed);
  for (uint32_t i = n; i-- > 0;) {
    if (apart_[i]) continue;
    // From each bucket's end down: each bucket's slot ends up holding its start.
    entries_[--bucketStart_[bucketOf(cellOfBox_[i]) + 1]] = {boxes[i].box, i, cellOfBox_[i]};
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b] = bucketStart_[b + 1];
  bucketStart_[buckets] = placed;
}

void Broadphase::queryEntries(const Rect& t, uint32_t trigger, uint32_t begin, uint32_t end,
                              const Cell* only) {
  for (uint32_t e = begin; e < end; ++e) {
    const Entry& entry = entries_[e];
    if (only && (entry.cell.x != only->x || entry.cell.y != only->y)) continue;
    if (entry.index != trigger && t.overlaps(entry.box)) pairs_.push_back({trigger, entry.index});
  }
}

void Broadphase::queryCells(std::span<const BroadphaseBox> boxes, uint32_t trigger) {
  const Rect& t = boxes[trigger].box;
  // A box in a cell is no larger than the cell: if it overlaps the trigger, its centre lies
  // within half a cell of the trigger's box (a little more, for the centre's rounding).
  const float half = cell_ * 0.5625f;
  const Cell lo = cellOf(t.minX - half, t.minY - half);
  const Cell hi = cellOf(t.maxX + half, t.maxY + half);
  if (columns_ > 0) {
    // A row of cells is one run of entries.
    const int32_t rows = static_cast<int32_t>((bucketStart_.size() - 1) / columns_);
    const int32_t lastX = std::min(hi.x, columns_ - 1), lastY = std::min(hi.y, rows - 1);
    for (int32_t y = lo.y; y <= lastY; ++y) {
      const auto row = static_cast<uint32_t>(y * columns_);
      queryEntries(t, trigger, bucketStart_[row + static_cast<uint32_t>(lo.x)],
                   bucketStart_[row + static_cast<uint32_t>(lastX) + 1], nullptr);
    }
    return;
  }
  for (int32_t y = lo.y; y <= hi.y; ++y)
    for (int32_t x = lo.x; x <= hi.x; ++x) {
      const uint32_t b = bucketOf({x, y});
      const Cell cell{x, y};
      queryEntries(t, trigger, bucketStart_[b], bucketStart_[b + 1], &cell);
    }
}

const std::vector<BroadphasePair>& Broadphase::findPairs(std::span<const BroadphaseBox> boxes) {
  pairs_.clear();
  if (boxes.size() < 2) return pairs_;
  chooseCellSize(boxes);
  fill(boxes);
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i].trigger) continue;
    const Rect& t = boxes[i].box;
    if (apart_[i]) {
      // A large trigger tests every box.
      for (uint32_t j = 0; j < boxes.size(); ++j)
        if (j != i && t.overlaps(boxes[j].box)) pairs_.push_back({i, j});
      continue;
    }
    queryCells(boxes, i);
    for (uint32_t j : apartBoxes_)
      if (t.overlaps(boxes[j].box)) pairs_.push_back({i, j});
  }
  return pairs_;
}

}  // namespace fb
