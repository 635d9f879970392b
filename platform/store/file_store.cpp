#include "platform/store/file_store.h"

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

}  // namespace

FileStore::FileStore(std::filesystem::path file, Warn warn, FileOps& ops)
    : file_(std::move(file)), warn_(std::move(warn)), ops_(ops) {
  temp_ = file_;
  temp_ += ".tmp";
  if (file_.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) {
      warn("store folder " + file_.parent_path().string() + " cannot be made: " + ec.message());
    }
  }
  load();
}

void FileStore::load() {
  std::string text;
  std::error_code ec = ops_.readFile(file_, kMaxFileSize, text);
  if (ec == std::errc::no_such_file_or_directory) return;  // first start
  if (ec == std::errc::file_too_large) {
    keepDamagedAside("is damaged: larger than " + std::to_string(kMaxFileSize) + " bytes");
    return;
  }
  if (ec) {
    keepDamagedAside("cannot be read: " + ec.message());
    return;
  }
  store_format::Decoded decoded = store_format::decode(text);
  if (!decoded.ok) {
    keepDamagedAside("is damaged: " + decoded.error);
    return;
  }
  entries_ = std::move(decoded.entries);
}

bool FileStore::keepDamagedAside(std::string_view reason) {
  std::string stamp = timeStamp();
  std::error_code ec;
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path aside = file_;
    aside += ".damaged-" + stamp + "-" + std::to_string(n);
    ec = ops_.moveAside(file_, aside);
    if (ec == std::errc::file_exists) continue;
    if (ec == std::errc::no_such_file_or_directory) {  // gone already: nothing is in the way
      damagedInPlace_ = false;
      return true;
    }
    if (!ec) {
      warn("store file " + file_.string() + " " + std::string(reason) + "; kept it as " +
           aside.filename().string() + " and started from defaults");
      damagedInPlace_ = false;
      return true;
    }
    break;
  }
  warn("store file " + file_.string() + " " + std::string(reason) +
       "; started from defaults, but it cannot be moved aside (" + ec.message() +
       "), so nothing is saved until it can");
  damagedInPlace_ = true;
  return false;
}

void FileStore::save() {
  writePending_ = true;
  if (damagedInPlace_ && !keepDamagedAside("is still in the way")) return;
  std::string bytes = store_format::encode(entries_);
  if (bytes.size() > kMaxFileSize) {
    warn("store is too large to save (" + std::to_string(bytes.size()) + " bytes)");
    return;
  }
  std::string failure = writeAtomically(bytes);
  if (!failure.empty()) {
    warn("store file " + file_.string() + " not saved (" + failure +
         "); the game goes on and tries again at the next change");
    return;
  }
  writePending_ = false;
}

std::string FileStore::writeAtomically(std::string_view bytes) {
  int fd = -1;
  if (std::error_code ec = ops_.createFile(temp_, fd)) return "create: " + ec.message();

  auto abandon = [&](std::string what, std::error_code ec, bool open) {
    if (open) ops_.closeFile(fd);
    ops_.remove(temp_);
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
  if (std::error_code ec = ops_.rename(temp_, file_)) return abandon("rename", ec, false);
  // The new name is in place; without this the rename itself may not survive a power cut.
  if (std::error_code ec = ops_.syncDirectory(file_.parent_path())) {
    return "fsync of the folder: " + ec.message();
  }
  return {};
}

void FileStore::warn(std::string_view text) const {
  if (warn_) warn_(text);
}

}  // namespace fb
