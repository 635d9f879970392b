#pragma once
// The content that comes after the first download: the page fetches a pack when the game asks
// for it (one at a time once the menu shows, the one a waiting scene needs first) and hands it
// over; the files go into the content folder, the sounds into the audio library.
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/web/content_packs.h"
#include "platform/world.h"

namespace fb::web {

class WebContent {
 public:
  WebContent(World& world, std::string contentDir);

  // Reads the list of what is still to come (none: everything is in the first download) and
  // stands in a silent clip for each sound still to come, so scenes naming it build; the real
  // sound replaces it when it arrives. Before the game loads its content.
  void readList();

  // Whether scene `index` can be built now: its file is here, and for a scene that came in a
  // pack, the sounds it may name too. Otherwise the first pack it waits for is asked for.
  bool sceneHere(int index);

  // Asks the page for the next pack still to come, unless one is on its way.
  void fetchMore();

  // The page brought a pack (or could not): false when the pack was unusable.
  bool arrived(const std::string& name, std::string_view bytes);
  void failed(const std::string& name);

  bool allHere() const { return later_.pending().empty(); }

 private:
  void ask(const std::string& pack);

  World& world_;
  std::string contentDir_;
  LaterContent later_;
  std::vector<std::string> asked_;  // on their way
};

}  // namespace fb::web
