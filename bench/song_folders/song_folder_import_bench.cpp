// The player's song folders: what a start spends on a new four-minute song folder (scan, import of song.ini and
// notes.mid, the check of both Ogg files, the chart's load, the cache written), all on the worker thread; and
// what choosing the song costs (both Ogg files decoded and mixed). The target for the import is under 2 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "songs/folders/player_song_folders.h"
#include "tests/tools/song_fixtures.h"
#include "tools/song_import/ogg_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace Kovo::Tools::Testing;
constexpr double kSongSeconds = 240;

// A four-minute song at 120 beats per minute: eighth notes on Expert, quarters on Hard, halves on Medium, whole
// bars on Easy, walking over the frets, with song.ogg and guitar.ogg.
fs::path FourMinuteSongs() {
  static const fs::path songs = [] {
    const fs::path root = FreshFolder("bench_song_folders");  // removed when the process ends
    const fs::path dir = root / "songs" / "Four Minutes";
    fs::create_directories(dir);
    WriteText(dir / "song.ini", "[song]\nname = Four Minutes\nartist = Bench\ngenre = Rock\n");
    std::vector<MidiNote> notes;
    const int beats = static_cast<int>((kSongSeconds - 4) * 2);
    const int bases[] = {96, 84, 72, 60};
    const int step[] = {48, 96, 192, 384};
    for (int d = 0; d < 4; ++d)
      for (int pulse = 192, i = 0; pulse < beats * 96; pulse += step[d], ++i)
        notes.push_back({bases[d] + (i * 3) % 5, pulse, 24});
    WriteMidi(dir / "notes.mid", notes, {{0, 120}});
    std::string error;
    if (!Kovo::Tools::OggWriter::Write(Tone(kSongSeconds, 220, 0.4f), (dir / "song.ogg").string(), 0.3f, 1, {}, error) ||
        !Kovo::Tools::OggWriter::Write(Tone(kSongSeconds, 330, 0.4f), (dir / "guitar.ogg").string(), 0.3f, 2, {}, error))
      throw std::runtime_error(error);
    return root / "songs";
  }();
  return songs;
}

// A start with a new folder: a fresh world, the folders' component, frames until its import is done.
void BM_ImportFourMinuteFolderAtStart(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  const fs::path songs = FourMinuteSongs();
  Platform::Application::SetPersistentDataPath((songs.parent_path() / "data").string());
  Kovo::PlayerSongFolders::SetSongsDir(songs.string());
  for (auto _ : state) {
    fs::remove(Kovo::PlayerSongFolders::CachePath());
    Platform::World world;
    auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<Kovo::PlayerSongFolders>();
    while (!folders.Done()) {
      world.RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (folders.ImportedThisRun() != 1 || !folders.Folders().front().error.empty())
      state.SkipWithError("the folder did not import");
  }
}
BENCHMARK(BM_ImportFourMinuteFolderAtStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A start that finds the folder in the cache.
void BM_StartWithTheFolderCached(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  const fs::path songs = FourMinuteSongs();
  Platform::Application::SetPersistentDataPath((songs.parent_path() / "data").string());
  Kovo::PlayerSongFolders::SetSongsDir(songs.string());
  for (auto _ : state) {
    Platform::World world;
    auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<Kovo::PlayerSongFolders>();
    while (!folders.Done()) {
      world.RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}
BENCHMARK(BM_StartWithTheFolderCached)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Choosing the song: its two Ogg files decoded and mixed on the worker, handed over on the main loop.
void BM_LoadTheChosenSongsAudio(benchmark::State& state) {
  Platform::Log::SetEchoToStderr(false);
  const fs::path songs = FourMinuteSongs();
  Platform::Application::SetPersistentDataPath((songs.parent_path() / "data").string());
  Kovo::PlayerSongFolders::SetSongsDir(songs.string());
  Platform::World world;
  auto& folders = Platform::GameObject::Create("PlayerSongFolders").AddComponent<Kovo::PlayerSongFolders>();
  while (!folders.Done()) world.RunFrame(1.0 / 60);
  struct Host : Platform::Component {};
  auto& host = Platform::GameObject::Create("Host").AddComponent<Host>();
  const auto record = folders.Folders().front().record;
  for (auto _ : state) {
    bool done = false;
    folders.LoadClip(host, record, [&](bool ok, std::shared_ptr<Platform::AudioClip> clip, auto, const std::string&) {
      done = true;
      if (!ok || !clip || clip->length() < kSongSeconds - 1) state.SkipWithError("the audio did not load");
    });
    while (!done) {
      world.RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}
BENCHMARK(BM_LoadTheChosenSongsAudio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
