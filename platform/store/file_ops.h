#pragma once
// The few file-system calls the file store makes, behind an interface so tests can fail any one
// of them (a full disk, a failing fsync, a rename that never happens because the process died).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fb {

class FileOps {
 public:
  virtual ~FileOps() = default;

  // Reads a whole regular file of at most `limit` bytes. Fails with no_such_file_or_directory
  // when it is missing, file_too_large when it is bigger than `limit`, is_a_directory or
  // invalid_argument when it is not a regular file (which is then never opened: opening a
  // device or a FIFO can have effects of its own).
  virtual std::error_code readFile(const std::filesystem::path& path, std::size_t limit,
                                   std::string& out) = 0;
  // Creates a new file for writing. Fails with file_exists when anything, a link among them,
  // already has that name: nothing that was there is ever followed or written over.
  virtual std::error_code createFile(const std::filesystem::path& path, int& fd) = 0;
  // Writes some of `data`; `written` says how much (a short write is not an error).
  virtual std::error_code write(int fd, std::string_view data, std::size_t& written) = 0;
  virtual std::error_code syncFile(int fd) = 0;
  virtual std::error_code closeFile(int fd) = 0;
  // Replaces `to` with `from` in one step.
  virtual std::error_code rename(const std::filesystem::path& from,
                                 const std::filesystem::path& to) = 0;
  virtual std::error_code syncDirectory(const std::filesystem::path& dir) = 0;
  virtual std::error_code remove(const std::filesystem::path& path) = 0;
  // Renames `from` to `to` but never replaces an existing `to` (fails with file_exists).
  virtual std::error_code moveAside(const std::filesystem::path& from,
                                    const std::filesystem::path& to) = 0;
  // Waits until no other copy of the game holds the folder's lock, then holds it until
  // unlockFolder(fd). The lock is the folder's own (flock), so no file is added beside the store.
  virtual std::error_code lockFolder(const std::filesystem::path& dir, int& fd);
  virtual void unlockFolder(int fd);
};

// The real calls (POSIX).
FileOps& systemFileOps();

}  // namespace fb
