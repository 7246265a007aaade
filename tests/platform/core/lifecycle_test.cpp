/*
 * Checks when a World calls the hooks of its components, from Awake through the phases of a frame
 * to OnDestroy, including scene changes, exceptions and changes made from inside a hook. Recorder
 * components write lines such as "a.Update" to a Journal, and the tests run frames by hand and
 * compare those lines or their positions. Where a test has a Journal, it is declared before the
 * World, so it outlives the objects that write to it. Clearing the lines between frames leaves
 * just the next frame to judge.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/world.h"
#include "tests/platform/core/recorder.h"

using namespace Platform;
using Platform::Testing::Journal;
using Platform::Testing::Recorder;

namespace {
constexpr double kFrame = 1.0 / 60;

// Keeps deliberately provoked errors off stderr and restores the log settings after each test. The
// listener has to go as well: it is a lambda that refers to locals of a test body that has already
// ended.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); Log::SetListener(nullptr); }
};
// Publishes itself, survives scene changes, and a later copy removes itself.
struct Singleton : Component {
  static inline Singleton* Instance = nullptr;
  void Awake() override {
    // A duplicate returns before it publishes itself or asks to persist, so Instance still points
    // to the first one and the copy stays in the scene being loaded.
    if (Instance && Instance != this) {
      GameObject::Destroy(&gameObject());
      return;
    }
    Instance = this;
    GameObject::DontDestroyOnLoad(&gameObject());
  }
  void OnDestroy() override {
    // The duplicate is destroyed too, and without this check its OnDestroy would clear the pointer
    // to the survivor.
    if (Instance == this) Instance = nullptr;
  }
};
}  // namespace

TEST_F(LifecycleTest, SceneObjectsAllAwakeBeforeAnyStartAndStartBeforeFirstUpdate) {
  Journal j;
  SceneManager::Register("Order", [&](Scene&) {
    for (const char* name : {"a", "b", "c"}) {
      GameObject& o = GameObject::Create(name);
      o.AddComponent<Recorder>(j, name);
    }
    // Nothing awakes while the builder is still setting things up.
    EXPECT_TRUE(j.lines.empty());
  });
  World world;
  (void)SceneManager::Instance().LoadSceneAsync("Order");
  // The load is asynchronous, so several frames are run to cover loading, waking, starting and at
  // least one update.
  for (int i = 0; i < 4; ++i) world.RunFrame(kFrame);

  // The two minimums begin one past the last line, meaning "not found". If no Start was recorded,
  // firstStart stays there and cannot be less than firstUpdate, so the test fails.
  size_t lastAwake = 0, firstStart = j.lines.size(), firstUpdate = j.lines.size();
  for (size_t i = 0; i < j.lines.size(); ++i) {
    const std::string& l = j.lines[i];
    if (l.ends_with(".Awake")) lastAwake = i;
    if (l.ends_with(".Start")) firstStart = std::min(firstStart, i);
    if (l.ends_with(".Update")) firstUpdate = std::min(firstUpdate, i);
  }
  EXPECT_LT(lastAwake, firstStart);
  EXPECT_LT(firstStart, firstUpdate);
  for (const char* name : {"a", "b", "c"}) {
    std::string n = name;
    EXPECT_LT(j.IndexOf(n + ".Awake"), j.IndexOf(n + ".OnEnable"));
    EXPECT_LT(j.IndexOf(n + ".Start"), j.IndexOf(n + ".Update"));
    EXPECT_EQ(j.Count(n + ".Start"), 1u);
  }
}

TEST_F(LifecycleTest, LateUpdateAndEndOfFrameFollowEveryUpdate) {
  Journal j;
  World world;
  GameObject::Create("a").AddComponent<Recorder>(j, "a");
  GameObject::Create("b").AddComponent<Recorder>(j, "b");
  world.RunFrame(kFrame);
  // Drops Awake, OnEnable and Start of the first frame, leaving the hooks that repeat.
  j.lines.clear();
  world.RunFrame(kFrame);
  // A phase finishes for all objects before the next begins, and within a phase the objects go in
  // the order of their creation.
  ASSERT_EQ(j.lines, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                               "a.OnEndOfFrame", "b.OnEndOfFrame"}));
}

TEST_F(LifecycleTest, DestroyDuringFrameTakesEffectAtItsEnd) {
  Journal j;
  World world;
  GameObject& victim = GameObject::Create("victim");
  victim.AddComponent<Recorder>(j, "victim");
  GameObject& child = GameObject::Create("child", &victim.transform());
  child.AddComponent<Recorder>(j, "child");

  // Destroys its target from inside Update. The target is then set to null, so later frames
  // neither destroy it again nor touch an object that has been freed.
  struct Killer : Component {
    GameObject* target = nullptr;
    bool seenAliveAfterDestroy = false;
    void Update() override {
      if (!target) return;
      GameObject::Destroy(target);
      // Still there for the rest of the frame.
      seenAliveAfterDestroy = GameObject::Find("victim") == target;
      target = nullptr;
    }
  };
  Killer& killer = GameObject::Create("killer").AddComponent<Killer>();
  world.RunFrame(kFrame);  // starts
  killer.target = &victim;
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_TRUE(killer.seenAliveAfterDestroy);
  EXPECT_NE(j.IndexOf("victim.LateUpdate"), static_cast<size_t>(-1)) << "late update still runs in that frame";
  // The removal comes after the end-of-frame hooks. The child was never passed to Destroy itself;
  // it goes with its parent and is disabled first.
  EXPECT_LT(j.IndexOf("victim.OnEndOfFrame"), j.IndexOf("victim.OnDestroy"));
  EXPECT_LT(j.IndexOf("child.OnDisable"), j.IndexOf("child.OnDestroy"));
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_TRUE(j.lines.empty());
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedWithObjectNameAndOthersStillRun) {
  std::vector<std::string> errors;
  Log::SetListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  Journal j;
  World world;
  GameObject::Create("before").AddComponent<Recorder>(j, "before");
  GameObject::Create("faulty").AddComponent<Thrower>();
  GameObject::Create("after").AddComponent<Recorder>(j, "after");
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  // The exception costs only the faulty hook's own call. The component is not switched off by it,
  // so two frames give two errors.
  EXPECT_EQ(j.Count("before.Update"), 2u);
  EXPECT_EQ(j.Count("after.Update"), 2u);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("faulty"), std::string::npos);
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivatedAndTogglesEnableHooks) {
  Journal j;
  World world;
  GameObject* o = nullptr;
  {
    // While the scope is open Awake is held back, so the object can be made inactive before its
    // first hook runs. Its Awake then waits for the first activation.
    World::ConstructionScope scope(world);
    o = &GameObject::Create("late");
    o->AddComponent<Recorder>(j, "late");
    o->SetActive(false);
  }
  world.RunFrame(kFrame);
  EXPECT_TRUE(j.lines.empty());
  o->SetActive(true);
  world.RunFrame(kFrame);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.Update",
                                               "late.LateUpdate", "late.OnEndOfFrame"}));
  j.lines.clear();
  o->SetActive(false);
  world.RunFrame(kFrame);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.OnDisable"}));
}

TEST_F(LifecycleTest, PersistentObjectSurvivesSceneChangeAndLaterDuplicateRemovesItself) {
  std::vector<std::string> unloaded;
  SceneManager::Register("WithSingleton", [](Scene&) {
    GameObject::Create("manager").AddComponent<Singleton>();
    GameObject::Create("scenery");
  });
  World world;
  Subscription sub = SceneManager::Instance().SceneUnloaded.Subscribe([&](const std::string& n) { unloaded.push_back(n); });
  (void)SceneManager::Instance().LoadSceneAsync("WithSingleton");
  // Frames for the asynchronous load to finish and the new manager to awake.
  for (int i = 0; i < 3; ++i) world.RunFrame(kFrame);
  Singleton* first = Singleton::Instance;
  ASSERT_NE(first, nullptr);

  (void)SceneManager::Instance().LoadSceneAsync("WithSingleton");
  for (int i = 0; i < 3; ++i) world.RunFrame(kFrame);
  EXPECT_EQ(Singleton::Instance, first) << "the first instance survives, the duplicate destroyed itself";
  // Only the first manager persists, while the duplicate is gone from the active scene and
  // "scenery" was built afresh.
  EXPECT_EQ(world.PersistentScene().ObjectCount(), 1u);
  EXPECT_EQ(world.ActiveScene()->FindByName("manager"), nullptr);
  EXPECT_NE(world.ActiveScene()->FindByName("scenery"), nullptr);
  // "Untitled" is the scene the World starts with, replaced by the first load. The second load
  // unloads the first copy of "WithSingleton".
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Untitled", "WithSingleton"}));
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
  Journal j;
  World world;
  GameObject& o = GameObject::Create("host");
  Recorder& r = o.AddComponent<Recorder>(j, "r");
  world.RunFrame(kFrame);
  // Given a component instead of an object, Destroy removes just that component, again by the end
  // of the frame.
  GameObject::Destroy(&r);
  world.RunFrame(kFrame);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(GameObject::Find("host"), &o);
  EXPECT_EQ(j.Count("r.OnDestroy"), 1u);
}

namespace {
// Adds helpers to its own object whenever it is enabled, as popups that build their parts lazily do.
struct GrowsOnEnable : Component {
  int enables = 0;
  void OnEnable() override {
    ++enables;
    for (int i = 0; i < 8; ++i) gameObject().AddComponent<Component>();
  }
};
}  // namespace

TEST_F(LifecycleTest, ComponentsAddedByAnOnEnableOfAnObjectBeingActivatedWakeOnceAndNothingIsReadAfterItMoves) {
  World world;
  GameObject& object = GameObject::Create("popup");
  auto& grower = object.AddComponent<GrowsOnEnable>();
  // These come after the grower, so the walk still has components to visit once the list has grown
  // under it.
  for (int i = 0; i < 3; ++i) object.AddComponent<Component>();
  world.RunFrame(kFrame);
  ASSERT_EQ(grower.enables, 1);
  object.SetActive(false);
  // By now the test's own 4 components have been joined by 8 from the first OnEnable. The second
  // activation adds 8 more.
  const size_t before = object.Components().size();
  // Activation walks the object's components while the first one's OnEnable adds more: the walk must not
  // read the list the additions moved (ASan reports a use after free if it does).
  object.SetActive(true);
  // One more call for one more activation: the added components must not make the walk enable the
  // grower again.
  EXPECT_EQ(grower.enables, 2);
  EXPECT_EQ(object.Components().size(), before + 8);
  for (const auto& c : object.Components()) EXPECT_TRUE(c->gameObject().ActiveInHierarchy());
  world.RunFrame(kFrame);
}
