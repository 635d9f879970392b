/*
 * Builds content packs in memory and checks that readPack returns their files in order, or refuses
 * damaged bytes and unsafe paths with an error text. A second group gives LaterContent a list of
 * packs and paths, then marks packs as arrived and checks what each scene still waits for.
 */
#include "platform/device/web/content_packs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fb::web {
namespace {

// A pack as web/cmake/split_content.mjs writes it.
std::string pack(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string out = "FBPK";
  // Lowest byte first whatever the host's byte order: 3 becomes 03 00 00 00.
  const auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  u32(static_cast<uint32_t>(files.size()));
  // The whole table of paths and sizes precedes any contents, so a file's bytes start after the
  // sizes of those before it.
  for (const auto& [path, bytes] : files) {
    out += static_cast<char>(path.size() & 0xff);
    out += static_cast<char>(path.size() >> 8);
    out += path;
    u32(static_cast<uint32_t>(bytes.size()));
  }
  for (const auto& file : files) out += file.second;
  return out;
}

TEST(ContentPacks, ReadsEveryFileInOrder) {
  const std::string bytes =
      pack({{"scenes/dslr.json", "{}"}, {"art/dslr/a.svg", "<svg/>"}, {"e", ""}});
  std::string error;
  const auto files = readPack(bytes, &error);
  ASSERT_TRUE(files) << error;
  ASSERT_EQ(files->size(), 3u);
  EXPECT_EQ((*files)[0].path, "scenes/dslr.json");
  EXPECT_EQ((*files)[0].bytes, "{}");
  EXPECT_EQ((*files)[1].bytes, "<svg/>");
  EXPECT_EQ((*files)[2].bytes, "");
}

TEST(ContentPacks, RefusesDamagedOrUnsafePacks) {
  const std::string good = pack({{"scenes/a.json", "abc"}});
  // The good pack is 4 + 4 + 2 + 13 + 4 + 3 = 30 bytes: cutting at 12 leaves two letters of the
  // path, cutting at 29 loses the last content byte. The huge count is 0x7fffffff with no table
  // behind it.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another kind of file", "PK\3\4" + good.substr(4)},
      {"cut inside the table", good.substr(0, 12)},
      {"cut inside a file", good.substr(0, good.size() - 1)},
      {"bytes after the last file", good + "x"},
      {"a count far past the bytes", pack({}).substr(0, 4) + std::string("\xff\xff\xff\x7f", 4)},
      {"a path up and out", pack({{"../x", ""}})},
      {"an absolute path", pack({{"/etc/x", ""}})},
      {"an empty part", pack({{"art//x", ""}})},
      {"a dot part", pack({{"art/./x", ""}})},
      {"a backslash", pack({{"art\\..\\x", ""}})},
      {"an empty path", pack({{"", ""}})},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message from an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(readPack(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ContentPacks, LevelsWaitForTheirPackAndTheSounds) {
  LaterContent later;
  later.parse(
      "sounds sounds/sfx/click.ogg\n"
      "sounds sounds/music/level.ogg\n"
      "dslr scenes/dslr.json\n"
      "dslr art/dslr/a.svg\n"
      "watch scenes/watch.json\r\n"
      "\n"
      "nospace\n");
  // Packs keep the order of their first line, and the blank line and the one without a space add
  // none.
  EXPECT_EQ(later.pending(), (std::vector<std::string>{"sounds", "dslr", "watch"}));
  EXPECT_EQ(later.laterSounds(), (std::vector<std::string>{"music/level", "sfx/click"}));
  // The menu's scene is in the first download: it waits for nothing.
  EXPECT_TRUE(later.missingFor("scenes/menu.json").empty());
  // The scene's own pack comes before the sounds, unlike in the list.
  EXPECT_EQ(later.missingFor("scenes/dslr.json"), (std::vector<std::string>{"dslr", "sounds"}));

  later.arrived("dslr");
  EXPECT_EQ(later.missingFor("scenes/dslr.json"), (std::vector<std::string>{"sounds"}));
  later.arrived("sounds");
  EXPECT_TRUE(later.missingFor("scenes/dslr.json").empty());
  EXPECT_TRUE(later.laterSounds().empty());
  // Found although its line ended in \r\n.
  EXPECT_EQ(later.missingFor("scenes/watch.json"), (std::vector<std::string>{"watch"}));
  EXPECT_EQ(later.pending(), (std::vector<std::string>{"watch"}));
}

TEST(ContentPacks, SoundIdsComeFromTheSoundsFolder) {
  EXPECT_EQ(soundIdOf("sounds/sfx/click.ogg"), "sfx/click");
  EXPECT_EQ(soundIdOf("sounds/music/menu.wav"), "music/menu");
  // The extension is dropped whatever it is.
  EXPECT_EQ(soundIdOf("sounds/music/level.txt"), "music/level");
  EXPECT_EQ(soundIdOf("art/sounds/x.ogg"), "");
  EXPECT_EQ(soundIdOf("sounds/README.md"), "");
}

}  // namespace
}  // namespace fb::web
