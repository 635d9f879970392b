#pragma once
// The loading scene: shows a loading display, the banner and the loading-bar animation, whose
// clip events ask for a full-screen advert (NewChuss) and finally hand over (NewChuss2).
#include <cstdint>
#include <string_view>

#include "platform/world.h"

namespace fb {

class LoadingScene : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "LoadingScene";

  // The scene the loading scene hands over to; callers set it right before loading scene 1.
  static inline int32_t sceneInd = 0;

  ObjectRef loadElements;  // carries the loading-bar animator, off until the scene starts
  ObjectRef loading;       // shown when no internet connection is reachable
  ObjectRef loadingAd;     // shown when it is

  void start() override;
  void reflect(Reflect& r) override;

  void FillBarFilling();
  void NewChuss();
  void NewChuss2();
};

}  // namespace fb
