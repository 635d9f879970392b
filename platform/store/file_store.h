#pragma once
// The desktop store: one small file, rewritten whole and atomically on every set() (temporary
// file beside it, fsync, rename over, fsync of the folder), so a crash at any moment leaves
// either the old or the new file, never a mix. A damaged file never stops the game: it is kept
// aside under a new name and play starts from defaults. A failed write keeps the value in
// memory and is tried again at the next change.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/store/file_ops.h"
#include "platform/store/memory_store.h"
#include "platform/store/store.h"
#include "platform/store/store_format.h"

namespace fb {

class FileStore : public MemoryStore {
 public:
  using Warn = std::function<void(std::string_view)>;

  // A store file is a few hundred bytes; anything past this is damaged and is never read whole.
  static constexpr std::size_t kMaxFileSize = 1 << 20;

  // Loads `file` (creating its folder when missing). `warn` receives every warning.
  FileStore(std::filesystem::path file, Warn warn, FileOps& ops = systemFileOps());

  const std::filesystem::path& path() const { return file_; }
  // True while the values in memory have not reached the file.
  bool writePending() const { return writePending_; }

 private:
  void load();
  bool keepDamagedAside(std::string_view reason);
  void changed() override { save(); }
  void save();
  std::string writeAtomically(std::string_view bytes);  // empty on success, else what failed
  void warn(std::string_view text) const;

  std::filesystem::path file_;
  std::filesystem::path temp_;
  Warn warn_;
  FileOps& ops_;
  bool writePending_ = false;
  // The damaged file could not be moved away; it must not be overwritten until it is.
  bool damagedInPlace_ = false;
};

}  // namespace fb
