/*
 * Tests the object tree: lookup by name and path, activation passed down from parents, building
 * from templates, and positions composed through parents. Each test makes its own World first, for
 * the objects it creates.
 */
#include <gtest/gtest.h>

#include "platform/core/templates.h"
#include "platform/core/world.h"
#include "tests/platform/core/recorder.h"

using namespace Platform;

TEST(HierarchyTest, FindsByNameAndPathAndFollowsActivation) {
  World world;
  GameObject& canvas = GameObject::Create("Canvas");
  GameObject& panel = GameObject::Create("Panel", &canvas.transform());
  GameObject& button = GameObject::Create("Play", &panel.transform());
  EXPECT_EQ(GameObject::Find("Canvas/Panel/Play"), &button);
  EXPECT_EQ(GameObject::Find("Play"), &button);
  EXPECT_EQ(canvas.transform().Find("Panel/Play"), &button.transform());
  EXPECT_EQ(button.transform().Path(), "Canvas/Panel/Play");
  // Only the panel's own flag changes. The button keeps ActiveSelf but counts as inactive because
  // a parent is.
  panel.SetActive(false);
  EXPECT_FALSE(button.ActiveInHierarchy());
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_EQ(GameObject::Find("Play"), nullptr) << "inactive objects are not found by name";
  panel.SetActive(true);
  EXPECT_TRUE(button.ActiveInHierarchy());
}

TEST(HierarchyTest, TemplatesBuildCompleteObjectsBeforeAwake) {
  struct Configured : Component {
    int value = 0;
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
  };
  Templates::Register("Test/Note", [](Transform* parent) -> GameObject& {
    GameObject& o = GameObject::Create("Note", parent);
    // The value is set after AddComponent returns, so reading 42 in Awake proves that Awake is
    // held back until the builder has finished.
    o.AddComponent<Configured>().value = 42;
    return o;
  });
  World world;
  GameObject& root = GameObject::Create("Pool");
  GameObject* note = GameObject::Instantiate("Test/Note", &root.transform());
  ASSERT_NE(note, nullptr);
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
  Vector3 p = child.transform().Position();
  // The parent's scale applies before its position: x is 1 + 2 * 1 = 3 and y is 2 + 2 * 0 = 2.
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_FLOAT_EQ(p.y, 2);
  // Setting a world position has to undo the parent, giving a local x of (0 - 1) / 2 = -0.5.
  child.transform().SetPosition({0, 0, 0});
  Vector3 q = child.transform().Position();
  EXPECT_NEAR(q.x, 0, 1e-5);
  EXPECT_NEAR(q.z, 0, 1e-5);
}
