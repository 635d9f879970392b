#pragma once
// The clarity check (fixbench-sim --clarity): at every press, drag, delivery and rub, is what
// the player sees as clear as the script's gesture assumes? Judged by the drawn picture (the
// art's alpha in draw order, render::DrawnPicture), never by bounding boxes:
//   - the object pressed is the topmost thing drawn at the touch point, and the press reaches it;
//   - an item's target, or a tool's spot, is seen where the item is let go, inside the picture;
//   - an object touched lies inside the picture, clear of the UI buttons (the settings gear)
//     and of the safe-area margin;
//   - no caption covers an object touched, and no caption is still up once its step is done;
//   - every hint shown (a ring or an arrow) marks something that can be pressed or dropped
//     onto now, or the place the held item goes.
// docs/clarity.md gives the rules in full.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render/drawn_picture.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/texel_alpha.h"
#include "platform/render/viewport.h"

namespace fb {
class GameObject;
class World;
}  // namespace fb

namespace fb::sim {

// Screen pixels at each edge where the device keeps the player's touch off (a notch, rounded
// corners, a home bar): the insets the letterbox keeps the picture clear of.
using SafeArea = render::SafeInsets;

class ClarityCheck {
 public:
  // Reads the atlas pages from contentDir as the checks need them, and bakes the game's font
  // (texts are part of the picture). `report` gets each finding as one line of text.
  ClarityCheck(World& world, const std::string& contentDir, Vec2 screenSize, SafeArea safeArea,
               std::function<void(const std::string&)> report);
  ~ClarityCheck();

  // After every frame: notes when a caption goes up and what could be pressed then (its step).
  void afterFrame();
  // The player puts the pointer down on `object` at the screen point; the press reaches
  // `reached` (the world's own pointer target).
  void press(GameObject& object, Vec2 screen, const GameObject* reached);
  // The held item is let go onto `target`, or the tool rubbed over the spot `target`, at the
  // target's screen point.
  void letGo(GameObject& item, GameObject& target, Vec2 screen);

  int findings() const { return findings_; }

 private:
  struct CaptionStep {
    std::string text;
    bool up = false;
    std::vector<ObjectRef> step;  // what could be pressed when it went up
    bool reported = false;
  };

  void find(const std::string& text);
  // Reports `text` once while `key` stays wrong; a key not met again at a check is forgotten,
  // so a hint that is hidden and shown wrong again is reported again.
  void findOnce(const std::string& key, const std::string& text);
  void buildPicture();
  void checkPressed(GameObject& object, Vec2 screen, const GameObject* reached);
  void checkPlacement(GameObject& object);
  void checkCaptionsOver(GameObject& object);
  void checkCaptionsUp();
  void checkHints(const GameObject* held);
  std::string hintProblem(const render::PictureShape& hint, const GameObject* held,
                          const std::vector<const GameObject*>& places);
  // The open drop targets that take the held item, or (nothing held) an item that can be
  // pressed now.
  std::vector<const GameObject*> openPlaces(const GameObject* held);
  // Can the player do something at this screen point now: drop the item onto one of `places`
  // there or, with nothing held, press what is seen there?
  bool actionableAt(Vec2 screen, const GameObject* held,
                    const std::vector<const GameObject*>& places);
  bool pressableNow(const GameObject& o);
  std::vector<ObjectRef> pressableWorldObjects();
  // The object's own shapes seen in the picture, else (an object with no art of its own, like
  // a collider over its parent's picture) those of its nearest ancestor with some.
  const GameObject* drawnOwner(const GameObject& object) const;
  // What is seen drawn over the owner's picture at the point: the topmost shape seen there that
  // comes after the owner's last shape under the point, in painter's order, leaving out hints
  // and what is under `exclude` (the held item). Null when nothing covers it.
  const render::PictureShape* coverOver(const GameObject& owner, Vec2 screen,
                                        const GameObject* exclude) const;
  // The point and points around it within a fingertip.
  std::vector<Vec2> underFingertip(Vec2 screen) const;
  // Is the owner's art seen within a fingertip of the point?
  bool seenNear(const GameObject& owner, Vec2 screen) const;
  // Is the point in a hole of the owner's art (its art seen on all four sides), as the middle
  // of a ring-shaped pad?
  bool enclosedBy(const GameObject& owner, Vec2 screen) const;
  bool isHint(const render::PictureShape& shape) const;
  bool isCaptionShape(const render::PictureShape& shape) const;
  Rect safeRect() const;

  World& world_;
  Vec2 screen_;
  SafeArea safe_;
  std::function<void(const std::string&)> report_;
  std::unique_ptr<render::GlyphAtlas> glyphs_;
  std::unique_ptr<render::TexelAlpha> alpha_;
  std::unique_ptr<render::DrawnPicture> picture_;
  std::map<uint64_t, CaptionStep> captions_;  // by the caption object's handle
  std::set<std::string> wrongNow_, wrongBefore_;
  int findings_ = 0;
};

}  // namespace fb::sim
