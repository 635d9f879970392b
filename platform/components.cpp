/*
 * Implements the built-in components' geometry, playback state and sound. Bounds and hit tests are
 * computed from the owning object's world matrix on each call, with nothing cached. Starting or
 * stopping animation and particles only sets state; no method here advances time. Sound goes
 * through the world's audio device, with voice_ as the link to what was started.
 */
#include "platform/components.h"

#include <algorithm>

#include "platform/world.h"

namespace fb {

void Sprite::setImage(const std::string& id) {
  image = id;
  auto& atlas = world().atlas();
  auto it = atlas.find(id);
  // An unknown id keeps the new image name but leaves the old size in place.
  if (it == atlas.end()) return;
  // An image 256 pixels wide becomes 2.56 world units, or 256 canvas units.
  const float perPixel = world().isUI(object()) ? 1.0f : 0.01f;
  size = {static_cast<float>(it->second.w) * perPixel, static_cast<float>(it->second.h) * perPixel};
}

namespace {
Rect boundsOf(const Affine& m, Vec2 center, Vec2 half) {
  // Starts inside out so the first corner replaces every side. All four corners are needed because
  // rotation can make any of them the extreme.
  Rect r{1e30f, 1e30f, -1e30f, -1e30f};
  for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y},
                      Vec2{-half.x, half.y}}) {
    const Vec2 p = m.apply(center + corner);
    r.minX = std::min(r.minX, p.x);
    r.minY = std::min(r.minY, p.y);
    r.maxX = std::max(r.maxX, p.x);
    r.maxY = std::max(r.maxY, p.y);
  }
  return r;
}
}  // namespace

Rect Sprite::worldBounds() const {
  return boundsOf(object().worldMatrix(), {}, size * 0.5f);
}

Rect Collider::worldBounds() const {
  const Affine m = object().worldMatrix();
  if (shape == Shape::Box) return boundsOf(m, offset, size * 0.5f);
  const Vec2 c = m.apply(offset);
  const Vec2 s = m.axisScale();
  const float r = radius * std::max(s.x, s.y);
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}

bool Collider::containsPoint(Vec2 p) const {
  const Affine m = object().worldMatrix();
  if (shape == Shape::Box) {
    // Testing in local space keeps the check exact for a rotated box; points on the edge count as
    // inside.
    const Vec2 local = m.inverse().apply(p);
    return std::abs(local.x - offset.x) <= size.x * 0.5f &&
           std::abs(local.y - offset.y) <= size.y * 0.5f;
  }
  const Vec2 c = m.apply(offset);
  const Vec2 s = m.axisScale();
  // The larger axis scale applies, so a circle stays a circle under uneven scaling.
  const float r = radius * std::max(s.x, s.y);
  const Vec2 d = p - c;
  return d.x * d.x + d.y * d.y <= r * r;
}

bool Collider::overlaps(const Collider& other) const {
  const Rect a = worldBounds(), b = other.worldBounds();
  if (!a.overlaps(b)) return false;
  // Two boxes are compared by their axis-aligned world bounds alone, not by their rotated
  // outlines.
  if (shape == Shape::Box && other.shape == Shape::Box) return true;
  auto circleVsRect = [](const Rect& circleBox, const Rect& box) {
    const Vec2 c = circleBox.center();
    // A circle's bounds are a square, so half its width gives back the scaled radius. The clamped
    // point is the box's nearest point to the centre.
    const float r = circleBox.width() * 0.5f;
    const float x = std::clamp(c.x, box.minX, box.maxX);
    const float y = std::clamp(c.y, box.minY, box.maxY);
    return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r * r;
  };
  if (shape == Shape::Circle && other.shape == Shape::Circle) {
    const Vec2 d = a.center() - b.center();
    const float r = (a.width() + b.width()) * 0.5f;
    return d.x * d.x + d.y * d.y <= r * r;
  }
  return shape == Shape::Circle ? circleVsRect(a, b) : circleVsRect(b, a);
}

void Animator::enabledChanged() {
  // A stopped hint goes back to its rest pose rather than freezing mid-pulse.
  time = 0;
  object().animPose() = {};
}

void ClipAnimation::play() {
  playing_ = true;
  time_ = 0;
}

void ClipAnimation::stop() {
  playing_ = false;
  time_ = 0;
  object().animPose() = {};
}

void ParticleEffect::play() {
  ++timesPlayed_;
  const Vec2 origin = object().worldPosition().xy();
  particles_.clear();
  particles_.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    seed_ = seed_ * 1664525u + 1013904223u;
    // The shift leaves 24 bits, and dividing by 2^24 gives a fraction below 1, here spread over a
    // full turn.
    const float angle = static_cast<float>(seed_ >> 8) / 16777216.0f * 6.2831853f;
    seed_ = seed_ * 1664525u + 1013904223u;
    // Speed ranges from half to full: 1.75 to 3.5 at the default. The seed carries over, so later
    // bursts continue the sequence.
    const float s = speed * (0.5f + 0.5f * static_cast<float>(seed_ >> 8) / 16777216.0f);
    particles_.push_back({origin, {std::cos(angle) * s, std::sin(angle) * s}, 0});
  }
}

Color LineRenderer::colorAt(float t) const {
  if (gradient.empty()) return {};
  if (t <= gradient.front().time) return gradient.front().color;
  for (size_t i = 1; i < gradient.size(); ++i) {
    // Takes the first key at or after t, so keys should be in ascending time. With keys at 0.2 and
    // 0.7, t = 0.5 blends 60% towards the second.
    if (t <= gradient[i].time) {
      const auto& a = gradient[i - 1];
      const auto& b = gradient[i];
      const float span = b.time - a.time;
      const float k = span <= 0 ? 1 : (t - a.time) / span;
      return {lerp(a.color.r, b.color.r, k), lerp(a.color.g, b.color.g, k),
              lerp(a.color.b, b.color.b, k), lerp(a.color.a, b.color.a, k)};
    }
  }
  return gradient.back().color;
}

void AudioPlayer::play() {
  World& w = world();
  const AudioClip* data = w.audioLibrary().find(clip);
  // The old voice stops even when the new clip is missing, and the trace below is still written.
  if (voice_ >= 0) w.audio().stop(voice_);
  voice_ = -1;
  if (!data) {
    w.log().warn("audio clip \"" + clip + "\" is missing");
  } else {
    voice_ = w.audio().play(*data, volume, loop);
  }
  if (trace == Trace::Effect) w.log().trace(LogKind::Sound, label);
  if (trace == Trace::Music) w.log().trace(LogKind::Music, label + " start");
}

void AudioPlayer::stop() {
  if (!World::hasCurrent()) return;
  World& w = world();
  // Read before voice_ is cleared, because isPlaying() depends on it; music that already ended
  // leaves no stop trace.
  const bool wasPlaying = isPlaying();
  if (voice_ >= 0) w.audio().stop(voice_);
  voice_ = -1;
  if (wasPlaying && trace == Trace::Music) w.log().trace(LogKind::Music, label + " stop");
}

bool AudioPlayer::isPlaying() const {
  return voice_ >= 0 && World::hasCurrent() && world().audio().isPlaying(voice_);
}

AudioPlayer::~AudioPlayer() = default;

}  // namespace fb
