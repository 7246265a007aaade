/*
 * Builds the object trees of the note views and the fret bar, and loads the pictures they use.
 * Register hands the builders to the template registry under the tuning's keys. The three note
 * builders share BuildView for the root, head and view component, then add their own parts and
 * hand the view pointers to them. Lines and connectors are one unit long from the bottom, so the
 * views can set a length simply by scaling.
 */
#include "engine/gameplay/note_templates.h"

#include <string>

#include "engine/config/configurator.h"
#include "engine/gameplay/connector_script.h"
#include "engine/gameplay/consts.h"
#include "engine/gameplay/gameplay_art.h"
#include "engine/gameplay/gameplay_pictures.h"
#include "engine/gameplay/note_connected.h"
#include "engine/gameplay/note_large.h"
#include "engine/gameplay/note_normal.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/render/sprite_renderer.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::SpriteRenderer;
using Shape = GameplayArt::Shape;
using Layout = GameplayArt::Layout;

const int kLayerNotes = Consts::NameToLayer("Notes");
const int kLayerLine = Consts::NameToLayer("NoteLargeIndicator");
const int kLayerConnector = Consts::NameToLayer("NoteConnector");
const int kLayerHoldEnd = Consts::NameToLayer("EndLargeNoteIndicator");

// Width scale of a chain's connector (its picture is 0.375 units wide): a band about a third of a head wide.
constexpr float kConnectorWidth = 1.5f;
// A head picture of 128 pixels is one head wide.
constexpr float kHeadPixelsPerUnit = 128.0f / NoteTemplates::kHeadSize;

// Returns the renderer so that a caller can go on to set it up, as BuildFret does with the colour.
SpriteRenderer& AddRenderer(GameObject& object, std::shared_ptr<Platform::Sprite> sprite, int order) {
  auto& renderer = object.AddComponent<SpriteRenderer>(std::move(sprite));
  renderer.sortingOrder = order;
  return renderer;
}

// The head every view has: a child "imgNote" with the head's renderer.
template <typename View>
View& BuildView(const char* name, Platform::Transform* parent) {
  // The head is a child of its own, so it can be scaled without the root and the other parts.
  GameObject& root = GameObject::Create(name, parent);
  root.layer = kLayerNotes;
  GameObject& head = GameObject::Create("imgNote", &root.transform());
  head.layer = kLayerNotes;
  auto& renderer = AddRenderer(head, NoteTemplates::HeadSprite(), NoteTemplates::kOrderHeads);
  auto& view = root.AddComponent<View>();
  view.imgNote = &head;
  view.sprRendererNote = &renderer;
  return view;
}

GameObject& BuildNormal(Platform::Transform* parent) { return BuildView<Engine::VisibleObjects::NoteNormal>("NoteNormal", parent).gameObject(); }

GameObject& BuildLarge(Platform::Transform* parent) {
  auto& view = BuildView<Engine::VisibleObjects::NoteLarge>("NoteLarge", parent);
  GameObject& line = GameObject::Create("line", &view.transform());
  line.layer = kLayerLine;
  AddRenderer(line, NoteTemplates::HoldLineSprite(), NoteTemplates::kOrderLines);
  GameObject& glow = GameObject::Create("TopOutterGlow", &line.transform());
  glow.layer = kLayerLine;
  // The line is one unit long, so y = 1 is its top at any stretch: with the line scaled to 4, the
  // glow sits 4 units up.
  glow.transform().localPosition = {0, 1, 0};
  AddRenderer(glow, NoteTemplates::HoldGlowSprite(), NoteTemplates::kOrderLines);
  GameObject& end = GameObject::Create("endLineIndicator", &line.transform());
  end.layer = kLayerHoldEnd;
  end.transform().localPosition = {0, 1, 0};
  AddRenderer(end, NoteTemplates::HoldEndSprite(), NoteTemplates::kOrderLines);
  // Hidden until UpdateUI lays it out for a note with a positive duration.
  line.SetActive(false);
  // The view's Awake reads its renderers and saved poses from these parts, so they must be set
  // before it runs.
  view.line = &line;
  view.TopOutterGlow = &glow;
  view.endLineIndicator = &end;
  return view.gameObject();
}

GameObject& BuildConnected(Platform::Transform* parent) {
  auto& view = BuildView<Engine::VisibleObjects::NoteConnected>("NoteConnected", parent);
  GameObject& connector = GameObject::Create("connector", &view.transform());
  connector.layer = kLayerConnector;
  AddRenderer(connector, NoteTemplates::ConnectorSprite(), NoteTemplates::kOrderLines);
  // The script gets a pointer back to the view, because the connector leaves the view's hierarchy
  // while it is shown.
  connector.AddComponent<Engine::VisibleObjects::ConnectorScript>().note = &view;
  // Hidden until Connect finds a child to stretch it to.
  connector.SetActive(false);
  view.connector = &connector;
  // Replaces the view's default width of 3, as the scale depends on this picture's width.
  view.lineWidth = kConnectorWidth;
  view.sprNode = NoteTemplates::NodeSprite();
  return view.gameObject();
}

GameObject& BuildFret(Platform::Transform* parent) {
  GameObject& fret = GameObject::Create("Fret", parent);
  // The alpha of 0.45 lets what lies behind the bar show through.
  AddRenderer(fret, NoteTemplates::FretSprite(), NoteTemplates::kOrderFrets).color = Color(1, 1, 1, 0.45f);
  return fret;
}

}  // namespace

std::shared_ptr<Platform::Sprite> NoteTemplates::HeadSprite() {
  // 128 pixels at 128 / 1.2 pixels per unit come to 1.2 units, which is kHeadSize.
  return GameplayArt::Load(std::string(GameplayPictures::kNoteHead), Shape::Head, Color::White(), Layout{128, 128, {0.5f, 0.5f}, kHeadPixelsPerUnit});
}
std::shared_ptr<Platform::Sprite> NoteTemplates::NodeSprite() {
  // Uses the head's pixel density, so 96 pixels come to 0.9 units; the view's default scaleNode of
  // 0.7 brings that to 0.63.
  return GameplayArt::Load(std::string(GameplayPictures::kChainNode), Shape::Node, Color::White(), Layout{96, 96, {0.5f, 0.5f}, kHeadPixelsPerUnit});
}
std::shared_ptr<Platform::Sprite> NoteTemplates::HoldLineSprite() {
  // One unit long from its bottom, so its vertical scale is the hold's length.
  return GameplayArt::Load(std::string(GameplayPictures::kHoldLine), Shape::Line, Color::White(),
                           Layout{32, 128, {0.5f, 0.0f}, 128, GameplayArt::Fit::Height});
}
std::shared_ptr<Platform::Sprite> NoteTemplates::HoldGlowSprite() {
  // 128 pixels at 128 / 0.3 per unit make the glow 0.3 units across. It is centred, so half of it
  // reaches past the end of the line.
  return GameplayArt::Load(std::string(GameplayPictures::kHoldGlow), Shape::Glow, Color::White(), Layout{128, 128, {0.5f, 0.5f}, 128 / 0.3f});
}
std::shared_ptr<Platform::Sprite> NoteTemplates::HoldEndSprite() {
  // 96 by 32 pixels at 96 / 0.3 per unit make a bar 0.3 units wide and 0.1 high.
  return GameplayArt::Load(std::string(GameplayPictures::kHoldEnd), Shape::Bar, Color::White(), Layout{96, 32, {0.5f, 0.5f}, 96 / 0.3f});
}
std::shared_ptr<Platform::Sprite> NoteTemplates::ConnectorSprite() {
  // One unit long from its bottom, like the hold line; 48 pixels of it are the band's full width.
  return GameplayArt::Load(std::string(GameplayPictures::kChainConnector), Shape::Line, Color::White(),
                           Layout{48, 128, {0.5f, 0.0f}, 128, GameplayArt::Fit::Height});
}
std::shared_ptr<Platform::Sprite> NoteTemplates::FretSprite() {
  // The density is derived from the width: 512 pixels span 5.4 units, which makes the 24 pixels of
  // height about 0.25 units.
  return GameplayArt::Load(std::string(GameplayPictures::kFretLine), Shape::Bar, Color::White(), Layout{512, 24, {0.5f, 0.5f}, 512 / kFretWidth});
}

void NoteTemplates::Register() {
  // Declared at function level so that the built-in keys outlive the registrations below when
  // there is no configurator.
  const Engine::Config::GameConfig defaults;
  const auto* configurator = Engine::Config::Configurator::Instance();
  const Engine::Config::GameConfig& tuning = configurator ? configurator->gameConfig() : defaults;
  // The keys are read at the time of the call, so a tuning with other keys needs another Register.
  Platform::Templates::Register(tuning.noteNormalTemplate, BuildNormal);
  Platform::Templates::Register(tuning.noteLargeTemplate, BuildLarge);
  Platform::Templates::Register(tuning.noteConnectedTemplate, BuildConnected);
  Platform::Templates::Register(tuning.fretTemplate, BuildFret);
}

}  // namespace Kovo
