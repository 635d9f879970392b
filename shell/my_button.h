#pragma once
// The sprite button: pressing its object (which needs a collider) sends a named message,
// with or without an integer, to the scripts of a target object.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/world.h"

namespace fb {

class MyButton : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "MyButton";
  static constexpr int32_t kNoArgument = -1;

  ObjectRef targetObject;
  std::string methodName;
  int32_t parameterInt = kNoArgument;  // -1: the message carries no argument

  bool handlesPointer() const override { return true; }
  void onPress() override;
  void reflect(Reflect& r) override;

  // Press feedback a scene may trigger: a short swell of the object's scale.
  void ScaleAnim();
};

}  // namespace fb
