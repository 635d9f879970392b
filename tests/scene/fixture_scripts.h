#pragma once
// Small script classes that cover every kind of field the loader sets, for scene tests.
#include <string>
#include <string_view>
#include <vector>

#include "platform/components.h"
#include "platform/scene/script_registry.h"
#include "platform/world.h"

namespace fb::test {

enum class Kind : int32_t { notDefine, CamerBack, brokenParts };
inline constexpr std::string_view kKindNames[] = {"notDefine", "CamerBack", "brokenParts"};

// What the scripts saw, in order: "awake A", "enable A", ...
inline std::vector<std::string>& hookLog() {
  static std::vector<std::string> log;
  return log;
}

// Every field kind, all optional, and two methods.
class Probe : public Behaviour {
 public:
  ObjectRef target;
  std::vector<ObjectRef> list;
  Kind kind = Kind::notDefine;
  int32_t count = 3;
  float speed = 1.5f;
  bool flag = false;
  std::string label = "unset";
  Vec3 home;
  Color tint;
  Ref<AudioPlayer> player;
  Prefab wire;
  int32_t done = 0;           // a counter up to 4
  ObjectRef sparks;           // must carry a ParticleEffect
  std::vector<ObjectRef> fx;  // each must carry a ParticleEffect
  // What the target's name was when awake ran (references are set before any hook).
  std::string targetAtAwake;
  int pings = 0, taken = 0;
  std::vector<std::string> said;

  void awake() override {
    hookLog().push_back("awake " + object().name());
    if (GameObject* t = target.get()) targetAtAwake = t->name();
  }
  void onEnable() override { hookLog().push_back("enable " + object().name()); }
  void Ping() { ++pings; }
  void Take(int32_t n) { taken += n; }
  void Say(std::string_view text) { said.emplace_back(text); }

  void reflect(Reflect& r) override {
    const FieldFlags opt{.optional = true};
    r.field("target", target, opt);
    r.field("list", list, opt);
    r.enumField("kind", kind, kKindNames, "Kind", opt);
    r.field("count", count, opt);
    r.field("speed", speed, opt);
    r.field("flag", flag, opt);
    r.field("label", label, opt);
    r.field("home", home, opt);
    r.field("tint", tint, opt);
    r.field("player", player, opt);
    r.field("wire", wire, opt);
    FieldFlags upToFour = countsUpTo(4);
    upToFour.optional = true;
    r.field("done", done, upToFour);
    r.field("sparks", sparks, carrying<ParticleEffect>(opt));
    r.field("fx", fx, carrying<ParticleEffect>(opt));
    r.method("Ping", &Probe::Ping);
    r.method("Take", &Probe::Take);
    r.method("Say", &Probe::Say);
  }
};

// Fields the code uses without testing them: the scene must fill them.
class Needs : public Behaviour {
 public:
  ObjectRef target;
  std::vector<ObjectRef> items;
  std::string label;
  int32_t count = 0;  // numbers keep their defaults when left out
  void reflect(Reflect& r) override {
    r.field("target", target);
    r.field("items", items);
    r.field("label", label);
    r.field("count", count);
  }
};

struct SoundEntry {
  std::string name;
  std::string clip;
  float volum = 1;
  bool loop = false;
  void reflect(Reflect& r) {
    r.field("name", name);
    r.field("clip", clip, {.optional = true});
    r.field("volum", volum);
    r.field("loop", loop);
  }
};

class SoundBank : public Behaviour {
 public:
  std::vector<SoundEntry> sounds;
  void reflect(Reflect& r) override { r.structList("sounds", sounds); }
};

inline ScriptRegistry fixtureRegistry() {
  ScriptRegistry registry;
  registry.add<Probe>("Probe");
  registry.add<Needs>("Needs");
  registry.add<SoundBank>("SoundBank");
  return registry;
}

}  // namespace fb::test
