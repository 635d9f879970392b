#include "shell/text_controller.h"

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
  moveLocalY(self, kShownY, kSlideSeconds).onComplete([this, self] {
    slidingIn_ = false;
    if (doneEarly_)
      moveLocalY(self, kHiddenY, kDoneSlideSeconds);
    else
      moveLocalY(self, kHiddenY, kSlideSeconds).delay(kStaySeconds);
    doneEarly_ = false;
  });
}

void TextController::StepDone() {
  if (slidingIn_) {
    doneEarly_ = true;  // the slide-in's end sends it straight out
    return;
  }
  if (object().localPosition().y >= kHiddenY) return;
  moveLocalY(object().ref(), kHiddenY, kDoneSlideSeconds);
}

TextController* TextController::of(World& world) {
  return world.findObjectOfType<TextController>();
}

}  // namespace fb
