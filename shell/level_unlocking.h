#pragma once
// A lockable gadget button of the selection scene. Its object's name is the gadget's unlock
// key: a non-zero value in the store opens the button and takes the lock away.
#include <string_view>

#include "platform/world.h"

namespace fb {

class LevelUnlocking : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LevelUnlocking";

  ObjectRef Lock;  // the lock picture over the button

  void start() override;
  void reflect(Reflect& r) override;
};

}  // namespace fb
