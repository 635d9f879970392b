/*
 * Unpacks a content pack held in memory and keeps track of which listed packs are still to come.
 * The reader takes the whole table first and then slices out each file's bytes without copying
 * them, giving up at the first thing that does not fit. The tracker fills a path-to-pack map and a
 * pending list from the text list; an arrival shortens only the pending list, so lookups check a
 * pack found in the map against it.
 */
#include "platform/device/web/content_packs.h"

#include <algorithm>

namespace fb::web {
namespace {

// Little-endian reads that never pass the end: false when too few bytes are left.
struct Cursor {
  std::string_view bytes;
  size_t at = 0;

  // `at` never passes bytes.size(), so the subtraction cannot wrap, whereas `at + count` might. A
  // failed take leaves both `at` and `out` as they were.
  bool take(size_t count, std::string_view& out) {
    if (bytes.size() - at < count) return false;
    out = bytes.substr(at, count);
    at += count;
    return true;
  }
  bool u16(uint32_t& out) {
    std::string_view b;
    if (!take(2, b)) return false;
    // Through uint8_t first: where char is signed, a byte of 0x80 or more would otherwise spread
    // its sign into the higher bits.
    out = static_cast<uint8_t>(b[0]) | static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 8;
    return true;
  }
  bool u32(uint32_t& out) {
    std::string_view b;
    if (!take(4, b)) return false;
    out = 0;
    for (int i = 3; i >= 0; --i) out = out << 8 | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return true;
  }
};

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool safePackPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // `<=` gives a trailing slash its empty last part: for "a/", start reaches 2, the size, and the
  // path is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// The returned bytes are views into `pack`, which must outlive them; the paths are copies. `error`
// may be null.
std::optional<std::vector<PackFile>> readPack(std::string_view pack, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<std::vector<PackFile>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  Cursor in{pack};
  std::string_view magic;
  if (!in.take(4, magic) || magic != "FBPK") return fail("not a content pack");
  uint32_t count = 0;
  if (!in.u32(count)) return fail("the pack ends inside its table");
  std::vector<PackFile> files;
  std::vector<uint32_t> sizes;
  // Nothing is reserved from `count`, so a huge count in a short pack just fails at the first
  // entry that is not there.
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t length = 0, size = 0;
    std::string_view path;
    if (!in.u16(length) || !in.take(length, path) || !in.u32(size))
      return fail("the pack ends inside its table");
    if (!safePackPath(path)) return fail("the pack names a path outside its folder");
    files.push_back({std::string(path), {}});
    sizes.push_back(size);
  }
  for (size_t i = 0; i < files.size(); ++i)
    if (!in.take(sizes[i], files[i].bytes)) return fail("the pack ends inside " + files[i].path);
  if (in.at != pack.size()) return fail("the pack has bytes after its last file");
  return files;
}

void LaterContent::parse(std::string_view list) {
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t space = line.find(' ');
    // The first space splits the line, so a path may hold spaces: "a b c" is pack "a", path "b c".
    if (space == 0 || space == std::string_view::npos || space + 1 == line.size()) continue;
    const std::string pack(line.substr(0, space));
    packOf_[std::string(line.substr(space + 1))] = pack;
    if (std::find(pending_.begin(), pending_.end(), pack) == pending_.end())
      pending_.push_back(pack);
  }
}

bool LaterContent::isPending(const std::string& pack) const {
  return std::find(pending_.begin(), pending_.end(), pack) != pending_.end();
}

std::string LaterContent::packOf(const std::string& path) const {
  auto found = packOf_.find(path);
  return found != packOf_.end() && isPending(found->second) ? found->second : std::string();
}

std::vector<std::string> LaterContent::missingFor(const std::string& sceneFile) const {
  std::vector<std::string> missing;
  auto own = packOf_.find(sceneFile);
  // Judged by the map, not by pending_: a level whose own pack has arrived still waits for the
  // sound packs.
  if (own == packOf_.end()) return missing;  // in the first download
  const auto add = [&missing, this](const std::string& pack) {
    if (isPending(pack) && std::find(missing.begin(), missing.end(), pack) == missing.end())
      missing.push_back(pack);
  };
  add(own->second);
  for (const auto& [path, pack] : packOf_)
    if (!soundIdOf(path).empty()) add(pack);
  return missing;
}

std::vector<std::string> LaterContent::laterSounds() const {
  std::vector<std::string> ids;
  // Goes in path order; an id listed with two extensions appears twice.
  for (const auto& [path, pack] : packOf_) {
    std::string id = soundIdOf(path);
    if (!id.empty() && isPending(pack)) ids.push_back(std::move(id));
  }
  return ids;
}

void LaterContent::arrived(const std::string& pack) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), pack), pending_.end());
}

std::string soundIdOf(const std::string& path) {
  constexpr std::string_view folder = "sounds/";
  if (path.compare(0, folder.size(), folder) != 0) return {};
  for (std::string_view ext : {".ogg", ".wav", ".txt"})
    if (endsWith(path, ext))
      return path.substr(folder.size(), path.size() - folder.size() - ext.size());
  return {};
}

}  // namespace fb::web
