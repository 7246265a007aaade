/*
 * Draws achievement banners and full-screen list views over the running game from one shared
 * component. ShowBanner and ShowView only queue a request on that component, making it if there is
 * none; Update does the showing. An update first builds the newest waiting view, or else lets the
 * back key close the open one, and then starts or advances a banner. Banners play one after
 * another, while a new view replaces the old. Awake has to run before anything is shown, since it
 * makes the banner objects that are reused from then on; a view's objects are built for each
 * opening and destroyed on closing.
 */
#include "platform/vessa/game_services_overlay.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_parts.h"
#include "platform/ui/rect_transform.h"

namespace Platform {
namespace {

// Set by Ensure or by Awake, whichever gets there first, and cleared in OnDestroy, so a request
// made after the overlay is gone makes a new one.
GameServicesOverlay* instance = nullptr;

// The services' own look: dark panels, a green accent for what is done.
constexpr Color kPanel{0.13f, 0.14f, 0.16f, 0.97f};
constexpr Color kRow{0.20f, 0.21f, 0.24f, 1};
constexpr Color kAccent{0.20f, 0.66f, 0.33f, 1};
constexpr Color kDim{0, 0, 0, 0.62f};
constexpr Color kMuted{0.70f, 0.72f, 0.76f, 1};
constexpr Color kWhite{1, 1, 1, 1};

constexpr float kBannerWidth = 900;
constexpr float kPanelWidth = 960;
constexpr float kPanelHeight = 1520;
// The panel starts below the banner's place, so a banner never covers it.
constexpr float kPanelTop = 340;
constexpr float kPadding = 40;
constexpr float kTitleHeight = 120;
constexpr float kCloseHeight = 120;
constexpr float kRowGap = 16;
constexpr float kMaximumRowHeight = 220;

using OverlayParts::Fill;
using OverlayParts::Place;

// A label filling a box of its parent given from the parent's top-left corner.
Label& Text(const std::string& name, Transform& parent, Vector2 topLeft, Vector2 size, const std::string& text,
            float fontSize, bool bold, TextAnchor alignment, Color color) {
  GameObject& object = GameObject::Create(name, &parent);
  // Anchors and pivot sit at the parent's top-left corner and y grows upward, so a distance down
  // is passed negated: topLeft {40, 26} becomes the position {40, -26}.
  Place(object, {0, 1}, {0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, size);
  return OverlayParts::AddText(object, text, {fontSize, bold, alignment, color});
}

void FitOneLine(Label& label) { OverlayParts::FitOneLine(label, 18); }

}  // namespace

GameServicesOverlay* GameServicesOverlay::Instance() { return instance; }

GameServicesOverlay& GameServicesOverlay::Ensure() {
  if (!instance) {
    GameObject& object = GameObject::Create(kObjectName);
    GameObject::DontDestroyOnLoad(&object);
    // Awake stretches the RectTransform, so it must be on the object before the overlay component
    // is added.
    object.AddComponent<RectTransform>();
    // Published at once: inside a scene's construction the overlay wakes later, and what is asked of it
    // until then waits.
    instance = &object.AddComponent<GameServicesOverlay>();
  }
  return *instance;
}

void GameServicesOverlay::ShowBanner(std::string title, std::string name) {
  Ensure()._banners.push_back({std::move(title), std::move(name)});
}

// Views that wait together don't play in turn as banners do: Update builds the last one and drops
// the others.
void GameServicesOverlay::ShowView(View view) { Ensure()._pendingViews.push_back(std::move(view)); }

// The box is made in Awake, so this must not be called on an overlay that hasn't woken yet.
GameObject& GameServicesOverlay::BannerObject() const { return _bannerBox->gameObject(); }

void GameServicesOverlay::Awake() {
  // A second overlay removes itself before it builds anything. The one Ensure makes passes either
  // way: woken inside AddComponent it finds the pointer still null, woken later it finds itself
  // there.
  if (instance && instance != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  GetComponent<RectTransform>()->Stretch();
  gameObject().AddComponent<Canvas>().SetSortingOrder(kSortingOrder);

  GameObject& banner = GameObject::Create("Banner", &transform());
  _bannerBox = &Place(banner, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -90}, {kBannerWidth, 200});
  _bannerGroup = &banner.AddComponent<CanvasGroup>();
  // The banner is there to be read, not pressed: taps go through it to the view or the game
  // beneath.
  _bannerGroup->SetBlocksRaycasts(false);
  Fill(banner, kPanel, false);
  GameObject& stripe = GameObject::Create("Accent", &banner.transform());
  Place(stripe, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {14, 0});
  Fill(stripe, kAccent, false);
  _bannerTitle = &Text("Title", banner.transform(), {kPadding, 26}, {kBannerWidth - 2 * kPadding, 48}, "", 36, false,
                       TextAnchor::UpperLeft, kMuted);
  _bannerText = &Text("Name", banner.transform(), {kPadding, 80}, {kBannerWidth - 2 * kPadding, 60}, "", 50, true,
                      TextAnchor::UpperLeft, kWhite);
  banner.SetActive(false);
}

void GameServicesOverlay::OnDestroy() {
  // The check keeps a duplicate that Awake turned away from clearing the pointer to the overlay in
  // use.
  if (instance == this) instance = nullptr;
}

void GameServicesOverlay::BeginBanner(Banner banner) {
  _bannerShowing = true;
  _bannerName = banner.name;
  _bannerElapsed = 0;
  _bannerTitle->SetText(banner.title);
  // The label is reused, so its size goes back to 36 before the fit; otherwise the fit for one
  // long title could carry over to the next banner.
  _bannerTitle->SetFontSize(36);
  FitOneLine(*_bannerTitle);
  _bannerText->SetText(banner.name);
  // The name may wrap: the box grows with it.
  _bannerText->RasteriseFor(1);
  // Read after RasteriseFor, so that the size belongs to the new name. With the floor of 60 the
  // box is 80 + 60 + 30 = 170 high; a name 120 high makes it 230.
  const float nameHeight = std::max(60.0f, _bannerText->RenderedSize().y);
  _bannerText->rectTransform()->SetSizeDelta({kBannerWidth - 2 * kPadding, nameHeight});
  _bannerBox->SetSizeDelta({kBannerWidth, 80 + nameHeight + 30});
  // Starts invisible; the Update that called this goes on to set the alpha from the elapsed time.
  _bannerGroup->SetAlpha(0);
  _bannerBox->gameObject().SetActive(true);
}

void GameServicesOverlay::CloseView() {
  // With no view open this does nothing, so BuildView can call it without asking first.
  if (!_viewRoot) return;
  GameObject::Destroy(_viewRoot);
  _viewRoot = nullptr;
}

void GameServicesOverlay::BuildView(const View& view) {
  CloseView();
  GameObject& root = GameObject::Create("View", &transform());
  _viewRoot = &root;
  Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The dimmed screen takes the taps meant for the game below.
  Fill(root, kDim, true);

  GameObject& panel = GameObject::Create("Panel", &root.transform());
  Place(panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -kPanelTop}, {kPanelWidth, kPanelHeight});
  Fill(panel, kPanel, true);
  FitOneLine(Text("Title", panel.transform(), {kPadding, 30}, {kPanelWidth - 2 * kPadding, kTitleHeight - 30}, view.title,
                  64, true, TextAnchor::MiddleCenter, kWhite));

  const float rowsTop = kTitleHeight + 20;
  // What is left between the title and the Close button: 1520 - 140 - 120 - 80 = 1180.
  const float rowsHeight = kPanelHeight - rowsTop - kCloseHeight - 2 * kPadding;
  // At least 1, so that a view without rows neither divides by zero nor wraps count - 1 around.
  const size_t count = std::max<size_t>(view.rows.size(), 1);
  // Five rows could be 223.2 high and are held to 220; six get (1180 - 5 * 16) / 6 = 183.3 each,
  // which makes the scale below 0.83.
  const float rowHeight =
      std::min(kMaximumRowHeight, (rowsHeight - kRowGap * static_cast<float>(count - 1)) / static_cast<float>(count));
  const float rowWidth = kPanelWidth - 2 * kPadding;
  // Texts shrink with the rows when many share the panel.
  const float scale = rowHeight / kMaximumRowHeight;
  for (size_t i = 0; i < view.rows.size(); ++i) {
    const Row& r = view.rows[i];
    GameObject& row = GameObject::Create("Row" + std::to_string(i), &panel.transform());
    const float top = rowsTop + static_cast<float>(i) * (rowHeight + kRowGap);
    Place(row, {0, 1}, {0, 1}, {0, 1}, {kPadding, -top}, {rowWidth, rowHeight});
    Fill(row, kRow, false);
    GameObject& mark = GameObject::Create("Mark", &row.transform());
    Place(mark, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {12, 0});
    Fill(mark, r.done ? kAccent : kMuted, false);
    // Three lines, each the row's whole width: the name, what it asks, and its state.
    const float textWidth = rowWidth - 40 - 28;
    // Offsets, box heights and font sizes all take the same scale, so the three lines keep their
    // proportions and stay inside the row: at full size the last one ends at 150 + 50 = 200 of
    // 220.
    FitOneLine(Text("Name", row.transform(), {40, 18 * scale}, {textWidth, 64 * scale}, r.name, 46 * scale, true,
                    TextAnchor::UpperLeft, r.done ? kWhite : kMuted));
    FitOneLine(Text("Detail", row.transform(), {40, 90 * scale}, {textWidth, 50 * scale}, r.detail, 34 * scale, false,
                    TextAnchor::UpperLeft, kMuted));
    FitOneLine(Text("State", row.transform(), {40, 150 * scale}, {textWidth, 50 * scale}, r.state, 36 * scale, true,
                    TextAnchor::UpperLeft, r.done ? kAccent : kMuted));
  }

  GameObject& close = GameObject::Create("Close", &panel.transform());
  Place(close, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, kPadding}, {520, kCloseHeight});
  auto& closeImage = Fill(close, kAccent, true);
  auto& button = close.AddComponent<Button>();
  button.SetTargetGraphic(&closeImage);
  button.AddListener([this] { CloseView(); });
  GameObject& closeText = GameObject::Create("Text", &close.transform());
  Place(closeText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& label = closeText.AddComponent<Label>();
  label.SetFont(Font::DefaultBold());
  label.SetFontSize(50);
  label.SetAlignment(TextAnchor::MiddleCenter);
  // The label covers the whole button and must not take the tap meant for it.
  label.SetRaycastTarget(false);
  label.SetText(view.closeText);
  FitOneLine(label);
  // A banner stays above a view, as the services' pop-up is above everything on a phone.
  _bannerBox->transform().SetAsLastSibling();
  _viewJustOpened = true;
}

void GameServicesOverlay::Update() {
  if (!_pendingViews.empty()) {
    // The back key is looked at only when no view is waiting, so a press in this same update can't
    // close the view being opened.
    View view = std::move(_pendingViews.back());
    _pendingViews.clear();
    BuildView(view);
  } else if (_viewRoot && !_viewJustOpened && Input::BackKeyDown()) {
    // The back key closes the view, as it closes the services' screen on a phone.
    CloseView();
  }
  _viewJustOpened = false;

  if (!_bannerShowing) {
    if (_banners.empty()) return;
    Banner next = std::move(_banners.front());
    _banners.pop_front();
    BeginBanner(std::move(next));
  }
  // Unscaled time, so a slowed or halted game clock doesn't hold the banner on the screen.
  _bannerElapsed += Time::UnscaledDeltaTime();
  // The next banner in the queue starts at the following update, not in this one.
  if (_bannerElapsed >= kBannerSeconds) {
    _bannerShowing = false;
    _bannerName.clear();
    _bannerBox->gameObject().SetActive(false);
    return;
  }
  constexpr double kFade = 0.3;
  // The smaller of the rise and the fall, clamped to 1 between them: 0.15 s gives 0.5, 1 s gives
  // 3.33 and so 1, and 3.35 s is back at 0.5.
  const double alpha = std::min(_bannerElapsed / kFade, (kBannerSeconds - _bannerElapsed) / kFade);
  _bannerGroup->SetAlpha(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
}

}  // namespace Platform
