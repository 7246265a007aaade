// A process killed at any moment of a save leaves a file that loads, holding the record from before or
// after the interrupted save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "save_data_fixture.h"

namespace {

using Kovo::SaveData;
using Kovo::SaveFileStore;

// Enough for a file of a few pages (about 12 KB), so kills also land inside the write itself, and small
// enough for a quick run in unoptimized sanitizer builds.
constexpr int kLocalSongs = 60;

// Shared with the child: the coin value of the save under way and of the last finished one.
struct Progress {
  std::atomic<int> ready;
  std::atomic<int> attempt;
  std::atomic<int> done;
};

[[noreturn]] void SaveForever(SaveData& save, bool flush, Progress* progress) {
  save.Store()->SetFlushToDisk(flush);
  progress->ready = 1;
  auto start = std::chrono::steady_clock::now();
  // Bounded, so a child whose parent died cannot run on.
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    int next = save.GetCoins() + 1;
    progress->attempt = next;
    save.PlayerValues().coins = next;
    save.Save();
    progress->done = next;
  }
  ::_exit(0);
}

void RunKills(bool encipher, int kills, unsigned seed) {
  Kovo::Testing::SaveDataFixture f;
  Platform::Log::SetEchoToStderr(false);
  {
    SaveData& save = f.Start(encipher);
    for (int i = 0; i < kLocalSongs; ++i)
      save.AddLocalSong(Kovo::LocalSongSaveData("/music/song " + std::to_string(i) + ".mp3", "Song", "Rock", 200, false));
    for (int i = 0; i < kLocalSongs / 3; ++i) save.SaveTrackInfo(Kovo::SongInfo("SONG" + std::to_string(i)));
    ASSERT_TRUE(save.Save());
  }
  auto* progress = static_cast<Progress*>(
      ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(progress, MAP_FAILED);
  std::mt19937 random(seed);
  int interrupted = 0;
  int coins = 0;
  for (int kill = 0; kill < kills; ++kill) {
    progress->ready = 0;
    progress->attempt = coins;
    progress->done = coins;
    // The child saves from a run loaded here, so it starts saving at once.
    SaveData& save = f.Start(encipher);
    ASSERT_EQ(save.GetCoins(), coins);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Some children flush each save, which widens the time between the write and the rename.
    if (child == 0) SaveForever(save, kill % 4 == 0, progress);
    f.Stop();

    // Wait for one whole save, to learn how long a save takes on this machine and build, then kill at a
    // random moment within about the next one.
    auto waitStart = std::chrono::steady_clock::now();
    auto waited = [&] { return std::chrono::steady_clock::now() - waitStart; };
    while (!progress->ready && waited() < std::chrono::seconds(10)) std::this_thread::yield();
    auto saveStart = std::chrono::steady_clock::now();
    while (progress->done == coins && waited() < std::chrono::seconds(10)) std::this_thread::yield();
    auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - saveStart);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long long>(0, saveMicros.count() * 5 / 4)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
    const int attempt = progress->attempt, done = progress->done;
    if (attempt != done) ++interrupted;

    SaveFileStore store = f.Store(encipher);
    SaveFileStore::ReadResult read = store.Read();
    ASSERT_EQ(read.outcome, SaveFileStore::ReadOutcome::Loaded) << "kill " << kill;
    coins = read.document["coins"].get<int>();
    ASSERT_TRUE(coins == done || coins == attempt) << "kill " << kill << ": file " << coins << ", finished " << done
                                                   << ", under way " << attempt;
    ASSERT_EQ(read.document["lstLocalSongs"].size(), static_cast<std::size_t>(kLocalSongs));
    // The backup is always a whole earlier file too.
    SaveFileStore::Options backupOptions = store.GetOptions();
    backupOptions.path = store.BackupPath();
    SaveFileStore::ReadResult previous = SaveFileStore(backupOptions).Read();
    ASSERT_EQ(previous.outcome, SaveFileStore::ReadOutcome::Loaded) << "kill " << kill;
    ASSERT_LE(previous.document["coins"].get<int>(), coins);
  }
  ::munmap(progress, sizeof(Progress));
  Platform::Log::SetEchoToStderr(true);
  // The child spends nearly all its time inside Save, so most kills must have cut one short.
  EXPECT_GE(interrupted, kills / 2) << "too few kills landed inside a save";
  EXPECT_GE(coins, kills) << "a child was killed before it finished its first save";
}

TEST(SaveFileCrash, KilledDuringDevelopmentSaves) { RunKills(false, 110, 1234u); }
TEST(SaveFileCrash, KilledDuringEncipheredSaves) { RunKills(true, 110, 5678u); }

}  // namespace
