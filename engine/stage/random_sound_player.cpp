/*
 * Draws each index independently of the last, so the same clip can play twice in a row.
 */
#include "engine/stage/random_sound_player.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace Kovo {

void RandomSoundPlayer::Start() {
  _source = &gameObject().AddComponent<Platform::AudioSource>();
  _source->SetPlayOnAwake(false);
  _source->SetLoop(false);
}

void RandomSoundPlayer::PlayRandom() {
  if (!_source || audioClips.empty()) return;
  // Both bounds are inclusive: three clips give 0 to 2. An empty list would make the range
  // invalid, hence the return above.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(audioClips.size()) - 1);
  _lastIndex = pick(_random);
  _source->PlayOneShot(audioClips[static_cast<size_t>(_lastIndex)]);
}

}  // namespace Kovo
