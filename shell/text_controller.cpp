/*
 * Sets a caption's text and slides its object to the shown height and, after a pause, to the
 * hidden one. start() shows myString, and other scripts may call DisplayText directly.
 */
#include "shell/text_controller.h"

namespace fb {

namespace {
constexpr float kShownY = 384;
constexpr float kHiddenY = 700;
constexpr float kSlideSeconds = 1;
constexpr float kStaySeconds = 3;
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
  // The second move is created only when the first completes: it starts its 3 s delay at 1 s and
  // ends 5 s after the call.
  moveLocalY(self, kShownY, kSlideSeconds).onComplete([this, self] {
    moveLocalY(self, kHiddenY, kSlideSeconds).delay(kStaySeconds);
  });
}

}  // namespace fb
