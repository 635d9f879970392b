#include "tests/monkey/monkey.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "apps/sim/player.h"
#include "apps/sim/references.h"
#include "apps/sim/touch_points.h"
#include "core/draggable_item.h"
#include "core/register.h"
#include "platform/services/headless_app_services.h"
#include "shell/register.h"
#include "shell/settinghandler.h"
#include "tests/monkey/game_texts.h"

namespace fb::monkey {
namespace {

constexpr size_t kHistory = 40;
using sim::kScreenHeight;
using sim::kScreenWidth;

std::string pointText(Vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return text;
}

Vec2 clampToScreen(Vec2 p) {
  return {std::clamp(p.x, 0.0f, kScreenWidth), std::clamp(p.y, 0.0f, kScreenHeight)};
}

bool takesPointer(const GameObject& o) {
  const auto* collider = o.get<Collider>();
  if (!collider || !collider->isLive()) return false;
  for (const Behaviour* b : o.getAll<Behaviour>())
    if (b->isLive() && b->handlesPointer()) return true;
  return false;
}

// The live, interactable button that calls `method` (the settings button, the panel's cross).
ObjectRef buttonCalling(World& world, std::string_view method) {
  ObjectRef found;
  world.forEachObject([&](GameObject& o) {
    const auto* b = o.get<UIButton>();
    if (!found && b && b->isLive() && b->interactable && b->method == method) found = o.ref();
  });
  return found;
}

}  // namespace

Monkey::Monkey(Game& game, int scene, uint64_t seed)
    : game_(game), world_(game.world()), scene_(scene), rng_(seed) {
  world_.log().setKeep(false);
  world_.log().setListener([this](const LogEntry& entry) {
    if (entry.kind == LogKind::Sound) ++report_.seen["sound " + entry.text];
    if (entry.kind == LogKind::Game) ++report_.seen["log " + entry.text];
    if (entry.kind == LogKind::Store) ++report_.seen["store " + entry.text];
    if (!report_.failure.empty() && !goOn_) return;
    const std::string problem = logProblem(world_, entry);
    if (problem.empty()) return;
    ++report_.problems[problem];
    if (!report_.failure.empty()) return;
    char when[64];
    std::snprintf(when, sizeof when, " (scene %d, game time %.2f s)", world_.activeScene(),
                  entry.time);
    report_.failure = problem + when;
    report_.history = recent_;
  });
}

Monkey::~Monkey() {
  world_.log().setListener({});
}

MonkeyReport Monkey::run(long events) {
  target_ = events;
  restart();
  while (report_.events < target_ && (goOn_ || report_.failure.empty())) {
    if (quit_) {
      ++report_.quits;
      restart();
      continue;
    }
    if (world_.activeScene() != scene_ && elsewhereSinceStart_ > grace_) {
      restart();
      continue;
    }
    // Mostly gestures on things that take them, so the run gets deep into the scene.
    const uint32_t roll = rng_.below(100);
    if (roll < 30) {
      tapSomething();
    } else if (roll < 62) {
      dragItem();
    } else if (roll < 72) {
      pokeAnywhere();
    } else if (roll < 74) {
      pressBackKey();
    } else if (roll < 79) {
      togglePanel();
    } else {
      idle();
    }
  }
  report_.gameSeconds = world_.gameTime();
  return report_;
}

bool Monkey::interrupted() const {
  return quit_ || (!goOn_ && !report_.failure.empty()) || report_.events >= target_;
}

// As a player relaunching the game: nothing of the last run is left but the store.
void Monkey::restart() {
  ++report_.starts;
  held_ = false;
  backKey_ = false;
  quit_ = false;
  const std::vector<ObjectRef> roots = world_.roots();
  for (ObjectRef root : roots) world_.destroy(root);
  frame(0);
  resetCoreState();
  resetShellState();
  world_.setTimeScale(1);
  auto app = std::make_unique<HeadlessAppServices>(game_.appEventReport());
  app->setInternetReachable(rng_.chance(0.5f));
  game_.setApp(std::move(app));
  world_.camera().viewport = {0, 0, kScreenWidth, kScreenHeight};
  game_.start(scene_);
  note("start in scene " + std::to_string(scene_));
  if (!playthroughs_.empty() && rng_.chance(0.6f)) playPartOfThePlaythrough();
  elsewhereSinceStart_ = 0;
  grace_ = rng_.between(0, 60);
  pointer_ = randomScreenPoint();
}

// The first commands of one of the playthroughs, up to a random point where the finger is up.
void Monkey::playPartOfThePlaythrough() {
  const std::vector<sim::Command>& playthrough_ =
      playthroughs_[rng_.below(static_cast<uint32_t>(playthroughs_.size()))];
  std::vector<sim::Command> head;
  std::vector<size_t> cuts;  // where the head may end
  bool held = false;
  for (const sim::Command& c : playthrough_) {
    if (!held) cuts.push_back(head.size());
    if (c.kind == sim::CommandKind::Press) held = true;
    if (c.kind == sim::CommandKind::Release) held = false;
    head.push_back(c);
  }
  head.resize(cuts[rng_.below(static_cast<uint32_t>(cuts.size()))]);
  std::ostringstream out, err;
  sim::Player player(game_, 60, out, err, "playthrough");
  if (const auto failed = player.run(head)) {
    report_.failure = "the playthrough failed at its line " + std::to_string(failed->line) + ": " +
                      failed->message;
    report_.history = recent_;
  }
  if (player.gameQuit()) quit_ = true;
  ++report_.headStarts;
  note("played the playthrough to before its line " +
       (head.size() < playthrough_.size() ? std::to_string(playthrough_[head.size()].line)
                                          : std::string("end")));
}

void Monkey::note(const std::string& what) {
  char head[48];
  std::snprintf(head, sizeof head, "#%ld @%.2fs s%d ", report_.events + report_.eventsElsewhere,
                world_.gameTime(), world_.activeScene());
  recent_.push_back(head + what);
  if (recent_.size() > kHistory) recent_.pop_front();
}

float Monkey::frameSeconds() {
  const uint32_t roll = rng_.below(10);
  if (roll < 5) return 1.0f / 60;
  if (roll < 8) return 1.0f / 30;
  return 0.1f;
}

void Monkey::frame(float seconds) {
  world_.camera().viewport = {0, 0, kScreenWidth, kScreenHeight};
  InputState& input = world_.input();
  input.pointerDown = held_;
  input.pointer = pointer_;
  input.backKey = backKey_;
  const bool wasOpen = Settinghandler::isDrag;
  world_.frame(seconds);
  ++report_.frames;
  if (Settinghandler::isDrag != wasOpen)
    ++(wasOpen ? report_.panelClosings : report_.panelOpenings);
  if (game_.app().quitRequested()) quit_ = true;
}

void Monkey::event(const std::string& what) {
  note(what);
  if (world_.activeScene() == scene_) {
    ++report_.events;
  } else {
    ++report_.eventsElsewhere;
    ++elsewhereSinceStart_;
  }
  frame(frameSeconds());
}

std::vector<Monkey::Spot> Monkey::pressables(bool worldOnly) {
  std::vector<Spot> spots;
  world_.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (world_.isUI(o)) {
      const auto* b = o.get<UIButton>();
      if (worldOnly || !b || !b->isLive() || !b->interactable) return;
    } else if (!takesPointer(o)) {
      return;
    }
    const sim::TouchPoint t = sim::touchPointOf(world_, o);
    if (t.onScreen) spots.push_back({o.ref(), t.screen});
  });
  return spots;
}

Vec2 Monkey::randomScreenPoint() {
  return {rng_.range(0, kScreenWidth), rng_.range(0, kScreenHeight)};
}

// Where the target is now (it may be moving), or where it was last seen.
Vec2 Monkey::aimAt(ObjectRef target, Vec2 fallback) {
  if (GameObject* t = target.get()) return clampToScreen(sim::touchPointOf(world_, *t).screen);
  return fallback;
}

void Monkey::press(Vec2 at, const std::string& what) {
  pointer_ = at;
  held_ = true;
  event("press " + pointText(at) + " " + what);
}

void Monkey::moveTo(Vec2 to) {
  pointer_ = to;
  event("move " + pointText(to));
}

void Monkey::release() {
  held_ = false;
  event("release " + pointText(pointer_));
}

void Monkey::tap(Vec2 at, const std::string& what) {
  press(at, what);
  if (interrupted()) return;
  // Now and then a slow tap: the finger stays down a few frames.
  for (int i = rng_.chance(0.2f) ? rng_.between(1, 6) : 0; i > 0 && !interrupted(); --i)
    frame(frameSeconds());
  if (!interrupted()) release();
}

// A button or an item, pressed and let go where it is.
void Monkey::tapSomething() {
  const std::vector<Spot> spots = pressables(false);
  if (spots.empty()) return pokeAnywhere();
  const Spot* s = &spots[rng_.below(static_cast<uint32_t>(spots.size()))];
  // The home button ends the visit to a level; it is pressed, but less often than the rest, so
  // that the run also gets to a level's late steps.
  if (leavesTheScene(s->object) && rng_.chance(0.85f))
    s = &spots[rng_.below(static_cast<uint32_t>(spots.size()))];
  tap(s->screen, objectPath(*s->object));
}

// An item pressed and dragged: mostly onto an open drop target that takes it (held over it a
// while, as a tool is rubbed over a spot), otherwise anywhere.
void Monkey::dragItem() {
  const std::vector<Spot> spots = pressables(true);
  if (spots.empty()) return pokeAnywhere();
  // Mostly an item that has somewhere to go, so that the run gets on in the level.
  std::vector<const Spot*> promising;
  for (const Spot& spot : spots)
    if (!openTargetsFor(spot.object).empty() || opensItsTargetOnPress(spot.object))
      promising.push_back(&spot);
  const Spot& s = !promising.empty() && rng_.chance(0.8f)
                      ? *promising[rng_.below(static_cast<uint32_t>(promising.size()))]
                      : spots[rng_.below(static_cast<uint32_t>(spots.size()))];
  const ObjectRef item = s.object;
  press(s.screen, "drag " + objectPath(*item));
  if (interrupted()) return;
  // The goal is chosen once the item is held: a press may open its target first.
  ObjectRef goal;
  if (rng_.chance(0.8f)) {
    const std::vector<ObjectRef> targets = openTargetsFor(item);
    if (!targets.empty()) goal = targets[rng_.below(static_cast<uint32_t>(targets.size()))];
  }
  if (goal) note("  aiming at " + objectPath(*goal));
  const Vec2 from = s.screen;
  const Vec2 anywhere = randomScreenPoint();
  const int steps = rng_.between(1, 14);
  for (int k = 1; k <= steps && !interrupted(); ++k) {
    const Vec2 to = goal ? aimAt(goal, anywhere) : anywhere;
    moveTo(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
  }
  // Mostly the finger stays on the target (which may still be sliding in) until the item is
  // taken out of the hand, as a player waits for a part to snap in.
  if (goal && rng_.chance(0.7f)) {
    for (int i = rng_.between(1, 60); i > 0 && !interrupted() && !taken(item); --i)
      moveTo(aimAt(goal, pointer_));
  }
  // Rubbing: small circles over the spot; or simply holding still.
  for (int i = rng_.chance(0.5f) ? rng_.between(1, 20) : 0; i > 0 && !interrupted(); --i) {
    const Vec2 at = goal ? aimAt(goal, pointer_) : pointer_;
    moveTo(clampToScreen(at + Vec2{rng_.range(-25, 25), rng_.range(-25, 25)}));
  }
  for (int i = rng_.chance(0.3f) ? rng_.between(1, 30) : 0; i > 0 && !interrupted(); --i)
    frame(frameSeconds());
  if (!interrupted()) release();
}

bool Monkey::leavesTheScene(ObjectRef button) {
  const GameObject* o = button.get();
  const auto* b = o ? o->get<UIButton>() : nullptr;
  return b && b->method == "HomeButton";
}

std::vector<ObjectRef> Monkey::openTargetsFor(ObjectRef item) {
  std::vector<ObjectRef> targets;
  const World::DropInfo& drops = world_.dropInfo();
  const GameObject* held = item.get();
  if (!held || !drops.isOpenTarget || !drops.accepts || !drops.isItem || !drops.isItem(*held))
    return targets;
  world_.forEachObject([&](GameObject& o) {
    if (o.activeInHierarchy() && drops.isOpenTarget(o) && drops.accepts(o, *held))
      targets.push_back(o.ref());
  });
  return targets;
}

// Parts whose own spot shows up only while they are held.
bool Monkey::opensItsTargetOnPress(ObjectRef item) {
  const GameObject* o = item.get();
  const auto* draggable = o ? o->get<DraggableItem>() : nullptr;
  return draggable && draggable->isLive() && draggable->myMainObj.get() != nullptr;
}

// The item is out of the player's hand: gone, hidden, or its collider or pointer scripts off.
bool Monkey::taken(ObjectRef item) const {
  const GameObject* o = item.get();
  return !o || !o->activeInHierarchy() || !takesPointer(*o);
}

// A finger anywhere on the screen, perhaps moving about before it lifts.
void Monkey::pokeAnywhere() {
  press(randomScreenPoint(), "anywhere");
  for (int i = rng_.between(0, 5); i > 0 && !interrupted(); --i) moveTo(randomScreenPoint());
  if (!interrupted()) release();
}

void Monkey::pressBackKey() {
  backKey_ = true;
  event("back key");
  for (int i = rng_.chance(0.2f) ? rng_.between(1, 4) : 0; i > 0 && !interrupted(); --i)
    frame(frameSeconds());
  backKey_ = false;
  if (!interrupted()) frame(frameSeconds());
}

// The settings button when the panel is closed, its cross when it is open; sometimes a
// moment passes first, so that it lands in the middle of a move or a timed step.
void Monkey::togglePanel() {
  if (rng_.chance(0.5f)) idle();
  if (interrupted()) return;
  const bool open = Settinghandler::isDrag;
  const ObjectRef button = buttonCalling(world_, open ? "CrossBtn" : "SettingPanel");
  GameObject* b = button.get();
  if (!b) return;
  const sim::TouchPoint t = sim::touchPointOf(world_, *b);
  if (!t.onScreen) return;
  tap(t.screen, std::string(open ? "close the panel: " : "open the panel: ") + objectPath(*b));
}

// Time passes with no input: moves and timed steps run on.
void Monkey::idle() {
  for (int i = rng_.between(1, 25); i > 0 && !interrupted(); --i) frame(0.1f);
}

}  // namespace fb::monkey
