/*
 * Turns queued commands into mixed stereo audio. Render applies the published commands once, mixes
 * in blocks that fit the scratch buffer, then publishes the voices and advances the clock. In a
 * block, each active voice mixes its clip and one-shots into scratch, which goes to the voice's
 * tap and, unless muted, into the output; master gain and clamping come last. One-shots live in
 * one pool shared by all voices, chained by index from the voice that started them. Clips and taps
 * are raw pointers that go back through Release when dropped.
 */
#include "platform/audio/audio_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_tap.h"

namespace Platform {
namespace {

// Adds `frames` stereo frames of `clip` from `position` on, stepping `step` clip frames per output frame
// with linear interpolation, at a gain ramping from g0 to g1. Returns true when a non-looping clip ran
// out; the position then rests at the end.
bool MixClip(const AudioClip& clip, double& position, double step, bool loop, float g0, float g1, float* out, size_t frames) {
  const float* data = clip.Data().data();
  const std::int64_t count = clip.samples();
  const int ch = clip.channels();
  // A mono clip feeds channel 0 to both sides; beyond two channels, only the first two are heard.
  const int right = ch > 1 ? 1 : 0;
  const double end = static_cast<double>(count);
  // The ramp reaches g1 one frame after the block, where the next block starts. From 0 to 1 over
  // 256 frames, the last frame gets 255/256 and the next block begins at 1, so no gain value is
  // doubled at the seam.
  const float dg = (g1 - g0) / static_cast<float>(frames);
  double pos = position;
  for (size_t i = 0; i < frames; ++i) {
    if (pos >= end) {
      if (!loop) {
        position = end;
        return true;
      }
      // The remainder is kept so the loop does not drift: in a clip of 100 frames, position 100.5
      // becomes 0.5. It also copes with a step longer than the clip.
      pos = std::fmod(pos, end);
    }
    const auto i0 = static_cast<std::int64_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i0));
    // The last frame blends towards frame 0 when looping, which keeps the seam smooth, and
    // otherwise holds its own value instead of reading past the data.
    const std::int64_t i1 = i0 + 1 < count ? i0 + 1 : (loop ? 0 : i0);
    const float* a = data + i0 * ch;
    const float* b = data + i1 * ch;
    const float g = g0 + dg * static_cast<float>(i);
    out[2 * i] += (a[0] + (b[0] - a[0]) * frac) * g;
    out[2 * i + 1] += (a[right] + (b[right] - a[right]) * frac) * g;
    pos += step;
  }
  // Checked again after the loop so that a clip ending exactly with the block is reported now, not
  // a block later, and a looping position is stored below the end.
  if (pos >= end) {
    if (!loop) {
      position = end;
      return true;
    }
    pos = std::fmod(pos, end);
  }
  position = pos;
  return false;
}

}  // namespace

AudioRenderer::AudioRenderer(int sampleRate)
    : _sampleRate(sampleRate),
      _published(std::make_unique<PublishedVoice[]>(kMaxVoices)),
      _voices(kMaxVoices),
      _oneShots(kMaxOneShots),
      _scratch(kBlockFrames * kChannels) {
  // Reserved for the whole pool, so giving slots back on the audio thread never allocates.
  _freeOneShots.reserve(kMaxOneShots);
  for (size_t i = kMaxOneShots; i-- > 0;) _freeOneShots.push_back(static_cast<int>(i));
}

AudioRenderer::VoiceView AudioRenderer::Published(std::uint32_t voice) const {
  const PublishedVoice& p = _published[voice];
  VoiceView view;
  // Acquire pairs with the release store in PublishVoices: position and state are at least as new
  // as this sequence. They may be newer if another render finishes between the loads.
  view.sequence = p.sequence.load(std::memory_order_acquire);
  view.position = p.position.load(std::memory_order_relaxed);
  view.state = p.state.load(std::memory_order_relaxed);
  return view;
}

void AudioRenderer::Release(const void* object) {
  // Lets callers release an empty slot without checking it.
  if (!object) return;
  // Freeing memory here could stall the audio thread; the main thread frees it instead.
  if (!_released.Push(object)) _lostReleases.fetch_add(1, std::memory_order_relaxed);
}

void AudioRenderer::StopOneShots(Voice& v) {
  for (int i = v.firstOneShot; i >= 0;) {
    OneShot& s = _oneShots[static_cast<size_t>(i)];
    // Every one-shot was retained by its own command, so each gives back its own release, even
    // when several play the same clip.
    Release(s.clip);
    s.clip = nullptr;
    const int next = s.next;
    _freeOneShots.push_back(i);
    i = next;
  }
  v.firstOneShot = -1;
}

void AudioRenderer::StartOneShot(std::uint32_t voice, const AudioClip* clip, float volume) {
  if (_freeOneShots.empty()) {
    // Every slot is busy: the oldest one-shot gives way, as a newer sound matters more.
    size_t oldest = 0;
    // The search covers the whole pool, so a one-shot may displace one that belongs to another
    // voice.
    for (size_t i = 1; i < kMaxOneShots; ++i)
      if (_oneShots[i].order < _oneShots[oldest].order) oldest = i;
    for (Voice& v : _voices) {
      // The link points at whichever index refers to the slot, the voice's head or a previous
      // next, so unlinking the first entry needs no special case.
      for (int* link = &v.firstOneShot; *link >= 0; link = &_oneShots[static_cast<size_t>(*link)].next) {
        if (static_cast<size_t>(*link) == oldest) {
          *link = _oneShots[oldest].next;
          Release(_oneShots[oldest].clip);
          _oneShots[oldest].clip = nullptr;
          _freeOneShots.push_back(static_cast<int>(oldest));
          break;
        }
      }
      if (!_freeOneShots.empty()) break;
    }
  }
  if (_freeOneShots.empty()) {
    Release(clip);
    return;
  }
  const int index = _freeOneShots.back();
  _freeOneShots.pop_back();
  OneShot& s = _oneShots[static_cast<size_t>(index)];
  Voice& v = _voices[voice];
  s.clip = clip;
  s.position = 0;
  s.volume = volume;
  s.order = ++_oneShotOrder;
  s.next = v.firstOneShot;
  v.firstOneShot = index;
}

void AudioRenderer::Apply(const AudioCommand& c) {
  using Type = AudioCommand::Type;
  // The master commands address no voice, so they are handled before the voice index is checked.
  if (c.type == Type::SetMasterVolume) {
    _masterVolume = c.volume;
    return;
  }
  if (c.type == Type::SetMasterTap) {
    Release(_masterTap);
    _masterTap = c.tap;
    return;
  }
  if (c.voice >= kMaxVoices) return;
  _voiceEnd = std::max(_voiceEnd, c.voice + 1);
  Voice& v = _voices[c.voice];
  // Recorded even if the command turns out to do nothing, such as Play without a clip. Otherwise
  // the source would wait for a sequence that never arrives and ignore the published state.
  v.sequence = c.sequence;
  switch (c.type) {
    case Type::SetClip:
      // Only the main clip changes; one-shots already started on this voice play on.
      Release(v.clip);
      v.clip = c.clip;
      v.state = VoiceState::Stopped;
      v.position = 0;
      break;
    case Type::Play:
      if (!v.clip) break;
      v.state = VoiceState::Playing;
      v.position = std::clamp(c.position, 0.0, static_cast<double>(v.clip->samples()));
      // Starts at the current volume. A voice that was idle while its volume went from 1 to 0.2
      // would otherwise fade down from 1 during its first block.
      v.gain = v.volume;
      break;
    case Type::Pause:
      if (v.state == VoiceState::Playing) v.state = VoiceState::Paused;
      break;
    case Type::UnPause:
      if (v.state == VoiceState::Paused) v.state = VoiceState::Playing;
      break;
    case Type::Stop:
      v.state = VoiceState::Stopped;
      v.position = 0;
      StopOneShots(v);
      break;
    case Type::Seek:
      if (!v.clip) break;
      v.position = std::clamp(c.position, 0.0, static_cast<double>(v.clip->samples()));
      // The end of a looping clip is the same point as its start, so the position is stored as 0.
      if (v.loop && v.position >= static_cast<double>(v.clip->samples())) v.position = 0;
      break;
    case Type::SetParameters:
      v.volume = c.volume;
      v.pitch = c.pitch;
      v.loop = c.loop;
      v.mute = c.mute;
      break;
    case Type::PlayOneShot:
      if (c.clip) StartOneShot(c.voice, c.clip, c.volume);
      break;
    case Type::SetTap:
      Release(v.tap);
      v.tap = c.tap;
      break;
    case Type::FreeVoice: {
      Release(v.clip);
      Release(v.tap);
      StopOneShots(v);
      // The sequence survives the reset, so the number published for this index does not fall back
      // to 0 when the voice is reused.
      const std::uint64_t sequence = v.sequence;
      v = Voice{};
      v.sequence = sequence;
      break;
    }
    case Type::SetMasterVolume:
    case Type::SetMasterTap:
      break;
  }
}

void AudioRenderer::ApplyCommands() {
  AudioCommand c;
  while (_commands.Pop(c)) Apply(c);
}

void AudioRenderer::RenderBlock(float* out, size_t frames) {
  std::fill_n(out, frames * kChannels, 0.0f);
  float* scratch = _scratch.data();
  for (std::uint32_t index = 0; index < _voiceEnd; ++index) {
    Voice& v = _voices[index];
    const bool main = v.state == VoiceState::Playing && v.clip;
    // One-shots sound on a stopped voice too, but a pause holds them along with the clip.
    const bool shots = v.firstOneShot >= 0 && v.state != VoiceState::Paused;
    // Skipped before the tap is reached, so a tap on an idle voice receives nothing for this
    // block.
    if (!main && !shots) continue;
    std::fill_n(scratch, frames * kChannels, 0.0f);
    const float g0 = v.gain, g1 = v.volume;
    v.gain = g1;
    const double rate = static_cast<double>(_sampleRate);
    if (main) {
      // Clip frames per output frame: a 44100 Hz clip at 48000 Hz output advances 0.91875 at pitch
      // 1 and 1.8375 at pitch 2.
      const double step = static_cast<double>(v.pitch) * v.clip->frequency() / rate;
      if (MixClip(*v.clip, v.position, step, v.loop, g0, g1, scratch, frames)) {
        // The clip played to its end: the source stops and rewinds, as a finished source does.
        v.state = VoiceState::Stopped;
        v.position = 0;
      }
    }
    // Walks by link so a finished one-shot can be removed in place; the link then already leads to
    // the next one. The voice's pitch and volume apply to one-shots as well.
    for (int* link = &v.firstOneShot; *link >= 0;) {
      OneShot& s = _oneShots[static_cast<size_t>(*link)];
      const double step = static_cast<double>(v.pitch) * s.clip->frequency() / rate;
      if (MixClip(*s.clip, s.position, step, false, g0 * s.volume, g1 * s.volume, scratch, frames)) {
        const int done = *link;
        *link = s.next;
        Release(s.clip);
        s.clip = nullptr;
        _freeOneShots.push_back(done);
      } else {
        link = &s.next;
      }
    }
    // Taps hear the source even when muted, so a silent source can still be analysed.
    if (v.tap) v.tap->Write(scratch, frames);
    if (!v.mute)
      for (size_t i = 0; i < frames * kChannels; ++i) out[i] += scratch[i];
  }
  // Clamping follows the gain, so a loud sum can still be brought into range: 1.5 at gain 0.5
  // gives 0.75, not a clipped 0.5.
  const float m0 = _masterGain, m1 = _masterVolume;
  _masterGain = m1;
  const float dm = (m1 - m0) / static_cast<float>(frames);
  for (size_t i = 0; i < frames; ++i) {
    const float g = m0 + dm * static_cast<float>(i);
    for (int c = 0; c < kChannels; ++c) {
      float& s = out[i * kChannels + static_cast<size_t>(c)];
      s = std::clamp(s * g, -1.0f, 1.0f);
    }
  }
  if (_masterTap) _masterTap->Write(out, frames);
}

void AudioRenderer::PublishVoices() {
  for (std::uint32_t i = 0; i < _voiceEnd; ++i) {
    const Voice& v = _voices[i];
    PublishedVoice& p = _published[i];
    p.position.store(v.position, std::memory_order_relaxed);
    p.state.store(v.state, std::memory_order_relaxed);
    // Stored last with release order, so a reader that sees this sequence also sees the position
    // and state that go with it.
    p.sequence.store(v.sequence, std::memory_order_release);
  }
}

void AudioRenderer::Render(float* out, size_t frames) {
  ApplyCommands();
  for (size_t done = 0; done < frames;) {
    // The scratch buffer holds one block, so longer requests are split: 600 frames become 256, 256
    // and 88.
    const size_t n = std::min(kBlockFrames, frames - done);
    RenderBlock(out + done * kChannels, n);
    done += n;
  }
  PublishVoices();
  _rendered.fetch_add(frames, std::memory_order_release);
}

}  // namespace Platform
