/*
 * Assembles the playable stage as a tree of game objects and returns raw pointers to its main
 * parts in a GameplayStage. Small helpers make the recurring pieces (sprites, particle systems,
 * lane buttons, horizontal lines), and BuildGameplayStage places and wires them. What must follow
 * the song clock hangs from one rig object, while the notes container and the frets object stand
 * outside it, so the rig moves relative to them. Lane index 0 to 2 ties a string, a button and a
 * touch area together. Later steps use pointers stored by earlier ones, so the order of creation
 * matters where one part is handed to another.
 */
#include "scenes/gameplay_stage.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/gameplay/autoplay_driver.h"
#include "engine/gameplay/base_mastil.h"
#include "engine/gameplay/button_controller_script.h"
#include "engine/gameplay/consts.h"
#include "engine/gameplay/frets_spawner.h"
#include "engine/gameplay/game_engine.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/gameplay_art.h"
#include "engine/gameplay/gameplay_pictures.h"
#include "engine/gameplay/music_player.h"
#include "engine/gameplay/note_miss_trigger.h"
#include "engine/gameplay/note_templates.h"
#include "engine/gameplay/pressdown_keyboard.h"
#include "engine/gameplay/pressdown_touch_area.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/animation_clip.h"
#include "platform/render/animator.h"
#include "platform/render/animator_controller.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "skins/skin_controller.h"

namespace Kovo {
namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::SpriteRenderer;
using Platform::Vector3;
using Shape = GameplayArt::Shape;
using Layout = GameplayArt::Layout;
using Layouts = GameplayStageLayout;

// Takes the sprite by value so a shared picture can be passed as a copy and a freshly loaded one
// moved in. The pointer is forwarded unchecked, and it can be null when a picture did not load.
Platform::SpriteRenderer& AddSprite(GameObject& object, std::shared_ptr<Platform::Sprite> sprite, int order,
                                    Color color = Color::White()) {
  auto& renderer = object.AddComponent<SpriteRenderer>(std::move(sprite), color);
  renderer.sortingOrder = order;
  return renderer;
}

// Gives all lane buttons one shared immutable controller, built on the first call and kept in a
// function static.
std::shared_ptr<const Platform::AnimatorController> ButtonAnimator() {
  static const std::shared_ptr<const Platform::AnimatorController> controller = [] {
    // "Flash" names the animated child, so it must match the object BuildButton creates under the
    // button that carries the animator. Its alpha jumps to 0.9 within 0.04 s, then fades to 0 by
    // 0.25 s, which leaves the glow invisible again.
    auto flash = Platform::AnimationClip::Builder("BtnPressed", 0.25f)
                     .On("Flash")
                     .Alpha(0, 0)
                     .Alpha(0.04f, 0.9f)
                     .Alpha(0.25f, 0)
                     .Build();
    // The "BtnPressed" trigger enters Pressed from any state, and exit time 1 means the clip plays
    // to its end, 0.25 s, before Idle returns.
    return Platform::AnimatorController::Builder()
        .State("Idle")
        .State("Pressed", flash)
        .FromAnyState("Pressed")
        .Trigger("BtnPressed")
        .Transition("Pressed", "Idle")
        .ExitTime(1)
        .Build();
  }();
  return controller;
}

// Makes a child particle system in one of two forms: looping ones emit 40 particles a second,
// one-shot ones emit a single burst of 24 at time 0. With lifetimes of at most 0.5 s, a looping
// system holds about 20 live particles, well under the limits BuildButton passes.
Platform::ParticleSystem& AddParticles(GameObject& parent, const char* name, int maxParticles, bool loop) {
  GameObject& object = GameObject::Create(name, &parent.transform());
  auto& particles = object.AddComponent<Platform::ParticleSystem>(maxParticles);
  // Nothing is emitted on awake; the system waits until something plays it.
  particles.playOnAwake = false;
  particles.loop = loop;
  particles.duration = loop ? 1.0f : 0.4f;
  particles.startLifetime = {0.25f, 0.5f};
  particles.startSpeed = {2.0f, 4.0f};
  particles.startSize = {0.08f, 0.18f};
  particles.endColor = Color(1, 1, 1, 0);
  particles.emissionDirection = {0, 0.4f, -1};
  particles.coneAngle = 35;
  particles.rateOverTime = loop ? 40.0f : 0.0f;
  if (!loop) particles.bursts = {{0, 24}};
  // Simulated in world space, so particles already emitted stay where they are while the rig
  // carries the emitter onward.
  particles.simulationSpace = Platform::ParticleSystem::SimulationSpace::World;
  particles.sortingOrder = NoteTemplates::kOrderEffects;
  particles.sprite = GameplayArt::Load(std::string(GameplayPictures::kParticleDot), Shape::Particle, Color::White(), Layout{32, 32, {0.5f, 0.5f}, 100});
  return particles;
}

// Builds one lane's button under a root that holds the script and the particle systems, with the
// picture and its flash in a separate child. The lane must be 0 to 2, since it indexes the button
// pictures and becomes the script's string index.
ButtonControllerScript& BuildButton(GameObject& parent, int lane, float x) {
  GameObject& root = GameObject::Create("Pressdown" + std::to_string(lane), &parent.transform());
  root.layer = Consts::NameToLayer("Pressdown");
  root.transform().localPosition = {x, 0, -0.01f};
  GameObject& button = GameObject::Create("Button", &root.transform());
  AddSprite(button, GameplayArt::Load(std::string(GameplayPictures::kButtons[static_cast<size_t>(lane)]), Shape::Button, Color::White(),
                                      Layout{160, 160, {0.5f, 0.5f}, 100}),
            NoteTemplates::kOrderButtons);
  GameObject& flash = GameObject::Create("Flash", &button.transform());
  // Starts at alpha 0, so the glow stays unseen until the press animation raises it.
  auto& flashRenderer = AddSprite(flash, GameplayArt::Load(std::string(GameplayPictures::kHoldGlow), Shape::Glow, Color::White(),
                                                           Layout{128, 128, {0.5f, 0.5f}, 128 / 2.2f}),
                                  NoteTemplates::kOrderEffects, Color(1, 1, 1, 0));
  button.AddComponent<Platform::Animator>(ButtonAnimator());

  auto& script = root.AddComponent<ButtonControllerScript>();
  script.stringIndex = lane;
  script.pressedScale = 0.88f;
  script.button = &button;
  script.sprToChangeColor = {&flashRenderer};
  auto& hold = AddParticles(root, "PressedParticles", 128, true);
  auto& star = AddParticles(root, "SpecialNoteParticles", 64, false);
  auto& special = AddParticles(root, "SpecialModeParticles", 64, true);
  script.PressedParticles = {&hold};
  // The hold and star systems are listed for recolouring; the special-mode system is left out and
  // keeps its own colour.
  script.particlesToChangeColor = {&hold, &star};
  script.particlesSpecialNote = {&star};
  script.particlesDuringSpecialMode = &special;
  return script;
}

// Makes a horizontal line across the board at height y relative to the rig. The layer name sets
// the line's role in collisions, and the colour's alpha may be 0, which hides the line but keeps
// the object.
GameObject& BuildLine(GameObject& parent, const char* name, const char* layer, float y, Color color) {
  GameObject& line = GameObject::Create(name, &parent.transform());
  line.layer = Consts::NameToLayer(layer);
  line.transform().localPosition = {0, y, -0.005f};
  AddSprite(line, GameplayArt::Load(std::string(GameplayPictures::kHitLine), Shape::Bar, Color::White(), Layout{512, 32, {0.5f, 0.5f}, 512 / 5.6f}),
            NoteTemplates::kOrderStrings, color);
  return line;
}

}  // namespace

GameplayStage BuildGameplayStage(const GameplayStageOptions& options) {
  NoteTemplates::Register();
  // Holds back awakening until this function returns, so components may be added first and have
  // their fields filled in afterwards. Without it, a component could awake before its pointers,
  // lane or offsets are set.
  Platform::World::ConstructionScope scope(Platform::World::Current());
  GameplayStage stage;

  // The skin first: every view and button reads its pictures from SessionData when it starts.
  stage.skinController = &GameObject::Create("SkinController").AddComponent<SkinController>();

  // The order in which the music player, the engine and the input update each frame is the game's frame
  // order (engine/gameplay/frame_order.h), not the order of the lines here.
  GameObject& music = GameObject::Create("MusicPlayer");
  stage.audioSource = &music.AddComponent<Platform::AudioSource>();
  // The music must not start with the scene; playback is left to the game's start sequence.
  stage.audioSource->SetPlayOnAwake(false);
  stage.musicPlayer = &music.AddComponent<MusicPlayer>();

  // camToMove climbs the board with the clock; the camera, the board, the buttons and the lines ride on it.
  GameObject& rig = GameObject::Create("CameraRig");
  stage.camToMove = &rig;
  GameObject& cameraObject = GameObject::Create("GameCamera", &rig.transform());
  cameraObject.transform().localPosition = {0, Layouts::kCameraHeight, Layouts::kCameraDistance};
  cameraObject.transform().localEulerAngles = {Layouts::kCameraPitch, 0, 0};
  stage.camera = &cameraObject.AddComponent<Platform::Camera>();
  stage.camera->isMain = true;
  stage.camera->fieldOfView = 60;
  stage.camera->nearClipPlane = 0.5f;
  stage.camera->farClipPlane = 200;
  stage.camera->backgroundColor = Color(0.04f, 0.04f, 0.07f);

  // The board rides with the camera in tiles of the picture's own proportions, so none is stretched.
  GameObject& board = GameObject::Create("Fretboard", &rig.transform());
  const auto boardSprite = GameplayArt::Load(std::string(GameplayPictures::kFretboard), Shape::Board, Color(0.22f, 0.16f, 0.12f),
                                             Layout{64, 128, {0.5f, 0.0f}, 64 / NoteTemplates::kFretWidth});
  // Without a picture the step falls back to the board's length ahead, 60, which keeps the
  // division and the loop below valid. The step must be positive for the loop to end.
  const float tileLength = boardSprite ? boardSprite->WorldSize().y : Layouts::kBoardAhead;
  // A tile's middle, where the picture has its inlay pair, is put at kInlayY, so no inlay is cut by the
  // view's bottom edge; the first tile starts at or behind kBoardBehind.
  const float middleStart = Layouts::kInlayY - tileLength / 2;
  // Steps back whole tiles from the one centred on kInlayY. With a tile length of 4, middleStart
  // is -3.6, the ceiling of 4.4 / 4 is 2, and the first tile starts at -11.6, covering -8. The
  // loop then lays 18 tiles, the last from 56.4 to 60.4.
  const float firstTile = middleStart - std::ceil((middleStart + Layouts::kBoardBehind) / tileLength) * tileLength;
  for (float y = firstTile; y < Layouts::kBoardAhead; y += tileLength) {
    GameObject& tile = GameObject::Create("Tile", &board.transform());
    tile.transform().localPosition = {0, y, 0.01f};
    AddSprite(tile, boardSprite, NoteTemplates::kOrderBoard);
  }

  GameObject& mastilObject = GameObject::Create("Mastil", &rig.transform());
  auto& mastil = mastilObject.AddComponent<Engine::Config::BaseMastil>();
  stage.mastil = &mastil;
  for (int lane = 0; lane < 3; ++lane) {
    GameObject& string = GameObject::Create("String" + std::to_string(lane), &mastilObject.transform());
    string.transform().localPosition = {Layouts::kStringX[static_cast<size_t>(lane)], -Layouts::kBoardBehind, 0.005f};
    // The picture is fitted to one unit of height with its pivot at the bottom, so the y scale is
    // the string's length: 68 units, from -8 to 60.
    string.transform().localScale = {1, Layouts::kBoardAhead + Layouts::kBoardBehind, 1};
    AddSprite(string,
              GameplayArt::Load(std::string(GameplayPictures::kStringLine), Shape::Line, Color::White(),
                                Layout{16, 128, {0.5f, 0.0f}, 128, GameplayArt::Fit::Height}),
              NoteTemplates::kOrderStrings, Color(0.85f, 0.85f, 0.9f, 0.8f));
    // Pushed in lane order, so an index into Strings is the lane number.
    mastil.Strings.push_back(&string.AddComponent<Engine::Config::BaseString>());
  }

  stage.hitLine = &BuildLine(rig, "HitLine", "Default", 0, Color(1, 1, 1, 0.8f));
  // The miss and destroy lines sit below the hit line by the offsets of the same windows the input
  // judge receives, so lines and judging agree. Both are drawn with alpha 0.
  stage.missLine = &BuildLine(rig, "MissLine", "NoteMissTrigger", -options.windows.MissOffsetUnits, Color(1, 0.3f, 0.3f, 0));
  stage.missLine->AddComponent<Engine::VisibleObjects::NoteMissTrigger>();
  stage.destroyLine =
      &BuildLine(rig, "DestroyLine", "NoteDestroyTrigger", -options.windows.DestroyOffsetUnits, Color(1, 1, 1, 0));

  GameObject& pressdowns = GameObject::Create("Pressdowns", &rig.transform());
  for (int lane = 0; lane < 3; ++lane)
    stage.buttons[static_cast<size_t>(lane)] = &BuildButton(pressdowns, lane, Layouts::kStringX[static_cast<size_t>(lane)]);

  // Created outside the rig, so what it holds does not ride along with the camera.
  stage.notesContainer = &GameObject::Create("NotesContainer");

  GameObject& engineObject = GameObject::Create("GameEngine");
  stage.engine = &engineObject.AddComponent<GameEngine>();
  stage.engine->mastil = &mastil;
  stage.engine->notesContainer = stage.notesContainer;
  stage.engine->camToMove = &rig;

  GameObject& inputObject = GameObject::Create("GameInput");
  stage.inputChecker = &inputObject.AddComponent<GameInputChecker>(options.windows);
  stage.uiInput = &inputObject.AddComponent<GameUIInput>();

  // Touch areas: the lanes' thirds of the canvas's lower part, on a canvas under every other one, so the
  // HUD's own buttons take the touches that land on them.
  GameObject& canvasObject = GameObject::Create("PressdownCanvas");
  canvasObject.AddComponent<Platform::RectTransform>();
  canvasObject.AddComponent<Platform::Canvas>().SetSortingOrder(Layouts::kTouchCanvasOrder);
  for (int lane = 0; lane < 3; ++lane) {
    GameObject& areaObject = GameObject::Create("TouchArea" + std::to_string(lane), &canvasObject.transform());
    auto& rect = areaObject.AddComponent<Platform::RectTransform>();
    // Both y anchors are 0, so the height comes from the size delta, while the x anchors alone set
    // the width. Lane 1 spans 1/3 to 2/3 of the canvas, and the three areas meet without gaps.
    rect.SetAnchors({static_cast<float>(lane) / 3, 0}, {static_cast<float>(lane + 1) / 3, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetSizeDelta({0, Layouts::kTouchAreaHeight});
    rect.SetAnchoredPosition({0, 0});
    // A fully transparent image, so the area covers its third without being seen.
    areaObject.AddComponent<Platform::Image>().SetColor(Color::Clear());
    auto& area = areaObject.AddComponent<PressdownTouchArea>();
    area.lane = lane;
    area.input = stage.uiInput;
    stage.touchAreas[static_cast<size_t>(lane)] = &area;
  }
  if (options.keyboard) {
    stage.keyboard = &inputObject.AddComponent<PressdownKeyboard>();
    // Copies the area pointers, so it must come after the loop that fills touchAreas.
    stage.keyboard->areas.assign(stage.touchAreas.begin(), stage.touchAreas.end());
  }
  if (options.eventSystem) stage.eventSystem = &GameObject::Create("EventSystem").AddComponent<Platform::EventSystem>();

  GameObject& fretsObject = GameObject::Create("Frets");
  stage.frets = &fretsObject.AddComponent<FretsSpawner>();
  stage.frets->m_OffsetToCreate = options.fretsAhead;
  stage.frets->m_OffsetToDestroy = options.fretsBehind;

  if (options.autoplay) {
    stage.autoplay = &GameObject::Create("Autoplay").AddComponent<AutoplayDriver>();
    stage.autoplay->input = stage.uiInput;
    stage.autoplay->mode = options.autoplayInput;
    // Key-driven autoplay acts through the keyboard component. The mismatch is logged and the
    // build goes on, with the driver still in the scene.
    if (options.autoplayInput == AutoplayInput::Keys && !options.keyboard)
      Platform::Log::Error("GameplayStage: autoplay with keys needs the keyboard; it will play nothing");
  }
  return stage;
}

}  // namespace Kovo
