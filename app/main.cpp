// The game binary: command line, engine set-up, the frame loop, shut-down.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/boot_scene.h"
#include "app/desktop_services.h"
#include "app/display_settings.h"
#include "app/frame_pacer.h"
#include "app/game_scenes.h"
#include "app/headless_clock.h"
#include "app/input_script.h"
#include "app/interrupt_signal.h"
#include "app/options/options.h"
#include "app/played_chart.h"
#include "app/quick_play.h"
#include "app/run_report.h"
#include "app/screenshot_taker.h"
#include "app/start_up_timer.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"
#include "platform/vessa/records/ad_network_settings.h"
#include "platform/vessa/vessa_sdk.h"
#include "scenes/game_scene.h"
#include "scenes/splash_orbelin.h"
#include "songs/folders/player_song_folders.h"
#include "songs/song_list_printer.h"

namespace {

using Kovo::App::Options;

std::string DefaultContentDir(const char* argv0) {
  // The build puts the content folder beside the app folder: build/<preset>/content.
  std::filesystem::path exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0));
  return (exe.parent_path().parent_path() / "content").string();
}

void ConfigureApplication(const Options& o, const char* argv0) {
  Platform::Application::SetHeadless(o.headless);
  if (!o.dataDir.empty()) Platform::Application::SetPersistentDataPath(o.dataDir);
  Platform::Application::SetContentPath(o.contentDir.empty() ? DefaultContentDir(argv0) : o.contentDir);
  Kovo::PlayerSongFolders::SetSongsDir(o.songsDir);
  Platform::Application::SetTargetFrameRate(o.fps);
  if (!o.logFile.empty() && !Platform::Log::SetFile(o.logFile))
    Platform::Log::Error("Log file ", o.logFile, " couldn't be opened");
}

// A quick play flag asks for a song at once, without the splash and the menus.
bool WantsQuickPlay(const Options& o) {
  return !o.song.empty() || o.difficulty || o.speed || o.autoplay || !o.reportFile.empty() ||
         !o.scriptFile.empty() || !o.screenshotFile.empty();
}

// The scenes this build holds, and the first one to load: the splash of a normal start, else the boot scene
// that makes the long-lived components and then opens the scene asked for or starts the quick play's song.
std::string RegisterScenes(const Options& o, int& exitCode) {
  Kovo::App::RegisterShippedScenes(o.language, o.fps);
  if (!o.scene.empty()) {
    Kovo::App::BootScene::Register(std::nullopt, o.language, o.scene);
    return o.scene;
  }
  if (!WantsQuickPlay(o)) return Kovo::SplashOrbelinScene::kName;
  // The song asked for, else the tutorial song.
  Kovo::App::QuickPlay::Request request;
  request.code = o.song;
  request.difficulty = o.difficulty;
  request.speed = o.speed;
  request.autoplay = o.autoplay;
  request.autoplayKeys = o.autoplayKeys;
  request.onFinished = [&exitCode](bool started, const std::string&) {
    if (started) return;
    exitCode = 1;
    Platform::Application::Quit();
  };
  Kovo::App::BootScene::Register(std::move(request), o.language);
  return Kovo::App::BootScene::kName;
}

bool ShouldStop(const Options& o, long frames, double elapsed) {
  if (Platform::Application::QuitRequested() || Kovo::App::InterruptSignal::Received()) return true;
  if (o.frames && frames >= *o.frames) return true;
  if (o.seconds && elapsed >= *o.seconds) return true;
  return false;
}

// Window events the engine has no component for: closing the window ends the game.
void PumpWindowEvents() {
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0) Platform::Application::Quit();
}

int Run(const Options& o, Platform::RenderDevice& device) {
  Platform::World world;
  // Headless runs hear nothing and read no devices: audio follows frame time and input comes from scripts.
  Platform::AudioMixer::Install(world, o.headless ? Platform::AudioOutputMode::Offline : Platform::AudioOutputMode::Device);
  auto input = Platform::InputSystem::Install(world, !o.headless);
  // Each frame ends by drawing the passes (cameras, canvases) and presenting the picture. Headless runs
  // draw nothing unless a picture is asked for, which the screenshot draws on demand.
  device.Install(world);
  if (o.headless) device.SetAutoRender(false);
  // After the world, so it stops first: the SDK's threads are done before the world's components go.
  Kovo::App::DesktopServices services;

  Kovo::App::InputScript::InstallObjectLocator();
  if (!o.scriptFile.empty()) {
    std::string error;
    if (!Kovo::App::InputScript::Load(o.scriptFile, input->Script(), &error)) {
      Platform::Log::Error("Input script: ", error);
      return 2;
    }
  }
  int exitCode = 0;
  const std::string first = RegisterScenes(o, exitCode);
  if (!Platform::SceneManager::IsRegistered(first)) {
    Platform::Log::Error("Unknown scene: ", first);
    return 2;
  }
  // A scene asked for on the command line comes after the boot scene, which makes what every scene needs.
  (void)Platform::SceneManager::Instance().LoadSceneAsync(o.scene.empty() ? first : Kovo::App::BootScene::kName);

  std::optional<Kovo::App::RunReport> report;
  if (!o.reportFile.empty()) report.emplace();
  std::optional<Kovo::App::ScreenshotTaker> screenshot;
  if (!o.screenshotFile.empty()) screenshot.emplace(o.screenshotFile, o.screenshotAt);
  // A screenshot alone ends the run once it is taken.
  const bool endAfterScreenshot = screenshot && !report && !o.frames && !o.seconds;

  // A headless run that asks for a scene (the game of a quick play, or --scene) holds its clock at 0 until that
  // scene is in: loading runs on background threads at their own pace, and the run (its scripts, screenshot
  // time, frame counts) starts with the scene.
  std::string awaited;
  if (o.headless && !o.scene.empty()) awaited = o.scene;
  else if (o.headless && WantsQuickPlay(o)) awaited = Kovo::GameScene::kName;
  bool loadingGame = !awaited.empty();
  const auto loadStart = std::chrono::steady_clock::now();
  constexpr double kLoadTimeout = 120;

  Kovo::App::StartUpTimer startUp;
  long frames = 0;
  double elapsed = 0;
  const double headlessFrame = 1.0 / o.fps;
  std::optional<Kovo::App::FramePacer> pacer;
  if (!o.headless || o.realTime) pacer.emplace(o.fps);
  std::optional<Kovo::App::DisplaySettings> display;
  if (!o.headless) display.emplace(*pacer, device.Renderer());
  while (!ShouldStop(o, frames, elapsed)) {
    if (loadingGame) {
      const Platform::Scene* active = world.ActiveScene();
      loadingGame = !active || active->Name() != awaited;
    }
    if (loadingGame) {
      world.RunFrame(0);
      if (std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count() > kLoadTimeout) {
        Platform::Log::Error("The scene \"", awaited, "\" didn't load within ", kLoadTimeout, " seconds");
        return 1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (o.headless && Kovo::App::HeadlessClockHeld()) {
      world.RunFrame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    double dt = headlessFrame;
    if (pacer) {
      if (!o.headless) {
        SDL_PumpEvents();
        PumpWindowEvents();
        // The frame rate and screen settings the scenes made in the last frame.
        display->Apply();
      }
      const double waited = pacer->WaitForNextFrame();
      // A fixed frame duration makes a headless run the same every time, at the wall clock's pace or not.
      if (!o.headless) dt = waited;
    }
    const auto start = std::chrono::steady_clock::now();
    world.RunFrame(dt);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
    elapsed += dt;
    startUp.OnFrame(world);
    if (screenshot) {
      screenshot->OnFrame(elapsed, device);
      if (screenshot->Failed()) exitCode = 1;
      if (endAfterScreenshot && screenshot->Taken()) break;
    }
    if (report) {
      report->OnFrame(took);
      if (report->Finished()) break;
    }
  }
  const int signal = Kovo::App::InterruptSignal::Received();
  if (signal) {
    Platform::Log::Warning("Stopped by signal ", signal, " after ", frames, " frames");
    exitCode = Kovo::App::InterruptSignal::ExitStatus();
    if (report) report->MarkInterrupted();
  }
  // A picture asked for and never taken is a failed run, whatever ended it first.
  if (screenshot && !screenshot->Taken() && !screenshot->Failed()) {
    Platform::Log::Error("The screenshot ", o.screenshotFile, " was not taken: the run ended at ", elapsed,
                         " seconds, before --at ", o.screenshotAt);
    if (exitCode == 0) exitCode = 1;
  }
  if (report) {
    std::string error;
    if (!report->Write(o.reportFile, &error)) {
      Platform::Log::Error("The report couldn't be written: ", error);
      exitCode = 1;
    } else if (report->SongNotStarted()) {
      exitCode = 1;
    } else if (!report->Finished() && !signal) {
      Platform::Log::Warning("The run ended before the results were in; the report says so");
    }
  }
  if (!o.chartOut.empty() && exitCode == 0) {
    std::string error;
    if (!Kovo::App::PlayedChart::Write(o.chartOut, &error)) {
      Platform::Log::Error("The chart couldn't be written to ", o.chartOut, ": ", error);
      exitCode = 1;
    } else {
      Platform::Log::Info("The chart played is in ", o.chartOut);
    }
  }
  Platform::Prefs::Save();
  Platform::Log::Info("Ran ", frames, " frames");
  return exitCode;
}

int ListSongs() { return Kovo::SongListPrinter::LoadAndPrint(std::cout, std::cerr); }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto exitCode = Kovo::App::ParseOptions(argc, argv, options)) return *exitCode;
  ConfigureApplication(options, argv[0]);
  if (options.listSongs) return ListSongs();
  if (!options.ads.empty()) {
    // Checked here, where the settings are known, so a typo ends the run with its reason.
    Platform::AdNetworkSettings check;
    std::string error;
    if (!check.ApplyList(options.ads, error)) {
      std::cerr << "--ads: " << error << "\n";
      return 2;
    }
    Platform::BuildSettings::Set(Platform::VessaSdk::kAdNetworkListSetting, options.ads);
  }
  if (!options.chartOut.empty()) {
    std::string error;
    if (!Kovo::App::PlayedChart::CanWrite(options.chartOut, &error)) {
      std::cerr << "--chart-out: " << error << "\n";
      return 2;
    }
  }

  // Our own handlers replace SDL's, which only queue a quit event that a headless run never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
  if (!options.headless) subsystems |= SDL_INIT_VIDEO | SDL_INIT_AUDIO;
  if (SDL_Init(subsystems) != 0) {
    Platform::Log::Error("SDL couldn't start: ", SDL_GetError(),
                         options.headless ? "" : " (no display? try --headless)");
    return 1;
  }
  // A window, or for headless runs an offscreen surface, so a run without a display still renders.
  Platform::RenderDeviceOptions renderOptions;
  renderOptions.headless = options.headless;
  std::string renderError;
  auto device = Platform::RenderDevice::Create(renderOptions, renderError);
  if (!device) {
    Platform::Log::Error(renderError, options.headless ? "" : " (try --headless)");
    SDL_Quit();
    return 1;
  }
  Kovo::App::InterruptSignal::Install();
  int code = Run(options, *device);
  device.reset();
  SDL_Quit();
  return code;
}
