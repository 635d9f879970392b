#pragma once
// The gadget selection: one handler per gadget button. They work whatever the drag lock says.
#include <cstdint>
#include <string_view>

#include "platform/world.h"

namespace fb {

class SelectionManager : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "SelectionManager";

  // The settings panel's backdrop in this scene: it dims the gadgets but lets their presses
  // through, as only levels and the menu are locked by the open panel.
  ObjectRef panelBackdrop;

  void start() override;
  void reflect(Reflect& r) override;

  void DSLR();
  void SmartWatch();
  void Mobile();
  void Laptop();
  void GameConsole();
  void HeadPhone();
  void DroneCamera();

 private:
  void openLevel(int32_t scene);
};

}  // namespace fb
