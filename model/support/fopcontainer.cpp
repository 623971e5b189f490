/*
 * Keeps an ordered list of untyped pointers in linked blocks and sorts it in place. Calls by index
 * walk the block counts from the front, and every insertion then passes through InsertInBlock,
 * every removal of a single entry through RemoveFromBlock. These two keep the current position, a
 * block plus an index within it, on its entry while blocks split, shrink or vanish. While the
 * container has entries, no block is empty, and the navigation methods rely on that. Changes to
 * the entries draw a new stamp from one counter shared by all containers. The objects behind the
 * pointers are never touched here.
 */
#include "support/fopcontainer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

constexpr ULONG kMaxBlockLimit = 16368;

// Starts at 1, so a drawn stamp never equals the 0 of a container that has not been changed.
// Relaxed order is enough because only the uniqueness of the number matters.
std::atomic<unsigned long long> g_nNextStamp{1};

}  // namespace

// FOPContainerBlock

FOPContainerBlock::FOPContainerBlock(ULONG nCapacity)
    : m_nCapacity(nCapacity ? nCapacity : 1), m_pEntries(new void*[m_nCapacity])
{
}

FOPContainerBlock::~FOPContainerBlock() { delete[] m_pEntries; }

// A capacity below the number of entries is raised to it, so no entry is lost, and the array never
// has length zero.
void FOPContainerBlock::Reallocate(ULONG nCapacity)
{
    if (nCapacity < m_nCount) nCapacity = m_nCount;
    if (nCapacity == 0) nCapacity = 1;
    void** p = new void*[nCapacity];
    if (m_nCount) std::memcpy(p, m_pEntries, m_nCount * sizeof(void*));
    delete[] m_pEntries;
    m_pEntries = p;
    m_nCapacity = nCapacity;
}

// Requires p <= m_nCount. The block limit is not checked here; InsertInBlock does that first.
void FOPContainerBlock::Insert(ULONG p, void* pEntry, ULONG nStep)
{
    if (m_nCount == m_nCapacity) {
        const ULONG nCapacity = m_nCapacity + std::max<ULONG>(nStep, 1);
        void** a = new void*[nCapacity];
        if (p) std::memcpy(a, m_pEntries, p * sizeof(void*));
        // The tail is copied one place further on, which leaves the gap for the new entry without
        // a second move.
        if (m_nCount > p) std::memcpy(a + p + 1, m_pEntries + p, (m_nCount - p) * sizeof(void*));
        delete[] m_pEntries;
        m_pEntries = a;
        m_nCapacity = nCapacity;
    } else if (m_nCount > p) {
        std::memmove(m_pEntries + p + 1, m_pEntries + p, (m_nCount - p) * sizeof(void*));
    }
    m_pEntries[p] = pEntry;
    ++m_nCount;
}

// FOPContainer

void FOPContainer::Touch() { m_nStamp = g_nNextStamp.fetch_add(1, std::memory_order_relaxed); }

FOPContainer::FOPContainer(ULONG L, ULONG I, ULONG S)
{
    if (L < 4)
        L = 4;
    else if (L >= kMaxBlockLimit)
        L = kMaxBlockLimit;
    if (S >= L) {
        S = L;
    } else {
        // Split takes a remainder by m_nStep, so the step must not be zero.
        S = std::max<ULONG>(S, 2);
        if (L % S) L = L - S + (L % S);
    }
    if (I <= S)
        I = S;
    else if (I >= L)
        I = L;
    else if (I % S)
        I = I - S + (I % S);
    m_nBlockLimit = L;
    m_nInitialSize = I;
    m_nStep = S;
}

FOPContainer FOPContainer::WithCount(ULONG n)
{
    FOPContainer c(kMaxBlockLimit, 1, 1);
    // Set directly, because the constructor raises both values to 2.
    c.m_nInitialSize = 1;
    c.m_nStep = 1;
    ULONG left = n;
    while (left) {
        // For n = 40000 the blocks hold 16368, 16368 and 7264 entries.
        const ULONG k = std::min(left, kMaxBlockLimit);
        auto* b = new FOPContainerBlock(k);
        std::fill(b->m_pEntries, b->m_pEntries + k, nullptr);
        b->m_nCount = k;
        b->m_pPrev = c.m_pLast;
        if (c.m_pLast)
            c.m_pLast->m_pNext = b;
        else
            c.m_pFirst = b;
        c.m_pLast = b;
        left -= k;
    }
    c.m_pCurrent = c.m_pFirst;
    c.m_nCount = n;
    c.Touch();
    return c;
}

FOPContainer::FOPContainer(const FOPContainer& other) { CopyFrom(other); }

// There is no move assignment, so assigning from a temporary also copies the blocks.
FOPContainer& FOPContainer::operator=(const FOPContainer& other)
{
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

// Takes over the blocks and the current position. The source stays usable as an empty container
// with its old sizes, and both get new stamps because both have changed.
FOPContainer::FOPContainer(FOPContainer&& o) noexcept
    : m_pFirst(std::exchange(o.m_pFirst, nullptr)), m_pCurrent(std::exchange(o.m_pCurrent, nullptr)),
      m_pLast(std::exchange(o.m_pLast, nullptr)), m_nCurIndex(std::exchange(o.m_nCurIndex, 0)),
      m_nBlockLimit(o.m_nBlockLimit), m_nInitialSize(o.m_nInitialSize), m_nStep(o.m_nStep),
      m_nCount(std::exchange(o.m_nCount, 0))
{
    Touch();
    o.Touch();
}

FOPContainer::~FOPContainer() { Clear(); }

// Overwrites the block pointers without deleting anything, so the container must own no blocks on
// entry; operator= calls Clear first. Only the pointers are copied, without AddRef, so both
// containers refer to the same objects.
void FOPContainer::CopyFrom(const FOPContainer& o)
{
    Touch();
    m_nCount = o.m_nCount;
    m_nCurIndex = o.m_nCurIndex;
    m_nBlockLimit = o.m_nBlockLimit;
    m_nInitialSize = o.m_nInitialSize;
    m_nStep = o.m_nStep;
    m_pFirst = m_pLast = m_pCurrent = nullptr;
    for (const FOPContainerBlock* s = o.m_pFirst; s; s = s->m_pNext) {
        auto* b = new FOPContainerBlock(s->m_nCapacity);
        b->m_nCount = s->m_nCount;
        if (s->m_nCount) std::memcpy(b->m_pEntries, s->m_pEntries, s->m_nCount * sizeof(void*));
        b->m_pPrev = m_pLast;
        if (m_pLast)
            m_pLast->m_pNext = b;
        else
            m_pFirst = b;
        m_pLast = b;
        // The index within the block was copied above, so finding the matching block completes the
        // current position.
        if (s == o.m_pCurrent) m_pCurrent = b;
    }
}

void FOPContainer::Clear()
{
    FOPContainerBlock* b = m_pFirst;
    while (b) {
        FOPContainerBlock* next = b->m_pNext;
        delete b;
        b = next;
    }
    m_pFirst = m_pLast = m_pCurrent = nullptr;
    m_nCount = 0;
    m_nCurIndex = 0;
    Touch();
}

// With blocks of 10 and 5 entries, index 12 gives the second block and pos 2, and index 10 gives
// the second block and pos 0. Past the end the result is null.
FOPContainerBlock* FOPContainer::Locate(ULONG index, ULONG& pos) const
{
    FOPContainerBlock* b = m_pFirst;
    while (b && index >= b->m_nCount) {
        index -= b->m_nCount;
        b = b->m_pNext;
    }
    pos = index;
    return b;
}

void* FOPContainer::GetObject(ULONG index) const
{
    if (index >= m_nCount) return nullptr;
    ULONG p;
    FOPContainerBlock* b = Locate(index, p);
    return b ? b->m_pEntries[p] : nullptr;
}

// Unlike GetObject this moves the current position, but it draws no stamp, since the entries stay
// as they are.
void* FOPContainer::Seek(ULONG index)
{
    if (index >= m_nCount) return nullptr;
    ULONG p;
    FOPContainerBlock* b = Locate(index, p);
    if (!b) return nullptr;
    m_pCurrent = b;
    m_nCurIndex = p;
    return b->m_pEntries[p];
}

void* FOPContainer::Replace(void* pEntry, ULONG index)
{
    if (index >= m_nCount) return nullptr;
    ULONG p;
    FOPContainerBlock* b = Locate(index, p);
    if (!b) return nullptr;
    Touch();
    return std::exchange(b->m_pEntries[p], pEntry);
}

void* FOPContainer::Remove(ULONG index)
{
    if (index >= m_nCount) return nullptr;
    ULONG p;
    FOPContainerBlock* b = Locate(index, p);
    return b ? RemoveFromBlock(b, p) : nullptr;
}

ULONG FOPContainer::Insert(void* pEntry, ULONG index)
{
    // The first block is created on the first insertion, so an empty container costs no array.
    if (!m_pFirst) {
        m_pFirst = m_pLast = m_pCurrent = new FOPContainerBlock(m_nInitialSize);
        m_nCurIndex = 0;
    }
    if (index >= m_nCount) {
        InsertInBlock(m_pLast, m_pLast->m_nCount, pEntry);
        return m_nCount;
    }
    // An index on a boundary between two blocks goes to the end of the earlier block.
    FOPContainerBlock* b = m_pFirst;
    // The test is < where Locate uses >= to move on. With blocks of 10 and 5 entries, index 10
    // stays in the first block at position 10, its end.
    while (b->m_pNext && b->m_nCount < index) {
        index -= b->m_nCount;
        b = b->m_pNext;
    }
    InsertInBlock(b, index, pEntry);
    return m_nCount;
}

ULONG FOPContainer::GetPos(const void* pEntry) const
{
    ULONG base = 0;
    for (const FOPContainerBlock* b = m_pFirst; b; b = b->m_pNext) {
        for (ULONG i = 0; i < b->m_nCount; ++i)
            if (b->m_pEntries[i] == pEntry) return base + i;
        base += b->m_nCount;
    }
    return GetNotFound();
}

void FOPContainer::InsertInBlock(FOPContainerBlock* b, ULONG p, void* pEntry)
{
    Touch();
    // Split stores the new entry itself and returns the new block. Whether that block lies after
    // or before b decides how the end pointers and the current position are corrected.
    if (b->m_nCount >= m_nBlockLimit) {
        const bool bCurrent = b == m_pCurrent;
        FOPContainerBlock* n = Split(b, p, pEntry);
        if (n == b->m_pNext) {
            if (b == m_pLast) m_pLast = n;
            if (bCurrent && m_nCurIndex >= b->m_nCount) {
                // Counts the new entry first, then subtracts what stayed in b. If b kept 512
                // entries and p = 600, a current index of 700 becomes 701 and then 189 in the new
                // block.
                if (p <= m_nCurIndex) ++m_nCurIndex;
                m_nCurIndex -= b->m_nCount;
                m_pCurrent = n;
            }
        } else {
            if (b == m_pFirst) m_pFirst = n;
            if (bCurrent) {
                if (p <= m_nCurIndex) ++m_nCurIndex;
                if (m_nCurIndex < n->m_nCount)
                    m_pCurrent = n;
                else
                    m_nCurIndex -= n->m_nCount;
            }
        }
    } else {
        b->Insert(p, pEntry, m_nStep);
        // The current entry moves up by one when something is put at or before it. In an empty
        // container there is no such entry, so the index stays 0 and the new entry becomes the
        // current one.
        if (b == m_pCurrent && p <= m_nCurIndex && m_nCount > 0) ++m_nCurIndex;
    }
    ++m_nCount;
}

// Links the new block to its neighbours but leaves m_pFirst, m_pLast, the current position and
// m_nCount to InsertInBlock. At either end of b the new block gets just the new entry and b stays
// full, so steady appending leaves full blocks behind.
FOPContainerBlock* FOPContainer::Split(FOPContainerBlock* b, ULONG p, void* pEntry)
{
    const ULONG n = b->m_nCount;
    const ULONG half = n / 2;
    ULONG C = m_nStep;
    if (p != 0 && p != n) {
        const ULONG s = (n + 1) / 2;
        // The next multiple of the step above s, never s itself, because one part may hold s + 1
        // entries. With n = 1024 and a step of 16, s is 512 and C is 528, enough for 513.
        C = s < m_nStep ? m_nStep : s - (s % m_nStep) + m_nStep;
    }
    auto* nb = new FOPContainerBlock(C);
    if (p > half) {
        nb->m_pPrev = b;
        nb->m_pNext = b->m_pNext;
        if (b->m_pNext) b->m_pNext->m_pPrev = nb;
        b->m_pNext = nb;
        if (p == n) {
            nb->m_pEntries[0] = pEntry;
            nb->m_nCount = 1;
        } else {
            ULONG k = 0;
            for (ULONG i = half; i < p; ++i) nb->m_pEntries[k++] = b->m_pEntries[i];
            nb->m_pEntries[k++] = pEntry;
            for (ULONG i = p; i < n; ++i) nb->m_pEntries[k++] = b->m_pEntries[i];
            nb->m_nCount = k;
            // The count must drop before Reallocate, which copies m_nCount entries and will not go
            // below that number.
            b->m_nCount = half;
            if (b->m_nCapacity != C) b->Reallocate(C);
        }
    } else {
        nb->m_pNext = b;
        nb->m_pPrev = b->m_pPrev;
        if (b->m_pPrev) b->m_pPrev->m_pNext = nb;
        b->m_pPrev = nb;
        if (p == 0) {
            nb->m_pEntries[0] = pEntry;
            nb->m_nCount = 1;
        } else {
            ULONG k = 0;
            for (ULONG i = 0; i < p; ++i) nb->m_pEntries[k++] = b->m_pEntries[i];
            nb->m_pEntries[k++] = pEntry;
            for (ULONG i = p; i < half; ++i) nb->m_pEntries[k++] = b->m_pEntries[i];
            nb->m_nCount = k;
            // The ranges can overlap, so memcpy would not do: with n = 7 and half = 3, entries 3
            // to 6 move to 0 to 3.
            std::memmove(b->m_pEntries, b->m_pEntries + half, (n - half) * sizeof(void*));
            b->m_nCount = n - half;
            if (b->m_nCapacity != C) b->Reallocate(C);
        }
    }
    return nb;
}

void* FOPContainer::RemoveFromBlock(FOPContainerBlock* b, ULONG p)
{
    Touch();
    void* pEntry = b->m_pEntries[p];
    // The last block is kept, empty, for the next insertion; First and the others test m_nCount
    // before they read it.
    if (m_nCount == 1) {
        b->m_nCount = 0;
        m_nCurIndex = 0;
        m_nCount = 0;
        return pEntry;
    }
    // A block losing its only entry is unlinked and deleted. More entries exist elsewhere, so it
    // has a neighbour, and the current position can move to the next block's start or else the
    // previous block's end.
    if (b->m_nCount == 1) {
        if (b->m_pPrev)
            b->m_pPrev->m_pNext = b->m_pNext;
        else
            m_pFirst = b->m_pNext;
        if (b->m_pNext)
            b->m_pNext->m_pPrev = b->m_pPrev;
        else
            m_pLast = b->m_pPrev;
        if (b == m_pCurrent) {
            if (b->m_pNext) {
                m_pCurrent = b->m_pNext;
                m_nCurIndex = 0;
            } else {
                m_pCurrent = b->m_pPrev;
                m_nCurIndex = m_pCurrent->m_nCount - 1;
            }
        }
        delete b;
    } else {
        const ULONG count = b->m_nCount - 1;
        // Shrinks by one step when four slots would remain free, so that the next insertion need
        // not grow the array again. With a capacity of 32 and a step of 16 this happens on
        // reaching 12 entries, and the new capacity is 16. The first test keeps the unsigned
        // subtraction from wrapping.
        if (b->m_nCapacity > m_nStep + 4 && count == b->m_nCapacity - m_nStep - 4) {
            const ULONG nCapacity = b->m_nCapacity - m_nStep;
            void** a = new void*[nCapacity];
            if (p) std::memcpy(a, b->m_pEntries, p * sizeof(void*));
            if (count > p) std::memcpy(a + p, b->m_pEntries + p + 1, (count - p) * sizeof(void*));
            delete[] b->m_pEntries;
            b->m_pEntries = a;
            b->m_nCapacity = nCapacity;
        } else if (count > p) {
            std::memmove(b->m_pEntries + p, b->m_pEntries + p + 1, (count - p) * sizeof(void*));
        }
        b->m_nCount = count;
        // When the current entry itself is removed, its successor in the block slides into its
        // place. If it was the block's last, the one before it becomes current.
        if (b == m_pCurrent && (p < m_nCurIndex || (m_nCurIndex == count && m_nCurIndex != 0))) --m_nCurIndex;
    }
    --m_nCount;
    return pEntry;
}

void* FOPContainer::First()
{
    if (m_nCount == 0) return nullptr;
    m_pCurrent = m_pFirst;
    m_nCurIndex = 0;
    return m_pCurrent->m_pEntries[0];
}

// At the end this returns null but leaves the current position on the last entry. A stored null
// pointer gives the same result, so callers with null entries cannot use it to detect the end.
void* FOPContainer::Next()
{
    if (m_nCount == 0 || !m_pCurrent) return nullptr;
    if (m_nCurIndex + 1 < m_pCurrent->m_nCount) return m_pCurrent->m_pEntries[++m_nCurIndex];
    if (!m_pCurrent->m_pNext) return nullptr;
    m_pCurrent = m_pCurrent->m_pNext;
    m_nCurIndex = 0;
    return m_pCurrent->m_pEntries[0];
}

void* FOPContainer::Prev()
{
    if (m_nCount == 0 || !m_pCurrent) return nullptr;
    if (m_nCurIndex > 0) return m_pCurrent->m_pEntries[--m_nCurIndex];
    if (!m_pCurrent->m_pPrev) return nullptr;
    m_pCurrent = m_pCurrent->m_pPrev;
    m_nCurIndex = m_pCurrent->m_nCount - 1;
    return m_pCurrent->m_pEntries[m_nCurIndex];
}

void* FOPContainer::GetCurObject() const
{
    if (m_nCount == 0 || !m_pCurrent || m_nCurIndex >= m_pCurrent->m_nCount) return nullptr;
    return m_pCurrent->m_pEntries[m_nCurIndex];
}

// Puts the new entry before the current one, which remains current. In an empty container the new
// entry becomes current.
ULONG FOPContainer::InsertAtCurrent(void* pEntry)
{
    if (m_nCount == 0 || !m_pCurrent) return Insert(pEntry, 0);
    InsertInBlock(m_pCurrent, m_nCurIndex, pEntry);
    return m_nCount;
}

void* FOPContainer::RemoveCurrent()
{
    if (m_nCount == 0 || !m_pCurrent || m_nCurIndex >= m_pCurrent->m_nCount) return nullptr;
    return RemoveFromBlock(m_pCurrent, m_nCurIndex);
}

void* FOPContainer::ReplaceCurrent(void* pEntry)
{
    if (m_nCount == 0 || !m_pCurrent || m_nCurIndex >= m_pCurrent->m_nCount) return nullptr;
    Touch();
    return std::exchange(m_pCurrent->m_pEntries[m_nCurIndex], pEntry);
}

// FOPContainerSorter

void FOPContainerSorter::Sort(ULONG from, ULONG to)
{
    to = std::min(to, m_container.GetCount());
    // Zero is tested first, since to - 1 would wrap in unsigned arithmetic.
    if (to == 0 || !(from < to - 1)) return;
    QuickSort(from, static_cast<long long>(to) - 1);
}

// The bounds are signed because j can fall to -1. Sorting 3, 1, 2 takes 1 as pivot and exchanges
// it with 3, giving 1, 3, 2 with i = 1 and j = 0; the next round sorts the last two.
void FOPContainerSorter::QuickSort(long long lo, long long hi)
{
    FOPContainer& c = m_container;
    while (lo < hi) {
        void* pivot = c.GetObject(static_cast<ULONG>((lo + hi) / 2));
        long long i = lo, j = hi;
        do {
            // The pivot is held as a pointer, so exchanges do not disturb it. Both scans stop on
            // that pointer without calling Compare on it.
            for (void* e = c.Seek(static_cast<ULONG>(i)); i < hi && e != pivot && Compare(e, pivot) < 0;)
                e = c.Seek(static_cast<ULONG>(++i));
            for (void* e = c.Seek(static_cast<ULONG>(j)); j > lo && e != pivot && Compare(pivot, e) < 0;)
                e = c.Seek(static_cast<ULONG>(--j));
            if (i <= j) {
                void* a = c.GetObject(static_cast<ULONG>(i));
                void* b = c.Replace(a, static_cast<ULONG>(j));
                c.Replace(b, static_cast<ULONG>(i));
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion and the right part by the next round of the loop.
        if (lo < j) QuickSort(lo, j);
        lo = i;
    }
}
