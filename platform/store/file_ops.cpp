/*
 * Carries out the store's file operations with POSIX calls and turns each failure into an error
 * code. A save passes one descriptor through createFile, write, syncFile and closeFile, then
 * renames the file and syncs its folder; the caller owns that descriptor in between. Reading opens
 * and closes its own. The folder lock is a descriptor too, held from lockFolder to unlockFolder.
 */
#include "platform/store/file_ops.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace fb {
namespace {

// Call this straight after the failing call, since any later system call may change errno.
std::error_code lastError() {
  return {errno, std::generic_category()};
}

class SystemFileOps : public FileOps {
 public:
  // Use `out` only on success: a failed read can leave it at its enlarged size with partial
  // contents.
  std::error_code readFile(const std::filesystem::path& path, std::size_t limit,
                           std::string& out) override {
    out.clear();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return lastError();
    if (std::error_code ec = regularFile(st)) return ec;
    // O_NONBLOCK so a FIFO put in the store's place cannot hang the game at start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return lastError();
    std::error_code result = readOpen(fd, limit, out);
    ::close(fd);
    return result;
  }

  std::error_code createFile(const std::filesystem::path& path, int& fd) override {
    // O_EXCL makes an existing name fail with EEXIST, which the store answers by trying its next
    // name.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd < 0 ? lastError() : std::error_code();
  }

  std::error_code write(int fd, std::string_view data, std::size_t& written) override {
    written = 0;
    for (;;) {
      ssize_t n = ::write(fd, data.data(), data.size());
      if (n >= 0) {
        written = static_cast<std::size_t>(n);
        return {};
      }
      // Only an interrupted call is repeated here; after a short write the caller sends the rest.
      if (errno != EINTR) return lastError();
    }
  }

  std::error_code syncFile(int fd) override {
    return ::fsync(fd) == 0 ? std::error_code() : lastError();
  }

  std::error_code closeFile(int fd) override {
    // Not repeated on EINTR: Linux has already released the descriptor, and its number may belong
    // to another file by then.
    return ::close(fd) == 0 ? std::error_code() : lastError();
  }

  std::error_code rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
  }

  std::error_code syncDirectory(const std::filesystem::path& dir) override {
    // A file name without a folder has an empty parent path, which stands for the current
    // directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return lastError();
    // The result is taken before close, which could overwrite errno.
    std::error_code result = ::fsync(fd) == 0 ? std::error_code() : lastError();
    ::close(fd);
    return result;
  }

  std::error_code remove(const std::filesystem::path& path) override {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
  }

  std::error_code moveAside(const std::filesystem::path& from,
                            const std::filesystem::path& to) override {
    // A hard link refuses to replace an existing name, so nothing kept aside is ever lost.
    if (::link(from.c_str(), to.c_str()) == 0) return remove(from);
    // Any other failure falls through, so a missing `from` is reported by the rename below.
    if (errno == EEXIST) return lastError();
    // Directories and file systems without hard links: check, then rename.
    struct stat st;
    // lstat does not follow links, so even a link that points nowhere counts as a taken name.
    if (::lstat(to.c_str(), &st) == 0) return std::make_error_code(std::errc::file_exists);
    return rename(from, to);
  }

 private:
  static std::error_code regularFile(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    return {};
  }

  static std::error_code readOpen(int fd, std::size_t limit, std::string& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return lastError();
    // Checked again: something else may have been put in its place since.
    if (std::error_code ec = regularFile(st)) return ec;
    if (static_cast<std::size_t>(st.st_size) > limit) {
      return std::make_error_code(std::errc::file_too_large);
    }
    // Read at most one byte past the limit: the file may have grown since fstat.
    out.resize(limit + 1);
    std::size_t size = 0;
    // With a limit of 4 and a file grown to 6 bytes, the buffer holds 5, the loop stops at 5, and
    // 5 > 4 reports the file as too large.
    while (size < out.size()) {
      ssize_t n = ::read(fd, out.data() + size, out.size() - size);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return lastError();
      }
      size += static_cast<std::size_t>(n);
    }
    if (size > limit) return std::make_error_code(std::errc::file_too_large);
    // Drops the unused tail, so `out` holds exactly the bytes read.
    out.resize(size);
    return {};
  }
};

}  // namespace

std::error_code FileOps::lockFolder(const std::filesystem::path& dir, int& fd) {
  // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
  // lock after the game lets go.
  fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return lastError();
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    std::error_code ec = lastError();
    ::close(fd);
    // Leaves a value that unlockFolder ignores.
    fd = -1;
    return ec;
  }
  return {};
}

void FileOps::unlockFolder(int fd) {
  if (fd >= 0) ::close(fd);  // closing the last descriptor lets the lock go
}

FileOps& systemFileOps() {
  // Built at the first call and shared by all callers; it has no fields, so they cannot disturb
  // each other through it.
  static SystemFileOps ops;
  return ops;
}

}  // namespace fb
