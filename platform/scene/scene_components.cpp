// The engine's built-in components as scene objects declare them.
#include <algorithm>

#include "platform/scene/scene_build.h"

namespace fb {

namespace {
// Serves as both the reported limit and the value a larger count is cut to.
constexpr int kMaxParticles = 2000;
// Image pixels to one world unit. It is also the side, in pixels, of a sprite with no known image
// and of a canvas collider with no sprite.
constexpr float kPixelsPerUnit = 100;
// Canvas units; the canvas is 1084 high, so larger letters fill the screen with one glyph.
constexpr float kMaxFontSize = 1000;

// Reads obj[key] with `read` when it is there; true when it was there and read.
template <class T, class Read>
bool optionalValue(const Json& obj, const Site& site, const char* key, T& target, Read read) {
  // A missing key leaves target alone, so component defaults and values worked out earlier
  // survive. The caller can ignore the result unless it has to check the new value.
  if (const Json* v = member(obj, key)) return read(*v, site / key, target);
  return false;
}
}  // namespace

// Also passes when there is no atlas to check against, so true does not prove that the atlas holds
// the id.
bool SceneBuild::checkImage(const std::string& id, const Site& site) {
  if (!options_.index.checksImages() || options_.index.atlas->count(id)) return true;
  site.error("unknown image " + inQuotes(id));
  return false;
}

// "Default" is accepted whether or not the project lists it. With no layer list to check against,
// every name passes.
bool SceneBuild::checkLayer(const std::string& layer, const Site& site) {
  if (!options_.index.checksLayers() || layer == "Default") return true;
  const auto& layers = *options_.index.layers;
  if (std::find(layers.begin(), layers.end(), layer) != layers.end()) return true;
  site.error("unknown draw layer " + inQuotes(layer));
  return false;
}

bool SceneBuild::checkAudio(const std::string& id, const Site& site) {
  if (!options_.index.checksAudio() || options_.index.hasAudio(id)) return true;
  site.error("unknown audio clip " + inQuotes(id));
  return false;
}

// Returns the clip itself because the caller needs its events; the index keeps ownership. Unlike
// the image, layer and audio checks, a missing index counts as an unknown clip here.
const AnimationClip* SceneBuild::checkClip(const std::string& id, const Site& site) {
  if (options_.index.animations) {
    auto it = options_.index.animations->find(id);
    if (it != options_.index.animations->end()) return it->second.get();
  }
  site.error("unknown animation clip " + inQuotes(id));
  return nullptr;
}

void SceneBuild::readComponents(GameObject& o, const Json& node, const Site& site, Scope& scope,
                                bool inCanvas) {
  // The sprite comes first: the collider takes its size from it.
  if (const Json* v = member(node, "sprite")) readSprite(o, *v, site / "sprite", inCanvas);
  if (const Json* v = member(node, "collider")) readCollider(o, *v, site / "collider", inCanvas);
  // Both keys go through one reader, and the flag decides between an Animator and a ClipAnimation.
  if (const Json* v = member(node, "animator")) readClipUser(o, *v, site / "animator", true);
  if (const Json* v = member(node, "animation")) readClipUser(o, *v, site / "animation", false);
  if (const Json* v = member(node, "particles")) readParticles(o, *v, site / "particles");
  if (const Json* v = member(node, "line")) readLine(o, *v, site / "line");
  if (const Json* v = member(node, "audio")) readAudio(o, *v, site / "audio");
  // The button needs the scope because what its target's path or "#id" means depends on the scene
  // or template instance it is written in.
  if (const Json* v = member(node, "button")) readButton(o, *v, site / "button", scope);
  if (const Json* v = member(node, "text")) readText(o, *v, site / "text");
}

// The size is settled in steps, each overriding the last: a default square, the image's pixels,
// then an explicit "size". An image of 250 by 80 pixels gives 2.5 by 0.8 in the world and 250 by
// 80 in a canvas.
void SceneBuild::readSprite(GameObject& o, const Json& v, const Site& site, bool inCanvas) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site, {"image", "order", "layer", "color", "visible", "size", "blocksPointer"},
            "a sprite");
  Sprite& s = o.add<Sprite>();
  // Natural size: the image's pixels, at 100 per world unit or 1 per canvas unit. Without an
  // atlas (tests without art) a sprite is one world unit square.
  const float perPixel = inCanvas ? 1.0f : 1.0f / kPixelsPerUnit;
  // This is 1 by 1 in the world and 100 by 100 in a canvas. It also stays when the image is
  // unknown.
  s.size = {kPixelsPerUnit * perPixel, kPixelsPerUnit * perPixel};
  if (const Json* image = member(v, "image");
      image && readString(*image, site / "image", s.image)) {
    // Both tests are needed: checkImage returns true when images are not checked, and the lookup
    // below needs an atlas that holds the id.
    if (checkImage(s.image, site / "image") && options_.index.checksImages()) {
      const AtlasImage& a = options_.index.atlas->at(s.image);
      s.size = {static_cast<float>(a.w) * perPixel, static_cast<float>(a.h) * perPixel};
    }
  }
  // Read after the image so that it wins, and before readCollider runs, which copies the final
  // size.
  optionalValue(v, site, "size", s.size, readVec2);
  optionalValue(v, site, "order", s.order, readInt);
  // An unknown layer is reported, but the name stays in the sprite.
  if (const Json* layer = member(v, "layer"); layer && readString(*layer, site / "layer", s.layer))
    checkLayer(s.layer, site / "layer");
  optionalValue(v, site, "color", s.color, readColor);
  optionalValue(v, site, "visible", s.visible, readBool);
  optionalValue(v, site, "blocksPointer", s.blocksPointer, readBool);
}

// Starts from a size that suits the object and then lets the node's keys override it, so a
// collider on a sprite can often be an empty object.
void SceneBuild::readCollider(GameObject& o, const Json& v, const Site& site, bool inCanvas) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site, {"shape", "size", "radius", "offset", "trigger", "enabled"}, "a collider");
  Collider& c = o.add<Collider>();
  // The box covers the sprite, and the circle's radius is half the longer side: 2.5 by 0.8 gives
  // 1.25. Both are set whatever the shape, so naming another "shape" needs no new numbers.
  if (const Sprite* s = o.get<Sprite>()) {
    c.size = s->size;
    c.radius = std::max(s->size.x, s->size.y) * 0.5f;
  } else if (inCanvas) {
    // A canvas collider without a sprite is 100 by 100 with a radius of 50. Outside a canvas the
    // Collider's own defaults stay.
    c.size = {kPixelsPerUnit, kPixelsPerUnit};
    c.radius = kPixelsPerUnit * 0.5f;
  }
  // A shape that is unknown or not a string leaves the component's default shape in place.
  if (const Json* shape = member(v, "shape")) {
    std::string name;
    if (readString(*shape, site / "shape", name)) {
      if (name == "box")
        c.shape = Collider::Shape::Box;
      else if (name == "circle")
        c.shape = Collider::Shape::Circle;
      else
        (site / "shape")
            .error("unknown shape " + inQuotes(name) + " (expected \"box\" or \"circle\")");
    }
  }
  optionalValue(v, site, "size", c.size, readVec2);
  optionalValue(v, site, "radius", c.radius, readFloat);
  optionalValue(v, site, "offset", c.offset, readVec2);
  optionalValue(v, site, "trigger", c.isTrigger, readBool);
  bool enabled = true;
  optionalValue(v, site, "enabled", enabled, readBool);
  // Called only to switch the collider off; a missing or unreadable "enabled" leaves it as it was
  // added.
  if (!enabled) c.setEnabled(false);
}

// An animator (its looping clip runs while enabled) or a clip animation (played on demand).
void SceneBuild::readClipUser(GameObject& o, const Json& v, const Site& site, bool looping) {
  if (!expectObject(v, site)) return;
  std::string clipId;
  const Json* clip = member(v, "clip");
  if (!clip)
    (site / "clip").error("missing \"clip\"");
  else
    readString(*clip, site / "clip", clipId);
  // A missing clip or one that is not a string has its error already. Looking up the empty name
  // would add a second one that hides the real cause.
  const AnimationClip* found =
      clip && clip->is_string() ? checkClip(clipId, site / "clip") : nullptr;
  // The keys are checked inside each branch because the two kinds accept different ones: "enabled"
  // for an animator, "playOnStart" for an animation.
  if (looping) {
    checkKeys(v, site, {"clip", "enabled"}, "an animator");
    Animator& a = o.add<Animator>();
    a.clip = clipId;
    bool enabled = true;
    optionalValue(v, site, "enabled", enabled, readBool);
    if (!enabled) a.setEnabled(false);
  } else {
    checkKeys(v, site, {"clip", "playOnStart"}, "an animation");
    ClipAnimation& a = o.add<ClipAnimation>();
    a.clip = clipId;
    optionalValue(v, site, "playOnStart", a.playOnStart, readBool);
    // Playing from the start: it runs whenever its object is shown.
    if (a.playOnStart) a.play();
  }
  // Clip events call methods on this object's scripts: check them once the scripts are on.
  if (found) {
    // The queued checks keep a pointer to this reference until finish runs. It therefore lives in
    // a deque, where later additions do not move it; a pointer to the local result of o.ref()
    // would dangle.
    const ObjectRef& self = selfRefs_.emplace_back(o.ref());
    // One check is queued for each event, all reported at the clip's place. Waiting until finish
    // also lets scripts that a using object adds to a template's root supply the methods.
    for (size_t i = 0; i < found->events.size(); ++i)
      methods_.push_back({site / "clip", &self, found->events[i].method,
                          found->events[i].argument ? MethodArg::Integer : MethodArg::None});
  }
}

void SceneBuild::readParticles(GameObject& o, const Json& v, const Site& site) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site,
            {"image", "count", "lifetime", "speed", "gravity", "size", "color", "layer", "order"},
            "a particle effect");
  // The component is added before its values are read, so a bad value is reported and the effect
  // still exists with its other settings.
  ParticleEffect& p = o.add<ParticleEffect>();
  if (const Json* image = member(v, "image"); image && readString(*image, site / "image", p.image))
    checkImage(p.image, site / "image");
  // An out-of-range count is reported and then clamped: -5 becomes 0 and 5000 becomes 2000. The
  // component never keeps a number outside the limits from this key.
  if (const Json* count = member(v, "count"); count && readInt(*count, site / "count", p.count) &&
                                              (p.count < 0 || p.count > kMaxParticles)) {
    (site / "count").error("expected 0 to " + std::to_string(kMaxParticles) + " particles");
    p.count = std::clamp(p.count, 0, kMaxParticles);
  }
  optionalValue(v, site, "lifetime", p.lifetime, readFloat);
  optionalValue(v, site, "speed", p.speed, readFloat);
  optionalValue(v, site, "gravity", p.gravity, readFloat);
  optionalValue(v, site, "size", p.size, readFloat);
  optionalValue(v, site, "color", p.color, readColor);
  if (const Json* layer = member(v, "layer"); layer && readString(*layer, site / "layer", p.layer))
    checkLayer(p.layer, site / "layer");
  optionalValue(v, site, "order", p.order, readInt);
}

// Reads the points first, then the widths and the colour, where a short form fills several fields
// at once.
void SceneBuild::readLine(GameObject& o, const Json& v, const Site& site) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site,
            {"points", "width", "startWidth", "endWidth", "color", "layer", "order", "material"},
            "a line");
  LineRenderer& l = o.add<LineRenderer>();
  if (const Json* points = member(v, "points");
      points && expectArray(*points, site / "points", options_.limits.maxArray)) {
    // A point that cannot be read is skipped and the later ones move up. If the second of three
    // fails, the line joins the first and the third.
    for (size_t i = 0; i < points->size(); ++i) {
      Vec3 p;
      if (readVec3((*points)[i], site / "points" / i, p)) l.points.push_back(p);
    }
  }
  float width = l.startWidth;
  // The shared width is set first so that either end can override it: "width" 2 with "endWidth"
  // 0.5 gives a line that runs from 2 to 0.5.
  if (const Json* w = member(v, "width"); w && readFloat(*w, site / "width", width))
    l.startWidth = l.endWidth = width;
  optionalValue(v, site, "startWidth", l.startWidth, readFloat);
  optionalValue(v, site, "endWidth", l.endWidth, readFloat);
  Color color;
  // One colour becomes two equal gradient keys, at 0 and at 1, so it holds along the whole line.
  // The existing gradient is replaced only when the colour was read.
  if (const Json* c = member(v, "color"); c && readColor(*c, site / "color", color))
    l.gradient = {{color, 0}, {color, 1}};
  if (const Json* layer = member(v, "layer"); layer && readString(*layer, site / "layer", l.layer))
    checkLayer(l.layer, site / "layer");
  optionalValue(v, site, "order", l.order, readInt);
  optionalValue(v, site, "material", l.material, readString);
}

void SceneBuild::readAudio(GameObject& o, const Json& v, const Site& site) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site, {"clip", "volume", "loop", "playOnAwake", "label", "trace"},
            "an audio player");
  AudioPlayer& a = o.add<AudioPlayer>();
  // An unknown clip is reported, but its id stays in the player.
  if (const Json* clip = member(v, "clip"); clip && readString(*clip, site / "clip", a.clip))
    checkAudio(a.clip, site / "clip");
  optionalValue(v, site, "volume", a.volume, readFloat);
  optionalValue(v, site, "loop", a.loop, readBool);
  optionalValue(v, site, "playOnAwake", a.playOnAwake, readBool);
  optionalValue(v, site, "label", a.label, readString);
  // The word must match exactly, capitals included. Any other word is reported and leaves the
  // trace at its default.
  if (const Json* t = member(v, "trace")) {
    std::string trace;
    if (readString(*t, site / "trace", trace)) {
      if (trace == "none")
        a.trace = AudioPlayer::Trace::None;
      else if (trace == "effect")
        a.trace = AudioPlayer::Trace::Effect;
      else if (trace == "music")
        a.trace = AudioPlayer::Trace::Music;
      else
        (site / "trace")
            .error("unknown trace " + inQuotes(trace) +
                   " (expected \"none\", \"effect\" or \"music\")");
    }
  }
}

// The target and the method are both required. The target is only queued here, since it may name
// an object that comes later in the file.
void SceneBuild::readButton(GameObject& o, const Json& v, const Site& site, Scope& scope) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site, {"target", "method", "argument", "interactable", "pressedLook"}, "a button");
  UIButton& b = o.add<UIButton>();
  const Json* target = member(v, "target");
  // Only the Empty state is handled here. A target of the wrong form gives Invalid, which must not
  // be reported as a field left empty.
  if (!target || reference(scope, *target, site / "target", &b.target) == ValueState::Empty)
    (site / "target").error("required field left empty");
  optionalValue(v, site, "method", b.method, readString);
  // Tested on the field and not on the key, so a method given as "" is reported too.
  if (b.method.empty()) (site / "method").error("required field left empty");
  // An integer, or a text for a method that takes a name (the sound service's Play and Stop).
  if (const Json* a = member(v, "argument")) {
    // emplace makes the optional hold a string that readString can fill. Which of the two argument
    // fields is set decides the form of method that is looked for below.
    if (a->is_string()) {
      optionalValue(v, site, "argument", b.textArgument.emplace(), readString);
    } else {
      int32_t arg = 0;
      if (readInt(*a, site / "argument", arg)) b.argument = arg;
    }
  }
  optionalValue(v, site, "interactable", b.interactable, readBool);
  optionalValue(v, site, "pressedLook", b.pressedLook, readBool);
  // The target field is still unresolved, so its address is queued and finish reads it after
  // filling it in. The button must stay at the same address until then. An empty method name was
  // reported above and is not queued.
  if (!b.method.empty())
    methods_.push_back({site / "method", &b.target, b.method,
                        b.textArgument ? MethodArg::Text
                        : b.argument   ? MethodArg::Integer
                                       : MethodArg::None});
}

// Each value is read on its own, so one bad key does not keep the others from being applied.
void SceneBuild::readText(GameObject& o, const Json& v, const Site& site) {
  if (!expectObject(v, site)) return;
  checkKeys(v, site, {"text", "size", "color", "align", "order"}, "a text");
  Text& t = o.add<Text>();
  optionalValue(v, site, "text", t.text, readString);
  // The range is tested only when a size was given and read, so the default is not judged. The
  // negated form would also refuse a NaN, which fails every comparison. The message spells out
  // kMaxFontSize and has to change with it.
  if (optionalValue(v, site, "size", t.fontSize, readFloat) &&
      !(t.fontSize > 0 && t.fontSize <= kMaxFontSize)) {
    (site / "size").error("text size out of range (above 0, at most 1000)");
  }
  optionalValue(v, site, "color", t.color, readColor);
  optionalValue(v, site, "order", t.order, readInt);
  // Like the audio trace, the word is matched exactly, and an unknown one leaves the default
  // alignment.
  if (const Json* a = member(v, "align")) {
    std::string align;
    if (readString(*a, site / "align", align)) {
      if (align == "left")
        t.align = Text::Align::Left;
      else if (align == "center")
        t.align = Text::Align::Center;
      else if (align == "right")
        t.align = Text::Align::Right;
      else
        (site / "align")
            .error("unknown alignment " + inQuotes(align) +
                   " (expected \"left\", \"center\" or \"right\")");
    }
  }
}

}  // namespace fb
