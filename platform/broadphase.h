#pragma once
// Finds which boxes overlap a trigger area's box, for the trigger pass: a loose grid, made again
// on each physics step in time linear in the number of boxes (no order is kept from step to
// step, so moves cost nothing extra). Cells are about twice a typical box's size and each box
// is filed under the cell of its centre; a trigger looks into the cells its box, grown by half
// a cell, covers. Boxes larger than a cell are kept apart and tested against every trigger.
// The cells are a plain array where the boxes fill their bounds densely enough, else a hash.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math.h"

namespace fb {

struct BroadphaseBox {
  Rect box;
  bool trigger = false;
};

// A trigger's box and another box whose bounds overlap it (touching edges count, as
// Rect::overlaps): indices into the boxes given.
struct BroadphasePair {
  uint32_t trigger, other;
};

class Broadphase {
 public:
  // Every pair once, in no particular order: a trigger with a trigger appears both ways.
  // The list is valid until the next call.
  const std::vector<BroadphasePair>& findPairs(std::span<const BroadphaseBox> boxes);

 private:
  struct Cell {
    int32_t x, y;
  };
  struct Entry {
    Rect box;  // a copy, so a query reads the entries in order
    uint32_t index;
    Cell cell;
  };
  Cell cellOf(float x, float y) const;
  uint32_t bucketOf(Cell c) const;
  void chooseCellSize(std::span<const BroadphaseBox> boxes);
  void fill(std::span<const BroadphaseBox> boxes);
  void queryCells(std::span<const BroadphaseBox> boxes, uint32_t trigger);
  void queryEntries(const Rect& t, uint32_t trigger, uint32_t begin, uint32_t end,
                    const Cell* only);

  float cell_ = 1, inverseCell_ = 1, originX_ = 0, originY_ = 0;
  size_t sizedFor_ = 0;  // the number of boxes the cell size was chosen for
  int stepsSinceSized_ = 0;
  int32_t columns_ = 0;    // > 0: the cells are an array of this many columns
  uint32_t hashMask_ = 0;  // otherwise a hash of this many buckets, less one
  std::vector<float> sides_;
  std::vector<uint8_t> apart_;  // by box: 1 when it is not in a cell
  std::vector<uint32_t> apartBoxes_;
  std::vector<Cell> cellOfBox_;
  std::vector<uint32_t> bucketStart_;
  std::vector<Entry> entries_;
  std::vector<BroadphasePair> pairs_;
};

}  // namespace fb
