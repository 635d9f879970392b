#pragma once
// The desktop store: one small file, rewritten whole and atomically on every set() (a new
// temporary file beside it, fsync, rename over, fsync of the folder), so a crash at any moment
// leaves either the old or the new file, never a mix. A file whose contents are damaged never
// stops the game: it is kept aside under a new name and play starts from defaults. Before each
// write the file is read again, under the folder's lock, and merged (the larger value of every
// key), so copies of the game sharing one store never erase each other's unlocks. A file that
// cannot be read, or is not a regular file, is left exactly where it is and nothing is saved
// over it in this run. A failed write keeps the value in memory and is tried again at the next
// change.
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
  // Saves stop at the same size, so whatever is saved can be loaded again.
  static constexpr std::size_t kMaxFileSize = 1 << 20;

  // Loads `file` (creating its folder when missing). `onWarning` receives every warning. When
  // `file` is a symbolic link it stays one: saves go to the file it points to.
  FileStore(std::filesystem::path file, Warn onWarning, FileOps& ops = systemFileOps());

  const std::filesystem::path& path() const { return file_; }
  // The file that is read and replaced: `path()` with its links followed.
  const std::filesystem::path& target() const { return target_; }
  // True while the values in memory have not reached the file.
  bool writePending() const { return writePending_; }
  // True when progress is not being kept: the last save failed, or saving is off for this run
  // (the folder cannot be made, the file cannot be read or is not a regular file).
  bool notSaving() const { return writePending_ || savingOff_; }
  // Saves again when the last save failed, rather than at the next change: for a game about to
  // end, whose next change never comes. False while values are still not in the file.
  bool saveIfPending();

 private:
  void prepareFolder();
  void removeStaleTemporaries();
  void load();
  bool keepDamagedAside(std::string_view reason);
  void stopSaving(std::string_view reason);
  void changed() override { save(); }
  void save();
  // Takes in what another copy of the game saved since; empty on success, else what failed.
  std::string mergeStored();
  std::string writeAtomically(std::string_view bytes);  // empty on success, else what failed
  void warn(std::string_view text) const;

  std::filesystem::path file_;
  std::filesystem::path target_;
  // Temporary files are "<name>.tmp-<process id>-<n>": unique per save, and a leftover one of
  // a process that died can be told from one another copy of the game is writing right now.
  std::string tempPrefix_;
  unsigned tempCount_ = 0;
  Warn warn_;
  FileOps& ops_;
  bool writePending_ = false;
  // The damaged file could not be moved away; it must not be overwritten until it is.
  bool damagedInPlace_ = false;
  // Nothing is written in this run: the file in place is not one this store may replace.
  bool savingOff_ = false;
};

}  // namespace fb
