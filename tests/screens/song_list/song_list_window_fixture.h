#pragma once
// The song list drawn in a portrait window (540x960) in the language of the test's parameter, for the tests
// that check what the list draws in every language.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "tests/scenes/portrait_window.h"
#include "tests/screens/song_list/song_list_fixture.h"

namespace Kovo::Testing {

class SongListInWindow : public SongListFixture, public ::testing::WithParamInterface<std::string_view> {
 protected:
  std::string language() const override { return std::string(GetParam()); }
  void SetUp() override {
    std::string why;
    if (!Platform::DisplayAvailable(why)) GTEST_SKIP() << why;
    SongListFixture::SetUp();
    if (!window.Open(world, why)) GTEST_SKIP() << why;
  }
  void TearDown() override {
    // The scene's pictures go before their device.
    world.ForEachLoadedScene([](Platform::Scene& loaded) {
      for (Platform::GameObject* object : std::vector<Platform::GameObject*>(loaded.Roots()))
        Platform::GameObject::Destroy(object);
    });
    Frames(1);
    window.device.reset();
    SongListFixture::TearDown();
  }
  PortraitWindow window;
};

}  // namespace Kovo::Testing
