#pragma once
// The tuning of the beat detector. The detector places beats on the song's beat grid (a constant tempo where
// the music keeps one, else a tracked one) and reports the grid points where the music plays: every eighth
// note, every beat, or every other beat, as `gridStepBeats` asks.
namespace Platform {

struct BeatDetectorSettings {
  // Seconds between two analysis frames; the spectrum window is about four frames long.
  float frameSeconds = 0.0058f;

  // Tempo range the beat is looked for in, and the tempo preferred when the music fits several (a half or a
  // double tempo of the true one fits too).
  float minBpm = 80.0f;
  float maxBpm = 160.0f;
  float preferredBpm = 120.0f;

  // One grid point every `gridStepBeats` beats: 0.5 (eighth notes), 1 (every beat) or 2 (every other beat,
  // on the bar's strong beats). Other values are rounded to the nearest of these.
  float gridStepBeats = 0.5f;
  // With a point on every beat, a weak beat of the bar (the second and fourth) is reported only when its attack
  // in the presence band reaches this share of the median attack on the beats.
  float weakBeatThreshold = 0.5f;
  // With a point on every beat or every other beat, the bar's third beat is reported only when its attack in
  // the presence band reaches this share of the median attack on the beats, or the attack on the bar's first
  // beat. The first beat always is: charts lean on the downbeat, and a chord held through the bar is charted
  // once, where the bar begins.
  float thirdBeatThreshold = 0.3f;
  // When above 0, the third beat must also stand this many dB above the lowest level the presence band fell
  // to in the eighth note before it (see offbeatRiseDb): a chord held through the bar is charted once.
  float thirdBeatRiseDb = 0.0f;
  // An off-beat eighth is reported when the attack in the presence band (1.3 to 5 kHz, where guitars and
  // voices sit) reaches this share of the median attack on the beats, and the band's level at the attack stands
  // `offbeatRiseDb` above the lowest it fell to since the beat before (an eighth inside a sound still ringing
  // from the beat is no new note)...
  float offbeatThreshold = 0.7f;
  float offbeatRiseDb = 3.0f;
  // ...or when its broadband attack reaches this share of the median broadband attack on the beats (drums
  // alone: a hi-hat between the beats).
  float offbeatOnsetThreshold = 2.0f;
  // A grid point is reported only while some attack (presence or broadband) within a beat before it and some
  // within a beat after it reach this share of the median attack on the beats (breaks and silence report
  // nothing)...
  float activityThreshold = 0.3f;
  // ...and while the presence band is no more than this many dB below its level in the song's loud parts, or
  // below its level in the loud parts of the minute around the point.
  float presenceDropDb = 12.0f;
  // Never two reported beats closer than this, in seconds.
  float minInterval = 0.1f;

  // Kinds: a beat whose attack reaches this share of each band's strong attacks (those of the grid's loudest
  // tenth of points) in all three bands (kick drum 30 to 80 Hz, snare crack 1.3 to 5 kHz, cymbals above) is
  // an Energy beat; otherwise the band it stands out most in names it (Kick, Snare, HitHat).
  float energyShare = 0.8f;
};

}  // namespace Platform
