// fixbench-sim --clarity on small scenes with art of their own: each case puts one thing the
// player would stumble on before a gesture, and the check must name it (and only it).
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "apps/sim/sim_run.h"
#include "tests/sim/fixture_scripts.h"

namespace fb::sim {
namespace {

namespace fs = std::filesystem;

// A page of three 16 x 16 images: solid, solid with a notch 8 wide cut down from the top edge to
// below the middle, and a ring (a 3-texel border).
void writePage(const fs::path& path) {
  // Three 16-texel cells side by side make the 48 x 16 page; the rectangles in atlas.json must
  // match this layout.
  constexpr int kW = 48, kH = 16;
  std::vector<unsigned char> rgba(kW * kH * 4, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // The column picks the cell and the place inside it: x = 21 gives image 1, u = 5, which is
      // inside the notch for rows 0 to 11.
      const int image = x / 16, u = x % 16;
      // Columns 4 to 11 and rows 0 to 11 are clear, so the centre of the image, near texel (8, 8),
      // has no art, and the gap is open at the top edge.
      const bool notch = u >= 4 && u < 12 && y < 12;
      // The ring is clear in its centre too, but there the gap is closed in on all four sides.
      const bool border = u < 3 || u >= 13 || y < 3 || y >= 13;
      const bool opaque = image == 0 || (image == 1 && !notch) || (image == 2 && border);
      unsigned char* p = &rgba[static_cast<size_t>((y * kW + x) * 4)];
      // Clear texels get the same grey as solid ones, so alpha alone tells art from no art.
      p[0] = p[1] = p[2] = 200;
      p[3] = opaque ? 255 : 0;
    }
  }
  // ASSERT_TRUE returns from the enclosing function and so needs one that returns void; it could
  // not stand directly in the constructor that calls this.
  ASSERT_TRUE(stbi_write_png(path.c_str(), kW, kH, 4, rgba.data(), kW * 4));
}

// Content with the fixture's menu and one scene made of `objects` (JSON object texts).
class ClarityContent {
 public:
  // The object texts are pasted in after the Bench entry and its comma, so they must be non-empty
  // and separated by commas, with none at the end.
  explicit ClarityContent(const std::string& objects) {
    // The process id keeps test processes running side by side apart, and the counter keeps apart
    // the contents made within one process.
    dir_ = fs::temp_directory_path() /
           ("fb-clarity-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "sounds");
    // The list order gives the scene numbers: menu is 0 and bench is 1, the one that check()
    // starts. Each unnamed stream closes at the end of its statement, so the file is complete
    // before the simulator reads it.
    std::ofstream(dir_ / "project.json") << R"({"scenes": ["scenes/menu.json", "scenes/bench.json"],
              "layers": ["Background", "Default", "Items", "Hints", "Foreground"]})";
    fs::copy_file(fs::path(FB_SIM_FIXTURE_CONTENT) / "scenes/menu.json", dir_ / "scenes/menu.json");
    // "t/pad" and "fx/ring" are the same texels under two names, one used for a tap target and the
    // other for a hint.
    std::ofstream(dir_ / "atlas.json") << R"({"pages": ["atlas0.png"], "images": {
        "t/solid": {"page": 0, "x": 0, "y": 0, "w": 16, "h": 16},
        "t/notched": {"page": 0, "x": 16, "y": 0, "w": 16, "h": 16},
        "t/pad": {"page": 0, "x": 32, "y": 0, "w": 16, "h": 16},
        "fx/ring": {"page": 0, "x": 32, "y": 0, "w": 16, "h": 16}}})";
    writePage(dir_ / "atlas0.png");
    std::ofstream(dir_ / "scenes/bench.json") << R"({"version": 1, "objects": [
        {"name": "Bench", "scripts": [{"class": "FixtureBench", "tray": "Bench", "parts": ["Bench"]}]},
        )" + objects + "]}";
  }
  ~ClarityContent() { fs::remove_all(dir_); }
  std::string dir() const { return dir_.string(); }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
};

struct Checked {
  int code = -1;
  std::string err;
};

// Runs the script against the content in this process and returns the exit code with the error
// text, where the findings are looked for; standard output is dropped.
Checked check(const ClarityContent& content, const std::string& script, Vec2 screen,
              SafeArea safe = {}) {
  SimOptions options;
  options.scriptName = "t.txt";
  options.contentDir = content.dir();
  options.clarity = true;
  options.screen = screen;
  options.safeArea = safe;
  std::ostringstream out, err;
  Checked c;
  c.code = runSim(options, "start 1\n" + script, out, err, test::registerFixtureScripts);
  c.err = err.str();
  return c;
}

// A one-unit square of art that takes taps, at (x, y).
std::string tapTarget(const std::string& name, float x, float y,
                      const std::string& image = "t/solid", float size = 1) {
  // Position and size are in scene units, with the position at the centre: x = 8.5 with size 1
  // spans 8 to 9.
  std::ostringstream o;
  o << R"({"name": ")" << name << R"(", "position": [)" << x << ", " << y
    << R"(], "sprite": {"image": ")" << image << R"(", "size": [)" << size << ", " << size
    << R"(]}, "collider": {}, "scripts": [{"class": "FixtureTap"}]})";
  return o.str();
}

struct Case {
  const char* name;
  std::string objects;
  std::string script;
  SafeArea safe;
  const char* finding;  // null: none
};

TEST(SimClarity, NamesWhatThePlayerWouldStumbleOn) {
  const std::string part = R"({"name": "Part", "position": [4, 3], "sprite": {"image": "t/solid",
      "size": [1, 1], "layer": "Items"}, "collider": {}, "scripts": [{"class": "FixtureDrag"}]})";
  const std::string slot = R"({"name": "Slot", "position": [0, -2], "sprite": {"image": "t/solid",
      "size": [1.2, 1.2]}, "collider": {"trigger": true}, "scripts": [{"class": "FixtureSlot"}]})";
  // The lid has neither collider nor script, so it is in the way only as art. At 2 x 2 it covers
  // the whole 1.2 x 1.2 slot at the same position, and order 10 draws it on top.
  const std::string lid = R"({"name": "Lid", "position": [0, -2], "sprite": {"image": "t/solid",
      "size": [2, 2], "order": 10}})";
  const std::string ring = R"({"name": "Ring", "position": [3, 0], "sprite": {"image": "fx/ring",
      "size": [2, 2], "layer": "Hints"}})";
  const std::string caption = R"({"name": "UI", "canvas": true, "children": [{"name": "Caption",
      "position": [0, 400], "text": {"text": "Put the part in", "size": 56}}]})";
  const std::string gear = R"({"name": "UI", "canvas": true, "children": [{"name": "Gear",
      "position": [860, 442], "sprite": {"image": "t/solid", "size": [140, 140]},
      "button": {"target": "Bench", "method": "Reset"}}]})";
  // Cases that move the lid or ring cut the position out of its JSON and put another in; the 7 and
  // 6 are the lengths of "[0, -2]" and "[3, 0]", so a changed position in those texts needs the
  // same change here. The pad and the notched lamp are both pressed where their art is clear, yet
  // only the notch is a finding.
  const Case cases[] = {
      {"clear", tapTarget("Lamp", 0, 0), "tap Lamp\n", {}, nullptr},
      {"covered",
       tapTarget("Lamp", 0, 0) + "," + lid.substr(0, lid.find("[0, -2]")) + "[0, 0]" +
           lid.substr(lid.find("[0, -2]") + 7),
       "tap Lamp\n",
       {},
       "t.txt:2: clarity: the press on \"Lamp\" at (0.00, 0.00) lands on \"Lid\", drawn over it"},
      {"a pad pressed in its middle",
       tapTarget("Lamp", 0, 0, "t/pad", 2),
       "tap Lamp\n",
       {},
       nullptr},
      {"a notch under the finger",
       tapTarget("Lamp", 0, 0, "t/notched", 2),
       "tap Lamp\n",
       {},
       "t.txt:2: clarity: the press on \"Lamp\" at (0.00, 0.00): its art is not drawn there"},
      {"cut by the edge",
       tapTarget("Lamp", 8.5, 0),
       "tap Lamp\n",
       {},
       "clarity: \"Lamp\", touched, is cut by the edge of the picture"},
      {"in the safe area",
       tapTarget("Lamp", -8, 0),
       "tap Lamp\n",
       {.left = 100},
       "clarity: \"Lamp\", touched, reaches into the safe-area margin"},
      {"ring on nothing",
       tapTarget("Lamp", -3, 0) + "," + ring,
       "tap Lamp\n",
       {},
       "clarity: the hint \"Ring\" at (3.00, 0.00) marks nothing, which cannot be pressed now"},
      {"ring on the lamp", tapTarget("Lamp", 3, 0) + "," + ring, "tap Lamp\n", {}, nullptr},
      {"ring on the slot while the part is held",
       part + "," + slot + "," + ring.substr(0, ring.find("[3, 0]")) + "[0, -2]" +
           ring.substr(ring.find("[3, 0]") + 6),
       "deliver Part\n",
       {},
       nullptr},
      {"slot under a lid",
       part + "," + slot + "," + lid,
       "deliver Part\n",
       {},
       "t.txt:2: clarity: \"Slot\", where \"Part\" is let go at (0.00, -2.00), is hidden under "
       "\"Lid\""},
      {"caption after its step",
       part + "," + slot + "," + caption,
       "deliver Part\nwait 1.2\ntap Part\n",
       {},
       "t.txt:4: clarity: the caption \"Put the part in\" is still up after its step is done"},
  };
  for (const Case& c : cases) {
    // One content serves both screens of a case; its folder is deleted when the case's turn ends.
    const ClarityContent content(c.objects);
    // The same findings on a wide screen and on a 4:3 one, where the picture is letterboxed.
    for (Vec2 screen : {Vec2{1700, 960}, Vec2{1024, 768}}) {
      const Checked r = check(content, c.script, screen, c.safe);
      const std::string where = std::string(c.name) + " on " + std::to_string(int(screen.x));
      // A clear case must both exit with kSimOk and print no "clarity:" at all. The continue also
      // keeps the null finding away from the find() below.
      if (!c.finding) {
        EXPECT_EQ(r.code, kSimOk) << where << "\n" << r.err;
        EXPECT_EQ(r.err.find("clarity:"), std::string::npos) << where << "\n" << r.err;
        continue;
      }
      EXPECT_EQ(r.code, kSimUnclear) << where << "\n" << r.err;
      // The finding is matched as a part of the error text, so a case may leave out the "t.txt:N:"
      // in front.
      EXPECT_NE(r.err.find(c.finding), std::string::npos) << where << "\n" << r.err;
    }
  }
}

}  // namespace
}  // namespace fb::sim
