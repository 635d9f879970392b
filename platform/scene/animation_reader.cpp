/*
 * Turns JSON clip definitions into AnimationClip objects, reporting faults at their place and
 * carrying on with the rest. readAnimationFile unwraps a file's "clips" object and hands it to
 * readClips, which creates one clip per id and has readClip fill it. readClip settles the length
 * before it reads tracks, frames and events, because their times are checked against it. A track
 * or frame entry that fails its check is skipped while its neighbours are kept.
 */
#include "platform/scene/animation_reader.h"

namespace fb {

namespace {

// In seconds; the message in readClip spells the number out, so the two change together.
constexpr float kMaxClipLength = 3600;

// Times go up (or stay) and lie within the clip.
bool timeFits(float time, float previous, float length, const Site& site) {
  if (time < 0 || time > length) {
    site.error("time " + std::to_string(time) + " is outside the clip (0 to " +
               std::to_string(length) + ")");
    return false;
  }
  if (time < previous) {
    site.error("times must not go down");
    return false;
  }
  return true;
}

// previous moves on only with accepted keys, so a rejected one does not affect its successors: for
// times 0, 2, 1, 3 in a clip of 5, the 1 is refused and 3 is compared with 2.
void readTrack(const Json& v, const Site& site, const ContentLimits& limits, float length,
               std::vector<AnimationClip::Key>& out) {
  if (!expectArray(v, site, limits.maxArray)) return;
  float previous = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Site at = site / i;
    const Json& key = v[i];
    if (!key.is_array() || key.size() != 2) {
      at.error("expected [time, value]");
      continue;
    }
    AnimationClip::Key k;
    if (!readFloat(key[0], at / 0, k.time) || !readFloat(key[1], at / 1, k.value)) continue;
    if (!timeFits(k.time, previous, length, at / 0)) continue;
    previous = k.time;
    out.push_back(k);
  }
}

void readFrames(const Json& v, const Site& site, const ContentLimits& limits, float length,
                const ContentIndex& index, std::vector<AnimationClip::FrameKey>& out) {
  if (!expectArray(v, site, limits.maxArray)) return;
  float previous = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Site at = site / i;
    const Json& key = v[i];
    if (!key.is_array() || key.size() != 2) {
      at.error("expected [time, \"image\"]");
      continue;
    }
    AnimationClip::FrameKey k;
    if (!readFloat(key[0], at / 0, k.time) || !readString(key[1], at / 1, k.image)) continue;
    if (!timeFits(k.time, previous, length, at / 0)) continue;
    // checksImages() is false for a null atlas, which keeps the dereference after it valid. An
    // unknown image is dropped before previous is updated, so its time does not bind later frames.
    if (index.checksImages() && !index.atlas->count(k.image)) {
      (at / 1).error("unknown image " + inQuotes(k.image));
      continue;
    }
    previous = k.time;
    out.push_back(std::move(k));
  }
}

void readEvents(const Json& v, const Site& site, const ContentLimits& limits, float length,
                std::vector<AnimationClip::Event>& out) {
  if (!expectArray(v, site, limits.maxArray)) return;
  float previous = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Site at = site / i;
    const Json& e = v[i];
    if (!expectObject(e, at)) continue;
    checkKeys(e, at, {"time", "method", "argument"}, "an event");
    AnimationClip::Event event;
    // Problems are gathered in ok rather than skipping at once, so one pass can report a bad time,
    // method and argument of the same event.
    bool ok = true;
    if (const Json* t = member(e, "time"))
      ok = readFloat(*t, at / "time", event.time) &&
           timeFits(event.time, previous, length, at / "time");
    else {
      (at / "time").error("missing \"time\"");
      ok = false;
    }
    if (const Json* m = member(e, "method")) {
      if (readString(*m, at / "method", event.method) && event.method.empty()) {
        (at / "method").error("expected a method name");
        ok = false;
      }
    } else {
      (at / "method").error("missing \"method\"");
      ok = false;
    }
    // The argument is optional: without it event.argument keeps its initial value.
    if (const Json* a = member(e, "argument")) {
      int32_t arg = 0;
      if (readInt(*a, at / "argument", arg))
        event.argument = arg;
      else
        ok = false;
    }
    if (!ok) continue;
    previous = event.time;
    out.push_back(std::move(event));
  }
}

void readClip(const Json& v, const Site& site, const ContentLimits& limits,
              const ContentIndex& index, AnimationClip& clip) {
  if (!expectObject(v, site)) return;
  checkKeys(
      v, site,
      {"length", "loop", "offsetX", "offsetY", "rotation", "scale", "alpha", "frames", "events"},
      "a clip");
  if (const Json* l = member(v, "length")) {
    if (readFloat(*l, site / "length", clip.length) &&
        (clip.length <= 0 || clip.length > kMaxClipLength)) {
      (site / "length").error("expected a length above 0 and at most 3600 seconds");
      // A usable length is needed for the time checks that follow: with a length of -2, a key at
      // 1.5 is then reported as outside 0 to 1.
      clip.length = 1;
    }
  } else {
    (site / "length").error("missing \"length\"");
  }
  if (const Json* l = member(v, "loop")) readBool(*l, site / "loop", clip.loop);
  // The five number tracks share one format and one reader; frames and events carry other data and
  // have their own.
  const std::pair<const char*, std::vector<AnimationClip::Key>*> tracks[] = {
      {"offsetX", &clip.offsetX},
      {"offsetY", &clip.offsetY},
      {"rotation", &clip.rotation},
      {"scale", &clip.scale},
      {"alpha", &clip.alpha}};
  for (const auto& [name, track] : tracks)
    if (const Json* t = member(v, name)) readTrack(*t, site / name, limits, clip.length, *track);
  if (const Json* f = member(v, "frames"))
    readFrames(*f, site / "frames", limits, clip.length, index, clip.frames);
  if (const Json* e = member(v, "events"))
    readEvents(*e, site / "events", limits, clip.length, clip.events);
}

}  // namespace

void readAnimationFile(const Json& doc, const Site& site, const ContentLimits& limits,
                       const ContentIndex& index, AnimationIndex& clips,
                       std::unordered_map<std::string, std::string>& definedIn) {
  if (!expectObject(doc, site)) return;
  checkKeys(doc, site, {"clips"}, "an animation file");
  const Json* list = member(doc, "clips");
  if (!list) {
    (site / "clips").error("missing \"clips\"");
    return;
  }
  readClips(*list, site / "clips", limits, index, clips, definedIn);
}

void readClips(const Json& list, const Site& site, const ContentLimits& limits,
               const ContentIndex& index, AnimationIndex& clips,
               std::unordered_map<std::string, std::string>& definedIn) {
  if (!expectObject(list, site)) return;
  if (list.size() > limits.maxArray) {
    site.error("more than " + std::to_string(limits.maxArray) + " clips");
    return;
  }
  for (auto it = list.begin(); it != list.end(); ++it) {
    const Site at = site / it.key();
    if (it.key().empty()) {
      at.error("a clip needs a name");
      continue;
    }
    // The first definition wins. definedIn has to be the same map across files for this to catch
    // an id repeated in another one.
    if (auto seen = definedIn.find(it.key()); seen != definedIn.end()) {
      at.error("clip " + inQuotes(it.key()) + " is also defined in " + seen->second);
      continue;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->id = it.key();
    readClip(it.value(), at, limits, index, *clip);
    // Registered even when readClip reported errors, so the presence of an id does not prove that
    // its clip was read whole.
    definedIn[it.key()] = site.file();
    clips[it.key()] = std::move(clip);
  }
}

}  // namespace fb
