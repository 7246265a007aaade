#include "platform/audio/sdl_audio_device.h"

#include <cstring>

#include "platform/audio/audio_renderer.h"

namespace Platform {

SdlAudioDevice::SdlAudioDevice(int sampleRate, int bufferFrames, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio could not start: ") + SDL_GetError();
    return;
  }
  _subsystem = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioRenderer::kChannels;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  // SDL converts format and channel layout for the hardware; rate and buffer may follow the device, the
  // mixer resamples every clip anyway.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &_obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (_device == 0) error = std::string("no audio output device: ") + SDL_GetError();
}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a running callback, so the renderer is not used after this.
  if (_device) SDL_CloseAudioDevice(_device);
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

const char* SdlAudioDevice::DriverName() const {
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "none";
}

void SdlAudioDevice::Start(AudioRenderer& renderer) {
  if (!_device) return;
  // Set before unpausing: SDL calls the callback only once unpaused, behind its own device lock.
  _renderer = &renderer;
  SDL_PauseAudioDevice(_device, 0);
}

void SdlAudioDevice::Callback(void* user, Uint8* stream, int length) {
  auto* self = static_cast<SdlAudioDevice*>(user);
  const size_t frames = static_cast<size_t>(length) / (sizeof(float) * AudioRenderer::kChannels);
  if (!self->_renderer) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  self->_renderer->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Platform
