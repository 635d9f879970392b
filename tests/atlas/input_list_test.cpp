/*
 * Parses literal atlas input lists and id=path arguments and compares the ids and paths that come
 * out. Malformed input must throw std::runtime_error.
 */
#include "tools/atlas/input_list.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fb::atlas {
namespace {

TEST(InputList, ReadsIdTabPathLines) {
  const auto inputs = parseInputList(
      "# sprites\n\nmenu/play_button\tart-png/menu/play button.png\r\ncommon/white\tw.png",
      "l.txt");
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].id, "menu/play_button");
  EXPECT_EQ(inputs[0].path, "art-png/menu/play button.png");
  EXPECT_EQ(inputs[1].path, "w.png");
}

TEST(InputList, MalformedLineIsNamedByFileAndLine) {
  // The first line of each text is good and the second is bad: no tab, an empty id, an empty path.
  // Expecting 2 therefore also fixes that lines count from 1.
  for (const char* text : {"a\tb.png\nno tab here\n", "a\tb.png\n\tb.png\n", "a\tb.png\nid\t\n"}) {
    try {
      parseInputList(text, "images.txt");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("images.txt:2:"), std::string::npos) << e.what();
    }
  }
}

TEST(InputList, CommandLinePairs) {
  // The first = splits id from path, so the path may hold another.
  const InputImage in = parseInputArgument("fx/spark=a=b.png");
  EXPECT_EQ(in.id, "fx/spark");
  EXPECT_EQ(in.path, "a=b.png");
  EXPECT_THROW(parseInputArgument("=x.png"), std::runtime_error);
  EXPECT_THROW(parseInputArgument("fx/spark"), std::runtime_error);
}

}  // namespace
}  // namespace fb::atlas
