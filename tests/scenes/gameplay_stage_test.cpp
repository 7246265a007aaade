// The gameplay stage as the builder makes it: its layout, the pictures a camera draws of it, and touches
// reaching the judge through the input system.
#include "scenes/gameplay_stage.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/gameplay/base_mastil.h"
#include "engine/gameplay/button_controller_script.h"
#include "engine/gameplay/consts.h"
#include "engine/gameplay/game_ui_input.h"
#include "engine/gameplay/note_base_script.h"
#include "engine/gameplay/notes_spawner.h"
#include "engine/gameplay/pressdown_touch_area.h"
#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/content/content_system.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "tests/engine/gameplay_fixture.h"

namespace Kovo::Testing {
namespace {

using Platform::InputEvent;
using Platform::Vector2;

class GameplayStageTest : public GameplaySandbox {
 protected:
  Engine::VisibleObjects::NoteBaseScript* View(int id) { return stage.engine->notesSpawner().GetNote(id); }
};

TEST_F(GameplayStageTest, TheCameraLooksUpTheBoardFromBehindTheButtons) {
  Setup({{1, 0, 1.0f}}, 10);
  Build();
  StartGame();
  Platform::Camera& camera = *stage.camera;
  EXPECT_EQ(Platform::Camera::Main(), &camera);
  EXPECT_FALSE(camera.orthographic);
  const Platform::Vector3 hit = camera.WorldToViewportPoint({0, 0, 0});
  const Platform::Vector3 ahead = camera.WorldToViewportPoint({0, 8.0f * 5, 0});  // five seconds ahead
  EXPECT_GT(hit.z, 0);
  EXPECT_NEAR(hit.y, 0.18f, 0.05f);  // the buttons sit low on the screen
  EXPECT_GT(ahead.y, 0.8f);
  EXPECT_LT(ahead.y, 1.0f);          // the whole look-ahead is in view
  // The outer strings at the buttons fall inside their lanes' thirds of the screen.
  for (int lane = 0; lane < 3; ++lane) {
    const float x = camera.WorldToViewportPoint({GameplayStageLayout::kStringX[static_cast<size_t>(lane)], 0, 0}).x;
    EXPECT_GT(x, static_cast<float>(lane) / 3) << lane;
    EXPECT_LT(x, static_cast<float>(lane + 1) / 3) << lane;
  }
  // Layers of the scene's lines and buttons, as the tuning names them.
  EXPECT_EQ(stage.missLine->layer, Consts::NameToLayer("NoteMissTrigger"));
  EXPECT_EQ(stage.destroyLine->layer, Consts::NameToLayer("NoteDestroyTrigger"));
  EXPECT_EQ(stage.buttons[1]->gameObject().layer, Consts::NameToLayer("Pressdown"));
  EXPECT_EQ(View(1)->gameObject().layer, Consts::NameToLayer("Notes"));
  EXPECT_EQ(stage.uiInput->buttonControllers(), stage.buttons);
  EXPECT_EQ(stage.mastil->Strings.size(), 3u);
  // The touch areas split the canvas's width in thirds.
  for (int lane = 0; lane < 3; ++lane) {
    const Platform::Rect area =
        stage.touchAreas[static_cast<size_t>(lane)]->GetComponent<Platform::RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(area.x, 360.0f * static_cast<float>(lane));
    EXPECT_FLOAT_EQ(area.width, 360.0f);
    EXPECT_FLOAT_EQ(area.y, 0);
    EXPECT_FLOAT_EQ(area.height, GameplayStageLayout::kTouchAreaHeight);
  }
}

TEST_F(GameplayStageTest, TheCameraDrawsTheNoteHeadsInTheirStringsColours) {
  std::string error;
  Platform::RenderDeviceOptions options;
  options.headless = true;
  auto device = Platform::RenderDevice::Create(options, error);
  ASSERT_NE(device, nullptr) << error;
  device->Install(*world);
  { auto st = Platform::ContentSystem::DefaultSettings(); st.contentPath = KOVO_BINARY_DIR "/content"; Platform::ContentSystem::Instance().Configure(st); }
  Setup({{1, 0, 2.0f}, {2, 2, 2.0f}, {3,1,2.5f,"Star"}, {4,0,3.0f,"Large",1.5f}, {5,1,3.5f,"Connected",0,6},{6,2,4.0f,"Node",0,7},{7,2,4.5f,"Node"}, {8,0,1.2f}}, 10);
  GameplayStageOptions o; o.autoplay = true;
  Build(o);
  StartPlaying();
  RunToClock(1.1f);
  device->SaveScreenshot("/tmp/stage1.png");
  RunToClock(3.2f);
  device->SaveScreenshot("/tmp/stage2.png");
  RunToClock(3.6f);
  device->SaveScreenshot("/tmp/stage3.png");
  stage.engine->_Reset(); Frames(1);
  Platform::PixelImage image;
  ASSERT_TRUE(device->ReadPixels(image, &error)) << error;
  for (int id : {1, 2}) {
    const Platform::Vector3 screen = stage.camera->WorldToScreenPoint(View(id)->imgNote->transform().Position());
    const SDL_FPoint pixel = stage.camera->ScreenToOutputPixel({screen.x, screen.y});
    // The head's colour over its middle (a single pixel may be its highlight).
    int r = 0, b = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -4; dx <= 4; ++dx, ++n) {
        const SDL_Color c = image.At(static_cast<int>(pixel.x) + dx, static_cast<int>(pixel.y) + dy);
        r += c.r;
        b += c.b;
      }
    r /= n;
    b /= n;
    const Platform::Color lane = session->colorParticlesInButtons[id == 1 ? 0 : 2];
    // The head is drawn in its string's colour (red and blue for the classic skin), darker or lighter.
    if (lane.r > lane.b) EXPECT_GT(r, b + 60) << "note " << id;
    else EXPECT_GT(b, r + 60) << "note " << id;
  }
  world.reset();
}

TEST_F(GameplayStageTest, TouchesOnTheButtonAreasPlayNotesAndSlidesFollowChains) {
  Platform::InputSystem::Install(*world, false);
  Setup({{1, 1, 1.0f}, {2, 0, 2.0f, "Connected", 0, 3}, {3, 2, 2.5f, "Node"}, {4, 2, 3.5f}}, 10);
  Build();
  StartPlaying();
  auto& script = Platform::InputSystem::Current()->Script();

  RunToClock(0.95f);
  script.Tap(1, AreaCentre(1));
  Frames(1);
  EXPECT_TRUE(View(1)->isTouched);

  // A finger down on lane 0, then sliding across lane 1 onto lane 2.
  RunToClock(1.95f);
  script.Push(InputEvent::PointerDown(2, AreaCentre(0)));
  Frames(1);
  EXPECT_TRUE(View(2)->isTouched);
  EXPECT_TRUE(stage.buttons[0]->IsPressed());
  RunToClock(2.4f);
  script.Push(InputEvent::PointerMove(2, AreaCentre(1)));
  Frames(1);
  EXPECT_FALSE(stage.buttons[0]->IsPressed());  // left lane 0
  EXPECT_TRUE(stage.buttons[1]->IsPressed() == false);  // nothing to slide onto on lane 1
  script.Push(InputEvent::PointerMove(2, AreaCentre(2)));
  Frames(1);
  EXPECT_TRUE(View(3)->isTouched);
  EXPECT_TRUE(stage.buttons[2]->IsPressed());
  script.Push(InputEvent::PointerUp(2, AreaCentre(2)));
  Frames(1);
  EXPECT_FALSE(stage.buttons[2]->IsPressed());

  // The keyboard's lane keys press the buttons too (D is lane 2).
  RunToClock(3.45f);
  script.Push(InputEvent::KeyDown(Platform::KeyCode::D));
  Frames(1);
  EXPECT_TRUE(View(4)->isTouched);
  script.Push(InputEvent::KeyUp(Platform::KeyCode::D));
  Frames(1);
  EXPECT_FALSE(stage.buttons[2]->IsPressed());
  EXPECT_EQ(stage.engine->NotesMisses(), 0);
  EXPECT_EQ(stage.engine->Score(), 100 + 500 + 500 + 100);

  // A touch outside the areas is nobody's; the mouse hovering over the lanes plays nothing.
  script.Tap(3, {540, 1800});
  script.Push(InputEvent::PointerMove(0, AreaCentre(0)));
  Frames(1);
  EXPECT_EQ(stage.engine->NotesMisses(), 0);
  EXPECT_FALSE(stage.buttons[0]->IsPressed());
}

}  // namespace
}  // namespace Kovo::Testing
