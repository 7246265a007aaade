// Pools of scene objects and of plain objects, and the registry of pools by type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pools/pool.h"
#include "engine/pools/pools.h"
#include "engine/pools/scene_object_pool.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/world.h"

namespace GameScripts::Utilities {
namespace {

// A scene object as the pools see it: a component that remembers its pool through a plain pointer
// and owns nothing of it. Reset switches the object off and counts the call, so a test can check
// both that a reset happened and how often.
class Pooled : public Platform::Component, public IPooleable {
 public:
  ISceneObjectPool* Pool() const override { return _pool; }
  void SetPool(ISceneObjectPool* pool) override { _pool = pool; }
  void Reset() override {
    gameObject().SetActive(false);
    ++resets;
  }
  int resets = 0;

 private:
  ISceneObjectPool* _pool = nullptr;
};

// Kept out of the registry in these tests, to show what lookups and frees do for a type without a
// pool.
struct Unregistered {
  void Reset() {}
};

struct Plain {
  int value = 0;
  int resets = 0;
  void Reset() {
    value = 0;
    ++resets;
  }
};

class PoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name must match the path given to SceneObjectPool, and the factory must add a Pooled
    // component, since the pool hands out Pooled pointers.
    Platform::Templates::Register("Test/Pooled", [](Platform::Transform* parent) -> Platform::GameObject& {
      auto& object = Platform::GameObject::Create("Pooled", parent);
      object.AddComponent<Pooled>();
      return object;
    });
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener writes to errors through this, so it is taken off before the fixture is
    // destroyed.
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
    // The registry is reached through static calls and refuses a second pool for a type, so a pool
    // left behind would make a later Pools::set for Plain throw.
    Pools::Clear();
  }
  Platform::World world;
  std::vector<std::string> errors;
};

TEST_F(PoolsTest, SceneObjectPoolsHandOutResetObjectsAndTakeThemBackOnce) {
  Platform::GameObject& parent = Platform::GameObject::Create("Parent");
  SceneObjectPool<Pooled> pool(&parent.transform(), "Test/Pooled", 2);
  EXPECT_EQ(pool.FreeCount(), 2u);
  EXPECT_EQ(parent.transform().ChildCount(), 2u);
  std::vector<Pooled*> freed;
  pool.onObjectFreed = [&](Pooled* p) { freed.push_back(p); };

  Pooled* a = pool.Get();
  Pooled* b = pool.Get();
  Pooled* c = pool.Get();  // a third is made
  EXPECT_EQ(pool.Size(), 3u);
  EXPECT_EQ(pool.inUse(), (std::vector<Pooled*>{a, b, c}));
  EXPECT_EQ(a->Pool(), &pool);
  EXPECT_EQ(a->resets, 1);
  EXPECT_FALSE(a->gameObject().ActiveSelf());

  pool.Free(b);
  EXPECT_EQ(freed, std::vector<Pooled*>{b});
  pool.Free(b);  // not in use any more: refused, so it cannot be handed out twice
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(pool.FreeCount(), 1u);
  // The refused second Free added nothing, so b is the one free object and has to come back here.
  EXPECT_EQ(pool.Get(), b);

  a->gameObject().SetActive(true);
  pool.Reset();
  EXPECT_TRUE(pool.inUse().empty());
  EXPECT_EQ(pool.FreeCount(), 3u);
  EXPECT_FALSE(a->gameObject().ActiveSelf());
  // Free(b) reported one object and Reset reports the three in use: 1 + 3 = 4. The refused Free
  // reported none.
  EXPECT_EQ(freed.size(), 4u);

  EXPECT_THROW(SceneObjectPool<Pooled>(&parent.transform(), "Test/Missing", 1), std::runtime_error);
}

TEST_F(PoolsTest, PlainPoolsStartWithThirtyTwoAndResetWhatComesBack) {
  Pool<Plain> pool;
  EXPECT_EQ(pool.FreeCount(), 32u);
  std::unique_ptr<Plain> object = pool.obtain();
  // Ownership moves into the pool with free, so the raw pointer is kept to look at the object
  // while the pool holds it.
  Plain* raw = object.get();
  object->value = 7;
  pool.free(std::move(object));
  EXPECT_EQ(raw->value, 0);
  EXPECT_EQ(raw->resets, 1);
  // The other 31 objects are free as well, so this shows that the one returned last goes out
  // first.
  EXPECT_EQ(pool.get().get(), raw);
  EXPECT_THROW(pool.free(nullptr), std::invalid_argument);
  Pool<Plain> empty(0);
  // A pool that starts with nothing makes an object on demand instead of returning null.
  EXPECT_NE(empty.obtain(), nullptr);
}

TEST_F(PoolsTest, TheRegistryFindsPoolsByTypeAndRefusesNullsAndDoubleRegistrations) {
  // Starting at zero makes the later counts exact: 1 after one free, 3 after a list of two more.
  auto pool = std::make_shared<Pool<Plain>>(0);
  Pools::set(pool);
  try {
    Pools::set(std::make_shared<Pool<Plain>>(0));
    FAIL() << "registered twice";
  } catch (const std::logic_error& e) {
    // The text contains the full type name, so moving or renaming Plain changes it.
    EXPECT_STREQ(e.what(), "Pool with type GameScripts::Utilities::(anonymous namespace)::Plain already registered.");
  }
  EXPECT_EQ(Pools::get<Plain>(), pool);
  EXPECT_EQ(Pools::get<Unregistered>()->FreeCount(), 32u) << "a new pool, not registered";
  EXPECT_NE(Pools::get<Unregistered>(), Pools::get<Unregistered>());

  Pools::free(std::make_unique<Plain>());
  EXPECT_EQ(pool->FreeCount(), 1u);
  Pools::free(std::make_unique<Unregistered>());  // no pool for the type: ignored
  std::vector<std::unique_ptr<Plain>> list;
  list.push_back(std::make_unique<Plain>());
  list.push_back(std::make_unique<Plain>());
  Pools::freeAll(&list);
  EXPECT_EQ(pool->FreeCount(), 3u);
  EXPECT_TRUE(list.empty());
  try {
    Pools::free(std::unique_ptr<Plain>());
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Object cannot be null.");
  }
  try {
    // Plain is spelled out because nullptr gives the compiler no type to deduce.
    Pools::freeAll<Plain>(nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Cannot free null list of Objects.");
  }
}

}  // namespace
}  // namespace GameScripts::Utilities
