#pragma once
// Flexible wires: a line from a fixed point to an end that follows a moving object.
#include <string>
#include <vector>

#include "platform/world.h"

namespace fb {

// Sits on a wire and draws a line through its points every frame.
class ThreadRenderer : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ThreadRenderer";
  std::vector<ObjectRef> arrayOfThreadPoints;
  Ref<LineRenderer> myThreadRenderer;
  int32_t length = 0;

  void awake() override;
  void update() override;
  void reflect(Reflect& r) override;
};

// When enabled, creates one wire from the template, pins its first point to a fixed point and
// makes its last point follow a moving point every frame.
class AttacherObjects : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "AttacherObjects";
  ObjectRef startingStaticPoint;
  ObjectRef endingMovingPoint;
  Prefab ThreadPrefab;
  std::string threadMaterial;
  Color threadColor;
  float threadWidth = 0.1f;
  Ref<ThreadRenderer> threadUsing;
  ObjectRef endPoint;
  std::vector<ObjectRef> threadArray;

  void onEnable() override;
  void update() override;
  void reflect(Reflect& r) override;
};

// Pressing its object moves every wire to the draw layer "Drag_Layer".
class ThreadHandler : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "ThreadHandler";
  bool handlesPointer() const override { return true; }
  void onPress() override;
};

}  // namespace fb
