// The laptop items' press and release reactions: what holding an item shows, and what letting
// go of it undoes.
#include "shell/settinghandler.h"
#include "tests/levels/laptop/laptop_fixture.h"

namespace fb::test {
using namespace fb::laptop;
namespace {

using LaptopItems = LaptopBench;

// A hint a held item shows or hides, and how it ends once the item is let go.
struct HintCase {
  const char* name;
  // The kind goes to both the held item and its spot, so a row always describes a matching pair.
  ItemType kind;
  // A pointer to member, so one test body can watch a different object of the controller in each
  // row; it is resolved against the bench's controller with level().*c.hint.
  ObjectRef LAPTOPManager::*hint;
  // startsShown is forced before the press and is also what must remain when the item has no spot.
  // In each row whileHeld is its opposite, so a press that changes nothing fails.
  bool startsShown, whileHeld, afterRelease;
};

class HintsOfAHeldItem : public LaptopBench, public ::testing::WithParamInterface<HintCase> {};

// Presses the same item twice: first with a spot assigned, then with the spot cleared. The pointer
// does not move between press and release, so the item is let go at its own place, 8 units from
// the spot, and the release is checked without a drop.
TEST_P(HintsOfAHeldItem, FollowThePressAndTheRelease) {
  const HintCase& c = GetParam();
  const ObjectRef spotObject = spot("Its Spot", {-4, -2}, c.kind).object().ref();
  ObjectRef hint = level().*c.hint;
  // Sets the state by hand because the bench shows the ring hint and hides the others, which is
  // not what each row starts from: LidIndicator, for example, has to be shown for Lens but hidden
  // for NewLens.
  hint->setActive(c.startsShown);
  const ObjectRef held =
      item("Held", {4, -2}, c.kind, ItemWorking::notDefine, spotObject).object().ref();
  frames(1);
  pointer({4, -2}, true);
  EXPECT_EQ(hint->activeSelf(), c.whileHeld) << c.name;
  pointer({4, -2}, false);
  EXPECT_EQ(hint->activeSelf(), c.afterRelease) << c.name;

  // Without a spot of its own the item changes no hint.
  hint->setActive(c.startsShown);
  // The spot object stays in the scene; it is the empty reference on the item that must stop the
  // hint from changing.
  held->get<Drag_LAPTOP>()->myMainObj = {};
  // The second press aims at the same point, so time passes first for whatever the release set
  // going.
  seconds(0.6f);
  pointer({4, -2}, true);
  EXPECT_EQ(hint->activeSelf(), c.startsShown) << c.name;
  pointer({4, -2}, false);
}

// CamerBack, Lens and RemoveDisplay have two rows because their press hides one hint and shows
// another. The releases differ too: the ring of CamerBack stays hidden and its arrow stays shown,
// while Lens gets its LidIndicator back and loses its arrow. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HintsOfAHeldItem,
    ::testing::Values(
        HintCase{"CamerBack", ItemType::CamerBack, &LAPTOPManager::indicator, true, false, false},
        HintCase{"CamerBackArrow", ItemType::CamerBack, &LAPTOPManager::ArrowIndicator, false, true,
                 true},
        HintCase{"RedWire", ItemType::RedWire, &LAPTOPManager::smallArrow, false, true, false},
        HintCase{"BlueWire", ItemType::BlueWire, &LAPTOPManager::smallLeftArrow, false, true,
                 false},
        HintCase{"Lens", ItemType::Lens, &LAPTOPManager::LidIndicator, true, false, true},
        HintCase{"LensArrow", ItemType::Lens, &LAPTOPManager::camArrow, false, true, false},
        HintCase{"NewLens", ItemType::NewLens, &LAPTOPManager::LidIndicator, false, true, false},
        HintCase{"NewProtector", ItemType::NewProtector, &LAPTOPManager::ArrowIndicator, false,
                 true, false},
        HintCase{"Belts", ItemType::Belts, &LAPTOPManager::ssDArrow, false, true, false},
        HintCase{"RemoveDisplay", ItemType::RemoveDisplay, &LAPTOPManager::LidIndicator, true,
                 false, true},
        HintCase{"RemoveDisplayArrow", ItemType::RemoveDisplay, &LAPTOPManager::camArrow, false,
                 true, false},
        HintCase{"plate", ItemType::plate, &LAPTOPManager::ArrowIndicator, false, true, false},
        HintCase{"newPlate", ItemType::newPlate, &LAPTOPManager::plateIndic, false, true, false},
        HintCase{"greese", ItemType::greese, &LAPTOPManager::plateIndic, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The slot's sprite, collider and animator are switched off first, so the press has to turn on
// each of the three and the release has to turn each off again.
TEST_F(LaptopItems, ANewKeyPressedAndLetGoShowsThenHidesItsSlot) {
  CollisionLaptop& slot = spot("Key Slot", {-4, 2}, ItemType::NewKeys);
  const ObjectRef s = slot.object().ref();
  slot.object().get<Sprite>()->visible = false;
  slot.object().get<Collider>()->setEnabled(false);
  slot.object().get<Animator>()->setEnabled(false);
  item("New Key", {4, -2}, ItemType::NewKeys, ItemWorking::NewKeysColl, s);
  frames(1);
  pointer({4, -2}, true);
  EXPECT_TRUE(colliderOn(s));
  EXPECT_TRUE(s->get<Sprite>()->visible);
  EXPECT_TRUE(s->get<Animator>()->enabled());
  pointer({4, -2}, false);
  EXPECT_FALSE(colliderOn(s));
  EXPECT_FALSE(s->get<Sprite>()->visible);
  EXPECT_FALSE(s->get<Animator>()->enabled());
}

// Gives a tool a holder with three children: two with stopped animators and one with none. A press
// that starts the hints must therefore cope with a child that has nothing to run.
struct ToolHints : LaptopBench {
  ObjectRef hints;
  void SetUp() override {
    LaptopBench::SetUp();
    hints = thing("Spots");
    for (int i = 0; i < 2; ++i) thing("Spot", {}, hints)->add<Animator>().setEnabled(false);
    thing("Plain Spot", {}, hints);  // without an animator: skipped
  }
  // True when no child has a stopped animator; children without one do not count. False means that
  // at least one is stopped, not that both are.
  bool hintsRunning() {
    for (const ObjectRef& child : hints->children())
      if (const auto* a = child->get<Animator>(); a && !a->enabled()) return false;
    return true;
  }
  // Each tool stands at {4, -2}, the point the tests press, and has no spot unless one is passed
  // in.
  Drag_LAPTOP& tool(ItemType kind, ObjectRef mainObj = {}) {
    Drag_LAPTOP& t = item("Tool", {4, -2}, kind, ItemWorking::notDefine, mainObj);
    t.IndicatorAnim = hints;
    return t;
  }
};

// The remover's own animator and the hint animators end differently: letting go stops the hints
// but leaves the remover running.
TEST_F(ToolHints, TheKeyRemoverKeepsWorkingAfterItIsLetGo) {
  Drag_LAPTOP& remover = tool(ItemType::keyRemover);
  remover.object().add<Animator>().setEnabled(false);
  frames(1);
  pointer({4, -2}, true);
  EXPECT_TRUE(remover.object().get<Animator>()->enabled());
  EXPECT_TRUE(hintsRunning());
  pointer({4, -2}, false);
  EXPECT_TRUE(remover.object().get<Animator>()->enabled());
  EXPECT_FALSE(hintsRunning());
}

TEST_F(ToolHints, BufferAndRustRemoverHintOnlyWithASpotWhileTheSolderingGunAlwaysDoes) {
  // One spot serves the buffer and the rust remover alike, although its type is Buffer: the cases
  // differ in whether a spot is assigned, not in whether it matches.
  const ObjectRef someSpot = spot("Spot", {-4, 2}, ItemType::Buffer).object().ref();
  struct Case {
    ItemType kind;
    ObjectRef mainObj;
    bool hints;
  };
  for (const Case& c :
       {Case{ItemType::Buffer, {}, false}, Case{ItemType::RustRemover, {}, false},
        Case{ItemType::SolderingGun, {}, true}, Case{ItemType::Buffer, someSpot, true},
        Case{ItemType::RustRemover, someSpot, true}}) {
    Drag_LAPTOP& t = tool(c.kind, c.mainObj);
    // The reference is taken while the tool exists, since it is needed to destroy the object at
    // the end of the round.
    const ObjectRef o = t.object().ref();
    frames(1);
    pointer({4, -2}, true);
    EXPECT_EQ(hintsRunning(), c.hints) << static_cast<int>(c.kind);
    pointer({4, -2}, false);
    EXPECT_FALSE(hintsRunning());
    // The next tool is built at the same point, so this one has to be gone before the following
    // press.
    w.destroy(o);
    frames(1);
  }
}

TEST_F(LaptopItems, ABrokenPartPressedUnderTheDragLockShowsNothingAndLeavesTheTray) {
  CollisionLaptop& slot = spot("Slot", {-4, 2}, ItemType::brokenParts);
  slot.object().get<Collider>()->setEnabled(false);
  slot.object().get<Sprite>()->visible = false;
  item("Broken Part", {4, -2}, ItemType::brokenParts, ItemWorking::BrokenTrayParts,
       slot.object().ref());
  frames(1);
  // The lock is a static of Settinghandler, not part of the bench, so the test clears it itself
  // before pressing again.
  Settinghandler::isDrag = true;
  pointer({4, -2}, true);
  // Longer than the 1.1 s in which the unlocked press below brings the tray in, so a slide started
  // under the lock would have shown by now.
  seconds(1.2f);
  EXPECT_FALSE(colliderOn(slot.object().ref()));
  EXPECT_EQ(level().brokenTray->localPosition(), (Vec3{15.55f, 0, 0}));
  pointer({4, -2}, false);
  Settinghandler::isDrag = false;
  pointer({4, -2}, true);
  EXPECT_TRUE(colliderOn(slot.object().ref()));
  seconds(1.1f);
  // The tray has gone from x 15.55 to 6.69, which shows that the lock, and not the setup, held it
  // back before.
  EXPECT_EQ(level().brokenTray->localPosition(), (Vec3{6.69f, 0, 0}));
}

}  // namespace
}  // namespace fb::test
