#include "platform/store/file_store.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <system_error>

namespace fb {
namespace {

std::string timeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The file a chain of symbolic links ends at (the path itself when it is no link). A link
// that points nowhere yet gives the name it points to, where the first save creates the file.
std::filesystem::path followLinks(std::filesystem::path path) {
  for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) break;
    std::filesystem::path to = std::filesystem::read_symlink(path, ec);
    if (ec) break;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

// Is the process that wrote a temporary file gone? Unknown processes count as alive.
bool writerIsGone(std::string_view pidText) {
  int pid = 0;
  auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
  if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) return false;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Holds the store folder's lock while it lives. Without the lock (a file system that has none)
// the save still goes ahead: merging just before the write keeps most of what a lock would.
class FolderLock {
 public:
  FolderLock(FileOps& ops, const std::filesystem::path& folder) : ops_(ops) {
    if (ops_.lockFolder(folder, fd_)) fd_ = -1;
  }
  ~FolderLock() {
    if (fd_ >= 0) ops_.unlockFolder(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FileOps& ops_;
  int fd_ = -1;
};

}  // namespace

FileStore::FileStore(std::filesystem::path file, Warn onWarning, FileOps& ops)
    : file_(std::move(file)), warn_(std::move(onWarning)), ops_(ops) {
  target_ = followLinks(file_);
  tempPrefix_ = target_.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
  prepareFolder();
  if (savingOff_) return;
  removeStaleTemporaries();
  load();
}

void FileStore::prepareFolder() {
  if (!target_.has_parent_path()) return;
  std::error_code ec;
  std::filesystem::create_directories(target_.parent_path(), ec);
  if (ec) {
    stopSaving("store folder " + target_.parent_path().string() +
               " cannot be made: " + ec.message());
  }
}

void FileStore::removeStaleTemporaries() {
  const std::string prefix = target_.filename().string() + ".tmp-";
  const std::filesystem::path folder =
      target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (writerIsGone(rest.substr(0, rest.find('-')))) ops_.remove(it->path());
  }
}

void FileStore::load() {
  std::string text;
  std::error_code ec = ops_.readFile(target_, kMaxFileSize, text);
  if (ec == std::errc::no_such_file_or_directory) return;  // first start
  if (ec == std::errc::file_too_large) {
    keepDamagedAside("is damaged: larger than " + std::to_string(kMaxFileSize) + " bytes");
    return;
  }
  if (ec == std::errc::is_a_directory || ec == std::errc::invalid_argument) {
    stopSaving("store file " + target_.string() + " is not a regular file");
    return;
  }
  if (ec) {
    // The contents may be fine (a passing shortage of file handles, a permission): the file
    // stays where it is, untouched.
    stopSaving("store file " + target_.string() + " cannot be read: " + ec.message());
    return;
  }
  store_format::Decoded decoded = store_format::decode(text);
  if (!decoded.ok) {
    keepDamagedAside("is damaged: " + decoded.error);
    return;
  }
  entries_ = std::move(decoded.entries);
}

void FileStore::stopSaving(std::string_view reason) {
  savingOff_ = true;
  warn(std::string(reason) + "; started from defaults, and progress is not saved in this run");
}

bool FileStore::keepDamagedAside(std::string_view reason) {
  std::string stamp = timeStamp();
  std::error_code ec;
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path aside = target_;
    aside += ".damaged-" + stamp + "-" + std::to_string(n);
    ec = ops_.moveAside(target_, aside);
    if (ec == std::errc::file_exists) continue;
    if (ec == std::errc::no_such_file_or_directory) {  // gone already: nothing is in the way
      damagedInPlace_ = false;
      return true;
    }
    if (!ec) {
      warn("store file " + target_.string() + " " + std::string(reason) + "; kept it as " +
           aside.filename().string() + " and started from defaults");
      damagedInPlace_ = false;
      return true;
    }
    break;
  }
  warn("store file " + target_.string() + " " + std::string(reason) +
       "; started from defaults, but it cannot be moved aside (" + ec.message() +
       "), so nothing is saved until it can");
  damagedInPlace_ = true;
  return false;
}

bool FileStore::saveIfPending() {
  if (writePending_) save();
  return !writePending_;
}

void FileStore::save() {
  writePending_ = true;
  if (savingOff_) return;  // said once, at the start
  // The folder may have been removed while the game ran (a cleaner, the player): make it again.
  std::error_code ec;
  if (target_.has_parent_path()) std::filesystem::create_directories(target_.parent_path(), ec);
  if (ec) {
    warn("store file " + target_.string() + " not saved (its folder cannot be made: " +
         ec.message() + "); the game goes on and tries again at the next change");
    return;
  }
  // Another copy of the game may have saved since this one loaded: its store is read again and
  // merged under the folder's lock, so that neither copy writes over the other's unlocks.
  const FolderLock lock(ops_, target_.parent_path());
  if (damagedInPlace_ && !keepDamagedAside("is still in the way")) return;
  std::string failure = mergeStored();
  if (failure.empty()) {
    std::string bytes = store_format::encode(entries_);
    if (bytes.size() > kMaxFileSize) {
      warn("store is too large to save (" + std::to_string(bytes.size()) + " bytes, at most " +
           std::to_string(kMaxFileSize) + ")");
      return;
    }
    failure = writeAtomically(bytes);
  }
  if (!failure.empty()) {
    warn("store file " + target_.string() + " not saved (" + failure +
         "); the game goes on and tries again at the next change");
    return;
  }
  writePending_ = false;
}

std::string FileStore::mergeStored() {
  std::string text;
  std::error_code ec = ops_.readFile(target_, kMaxFileSize, text);
  if (ec == std::errc::no_such_file_or_directory) return {};
  if (ec == std::errc::file_too_large) {
    return keepDamagedAside("is damaged: larger than " + std::to_string(kMaxFileSize) + " bytes")
               ? std::string()
               : "it is damaged and in the way";
  }
  // What is there now cannot be read: writing over it could lose another copy's progress.
  if (ec) return "cannot read it again before saving: " + ec.message();
  store_format::Decoded decoded = store_format::decode(text);
  if (!decoded.ok) {
    return keepDamagedAside("is damaged: " + decoded.error) ? std::string()
                                                            : "it is damaged and in the way";
  }
  store_format::mergeLarger(entries_, decoded.entries);
  return {};
}

std::string FileStore::writeAtomically(std::string_view bytes) {
  // A fresh name for every save: nothing already there (a leftover, another copy's temporary
  // file, a link planted in its place) is ever opened.
  std::filesystem::path temp;
  int fd = -1;
  std::error_code created;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target_;
    temp.replace_filename(tempPrefix_ + std::to_string(++tempCount_));
    created = ops_.createFile(temp, fd);
    if (created != std::errc::file_exists) break;
  }
  if (created) return "create: " + created.message();

  auto abandon = [&](std::string what, std::error_code ec, bool open) {
    if (open) ops_.closeFile(fd);
    ops_.remove(temp);
    return what + ": " + ec.message();
  };
  for (std::size_t done = 0; done < bytes.size();) {
    std::size_t written = 0;
    std::error_code ec = ops_.write(fd, bytes.substr(done), written);
    if (!ec && written == 0) ec = std::make_error_code(std::errc::io_error);
    if (ec) return abandon("write", ec, true);
    done += written;
  }
  if (std::error_code ec = ops_.syncFile(fd)) return abandon("fsync", ec, true);
  if (std::error_code ec = ops_.closeFile(fd)) return abandon("close", ec, false);
  if (std::error_code ec = ops_.rename(temp, target_)) return abandon("rename", ec, false);
  // The new name is in place; without this the rename itself may not survive a power cut.
  if (std::error_code ec = ops_.syncDirectory(target_.parent_path())) {
    return "fsync of the folder: " + ec.message();
  }
  return {};
}

void FileStore::warn(std::string_view text) const {
  if (warn_) warn_(text);
}

}  // namespace fb
