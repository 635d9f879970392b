#pragma once
// The drag lock: set while the settings panel is open. Every script may read it; only the
// settings panel (shell's Settinghandler, which owns it as Settinghandler::isDrag) writes it.
namespace fb {

struct DragLock {
  static inline bool isDrag = false;
};

}  // namespace fb
