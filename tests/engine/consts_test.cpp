/*
 * Checks the layer table and the masks built from it. The first test looks up layer numbers by
 * name, rebuilds each mask from them and compares for equality, so an extra bit fails as well as a
 * missing one. The second covers lookups in both directions and their answers for unknown names
 * and numbers out of range.
 */
#include "engine/gameplay/consts.h"

#include <gtest/gtest.h>

namespace Kovo {
namespace {

// The masks are compile-time constants.
static_assert(Consts::LayerTouch == 1 << Consts::NameToLayer("Pressdown"));

TEST(Consts, MasksHoldExactlyTheirNamedLayers) {
  const int notes = Consts::NameToLayer("Notes");
  const int large = Consts::NameToLayer("NoteLargeIndicator");
  const int connector = Consts::NameToLayer("NoteConnector");
  const int end = Consts::NameToLayer("EndLargeNoteIndicator");
  const int miss = Consts::NameToLayer("NoteMissTrigger");
  const int touch = Consts::NameToLayer("Pressdown");
  const int destroy = Consts::NameToLayer("NoteDestroyTrigger");
  // An unknown name gives -1, which is not a valid shift count, so the numbers are checked before
  // bits shifts by them.
  for (int layer : {notes, large, connector, end, miss, touch, destroy}) EXPECT_GE(layer, 0);
  // Sets one bit per layer: layers 3 and 5 would give 8 + 32 = 40.
  auto bits = [](std::initializer_list<int> layers) {
    int mask = 0;
    for (int l : layers) mask |= 1 << l;
    return mask;
  };
  EXPECT_EQ(Consts::LayerNotesToProcess, bits({notes, large, connector, end}));
  EXPECT_EQ(Consts::LayerNotes, bits({notes, large}));
  EXPECT_EQ(Consts::LayerLargesConnectors, bits({large, connector}));
  EXPECT_EQ(Consts::LayerEndLargeIndicator, bits({end}));
  EXPECT_EQ(Consts::LayerConnector, bits({connector}));
  EXPECT_EQ(Consts::LayerMissTriggerEnter, bits({miss}));
  EXPECT_EQ(Consts::LayerTouch, bits({touch}));
  EXPECT_EQ(Consts::LayerDestroyTriggerEnter, bits({destroy}));
  // Seven distinct layers.
  EXPECT_EQ(__builtin_popcount(static_cast<unsigned>(bits({notes, large, connector, end, miss, touch, destroy}))), 7);
}

TEST(Consts, LayerRegistryLookups) {
  // Layer 0 is a real layer, so a failed lookup has to answer -1 rather than 0.
  EXPECT_EQ(Consts::NameToLayer("Default"), 0);
  EXPECT_EQ(Consts::NameToLayer("notes"), -1);  // exact case
  EXPECT_EQ(Consts::NameToLayer(""), -1);
  EXPECT_EQ(Consts::LayerToName(Consts::NameToLayer("NoteConnector")), "NoteConnector");
  EXPECT_EQ(Consts::LayerToName(40), "");
  // One unknown name refuses the whole mask, instead of quietly leaving a layer out.
  EXPECT_THROW(Consts::GetMask({"Notes", "Nope"}), std::invalid_argument);
  EXPECT_TRUE(Consts::InMask(Consts::LayerNotes, Consts::NameToLayer("NoteLargeIndicator")));
  EXPECT_FALSE(Consts::InMask(Consts::LayerNotes, Consts::NameToLayer("NoteConnector")));
  // -1 is what a failed name lookup returns, so it can be passed on here and must count as not in
  // the mask.
  EXPECT_FALSE(Consts::InMask(Consts::LayerNotes, -1));
  // A mask of -1 has all 32 bits set, so the false can come only from rejecting layer 32 as out of
  // range.
  EXPECT_FALSE(Consts::InMask(-1, 32));
}

}  // namespace
}  // namespace Kovo
