/*
 * Loads scenes asynchronously by stepping a World and watching the operation that LoadSceneAsync
 * returns. A scene is a builder function registered under a name before the load; an unregistered
 * name yields null instead of an operation. Frames move a load forward, and it stops at 0.9 while
 * activation is not allowed. Loads requested together run one after the other, so the last one
 * requested ends up active.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"

using namespace Platform;

TEST(SceneManagerTest, ProgressReachesPointNineWaitsForActivationThenCompletesOnce) {
  SceneManager::Register("Held", [](Scene&) { GameObject::Create("thing"); });
  World world;
  auto op = SceneManager::Instance().LoadSceneAsync("Held");
  ASSERT_NE(op, nullptr);
  // Set before the first frame runs, so the load has no chance to activate the scene.
  op->SetAllowSceneActivation(false);
  int completed = 0;
  Subscription s = op->Completed.Subscribe([&] { ++completed; });
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    world.RunFrame(1.0 / 60);
    EXPECT_GE(op->Progress(), last);
    last = op->Progress();
  }
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(GameObject::Find("thing"), nullptr) << "a held scene is not active yet";
  op->SetAllowSceneActivation(true);
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  // The extra frames would expose a Completed event that is raised again after the load is done.
  for (int i = 0; i < 5; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(world.ActiveScene()->Name(), "Held");
  EXPECT_NE(GameObject::Find("thing"), nullptr);
}

TEST(SceneManagerTest, UnknownSceneIsAnErrorAndQueuedLoadsRunInTurn) {
  Log::SetEchoToStderr(false);
  World world;
  EXPECT_EQ(SceneManager::Instance().LoadSceneAsync("NoSuchScene"), nullptr);
  Log::SetEchoToStderr(true);
  SceneManager::Register("First", [](Scene&) { GameObject::Create("one"); });
  SceneManager::Register("Second", [](Scene&) { GameObject::Create("two"); });
  auto a = SceneManager::Instance().LoadSceneAsync("First");
  auto b = SceneManager::Instance().LoadSceneAsync("Second");
  // Eight frames must be enough for both loads, since the second has to wait for the first.
  for (int i = 0; i < 8; ++i) world.RunFrame(1.0 / 60);
  EXPECT_TRUE(a->IsDone());
  EXPECT_TRUE(b->IsDone());
  EXPECT_EQ(world.ActiveScene()->Name(), "Second");
  // The object built by the first scene is gone once the second scene has replaced it.
  EXPECT_EQ(GameObject::Find("one"), nullptr);
}
