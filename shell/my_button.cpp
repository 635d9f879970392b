#include "shell/my_button.h"

namespace fb {

namespace {
constexpr float kSwellScale = 1.1f;
constexpr float kSwellSeconds = 0.2f;
}  // namespace

void MyButton::reflect(Reflect& r) {
  r.field("targetObject", targetObject);
  r.field("methodName", methodName, {.methodOf = "targetObject"});
  r.field("parameterInt", parameterInt);
  r.method("ScaleAnim", &MyButton::ScaleAnim);
}

// No sound and no drag-lock test here: the step functions it calls test the lock themselves.
void MyButton::onPress() {
  if (parameterInt == kNoArgument)
    world().sendMessage(targetObject, methodName);
  else
    world().sendMessage(targetObject, methodName, parameterInt);
}

void MyButton::ScaleAnim() {
  object().setLocalScale({kSwellScale, kSwellScale, 1});
  after(kSwellSeconds, [this] { object().setLocalScale({1, 1, 1}); });
}

}  // namespace fb
