#include "shell/text_controller.h"

#include <algorithm>

namespace fb {

namespace {
constexpr float kShownY = 384;
constexpr float kHiddenY = 700;
constexpr float kSlideSeconds = 1;
constexpr float kStaySeconds = 3;
constexpr float kDoneSlideSeconds = 0.4f;  // a caption whose step is done goes quickly
}  // namespace

void TextController::reflect(Reflect& r) {
  r.field("myString", myString, {.optional = true});
}

void TextController::start() {
  findText();
  DisplayText(myString);
}

void TextController::findText() {
  if (Text* t = object().get<Text>()) myText = t->refAs<Text>();
}

void TextController::DisplayText(const std::string& showText) {
  if (!myText) findText();  // a caller may come before this caption's own start
  if (Text* t = myText.get())
    t->text = showText;
  else
    world().log().warn("TextController on \"" + object().name() + "\" has no Text");
  const ObjectRef self = object().ref();
  slidingIn_ = true;
  doneEarly_ = false;
  slideInEnds_ = world().gameTime() + kSlideSeconds;
  moveLocalY(self, kShownY, kSlideSeconds).onComplete([this, self] {
    slidingIn_ = false;
    // Done while sliding in: the slide-out already under way outlasts this move.
    if (!doneEarly_) moveLocalY(self, kHiddenY, kSlideSeconds).delay(kStaySeconds);
    doneEarly_ = false;
  });
}

void TextController::StepDone() {
  if (!slidingIn_ && object().localPosition().y >= kHiddenY) return;
  // A move made later wins each frame: this one turns the caption back at once, and while the
  // slide-in is still running it lasts a little longer than that, so it has the last word.
  float seconds = kDoneSlideSeconds;
  if (slidingIn_) {
    doneEarly_ = true;
    seconds += std::max(0.0f, static_cast<float>(slideInEnds_ - world().gameTime()));
  }
  moveLocalY(object().ref(), kHiddenY, seconds);
}

TextController* TextController::of(World& world) {
  return world.findObjectOfType<TextController>();
}

}  // namespace fb
