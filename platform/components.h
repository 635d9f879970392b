#pragma once
// The engine's built-in components.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace fb {

struct AnimationClip;
struct AudioClip;

// A picture from the atlases. Its natural size is the image's pixel size at 100 px per world
// unit (in world space) or 1 px per canvas unit (under the UI canvas).
class Sprite : public Component {
 public:
  static constexpr std::string_view kTypeName = "Sprite";
  std::string image;  // atlas image id, e.g. "dslr/back_cover"
  bool visible = true;
  int order = 0;                  // draw order within its layer; higher is in front
  std::string layer = "Default";  // named draw layer, ranked by the project's layer list
  Color color;                    // tint and alpha
  Vec2 size;  // natural size in its space; set from the atlas when the image is set
  bool blocksPointer = false;  // UI only: swallow presses that land on it (panel backdrops)

  void setImage(const std::string& id);  // looks the size up in the atlas index
  float alpha() const { return color.a; }
  void setAlpha(float a) { color.a = a; }
  // Bounds in world space (or canvas space for UI), from the object's transform and size.
  Rect worldBounds() const;
};

class Collider : public Component {
 public:
  static constexpr std::string_view kTypeName = "Collider";
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  bool isTrigger = false;
  Vec2 size{1, 1};  // box size in local units
  float radius = 0.5f;
  Vec2 offset;

  Rect worldBounds() const;
  bool containsPoint(Vec2 world) const;
  bool overlaps(const Collider& other) const;
  uint32_t serial() const { return serial_; }

 private:
  friend class World;
  uint32_t serial_ = 0;  // creation order, for stable event order
  // The scripts on this object that handle triggers, as of World's component stamp.
  std::vector<SlotId> triggerScripts_;
  uint64_t triggerScriptsStamp_ = 0;
};

// Plays one clip (the clip named by `clip`) from the start, for as long as it is enabled.
class Animator : public Component {
 public:
  static constexpr std::string_view kTypeName = "Animator";
  std::string clip;
  float time = 0;

 protected:
  void enabledChanged() override;
};

// A single clip that can be played and stopped.
class ClipAnimation : public Component {
 public:
  static constexpr std::string_view kTypeName = "ClipAnimation";
  std::string clip;
  bool playOnStart = false;
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  float time() const { return time_; }

 private:
  friend class World;
  bool playing_ = false;
  float time_ = 0;
};

// A burst of particles. Simulated even without a screen, so tests see that it played.
class ParticleEffect : public Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleEffect";
  std::string image = "fx/spark";
  int count = 24;
  float lifetime = 0.9f;
  float speed = 3.5f;
  float gravity = -4.0f;
  float size = 0.25f;
  Color color{1, 0.85f, 0.3f, 1};
  std::string layer = "Foreground";
  int order = 100;

  void play();
  bool isPlaying() const { return !particles_.empty(); }
  int timesPlayed() const { return timesPlayed_; }

  struct Particle {
    Vec2 position, velocity;
    float age = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  friend class World;
  std::vector<Particle> particles_;
  int timesPlayed_ = 0;
  uint32_t seed_ = 12345;
};

struct ColorKey {
  Color color;
  float time = 0;
};

class LineRenderer : public Component {
 public:
  static constexpr std::string_view kTypeName = "LineRenderer";
  std::vector<Vec3> points;  // world positions
  float startWidth = 0.1f, endWidth = 0.1f;
  std::vector<ColorKey> gradient{{Color{}, 0}, {Color{}, 1}};
  std::string material;
  std::string layer = "Default";
  int order = 0;
  Color colorAt(float t) const;
};

// Plays an audio clip through the world's audio device.
class AudioPlayer : public Component {
 public:
  static constexpr std::string_view kTypeName = "AudioPlayer";
  enum class Trace { None, Effect, Music };
  std::string clip;  // clip id in the audio library
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  std::string label;  // what traces print: the effect's name or the music entry number
  Trace trace = Trace::None;

  void play();  // from the beginning; restarts when already playing
  void stop();
  bool isPlaying() const;
  ~AudioPlayer() override;

 private:
  int voice_ = -1;
};

// UI button: a click (press and release over it) sends `method` to the scripts on `target`.
class UIButton : public Component {
 public:
  static constexpr std::string_view kTypeName = "UIButton";
  bool interactable = true;
  ObjectRef target;
  std::string method;
  std::optional<int> argument;
  std::optional<std::string> textArgument;  // instead of the integer: a name
  bool pressedLook = true;                  // drawn slightly darker and smaller while held
  bool held() const { return held_; }

 private:
  friend class World;
  bool held_ = false;
};

class Text : public Component {
 public:
  static constexpr std::string_view kTypeName = "Text";
  std::string text;
  float fontSize = 48;  // canvas units (or world units * 100 outside the canvas)
  Color color{1, 1, 1, 1};
  enum class Align { Left, Center, Right } align = Align::Center;
  int order = 0;
};

// Marks the root of the UI: its descendants are laid out in canvas units (1920 x 1084, centre
// origin, y up) and drawn over the world.
class Canvas : public Component {
 public:
  static constexpr std::string_view kTypeName = "Canvas";
};

}  // namespace fb
