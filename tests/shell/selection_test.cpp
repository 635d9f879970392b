// The selection scene: which gadgets are open, and its buttons.
#include "shell/store_keys.h"
#include "tests/shell/shell_scenes.h"

namespace fb::test {
namespace {

struct Selection : ShellScenes {
  void SetUp() override {
    ShellScenes::SetUp();
    w.store().set("AdsPopUp", 1);
    boot();
  }
  // Loads the scene directly, without the loading scene. Tests store their unlock values before
  // calling this, because the scene reads them when it starts.
  void open() {
    w.loadScene(2);
    frames(2);
  }
  // A gadget's object carries the same name as its store key, trailing blanks included. The
  // button's state and its lock picture must agree; the quotes in the failure text make such
  // blanks visible.
  bool unlocked(std::string_view key) {
    const std::string path = "Canvas/" + std::string(key);
    const bool interactable = at(path)->get<UIButton>()->interactable;
    EXPECT_EQ(interactable, !active(path + "/Lock")) << '"' << key << '"';
    return interactable;
  }
};

TEST_F(Selection, OnTheFirstStartOnlyTheDslrIsOpen) {
  open();
  // The DSLR is checked by itself because it is not among the unlock keys.
  EXPECT_TRUE(at("Canvas/DSLR")->get<UIButton>()->interactable);
  for (std::string_view key : store_keys::kUnlockKeys) EXPECT_FALSE(unlocked(key)) << key;
}

TEST_F(Selection, AnyNonZeroValueUnderTheExactKeyUnlocksTheGadget) {
  w.store().set("Game Console", 4);  // without the trailing blank: not the console's key
  w.store().set(store_keys::kMobile, 0);
  w.store().set(store_keys::kSmartWatch, 1);
  // Only zero means locked, so a negative value unlocks too.
  w.store().set(store_keys::kHeadPhone, -3);
  w.store().set(store_keys::kDroneCamera, 6);
  open();
  EXPECT_TRUE(unlocked(store_keys::kSmartWatch));
  EXPECT_FALSE(unlocked(store_keys::kMobile));
  // Nothing was stored for this key, which counts as locked.
  EXPECT_FALSE(unlocked(store_keys::kLaptop));
  EXPECT_FALSE(unlocked(store_keys::kGameConsole));
  EXPECT_TRUE(unlocked(store_keys::kHeadPhone));
  EXPECT_TRUE(unlocked(store_keys::kDroneCamera));
}

TEST_F(Selection, ALockedButtonDoesNothing) {
  open();
  w.log().clear();
  // The trailing blank is part of the object's name.
  tap("Canvas/Smart Watch ");
  frames(1);
  EXPECT_EQ(w.activeScene(), 2);
  EXPECT_TRUE(lines(LogKind::Sound).empty());
}

TEST_F(Selection, GadgetButtonsWorkEvenWithTheDragLockSet) {
  open();
  // Unlike the menu's handlers, which refuse while this lock is set, the gadget buttons ignore it.
  Settinghandler::isDrag = true;
  tap("Canvas/DSLR");
  EXPECT_EQ(count(LogKind::Sound, "LevelSelection"), 1u);
  // The target is already noted while the loading scene, 1, is still the active one.
  EXPECT_EQ(LoadingScene::sceneInd, 3);
  EXPECT_EQ(w.activeScene(), 1);
  finishLoading();
  EXPECT_EQ(w.activeScene(), 3);
}

TEST_F(Selection, AnOpenGadgetWhoseSceneIsNotBuiltKeepsTheSelection) {
  w.store().set(store_keys::kMobile, 2);  // scene 5 is not in this build
  open();
  w.log().clear();
  tap("Canvas/Mobile");
  seconds(1);
  EXPECT_EQ(w.activeScene(), 2);
  // The click sound is missing as well: a refused scene change leaves no sign of the press.
  EXPECT_TRUE(lines(LogKind::Sound).empty());
  EXPECT_TRUE(active("Canvas/Mobile"));
}

}  // namespace
}  // namespace fb::test
