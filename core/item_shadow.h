#pragma once
// The soft shadow under a draggable item: a dark, see-through copy of its picture a little
// below and to the right, drawn just behind it, so parts and tools sit on the mat instead of
// looking pasted on. While the item is held the shadow drops further and grows a little, as if
// the item were lifted off the bench. It lives on a child object of the item ("Shadow") and
// follows the item's picture every frame (image, visibility, fades, draw order), also once the
// item's own script is switched off.
#include <string_view>

#include "platform/world.h"

namespace fb {

class ItemShadow : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ItemShadow";

  // Gives the item its shadow, when it has a picture and no shadow yet.
  static void attach(World& world, GameObject& item);

  void update() override;
};

}  // namespace fb
