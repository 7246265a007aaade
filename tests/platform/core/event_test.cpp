/*
 * Tests that Event calls its listeners in the order they subscribed and keeps each one only as
 * long as its Subscription token. Listeners also change the list from inside a raise.
 */
#include <gtest/gtest.h>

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
    // This token lives only in the inner block, so the first raise gives 1 and 10 and the second
    // just 2.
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
    if (!s3.Connected()) s3 = e.Subscribe([&] { ++late; });
  });
  s2 = e.Subscribe([&] { ++second; });
  e.Raise();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(late, 0) << "a listener added during a raise waits for the next one";
  // The late listener is still connected, so it isn't added again and runs once.
  e.Raise();
  EXPECT_EQ(first, 2);
  EXPECT_EQ(late, 1);
}

TEST(EventTest, ListenerMayUnsubscribeItselfAndTokenMayOutliveEvent) {
  Subscription self;
  int calls = 0;
  {
    Event<> e;
    self = e.Subscribe([&] {
      ++calls;
      self.Reset();
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(calls, 1);
    // Assigned so that a live token outlasts its event.
    self = e.Subscribe([] {});
  }
  self.Reset();  // the event is gone: must not touch it
  EXPECT_FALSE(self.Connected());
}
