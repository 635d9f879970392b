/*
 * Reads and writes whole files as raw bytes, reporting failure by return value. A read checks type
 * and size on the open file before it allocates room for the contents.
 */
#include "platform/files/whole_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

namespace fb {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

WholeFile readWholeFile(const std::string& path, size_t maxBytes) {
  WholeFile out;
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    // The open has already failed; stat only finds out which error to report.
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    out.error = !exists                ? FileReadError::Missing
                : !S_ISREG(st.st_mode) ? FileReadError::NotARegularFile
                                       : FileReadError::CannotOpen;
    return out;
  }
  // A folder opens on some systems: only a regular file's size means anything.
  struct stat st {};
  if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
    out.error = FileReadError::NotARegularFile;
    return out;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    out.error = FileReadError::TooLarge;
    return out;
  }
  out.bytes.resize(static_cast<size_t>(st.st_size));
  const size_t got = std::fread(out.bytes.data(), 1, out.bytes.size(), file.get());
  // A short read, as when the file shrank after fstat, yields no partial contents.
  if (got != out.bytes.size() || std::ferror(file.get())) {
    out.bytes.clear();
    out.error = FileReadError::CannotRead;
  }
  return out;
}

bool writeWholeFile(const std::string& path, std::string_view bytes) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // Buffered bytes may fail to reach the file only at close, so its result counts too. release()
  // keeps FileCloser from closing twice.
  return std::fclose(file.release()) == 0 && written;
}

}  // namespace fb
