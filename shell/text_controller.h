#pragma once
// A caption that slides in to local y 384, stays 3 s and slides out to local y 700.
#include <string>
#include <string_view>

#include "platform/world.h"

namespace fb {

class TextController : public Behaviour {
 public:
  static constexpr std::string_view kTypeName = "TextController";

  std::string myString;  // the caption shown when the scene starts

  void start() override;
  void reflect(Reflect& r) override;
  bool writesOwnText() const override { return true; }

  // Replaces the text at once and starts its own slide in and out; moves of an earlier call
  // keep running.
  void DisplayText(const std::string& showText);

  // The step the caption names is done: it goes out of sight at once (bar hidden, words
  // cleared) and back to its place above the picture, instead of resting its 3 s over a gadget
  // that has moved on. A later DisplayText shows again as usual.
  void StepDone();

  // The scene's caption, when it has one.
  static TextController* of(World& world);

 private:
  void findText();
  void setSeen(bool seen);  // the bar and the text drawn, or not
  Ref<Text> myText;         // the text display on this object
  bool slidingIn_ = false;
  bool doneEarly_ = false;  // StepDone came while the caption was still sliding in
  double slideInEnds_ = 0;  // game time
};

}  // namespace fb
