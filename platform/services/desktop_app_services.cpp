/*
 * Hands accepted links to the system's opener as child processes, and tells an optional callback
 * about quits, opened links and refusals. The methods share openers_: openLink adds a process id,
 * and a later openLink, waitForOpeners or the destructor collects the exit status and drops it.
 */
#include "platform/services/desktop_app_services.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/services/link_check.h"
#include "platform/services/network_reachability.h"

extern char** environ;

namespace fb {

DesktopAppServices::DesktopAppServices(AppEventReport report, std::string opener)
    : report_(std::move(report)), opener_(std::move(opener)) {}

DesktopAppServices::~DesktopAppServices() {
  reapFinishedOpeners();
}

void DesktopAppServices::quit() {
  quitRequested_ = true;
  report(AppEvent::Quit, {});
}

bool DesktopAppServices::openLink(std::string_view url) {
  reapFinishedOpeners();
  // The desktop has no store app: a store link opens the store's web page in the browser.
  std::string link = browserLink(url);
  // Both forms must pass: a rewritten store link is longer than the original, so it can break the
  // length limit on its own.
  if (!isAllowedLink(url) || !isAllowedLink(link)) {
    report(AppEvent::LinkRefused, url);
    return false;
  }
  std::string program = opener_;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  // Returns an error number instead of setting errno; success means the opener started, not that a
  // page appeared.
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    report(AppEvent::LinkRefused,
           std::string(url) + " (" + opener_ + ": " + std::strerror(error) + ")");
    return false;
  }
  openers_.push_back(pid);
  report(AppEvent::Link, url);
  return true;
}

bool DesktopAppServices::internetReachable() {
  return anyInterfaceCanReachOut();
}

void DesktopAppServices::waitForOpeners() {
  for (pid_t pid : openers_) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  openers_.clear();
}

void DesktopAppServices::reapFinishedOpeners() {
  // Reap without waiting, so finished openers leave no zombies behind.
  std::erase_if(openers_, [](pid_t pid) {
    int status = 0;
    // Zero means still running, so the id stays; the child's id or -1 drops it.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

void DesktopAppServices::report(AppEvent event, std::string_view detail) const {
  if (report_) report_(event, detail);
}

}  // namespace fb
