#pragma once
// The web build's content in parts: the first download holds what the menu draws and plays,
// and the rest comes in packs (the sounds, each level's scenes and art) fetched while the menu
// shows. The first download lists what is still to come ("later.txt": one "<pack> <path>" a
// line), so the game knows which scenes must wait and which sounds are not there yet.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fb::web {

// One file of a pack: its path under the content folder and its bytes (inside the pack).
struct PackFile {
  std::string path;
  std::string_view bytes;
};

// A pack is "FBPK", a little-endian u32 count, per file a u16 path length, the path and a u32
// size, then the files' bytes in the same order. Paths are relative, '/'-separated, with no
// empty, "." or ".." part: a pack never writes outside the content folder. Nothing on error.
std::optional<std::vector<PackFile>> readPack(std::string_view pack, std::string* error);

// Whether `path` is a relative path a pack may write (see readPack).
bool safePackPath(std::string_view path);

class LaterContent {
 public:
  // Reads the list; lines that are not "<pack> <path>" are skipped.
  void parse(std::string_view list);

  // The packs still to come, in the list's order (the order they are fetched in).
  const std::vector<std::string>& pending() const { return pending_; }
  bool isPending(const std::string& pack) const;
  // The pending pack that brings `path`, or empty.
  std::string packOf(const std::string& path) const;
  // The pending packs a scene file waits for: the one that brings it and, for a scene that
  // comes in a pack (a level), every one that brings sounds, which its objects may name.
  std::vector<std::string> missingFor(const std::string& sceneFile) const;
  // The sound ids ("sfx/click") that pending packs bring.
  std::vector<std::string> laterSounds() const;

  // A pack arrived (or will never come): it is no longer pending.
  void arrived(const std::string& pack);

 private:
  std::vector<std::string> pending_;
  std::map<std::string, std::string> packOf_;  // path -> pack
};

// "sounds/sfx/click.ogg" -> "sfx/click"; empty for a path that is not a sound (an Ogg or WAV
// file, or a sound description, .txt, which the game makes the sound from).
std::string soundIdOf(const std::string& path);

}  // namespace fb::web
