/*
 * Builds the results screen of a won song and wires it together. One builder per panel creates the
 * widgets, stores them in the UI controller's fields and notes them in the LevelWonScene that is
 * returned. Clicks go from the buttons to that controller or to the popup they belong to, while
 * the animation clips fire named events for the star and coin components beside them. The star and
 * coin sounds share one audio source and the score's counting loop has its own. Keyboard groups
 * come last, because they read the buttons the builders have noted.
 */
#include "scenes/level_won.h"

#include <vector>

#include "data/session_data.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/vertical_layout.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animator_controller.h"
#include "scenes/menu_screen.h"
#include "scenes/ui_kit/ui_animations.h"
#include "scenes/ui_kit/ui_backdrop.h"
#include "scenes/ui_kit/ui_kit.h"
#include "scenes/video_popup.h"
#include "screens/results/coin_animation_holder_kovo2.h"
#include "screens/results/collect_coins_level_won_controller.h"
#include "screens/results/level_won_ui_controller_kovo2.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "screens/results/score_animator_kovo2.h"
#include "screens/results/social_connection.h"
#include "screens/results/star_level_won_controller.h"
#include "screens/results/stars_level_won_controller.h"
#include "widgets/keyboard_navigation.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Platform::Transform;
using Platform::Vector2;
using Kit = UiKit;
using Platform::AnimationClip;
using Platform::AnimatorController;
using T = GameTexts;

// Colours of the screen: the art's gold, a pale blue for captions, and the hit-type colours of the combo words.
constexpr Color kGold{1.0f, 0.82f, 0.24f};
constexpr Color kCaption = UiPalette::kSky;
constexpr Color kPerfect{1.0f, 0.76f, 0.1f};
constexpr Color kGood{0.36f, 0.88f, 0.25f};
constexpr Color kBad{0.35f, 0.55f, 1.0f};
constexpr Color kMiss{1.0f, 0.23f, 0.23f};

// Seconds over which the coins count in and the score counts up.
constexpr float kCoinsSeconds = 2.0f;
constexpr float kScoreSeconds = 2.0f;

Kit::TextStyle Style(float size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter,
                     float outline = 4) {
  return Kit::TextStyle::Outlined(size, color, alignment, outline);
}

UiPlace At(Vector2 centre, Vector2 size) { return UiPlace::Centre(centre, size); }

// The animator is returned so the caller can store it in the UI controller, which holds one each
// for the statistics, the combo counts and the button row.
Platform::Animator& RevealedPanel(GameObject& object) {
  return object.AddComponent<Platform::Animator>(UiAnimations::GrowIn());
}

// A star that lands with a bounce and fires "ActivateParticle" as it lands (trigger "Show").
std::shared_ptr<const AnimatorController> StarAnimation() {
  // Built on the first call and then shared by the three stars. The scale rises from 0 to 1.35 at
  // 0.24 s, dips to 0.92 at 0.36 s and settles at 1 by 0.46 s, just inside the 0.5 s clip. The
  // event sits on the 0.24 s peak, so moving that key means moving the event too.
  static const auto controller = UiAnimations::ShownOnTrigger(AnimationClip::Builder("StarShow", 0.5f)
                                                                  .Scale(0, {0, 0, 1})
                                                                  .Scale(0.24f, {1.35f, 1.35f, 1})
                                                                  .Scale(0.36f, {0.92f, 0.92f, 1})
                                                                  .Scale(0.46f, {1, 1, 1})
                                                                  .Event(0.24f, "ActivateParticle")
                                                                  .Build());
  return controller;
}

// A coin that pops once per counted coin, firing "CountOff" (trigger "start", integer "coins").
std::shared_ptr<const AnimatorController> CoinAnimation() {
  // Built once by the lambda on the first call; later calls return the same controller.
  static const auto controller = [] {
    auto idle = AnimationClip::Builder("CoinIdle", 0.1f).Scale(0, {1, 1, 1}).Build();
    // One repetition per coin: the coin pops and the coin is counted at the top of the pop.
    auto coin = AnimationClip::Builder("Coin", 0.458f)
                    .Scale(0, {1, 1, 1})
                    .Scale(0.12f, {1.3f, 1.3f, 1})
                    .Scale(0.3f, {1, 1, 1})
                    .Event(0.12f, "CountOff")
                    .Build();
    // The trigger alone does not start the coin: "coins" must also be above 0. At the end of each
    // pass, the state repeats while "coins" is above 0 and returns to Idle at exactly 0. Nothing
    // in the clip lowers the integer, so the code driving it has to. If it falls by one per pass
    // from 3, the checks see 2, 1 and 0, which gives three pops. A negative value matches neither
    // exit, so the count must land on 0.
    return AnimatorController::Builder()
        .State("Idle", idle)
        .State("Coin", coin)
        .Transition("Idle", "Coin")
        .Trigger("start")
        .IntegerGreater("coins", 0)
        .Transition("Coin", "Coin")
        .ExitTime(1)
        .IntegerGreater("coins", 0)
        .Transition("Coin", "Idle")
        .ExitTime(1)
        .IntegerEquals("coins", 0)
        .Build();
  }();
  return controller;
}

// Fills the scene's star array and the stars controller with the same three components, in the
// same order from left to right. The controller is linked to the UI controller later, by
// BuildLevelWonScene, since this function does not receive the latter.
void BuildStars(Transform& canvas, LevelWonScene& out, Platform::AudioSource* sfx) {
  GameObject& row = Kit::Element("Stars", canvas, At({540, 1390}, {1080, 320}));
  auto& controller = row.AddComponent<StarsLevelWonController>();
  out.stars = &controller;
  struct Slot {
    Vector2 centre;
    float size;
  };
  // The middle star stands higher and larger, as on a podium.
  const Slot slots[3] = {{{290, 140}, 220}, {{540, 170}, 280}, {{790, 140}, 220}};
  auto sound = Kit::Sound("sounds/star_pop");
  for (int i = 0; i < 3; ++i) {
    const Slot& slot = slots[i];
    Platform::Image& empty =
        Kit::Picture("Star" + std::to_string(i), row.transform(), "ui/star_empty", At(slot.centre, {slot.size, slot.size}));
    // The full star is a child centred on the empty one and 8 percent larger, so it covers it:
    // 237.6 over 220 at the sides, 302.4 over 280 in the middle. Only the full star is animated,
    // so the empty one stays in place while the other grows from nothing.
    Platform::Image& full = Kit::Picture("Full", empty.transform(), "ui/star_full", At({slot.size / 2, slot.size / 2},
                                         {slot.size * 1.08f, slot.size * 1.08f}));
    full.gameObject().AddComponent<Platform::Animator>(StarAnimation());
    auto& star = full.gameObject().AddComponent<StarLevelWonController>();
    // Sparks are placed in the world, not in the row, so the star's centre is first turned into
    // canvas units. The row is 320 high around y 1390, so its bottom lies at 1230: a side star at
    // 140 comes to 1370, the middle one at 170 to 1400. The row starts at canvas x 0, so x needs
    // no shift. If the row is moved or resized, the 1390 and 160 here must follow.
    const Vector2 canvasCentre{slot.centre.x, 1390 - 160 + slot.centre.y};
    star.particles =
        &UiBackdrop::Sparks("StarSparks" + std::to_string(i), UiBackdrop::CanvasToWorld(canvasCentre), kGold, i == 1 ? 70 : 50);
    star.sndStar = sound;
    star.audioSource = sfx;
    controller.stars[static_cast<size_t>(i)] = &star;
    out.star[static_cast<size_t>(i)] = &star;
  }
}

// Score, coins, hit rate and max combo.
void BuildStats(Transform& canvas, LevelWonUIControllerKovo2& ui, LevelWonScene& out, Platform::AudioSource* sfx,
                Platform::AudioSource* counting) {
  Platform::Image& panel = Kit::Panel("Stats", canvas, At({540, 1005}, {960, 420}));
  ui.StatsAnimator = &RevealedPanel(panel.gameObject());
  Transform& p = panel.transform();
  Kit::Text("ScoreCaption", p, UiText::Key(T::kScore), At({480, 356}, {800, 56}),
            Style(42, kCaption, TextAnchor::MiddleCenter, 3));
  auto& score = Kit::Element("Score", p, At({480, 276}, {900, 120})).AddComponent<ScoreAnimatorKovo2>();
  // Centred at half of the parent's 900 by 120, so the digits fill the Score element exactly.
  score.m_ScoreText = &Kit::Text("Value", score.transform(), "0", At({450, 60}, {900, 120}),
                                 Style(104, kGold, TextAnchor::MiddleCenter, 6));
  score.Duration = kScoreSeconds;
  // The score gets the looping source and the coins below get the shared one, so the settings of
  // the loop do not reach the coin ticks.
  score.audioSource = counting;
  ui.scoreAnimator = &score;
  out.score = &score;

  // Column centres, 310 apart and symmetric about the middle of the 960-wide panel. Captions are
  // 300 wide, which leaves 10 units between neighbours.
  const float columns[3] = {170, 480, 790};
  Kit::Text("CoinsCaption", p, UiText::Key(T::kCoinsEarned), At({columns[0], 150}, {300, 50}),
            Style(36, kCaption, TextAnchor::MiddleCenter, 3));
  // Icon and number share the first column around its centre of 170: the icon spans 88 to 152 and
  // the number 157 to 307.
  Platform::Image& coin = Kit::Picture("CoinIcon", p, "ui/coin", At({columns[0] - 50, 82}, {64, 64}));
  coin.gameObject().AddComponent<Platform::Animator>(CoinAnimation());
  auto& coins = coin.gameObject().AddComponent<CoinAnimationHolderKovo2>();
  // A sibling of the coin, not its child, because the Coin clip scales the coin's transform and a
  // child would pop along with it.
  coins.m_CoinCounterText = &Kit::Text("CoinsValue", p, "0", At({columns[0] + 62, 82}, {150, 70}),
                                       Style(58, Color::White(), TextAnchor::MiddleLeft));
  coins.soundCoin = Kit::Sound("sounds/coin_tick");
  coins.audioSource = sfx;
  ui.coinAnimator = &coins;
  out.coins = &coins;

  Kit::Text("HitRateCaption", p, UiText::Key(T::kHitRate), At({columns[1], 150}, {300, 50}),
            Style(36, kCaption, TextAnchor::MiddleCenter, 3));
  ui.m_HitRateText = &Kit::Text("HitRate", p, "", At({columns[1], 82}, {300, 70}), Style(58));
  Kit::Text("MaxComboCaption", p, UiText::Key(T::kMaxCombo), At({columns[2], 150}, {300, 50}),
            Style(36, kCaption, TextAnchor::MiddleCenter, 3));
  ui.m_MaxComboText = &Kit::Text("MaxCombo", p, "", At({columns[2], 82}, {300, 70}), Style(58));
}

// Perfect, good, bad and miss counts.
void BuildCombo(Transform& canvas, LevelWonUIControllerKovo2& ui) {
  Platform::Image& panel = Kit::Panel("Combo", canvas, At({540, 640}, {960, 230}));
  ui.ComboStatsAnimator = &RevealedPanel(panel.gameObject());
  struct Column {
    const char* name;
    std::string_view key;
    Color color;
    Platform::RichLabel** label;
  };
  // Each column carries the address of the controller field that is to receive its count label, so
  // the loop can fill four different fields with one statement.
  const Column columns[4] = {{"Perfect", T::kPerfect, kPerfect, &ui.m_ComboPerfectText},
                             {"Good", T::kGood, kGood, &ui.m_ComboGoodText},
                             {"Bad", T::kBad, kBad, &ui.m_ComboBadText},
                             {"Miss", T::kMiss, kMiss, &ui.m_ComboMissText}};
  for (int i = 0; i < 4; ++i) {
    // Centres fall at 135, 365, 595 and 825, which leaves 135 units on both sides of the 960-wide
    // panel. The 220-wide captions keep 10 units between them.
    const float x = 135 + 230 * static_cast<float>(i);
    Kit::Text(std::string(columns[i].name) + "Caption", panel.transform(), UiText::Key(columns[i].key), At({x, 152}, {220, 56}),
              Style(40, columns[i].color, TextAnchor::MiddleCenter, 3));
    *columns[i].label = &Kit::Text(columns[i].name, panel.transform(), "", At({x, 78}, {220, 70}), Style(58));
  }
}

// The click handlers hold a reference to the UI controller, which is created before this call and
// belongs to the same scene as the buttons.
void BuildButtons(Transform& canvas, LevelWonUIControllerKovo2& ui, LevelWonScene& out) {
  GameObject& row = Kit::Element("Buttons", canvas, At({540, 300}, {1080, 300}));
  ui.ButtonsAnimator = &RevealedPanel(row);
  out.btnMenu = &Kit::RoundButton("BtnMenu", row.transform(), "ui/btn_menu", At({250, 180}, {190, 190}), UiText::Key(T::kSongs),
                                  [&ui] { ui.GoToMenu(); });
  out.btnRestart = &Kit::RoundButton("BtnRestart", row.transform(), "ui/btn_restart", At({540, 180}, {190, 190}),
                                     UiText::Key(T::kRestart), [&ui] { ui.RestartGame(); });
  out.btnNext = &Kit::RoundButton("BtnNext", row.transform(), "ui/btn_next", At({830, 180}, {190, 190}), UiText::Key(T::kNextSong),
                                  [&ui] { ui.PlayNextSongOnClick(); });
  // Share and like lead to the social page, which only exists with the social services.
  if (SocialConnection::IsConnected()) {
    // Both are parented to the canvas rather than to the button row, so the row's reveal animation
    // does not move them. Without the social services both pointers in the result stay null.
    out.btnShare =
        &Kit::RoundButton("BtnShare", canvas, "ui/btn_share", At({80, 1845}, {100, 100}), "", [&ui] { ui.btnShare_Click(); });
    out.btnLike =
        &Kit::RoundButton("BtnLike", canvas, "ui/btn_like", At({200, 1845}, {100, 100}), "", [&ui] { ui.btnLike_Click(); });
  }
}

// The popup's own controller handles both of its buttons. The UI controller only receives a
// pointer to the popup, through which it can reach it.
void BuildCollectPopup(Transform& canvas, LevelWonUIControllerKovo2& ui, LevelWonScene& out) {
  GameObject& root = Kit::Fill("CollectPopup", canvas);
  Kit::Dimmer(root.transform(), 0.4f);
  auto& popup = root.AddComponent<CollectCoinsLevelWonController>();
  // Low on the screen, over the combo panel and the buttons, so the score and the coins stay in sight.
  Platform::Image& body = Kit::Panel("Body", root.transform(), At({540, 560}, {760, 600}));
  body.gameObject().AddComponent<Platform::Animator>(UiAnimations::PopIn());
  auto& layout = body.gameObject().AddComponent<Platform::VerticalLayout>();
  // The layout leaves the widths alone, so the 620-wide ribbon and the 440-wide buttons keep the
  // sizes given in their places.
  layout.SetControlChildWidth(false);
  layout.SetPadding({0, 0, 34, 48});
  layout.SetSpacing(22);
  Transform& b = body.transform();

  // The y of 0 here and in the three places below is only a filler: the vertical layout stacks the
  // children in the order they are created, so reordering these calls reorders the popup.
  Kit::Ribbon(b, UiText::Key(T::kCoinsEarned), At({380, 0}, {620, 118}), Style(50), At({310, 64}, {560, 90}));
  GameObject& amount = Kit::Element("Amount", b, At({380, 0}, {600, 150}));
  Kit::Picture("Coin", amount.transform(), "ui/coin", At({205, 75}, {120, 120}));
  popup.m_TxtCoins =
      &Kit::Text("Value", amount.transform(), "0", At({400, 75}, {250, 150}), Style(100, kGold, TextAnchor::MiddleLeft, 6));

  out.btnCollect = &Kit::WideButton("BtnCollect", b, "ui/btn_wide_green", At({380, 0}, {440, 140}), UiText::Key(T::kCollect),
                                    [&popup] { popup.btnCollect_Click(); });
  out.btnDouble = &Kit::WideButton("BtnDouble", b, "ui/btn_wide_orange", At({380, 0}, {440, 140}), UiText::Key(T::kDoubleCoins),
                                   [&popup] { popup.btnDoubleCollect_Click(); });
  popup.m_BtnDoubleCollect = &out.btnDouble->gameObject();
  ui.m_CollectCoinsPopup = &popup;
  out.collectPopup = &popup;
  // Switched off once everything is wired, so the scene opens without the popup; its pointers in
  // the result are valid all the same.
  root.SetActive(false);
}

}  // namespace

LevelWonScene BuildLevelWonScene() {
  // Spans the whole build, as components are added first and have their fields set afterwards.
  // They wake when the scope ends, so a field that must be ready by then has to be set before this
  // function returns.
  Platform::World::ConstructionScope scope(Platform::World::Current());
  LevelWonScene out;
  GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
  out.camera = &UiBackdrop::Create("ui/bg_menu");

  auto& sfx = GameObject::Create("Sfx").AddComponent<Platform::AudioSource>();
  sfx.SetPlayOnAwake(false);
  // A source of its own, since clip, loop and volume are set on the source: on the shared one they
  // would also affect the star and coin sounds.
  auto& counting = GameObject::Create("CountingSound").AddComponent<Platform::AudioSource>();
  counting.SetPlayOnAwake(false);
  counting.SetClip(Kit::Sound("sounds/change_track"));
  counting.SetLoop(true);
  counting.SetVolume(0.45f);

  // The conductor comes before its popups, so it sees a popup's back key before the popup handles it.
  auto& ui = GameObject::Create("LevelWonUI").AddComponent<LevelWonUIControllerKovo2>();
  // Only the coins' time goes in here; the score received kScoreSeconds in its own Duration. Both
  // are 2 seconds, so to keep the two counts equally long, change the constants together.
  ui.animationDuration = kCoinsSeconds;
  out.controller = &ui;

  Transform& canvas = Kit::Canvas("Canvas").transform();

  MenuScreen::CoinBalance(canvas);
  Kit::Text("Title", canvas, UiText::Key(T::kLevelWonTitle), At({540, 1722}, {1040, 130}),
            Style(92, kGold, TextAnchor::MiddleCenter, 7));
  // Without a session the title is left empty and the rest of the screen is still built.
  const SessionData* session = SessionData::Instance();
  ui.m_SongTitleText =
      &Kit::Text("SongTitle", canvas, session ? session->selectedTrack.name : "", At({540, 1612}, {1000, 80}), Style(54));
  BuildStars(canvas, out, &sfx);
  // Needs BuildStars to have run, as out.stars is null until then.
  ui.starsController = out.stars;
  BuildStats(canvas, ui, out, &sfx, &counting);
  BuildCombo(canvas, ui);
  BuildButtons(canvas, ui, out);
  BuildCollectPopup(canvas, ui, out);
  // Closing before the countdown ends declines the video.
  const VideoPopup video = BuildVideoPopup(canvas);
  ui.m_PopupRewardedInter = video.popup;
  out.videoPopup = video.popup;
  out.btnCloseVideo = video.btnClose;

  KeyboardNavigation& navigation = MenuScreen::Navigation();
  out.navigation = &navigation;
  // The builders above must have run by now: the button pointers are dereferenced here without a
  // check. The order runs from left to right, as on the screen.
  std::vector<GameObject*> buttons{&out.btnMenu->gameObject(), &out.btnRestart->gameObject(), &out.btnNext->gameObject()};
  // Testing the share button is enough, because BuildButtons makes share and like together or not
  // at all.
  if (out.btnShare) buttons.insert(buttons.end(), {&out.btnShare->gameObject(), &out.btnLike->gameObject()});
  // Each group is tied to the object that holds its buttons, so the main screen and each popup
  // have a separate set of controls.
  navigation.AddGroup(canvas.gameObject(), buttons);
  navigation.AddGroup(out.collectPopup->gameObject(), {&out.btnCollect->gameObject(), &out.btnDouble->gameObject()});
  navigation.AddGroup(out.videoPopup->gameObject(), {&out.btnCloseVideo->gameObject()});
  // After the conductor: it sees the prompt showing before the prompt handles a back key.
  out.ratePrompt = BuildRatePrompt(canvas, navigation);
  return out;
}

void RegisterLevelWonScene() {
  // The returned pointers are dropped here: the objects belong to the scene, and the struct is
  // only for callers that build it directly.
  Platform::SceneManager::Register(LevelWonScene::kName, [](Platform::Scene&) { (void)BuildLevelWonScene(); });
}

}  // namespace Kovo
