#pragma once
// File-system calls that fail on request: one chosen step fails once, or the process "dies" at
// a step (that call and every later one leave the disk untouched, as after a kill).
#include <optional>

#include "platform/store/file_ops.h"

namespace fb::test {

enum class Step { Read, Create, Write, SyncFile, Close, Rename, SyncDirectory, MoveAside };

inline const char* stepName(Step step) {
  switch (step) {
    case Step::Read:
      return "read";
    case Step::Create:
      return "create";
    case Step::Write:
      return "write";
    case Step::SyncFile:
      return "fsync";
    case Step::Close:
      return "close";
    case Step::Rename:
      return "rename";
    case Step::SyncDirectory:
      return "fsync of the folder";
    case Step::MoveAside:
      return "move aside";
  }
  return "?";
}

class FaultFileOps : public FileOps {
 public:
  // The next call of `step` fails with `error` (ENOSPC by default).
  void failOnce(Step step, std::errc error = std::errc::no_space_on_device) {
    failing_ = step;
    error_ = error;
  }
  void failAlways(Step step) {
    failOnce(step);
    always_ = true;
  }
  void stopFailing() {
    failing_.reset();
    always_ = false;
  }
  // The process is killed when it reaches `step`.
  void dieAt(Step step) { dieAt_ = step; }
  // Writes at most this many bytes per call.
  void limitWrites(std::size_t bytes) { writeLimit_ = bytes; }
  int failures() const { return failures_; }

  std::error_code readFile(const std::filesystem::path& path, std::size_t limit,
                           std::string& out) override {
    if (auto ec = fault(Step::Read)) return ec;
    return real_.readFile(path, limit, out);
  }
  std::error_code createFile(const std::filesystem::path& path, int& fd) override {
    if (auto ec = fault(Step::Create)) return ec;
    return real_.createFile(path, fd);
  }
  std::error_code write(int fd, std::string_view data, std::size_t& written) override {
    if (auto ec = fault(Step::Write)) return ec;
    return real_.write(fd, data.substr(0, writeLimit_), written);
  }
  std::error_code syncFile(int fd) override {
    if (auto ec = fault(Step::SyncFile)) return ec;
    return real_.syncFile(fd);
  }
  std::error_code closeFile(int fd) override {
    // A dead process's descriptors are closed by the kernel too.
    if (auto ec = fault(Step::Close)) {
      real_.closeFile(fd);
      return ec;
    }
    return real_.closeFile(fd);
  }
  std::error_code rename(const std::filesystem::path& from,
                         const std::filesystem::path& to) override {
    if (auto ec = fault(Step::Rename)) return ec;
    return real_.rename(from, to);
  }
  std::error_code syncDirectory(const std::filesystem::path& dir) override {
    if (auto ec = fault(Step::SyncDirectory)) return ec;
    return real_.syncDirectory(dir);
  }
  std::error_code remove(const std::filesystem::path& path) override {
    if (dead_) return std::make_error_code(std::errc::interrupted);
    return real_.remove(path);
  }
  std::error_code moveAside(const std::filesystem::path& from,
                            const std::filesystem::path& to) override {
    if (auto ec = fault(Step::MoveAside)) return ec;
    return real_.moveAside(from, to);
  }

 private:
  std::error_code fault(Step step) {
    if (dieAt_ == step) dead_ = true;
    if (dead_) return std::make_error_code(std::errc::interrupted);
    if (failing_ != step) return {};
    ++failures_;
    if (!always_) failing_.reset();
    return std::make_error_code(error_);
  }

  FileOps& real_ = systemFileOps();
  std::optional<Step> failing_;
  std::optional<Step> dieAt_;
  std::errc error_ = std::errc::no_space_on_device;
  bool always_ = false;
  bool dead_ = false;
  int failures_ = 0;
  std::size_t writeLimit_ = std::string_view::npos;
};

}  // namespace fb::test
