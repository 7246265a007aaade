// The game binary: command line, engine set-up, the frame loop, shut-down.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "app/frame_pacer.h"
#include "app/options.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_device.h"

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
  Platform::Application::SetTargetFrameRate(o.fps);
  if (!o.logFile.empty() && !Platform::Log::SetFile(o.logFile))
    Platform::Log::Error("Log file ", o.logFile, " couldn't be opened");
}

bool ShouldStop(const Options& o, long frames, double elapsed) {
  if (Platform::Application::QuitRequested()) return true;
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
  // Each frame ends by drawing the passes (cameras, canvases) and presenting the picture.
  device.Install(world);
  if (!o.scene.empty()) {
    if (!Platform::SceneManager::IsRegistered(o.scene)) {
      Platform::Log::Error("Unknown scene: ", o.scene);
      return 2;
    }
    (void)Platform::SceneManager::Instance().LoadSceneAsync(o.scene);
  }

  long frames = 0;
  double elapsed = 0;
  if (o.headless) {
    // A fixed frame duration makes a headless run the same every time.
    const double dt = 1.0 / o.fps;
    while (!ShouldStop(o, frames, elapsed)) {
      world.RunFrame(dt);
      ++frames;
      elapsed += dt;
    }
  } else {
    Kovo::App::FramePacer pacer(o.fps);
    while (!ShouldStop(o, frames, elapsed)) {
      SDL_PumpEvents();
      PumpWindowEvents();
      double dt = pacer.WaitForNextFrame();
      world.RunFrame(dt);
      ++frames;
      elapsed += dt;
    }
  }
  Platform::Prefs::Save();
  Platform::Log::Info("Ran ", frames, " frames");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (auto exitCode = Kovo::App::ParseOptions(argc, argv, options)) return *exitCode;
  ConfigureApplication(options, argv[0]);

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
  int code = Run(options, *device);
  device.reset();
  SDL_Quit();
  return code;
}
