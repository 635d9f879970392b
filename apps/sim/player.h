#pragma once
// The scripted player: runs parsed commands against a booted game through real pointer events
// on a virtual screen (1700 x 960 unless told otherwise), one fixed frame step at a time.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/sim/script.h"
#include "apps/sim/touch_points.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/viewport.h"

namespace fb {
class Game;
class GameObject;
class World;
}  // namespace fb

namespace fb::sim {

struct PlayerTimings {
  float glideSeconds = 0.25f;    // moveto, and every glide of drag, deliver and rub
  float dragHoldSeconds = 2.0f;  // how long drag waits for the item to be taken
  float rubHoldSeconds = 10.0f;  // how long rub waits for a spot to fade
};

class ClarityCheck;

class Player {
 public:
  Player(Game& game, int fps, std::ostream& out, std::ostream& err, std::string scriptName);

  // Runs the commands (a leading `start` is skipped: the caller boots). Stops early when the
  // game quits. A command that fails ends the run with its line and message.
  std::optional<ParseError> run(const std::vector<Command>& commands);
  bool gameQuit() const { return quit_; }
  // The script line of the command running now.
  int line() const { return line_; }
  // The run was ended by afterFrame.
  bool stopped() const { return stopped_; }

  // One frame with the pointer as it is now.
  void step();
  // Prints the persistent store, one "store <key>=<value>" line per key.
  void printStore();

  // The virtual screen in pixels and its safe-area insets; the picture is letterboxed into it
  // as the window and the web page do. The pointer starts at the screen's centre.
  void setScreen(Vec2 size, render::SafeInsets safe = {});
  Vec2 screen() const { return screen_; }

  PlayerTimings timings;
  // When set, told of every press and let-go, and of every frame (fixbench-sim --clarity).
  ClarityCheck* clarity = nullptr;
  // Called after every frame the player advances, so a front end with a window can draw it;
  // returning false ends the run there (the rest of the commands are skipped).
  std::function<bool()> afterFrame;

 private:
  struct GameQuit {};
  struct Stopped {};

  void execute(const Command& c);
  void warn(const std::string& text);
  GameObject& resolve(const Reference& ref);
  void requireReleased(const char* verb) const;
  void requireHeld(const char* verb) const;
  void requireDropTargets() const;
  // The held item is let go over the target (clarity only).
  void letGo(ObjectRef item, ObjectRef target);
  Vec2 clampToScreen(Vec2 p) const;
  // The picture letterboxed into the screen, for the camera's aspect now.
  void fitPicture();
  long long framesFor(double seconds) const;  // whole frames, rounded

  // Pointer primitives.
  void press(GameObject& object, const char* verb);
  void release();
  void pressAndRelease(GameObject& object);
  // Glides the pointer to where `target` says (asked every frame, so it can follow), for
  // `seconds`; stops early when `done` says so. Returns whether `done` became true.
  bool glide(const std::function<Vec2()>& target, float seconds,
             const std::function<bool()>& done = {});
  bool hold(const std::function<Vec2()>& target, float seconds, const std::function<bool()>& done);

  // Is the object shown and on the screen now?
  bool onScreenNow(ObjectRef object);
  // "<name>: it is at (x, y), off the screen (...)" for an object a gesture waited for.
  std::string whereOffScreen(ObjectRef object, const std::string& name);

  // Compound gestures.
  void dragOnto(GameObject& item, GameObject& target);
  // The open spots on the screen that accept the tool, in scene order.
  std::vector<ObjectRef> openSpotsFor(GameObject& tool);
  void rub(GameObject& tool, const std::vector<ObjectRef>& spots);
  GameObject* deliveryTarget(GameObject& item);
  void deliver(GameObject& item);
  // Items of that ItemType member that can be pressed now; a ScriptError when the kind is
  // unknown or none can.
  std::vector<ObjectRef> pressableItemsOfKind(const std::string& kind);
  void deliverAll(const std::string& kind);
  void rubAll(const std::string& kind);
  bool pressableNow(GameObject& object);
  // Out of the player's hand: the item's pointer scripts were removed or switched off, or its
  // collider, or the item itself, is gone.
  bool isTaken(ObjectRef item, const std::vector<SlotId>& handlers) const;

  void dump(const Reference& ref);
  void printLine(const std::string& text);

  Game& game_;
  World& world_;
  float step_;
  int fps_;
  std::ostream& out_;
  std::ostream& err_;
  std::string scriptName_;
  int line_ = 0;
  bool held_ = false;
  bool backKey_ = false;
  bool quit_ = false;
  bool stopped_ = false;
  Vec2 screen_{kScreenWidth, kScreenHeight};
  render::SafeInsets safe_;
  Vec2 pointer_{kScreenWidth / 2, kScreenHeight / 2};
};

}  // namespace fb::sim
