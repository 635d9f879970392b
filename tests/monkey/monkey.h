#pragma once
// The monkey: a seeded stream of presses, drags, releases and back-key presses on one scene of
// the real game, with the settings panel opened and closed now and then, checking every log line
// as it is written. It drives the world directly, one frame per input event, with game-time
// steps of up to 0.1 s so that moves and timed steps run their course between gestures.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "apps/common/game.h"
#include "apps/sim/script.h"
#include "tests/monkey/monkey_rng.h"

namespace fb::monkey {

struct MonkeyReport {
  long events = 0;           // input events while the scene under test was active
  long eventsElsewhere = 0;  // in the scenes the run wandered into before it was reloaded
  long frames = 0;
  double gameSeconds = 0;
  int starts = 0;  // fresh starts of the scene: the first, after each quit, after wandering off
  int quits = 0;   // the exit pop-up's Yes
  int panelOpenings = 0, panelClosings = 0;  // by any press, the home button included
  int headStarts = 0;  // starts that first played part of the scene's playthrough
  // How often each effect played, each game line was written and each store key was set: how
  // deep into the scene the run got.
  std::map<std::string, long> seen;
  std::string failure;              // the first problem; empty when the run was clean
  std::deque<std::string> history;  // the input events that led to it, oldest first
  // Every distinct problem and how often it came, when the run goes on past the first.
  std::map<std::string, long> problems;
};

class Monkey {
 public:
  // `game` has its content loaded and is not started yet.
  Monkey(Game& game, int scene, uint64_t seed);
  ~Monkey();
  Monkey(const Monkey&) = delete;
  Monkey& operator=(const Monkey&) = delete;

  // Plays until `events` input events have happened in the scene, or something failed (or, when
  // told to go on, to the end, collecting every distinct problem).
  MonkeyReport run(long events);
  void goOnAfterProblems(bool goOn) { goOn_ = goOn; }
  // A scripted way through the scene. Most starts then first play a random part of it, so that
  // the random input also reaches the scene's late steps.
  // The scene's playthroughs; a start plays part of one of them, chosen at random.
  void setPlaythroughs(std::vector<std::vector<sim::Command>> scripts) {
    playthroughs_ = std::move(scripts);
  }

 private:
  struct Spot {
    ObjectRef object;
    Vec2 screen;
  };

  bool interrupted() const;
  void restart();
  void playPartOfThePlaythrough();
  // One frame with the input as it stands; `what` names the input event that led to it.
  void event(const std::string& what);
  void frame(float seconds);
  float frameSeconds();
  void note(const std::string& what);

  void tapSomething();
  void dragItem();
  void pokeAnywhere();
  void pressBackKey();
  void togglePanel();
  void idle();

  std::vector<Spot> pressables(bool worldOnly);
  Vec2 randomScreenPoint();
  bool taken(ObjectRef item) const;
  // Open drop targets that take the item now.
  std::vector<ObjectRef> openTargetsFor(ObjectRef item);
  bool opensItsTargetOnPress(ObjectRef item);
  static bool leavesTheScene(ObjectRef button);
  Vec2 aimAt(ObjectRef target, Vec2 fallback);
  void press(Vec2 at, const std::string& what);
  void moveTo(Vec2 to);
  void release();
  void tap(Vec2 at, const std::string& what);

  Game& game_;
  World& world_;
  int scene_;
  Rng rng_;
  std::vector<std::vector<sim::Command>> playthroughs_;
  MonkeyReport report_;
  std::deque<std::string> recent_;  // the last input events
  long target_ = 0;
  long elsewhereSinceStart_ = 0;
  long grace_ = 0;  // events allowed outside the scene before it is loaded again
  bool goOn_ = false;
  bool quit_ = false;
  bool held_ = false;
  bool backKey_ = false;
  Vec2 pointer_;
};

}  // namespace fb::monkey
