/*
 * Carries out a parsed script one command at a time against the running game. run passes each
 * command to execute, which checks the pointer state, resolves the objects named and calls a
 * gesture such as press, dragOnto or rub. The gestures set pointer_ and held_, and step alone
 * hands these to the world and runs a frame, so game time moves only there. A frame may destroy
 * objects, so gestures that span frames keep an ObjectRef and look it up again. Script errors, a
 * quit and a stop leave as exceptions, which run turns into its result or a flag.
 */
#include "apps/sim/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apps/common/game.h"
#include "apps/common/script_fields.h"
#include "apps/sim/clarity.h"
#include "apps/sim/nearest_names.h"
#include "apps/sim/output_lines.h"
#include "apps/sim/references.h"
#include "apps/sim/script_error.h"
#include "apps/sim/touch_points.h"
#include "platform/render/viewport.h"
#include "platform/world.h"

namespace fb::sim {
namespace {

std::string quoted(const GameObject& o) {
  return '"' + objectPath(o) + '"';
}

Vec2 lerp2(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

// %g drops trailing zeros, so 2.0 reads "2" and 0.25 stays "0.25".
std::string secondsText(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

// Counts the object itself and gives false for null. press uses it to accept a press that lands on
// a child of the object named.
bool isAncestorOrSelf(const GameObject& ancestor, const GameObject* o) {
  for (; o; o = o->parent().get())
    if (o == &ancestor) return true;
  return false;
}

// Ids of the scripts on the object that take the pointer: when all of them are gone or
// disabled, the item has been taken out of the player's hand.
std::vector<SlotId> pointerScripts(const GameObject& o) {
  // Ids rather than pointers, since isTaken looks them up frames later, when a script may be gone.
  std::vector<SlotId> ids;
  for (Behaviour* b : scriptsOf(o))
    if (b->handlesPointer()) ids.push_back(b->id());
  return ids;
}

}  // namespace

Player::Player(Game& game, int fps, std::ostream& out, std::ostream& err, std::string scriptName)
    : game_(game),
      world_(game.world()),
      step_(1.0f / static_cast<float>(fps)),
      fps_(fps),
      out_(out),
      err_(err),
      scriptName_(std::move(scriptName)) {
  // A step is long at a low rate, 1 s at 1 fps, so the world's limit is raised to at least one
  // step; a larger limit already set is kept.
  world_.maxFrameDelta = std::max(world_.maxFrameDelta, step_);
  fitPicture();
}

// The first script error ends the run and is returned with the line of the command that met it, so
// line_ must be set before execute. A quit or a stop gives no error: the result is empty, as at a
// normal end, and quit_ or stopped_ tells them apart.
std::optional<ParseError> Player::run(const std::vector<Command>& commands) {
  try {
    for (const Command& c : commands) {
      line_ = c.line;
      if (c.kind != CommandKind::Start) execute(c);
    }
  } catch (const ScriptError& e) {
    return ParseError{line_, printable(e.what())};
  } catch (const GameQuit&) {
    quit_ = true;
  } catch (const Stopped&) {
    stopped_ = true;
  }
  return std::nullopt;
}

void Player::setScreen(Vec2 size, render::SafeInsets safe) {
  screen_ = size;
  safe_ = safe;
  // The pointer starts from the middle of the new size, 320,180 for 640x360, since its old place
  // may lie outside it.
  pointer_ = size * 0.5f;
  fitPicture();
}

void Player::fitPicture() {
  Camera& camera = world_.camera();
  camera.viewport =
      render::letterbox(static_cast<int>(screen_.x), static_cast<int>(screen_.y), camera.aspect);
}

// A followed target that leaves the screen takes the pointer only as far as the edge: x = -40
// becomes 0.
Vec2 Player::clampToScreen(Vec2 p) const {
  return {std::clamp(p.x, 0.0f, screen_.x), std::clamp(p.y, 0.0f, screen_.y)};
}

// The order matters: the input is set before the frame that reads it, and the clarity check looks
// at the frame's result before a quit or a stop is thrown. Either throw unwinds the gesture in
// progress, so its remaining frames are not played.
void Player::step() {
  fitPicture();
  InputState& input = world_.input();
  input.pointerDown = held_;
  input.pointer = pointer_;
  input.backKey = backKey_;
  game_.frame(step_);
  fitPicture();  // the frame may have changed the camera's aspect
  if (clarity) clarity->afterFrame();
  if (game_.app().quitRequested()) throw GameQuit{};
  if (afterFrame && !afterFrame()) throw Stopped{};
}

// Rounds to the nearest frame: at 60 fps 0.25 s is 15 frames, and 0.005 s, 0.3 of a frame, is
// none.
long long Player::framesFor(double seconds) const {
  return std::llround(seconds * fps_);
}

void Player::warn(const std::string& text) {
  err_ << scriptName_ << ":" << line_ << ": warning: " << text << "\n";
}

GameObject& Player::resolve(const Reference& ref) {
  return resolveReference(world_, ref);
}

void Player::requireReleased(const char* verb) const {
  if (held_) throw ScriptError(std::string(verb) + " while the pointer is held (release first)");
}

void Player::requireHeld(const char* verb) const {
  if (!held_) throw ScriptError(std::string(verb) + " needs a held pointer (press first)");
}

// Deliver and rub call these three without testing them, so execute asks here first. A plain drag
// names its target and needs none of them.
void Player::requireDropTargets() const {
  const World::DropInfo& d = world_.dropInfo();
  if (!d.isOpenTarget || !d.accepts || !d.isItem) throw ScriptError("no drop targets known");
}

void Player::execute(const Command& c) {
  switch (c.kind) {
    case CommandKind::Start:
      return;
    case CommandKind::Wait:
      // A pointer held by an earlier press stays down while waiting, since step sends held_ as it
      // stands.
      for (long long i = framesFor(c.seconds); i > 0; --i) step();
      return;
    case CommandKind::Frames:
      for (int i = 0; i < c.number; ++i) step();
      return;
    case CommandKind::Tap:
      requireReleased("tap");
      pressAndRelease(resolve(c.first));
      return;
    case CommandKind::Press:
      requireReleased("press");
      press(resolve(c.first), "press");
      return;
    case CommandKind::MoveTo: {
      requireHeld("moveto");
      GameObject& o = resolve(c.first);
      const TouchPoint t = touchPointOf(world_, o);
      // An object off the screen at the start is an error; one that leaves it during the glide is
      // followed to the edge.
      if (!t.onScreen) {
        throw ScriptError("cannot move onto " + quoted(o) + ": it is at " + describePlace(t) +
                          ", off the screen (" + describeView(world_, t.ui) + ")");
      }
      // The glide runs frames that may destroy the object. If that happens, last keeps the pointer
      // heading for the point found most recently.
      const ObjectRef ref = o.ref();
      Vec2 last = t.screen;
      glide(
          [&] {
            if (GameObject* now = ref.get()) last = touchPointOf(world_, *now).screen;
            return clampToScreen(last);
          },
          timings.glideSeconds);
      return;
    }
    case CommandKind::MoveToPoint: {
      requireHeld("moveto");
      // Turned into a screen point once, so the glide's end stays put on the screen even if the
      // camera moves meanwhile.
      const TouchPoint t = touchPointAt(world_, {c.x, c.y});
      if (!t.onScreen) {
        throw ScriptError("cannot move to " + describePlace(t) + ": off the screen (" +
                          describeView(world_, false) + ")");
      }
      glide([&] { return t.screen; }, timings.glideSeconds);
      return;
    }
    case CommandKind::Release:
      requireHeld("release");
      release();
      return;
    case CommandKind::Drag: {
      requireReleased("drag");
      // Both objects are resolved before the press, so the target must exist by then, though it
      // may still be hidden or off the screen.
      GameObject& item = resolve(c.first);
      dragOnto(item, resolve(c.second));
      return;
    }
    case CommandKind::Deliver:
      requireDropTargets();
      requireReleased("deliver");
      deliver(resolve(c.first));
      return;
    case CommandKind::DeliverAll:
      requireDropTargets();
      requireReleased("deliver");
      deliverAll(c.itemKind);
      return;
    case CommandKind::Rub: {
      requireDropTargets();
      requireReleased("rub");
      GameObject& tool = resolve(c.first);
      const std::vector<ObjectRef> spots = openSpotsFor(tool);
      if (spots.empty()) throw ScriptError("no open spot on the screen accepts " + quoted(tool));
      rub(tool, spots);
      return;
    }
    case CommandKind::RubOver: {
      requireDropTargets();
      requireReleased("rub");
      GameObject& tool = resolve(c.first);
      GameObject& spot = resolve(c.second);
      rub(tool, {spot.ref()});
      return;
    }
    case CommandKind::RubAll:
      requireDropTargets();
      requireReleased("rub");
      rubAll(c.itemKind);
      return;
    case CommandKind::KeyBack:
      // Down for exactly one frame; the next step sends it as up again.
      backKey_ = true;
      step();
      backKey_ = false;
      return;
    case CommandKind::Dump:
      dump(c.first);
      return;
    case CommandKind::Store:
      printStore();
      return;
  }
}

// True once the object is gone or hidden, its collider is gone or disabled, or every pointer
// script noted before the press is gone or disabled. One script still enabled keeps the item in
// hand.
bool Player::isTaken(ObjectRef item, const std::vector<SlotId>& handlers) const {
  GameObject* o = item.get();
  if (!o || !o->activeInHierarchy()) return true;
  const Collider* collider = o->get<Collider>();
  if (!collider || !collider->enabled()) return true;
  // Without this, an item that had no pointer scripts would pass the loop below untested and count
  // as taken at once.
  if (handlers.empty()) return false;
  for (SlotId id : handlers) {
    const Component* c = world_.resolveComponent(id);
    if (c && !c->destroyed() && c->enabled()) return false;
  }
  return true;
}

// Runs one frame, which may destroy the object, so a caller that needs it afterwards must have
// taken its ObjectRef before.
void Player::press(GameObject& object, const char* verb) {
  const TouchPoint t = touchPointOf(world_, object);
  if (!t.onScreen) {
    throw ScriptError(std::string("cannot ") + verb + " " + quoted(object) + ": it is at " +
                      describePlace(t) + ", off the screen (" + describeView(world_, t.ui) + ")");
  }
  // Asked before the frame runs, because the press itself may change what lies under the point.
  // With the clarity check on, that check judges the result and the plain warning is left out.
  const GameObject* reached = world_.pointerTarget(t.screen).get();
  if (clarity)
    clarity->press(object, t.screen, reached);
  else if (!isAncestorOrSelf(object, reached))
    // Say so when something else would take this press: the script probably expects otherwise.
    warn("the press on " + quoted(object) + " reaches " +
         (reached ? quoted(*reached) : std::string("nothing")));
  pointer_ = t.screen;
  held_ = true;
  step();
}

// Only reports to the clarity check; the pointer stays down. A missing or hidden item or target
// leaves nothing to judge, so it returns quietly.
void Player::letGo(ObjectRef item, ObjectRef target) {
  GameObject* i = item.get();
  GameObject* t = target.get();
  if (!clarity || !i || !t || !t->activeInHierarchy()) return;
  clarity->letGo(*i, *t, touchPointOf(world_, *t).screen);
}

void Player::release() {
  held_ = false;
  step();
}

void Player::pressAndRelease(GameObject& object) {
  press(object, "tap");
  release();
}

// Moves from a fixed start towards a target asked for anew each frame, so a moving target is still
// met on the last one. With 15 frames, the fifth puts the pointer a third of the way. The result
// is true only when done ended it; arriving gives false, which lets callers go on to hold.
bool Player::glide(const std::function<Vec2()>& target, float seconds,
                   const std::function<bool()>& done) {
  const Vec2 from = pointer_;
  // At least one frame, so the pointer reaches the target even when the time rounds to none.
  const long long frames = std::max(1LL, framesFor(seconds));
  for (long long k = 1; k <= frames; ++k) {
    pointer_ = lerp2(from, target(), static_cast<float>(k) / static_cast<float>(frames));
    step();
    if (done && done()) return true;
  }
  return false;
}

// Needs a done test, unlike glide. It is asked before each frame and once more after the last, so
// a condition already met costs no frame and one met by the final frame still counts. 2 s at 60
// fps is at most 120 frames.
bool Player::hold(const std::function<Vec2()>& target, float seconds,
                  const std::function<bool()>& done) {
  for (long long i = framesFor(seconds); i > 0; --i) {
    if (done()) return true;
    pointer_ = target();
    step();
  }
  return done();
}

bool Player::onScreenNow(ObjectRef object) {
  GameObject* o = object.get();
  return o && o->activeInHierarchy() && touchPointOf(world_, *o).onScreen;
}

// The name comes in as text because the object may be gone by now and could not be asked for its
// path.
std::string Player::whereOffScreen(ObjectRef object, const std::string& name) {
  GameObject* o = object.get();
  if (!o) return name + " is gone";
  const TouchPoint t = touchPointOf(world_, *o);
  std::string text = name + ": it is at " + describePlace(t);
  if (!o->activeInHierarchy()) return text + ", hidden";
  return text + ", off the screen (" + describeView(world_, t.ui) + ")";
}

void Player::dragOnto(GameObject& item, GameObject& target) {
  // References, names and script ids are all taken before the press, as item and target may not
  // outlive the frames that follow.
  const ObjectRef itemRef = item.ref(), targetRef = target.ref();
  const std::string itemName = quoted(item), targetName = quoted(target);
  const std::vector<SlotId> handlers = pointerScripts(item);
  auto taken = [&] { return isTaken(itemRef, handlers); };
  press(item, "drag");
  // The press may bring the target in (a tray slides onto the screen): keep the item held
  // where it is until the target shows, then glide after it.
  bool done = false;
  if (!onScreenNow(targetRef)) {
    const Vec2 still = pointer_;
    auto arrived = [&] { return taken() || onScreenNow(targetRef); };
    if (!hold([&] { return still; }, timings.dragHoldSeconds, arrived)) {
      // Worded before the release, whose frame could move or hide the target and make the message
      // untrue.
      const std::string where = whereOffScreen(targetRef, targetName);
      release();
      throw ScriptError("cannot drag onto " + where + " after holding " + itemName + " for " +
                        secondsText(timings.dragHoldSeconds) + " s");
    }
    // The hold ends either because the target showed or because the item was taken; only the
    // second finishes the drag.
    done = taken();
  }
  Vec2 last = pointer_;
  auto follow = [&] {
    if (GameObject* now = targetRef.get()) last = touchPointOf(world_, *now).screen;
    return clampToScreen(last);
  };
  if (!done) {
    // Judged as the item sets off for the target, while the target is still open.
    letGo(itemRef, targetRef);
    // The hold is tried only when the glide ended without the item being taken, so an item taken
    // on the way is released at once.
    done =
        glide(follow, timings.glideSeconds, taken) || hold(follow, timings.dragHoldSeconds, taken);
  }
  release();
  // A warning and not an error: the script goes on with its next command.
  if (!done) {
    warn(itemName + " was not taken by " + targetName + " within " +
         secondsText(timings.dragHoldSeconds) + " s");
  }
}

std::vector<ObjectRef> Player::openSpotsFor(GameObject& tool) {
  const World::DropInfo& d = world_.dropInfo();
  std::vector<ObjectRef> spots;
  world_.forEachObject([&](GameObject& o) {
    if (&o == &tool || !o.activeInHierarchy()) return;
    if (d.isOpenTarget(o) && d.accepts(o, tool) && touchPointOf(world_, o).onScreen)
      spots.push_back(o.ref());
  });
  return spots;
}

// One press serves all the spots, visited in the order given. The spots must exist on entry, since
// their places are read before the press.
void Player::rub(GameObject& tool, const std::vector<ObjectRef>& spots) {
  const ObjectRef toolRef = tool.ref();
  const std::string toolName = quoted(tool);
  const World::DropInfo& d = world_.dropInfo();
  for (ObjectRef spot : spots) {
    // Every spot is checked before the tool is pressed, so one off the screen stops the script
    // with the pointer still up.
    const TouchPoint t = touchPointAt(world_, spriteCentreOf(*spot));
    if (!t.onScreen) {
      throw ScriptError("cannot rub over " + quoted(*spot) + ": it is at " + describePlace(t) +
                        ", off the screen (" + describeView(world_, false) + ")");
    }
  }
  // Measured before the press, whose frame may already move the tool.
  const TouchPoint grip = touchPointOf(world_, tool);
  // Where on the tool the finger is, so the tool's own position lands on each spot.
  const Vec2 grab = world_.camera().screenToWorld(grip.screen) - tool.worldPosition().xy();
  const std::vector<SlotId> handlers = pointerScripts(tool);
  press(tool, "rub with");
  auto toolTaken = [&] { return isTaken(toolRef, handlers); };
  for (ObjectRef spot : spots) {
    if (toolTaken()) break;
    GameObject* s = spot.get();
    // A spot may have closed or vanished while an earlier one was rubbed, so it is tested again
    // and passed over.
    if (!s || !s->activeInHierarchy() || !d.isOpenTarget(*s)) continue;
    const std::string spotName = quoted(*s);
    letGo(toolRef, spot);
    Vec2 last = spriteCentreOf(*s);
    auto over = [&] {
      if (GameObject* now = spot.get()) last = spriteCentreOf(*now);
      // The finger goes to the spot's centre plus grab. A tool at (2.5, 1.5) gripped at (3, 1) has
      // a grab of (0.5, -0.5), so for a spot at (0, 2) the finger goes to (0.5, 1.5).
      return clampToScreen(world_.camera().worldToScreen(last + grab));
    };
    // Faded: the spot has closed (or is gone); the tool may also be taken away at the end.
    auto faded = [&] {
      GameObject* now = spot.get();
      // A tool taken away also ends the stroke, without a warning; the loop then stops before the
      // next spot.
      return !now || !now->activeInHierarchy() || !d.isOpenTarget(*now) || toolTaken();
    };
    // A spot that outlasts both glide and hold gives a warning, and the rubbing moves on to the
    // next one.
    if (!glide(over, timings.glideSeconds, faded) && !hold(over, timings.rubHoldSeconds, faded)) {
      warn(spotName + " did not fade under " + toolName + " within " +
           secondsText(timings.rubHoldSeconds) + " s");
    }
  }
  if (held_) release();
}

// Null when nothing fits. An object named by the item's own field wins and is returned without
// asking whether it is open or accepts the item.
GameObject* Player::deliveryTarget(GameObject& item) {
  for (Behaviour* b : scriptsOf(item)) {
    const std::optional<FieldRef> field = fieldOf(*b, "myMainObj");
    if (!field) continue;
    // A field of another type, or one that holds no live object, is passed over and the search
    // goes on.
    if (auto* ref = std::get_if<ObjectRef*>(&*field); ref && (*ref)->get()) return (*ref)->get();
  }
  // One on the screen first; else one off it, which the press may bring in.
  const World::DropInfo& d = world_.dropInfo();
  GameObject *onScreen = nullptr, *offScreen = nullptr;
  world_.forEachObject([&](GameObject& o) {
    // The walk is not broken off once a target on the screen is found, so the remaining objects
    // are skipped here and the first one found stays.
    if (onScreen || &o == &item || !o.activeInHierarchy()) return;
    if (!d.isOpenTarget(o) || !d.accepts(o, item)) return;
    if (touchPointOf(world_, o).onScreen)
      onScreen = &o;
    else if (!offScreen)
      offScreen = &o;
  });
  return onScreen ? onScreen : offScreen;
}

void Player::deliver(GameObject& item) {
  if (!world_.dropInfo().isItem(item)) throw ScriptError(quoted(item) + " is not a draggable item");
  GameObject* target = deliveryTarget(item);
  if (!target) throw ScriptError("no open drop target accepts " + quoted(item));
  dragOnto(item, *target);
}

// Says nothing of what may be drawn or lie over the object; press finds out what the touch really
// reaches.
bool Player::pressableNow(GameObject& o) {
  if (!o.activeInHierarchy()) return false;
  const Collider* collider = o.get<Collider>();
  return collider && collider->enabled() && touchPointOf(world_, o).onScreen;
}

// The list is never empty on return, and each way of finding nothing has its own error: no item
// with an ItemType, an unknown kind, or a known kind with nothing to press now.
std::vector<ObjectRef> Player::pressableItemsOfKind(const std::string& kind) {
  const World::DropInfo& d = world_.dropInfo();
  std::vector<ObjectRef> items;
  std::vector<std::string> members;
  world_.forEachObject([&](GameObject& o) {
    if (!d.isItem(o)) return;
    const std::optional<EnumValue> value = enumValueOf(o, "ItemType");
    if (!value) return;
    // Taken from the first item that has an ItemType, before the test for being pressable, so a
    // kind whose items are all hidden is not reported as unknown.
    if (members.empty()) members = value->members;
    if (value->member == kind && pressableNow(o)) items.push_back(o.ref());
  });
  if (members.empty()) throw ScriptError("no item in the scene has an ItemType");
  if (std::find(members.begin(), members.end(), kind) == members.end())
    throw ScriptError("unknown item kind \"" + kind + "\"" + nearestSuffix(kind, members));
  if (items.empty()) throw ScriptError("no item of kind " + kind + " can be pressed now");
  return items;
}

// The list is made once, so items that become pressable during the deliveries are not added. An
// item that no target accepts makes deliver throw, which ends the script.
void Player::deliverAll(const std::string& kind) {
  const World::DropInfo& d = world_.dropInfo();
  for (ObjectRef item : pressableItemsOfKind(kind)) {
    // An earlier delivery may have hidden, taken or locked this one.
    GameObject* o = item.get();
    if (o && pressableNow(*o) && d.isItem(*o)) deliver(*o);
  }
}

void Player::rubAll(const std::string& kind) {
  // The first tool of the kind that some open spot accepts: the level need not keep it in a
  // field for the script to name it.
  for (ObjectRef item : pressableItemsOfKind(kind)) {
    // No frame has run since the list was made, so the reference still has its object.
    GameObject* tool = item.get();
    const std::vector<ObjectRef> spots = openSpotsFor(*tool);
    // One tool does all the rubbing; later tools of the kind are left alone.
    if (!spots.empty()) return rub(*tool, spots);
  }
  throw ScriptError("no open spot on the screen accepts a tool of kind " + kind);
}

void Player::dump(const Reference& ref) {
  printLine(dumpText(resolve(ref)));
}

void Player::printStore() {
  for (const auto& [key, value] : game_.store().entries()) printLine(storeText(key, value));
}

// Stamped with game time, so commands that run no frame between them, such as two dumps in a row,
// print the same time.
void Player::printLine(const std::string& text) {
  out_ << timeStamp(world_.gameTime()) << " " << text << "\n";
}

}  // namespace fb::sim
