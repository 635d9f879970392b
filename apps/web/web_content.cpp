/*
 * Tracks the content packs still to come and unpacks each one the page brings. readList() fills
 * later_ with what is pending; sceneHere() and fetchMore() then ask the page for packs, and the
 * page's answer comes back through arrived() or failed(). asked_ holds the requests without an
 * answer yet, while later_ decides whether a scene can be built.
 */
#include "apps/web/web_content.h"

#include <algorithm>
#include <filesystem>

#include "apps/web/web_page.h"
#include "platform/audio/audio_file.h"
#include "platform/files/whole_file.h"

namespace fb::web {
namespace {

constexpr size_t kMaxListBytes = 1u << 20;

}  // namespace

WebContent::WebContent(World& world, std::string contentDir)
    : world_(world), contentDir_(std::move(contentDir)) {}

void WebContent::readList() {
  const WholeFile list = readWholeFile(contentDir_ + "/later.txt", kMaxListBytes);
  // Without a readable list nothing is parsed and no silent clips are added.
  if (list.error != FileReadError::None) return;
  later_.parse(list.bytes);
  const std::vector<std::string> sounds = later_.laterSounds();
  // The sound folder is there, empty, when every sound comes in a pack.
  std::error_code ec;
  if (!sounds.empty()) std::filesystem::create_directories(contentDir_ + "/sounds", ec);
  for (const std::string& id : sounds) {
    AudioClip silent;
    silent.id = id;
    world_.audioLibrary().add(std::move(silent));
  }
}

bool WebContent::sceneHere(int index) {
  const auto& scenes = world_.project().scenes;
  // An index outside the project counts as here: no pack could ever bring it, so waiting would not
  // end.
  if (index < 0 || static_cast<size_t>(index) >= scenes.size()) return true;
  const std::vector<std::string> missing = later_.missingFor(scenes[static_cast<size_t>(index)]);
  if (missing.empty()) return true;
  // Only the first missing pack is asked for. With A and B missing, A is requested now and B by a
  // call made after A has arrived.
  ask(missing.front());
  return false;
}

void WebContent::fetchMore() {
  // Waits until no request is open, whereas sceneHere() may ask while another pack is on its way.
  if (asked_.empty() && !later_.pending().empty()) ask(later_.pending().front());
}

void WebContent::ask(const std::string& pack) {
  // Repeated calls for a waiting scene lead to one request per pack.
  if (std::find(asked_.begin(), asked_.end(), pack) != asked_.end()) return;
  asked_.push_back(pack);
  pageWantPack(pack);
}

bool WebContent::arrived(const std::string& name, std::string_view bytes) {
  // Cleared before the checks below, so a pack that turns out unusable can be asked for again.
  asked_.erase(std::remove(asked_.begin(), asked_.end(), name), asked_.end());
  if (!later_.isPending(name)) return true;  // asked twice, brought twice
  std::string error;
  const auto files = readPack(bytes, &error);
  if (!files) {
    world_.log().warn("content pack " + name + ": " + error);
    return false;
  }
  namespace fs = std::filesystem;
  // Every file is written before a sound is decoded, because the sounds are read back from the
  // folder. A failed write returns with the pack still pending.
  for (const PackFile& file : *files) {
    const fs::path path = fs::path(contentDir_) / file.path;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (!writeWholeFile(path.string(), file.bytes)) {
      world_.log().warn("content pack " + name + ": cannot write " + file.path);
      return false;
    }
  }
  for (const PackFile& file : *files) {
    std::string id = soundIdOf(file.path);
    if (id.empty()) continue;
    const std::string path = (fs::path(contentDir_) / file.path).string();
    std::optional<AudioClip> clip =
        fs::path(path).extension() == ".txt"
            ? makeDescribedSound(path, SoundDescriptions::Render, &error)
            : decodeAudioFile(path, &error);
    if (!clip) {
      // One bad sound does not fail the pack: it is logged and skipped, and the others still go
      // in.
      world_.log().warn("audio: " + file.path + ": " + error);
      continue;
    }
    clip->id = std::move(id);
    world_.audioLibrary().add(std::move(*clip));
  }
  // Marked last, so sceneHere() holds a scene back until the files and sounds are in place.
  later_.arrived(name);
  return true;
}

void WebContent::failed(const std::string& name) {
  asked_.erase(std::remove(asked_.begin(), asked_.end(), name), asked_.end());
}

}  // namespace fb::web
