/*
 * Builds a rating prompt of four pages under one root with one dimmer. BuildRatePrompt creates the
 * controller first, because each page function stores its page in it and wires its buttons to it.
 * The pages and the root all start inactive, so a page is seen only when both it and the root are
 * active. Each page adds its own focus group, and the returned struct collects pointers to the
 * controls. What follows a rating, a sent comment or a press of rate now is decided in the
 * controller.
 */
#include "scenes/rate_prompt.h"

#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "engine/connections/menu_sounds_connection.h"
#include "localization/game_texts.h"
#include "monetization/rate_popup_controller.h"
#include "monetization/rate_popup_stars.h"
#include "monetization/star_toggle.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_label.h"
#include "scenes/menu_screen.h"
#include "scenes/ui_kit/ui_animations.h"
#include "widgets/keyboard_navigation.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Platform::Transform;
using Platform::Vector2;
using Kit = UiKit;
using T = GameTexts;

constexpr float kDimAlpha = 0.72f;
constexpr float kPanelWidth = 900;
// The stars keep their pictures' own size (a star switches sprites at its native size) and are drawn smaller
// through their row's scale.
constexpr float kStarScale = 0.55f;
// A star of 256 at scale 0.55 is 140.8 wide, so this distance leaves about 11 between neighbours.
constexpr float kStarSpacing = 152;
constexpr int kCommentCharacters = 400;

// The pivot is the top edge, so a negative y moves the object down: -140 puts its top edge 140
// below the page's.
UiPlace FromTop(float y, Vector2 size) { return UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, y}, size); }
// Here y is the height of the object's centre, not of its edge: 250 with a height of 140 covers
// 180 to 320 above the page's bottom.
UiPlace FromBottom(float y, Vector2 size) { return UiPlace::At({0.5f, 0}, {0.5f, 0.5f}, {0, y}, size); }
UiPlace FromMiddle(float y, Vector2 size) { return UiPlace::At({0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, size); }

// A page: a panel at the screen's centre with its title ribbon and its message, hidden.
Transform& Page(const std::string& name, Transform& root, float height, std::string_view title, std::string_view message,
                float messageHeight) {
  Platform::Image& panel = Kit::Panel(name, root, FromMiddle(0, {kPanelWidth, height}));
  // On the page's own panel, so each page pops in by itself and the shared dimmer stays still.
  panel.gameObject().AddComponent<Platform::Animator>(UiAnimations::PopIn());
  // The ribbon is 900 - 160 = 740 wide and, centred 30 below the top edge with a height of 140,
  // stands 40 above the page.
  Kit::Ribbon(panel.transform(), UiText::Key(title), UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {kPanelWidth - 160, 140}),
              Kit::TextStyle::Counter(64, TextAnchor::MiddleCenter, UiPalette::kGold));
  auto style = MenuScreen::Style(48, Color(0.92f, 0.92f, 1), 3);
  style.bold = false;
  Kit::Text("Message", panel.transform(), UiText::Key(message), FromTop(-140, {760, messageHeight}), style);
  // All pages share the screen's centre, so they would cover each other if they weren't hidden
  // here.
  panel.gameObject().SetActive(false);
  return panel.transform();
}

Platform::Button& Primary(const std::string& name, Transform& page, std::string_view text, std::function<void()> onClick) {
  return Kit::WideButton(name, page, "ui/btn_wide_green", FromBottom(250, {520, 140}), UiText::Key(text), std::move(onClick));
}

// The way out of the stars, comment and store pages. It hides the whole prompt and not just its
// page, and it holds the controller by reference, so the controller has to outlive the button.
Platform::Button& Later(Transform& page, RatePopupController& prompt) {
  return Kit::WideButton("BtnLater", page, "ui/btn_wide_orange", FromBottom(90, {460, 120}), UiText::Key(T::kNoThanks), [&prompt] {
    prompt.PlayButtonSound();
    prompt.Hide();
  });
}

void StarsPage(Transform& root, RatePopupController& prompt, KeyboardNavigation& navigation, RatePrompt& out) {
  Transform& page = Page("PutStarsPopup", root, 860, T::kRateTitle, T::kRateStarsMessage, 130);
  prompt.PutStarsPopup = &page.gameObject();
  // Five places of 152 make the row 760 wide.
  GameObject& row = Kit::Element("Stars", page, FromMiddle(40, {kStarSpacing * 5, 180}));
  auto& stars = row.AddComponent<RatePopupStars>();
  out.stars = &stars;
  prompt.stars = &stars;
  std::vector<GameObject*> controls;
  UiKit::PictureLook touchable;
  // The stars have to receive touches themselves, so their pictures are made to catch pointers.
  touchable.catchesPointers = true;
  // Looked up once before the loop and shared by the five stars.
  const auto on = Kit::Sprite("ui/star_full");
  const auto off = Kit::Sprite("ui/star_empty");
  for (int i = 0; i < 5; ++i) {
    // Half a place is added to centre each star in its share of the row: x is 76, 228, 380, 532
    // and 684, and y = 90 is half the row's height.
    Platform::Image& image = Kit::Picture("Star" + std::to_string(i), row.transform(), "ui/star_empty",
                                          MenuScreen::At({kStarSpacing * (static_cast<float>(i) + 0.5f), 90}, {256, 256}),
                                          touchable);
    // Scaling the transform leaves the picture's own size at 256, which is the size the places
    // above are given with.
    image.transform().localScale = {kStarScale, kStarScale, 1};
    auto& star = image.gameObject().AddComponent<StarToggle>();
    star.image = &image;
    star.onImage = on;
    star.offImage = off;
    // The index has to agree with the star's position in stars.stars and in out.star; all three
    // follow the loop counter.
    star.setParent(&stars);
    star.setIndex(i);
    // The keyboard's Enter on a focused star does what a touch does.
    image.gameObject().AddComponent<Platform::Button>().AddListener([&star, &stars, i] {
      star.SwitchOn();
      stars.onStarTouched(i);
    });
    stars.stars.push_back(&star);
    out.star[static_cast<size_t>(i)] = &star;
    controls.push_back(&image.gameObject());
  }
  out.btnAccept = &Primary("BtnAccept", page, T::kOk, [&prompt] {
    prompt.PlayButtonSound();
    prompt.EvaluateRate();
  });
  // The row gets the accept button too, which can be set only now that the button exists.
  stars.BtnAccept = out.btnAccept;
  out.btnStarsLater = &Later(page, prompt);
  controls.push_back(&out.btnAccept->gameObject());
  controls.push_back(&out.btnStarsLater->gameObject());
  // Seven controls in the order of the page: the five stars, accept, then no thanks.
  navigation.AddGroup(page.gameObject(), controls);
}

void CommentPage(Transform& root, RatePopupController& prompt, KeyboardNavigation& navigation, RatePrompt& out) {
  Transform& page = Page("SendCommentPopup", root, 960, T::kFeedbackTitle, T::kFeedbackMessage, 110);
  prompt.SendCommentPopup = &page.gameObject();
  GameObject& box = Kit::Element("Comment", page, FromMiddle(60, {760, 260}));
  Kit::AddFlat(box, Color(0.03f, 0.05f, 0.12f, 0.85f), true);
  auto& field = box.AddComponent<Platform::InputField>();
  field.SetCharacterLimit(kCommentCharacters);
  auto typed = Kit::TextStyle::Outlined(40, Color::White(), TextAnchor::UpperLeft, 0);
  // Changed before the hint copies the style, so that the typed text and the placeholder have the
  // same weight.
  typed.bold = false;
  Platform::RichLabel& text = Kit::Text("Text", box.transform(), "", MenuScreen::At({380, 130}, {720, 230}), typed);
  // The hint differs from the typed text in colour alone and uses the same box, so the first typed
  // character appears where the placeholder stood.
  auto hint = typed;
  hint.color = Color(0.6f, 0.66f, 0.8f);
  Platform::RichLabel& placeholder =
      Kit::Text("Placeholder", box.transform(), UiText::Key(T::kFeedbackPlaceholder), MenuScreen::At({380, 130}, {720, 230}), hint);
  // The field is given both labels after they are made: one for the typed text and one for the
  // hint.
  field.SetTextLabel(&text);
  field.SetPlaceholder(&placeholder);
  prompt.TxtComment = &field;
  out.comment = &field;
  out.btnSend = &Primary("BtnSend", page, T::kSend, [&prompt] {
    prompt.PlayButtonSound();
    prompt.OnCommentSend();
  });
  out.btnCommentLater = &Later(page, prompt);
  // The text box itself comes first in the group, so the keyboard can reach it as well as the two
  // buttons.
  navigation.AddGroup(page.gameObject(), {&box, &out.btnSend->gameObject(), &out.btnCommentLater->gameObject()});
}

void StorePage(Transform& root, RatePopupController& prompt, KeyboardNavigation& navigation, RatePrompt& out) {
  Transform& page = Page("RateOnStorePopup", root, 820, T::kRateStoreTitle, T::kRateStoreMessage, 200);
  prompt.RateOnStorePopup = &page.gameObject();
  Kit::Picture("Star", page, "ui/star_full", FromMiddle(20, {150, 150}));
  out.btnRateNow = &Primary("BtnRateNow", page, T::kRateNow, [&prompt] {
    prompt.PlayButtonSound();
    prompt.OnRateNow();
  });
  out.btnStoreLater = &Later(page, prompt);
  navigation.AddGroup(page.gameObject(), {&out.btnRateNow->gameObject(), &out.btnStoreLater->gameObject()});
}

// The last page has nothing to decline, so it has a single OK button, which closes the whole
// prompt just as Later does.
void ThanksPage(Transform& root, RatePopupController& prompt, KeyboardNavigation& navigation, RatePrompt& out) {
  Transform& page = Page("ThanksPopup", root, 620, T::kThanksTitle, T::kThanksMessage, 200);
  prompt.ThanksPopup = &page.gameObject();
  out.btnThanksOk = &Kit::WideButton("BtnOk", page, "ui/btn_wide_green", FromBottom(100, {440, 130}), UiText::Key(T::kOk), [&prompt] {
    prompt.PlayButtonSound();
    prompt.Hide();
  });
  navigation.AddGroup(page.gameObject(), {&out.btnThanksOk->gameObject()});
}

}  // namespace

RatePrompt BuildRatePrompt(Transform& canvas, KeyboardNavigation& navigation) {
  RatePrompt out;
  GameObject& root = Kit::Fill("RatePrompt", canvas);
  // No listener is put on the dimmer here, so the ways out wired in these functions are the pages'
  // buttons.
  Kit::Dimmer(root.transform(), kDimAlpha);
  auto& prompt = root.AddComponent<RatePopupController>();
  // Set before the pages are built, since their buttons play it through PlayButtonSound. Without a
  // sounds connection the press is silent.
  prompt.buttonSound = [] {
    if (MenuSoundsConnection* sounds = MenuSoundsConnection::Get()) sounds->PlaySoundButton();
  };
  out.controller = &prompt;
  StarsPage(root.transform(), prompt, navigation, out);
  CommentPage(root.transform(), prompt, navigation, out);
  StorePage(root.transform(), prompt, navigation, out);
  ThanksPage(root.transform(), prompt, navigation, out);
  // Switched off last, when all four pages are in place under it.
  root.SetActive(false);
  return out;
}

}  // namespace Kovo
