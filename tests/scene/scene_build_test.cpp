// Building scenes into a world: references after the whole scene exists, templates, prefabs,
// struct lists, sizes from the atlas, and hooks only once everything is set.
#include <string>

#include "fixture_scripts.h"
#include "scene_test_support.h"

namespace fb::test {
namespace {

// Each test parses a scene written as inline JSON, builds it into a world, and inspects the result
// by object path or through the hook log. GoogleTest makes a new fixture per test, so world and
// errors start fresh, while the hook log is reached through a free function and is cleared in the
// constructor. Tests that rely on atlas entries or clips put them into the world before building.
// Tests of timed behaviour step world.frame themselves, so no real clock is involved.
class SceneBuildTest : public ::testing::Test {
 protected:
  SceneBuildTest() { hookLog().clear(); }

  // The json parse throws on malformed text, so a typo in a literal fails the test by exception
  // and never reaches errors. Scenes that use only their own templates leave templatesDir empty.
  bool build(const std::string& text, const std::string& templatesDir = {}) {
    return buildSceneJson(world, registry, nlohmann::json::parse(text), "t.json", errors,
                          templatesDir);
  }
  // Fetches a component by object path. The path must name an object that carries a T, because the
  // result is a reference. Both checks print the path, which tells a wrong path apart from a
  // missing component.
  template <class T>
  T& script(std::string_view path) {
    GameObject* o = world.findPath(path).get();
    EXPECT_NE(o, nullptr) << path;
    T* t = o ? o->get<T>() : nullptr;
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }

  ScriptRegistry registry = fixtureRegistry();
  World world;
  ContentErrors errors;
};

TEST_F(SceneBuildTest, ReferencesResolveAfterTheWholeScene) {
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "First", "scripts": [{"class": "Probe", "target": "Later/Child",
                                      "list": ["#later", "First", null], "player": "#later"}]},
      {"name": "Later", "id": "later", "audio": {"clip": "sfx/x"},
       "children": [{"name": "Child"}]}]})"))
      << errors.messages.front();
  // First stands before Later in the scene, so target, list and player all name objects that come
  // after it in the text. The list mixes the three accepted forms: an id, a path and null.
  auto& p = script<Probe>("First");
  EXPECT_EQ(p.target, world.findPath("Later/Child"));
  ASSERT_EQ(p.list.size(), 3u);
  EXPECT_EQ(p.list[0], world.findPath("Later"));
  EXPECT_EQ(p.list[1], world.findPath("First"));
  // A null entry keeps its slot, so the list has size 3 and its last reference is unset.
  EXPECT_FALSE(p.list[2].isSet());
  // The field holds a component, not an object: "#later" picks the object, and its AudioPlayer,
  // made from the "audio" block, is what gets stored.
  EXPECT_EQ(p.player.get(), world.findPath("Later")->get<AudioPlayer>());
  // Awake already saw the forward reference.
  EXPECT_EQ(p.targetAtAwake, "Child");
}

TEST_F(SceneBuildTest, ValuesEnumsAndDefaults) {
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "A", "scripts": [{"class": "Probe", "kind": "brokenParts", "speed": 2.5,
                                  "flag": true, "label": "Hello", "home": [1, 2],
                                  "tint": [1, 0.5, 0, 0.25]}]},
      {"name": "B", "scripts": [{"class": "Probe", "kind": 1, "enabled": false}]}]})"));
  auto& a = script<Probe>("A");
  EXPECT_EQ(a.kind, Kind::brokenParts);
  EXPECT_EQ(a.count, 3);  // left out: the class's default
  EXPECT_FLOAT_EQ(a.speed, 2.5f);
  EXPECT_TRUE(a.flag);
  EXPECT_EQ(a.label, "Hello");
  // With two numbers given, z becomes 0.
  EXPECT_EQ(a.home, (Vec3{1, 2, 0}));
  EXPECT_EQ(a.tint, (Color{1, 0.5f, 0, 0.25f}));
  auto& b = script<Probe>("B");
  // An enum is accepted by member name, as for A, or by its integer value, as here with 1.
  EXPECT_EQ(b.kind, Kind::CamerBack);
  EXPECT_FALSE(b.enabled());
}

TEST_F(SceneBuildTest, HooksRunInSceneOrderAfterBuilding) {
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "A", "scripts": [{"class": "Probe"}], "children": [
        {"name": "A1", "scripts": [{"class": "Probe"}]},
        {"name": "Off", "active": false, "scripts": [{"class": "Probe"}]}]},
      {"name": "B", "scripts": [{"class": "Probe"}]}]})"));
  // A parent gets awake and enable before its child gets either, and a whole subtree finishes
  // before the next root. The inactive Off has a script as well but adds no entry, which leaves
  // six entries for four scripts.
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"awake A", "enable A", "awake A1", "enable A1",
                                                 "awake B", "enable B"}));
  EXPECT_FALSE(world.findPath("A/Off")->activeSelf());
}

TEST_F(SceneBuildTest, SceneWithErrorsLeavesNothingBehind) {
  // A is valid on its own. The unknown class on B must still take A down with it, without A's
  // awake ever running.
  EXPECT_FALSE(build(R"({"objects": [{"name": "A", "scripts": [{"class": "Probe"}]},
                                     {"name": "B", "scripts": [{"class": "Nope"}]}]})"));
  // Stepping one frame first means the checks also cover objects or hooks that would only appear
  // on the next frame.
  world.frame(0.016f);
  EXPECT_TRUE(world.roots().empty());
  EXPECT_TRUE(hookLog().empty());
}

TEST_F(SceneBuildTest, StructListsFillEveryEntry) {
  ASSERT_TRUE(build(R"({"objects": [{"name": "Audio", "scripts": [{"class": "SoundBank",
      "sounds": [{"name": "Menu", "clip": "music/menu", "loop": true},
                 {"name": "Click", "volum": 0.5}]}]}]})"));
  const auto& sounds = script<SoundBank>("Audio").sounds;
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].name, "Menu");
  EXPECT_EQ(sounds[0].clip, "music/menu");
  EXPECT_TRUE(sounds[0].loop);
  EXPECT_EQ(sounds[1].name, "Click");
  EXPECT_FLOAT_EQ(sounds[1].volum, 0.5f);
  // The first entry leaves volum out, so it keeps the struct's default of 1 and takes nothing from
  // the 0.5 of its neighbour.
  EXPECT_FLOAT_EQ(sounds[0].volum, 1.0f);
}

TEST_F(SceneBuildTest, TemplateInstancesAreFreshAndReferToThemselves) {
  ASSERT_TRUE(build(R"({
      "templates": {"Wire": {"name": "Wire", "tag": "Thread", "id": "root",
          "scripts": [{"class": "Probe", "target": "Wire/Points/End", "list": ["#root", "Wire/Points"]}],
          "children": [{"name": "Points", "children": [{"name": "End"}]}]}},
      "objects": [{"use": "#Wire", "name": "Red", "position": [1, 2]},
                  {"use": "#Wire", "name": "Blue", "active": false,
                   "children": [{"name": "Extra"}]}]})"));
  auto& red = script<Probe>("Red");
  auto& blue = script<Probe>("Blue");
  // The template writes its paths with its own root name, Wire, yet the instances are called Red
  // and Blue. The leading Wire therefore has to stand for the root of whichever instance holds the
  // script, and "#root" must likewise resolve per instance although both copies declare it.
  EXPECT_EQ(red.target, world.findPath("Red/Points/End"));
  EXPECT_EQ(blue.target, world.findPath("Blue/Points/End"));
  EXPECT_EQ(red.list[0], world.findPath("Red"));
  EXPECT_EQ(world.findPath("Red")->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(world.findPath("Red")->tag(), "Thread");
  EXPECT_FALSE(world.findPath("Blue")->activeSelf());
  // Children given beside "use" are added to the template's own: Blue has Extra and still has
  // Points/End, checked above.
  EXPECT_TRUE(world.findPath("Blue/Extra"));
}

TEST_F(SceneBuildTest, SharedTemplateFiles) {
  TempDir dir;
  // A "use" without "#" names a file in the templates folder. This one pulls in knob in turn, and
  // its button refers to an id that is declared later in the text.
  dir.write("templates/panel.json", R"({"name": "Panel", "canvas": true, "children": [
      {"name": "Close", "sprite": {}, "button": {"target": "#panel", "method": "Ping"}},
      {"use": "knob"}], "id": "panel", "scripts": [{"class": "Probe"}]})");
  dir.write("templates/knob.json", R"({"name": "Knob", "sprite": {"size": [10, 20]}})");
  ASSERT_TRUE(build(R"({"objects": [{"use": "panel"}, {"use": "panel", "name": "Second"}]})",
                    dir.path() + "/templates"))
      << errors.messages.front();
  const GameObject* close = world.findPath("Second/Close").get();
  ASSERT_TRUE(close);
  // Both instances declare the id panel. The button in Second must reach Second, not the first
  // Panel.
  EXPECT_EQ(close->get<UIButton>()->target, world.findPath("Second"));
  EXPECT_TRUE(world.isUI(*close));
  // Under the canvas a sprite without atlas is 100 canvas units square.
  EXPECT_EQ(close->get<Sprite>()->size, (Vec2{100, 100}));
  EXPECT_EQ(world.findPath("Panel/Knob")->get<Sprite>()->size, (Vec2{10, 20}));
}

TEST_F(SceneBuildTest, PrefabsInstantiateWithTheirOwnReferences) {
  ASSERT_TRUE(build(R"({
      "templates": {"Wire": {"name": "Wire", "scripts": [{"class": "Probe", "target": "Wire/End"}],
                             "children": [{"name": "End"}]}},
      "objects": [{"name": "Attacher", "scripts": [{"class": "Probe", "wire": "#Wire"}]}]})"));
  const Prefab wire = script<Probe>("Attacher").wire;
  ASSERT_TRUE(wire);
  EXPECT_EQ(wire.name, "#Wire");
  // Building already logged the hooks of Attacher, so they are dropped to leave just those of the
  // two instances.
  hookLog().clear();
  const ObjectRef a = world.instantiate(wire);
  const ObjectRef b = world.instantiate(wire, world.findPath("Attacher"));
  ASSERT_TRUE(a && b);
  // Both instances are named Wire, so the target is compared with the instance's own first child
  // instead of a path.
  EXPECT_EQ(a->get<Probe>()->target.get(), a->children()[0].get());
  EXPECT_EQ(b->get<Probe>()->target.get(), b->children()[0].get());
  EXPECT_EQ(b->parent(), world.findPath("Attacher"));
  // No frame runs in between, so the hooks must have run inside instantiate.
  EXPECT_EQ(hookLog(),
            (std::vector<std::string>{"awake Wire", "enable Wire", "awake Wire", "enable Wire"}));
}

TEST_F(SceneBuildTest, SpriteAndColliderSizesComeFromTheAtlas) {
  world.atlas()["dslr/back_cover"] = {0, 0, 0, 200, 100};
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "Cover", "sprite": {"image": "dslr/back_cover", "order": 3, "layer": "Parts"},
       "collider": {"trigger": true}},
      {"name": "Sized", "sprite": {"image": "dslr/back_cover", "size": [1, 1]},
       "collider": {"shape": "circle"}},
      {"name": "UI", "canvas": true, "children": [
        {"name": "Cover", "sprite": {"image": "dslr/back_cover"}, "collider": {}}]}]})"));
  const GameObject& cover = *world.findPath("Cover");
  // The atlas entry is 200 by 100. In the world 100 pixels make one unit, which gives 2 by 1, and
  // a collider without a size takes the sprite's.
  EXPECT_EQ(cover.get<Sprite>()->size, (Vec2{2, 1}));
  EXPECT_EQ(cover.get<Sprite>()->order, 3);
  EXPECT_EQ(cover.get<Sprite>()->layer, "Parts");
  EXPECT_EQ(cover.get<Collider>()->size, (Vec2{2, 1}));
  EXPECT_TRUE(cover.get<Collider>()->isTrigger);
  // An explicit sprite size wins over the atlas, and the circle's radius is half of that 1 by 1
  // size.
  EXPECT_FLOAT_EQ(world.findPath("Sized")->get<Collider>()->radius, 0.5f);
  // Under a canvas one pixel is one unit, so the atlas size is used unscaled.
  EXPECT_EQ(world.findPath("UI/Cover")->get<Sprite>()->size, (Vec2{200, 100}));
  EXPECT_EQ(world.findPath("UI/Cover")->get<Collider>()->size, (Vec2{200, 100}));
}

TEST_F(SceneBuildTest, ButtonsAndClipEventsReachTheirMethods) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1;
  clip->events.push_back({0.5f, "Take", 4});
  world.animations()["give"] = clip;
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "Ctrl", "scripts": [{"class": "Probe"}], "animator": {"clip": "give"}},
      {"name": "UI", "canvas": true, "children": [
        {"name": "Go", "sprite": {}, "button": {"target": "Ctrl", "method": "Take", "argument": 2}}]}
      ]})"))
      << errors.messages.front();
  const UIButton& button = *world.findPath("UI/Go")->get<UIButton>();
  EXPECT_EQ(button.method, "Take");
  EXPECT_EQ(button.argument, 2);
  world.sendMessage(button.target, button.method, button.argument);
  // 40 frames of 0.02 s reach 0.8 s, past the event but short of the clip's end at 1 s, so it
  // fires once. The button's 2 and the clip's 4 add up to 6.
  for (int i = 0; i < 40; ++i) world.frame(0.02f);  // the clip's event at 0.5 s
  EXPECT_EQ(script<Probe>("Ctrl").taken, 6);
}

// A button may send a text (a sound's name) to a method that takes one; a click with the pointer
// delivers it.
TEST_F(SceneBuildTest, AButtonWithATextArgumentSendsItOnAClick) {
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "Ctrl", "scripts": [{"class": "Probe"}]},
      {"name": "UI", "canvas": true, "children": [
        {"name": "Hush", "sprite": {}, "button": {"target": "Ctrl", "method": "Say",
                                                  "argument": "Level Music"}}]}
      ]})"))
      << errors.messages.front();
  // The pointer works in screen coordinates while uiBounds gives canvas ones, hence the
  // conversion.
  const Vec2 at = CanvasSpace::canvasToScreen(world.camera(),
                                              world.uiBounds(*world.findPath("UI/Hush")).center());
  world.input().pointer = at;
  // A click needs the press and the release in separate frames, both over the button.
  world.input().pointerDown = true;
  world.frame(0.02f);
  world.input().pointerDown = false;
  world.frame(0.02f);
  EXPECT_EQ(script<Probe>("Ctrl").said, std::vector<std::string>{"Level Music"});
  EXPECT_EQ(script<Probe>("Ctrl").taken, 0);
}

TEST_F(SceneBuildTest, AClipThatPlaysOnStartRunsOnceItsObjectIsShown) {
  auto clip = std::make_shared<AnimationClip>();
  clip->length = 1;
  clip->events.push_back({0.5f, "Take", 4});
  world.animations()["give"] = clip;
  ASSERT_TRUE(build(R"({"objects": [
      {"name": "Shown", "scripts": [{"class": "Probe"}],
       "animation": {"clip": "give", "playOnStart": true}},
      {"name": "Hidden", "active": false, "scripts": [{"class": "Probe"}],
       "animation": {"clip": "give", "playOnStart": true}},
      {"name": "Still", "scripts": [{"class": "Probe"}], "animation": {"clip": "give"}}]})"))
      << errors.messages.front();
  for (int i = 0; i < 40; ++i) world.frame(0.02f);
  EXPECT_EQ(script<Probe>("Shown").taken, 4);
  EXPECT_EQ(script<Probe>("Still").taken, 0);
  EXPECT_FALSE(world.findPath("Still")->get<ClipAnimation>()->isPlaying());
  // Hidden's clip has to begin now, not at build time: the next 0.8 s again pass the event once
  // and give 4.
  world.findPath("Hidden")->setActive(true);
  for (int i = 0; i < 40; ++i) world.frame(0.02f);
  EXPECT_EQ(script<Probe>("Hidden").taken, 4);
}

}  // namespace
}  // namespace fb::test
