#pragma once
// A process-wide holder of option flags. Not attached to any scene; Instance() makes the one
// instance on first use and keeps it until the process ends.
#include <cstdint>
#include <memory>

#include "platform/math.h"

namespace fb {

class GameManager {
 public:
  static GameManager& Instance();

  bool check = false;
  int32_t i_is_getInt = 0;
  bool b_tab_1 = false, b_tab_2 = false, b_tab_3 = false, b_tab_4 = false, b_tab_5 = false;
  bool b_gift_p_1 = false, b_gift_p_2 = false, b_gift_p_3 = false, b_gift_p_4 = false,
       b_gift_p_5 = false, b_gift_p_6 = false, b_gift_p_7 = false, b_gift_p_8 = false,
       b_gift_p_9 = false;
  Vec3 is_old_position;
  bool b_is_tf = false;
  float f_is_scaling = 0;

 private:
  static inline std::unique_ptr<GameManager> instance;
};

}  // namespace fb
