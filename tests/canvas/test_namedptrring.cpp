/*
 * Checks a ring of pointers with a fixed capacity that works as a stack: Pop takes the newest
 * entry, and a Push into a full ring pushes out the oldest. Entries that lose their place are
 * handed back to the caller, one by Push and a list by SetCapacity, so that the caller can still
 * deal with them.
 */
#include "action/fonamedptrring.h"

#include <gtest/gtest.h>

namespace {

// Only the addresses matter: they give distinct pointers to compare, and the values are not read.
int g_items[8];
void* Item(int i)
{
    return &g_items[i];
}

TEST(NamedPtrRing, FullRingOverwritesTheOldestAndPopsNewestFirst)
{
    FONamedPtrRing ring(3);
    EXPECT_EQ(ring.Peek(), nullptr);
    EXPECT_EQ(ring.Pop(), nullptr);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(ring.Push(Item(i)), nullptr);
    EXPECT_EQ(ring.Push(Item(3)), Item(0));  // the evicted oldest comes back
    EXPECT_EQ(ring.GetCount(), 3);
    EXPECT_EQ(ring.GetFromOldest(0), Item(1));
    EXPECT_EQ(ring.GetFromOldest(2), Item(3));
    EXPECT_EQ(ring.GetFromOldest(3), nullptr);

    EXPECT_EQ(ring.Pop(), Item(3));
    EXPECT_EQ(ring.Pop(), Item(2));
    EXPECT_EQ(ring.Pop(), Item(1));
    EXPECT_EQ(ring.Pop(), nullptr);
    EXPECT_EQ(ring.GetCount(), 0);
    EXPECT_EQ(ring.Peek(), nullptr);

    // Pushing again after wrapping around both ends.
    EXPECT_EQ(ring.Push(Item(4)), nullptr);
    EXPECT_EQ(ring.Peek(), Item(4));
    EXPECT_EQ(ring.GetCount(), 1);
}

// Both ways of setting a capacity, the constructor and SetCapacity, raise 0 or a negative number
// to 1, so a push always finds room.
TEST(NamedPtrRing, CapacityBelowOneBecomesOne)
{
    FONamedPtrRing ring(5);
    EXPECT_TRUE(ring.SetCapacity(0).empty());
    EXPECT_EQ(ring.GetCapacity(), 1);
    ring.Push(Item(0));
    EXPECT_EQ(ring.Push(Item(1)), Item(0));
    EXPECT_EQ(ring.GetCount(), 1);
    EXPECT_EQ(FONamedPtrRing(-3).GetCapacity(), 1);
}

TEST(NamedPtrRing, ShrinkingKeepsTheNewestAndHandsBackTheRest)
{
    FONamedPtrRing ring(4);
    for (int i = 0; i < 6; i++)
        ring.Push(Item(i));  // holds 2 3 4 5, the top in the middle of the array
    // The dropped entries come back oldest first, and the two newest stay in their order.
    const std::vector<void*> dropped = ring.SetCapacity(2);
    EXPECT_EQ(dropped, (std::vector<void*>{Item(2), Item(3)}));
    EXPECT_EQ(ring.GetCount(), 2);
    EXPECT_EQ(ring.Pop(), Item(5));
    EXPECT_EQ(ring.Pop(), Item(4));
    EXPECT_EQ(ring.Pop(), nullptr);

    ring.Push(Item(6));
    // Growing drops nothing and keeps the entry that was there.
    EXPECT_TRUE(ring.SetCapacity(5).empty());
    EXPECT_EQ(ring.Peek(), Item(6));
    EXPECT_EQ(ring.GetCount(), 1);
}

}  // namespace
