// The page's probe finds objects by the names the browser tests send: unquoted paths (blanks
// and all) and script fields, with the simulator's messages when a name finds nothing.
#include "apps/web/web_references.h"

#include <gtest/gtest.h>

#include "apps/common/object_references.h"
#include "platform/scene/script_registry.h"
#include "platform/world.h"

namespace fb::web {
namespace {

class Hub : public Behaviour {
 public:
  ObjectRef lid;
  std::vector<ObjectRef> slots;
  int32_t taps = 0;
  void reflect(Reflect& r) override {
    r.field("lid", lid);
    r.field("slots", slots);
    r.field("taps", taps);
  }
};

class Part : public Behaviour {
 public:
  ObjectRef myMainObj;
  void reflect(Reflect& r) override { r.field("myMainObj", myMainObj); }
};

struct Bench : ::testing::Test {
  World w;
  ScriptRegistry scripts;
  ObjectRef slotA, slotB, part;
  void SetUp() override {
    scripts.add<Hub>("Hub");
    scripts.add<Part>("Part");
    ObjectRef tray = w.create("Tray");
    slotA = w.create("Slot A", tray);
    slotB = w.create("Slot B", tray);
    w.create("Smart Watch ", w.create("Canvas"));
    ObjectRef hub = w.create("Bench");
    auto& h = static_cast<Hub&>(*scripts.create("Hub", *hub));
    h.lid = w.create("Lid.Top");
    h.slots = {slotA, slotB};
    part = w.create("Part A");
    static_cast<Part&>(*scripts.create("Part", *part)).myMainObj = slotB;
  }
  std::string find(const char* reference) {
    std::string why;
    GameObject* o = findReferenced(w, reference, &why);
    return o ? objectPath(*o) : "error: " + why;
  }
};

TEST_F(Bench, NamesFindTheirObjectsOrSayWhatIsMissing) {
  const std::pair<const char*, const char*> cases[] = {
      {"Canvas/Smart Watch ", "Canvas/Smart Watch "},  // a trailing blank is part of the name
      {"Lid.Top", "Lid.Top"},                          // a dot in a path is no field
      {"Hub.slots[1]", "Tray/Slot B"},
      {"Hub.lid", "Lid.Top"},
      {"Part A", "Part A"},
      {"Tray/Slot C",
       "error: unknown object \"Tray/Slot C\" (nearest: \"Tray/Slot A\", "
       "\"Tray/Slot B\")"},
      {"Hub.slots[5]", "error: Hub.slots[5] is out of range (Hub.slots has 2 entries)"},
      {"Hub.slot[0]", "error: Hub has no field \"slot\" (nearest: \"slots\")"},
      {"Hub.taps", "error: Hub.taps is not an object reference"},
  };
  for (const auto& [reference, expected] : cases) EXPECT_EQ(find(reference), expected) << reference;
}

TEST_F(Bench, AnItemsOwnSpotIsReadFromItsScripts) {
  EXPECT_EQ(fieldObject(w, *part, "myMainObj"), slotB.get());
  EXPECT_EQ(fieldObject(w, *slotA, "myMainObj"), nullptr);
}

}  // namespace
}  // namespace fb::web
