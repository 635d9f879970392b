#include <gtest/gtest.h>

#include <vector>

#include "apps/desktop/window_attention.h"

namespace fb {
namespace {

struct Frame {
  bool minimised, focused, away;
};

// Frame by frame: the window's state and whether the game stands still.
TEST(WindowAttention, StandsStillWhileMinimisedOrAfterLosingTheFocus) {
  const std::vector<std::vector<Frame>> runs = {
      // No window manager gives focus: the game plays on (Xvfb, a bare X server).
      {{false, false, false}, {false, false, false}},
      // Focus, lost (another window), back.
      {{false, true, false}, {false, false, true}, {false, true, false}},
      // Minimised, whether or not it ever had the focus; restored.
      {{true, false, true}, {false, false, false}},
      {{false, true, false}, {true, false, true}, {false, true, false}},
  };
  for (size_t r = 0; r < runs.size(); ++r) {
    WindowAttention attention;
    for (size_t f = 0; f < runs[r].size(); ++f) {
      const Frame& frame = runs[r][f];
      EXPECT_EQ(attention.away(frame.minimised, frame.focused), frame.away)
          << "run " << r << ", frame " << f;
    }
  }
}

}  // namespace
}  // namespace fb
