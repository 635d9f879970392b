// The monkey's judge of log lines: the game's own texts pass, with the names and positions the
// scene gives them; anything else, and every warning but a gadget that is not built yet, fails.
#include <gtest/gtest.h>

#include <string>

#include "levels/dslr/drag_dslr.h"
#include "levels/dslr/dslr_manager.h"
#include "tests/monkey/game_texts.h"

namespace fb::monkey {
using namespace fb::dslr;
namespace {

struct Judge : ::testing::Test {
  World world;
  void SetUp() override {
    world.project().scenes = {"scenes/menu.json", "scenes/loading.json", "scenes/selection.json",
                              "scenes/dslr.json", ""};
    ObjectRef manager = world.create("DSLR Manager");
    ObjectRef socket = world.create("Red Wire Socket");
    world.create("Blue Wire Socket");
    manager->add<DSLRManager>().Arrayofthreads = {socket};
    ObjectRef cover = world.create("Back Cover");
    cover->add<Collider>();
    cover->add<Drag_DSLR>().itemWorking = ItemWorking::collision;
    ObjectRef part = world.create("Broken Chip");
    part->setLocalPosition({1, 2, 0});
    part->add<Drag_DSLR>().printPos = true;
  }
  std::string judge(LogKind kind, const std::string& text) {
    return logProblem(world, {kind, text, 0});
  }
};

TEST_F(Judge, TheGamesOwnTextsPass) {
  for (const char* text :
       {"indicator", "Soldering Parts", "Exit Button Pressed", "drag script Back Cover",
        "Red Wire Socket", "Back Cover", "(1.0, 2.0, 0.0)"})
    EXPECT_EQ(judge(LogKind::Game, text), "") << text;
  EXPECT_EQ(judge(LogKind::Warning, "scene 4 is not in the build; staying here"), "");
  EXPECT_EQ(judge(LogKind::Sound, "anything at all"), "");
}

TEST_F(Judge, EverythingElseFails) {
  for (const char* text : {"Sound Click not found", "drag script Nobody",
                           "drag script Broken Chip",  // it has no collider to enter with
                           "Blue Wire Socket",         // not one of the front switch's holders
                           "Broken Chip",              // not the back cover
                           "(1.0, 2.5, 0.0)", "indicator ", "debug 42", ""})
    EXPECT_NE(judge(LogKind::Game, text), "") << text;
  for (const char* text : {"empty or dead reference: tray",
                           "scene 3 is not in the build; staying here",  // it is built
                           "scene 12 is not in the build; staying here x"})
    EXPECT_NE(judge(LogKind::Warning, text), "") << text;
}

}  // namespace
}  // namespace fb::monkey
