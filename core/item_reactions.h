#pragma once
// A level's press and release reactions as one table: a row per item kind, saying what holding
// an item of that kind shows and what letting it go undoes, side by side.
#include <span>

#include "core/draggable_item.h"
#include "core/field_names.h"
#include "core/scene_ops.h"

namespace fb {

inline constexpr bool kNeedsPlace = true;  // the row runs only for an item that names its place
inline constexpr bool kAnyItem = false;    // the row runs for every item of its kind

template <class Item, class Manager>
struct ItemReaction {
  using Step = void (*)(Item& item, Manager& level);
  ItemType kind;
  bool needsPlace;  // runs only for an item that names its place (myMainObj)
  Step press = nullptr;
  Step release = nullptr;

  // Steps many rows share.
  static void revealPlace(Item& item, Manager&) { item.revealTarget(); }
  static void concealPlace(Item& item, Manager&) { item.concealTarget(); }
  static void startPulse(Item& item, Manager&) { item.startIndicatorAnimations(); }
  static void stopPulse(Item& item, Manager&) { item.stopIndicatorAnimations(); }
  // A hint of the level shown or hidden; a warning names it by its field.
  template <ObjectRef Manager::*hint>
  static void showHint(Item&, Manager& level) {
    show(level.*hint, fieldName(level, level.*hint));
  }
  template <ObjectRef Manager::*hint>
  static void hideHint(Item&, Manager& level) {
    hide(level.*hint, fieldName(level, level.*hint));
  }
  // One hint gives way to another: `from` is hidden, then `to` shown.
  template <ObjectRef Manager::*from, ObjectRef Manager::*to>
  static void swapHint(Item& item, Manager& level) {
    hideHint<from>(item, level);
    showHint<to>(item, level);
  }

  // Rows many levels share.
  // The item's place shows while it is held.
  static constexpr ItemReaction placeRow(ItemType kind) {
    return {kind, kNeedsPlace, revealPlace, concealPlace};
  }
  // The tool's hint animations play while it is held.
  static constexpr ItemReaction pulseRow(ItemType kind, bool needsPlace) {
    return {kind, needsPlace, startPulse, stopPulse};
  }
  // A spinning tool (the buffer): its own animation starts at the first press and keeps going
  // once it is let go; its hint animations play while it is held.
  static constexpr ItemReaction spinningToolRow(ItemType kind) {
    return {kind, kAnyItem,
            [](Item& item, Manager&) {
              spinOwnAnimation(item);
              item.startIndicatorAnimations();
            },
            [](Item& item, Manager&) {
              spinOwnAnimation(item);
              item.stopIndicatorAnimations();
            }};
  }
  // A hint of the level shows while the item is held.
  template <ObjectRef Manager::*hint>
  static constexpr ItemReaction hintRow(ItemType kind) {
    return {kind, kNeedsPlace, showHint<hint>, hideHint<hint>};
  }
  // One hint gives way to another while the item is held.
  template <ObjectRef Manager::*from, ObjectRef Manager::*to>
  static constexpr ItemReaction swapRow(ItemType kind) {
    return {kind, kNeedsPlace, swapHint<from, to>, swapHint<to, from>};
  }

 private:
  static void spinOwnAnimation(Item& item) {
    if (auto* a = item.object().template get<Animator>()) a->setEnabled(true);
  }
};

// Runs the press or the release step of every row of the item's kind that may run for it.
template <class Item, class Manager>
void runReactions(Item& item, std::span<const ItemReaction<Item, Manager>> rows,
                  typename ItemReaction<Item, Manager>::Step ItemReaction<Item, Manager>::*step) {
  Manager* level = item.controller();
  if (!level) return;
  for (const ItemReaction<Item, Manager>& row : rows) {
    if (row.kind != item.itemType || (row.needsPlace && !item.myMainObj)) continue;
    if (auto run = row.*step) run(item, *level);
  }
}

}  // namespace fb
