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
  setSeen(true);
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
  // Gone from sight at once (the next touch may come a frame later), and back to its place out
  // of the picture. A move made later wins each frame, and while the slide-in is still running
  // this one lasts a little longer than it, so it has the last word.
  setSeen(false);
  float seconds = kDoneSlideSeconds;
  if (slidingIn_) {
    doneEarly_ = true;
    seconds += std::max(0.0f, static_cast<float>(slideInEnds_ - world().gameTime()));
  }
  moveLocalY(object().ref(), kHiddenY, seconds);
}

void TextController::setSeen(bool seen) {
  if (auto* bar = object().get<Sprite>()) bar->visible = seen;
  // The words go with it; the next DisplayText brings its own.
  if (Text* t = myText.get(); t && !seen) t->text.clear();
}

TextController* TextController::of(World& world) {
  return world.findObjectOfType<TextController>();
}

}  // namespace fb
