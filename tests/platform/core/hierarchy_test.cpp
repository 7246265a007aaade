/*
 * Exercises the object tree that lives in a World: lookup by name and path, templates, composed
 * positions, sibling order, activation walks and teardown order. GameObject::Create takes no world
 * argument, so each test puts a World on its stack before it creates objects. Small components
 * declared inside the tests act as probes: they note or disturb something in a hook or destructor,
 * and the test then reads the result. ChildNames turns a child list into names, so order and
 * length are compared in one expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/templates.h"
#include "platform/core/world.h"
#include "tests/platform/core/recorder.h"

using namespace Platform;

TEST(HierarchyTest, FindsByNameAndPathAndFollowsActivation) {
  World world;
  GameObject& canvas = GameObject::Create("Canvas");
  GameObject& panel = GameObject::Create("Panel", &canvas.transform());
  GameObject& button = GameObject::Create("Play", &panel.transform());
  // A path walks down from a root object, while a bare name matches at any depth. Transform::Find
  // takes a path relative to the transform itself, so "Canvas" is left out of it.
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Play"), &button);
  EXPECT_EQ(GameObject::Find("Play"), &button);
  EXPECT_EQ(canvas.transform().Find("Panel/Play"), &button.transform());
  EXPECT_EQ(button.transform().Path(), "Canvas/Panel/Play");
  // Only the panel's own flag changes. The button keeps ActiveSelf and is inactive merely through
  // its ancestor, which is why reactivating the panel is enough to bring it back.
  panel.SetActive(false);
  EXPECT_FALSE(button.ActiveInHierarchy());
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_EQ(GameObject::Find("Play"), nullptr) << "inactive objects are not found by name";
  panel.SetActive(true);
  EXPECT_TRUE(button.ActiveInHierarchy());
}

TEST(HierarchyTest, TemplatesBuildCompleteObjectsBeforeAwake) {
  // The two defaults tell failures apart: a seenInAwake of 0 would mean Awake ran inside
  // AddComponent, before value was set, and -1 that it had not run at all.
  struct Configured : Component {
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Templates::Register("Test/Note", [](Transform* parent) -> GameObject& {
    GameObject& o = GameObject::Create("Note", parent);
    o.AddComponent<Configured>().value = 42;
    return o;
  });
  World world;
  GameObject& root = GameObject::Create("Pool");
  GameObject* note = GameObject::Instantiate("Test/Note", &root.transform());
  ASSERT_NE(note, nullptr);
  // No frame has run yet, so Awake must happen between the end of the template function and the
  // return of Instantiate.
  EXPECT_EQ(note->GetComponent<Configured>()->seenInAwake, 42);
  EXPECT_EQ(note->transform().Parent(), &root.transform());
  EXPECT_EQ(GameObject::Instantiate("Test/Unknown"), nullptr);
}

TEST(HierarchyTest, WorldPositionComposesParents) {
  World world;
  GameObject& parent = GameObject::Create("p");
  parent.transform().localPosition = {1, 2, 3};
  parent.transform().localScale = {2, 2, 2};
  GameObject& child = GameObject::Create("c", &parent.transform());
  child.transform().localPosition = {1, 0, 0};
  // The parent's scale applies to the local offset before its position is added: x = 1 + 2 * 1 =
  // 3, y = 2 + 2 * 0 = 2.
  Vector3 p = child.transform().Position();
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, 2);
  // A world position has to be undone through the parent: the origin needs the local position
  // (-0.5, -1, -1.5), for instance (0 - 1) / 2 for x. Rounding on the way there and back is why
  // the checks use a tolerance.
  child.transform().SetPosition({0, 0, 0});
  Vector3 q = child.transform().Position();
  EXPECT_NEAR(q.x, 0, 1e-5);
  EXPECT_NEAR(q.z, 0, 1e-5);
}

namespace {
std::vector<std::string> ChildNames(const Transform& parent) {
  std::vector<std::string> names;
  for (Transform* child : parent.Children()) names.push_back(child->gameObject().Name());
  return names;
}
}  // namespace

TEST(HierarchyTest, ChildrenTakenOutAnywhereLeaveTheOthersInOrder) {
  World world;
  GameObject& parent = GameObject::Create("parent");
  GameObject& elsewhere = GameObject::Create("elsewhere");
  std::vector<GameObject*> children;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) children.push_back(&GameObject::Create(name, &parent.transform()));
  children[1]->transform().SetParent(&elsewhere.transform());
  children[3]->transform().SetParent(nullptr);
  EXPECT_EQ(parent.transform().ChildCount(), 4u);
  EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"a", "c", "e", "f"}));
  // Each index must follow the removals: "e" started at 4 and, with "b" and "d" gone from in front
  // of it, is now at 2.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(parent.transform().GetChild(i)->SiblingIndex(), i);
  EXPECT_EQ(children[4]->transform().SiblingIndex(), 2u);

  // Out and back in again many times: the list stays as long as its children.
  for (int round = 0; round < 100; ++round) {
    // Each return appends "c" at the end, so the order settles at a, e, f, c. A slot left behind
    // by a removal would show up as an extra entry.
    children[2]->transform().SetParent(&elsewhere.transform());
    children[2]->transform().SetParent(&parent.transform());
  }
  EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"a", "e", "f", "c"}));
  children[2]->transform().SetAsFirstSibling();
  children[0]->transform().SetAsLastSibling();
  EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"c", "e", "f", "a"}));
  EXPECT_EQ(children[0]->transform().SiblingIndex(), 3u);
  EXPECT_EQ(parent.transform().Find("f"), &children[5]->transform());
  EXPECT_EQ(parent.transform().Find("b"), nullptr);
  EXPECT_EQ(ChildNames(elsewhere.transform()), (std::vector<std::string>{"b"}));
}

TEST(HierarchyTest, AHookThatMovesASiblingAwayDuringDeactivationLeavesTheWalkWhole) {
  // The pointer is cleared before the move, so a later OnDisable of this component does nothing.
  struct Evictor : Component {
    Transform* sibling = nullptr;
    void OnDisable() override {
      if (sibling) std::exchange(sibling, nullptr)->SetParent(nullptr);
    }
  };
  Platform::Testing::Journal j;
  World world;
  GameObject& parent = GameObject::Create("parent");
  GameObject& first = GameObject::Create("first", &parent.transform());
  GameObject& second = GameObject::Create("second", &parent.transform());
  GameObject& third = GameObject::Create("third", &parent.transform());
  second.AddComponent<Platform::Testing::Recorder>(j, "second");
  third.AddComponent<Platform::Testing::Recorder>(j, "third");
  first.AddComponent<Evictor>().sibling = &second.transform();
  world.RunFrame(1.0 / 60);
  // The OnDisable of "first" pulls "second" out while the parent's children are being walked, and
  // "third" slides from index 2 to 1. A walk that just counted on would skip "third". "second" is
  // a root by then, so it stays active and gets no OnDisable.
  parent.SetActive(false);
  EXPECT_EQ(second.transform().Parent(), nullptr);
  EXPECT_TRUE(second.ActiveInHierarchy());
  EXPECT_FALSE(third.ActiveInHierarchy());
  EXPECT_EQ(j.Count("third.OnDisable"), 1u);
  EXPECT_EQ(j.Count("second.OnDisable"), 0u);
  EXPECT_EQ(ChildNames(parent.transform()), (std::vector<std::string>{"first", "third"}));
}

TEST(HierarchyTest, ASceneFreesChildrenBeforeTheirParents) {
  // Records its object's name from the destructor, so the order of actual freeing is seen rather
  // than that of the OnDestroy hooks. Name() must still work at that point.
  struct Witness : Component {
    std::vector<std::string>* freed = nullptr;
    ~Witness() override { freed->push_back(Name()); }
  };
  // Declared outside the block because the World's destructor, at the closing brace, still writes
  // to it.
  std::vector<std::string> freed;
  {
    World world;
    auto add = [&](const char* name, GameObject* parent) -> GameObject& {
      GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
      o.AddComponent<Witness>().freed = &freed;
      return o;
    };
    GameObject& root = add("root", nullptr);
    GameObject& x = add("x", &root);
    add("x1", &x);
    GameObject& x2 = add("x2", &x);
    add("x2a", &x2);
    add("y", &root);
    add("other", nullptr);
    world.RunFrame(1.0 / 60);
  }
  ASSERT_EQ(freed.size(), 7u);
  // Gives a name's position in the order of freeing. Only parent and child are compared, so
  // siblings may go in either order.
  auto at = [&](const std::string& name) { return std::find(freed.begin(), freed.end(), name) - freed.begin(); };
  for (auto [child, parent] : std::vector<std::pair<const char*, const char*>>{
           {"x", "root"}, {"y", "root"}, {"x1", "x"}, {"x2", "x"}, {"x2a", "x2"}})
    EXPECT_LT(at(child), at(parent)) << child << " before " << parent;
}
