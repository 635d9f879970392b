// A writer process saves increasing unlock values and reports each one after set() returned; it
// is killed with SIGKILL at random moments, again and again. After every kill the store must
// load without a warning and hold every value the writer reported.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "platform/store/data_dir.h"
#include "platform/store/file_store.h"
#include "tests/store/test_dir.h"

namespace fb {
namespace {

const char* const kKeys[] = {"Smart Watch ",  "Mobile",    "Laptop",
                             "Game Console ", "HeadPhone", "Drone Camera"};

// Value v is stored under kKeys[v % 6], so every key keeps changing.
void applyValue(store_format::Entries& entries, int value) {
  entries[kKeys[value % 6]] = value;
}

[[noreturn]] void runWriter(const std::filesystem::path& file, int firstValue, int ackFd,
                            int readyFd) {
  bool warned = false;
  FileStore store(file, [&](std::string_view) { warned = true; });
  if (warned) _exit(3);
  // Start-up (slow under the sanitizers) is not what the kills are aimed at: say when saving
  // begins, and the random delay counts from there.
  const char ready = 1;
  if (::write(readyFd, &ready, 1) != 1) _exit(6);
  for (int value = firstValue;; ++value) {
    store.set(kKeys[value % 6], value);
    if (store.writePending()) _exit(4);
    if (::write(ackFd, &value, sizeof value) != sizeof value) _exit(5);
  }
}

std::vector<int> readAcknowledged(int fd) {
  std::vector<int> values;
  int value = 0;
  for (;;) {
    ssize_t n = ::read(fd, &value, sizeof value);
    if (n == sizeof value) {
      values.push_back(value);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // end of pipe (a value is written in one piece or not at all)
    }
  }
  return values;
}

int envInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text ? std::atoi(text) : fallback;
}

// About one save's time on this disk now (an fsync takes tens of milliseconds while other work
// writes): the kills are spread over that much time past the moment they aim at.
int saveMicros() {
  test::TempDir dir;
  FileStore store(storeFileIn(dir.path()), {});
  const auto start = std::chrono::steady_clock::now();
  constexpr int kSaves = 10;
  for (int i = 0; i < kSaves; ++i) store.set("Mobile", i);
  const auto perSave = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start) /
                       kSaves;
  return std::clamp(static_cast<int>(perSave.count()), 1000, 30000);
}

// Reads one acknowledged value; false when the writer has gone.
bool readOneAcknowledged(int fd, int& value) {
  for (;;) {
    ssize_t n = ::read(fd, &value, sizeof value);
    if (n == sizeof value) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

TEST(StoreCrashSafety, NoAcknowledgedValueIsLostUnderRandomKills) {
  const unsigned seed = test::testSeed();
  const int rounds = envInt("FB_STORE_KILL_ROUNDS", 1000);
  // Each kill comes after the writer acknowledged 0 to 3 saves (so it aims at a start-up, a
  // first save or a later one by the writer's progress, not by the clock), then up to twice a
  // save's time later.
  const int maxDelayUs = envInt("FB_STORE_KILL_MAX_DELAY_US", 2 * saveMicros());
  std::cout << "random-kill seed " << seed << ", " << rounds
            << " kills, each after 0-3 acknowledged saves and up to " << maxDelayUs
            << " us more (replay with FB_TEST_SEED)\n";
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delay(0, maxDelayUs);

  test::TempDir dir;
  const std::filesystem::path file = storeFileIn(dir.path());
  // The temporary files a killed writer left behind (its save was cut short).
  auto leftovers = [&] {
    int count = 0;
    for (const std::string& name : dir.names())
      count += name.rfind("store.txt.tmp-", 0) == 0 ? 1 : 0;
    return count;
  };
  store_format::Entries expected;  // what the store must hold now
  int next = 1;                    // the next value the writer will store
  int acknowledged = 0, inFlightLanded = 0, killedMidSave = 0, roundsWithAck = 0;

  for (int round = 0; round < rounds; ++round) {
    int fds[2], readyFds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::pipe(readyFds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      ::close(readyFds[0]);
      runWriter(file, next, fds[1], readyFds[1]);
    }
    ::close(fds[1]);
    ::close(readyFds[1]);
    char ready = 0;
    while (::read(readyFds[0], &ready, 1) < 0 && errno == EINTR) {
    }
    ::close(readyFds[0]);
    std::vector<int> acks;
    for (int wanted = static_cast<int>(rng() % 4), value = 0;
         static_cast<int>(acks.size()) < wanted && readOneAcknowledged(fds[0], value);)
      acks.push_back(value);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status))
        << "the writer stopped by itself, exit " << WEXITSTATUS(status);
    for (int value : readAcknowledged(fds[0])) acks.push_back(value);
    ::close(fds[0]);

    for (int value : acks) {
      ASSERT_EQ(value, next) << "round " << round;
      applyValue(expected, next++);
    }
    acknowledged += static_cast<int>(acks.size());
    roundsWithAck += acks.empty() ? 0 : 1;
    killedMidSave += leftovers() > 0 ? 1 : 0;

    std::vector<std::string> warnings;
    FileStore store(file, [&](std::string_view w) { warnings.emplace_back(w); });
    ASSERT_TRUE(warnings.empty()) << "round " << round << ": " << warnings[0];
    ASSERT_EQ(leftovers(), 0) << "a dead writer's temporary file is cleared away at the next start";
    auto loaded = store.entries();
    store_format::Entries got(loaded.begin(), loaded.end());
    if (got != expected) {
      // The save under way at the kill may have landed whole; nothing else is allowed.
      applyValue(expected, next++);
      ASSERT_EQ(got, expected) << "round " << round << ", seed " << seed;
      ++inFlightLanded;
    }
  }
  std::cout << acknowledged << " saves acknowledged (" << roundsWithAck << " of " << rounds
            << " rounds had at least one), " << killedMidSave
            << " kills left a half-done save behind, " << inFlightLanded
            << " unacknowledged saves landed whole\n";
  EXPECT_GT(roundsWithAck, rounds / 4) << "kills should land among saves, not only before them";
}

}  // namespace
}  // namespace fb
