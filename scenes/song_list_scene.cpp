/*
 * Builds the song list screen in code and wires it to its controller. The controller is created
 * before the canvas, so the handlers of the buttons, tabs and slider can refer to it, and each
 * part is stored in the controller as it is made. Rows are not built here: the controller and the
 * folder rows component receive template functions and call them when they have songs to show.
 * Panels and popups go onto the canvas last, because the order of siblings decides what covers
 * what. The returned struct holds pointers to the main parts.
 */
#include "scenes/song_list_scene.h"

#include <functional>
#include <string>

#include "engine/gameplay/music_player.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/ui/vertical_layout.h"
#include "scenes/ui_kit/ui_backdrop.h"
#include "scenes/ui_kit/ui_kit.h"
#include "screens/song_list/song_folder_rows.h"
#include "screens/song_list/popup_generic_message_controller.h"
#include "scenes/video_popup.h"
#include "screens/results/popup_inter_rewarded_controller.h"
#include "screens/song_list/song_list_controller.h"
#include "screens/song_list/song_track_script.h"
#include "screens/song_list/star_track_bar.h"
#include "widgets/button_toggle.h"
#include "widgets/button_toggle_group.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::TextAnchor;
using Platform::Transform;
using Platform::Vector2;
using Kit = UiKit;
using T = GameTexts;

constexpr Color kCaption = UiPalette::kSky;
constexpr Color kGold{1.0f, 0.82f, 0.24f};
// Both row colours are see-through: the backdrop shows faintly through the plate, and the selected
// tint is laid over the plate rather than replacing it.
constexpr Color kRowTone{0.08f, 0.07f, 0.2f, 0.78f};
constexpr Color kRowOn{0.3f, 0.55f, 1.0f, 0.45f};
constexpr Color kBrokenTone{0.12f, 0.05f, 0.08f, 0.7f};
constexpr Color kWarning{1.0f, 0.6f, 0.5f};
// The list's rows and their place in the viewport.
constexpr float kRowWidth = 1000;
// With the spacing, one row takes 210 + 16 = 226 units of the column, so the 1230 high viewport
// shows a little over five rows at once. The positions inside BuildRow are written for this height
// and need changing with it.
constexpr float kRowHeight = 210;
constexpr float kRowSpacing = 16;

// Texts made with this style stay on one line; callers with longer messages switch wrap back on in
// their copy.
Kit::TextStyle Style(float size, Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter,
                     float outline = 3) {
  auto style = Kit::TextStyle::Outlined(size, color, alignment, outline);
  style.wrap = false;
  return style;
}

UiPlace At(Vector2 centre, Vector2 size) { return UiPlace::Centre(centre, size); }

// One row: a tinted plate that is the toggle, the texts, the stars, and the download button with its bar.
SongTrackScript& BuildRow(Transform& parent, int index) {
  // The height of 0 in the position is a placeholder, as the column's vertical layout stacks its
  // children. The index goes into the object's name and nothing else, so it does not tie the row
  // to a song.
  GameObject& row = Kit::Element("Row" + std::to_string(index), parent, At({kRowWidth / 2, 0}, {kRowWidth, kRowHeight}));
  // The last argument lets the plate take pointers, as for the viewport below; without it a click
  // on the row's bare area would not reach the toggle.
  Platform::Image& plate = Kit::AddFlat(row, kRowTone, true);
  auto& script = row.AddComponent<SongTrackScriptKovo2>();
  auto& toggle = row.AddComponent<Platform::Toggle>();
  toggle.SetTargetGraphic(&plate);
  // Made before the texts and stars, so the selected tint lies over the plate but under everything
  // written on it.
  GameObject& on = Kit::Fill("Selected", row.transform());
  toggle.SetCheckGraphic(&Kit::AddFlat(on, kRowOn));
  toggle.AddListener([&script](bool isOn) { script.onValueChanged(isOn); });
  script.m_Toggle = &toggle;

  Transform& r = row.transform();
  // Name and genre share a left edge at 20: 330 - 310 and 250 - 230. The name ends at 640 and the
  // duration at 645, clear of the block on the right, which starts at 680. Wider texts would run
  // under the score or the download button.
  script.m_TxtSongName = &Kit::Text("Name", r, "", At({330, 160}, {620, 70}), Style(52, Color::White(), TextAnchor::MiddleLeft));
  script.m_SongGenre = &Kit::Text("Genre", r, "", At({250, 90}, {460, 56}), Style(38, kCaption, TextAnchor::MiddleLeft));
  script.m_SongDuration = &Kit::Text("Duration", r, "", At({570, 90}, {150, 56}), Style(38, kCaption, TextAnchor::MiddleLeft));

  // The song's best at the difficulty shown, when it can be played.
  GameObject& unlocked = Kit::Element("Unlocked", r, At({835, 105}, {310, 190}));
  // This block and the download block below have the same rectangle, 680 to 990 across. The script
  // gets both objects so that it can show the one that fits the song.
  script.m_GoUnlocked = &unlocked;
  script.m_SongScore = &Kit::Text("Score", unlocked.transform(), "", At({155, 140}, {300, 64}), Style(48, kGold, TextAnchor::MiddleRight));
  auto& stars = unlocked.AddComponent<StarTrackBar>();
  for (int i = 0; i < 3; ++i) {
    // The star centres fall at 130, 194 and 258, so the 60 wide stars stand 4 apart and the last
    // ends at 288 of the block's 310.
    Platform::Image& empty = Kit::Picture("Star" + std::to_string(i), unlocked.transform(), "ui/star_empty_small",
                                          At({130 + 64 * static_cast<float>(i), 55}, {60, 60}));
    // The full star is a child of the empty one and covers it exactly, so showing or hiding it is
    // enough to change the star. starFg runs from left to right, and its order is the order in
    // which stars are counted.
    stars.starFg.push_back(&Kit::Picture("Full", empty.transform(), "ui/star_full_small", At({30, 30}, {60, 60})).gameObject());
  }
  script.trackStarsBar = &stars;

  // The download button: its label shows "Download", then the percentage, then "Retry" after a failure.
  GameObject& download = Kit::Element("Download", r, At({835, 105}, {310, 190}));
  script.m_GoDownload = &download;
  Platform::Button& button = Kit::WideButton("BtnDownload", download.transform(), "ui/btn_wide_orange",
                                             At({155, 120}, {290, 100}), UiText::Key(T::kDownload),
                                             [&script] { script.btnDownload_click(); });
  script.m_txtDownload = button.gameObject().GetComponentInChildren<Platform::RichLabel>();
  Kit::PictureLook stretched;
  // The bar's art has to fill the whole 290 by 30 strip, whatever its own proportions, or the fill
  // inside would not line up with it.
  stretched.keepAspect = false;
  Platform::Image& track =
      Kit::Picture("Progress", download.transform(), "ui/progress_bg", At({155, 36}, {290, 30}), stretched);
  GameObject& fill = Kit::Element("Fill", track.transform(), UiPlace::Fill());
  Kit::AddFlat(fill, kGold);
  auto* fillRect = fill.GetComponent<Platform::RectTransform>();
  // Both anchors at the left edge give the fill the bar's full height and no width, so a new row
  // shows an empty bar. With the pivot on the left it grows to the right: moving the right anchor
  // to 0.5, for example, makes it 145 of the 290 units wide.
  fillRect->SetAnchors({0, 0}, {0, 1});
  fillRect->SetPivot({0, 0.5f});
  script.m_DownloadFill = fillRect;
  return script;
}

// The heading above the player's own song folders in the list.
void BuildFoldersHeading(Transform& parent, const std::string& text) {
  // Like a song row, it leaves its vertical place to the column's layout, which is why the height
  // matters but the position does not.
  GameObject& heading = Kit::Element("SongFoldersHeading", parent, At({kRowWidth / 2, 0}, {kRowWidth, 100}));
  Kit::Text("Text", heading.transform(), text, At({kRowWidth / 2, 50}, {kRowWidth - 40, 90}), Style(56, kGold));
}

// A song folder that cannot be played: a dim plate with its name and the reason, which nothing can select.
void BuildBrokenFolderRow(Transform& parent, const std::string& name, const std::string& reason) {
  // Shorter than a song row and without a toggle or script, so code that walks the column's
  // children cannot expect a SongTrackScript on each of them.
  GameObject& row = Kit::Element("BrokenFolder", parent, At({kRowWidth / 2, 0}, {kRowWidth, 170}));
  Kit::AddFlat(row, kBrokenTone);
  Transform& r = row.transform();
  Kit::Text("Name", r, name, At({kRowWidth / 2, 130}, {kRowWidth - 60, 60}), Style(46, kCaption, TextAnchor::MiddleLeft));
  auto reasonStyle = Style(34, kWarning, TextAnchor::MiddleLeft, 2);
  // The reason can be a whole sentence, so it wraps; its box covers 10 to 100 and the name starts
  // at 100, which leaves room for about two lines.
  reasonStyle.wrap = true;
  Kit::Text("Reason", r, reason, At({kRowWidth / 2, 55}, {kRowWidth - 60, 90}), reasonStyle);
}

// A panel over the whole screen that takes every pointer, with a message in a box (the scan's and the chart's
// progress).
GameObject& MessagePanel(const std::string& name, Transform& canvas, Platform::RichLabel** text) {
  // The label goes back through `text`, which is written without a check and so must not be null.
  // It starts empty and the panel starts hidden, so the caller's owner sets the text and shows the
  // panel when work begins.
  GameObject& root = Kit::Fill(name, canvas);
  Kit::Dimmer(root.transform(), 0.55f);
  GameObject& panel = Kit::Panel("Panel", root.transform(), At({540, 960}, {900, 360})).gameObject();
  auto style = Style(52, Color::White());
  style.wrap = true;
  *text = &Kit::Text("Message", panel.transform(), "", At({450, 180}, {780, 260}), style);
  root.SetActive(false);
  return root;
}

// The songs-lost popup: a title on its ribbon, the message and an OK button.
PopupGenericMessageController& SongsLostPopup(Transform& canvas) {
  GameObject& root = Kit::Fill("PopupSongsLost", canvas);
  Kit::Dimmer(root.transform(), 0.7f);
  GameObject& panel = Kit::Panel("Panel", root.transform(), At({540, 960}, {920, 860})).gameObject();
  auto& popup = root.AddComponent<PopupGenericMessageController>();
  // The ribbon is centred 30 below the panel's top edge and is 140 high, so it sticks out 40 above
  // the panel and covers its upper 100. The message ends at 670 of 860, below the ribbon's lower
  // edge at 760.
  popup.lblTitle = &Kit::Ribbon(panel.transform(), UiText::Key(T::kSongsLostTitle),
                                UiPlace::At({0.5f, 1}, {0.5f, 0.5f}, {0, -30}, {760, 140}),
                                Kit::TextStyle::Counter(56, TextAnchor::MiddleCenter, UiPalette::kGold));
  auto style = Style(46, Color(0.92f, 0.92f, 1));
  style.wrap = true;
  popup.lblMessage = &Kit::Text("Message", panel.transform(), "", At({460, 440}, {780, 460}), style);
  Kit::WideButton("BtnOk", panel.transform(), "ui/btn_wide_green", At({460, 120}, {420, 130}), UiText::Key(T::kOk),
                  [&popup] { popup.Hide(); });
  root.SetActive(false);
  return popup;
}

}  // namespace

SongListScene BuildSongListScene() {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  SongListScene out;
  GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();
  UiBackdrop::Create("ui/bg_menu");

  GameObject& player = GameObject::Create("MusicPlayer");
  player.AddComponent<Platform::AudioSource>();
  auto& music = player.AddComponent<MusicPlayer>();

  auto& ui = GameObject::Create("SongListController").AddComponent<SongListControllerKovo2>();
  out.controller = &ui;
  ui.musicPlayer = &music;
  Transform& canvas = Kit::Canvas("Canvas").transform();

  out.btnBack = &Kit::PictureButton("BtnBack", canvas, "ui/btn_menu", At({110, 1815}, {140, 140}), [&ui] {
    ui.GoBackButton_click();
  });
  ui.m_LblTitle = &Kit::Text("Title", canvas, "", At({560, 1815}, {700, 120}), Style(84, Color::White(), TextAnchor::MiddleCenter, 6));
  // The coins screen's button, where the store exists.
  if (Platform::SceneManager::IsRegistered("Store"))
    out.btnStore = &Kit::PictureButton("BtnStore", canvas, "ui/btn_coins", At({985, 1815}, {140, 140}),
                                       [&ui] { ui.GoToStoreButton_OnClick(); });

  // Difficulty tabs: exactly one is on.
  GameObject& tabs = Kit::Element("Difficulties", canvas, At({540, 1655}, {1000, 110}));
  auto& tabGroup = tabs.AddComponent<ButtonToggleGroup>();
  tabGroup.maxToggled = 1;
  tabGroup.SelectionReplaceable = true;
  ui.difficultyGroup = &tabGroup;
  // The position in this array is the number handed to SetDifficulty and the index into both
  // Difficulties arrays: 0 easy, 1 medium, 2 hard. Reordering the names alone would put the wrong
  // caption on a tab.
  const std::string_view names[3] = {T::kEasy, T::kMedium, T::kHard};
  for (int i = 0; i < 3; ++i) {
    ButtonToggle& tab = Kit::Tab(std::string("Difficulty") + std::to_string(i), tabs.transform(),
                                 At({170 + 330 * static_cast<float>(i), 55}, {310, 100}), UiText::Key(names[i]));
    // The link is made in both directions: the tab knows its group, and the group lists the tab.
    tab.SetParent(&tabGroup);
    tabGroup.buttons.push_back(&tab);
    // `i` is captured by value because the loop variable is gone by the time a tab is clicked; the
    // controller is captured by reference.
    tab.SetOnToggle([&ui, i] { ui.SetDifficulty(i); });
    tab.SetOnSwitch([&ui](bool) { ui.PlaySoundButton(); });
    ui.Difficulties[static_cast<size_t>(i)] = &tab;
    out.difficulties[static_cast<size_t>(i)] = &tab;
  }

  Kit::Text("SpeedLabel", canvas, UiText::Key(T::kSpeed), At({185, 1530}, {290, 70}), Style(44, kCaption, TextAnchor::MiddleLeft));
  out.sliderSpeed = &Kit::Slider("Speed", canvas, At({690, 1530}, {660, 56}), [&ui](float v) { ui.OnSliderSpeedValueChange(v); });
  ui.sliderSpeed = out.sliderSpeed;

  // The scrolling list: a clipped viewport over the rows' column.
  GameObject& viewport = Kit::Element("Tracks", canvas, At({540, 855}, {1040, 1230}));
  Kit::AddFlat(viewport, Color(0, 0, 0, 0.01f), true);  // takes drags and wheel turns between rows
  viewport.AddComponent<Platform::RectMask>();
  auto& scroll = viewport.AddComponent<Platform::ScrollView>();
  scroll.SetScrollSensitivity(90);
  // Anchored and pivoted at the viewport's top centre, so the column keeps its top edge in place
  // and grows downwards as rows are added. At 1000 wide it leaves 20 units free on either side of
  // the 1040 viewport.
  GameObject& content = Kit::Element("Content", viewport.transform(), UiPlace::At({0.5f, 1}, {0.5f, 1}, {0, 0}, {kRowWidth, 0}));
  auto& layout = content.AddComponent<Platform::VerticalLayout>();
  layout.SetSpacing(kRowSpacing);
  layout.SetPadding({0, 0, 8, 8});
  // Rows keep the width they were made with instead of being resized by the layout; their contents
  // are placed by fixed positions that count on it.
  layout.SetControlChildWidth(false);
  scroll.SetContent(content.GetComponent<Platform::RectTransform>());
  out.scroll = &scroll;
  ui.scrollTracks = &scroll;
  ui.SongListTracksParent = &content.transform();
  ui.rowsGroup = &content.AddComponent<Platform::ToggleGroup>();
  // Lets the list have no row chosen, as when it is empty or has just been rebuilt.
  ui.rowsGroup->SetAllowSwitchOff(true);
  // Captures nothing, so it stays usable after this function and its locals are gone, which is
  // when rows may be made.
  ui.rowTemplate = [](Transform& parent, int index) -> SongTrackScript& { return BuildRow(parent, index); };

  // The empty list (the player's own songs before any is added).
  GameObject& empty = Kit::Element("Empty", viewport.transform(), At({520, 615}, {900, 400}));
  auto emptyStyle = Style(48, kCaption);
  emptyStyle.wrap = true;
  Kit::Text("Message", empty.transform(), UiText::Key(T::kLocalSongsEmpty), At({450, 200}, {900, 400}), emptyStyle);
  empty.SetActive(false);
  ui.pnlEmpty = &empty;

  // The player's own song folders after the catalogue's rows, and the line that shows their import going on.
  auto& folderRows = GameObject::Create("SongFolderRows").AddComponent<SongFolderRows>();
  folderRows.controller = &ui;
  folderRows.headingTemplate = BuildFoldersHeading;
  folderRows.brokenTemplate = BuildBrokenFolderRow;
  // Also a child of the viewport, so the line stays at the lower edge, 5 to 85 units up, while the
  // rows scroll behind it.
  GameObject& progress = Kit::Element("SongFoldersProgress", viewport.transform(), At({520, 45}, {1000, 80}));
  Kit::AddFlat(progress, Color(0.02f, 0.02f, 0.08f, 0.85f));
  folderRows.progressLabel =
      &Kit::Text("Text", progress.transform(), "", At({500, 40}, {960, 70}), Style(40, kCaption));
  folderRows.progressLine = &progress;
  out.folderRows = &folderRows;

  out.btnPlay = &Kit::WideButton("BtnPlay", canvas, "ui/btn_wide_green", At({540, 130}, {500, 150}), UiText::Key(T::kPlay),
                                 [&ui] { ui.Play(); });
  ui.btnPlay = out.btnPlay;

  // The local list's buttons beside play: scan the device again, add a file of the player's choice.
  out.btnRefresh = &Kit::WideButton("BtnRefresh", canvas, "ui/btn_wide_blue", At({145, 130}, {240, 130}),
                                    UiText::Key(T::kRefresh), [&ui] { ui.BtnRefresh_click(); });
  ui.m_RefreshButton = &out.btnRefresh->gameObject();
  // The three buttons share the bottom line: refresh covers 25 to 265, play 290 to 790 and this
  // one 815 to 1055, with 25 units between them.
  out.btnAdd = &Kit::WideButton("BtnAdd", canvas, "ui/btn_wide_orange", At({935, 130}, {240, 130}), "+",
                                [&ui] { ui.AddLocalSong(); });
  ui.m_AddButton = &out.btnAdd->gameObject();
  // Both start hidden, since they belong to the local list; the controller has the objects to show
  // them with.
  ui.m_RefreshButton->SetActive(false);
  ui.m_AddButton->SetActive(false);

  ui.pnlLoadingSongs = &MessagePanel("LoadingSongs", canvas, &ui.lblLoadingSongs);
  ui.pnlAnalyzing = &MessagePanel("PreparingSong", canvas, &ui.lblAnalyzing);
  // Blocks the screen while the local list is rebuilt (the loading panel shows over it while scanning).
  GameObject& block = Kit::Fill("BlockUI", canvas);
  Kit::AddFlat(block, Color(0, 0, 0, 0.01f), true);
  block.SetActive(false);
  ui.pnlBlockUI = &block;
  // Moved above BlockUI, which was added after it and would otherwise cover it. The preparing
  // panel stays below the blocker, and the popups added next come out on top of both.
  ui.pnlLoadingSongs->transform().SetAsLastSibling();
  ui.popupSongsLost = &SongsLostPopup(canvas);
  // Over everything else, so its dimmer takes the clicks while it counts down.
  const VideoPopup video = BuildVideoPopup(canvas);
  out.videoPopup = video.popup;
  out.btnCloseVideo = video.btnClose;
  // The lambdas below copy this pointer; capturing `video` by reference would leave them with a
  // local that ends with this function.
  PopupInterRewardedController* popup = video.popup;
  ui.popupInterRewarded.Show = [popup](std::function<void(bool)> onHidden) {
    popup->CantCoins = 0;  // "double"
    // Each show replaces the listener of the one before.
    popup->onHide = [popup, onHidden = std::move(onHidden)] {
      // The check is needed because calling an empty std::function throws. The answer is read from
      // the popup at the moment it hides, so the caller learns the outcome of this very show.
      if (onHidden) onHidden(popup->ShowInterRewarded());
    };
    // Comes last: the mode and the listener must be in place before the popup can hide again.
    popup->Show();
  };
  ui.popupInterRewarded.IsVisible = [popup] { return popup->IsVisible(); };
  return out;
}

// Loading the scene by name runs the whole build anew. The returned struct is dropped, as the
// controller keeps the pointers the screen works with.
void RegisterSongListScene() {
  Platform::SceneManager::Register(SongListScene::kName, [](Platform::Scene&) { (void)BuildSongListScene(); });
}

}  // namespace Kovo
