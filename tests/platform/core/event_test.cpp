/*
 * Exercises an event through its subscription tokens: a listener is called while its token is
 * connected, and resetting or destroying the token removes it. Later tests change the listener
 * list in the middle of a raise, and use the count of a shared pointer captured by the listeners
 * to see when a removed listener's captures are freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/event.h"

using Platform::Event;
using Platform::Subscription;

TEST(EventTest, RaiseWithoutListenersDoesNothing) {
  Event<int> e;
  EXPECT_FALSE(e.HasListeners());
  e.Raise(3);
}

TEST(EventTest, ListenersRunInOrderUntilTheirTokenIsDropped) {
  Event<int> e;
  std::vector<int> calls;
  Subscription a = e.Subscribe([&](int v) { calls.push_back(v); });
  {
    Subscription b = e.Subscribe([&](int v) { calls.push_back(v * 10); });
    e.Raise(1);
  }
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
  a.Reset();
  EXPECT_FALSE(e.HasListeners());
}

TEST(EventTest, ListenerRemovedDuringRaiseIsNotCalledAgainAndAddedOneWaits) {
  Event<> e;
  int first = 0, second = 0, late = 0;
  Subscription s2;
  Subscription s3;
  Subscription s1 = e.Subscribe([&] {
    ++first;
    s2.Reset();                                   // removes a later listener mid-raise
    // The check keeps the second raise from subscribing again, which would replace the token.
    if (!s3.Connected()) s3 = e.Subscribe([&] { ++late; });
  });
  s2 = e.Subscribe([&] { ++second; });
  e.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0) << "a listener added during a raise waits for the next one";
  e.Raise();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(late, 1);
}

TEST(EventTest, ListenerMayUnsubscribeItselfAndTokenMayOutliveEvent) {
  Subscription self;
  int calls = 0;
  {
    Event<> e;
    // self is captured by reference, as it gets its token only after Subscribe returns.
    self = e.Subscribe([&] {
      ++calls;
      self.Reset();
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    // A connected token is needed here, so that the event dies before its token does.
    self = e.Subscribe([] {});
  }
  self.Reset();  // the event is gone: must not touch it
  EXPECT_FALSE(self.Connected());
}

// Listeners of pooled objects come and go by the thousand, in any order: the others keep their order, and
// what a dropped listener holds is let go at once.
TEST(EventTest, ManyListenersLeaveInAnyOrderAndTheRestKeepTheirOrder) {
  Event<> e;
  std::vector<int> calls;
  auto held = std::make_shared<int>(0);
  std::vector<Subscription> tokens;
  for (int i = 0; i < 1000; ++i)
    tokens.push_back(e.Subscribe([&calls, i, held] { calls.push_back(i); }));
  EXPECT_EQ(held.use_count(), 1001);
  for (int i = 999; i >= 0; i -= 3) tokens[static_cast<size_t>(i)].Reset();
  // Some of these are already reset, such as 15, so a repeated Reset is covered too.
  for (int i = 1; i < 1000; i += 7) tokens[static_cast<size_t>(i)].Reset();
  std::vector<int> expected;
  for (int i = 0; i < 1000; ++i)
    if ((999 - i) % 3 != 0 && (i - 1) % 7 != 0) expected.push_back(i);
  // 334 go in the first loop and 143 in the second, 47 of them in both: 570 remain, so the count
  // is 571 with held itself.
  EXPECT_EQ(held.use_count(), static_cast<long>(expected.size()) + 1);
  e.Raise();
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(e.HasListeners());
  for (auto& token : tokens) token.Reset();
  EXPECT_FALSE(e.HasListeners());
  EXPECT_EQ(held.use_count(), 1);
  calls.clear();
  e.Raise();
  EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ListenersLeavingDuringARaiseAreSkippedAndReleasedAfterIt) {
  Event<> e;
  std::vector<int> calls;
  auto held = std::make_shared<int>(0);
  // Sized beforehand so that each listener can reach all the tokens by index.
  std::vector<Subscription> tokens(6);
  for (int i = 0; i < 6; ++i)
    tokens[static_cast<size_t>(i)] = e.Subscribe([&, i, held] {
      calls.push_back(i);
      if (i == 1) {
        // Drops 3 and 5 before their turn, so the first raise gives 0, 1, 2, 4.
        for (int j = 0; j < 6; ++j)
          if (j != 1 && j % 2 == 1) tokens[static_cast<size_t>(j)].Reset();
        tokens[1].Reset();  // itself, while it runs
        // Still held here: the running handler owns what it captured until the raise ends.
        EXPECT_EQ(held.use_count(), 7);
      }
    });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 4}));
  // During the raise it was seven, held and six captures; now it is held and those of 0, 2 and 4.
  EXPECT_EQ(held.use_count(), 4);
  calls.clear();
  e.Raise();
  EXPECT_EQ(calls, (std::vector<int>{0, 2, 4}));
}
