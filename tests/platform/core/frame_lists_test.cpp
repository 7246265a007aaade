// Which components each step of the frame visits, and in what order, as components start, sleep, wake,
// change activation or are destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "tests/platform/core/recorder.h"

using namespace Platform;
using Platform::Testing::Journal;
using Platform::Testing::Recorder;

namespace {
constexpr double kFrame = 1.0 / 60;

// Overrides no per-frame hook.
struct Quiet : Component {};

// Overrides Update only.
struct UpdateOnly : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

// The lines of the journal that name an Update.
std::vector<std::string> Updates(const Journal& journal) {
  std::vector<std::string> updates;
  // The dot keeps LateUpdate lines out.
  for (const std::string& line : journal.lines)
    if (line.ends_with(".Update")) updates.push_back(line);
  return updates;
}

// Turns the log's echo off before each test and on again after it.
class FrameListsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }
  void TearDown() override { Log::SetEchoToStderr(true); }
};

}  // namespace

TEST_F(FrameListsTest, OnlyComponentsOverridingAHookAreVisitedAndASleeperWakesInItsAwakeOrderPlace) {
  // Declared before the world so that it outlives the components that write to it.
  Journal j;
  World world;
  Recorder& a = GameObject::Create("a").AddComponent<Recorder>(j, "a");
  GameObject::Create("quiet").AddComponent<Quiet>();
  GameObject::Create("b").AddComponent<Recorder>(j, "b");
  UpdateOnly& counter = GameObject::Create("counter").AddComponent<UpdateOnly>();
  world.RunFrame(kFrame);
  world.RunFrame(kFrame);
  // All four components are counted here, visited or not; the updating count below takes in only
  // a, b and counter.
  EXPECT_EQ(world.ComponentCount(), 4u);
  EXPECT_EQ(world.UpdatingCount(), 3u) << "the quiet component is not visited";
  EXPECT_EQ(counter.updates, 2);

  // Sleep takes a out of all three per-frame hooks, not just Update, while it stays in the world.
  a.SetUpdating(false);
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"b.Update", "b.LateUpdate", "b.OnEndOfFrame"}));
  EXPECT_EQ(world.UpdatingCount(), 2u);

  // Waking must put a back ahead of b, not at the end of the list.
  a.SetUpdating(true);
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate",
                                               "a.OnEndOfFrame", "b.OnEndOfFrame"}));
  // Four frames have run, and a's sleep cost counter none of them.
  EXPECT_EQ(counter.updates, 4);
}

TEST_F(FrameListsTest, ChangesMadeByAnEarlierComponentApplyToTheRestOfTheSamePass) {
  Journal j;
  World world;
  struct Switcher : Component {
    std::function<void()> action;
    void Update() override {
      // The exchange empties action before calling it, so each action runs in one frame only.
      if (action) std::exchange(action, nullptr)();
    }
  };
  // Created first, so its Update runs before the others have their turn in the same pass.
  Switcher& switcher = GameObject::Create("switcher").AddComponent<Switcher>();
  GameObject& hidden = GameObject::Create("hidden");
  Recorder& hiddenRecorder = hidden.AddComponent<Recorder>(j, "hidden");
  GameObject& shown = GameObject::Create("shown");
  shown.AddComponent<Recorder>(j, "shown");
  Recorder& sleeper = GameObject::Create("sleeper").AddComponent<Recorder>(j, "sleeper");
  Recorder& disabled = GameObject::Create("disabled").AddComponent<Recorder>(j, "disabled");
  world.RunFrame(kFrame);  // all start
  // Three components are taken out for the second frame, each in a different way; hidden stays in
  // and reaches two updates.
  shown.SetActive(false);
  sleeper.SetUpdating(false);
  disabled.SetEnabled(false);
  world.RunFrame(kFrame);

  switcher.action = [&] {
    // hidden leaves before its turn and the three others return before theirs, so this same frame
    // must show both effects.
    hidden.SetActive(false);
    shown.SetActive(true);
    sleeper.SetUpdating(true);
    disabled.SetEnabled(true);
    // Made during the pass: starts and updates from the next frame on.
    GameObject::Create("newcomer").AddComponent<Recorder>(j, "newcomer");
  };
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(Updates(j), (std::vector<std::string>{"shown.Update", "sleeper.Update", "disabled.Update"}));
  // Both come from the first two frames; being switched off in mid-pass cost it the third.
  EXPECT_EQ(hiddenRecorder.updates, 2);

  // hidden comes back to its old place ahead of shown, and newcomer, made last, runs last.
  switcher.action = [&] { hidden.SetActive(true); };
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(Updates(j), (std::vector<std::string>{"hidden.Update", "shown.Update", "sleeper.Update",
                                                  "disabled.Update", "newcomer.Update"}));
  EXPECT_LT(j.IndexOf("newcomer.Start"), j.IndexOf("newcomer.Update"));
}

TEST_F(FrameListsTest, ASleepingComponentStillStartsAndHearsItsOtherHooks) {
  Journal j;
  World world;
  GameObject& o = GameObject::Create("o");
  Recorder& r = o.AddComponent<Recorder>(j, "o");
  // Put to sleep before its first frame, when Start is still due.
  r.SetUpdating(false);
  world.RunFrame(kFrame);
  // Switching the object off and on calls the enable hooks but doesn't wake the component: neither
  // frame gives an Update, and IsUpdating stays false.
  o.SetActive(false);
  o.SetActive(true);
  world.RunFrame(kFrame);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.OnDisable", "o.OnEnable"}));
  EXPECT_FALSE(r.IsUpdating());
}

TEST_F(FrameListsTest, DestructionInAnyOrderFreesEachOnceAndTheRestKeepTheirOrder) {
  Journal j;
  World world;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = GameObject::Create("o" + std::to_string(i));
    o.AddComponent<Recorder>(j, o.Name());
    objects.push_back(&o);
  }
  // Children of o0, destroyed on their own before their parent in the same frame.
  GameObject& child = GameObject::Create("child", &objects[0]->transform());
  child.AddComponent<Recorder>(j, "child");
  world.RunFrame(kFrame);
  GameObject::Destroy(&child);
  // Takes the first object, runs of neighbours and a lone one, which leaves o1, o2, o6 and o11. o0
  // is also the parent of child, so child is reached by its parent's destruction as well as its
  // own.
  for (int i : {0, 3, 4, 5, 7, 8, 9, 10}) GameObject::Destroy(objects[static_cast<size_t>(i)]);
  // A second request while the first is pending must not bring a second OnDestroy.
  GameObject::Destroy(&child);  // twice
  j.lines.clear();
  world.RunFrame(kFrame);
  for (const char* name : {"child", "o0", "o3", "o4", "o5", "o7", "o8", "o9", "o10"})
    EXPECT_EQ(j.Count(std::string(name) + ".OnDestroy"), 1u) << name;
  EXPECT_LT(j.IndexOf("child.OnDestroy"), j.IndexOf("o0.OnDestroy"));
  // Thirteen components, counting the child's, less the nine destroyed.
  EXPECT_EQ(world.ComponentCount(), 4u);

  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(Updates(j), (std::vector<std::string>{"o1.Update", "o2.Update", "o6.Update", "o11.Update"}));
  // A component added after the removals goes to the end, not into a freed place.
  GameObject& later = GameObject::Create("later");
  later.AddComponent<Recorder>(j, "later");
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(Updates(j), (std::vector<std::string>{"o1.Update", "o2.Update", "o6.Update", "o11.Update", "later.Update"}));
}

TEST_F(FrameListsTest, DestructionsStillPendingWhenTheSceneChangesNeverReachTheFreedObjects) {
  Journal j;
  World world;
  GameObject& holder = GameObject::Create("holder");
  Recorder& part = holder.AddComponent<Recorder>(j, "part");
  GameObject& whole = GameObject::Create("whole");
  whole.AddComponent<Recorder>(j, "whole");
  world.RunFrame(kFrame);
  // One request names a single component and the other a whole object; no frame runs before the
  // scene change, so both are still waiting when it comes.
  GameObject::Destroy(&part);
  GameObject::Destroy(&whole);
  world.ActivateScene(std::make_unique<Scene>("Next"));
  world.RunFrame(kFrame);  // the pending destructions name objects the scene change freed
  // Once each: the scene change destroys them, and the leftover requests must not do so again.
  EXPECT_EQ(j.Count("part.OnDestroy"), 1u);
  EXPECT_EQ(j.Count("whole.OnDestroy"), 1u);
  EXPECT_EQ(world.ComponentCount(), 0u);
}

TEST_F(FrameListsTest, LowerUpdateOrdersRunFirstInEveryPerFrameHookAndAwakeOrderWithinOne) {
  Journal j;
  World world;
  // a keeps its default order, which falls between -5 and 3.
  Recorder& a = GameObject::Create("a").AddComponent<Recorder>(j, "a");
  Recorder& b = GameObject::Create("b").AddComponent<Recorder>(j, "b");
  Recorder& c = GameObject::Create("c").AddComponent<Recorder>(j, "c");
  {
    // Given its order before it awakes, as a constructor would.
    World::ConstructionScope scope(world);
    Recorder& d = GameObject::Create("d").AddComponent<Recorder>(j, "d");
    d.SetUpdateOrder(-5);
  }
  // c and d now share an order; c awoke first and so runs first, though d was given the order
  // earlier.
  c.SetUpdateOrder(-5);  // changed while in the frame
  b.SetUpdateOrder(3);
  // This frame takes the start-up lines, so that the cleared journal then holds the per-frame
  // hooks alone.
  world.RunFrame(kFrame);
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.Update", "d.Update", "a.Update", "b.Update",
                                               "c.LateUpdate", "d.LateUpdate", "a.LateUpdate", "b.LateUpdate",
                                               "c.OnEndOfFrame", "d.OnEndOfFrame", "a.OnEndOfFrame", "b.OnEndOfFrame"}));
  std::vector<std::string> names;
  // The world's own list must show the same order as the calls did.
  for (const Component* component : world.UpdatingComponents()) names.push_back(component->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"c", "d", "a", "b"}));

  // A change between frames moves a from third place to first.
  a.SetUpdateOrder(-9);
  j.lines.clear();
  world.RunFrame(kFrame);
  EXPECT_EQ(Updates(j), (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "b.Update"}));
}

TEST_F(FrameListsTest, EngineSystemsRunAtTheirNamedStepWhateverOrderTheyWereAddedIn) {
  std::vector<std::string> steps;
  World world;
  // Marks where the components' own hooks fall among the systems.
  struct Probe : Component {
    std::vector<std::string>* steps = nullptr;
    void Update() override { steps->push_back("Update"); }
    void OnEndOfFrame() override { steps->push_back("OnEndOfFrame"); }
  };
  // Set before the first frame, since both hooks write through the pointer.
  GameObject::Create("probe").AddComponent<Probe>().steps = &steps;
  using Phase = World::Phase;
  // The list is out of step with the frame's order. The two Input systems share a phase and must
  // keep the order they were added in.
  for (auto [phase, name] : std::vector<std::pair<Phase, const char*>>{{Phase::EndOfFrame, "EndOfFrame"},
                                                                        {Phase::Services, "Services"},
                                                                        {Phase::Network, "Network"},
                                                                        {Phase::Render, "Render"},
                                                                        {Phase::Content, "Content"},
                                                                        {Phase::Input, "Input"},
                                                                        {Phase::Audio, "Audio"},
                                                                        {Phase::Input, "Input 2"}})
    world.AddSystem(phase, [&steps, name = std::string(name)] { steps.push_back(name); });
  world.RunFrame(kFrame);
  // Render comes after the components' Update, and the EndOfFrame system after their OnEndOfFrame.
  // The probe doesn't record LateUpdate, so its place among the systems isn't checked here.
  EXPECT_EQ(steps, (std::vector<std::string>{"Audio", "Input", "Input 2", "Content", "Network", "Services", "Update", "Render",
                                             "OnEndOfFrame", "EndOfFrame"}));
}
