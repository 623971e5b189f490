/*
 * Checks a pointer container that keeps its entries in a chain of blocks. Its central test runs
 * random operations on the container and on a plain vector side by side, and expects the same
 * answers and contents after them. The others pin down block sizes, the current position, the two
 * values that mean "not found", the reference counting helpers and sorting. Most entries are plain
 * numbers cast to pointers, which are compared but not followed.
 */
#include "shape/founknown.h"
#include "support/fopcontainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

void* P(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

std::vector<void*> Contents(const FOPContainer& c)
{
    std::vector<void*> v;
    for (ULONG i = 0; i < c.GetCount(); ++i) v.push_back(c.GetObject(i));
    return v;
}

// Walks the chain itself instead of going through the indexes, so a broken back link or a wrong
// block count shows up even when lookups still work. A block without entries is allowed only while
// the container is empty.
void CheckBlocks(const FOPContainer& c)
{
    ULONG sum = 0;
    for (const FOPContainerBlock* b = c.GetFirstBlock(); b; b = b->m_pNext) {
        if (c.GetCount() > 0) {
            EXPECT_GT(b->m_nCount, 0u);
        }
        EXPECT_LE(b->m_nCount, b->m_nCapacity);
        if (b->m_pNext) {
            EXPECT_EQ(b->m_pNext->m_pPrev, b);
        }
        sum += b->m_nCount;
    }
    EXPECT_EQ(sum, c.GetCount());
}

TEST(FOPContainer, ConstructorNormalisation)
{
    // Small letters are the arguments, capitals the sizes expected from them. Sizes that are too
    // small are raised, as 1, 1, 1 becomes 4, 2, 2, and too large ones stop at 16368. In each
    // expected row the limit is the initial size plus a whole number of steps: 10 = 6 + 4.
    const struct { ULONG l, i, s, L, I, S; } cases[] = {
        {1024, 16, 16, 1024, 16, 16}, {10, 1, 4, 8, 4, 4}, {11, 9, 4, 10, 6, 4},
        {1, 1, 1, 4, 2, 2},           {99999, 5, 99999, 16368, 16368, 16368},
    };
    for (const auto& c : cases) {
        FOPContainer f(c.l, c.i, c.s);
        EXPECT_EQ(f.GetBlockLimit(), c.L);
        EXPECT_EQ(f.GetInitialSize(), c.I);
        EXPECT_EQ(f.GetStep(), c.S);
    }
}

// Random inserts, removals, replacements, seeks and walks against a vector.
class ContainerModel : public ::testing::TestWithParam<std::tuple<ULONG, ULONG, ULONG>> {};

TEST_P(ContainerModel, MatchesVector)
{
    const auto [l, i, s] = GetParam();
    FOPContainer c(l, i, s);
    std::vector<void*> model;
    // The seed comes from the block sizes, so a failing run can be repeated exactly.
    std::mt19937 rng(l * 31 + i * 7 + s);
    std::uintptr_t next = 1;
    void* cur = nullptr;  // the model's current entry, tracked by identity
    for (int step = 0; step < 6000; ++step) {
        const int op = std::uniform_int_distribution<int>(0, 9)(rng);
        const ULONG n = static_cast<ULONG>(model.size());
        // Reaches up to two past the end, so every operation also meets positions that hold no
        // entry.
        const ULONG at = std::uniform_int_distribution<ULONG>(0, n + 2)(rng);
        // Five of ten operations insert and two remove, so the container grows by about three
        // entries in ten steps, to roughly 1800 at the end.
        if (op <= 4) {
            void* p = P(next++);
            // A position past the end appends, which the model imitates with min.
            c.Insert(p, at);
            model.insert(model.begin() + std::min<ULONG>(at, n), p);
        } else if (op <= 6) {
            void* got = c.Remove(at);
            if (at < n) {
                EXPECT_EQ(got, model[at]);
                model.erase(model.begin() + at);
            } else {
                EXPECT_EQ(got, nullptr);
            }
        } else if (op == 7) {
            void* p = P(next++);
            void* old = c.Replace(p, at);
            if (at < n) {
                EXPECT_EQ(old, model[at]);
                model[at] = p;
            } else {
                EXPECT_EQ(old, nullptr);
            }
        } else if (op == 8) {
            cur = c.Seek(at);
            EXPECT_EQ(cur, at < n ? model[at] : nullptr);
            // The walk stops before the end, so Next is never asked beyond the last entry here.
            // With blocks of at most four entries it crosses many block borders.
            if (at < n) {
                // Walk a little from the new position.
                for (ULONG k = at + 1; k < std::min<ULONG>(n, at + 40); ++k) ASSERT_EQ(c.Next(), model[k]);
            }
        } else {
            // The stranger's value is far above anything next can reach in 6000 steps, so it is
            // never in the container.
            const ULONG pos = c.GetPos(at < n ? model[at] : P(0xDEAD0000));
            EXPECT_EQ(pos, at < n ? ULONG(std::find(model.begin(), model.end(), model[at]) - model.begin()) : 65535u);
        }
        ASSERT_EQ(c.GetCount(), model.size());
    }
    EXPECT_EQ(Contents(c), model);
    CheckBlocks(c);
    FOPContainer copy(c);
    EXPECT_EQ(Contents(copy), model);
    // A full backward walk.
    if (!model.empty()) {
        c.Seek(static_cast<ULONG>(model.size() - 1));
        // Seek already stands on the last entry, so the comparison starts one before it. Testing k
        // before the decrement keeps the unsigned counter from wrapping at zero.
        for (std::size_t k = model.size() - 1; k-- > 0;) ASSERT_EQ(c.Prev(), model[k]);
        EXPECT_EQ(c.Prev(), nullptr);
        // Running off the front answers null but leaves the current position on the first entry.
        EXPECT_EQ(c.GetCurObject(), model[0]);
    }
}

// The small limits force frequent splits and new blocks. Two of the rows, (10, 1, 4) and (11, 9,
// 4), are sizes that the constructor adjusts.
INSTANTIATE_TEST_SUITE_P(BlockSizes, ContainerModel,
                         ::testing::Values(std::make_tuple(4, 2, 2), std::make_tuple(10, 1, 4), std::make_tuple(11, 9, 4),
                                           std::make_tuple(64, 32, 16), std::make_tuple(1024, 16, 16)));

TEST(FOPContainer, CurrentPositionFollowsItsEntry)
{
    FOPContainer c(4, 2, 2);
    for (std::uintptr_t v = 1; v <= 12; ++v) c.Append(P(v));
    c.Seek(5);
    void* cur = c.GetCurObject();
    std::mt19937 rng(5);
    std::uintptr_t next = 100;
    for (int i = 0; i < 300; ++i) {
        const ULONG at = std::uniform_int_distribution<ULONG>(0, c.GetCount())(rng);
        if (i % 3 == 0) {
            // The current entry itself must stay, and the container is kept from running nearly
            // empty.
            if (c.GetObject(at) == cur || c.GetCount() < 3) continue;
            c.Remove(at);
        } else {
            c.Insert(P(next++), at);
        }
        ASSERT_EQ(c.GetCurObject(), cur) << i;
    }
    // The new entry goes in front of the current one, which stays current although its index grows
    // by one.
    c.InsertAtCurrent(P(7777));
    EXPECT_EQ(c.GetCurObject(), cur);
    EXPECT_EQ(c.GetObject(c.GetPos(cur) - 1), P(7777));
    EXPECT_EQ(c.RemoveCurrent(), cur);
}

TEST(FOPContainer, BlockEdgeCases)
{
    FOPContainer c(1024, 16, 16);
    // Append answers the new entry's index, across the block boundary too.
    for (std::uintptr_t v = 1; v <= 2000; ++v) ASSERT_EQ(c.Append(P(v)), v - 1);
    const FOPContainerBlock* b = c.GetFirstBlock();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_nCount, 1024u);
    ASSERT_NE(b->m_pNext, nullptr);
    // Appending fills the first block to its limit before it opens another: 2000 - 1024 = 976.
    EXPECT_EQ(b->m_pNext->m_nCount, 976u);
    for (ULONG i = 0; i < 2000; ++i) ASSERT_EQ(c.GetObject(i), P(i + 1));

    FOPContainer full(4, 4, 4);
    for (std::uintptr_t v = 1; v <= 4; ++v) full.Append(P(v));
    full.Insert(P(99), 0);
    EXPECT_EQ(full.GetFirstBlock()->m_nCount, 1u);  // a new first block holding only the new entry
    EXPECT_EQ(full.GetObject(0), P(99));

    EXPECT_EQ(c.GetPos(P(5000)), 65535u);
    EXPECT_EQ(c.GetObject(c.GetCount()), nullptr);
    EXPECT_EQ(c.GetObject(static_cast<ULONG>(-1)), nullptr);

    FOPContainer one;
    one.Append(P(1));
    EXPECT_EQ(one.Remove(0), P(1));
    EXPECT_EQ(one.GetCount(), 0u);
    // Removing the last entry keeps its block, and the next append uses it again.
    ASSERT_NE(one.GetFirstBlock(), nullptr);
    const FOPContainerBlock* kept = one.GetFirstBlock();
    one.Append(P(2));
    EXPECT_EQ(one.GetFirstBlock(), kept);

    FOPContainer walk;
    walk.Append(P(1));
    walk.Append(P(2));
    walk.First();
    EXPECT_EQ(walk.Next(), P(2));
    EXPECT_EQ(walk.Next(), nullptr);
    // A Next past the end answers null without leaving the last entry.
    EXPECT_EQ(walk.GetCurObject(), P(2));

    FOPContainer empty;
    EXPECT_EQ(empty.First(), nullptr);
    EXPECT_EQ(empty.Next(), nullptr);
    EXPECT_EQ(empty.RemoveCurrent(), nullptr);

    FOPContainer nulls = FOPContainer::WithCount(20000);
    EXPECT_EQ(nulls.GetCount(), 20000u);
    EXPECT_EQ(nulls.GetFirstBlock()->m_nCount, 16368u);
    EXPECT_EQ(nulls.GetFirstBlock()->m_pNext->m_nCount, 3632u);
    // This null is a stored entry, yet it looks like the answer for an index out of range; only
    // the count tells them apart.
    EXPECT_EQ(nulls.GetObject(19999), nullptr);
}

// Counts references without ever deleting itself, so the objects can live in a vector.
struct Counted {
    int refs = 0;
    void AddRef() { ++refs; }
    void Release() { --refs; }
};

TEST(FOPContainer, MoreThan65535EntriesAppendAndFindWithoutCollisions)
{
    std::vector<Counted> objects(70001);
    FOPContainer c(1024, 16, 16);
    for (Counted& o : objects) c.AddRefAppend(&o);
    ASSERT_EQ(c.GetCount(), 70001u);
    EXPECT_EQ(c.GetObject(70000), &objects[70000]);  // appended, not inserted at 65535
    EXPECT_EQ(c.GetObject(65535), &objects[65535]);
    // Here 65535 is a real index, although it means "not found" in smaller containers. That is why
    // a missing entry must give another value, one not below the count.
    EXPECT_EQ(c.GetPos(&objects[65535]), 65535u);
    EXPECT_EQ(c.GetPos(&objects[70000]), 70000u);
    Counted stranger;
    const ULONG missing = c.GetPos(&stranger);
    EXPECT_GE(missing, c.GetCount());
    EXPECT_EQ(missing, FOPContainer::kNotFoundLarge);
    c.RemoveAtRelease<Counted>(0);
    EXPECT_EQ(objects[0].refs, 0);
    // An index past the end must release nothing.
    c.RemoveAtRelease<Counted>(999999);
    c.ReleaseAll<Counted>();
    EXPECT_EQ(c.GetCount(), 0u);
    EXPECT_TRUE(std::all_of(objects.begin(), objects.end(), [](const Counted& o) { return o.refs == 0; }));
}

TEST(FOPContainer, ReferenceHelpersOnSharedObjects)
{
    auto* a = new FOIUnknown;
    auto* b = new FOIUnknown;
    b->AddRef();  // a second owner keeps b alive
    FOPContainer c;
    c.AddRefAppend(a);
    c.AddRefInsertFirst(b);
    EXPECT_EQ(c.GetObject(0), b);
    // A new object starts at zero, so the container's reference is the only one.
    EXPECT_EQ(a->GetRefCount(), 1);
    c.ReleaseAllAndDestroy();  // deletes a, leaves b with its other owner
    EXPECT_EQ(c.GetCount(), 0u);
    EXPECT_EQ(b->GetRefCount(), 1);
    b->Release();
}

class ByValue : public FOPContainerSorter {
public:
    using FOPContainerSorter::FOPContainerSorter;
    // Compares the addresses as numbers. A subtraction would not do, since the unsigned difference
    // can wrap and need not fit an int.
    int Compare(const void* a, const void* b) override
    {
        const auto x = reinterpret_cast<std::uintptr_t>(a), y = reinterpret_cast<std::uintptr_t>(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
};

TEST(FOPContainerSorter, SortsRangesAcrossBlocks)
{
    FOPContainer c(8, 4, 4);
    std::vector<void*> model;
    std::mt19937 rng(3);
    for (int i = 0; i < 500; ++i) {
        void* p = P(std::uniform_int_distribution<std::uintptr_t>(1, 200)(rng));
        c.Append(p);
        model.push_back(p);
    }
    ByValue sorter(c);
    // The end is exclusive, like that of std::sort: entries 100 to 199 are sorted and the rest
    // stay put.
    sorter.Sort(100, 200);
    std::sort(model.begin() + 100, model.begin() + 200);
    EXPECT_EQ(Contents(c), model);
    // An end beyond the count is cut to it, so 65535 sorts all 500 entries.
    sorter.Sort(0, 65535);
    std::sort(model.begin(), model.end());
    EXPECT_EQ(Contents(c), model);

    FOPContainer three;
    for (std::uintptr_t v : {3, 1, 2}) three.Append(P(v));
    ByValue s3(three);
    // The range holds a single entry, so nothing may move.
    s3.Sort(2, 3);
    EXPECT_EQ(Contents(three), (std::vector<void*>{P(3), P(1), P(2)}));
    s3.Sort(0, 65535);
    EXPECT_EQ(Contents(three), (std::vector<void*>{P(1), P(2), P(3)}));
}

}  // namespace
