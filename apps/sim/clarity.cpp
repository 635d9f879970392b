/*
 * Judges at each press and release whether a player could see what the gesture relies on, and
 * reports each problem as a sentence. Between gestures, afterFrame notes for each caption which
 * objects could be pressed when it came up. A gesture then rebuilds the list of drawn shapes once,
 * and its checks sample points on those shapes to find art that is cut, covered or missing,
 * captions that have outlived their step, and hints that mark nothing usable. Hint problems are
 * compared with those of the gesture before, so one that lasts is reported once.
 */
#include "apps/sim/clarity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "apps/common/object_references.h"
#include "apps/sim/touch_points.h"
#include "platform/world.h"

namespace fb::sim {
namespace {

using render::PictureShape;

// Seen points sampled over each shape of a touched object: enough to find an edge that is cut
// or a caption that lies over a corner.
constexpr int kSampleSteps = 12;
// A hint is hidden when more than this share of it is covered.
constexpr float kHiddenShare = 0.25f;
// How far past its tip an arrow is read as pointing (world units), and in what steps.
constexpr float kArrowReach = 3.0f;
constexpr float kArrowStep = 0.1f;
// A press counts as on an object's art when the art is seen this close to the touch point
// (world units): a fingertip covers more than a point.
constexpr float kFingertip = 0.3f;

std::string quoted(const GameObject& o) {
  return '"' + objectPath(o) + '"';
}

// Findings give places in world units, so the text does not depend on the window's size.
std::string pointText(World& world, Vec2 screen) {
  const Vec2 p = world.camera().screenToWorld(screen);
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y));
  return text;
}

// The root counts as part of its own subtree, and a null object is in none, so callers may pass
// the result of a failed lookup.
bool inSubtree(const GameObject& root, const GameObject* o) {
  for (; o; o = o->parent().get())
    if (o == &root) return true;
  return false;
}

// The index fills the high 32 bits and the generation the low ones: index 5, generation 2 gives
// 0x500000002. Refs that share an index but not a generation therefore keep separate caption
// records.
uint64_t keyOf(ObjectRef ref) {
  return (static_cast<uint64_t>(ref.id().index) << 32) | ref.id().generation;
}

bool hasLivePointerScript(const GameObject& o) {
  for (const auto& c : o.components())
    if (Behaviour* b = c->asBehaviour(); b && b->isLive() && b->handlesPointer()) return true;
  return false;
}

bool underButton(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent().get())
    if (p->get<UIButton>()) return true;
  return false;
}

// Null unless the object is an active UI object outside any button, with an enabled text that is
// not empty. captionOf returns only objects that pass this test, which is why its callers use the
// result here without a null check.
const Text* captionText(World& world, const GameObject& o) {
  if (!o.activeInHierarchy() || !world.isUI(o) || underButton(o)) return nullptr;
  const Text* t = o.get<Text>();
  return t && t->enabled() && !t->text.empty() ? t : nullptr;
}

// The caption a UI shape belongs to: a text on the canvas outside any button, with what is
// drawn on its object and under it (its bar).
const GameObject* captionOf(World& world, const GameObject* o) {
  for (; o; o = o->parent().get())
    if (captionText(world, *o)) return o;
  return nullptr;
}

Vec2 at(const render::Vertex& v) {
  return {v.x, v.y};
}

float length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

// The order of construction matters: the texel reader is handed the glyph atlas, and the picture
// is handed both. Without a font the atlas stays null and the checks still run, only with texts
// missing from the picture.
ClarityCheck::ClarityCheck(World& world, const std::string& contentDir, Vec2 screenSize,
                           SafeArea safeArea, std::function<void(const std::string&)> report)
    : world_(world), screen_(screenSize), safe_(safeArea), report_(std::move(report)) {
  std::string error;
  if (auto baked = render::bakeGlyphAtlasFromFile(render::kDefaultFontPath,
                                                  render::kDefaultEmPixels, &error)) {
    glyphs_ = std::make_unique<render::GlyphAtlas>(std::move(*baked));
  } else {
    world_.log().warn("clarity: texts are left out of the picture: " + error);
  }
  alpha_ = std::make_unique<render::TexelAlpha>(contentDir, glyphs_.get());
  picture_ = std::make_unique<render::DrawnPicture>(glyphs_.get(), *alpha_);
}

ClarityCheck::~ClarityCheck() = default;

void ClarityCheck::find(const std::string& text) {
  ++findings_;
  report_(text);
}

// A key is reported only if it was not wrong at the previous gesture. A hint that is wrong at
// gestures 1, 2 and 4 but right at 3 is reported at 1 and at 4.
void ClarityCheck::findOnce(const std::string& key, const std::string& text) {
  wrongNow_.insert(key);
  if (!wrongBefore_.count(key)) find(text);
}

// The margins are taken off the screen's edges, in pixels with y running down. A 1920 by 1080
// screen with margins of 100 on the left and 40 at the bottom leaves x 100 to 1920 and y 0 to
// 1040.
Rect ClarityCheck::safeRect() const {
  return {safe_.left, safe_.top, screen_.x - safe_.right, screen_.y - safe_.bottom};
}

// Must run before any check that reads the shapes, since they describe the world as it stood at
// the last build. A texture problem is logged as a warning and not counted as a finding.
void ClarityCheck::buildPicture() {
  picture_->build(world_);
  if (std::string problem = alpha_->takeProblem(); !problem.empty())
    world_.log().warn("clarity: " + problem);
}

// Hints are told by their sprite's layer or image prefix. The other checks skip them, so a ring
// drawn around an object neither counts as its art nor hides it.
bool ClarityCheck::isHint(const PictureShape& shape) const {
  if (shape.effect || shape.ui || shape.texture == render::kGlyphTexture) return false;
  const GameObject* o = shape.object.get();
  const Sprite* s = o ? o->get<Sprite>() : nullptr;
  if (!s) return false;
  return s->layer == "Hints" || s->image.starts_with("fx/ring") || s->image.starts_with("fx/arrow");
}

bool ClarityCheck::isCaptionShape(const PictureShape& shape) const {
  return shape.ui && captionOf(world_, shape.object.get());
}

// Climbs from the object to the nearest ancestor with a shape of its own that is not a hint. A
// bare collider under a drawn cupboard is thus judged by the cupboard's art; null means that
// nothing up the chain is drawn.
const GameObject* ClarityCheck::drawnOwner(const GameObject& object) const {
  for (const GameObject* o = &object; o; o = o->parent().get())
    for (const PictureShape& s : picture_->shapes())
      if (s.object.get() == o && !isHint(s)) return o;
  return nullptr;
}

// Asks only whether the object could take a press: it does not look at what is drawn over it. UI
// objects never count, so a caption's step is made of world objects alone.
bool ClarityCheck::pressableNow(const GameObject& o) {
  if (!o.activeInHierarchy() || world_.isUI(o)) return false;
  const Collider* c = o.get<Collider>();
  if (!c || !c->enabled() || !hasLivePointerScript(o)) return false;
  return touchPointOf(world_, o).onScreen;
}

std::vector<ObjectRef> ClarityCheck::pressableWorldObjects() {
  std::vector<ObjectRef> found;
  world_.forEachObject([&](GameObject& o) {
    if (pressableNow(o)) found.push_back(o.ref());
  });
  return found;
}

// ---- at every frame -------------------------------------------------------------------------

void ClarityCheck::afterFrame() {
  const Camera& camera = world_.camera();
  // Screen y runs down and canvas y runs up, so the viewport's bottom left corner gives the canvas
  // rectangle's minimum and its top right corner the maximum.
  const Vec2 low =
      CanvasSpace::screenToCanvas(camera, {camera.viewport.minX, camera.viewport.maxY});
  const Vec2 high =
      CanvasSpace::screenToCanvas(camera, {camera.viewport.maxX, camera.viewport.minY});
  const Rect canvas{low.x, low.y, high.x, high.y};
  world_.forEachObject([&](GameObject& o) {
    const Text* text = captionText(world_, o);
    if (!text) return;
    // A text with no sprite beside it is treated as a single point at its position.
    const Rect bounds = o.get<Sprite>() ? world_.uiBounds(o)
                                        : Rect{o.worldPosition().x, o.worldPosition().y,
                                               o.worldPosition().x, o.worldPosition().y};
    const bool up = bounds.overlaps(canvas);
    CaptionStep& state = captions_[keyOf(o.ref())];
    // A caption coming into view or changing its text starts a new step: what can be pressed at
    // this moment is what it is taken to be about, and it may be reported again.
    if (up && (!state.up || state.text != text->text)) {
      state.text = text->text;
      state.step = pressableWorldObjects();
      state.reported = false;
    }
    state.up = up;
  });
}

// ---- the gestures ---------------------------------------------------------------------------

void ClarityCheck::press(GameObject& object, Vec2 screen, const GameObject* reached) {
  buildPicture();
  checkPressed(object, screen, reached);
  checkPlacement(object);
  checkCaptionsOver(object);
  checkCaptionsUp();
  checkHints(nullptr);
  // The keys of this gesture become those the next one is compared with. The clear is needed
  // because a moved-from set is not guaranteed to be empty.
  wrongBefore_ = std::move(wrongNow_);
  wrongNow_.clear();
}

void ClarityCheck::letGo(GameObject& item, GameObject& target, Vec2 screen) {
  buildPicture();
  // Only the first fault that applies is reported, from the coarsest to the finest: outside the
  // picture, in the margin, covered. The item is left out of the covering shapes, as it is being
  // held over the target.
  const std::string where = quoted(target) + ", where " + quoted(item) + " is let go at " +
                            pointText(world_, screen) + ",";
  if (!world_.camera().viewport.contains(screen)) {
    find(where + " is outside the picture");
  } else if (!safeRect().contains(screen)) {
    find(where + " lies in the safe-area margin");
  } else if (const GameObject* owner = drawnOwner(target)) {
    // Covered where most of a fingertip around the point is: a speck over its middle is not.
    const std::vector<Vec2> points = underFingertip(screen);
    size_t covered = 0;
    const PictureShape* cover = nullptr;
    for (Vec2 p : points) {
      if (const PictureShape* c = coverOver(*owner, p, &item)) {
        ++covered;
        if (!cover) cover = c;
      }
    }
    // underFingertip gives 17 points, so 9 covered ones are enough (18 > 17) and 8 are not (16).
    // The points may be covered by different shapes; the finding names the first one met.
    if (2 * covered > points.size()) {
      if (const GameObject* caption = captionOf(world_, cover->object.get()))
        find(where + " is covered by the caption \"" + captionText(world_, *caption)->text + "\"");
      else
        find(where + " is hidden under " + quoted(*cover->object));
    }
  }
  checkCaptionsUp();
  checkHints(&item);
  wrongBefore_ = std::move(wrongNow_);
  wrongNow_.clear();
}

void ClarityCheck::checkPressed(GameObject& object, Vec2 screen, const GameObject* reached) {
  const std::string press = "the press on " + quoted(object) + " at " + pointText(world_, screen);
  // An object with no art up its chain is a touch area over a picture: the player presses what
  // is seen there, and only whether the press reaches it counts.
  if (const GameObject* owner = drawnOwner(object); !owner) {
  } else if (const PictureShape* cover = coverOver(*owner, screen, nullptr)) {
    if (const GameObject* caption = captionOf(world_, cover->object.get()))
      find(press + " lands on the caption \"" + captionText(world_, *caption)->text + "\"");
    else
      find(press + " lands on " + quoted(*cover->object) + ", drawn over it");
  } else if (!seenNear(*owner, screen) && !enclosedBy(*owner, screen)) {
    // Reached when nothing covers the point, yet no art of the owner is seen within a fingertip of
    // it or on all four sides of it. The topmost shape there is looked up only to name it in the
    // message.
    const PictureShape* top =
        picture_->topmostAt(screen, [&](const PictureShape& s) { return !s.effect && !isHint(s); });
    find(press + ": its art is not drawn there (the centre of its collider), " +
         (top ? quoted(*top->object) + " shows" : std::string("nothing shows")));
  }
  // Checked whatever was found above, so one press can give two findings. Reaching a child of the
  // object counts as reaching the object.
  if (!inSubtree(object, reached))
    find(press + " reaches " + (reached ? quoted(*reached) : std::string("nothing")));
}

// Shapes are held in drawing order, so only those after the owner's own can cover it. With the
// owner at 0 and 2, a crate at 1 and a caption at 3, a point inside both owner shapes can be
// covered by the caption alone; a point inside only shape 0 can be covered by the crate too.
const PictureShape* ClarityCheck::coverOver(const GameObject& owner, Vec2 screen,
                                            const GameObject* exclude) const {
  const std::vector<PictureShape>& shapes = picture_->shapes();
  auto mine = [&](const PictureShape& s) { return !isHint(s) && inSubtree(owner, s.object.get()); };
  // The owner's last shape under the point; else its last shape anywhere.
  size_t last = shapes.size();
  for (size_t i = shapes.size(); i-- > 0;) {
    if (mine(shapes[i]) && picture_->inside(shapes[i], screen)) {
      last = i;
      break;
    }
  }
  if (last == shapes.size())
    for (size_t i = shapes.size(); i-- > 0 && last == shapes.size();)
      if (mine(shapes[i])) last = i;
  if (last == shapes.size()) return nullptr;
  // Walks down from the top, so the shape returned is the topmost one seen at the point.
  for (size_t i = shapes.size(); i-- > last + 1;) {
    const PictureShape& s = shapes[i];
    if (s.effect || isHint(s) || mine(s) || (exclude && inSubtree(*exclude, s.object.get())))
      continue;
    if (picture_->seenAt(s, screen)) return &s;
  }
  return nullptr;
}

// Lets a press in the open middle of a ring or frame count as on its art. From the point it looks
// right, left, down and up, 1, 3, 5... pixels away, until it leaves the bounds of the owner's
// shapes. Each direction must meet seen art: a closed frame passes, while a U fails on the way up.
bool ClarityCheck::enclosedBy(const GameObject& owner, Vec2 screen) const {
  std::vector<const PictureShape*> mine;
  Rect reach{screen.x, screen.y, screen.x, screen.y};
  for (const PictureShape& s : picture_->shapes()) {
    if (isHint(s) || !inSubtree(owner, s.object.get())) continue;
    mine.push_back(&s);
    reach = {std::min(reach.minX, s.bounds.minX), std::min(reach.minY, s.bounds.minY),
             std::max(reach.maxX, s.bounds.maxX), std::max(reach.maxY, s.bounds.maxY)};
  }
  const Vec2 directions[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (Vec2 d : directions) {
    bool hit = false;
    for (Vec2 p = screen + d; !hit && reach.contains(p); p = p + d * 2)
      for (const PictureShape* s : mine)
        if (picture_->seenAt(*s, p)) hit = true;
    if (!hit) return false;
  }
  return true;
}

// One seen point is enough. What lies over the art is not considered here; checkPressed has
// already ruled out a cover at the point itself.
bool ClarityCheck::seenNear(const GameObject& owner, Vec2 screen) const {
  const std::vector<Vec2> points = underFingertip(screen);
  for (const PictureShape& s : picture_->shapes()) {
    if (isHint(s) || !inSubtree(owner, s.object.get())) continue;
    for (Vec2 p : points)
      if (picture_->seenAt(s, p)) return true;
  }
  return false;
}

std::vector<Vec2> ClarityCheck::underFingertip(Vec2 screen) const {
  // Turns the fingertip's world size into pixels: a viewport 1080 high with a half height of 5 has
  // 108 pixels to a unit, so r is 32.4. The points are the centre and two rings of eight, at 16.2
  // and 32.4 pixels.
  const float r = kFingertip * world_.camera().viewport.height() / (2 * world_.camera().halfHeight);
  std::vector<Vec2> points{screen};
  for (const float d : {r / 2, r}) {
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 0.785398f;  // an eighth of a turn
      points.push_back(screen + Vec2{std::cos(a) * d, std::sin(a) * d});
    }
  }
  return points;
}

void ClarityCheck::checkPlacement(GameObject& object) {
  const Rect& picture = world_.camera().viewport;
  const Rect safe = safeRect();
  // The UI buttons shown (the settings gear), other than the one pressed.
  std::vector<std::pair<const GameObject*, Rect>> buttons;
  // Each UI shape is credited to the nearest live, interactable button up its chain. Shapes within
  // the pressed object, or on one of its ancestors, are skipped, or a button would be found lying
  // under itself.
  for (const PictureShape& s : picture_->shapes()) {
    const GameObject* o = s.object.get();
    if (!s.ui || !o || inSubtree(object, o) || inSubtree(*o, &object)) continue;
    for (const GameObject* b = o; b; b = b->parent().get()) {
      const UIButton* button = b->get<UIButton>();
      if (button && button->isLive() && button->interactable) {
        buttons.emplace_back(b, s.bounds);
        break;
      }
    }
  }
  bool cut = false, unsafe = false;
  const GameObject* under = nullptr;
  for (const PictureShape& s : picture_->shapes()) {
    // Only the object's own shapes are sampled, not those of its children.
    if (s.object.get() != &object) continue;
    for (Vec2 p : picture_->seenPoints(s, kSampleSteps)) {
      if (!picture.contains(p)) cut = true;
      if (!safe.contains(p)) unsafe = true;
      for (const auto& [button, bounds] : buttons)
        if (!under && bounds.contains(p)) under = button;
    }
  }
  const std::string name = quoted(object);
  if (cut) find(name + ", touched, is cut by the edge of the picture");
  // An object cut by the picture's edge is reported for that alone, not for the margin as well.
  if (unsafe && !cut) find(name + ", touched, reaches into the safe-area margin");
  if (under) find(name + ", touched, lies under the button " + quoted(*under));
}

void ClarityCheck::checkCaptionsOver(GameObject& object) {
  if (world_.isUI(object)) return;
  for (const PictureShape& s : picture_->shapes()) {
    if (s.object.get() != &object) continue;
    for (Vec2 p : picture_->seenPoints(s, kSampleSteps)) {
      // The filter lets only caption shapes through, so the topmost caption at the point is found
      // even when other UI lies over it. The first hit ends the check, giving at most one finding
      // for each object pressed.
      const PictureShape* cover =
          picture_->topmostAt(p, [&](const PictureShape& c) { return isCaptionShape(c); });
      if (!cover) continue;
      const GameObject* caption = captionOf(world_, cover->object.get());
      find("the caption \"" + captionText(world_, *caption)->text + "\" covers " + quoted(object) +
           ", touched");
      return;
    }
  }
}

void ClarityCheck::checkCaptionsUp() {
  const Rect& picture = world_.camera().viewport;
  for (const PictureShape& s : picture_->shapes()) {
    if (!isCaptionShape(s) || !s.bounds.overlaps(picture)) continue;
    const GameObject* caption = captionOf(world_, s.object.get());
    auto it = captions_.find(keyOf(caption->ref()));
    if (it == captions_.end()) continue;
    CaptionStep& state = it->second;
    // A caption that came up when nothing could be pressed has no step to finish, so it is never
    // judged.
    if (state.reported || state.step.empty()) continue;
    // The step is done when none of its objects can be pressed any more. A ref that no longer
    // resolves counts as done, so removing an object also finishes its part.
    const bool done = std::none_of(state.step.begin(), state.step.end(), [&](ObjectRef r) {
      const GameObject* o = r.get();
      return o && pressableNow(*o);
    });
    if (!done) continue;
    state.reported = true;
    std::string names;
    // Names come from the first four objects, leaving out those that are gone. With six objects
    // still there the list reads a, b, c, d, ...
    for (size_t i = 0; i < state.step.size() && i < 4; ++i)
      if (const GameObject* o = state.step[i].get())
        names += (names.empty() ? "" : ", ") + quoted(*o);
    if (state.step.size() > 4) names += ", ...";
    find("the caption \"" + state.text + "\" is still up after its step is done (none of what " +
         "could be pressed when it went up can be pressed now: " + names + ")");
  }
}

// ---- hints ----------------------------------------------------------------------------------

void ClarityCheck::checkHints(const GameObject* held) {
  const Rect& picture = world_.camera().viewport;
  // held is null at a press and the item at a release. The open places are worked out once, as
  // they are the same for all hints of the gesture.
  const std::vector<const GameObject*> places = openPlaces(held);
  for (const PictureShape& hint : picture_->shapes()) {
    if (!isHint(hint) || !hint.bounds.overlaps(picture)) continue;
    const GameObject* o = hint.object.get();
    const std::vector<Vec2> seen = picture_->seenPoints(hint, kSampleSteps);
    if (seen.empty()) continue;
    const std::string name = "the hint " + quoted(*o);
    // The two kinds of problem have separate keys, so a hint already reported for what it marks
    // can still be reported as hidden.
    if (std::string problem = hintProblem(hint, held, places); !problem.empty())
      findOnce(objectPath(*o) + "|marks", name + " " + problem);
    // Covered by what is drawn over it (the foreground, the UI)?
    int covered = 0;
    const GameObject* cover = nullptr;
    for (Vec2 p : seen) {
      const PictureShape* top =
          picture_->topmostAt(p, [](const PictureShape& s) { return !s.effect; });
      if (top && top != &hint && !isHint(*top)) {
        ++covered;
        cover = top->object.get();
      }
    }
    // The share must be exceeded: with 40 seen points, 10 covered ones are let pass and 11 are
    // reported. The object named is the last one found covering a point.
    if (cover && static_cast<float>(covered) > kHiddenShare * static_cast<float>(seen.size()))
      findOnce(objectPath(*o) + "|hidden", name + " is partly hidden under " + quoted(*cover));
  }
}

std::string ClarityCheck::hintProblem(const PictureShape& hint, const GameObject* held,
                                      const std::vector<const GameObject*>& places) {
  const Sprite* sprite = hint.object->get<Sprite>();
  const std::vector<render::Vertex>& v = hint.vertices;
  // The mean of the quad's four corners, which stays its middle however the sprite is turned. A
  // hint that is not an arrow is judged at this one point; an empty result means there is no
  // problem.
  const Vec2 centre = (at(v[0]) + at(v[1]) + at(v[2]) + at(v[3])) * 0.25f;
  const std::string_view image = sprite->image;
  if (image.find("arrow") == std::string_view::npos) {
    if (actionableAt(centre, held, places)) return {};
    const PictureShape* top =
        picture_->topmostAt(centre, [&](const PictureShape& s) { return !s.effect && !isHint(s); });
    const GameObject* shown = top ? top->object.get() : nullptr;
    return "at " + pointText(world_, centre) + " marks " +
           (shown ? quoted(*shown) : std::string("nothing")) +
           (held ? ", which cannot be pressed now nor take the held item"
                 : ", which cannot be pressed now");
  }
  // An arrow's art points along its +x, or down when its image says so; its quad's edges give
  // those directions on the screen.
  const Vec2 across = at(v[1]) - at(v[0]), down = at(v[3]) - at(v[0]);
  const bool pointsDown = image.find("down") != std::string_view::npos;
  const Vec2 edge = pointsDown ? down : across;
  const float half = length(edge) * 0.5f;
  // An arrow of no size has no direction, and going on would divide by zero.
  if (half <= 0) return {};
  const Vec2 dir = edge * (1 / (2 * half));
  const float perUnit = world_.camera().viewport.height() / (2 * world_.camera().halfHeight);
  // Starts at the tip, half the arrow's length from its centre, and steps outwards until something
  // usable is met. For an arrow 80 pixels long at 108 pixels to a unit, the samples run from 40 to
  // about 364 pixels from the centre, 10.8 apart.
  for (float d = 0; d <= kArrowReach; d += kArrowStep) {
    const Vec2 p = centre + dir * (half + d * perUnit);
    if (actionableAt(p, held, places)) return {};
  }
  return "points from " + pointText(world_, centre) + " at nothing that " +
         (held ? "can be pressed now or that the held item goes to"
               : "can be pressed or dropped onto now");
}

std::vector<const GameObject*> ClarityCheck::openPlaces(const GameObject* held) {
  const World::DropInfo& d = world_.dropInfo();
  std::vector<const GameObject*> places;
  // A world that has not set all three drop callbacks has no places, and hints are then judged by
  // presses alone.
  if (!d.isOpenTarget || !d.accepts || !d.isItem) return places;
  std::vector<const GameObject*> items;
  if (held) {
    items.push_back(held);
  } else {
    // With nothing held, any item that could be picked up now counts, so a hint may mark a place
    // before its item is taken.
    world_.forEachObject([&](GameObject& o) {
      if (d.isItem(o) && pressableNow(o)) items.push_back(&o);
    });
  }
  world_.forEachObject([&](GameObject& o) {
    // actionableAt uses the collider of each place without a null check and relies on this test.
    if (!o.activeInHierarchy() || !o.get<Collider>() || !d.isOpenTarget(o)) return;
    if (std::any_of(items.begin(), items.end(),
                    [&](const GameObject* item) { return item != &o && d.accepts(o, *item); }))
      places.push_back(&o);
  });
  return places;
}

bool ClarityCheck::actionableAt(Vec2 screen, const GameObject* held,
                                const std::vector<const GameObject*>& places) {
  const Vec2 point = world_.camera().screenToWorld(screen);
  // Open places are tested by their collider alone, so a place with no art still counts.
  for (const GameObject* place : places)
    if (place->get<Collider>()->containsPoint(point)) return true;
  // A press (once the held item is let go): what the world gives the press must be what the
  // player sees there.
  const GameObject* reached = world_.pointerTarget(screen).get();
  // The held item lies under the pointer itself, so reaching it says nothing about what a hint
  // marks.
  if (!reached || (held && inSubtree(*held, reached))) return false;
  const GameObject* owner = drawnOwner(*reached);
  const PictureShape* top =
      picture_->topmostAt(screen, [&](const PictureShape& s) { return !s.effect && !isHint(s); });
  // The press must go to what is seen: the topmost shape has to belong to the art of the object
  // reached. An object hidden under another, or one with no art up its chain, does not count.
  return owner && top && inSubtree(*owner, top->object.get());
}

}  // namespace fb::sim
