// The real DSLR scene, played by the scripted player with pointer events only: the whole repair
// from the first screw to the selection scene, and what the settings panel does to it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "apps/common/boot.h"
#include "apps/common/game.h"
#include "apps/sim/player.h"
#include "apps/sim/script.h"
#include "core/register.h"
#include "platform/services/headless_app_services.h"
#include "shell/register.h"

namespace fb::test {
namespace {

// The repair script split at its "## step" comments.
struct Step {
  std::string name;
  std::string script;
};

std::vector<Step> repairSteps() {
  std::ifstream in(std::string(FB_DSLR_PLAYTHROUGH_DIR) + "/repair.txt");
  std::vector<Step> steps{{"boot", ""}};
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0)
      steps.push_back({line.substr(3), ""});
    else if (line.rfind("start ", 0) != 0)  // the test boots the level itself
      steps.back().script += line + "\n";
  }
  return steps;
}

struct DslrPlaythrough : ::testing::Test {
  std::unique_ptr<Game> game;
  std::ostringstream out, err;
  std::unique_ptr<sim::Player> player;
  std::vector<Step> steps = repairSteps();

  void SetUp() override {
    resetCoreState();
    resetShellState();
    game = std::make_unique<Game>(registerGameScripts);
    game->setApp(std::make_unique<HeadlessAppServices>(game->appEventReport()));
    std::string error;
    ASSERT_TRUE(game->loadContent(FB_DSLR_CONTENT_DIR, error)) << error;
    ASSERT_TRUE(game->hasScene(3));
    game->start(3);
    player = std::make_unique<sim::Player>(*game, 60, out, err, "repair.txt");
    ASSERT_GT(steps.size(), 10u) << "the repair script was not found";
  }
  void TearDown() override {
    player.reset();
    game.reset();
    resetCoreState();
    resetShellState();
  }

  World& w() { return game->world(); }

  // Plays script lines; the sounds that started while they ran.
  std::vector<std::string> play(const std::string& script) {
    const size_t from = w().log().entries().size();
    const sim::ScriptResult parsed = sim::parseScript(script);
    EXPECT_FALSE(parsed.error) << (parsed.error ? parsed.error->message : "");
    if (auto failed = player->run(parsed.commands))
      ADD_FAILURE() << "line " << failed->line << ": " << failed->message << "\n" << err.str();
    return soundsSince(from);
  }
  std::vector<std::string> soundsSince(size_t from) {
    std::vector<std::string> sounds;
    const auto& entries = w().log().entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == LogKind::Sound) sounds.push_back(entries[i].text);
    return sounds;
  }
  // Plays the repair's steps up to (not including) the one named `until`.
  void playStepsBefore(const std::string& until) {
    for (const Step& s : steps) {
      if (s.name == until) return;
      play(s.script);
    }
    ADD_FAILURE() << "no step " << until;
  }
  double timeOf(LogKind kind, const std::string& text, size_t from = 0) {
    const auto& entries = w().log().entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == kind && entries[i].text == text) return entries[i].time;
    return -1;
  }
  GameObject& object(const std::string& path) {
    GameObject* o = w().findPath(path).get();
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool storedWatchKey() { return game->store().get("Smart Watch ", 0) == 1; }
};

constexpr double kFrame = 1.0 / 60;

TEST_F(DslrPlaythrough, RepairFromTheFirstScrewToTheSelectionScene) {
  using Sounds = std::vector<std::string>;
  const std::vector<std::pair<std::string, Sounds>> expected{
      {"boot", {}},
      {"screws", {"Nails Swipe", "Nails Swipe", "Nails Swipe", "Nails Swipe", "Task Complete"}},
      {"cover", {"Back Swipe"}},
      {"broken parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"new parts", {"AnyThing Place", "AnyThing Place", "AnyThing Place", "Task Complete"}},
      {"wires", {"AnyThing Place", "AnyThing Place"}},
      {"buffing", {"Task Complete", "Back Swipe", "Back Swipe"}},
      {"soldering", {"Task Complete", "Back Swipe", "Back Swipe"}},
      {"screws back", {"Back Swipe", "Back Swipe", "Back Swipe", "Back Swipe", "Task Complete"}},
      {"front", {"Nails Swipe"}},
      {"lens", {"Back Swipe", "Back Swipe", "Back Swipe"}},
      {"photo", {"Nails Swipe", "Nails Swipe", "Back Swipe", "Task Complete"}},
  };
  ASSERT_EQ(steps.size(), expected.size());
  size_t photoFrom = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    ASSERT_EQ(steps[i].name, expected[i].first);
    if (steps[i].name == "photo") photoFrom = w().log().entries().size();
    EXPECT_EQ(play(steps[i].script), expected[i].second) << "step " << steps[i].name;
    if (steps[i].name == "new parts") {
      EXPECT_EQ(object("Canvas/Caption").get<Text>()->text, "Lets Repair the Wire Connections");
    }
  }
  EXPECT_TRUE(w().log().lines(LogKind::Warning).empty()) << err.str();

  // The camera swings for 5 s, then half a second passes before the key is stored.
  const double pressed = timeOf(LogKind::Sound, "Back Swipe", photoFrom);
  EXPECT_NEAR(timeOf(LogKind::Sound, "Task Complete", photoFrom) - pressed, 5.0, kFrame);
  EXPECT_NEAR(timeOf(LogKind::Store, "Smart Watch =1") - pressed, 5.5, kFrame);
  EXPECT_TRUE(storedWatchKey());
  EXPECT_TRUE(object("Next Button").activeInHierarchy());
  EXPECT_FALSE(object("Settings/Settings Button").activeInHierarchy());

  EXPECT_EQ(play("tap DSLRManager.nextBtn\nwait 3\n"), Sounds{"Nails Swipe"});
  EXPECT_EQ(w().log().lines(LogKind::Scene).back(), "2");
  EXPECT_EQ(w().activeScene(), 2);
  // The smart watch can be chosen now; the mobile is still locked.
  EXPECT_TRUE(object("Canvas/Smart Watch ").get<UIButton>()->interactable);
  EXPECT_FALSE(object("Canvas/Smart Watch /Lock").activeSelf());
  EXPECT_FALSE(object("Canvas/Mobile").get<UIButton>()->interactable);
  EXPECT_TRUE(object("Canvas/Mobile/Lock").activeSelf());
}

TEST_F(DslrPlaythrough, HandlersAreSilentWhileTheSettingsPanelIsOpen) {
  play("wait 0.5\ntap \"Settings/Settings Button\"\n");
  ASSERT_TRUE(object("Settings/Panel").activeSelf());
  // A finger on a screw lands on the panel; the handlers, called as the buttons call them, do
  // nothing either.
  EXPECT_TRUE(play("tap DSLRManager.Nuts[0]\nwait 1\n").empty());
  const ObjectRef manager = w().findPath("DSLR Manager");
  const size_t from = w().log().entries().size();
  w().sendMessage(manager, "NutMoved", 1);
  for (const char* handler : {"SwitchToFront", "SwitchToTakePhoto", "CameraButton", "Next"})
    w().sendMessage(manager, handler);
  play("wait 1\n");
  EXPECT_TRUE(soundsSince(from).empty());
  EXPECT_TRUE(object("Camera Inside/Cover Screw 1").get<Collider>()->enabled());
  EXPECT_TRUE(object("Camera Inside/Cover Screw 2").get<Collider>()->enabled());
  EXPECT_TRUE(object("Photo View/Shutter Button").activeSelf());
  EXPECT_EQ(w().activeScene(), 3);

  EXPECT_EQ(play("tap \"Settings/Panel/Card/Close Button\"\n"), std::vector<std::string>{"Click"});
  EXPECT_EQ(play("tap DSLRManager.Nuts[0]\n"), std::vector<std::string>{"Nails Swipe"});
}

TEST_F(DslrPlaythrough, ThePanelOpenMidStepDelaysTheStepByTheTimeItStayedOpen) {
  playStepsBefore("photo");
  play("tap DSLRManager.TakePhotoSwitch\ntap DSLRManager.cameraBtn\n");
  const double pressedReal = w().realTime();
  const double pressedGame = w().gameTime();
  play("wait 2\ntap \"Settings/Settings Button\"\n");
  const double openedReal = w().realTime();
  play("wait 3\ntap \"Settings/Panel/Card/Close Button\"\n");
  const double openFor = w().realTime() - openedReal;
  ASSERT_GT(openFor, 3.0);
  while (!storedWatchKey() && w().realTime() < pressedReal + 20) player->step();
  ASSERT_TRUE(storedWatchKey());
  EXPECT_NEAR(w().realTime() - pressedReal, 5.5 + openFor, 2 * kFrame);
  // In game time, which stood still while the panel was open, nothing moved.
  EXPECT_NEAR(timeOf(LogKind::Store, "Smart Watch =1") - pressedGame, 5.5, 2 * kFrame);
}

TEST_F(DslrPlaythrough, TwoBrokenPartsPlacedWithinASecondAndAHalfChangeTheTraysTwice) {
  playStepsBefore("broken parts");
  play(
      "press DSLRManager.BrokenParts[0]\nwait 1\nmoveto DSLRManager.BrokenParts[0].myMainObj\n"
      "wait 0.1\nrelease\nwait 1.6\n");
  const size_t from = w().log().entries().size();
  play("deliver DSLRManager.BrokenParts[1]\ndeliver DSLRManager.BrokenParts[2]\n");
  const double lastPlaced = w().gameTime();
  while (timeOf(LogKind::Sound, "Task Complete", from) < 0 && w().gameTime() < lastPlaced + 3)
    player->step();
  const double firstChange = timeOf(LogKind::Sound, "Task Complete", from);
  ASSERT_GT(firstChange, 0);
  // The first change's new-parts tray has arrived; the second change sent it once more.
  while (w().gameTime() < firstChange + 2 + kFrame / 2) player->step();
  GameObject& newTray = object("New Parts Tray");
  EXPECT_NE(newTray.localPosition(), (Vec3{6.7f, 0, 0}));
  const std::vector<std::string> sounds = [&] {
    play("wait 3\n");
    return soundsSince(from);
  }();
  EXPECT_EQ(sounds, (std::vector<std::string>{"AnyThing Place", "AnyThing Place", "Task Complete",
                                              "Task Complete"}));
  EXPECT_EQ(newTray.localPosition(), (Vec3{6.7f, 0, 0}));
  EXPECT_EQ(object("Camera Inside/Parts Tray").localPosition(), (Vec3{15.55f, 0, 0}));
}

}  // namespace
}  // namespace fb::test
