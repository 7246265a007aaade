/*
 * Runs a queue of timed callbacks and a queue of full-screen videos from one persistent component.
 * The static entry points create that component on first use and only store requests; Update then
 * advances the clock, fires due timers, opens at most one queued video a frame and moves the open
 * one towards its end. Build makes a video's objects and End tears them down, so a non-null _root
 * is what marks a video as open. Both ways of finishing, running out and closing, go through End,
 * which reports the result to the video's onEnded.
 */
#include "platform/vessa/ad_video_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_parts.h"
#include "platform/ui/rect_transform.h"
#include "platform/vessa/records/local_text.h"

namespace Platform {
namespace {

AdVideoOverlay* instance = nullptr;
AdVideoOverlay::AdvertSource& Source() {
  static AdVideoOverlay::AdvertSource source;
  return source;
}

// The ad network's look, not the game's: a dark stage, one warm accent.
constexpr Color kStage{0.04f, 0.04f, 0.07f, 1};
constexpr Color kCard{0.12f, 0.10f, 0.20f, 1};
constexpr Color kAccent{0.98f, 0.62f, 0.12f, 1};
constexpr Color kTrack{1, 1, 1, 0.18f};
constexpr Color kMuted{0.72f, 0.72f, 0.80f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.08f, 0.06f, 0.02f, 1};

constexpr float kCardWidth = 920;
constexpr float kBarWidth = 920;

RectTransform& Box(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
  return OverlayParts::Place(object, anchor, anchor, pivot, position, size);
}

using OverlayParts::Fill;

// A label in a box anchored at `anchor` of its parent; long texts shrink until they fit the box.
Label& Text(const char* name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size,
            const std::string& text, float fontSize, bool bold, TextAnchor alignment, Color color) {
  GameObject& object = GameObject::Create(name, &parent);
  Box(object, anchor, pivot, position, size);
  Label& label = OverlayParts::AddText(object, text, {fontSize, bold, alignment, color});
  OverlayParts::ShrinkToFit(label, size, 20);
  return label;
}

// Only the first "{0}" is filled in; a pattern without one comes back unchanged. "{0} s" with 7
// gives "7 s".
std::string Replace(std::string_view pattern, int value) {
  std::string out(pattern);
  if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(value));
  return out;
}

}  // namespace

AdVideoOverlay* AdVideoOverlay::Instance() { return instance; }

// The source is asked each time a video opens, so a change shows from the next video on.
void AdVideoOverlay::SetAdvertSource(AdvertSource source) { Source() = std::move(source); }

AdVideoOverlay& AdVideoOverlay::Ensure() {
  if (!instance) {
    GameObject& object = GameObject::Create(kObjectName);
    GameObject::DontDestroyOnLoad(&object);
    // Must come before the overlay component, whose Awake looks up this RectTransform and
    // stretches it.
    object.AddComponent<RectTransform>();
    // Published at once, as the game services' overlay is: what is asked before it wakes waits.
    instance = &object.AddComponent<AdVideoOverlay>();
  }
  return *instance;
}

// Only queues. Of two videos queued before the same frame, the first opens in that frame and the
// second replaces it in the next, ending it as not earned.
void AdVideoOverlay::Play(Video video) { Ensure()._pending.push_back(std::move(video)); }

// The due time is fixed against the overlay's own clock: at clock 10, a wait of 2 falls due in the
// first Update that brings the clock to 12 or more. Negative waits count as 0.
void AdVideoOverlay::After(double seconds, std::function<void()> due) {
  AdVideoOverlay& overlay = Ensure();
  overlay._timers.push_back({overlay._clock + std::max(0.0, seconds), std::move(due)});
}

void AdVideoOverlay::Discard() {
  if (!instance) return;
  instance->_timers.clear();
  instance->_pending.clear();
  // Dropping the video here, rather than through End, is what keeps its onEnded from being called.
  instance->_video = {};
  GameObject::Destroy(&instance->gameObject());
  instance = nullptr;
}

bool AdVideoOverlay::CloseButtonShown() const { return _closeObject && _closeObject->ActiveSelf(); }

void AdVideoOverlay::Awake() {
  if (instance && instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  GetComponent<RectTransform>()->Stretch();
  gameObject().AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
  _music = &gameObject().AddComponent<AudioSource>();
  _music->SetPlayOnAwake(false);
}

void AdVideoOverlay::OnDestroy() {
  // The comparison keeps a duplicate or an already discarded overlay from clearing the pointer to
  // a newer one.
  if (instance == this) instance = nullptr;
}

void AdVideoOverlay::Build(const HouseAdvert& advert) {
  const std::string& lang = _video.language;
  GameObject& root = GameObject::Create("Video", &transform());
  _root = &root;
  root.AddComponent<RectTransform>().Stretch();
  // The stage takes every tap meant for the game below.
  Fill(root, kStage, true);

  Text("Tag", root.transform(), {0, 1}, {0, 1}, {40, -40}, {520, 70}, std::string(VessaText::Get(VessaText::Word::Advertisement, lang)),
       40, true, TextAnchor::MiddleLeft, kMuted);

  GameObject& close = GameObject::Create("Close", &root.transform());
  Box(close, {1, 1}, {1, 1}, {-40, -30}, {300, 100});
  auto& closeImage = Fill(close, kWhite, true);
  auto& button = close.AddComponent<Button>();
  button.SetTargetGraphic(&closeImage);
  button.AddListener([this] { Close(); });
  Text("Text", close.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {270, 90}, std::string(VessaText::Get(VessaText::Word::Close, lang)),
       44, true, TextAnchor::MiddleCenter, kInk);
  _closeObject = &close;
  close.SetActive(false);

  GameObject& card = GameObject::Create("Card", &root.transform());
  Box(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {kCardWidth, 900});
  Fill(card, kCard, false);
  GameObject& stripe = GameObject::Create("Accent", &card.transform());
  Box(stripe, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kCardWidth, 18});
  Fill(stripe, kAccent, false);
  // Kept apart from the label, so Headline() still answers after End has destroyed the objects.
  _shownHeadline = advert.headline;
  Text("Headline", card.transform(), {0.5f, 1}, {0.5f, 1}, {0, -120}, {kCardWidth - 80, 300}, advert.headline, 96, true,
       TextAnchor::MiddleCenter, kWhite);
  Text("Detail", card.transform(), {0.5f, 1}, {0.5f, 1}, {0, -440}, {kCardWidth - 80, 120}, advert.detail, 52, false,
       TextAnchor::MiddleCenter, kMuted);
  // Drawn only: it has no Button, so tapping it does nothing.
  GameObject& action = GameObject::Create("CallToAction", &card.transform());
  Box(action, {0.5f, 0}, {0.5f, 0}, {0, 70}, {kCardWidth - 160, 150});
  Fill(action, kAccent, false);
  Text("Text", action.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCardWidth - 200, 130}, advert.callToAction, 52, true,
       TextAnchor::MiddleCenter, kInk);

  _countdown = &Text("Countdown", root.transform(), {0.5f, 0}, {0.5f, 0}, {0, 200}, {kBarWidth, 80}, "", 48, true,
                     TextAnchor::MiddleCenter, kWhite);
  GameObject& track = GameObject::Create("Progress", &root.transform());
  Box(track, {0.5f, 0}, {0.5f, 0}, {0, 140}, {kBarWidth, 20});
  Fill(track, kTrack, false);
  GameObject& bar = GameObject::Create("Bar", &track.transform());
  // Anchored and pivoted at the track's left edge with zero width, so Update's widening makes it
  // grow to the right.
  _progress = &Box(bar, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 20});
  _progress->SetPivot({0, 0.5f});
  Fill(bar, kAccent, false);

  if (advert.music) {
    _music->SetClip(advert.music);
    _music->SetLoop(true);
    _music->SetTime(std::clamp(advert.musicStart, 0.0f, static_cast<float>(advert.music->length())));
    _music->Play();
  }
  _elapsed = 0;
  // No countdown value is -1, so the call below writes the text even if the previous video stopped
  // on the same number.
  _secondsShown = -1;
  ShowSecondsLeft(static_cast<int>(std::ceil(_video.lengthSeconds)));
}

void AdVideoOverlay::ShowSecondsLeft(int seconds) {
  if (seconds == _secondsShown) return;
  _secondsShown = seconds;
  _countdown->SetText(seconds > 0 ? Replace(VessaText::Get(VessaText::Word::RewardIn, _video.language), seconds)
                                  : std::string(VessaText::Get(VessaText::Word::RewardEarned, _video.language)));
}

void AdVideoOverlay::Close() {
  if (_root) End(_elapsed >= _video.lengthSeconds);
}

// Needs an open video; callers check _root first. All state is cleared and the video moved out
// before onEnded runs, so the callback finds nothing showing and may queue another video.
void AdVideoOverlay::End(bool earned) {
  _music->Stop();
  _music->SetClip(nullptr);
  GameObject::Destroy(_root);
  _root = nullptr;
  _closeObject = nullptr;
  _countdown = nullptr;
  _progress = nullptr;
  Video ended = std::move(_video);
  _video = {};
  if (ended.onEnded) ended.onEnded(earned);
}

void AdVideoOverlay::Update() {
  // Unscaled time keeps timers and videos running while the game's time scale is zero.
  const double delta = Time::UnscaledDeltaTime();
  _clock += delta;
  // Due answers, in the order they fall due; what they schedule waits for a later frame.
  if (!_timers.empty()) {
    std::vector<Timer> due;
    // Waiting timers move to the front and due ones to the tail, both in their old order. The due
    // ones leave _timers before any runs, because a callback may call After and grow that vector.
    auto split = std::stable_partition(_timers.begin(), _timers.end(), [&](const Timer& t) { return t.dueAt > _clock; });
    std::move(split, _timers.end(), std::back_inserter(due));
    _timers.erase(split, _timers.end());
    // Stable, so timers with equal due times run in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.dueAt < b.dueAt; });
    for (Timer& t : due) t.due();
  }

  if (!_pending.empty()) {
    Video next = std::move(_pending.front());
    // Taken off the queue before End, whose callback may itself call Play and change _pending.
    _pending.erase(_pending.begin());
    if (_root) End(false);
    // Set before Build, which reads the language and length from _video.
    _video = std::move(next);
    Build(Source() ? Source()() : HouseAdvert{});
    _justOpened = true;
    if (_video.onStarted) _video.onStarted();
    return;
  }
  if (!_root) return;

  // The first frame after opening is not counted, as its delta covers time from before the video
  // was up.
  if (!_justOpened) _elapsed += delta;
  _justOpened = false;
  // The floor keeps the division below from dividing by zero. At 6 of 15 seconds the bar is 920 *
  // 0.4 = 368 wide.
  const double length = std::max(0.1, _video.lengthSeconds);
  _progress->SetSizeDelta({kBarWidth * static_cast<float>(std::min(1.0, _elapsed / length)), 20});
  // Rounded up, so 10.8 seconds left reads 11 and the earned text waits until no time is left.
  ShowSecondsLeft(static_cast<int>(std::ceil(std::max(0.0, length - _elapsed))));
  if (_elapsed >= _video.closeAfterSeconds && !_closeObject->ActiveSelf()) _closeObject->SetActive(true);
  if (_elapsed >= length) {
    End(true);
    // End has cleared _closeObject, which the line below would dereference.
    return;
  }
  // The back key does what the close button does, once the button shows.
  if (_closeObject->ActiveSelf() && Input::BackKeyDown()) Close();
}

}  // namespace Platform
