/*
 * Turns the chosen skin number into pictures and colours held by SessionData. Awake takes the
 * number from the save or the configured default, checks it, and sets the name from which GetPath
 * builds each picture's path. It then calls Load unless the session already records that skin. The
 * record lives in the session, not in the controller, so a later controller can find the work
 * done.
 */
#include "skins/skin_controller.h"

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/config/configurator.h"
#include "engine/gameplay/gameplay_art.h"
#include "platform/core/log.h"
#include "skins/skins.h"

namespace Kovo {
namespace {

using Platform::Color;
using Shape = GameplayArt::Shape;
using Layout = GameplayArt::Layout;

// Sizes of the stand-ins, matching the content set's pictures; note heads and buttons are 1.2 and 1.6
// world units wide.
const Layout kNoteLayout{128, 128, {0.5f, 0.5f}, 128 / 1.2f};
// The last value is pixels per world unit: 160 / 1.6 = 100 makes the button 1.6 units wide, and
// 128 / 1.2, about 106.7, makes a note head 1.2 units wide.
const Layout kButtonLayout{160, 160, {0.5f, 0.5f}, 160 / 1.6f};
const Layout kPickLayout{48, 96, {0.5f, 0.5f}, 100};
const Layout kHudLayout{1080, 300, {0.5f, 0.5f}, 100};
const Layout kBarLayout{640, 48, {0.0f, 0.5f}, 100};

int SelectedSkin() {
  if (const SaveData* save = SaveData::Instance()) return save->PlayerValues().skynSelected;
  // Without a record the player is new: the skin a new record starts with.
  const auto* configurator = Engine::Config::Configurator::Instance();
  return configurator ? configurator->skinDefault() : 0;
}

}  // namespace

// Works without a Configurator by using the colours of a default GameConfig. For an unknown number
// the output arguments keep what the caller put in them.
bool SkinController::SkinColors(int skin, Color (&lanes)[3], Color& special) {
  const auto* configurator = Engine::Config::Configurator::Instance();
  const Engine::Config::GameConfig defaults;
  const Engine::Config::GameConfig& c = configurator ? configurator->gameConfig() : defaults;
  switch (skin) {
    case 0:
      lanes[0] = c.colorParticleRed, lanes[1] = c.colorParticleGreen, lanes[2] = c.colorParticleBlue;
      special = c.colorParticlePurple;
      return true;
    case 1:
      lanes[0] = c.colorParticleYellow, lanes[1] = c.colorParticleGreen, lanes[2] = c.colorParticleLightBlue;
      special = c.colorParticleLightBlue;
      return true;
    // Mirrors skin 1: the outer lanes swap colours, green stays in the middle, and the special
    // colour again equals that of lane 2.
    case 2:
      lanes[0] = c.colorParticleLightBlue, lanes[1] = c.colorParticleGreen, lanes[2] = c.colorParticleYellow;
      special = c.colorParticleYellow;
      return true;
    case 3:
      lanes[0] = c.colorParticleRed, lanes[1] = c.colorParticlePurple, lanes[2] = c.colorParticleLightBlue;
      special = c.colorParticlePurple;
      return true;
    default:
      return false;
  }
}

void SkinController::Awake() {
  const int skin = SelectedSkin();
  // Names has four entries, so 0 to 3 pass. Any other number leaves the session untouched, with
  // the pictures it already had.
  if (skin < 0 || static_cast<size_t>(skin) >= Skins::Names.size()) {
    Platform::Log::Error("SkinController: there is no skin ", skin);
    return;
  }
  // Set before the early return below, so that SkinName and GetPath also work when another
  // controller has loaded the skin.
  _skinName = std::string(Skins::Names[static_cast<size_t>(skin)]);
  SessionData* session = SessionData::Instance();
  if (!session) {
    Platform::Log::Error("SkinController: there is no SessionData to load the skin into");
    return;
  }
  if (session->lastSkinLoaded == skin) return;
  session->lastSkinLoaded = skin;
  Load(skin);
}

void SkinController::Load(int skin) {
  // Awake has checked that the session exists and has set _skinName; Load relies on both.
  SessionData& session = *SessionData::Instance();
  // White is the tint for a skin without colours. A name added to Skins::Names without a case in
  // SkinColors would get it, and the particle colours in the session would stay those of the skin
  // before.
  Color lanes[3] = {Color::White(), Color::White(), Color::White()};
  Color special = Color::White();
  const bool hasColors = SkinColors(skin, lanes, special);
  auto picture = [this](std::string_view file, Shape shape, Color color, const Layout& layout) {
    return GameplayArt::Load(GetPath(file), shape, color, layout);
  };
  const std::string_view buttons[3] = {Skins::button_0, Skins::button_1, Skins::button_2};
  const std::string_view notes[3] = {Skins::note_0, Skins::note_1, Skins::note_2};
  // The session may still hold another skin's pictures. Without clearing, the new ones would land
  // at 3 to 5 while lanes 0 to 2 kept the old.
  session.sprBtnStrings.clear();
  for (int lane = 0; lane < 3; ++lane) session.sprBtnStrings.push_back(picture(buttons[lane], Shape::Button, lanes[lane], kButtonLayout));
  session.sprGameHud = picture(Skins::gameHud, Shape::Board, Color(0.16f, 0.17f, 0.22f), kHudLayout);
  session.sprManiaBar = picture(Skins::maniaBarRed, Shape::Bar, Color(0.93f, 0.2f, 0.2f), kBarLayout);
  session.sprSpecialModeBarPick = picture(Skins::specialModePick, Shape::Bar, special, kPickLayout);
  session.sprBtnStringSpecial = picture(Skins::btnSpecialMode, Shape::Button, special, kButtonLayout);
  session.sprNoteSpecial = picture(Skins::noteSpecialMode, Shape::Head, special, kNoteLayout);
  session.sprNoteStar = picture(Skins::noteStar, Shape::Star, special, kNoteLayout);
  session.sprNotes.clear();
  for (int lane = 0; lane < 3; ++lane) session.sprNotes.push_back(picture(notes[lane], Shape::Head, lanes[lane], kNoteLayout));
  if (hasColors) {
    for (int lane = 0; lane < 3; ++lane) session.colorParticlesInButtons[static_cast<size_t>(lane)] = lanes[lane];
    session.colorParticleSpecialNote = special;
  }
  _loaded = true;
}

}  // namespace Kovo
