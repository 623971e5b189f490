#pragma once
// Ordered container of untyped object pointers, kept in a doubly linked list of blocks so that
// inserting and removing in the middle of long lists stays cheap, with a current position.
#include "afxtypes.h"

class FOIUnknown;

class FOPContainerBlock {
public:
    explicit FOPContainerBlock(ULONG nCapacity);
    virtual ~FOPContainerBlock();
    FOPContainerBlock(const FOPContainerBlock&) = delete;
    FOPContainerBlock& operator=(const FOPContainerBlock&) = delete;

    // Inserts at p into a block that is not full, growing the capacity by nStep when needed.
    void Insert(ULONG p, void* pEntry, ULONG nStep);
    // Moves the entries into a new array of the capacity (which must hold them).
    void Reallocate(ULONG nCapacity);

    FOPContainerBlock* m_pPrev = nullptr;
    FOPContainerBlock* m_pNext = nullptr;
    ULONG m_nCapacity;
    ULONG m_nCount = 0;
    void** m_pEntries;
};

class FOPContainer {
public:
    // Index that Insert treats as the end, and the not-found answer of GetPos for containers
    // of at most that many entries.
    static constexpr ULONG kAppendIndex = 0xFFFF;
    // Not-found answer of GetPos once the container holds more than 65535 entries.
    static constexpr ULONG kNotFoundLarge = 0xFFFFFFFF;

    FOPContainer(ULONG nBlockLimit = 1024, ULONG nInitialSize = 16, ULONG nStep = 16);
    // n null entries in blocks of 16368.
    static FOPContainer WithCount(ULONG n);
    FOPContainer(const FOPContainer& other);
    FOPContainer& operator=(const FOPContainer& other);
    FOPContainer(FOPContainer&& other) noexcept;
    virtual ~FOPContainer();

    // Deletes every block (never the objects).
    void Clear();

    // Index access; an index outside 0 .. count - 1 yields null and changes nothing.
    void* GetObject(ULONG index) const;
    void* Seek(ULONG index);
    void* Replace(void* pEntry, ULONG index);
    void* Remove(ULONG index);
    // Inserts before the entry at index; an index at or past the end appends. Returns the count.
    ULONG Insert(void* pEntry, ULONG index);
    // Appends; returns the new entry's index.
    ULONG Append(void* pEntry) { return Insert(pEntry, m_nCount) - 1; }
    // Index of the first equal entry; when there is none an index no entry has:
    // kAppendIndex (65535) while the container holds at most 65535 entries, kNotFoundLarge beyond.
    ULONG GetPos(const void* pEntry) const;
    ULONG GetNotFound() const { return m_nCount <= kAppendIndex ? kAppendIndex : kNotFoundLarge; }
    ULONG GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    // Changes whenever an entry is inserted, removed or replaced; no two states of any
    // containers share a stamp, except that every new empty container has stamp 0.
    unsigned long long GetStamp() const { return m_nStamp; }

    // Current position.
    void* First();
    void* Next();
    void* Prev();
    void* GetCurObject() const;
    ULONG InsertAtCurrent(void* pEntry);
    void* RemoveCurrent();
    void* ReplaceCurrent(void* pEntry);

    // Reference-counting helpers; the entries are reference-counted objects (FOIUnknown).
    template <class T = FOIUnknown>
    void AddRefAppend(T* pObject)
    {
        pObject->AddRef();
        Append(pObject);
    }
    template <class T = FOIUnknown>
    void AddRefInsertFirst(T* pObject)
    {
        pObject->AddRef();
        Insert(pObject, 0);
    }
    template <class T = FOIUnknown>
    void ReleaseAll()
    {
        for (FOPContainerBlock* b = m_pFirst; b; b = b->m_pNext)
            for (ULONG i = 0; i < b->m_nCount; ++i)
                if (b->m_pEntries[i]) static_cast<T*>(b->m_pEntries[i])->Release();
        Clear();
    }
    template <class T = FOIUnknown>
    void RemoveAtRelease(ULONG index)
    {
        if (index >= m_nCount) return;
        if (void* p = Remove(index)) static_cast<T*>(p)->Release();
    }
    template <class T = FOIUnknown>
    void ReleaseAllAndDestroy()
    {
        ReleaseAll<T>();
    }

    ULONG GetBlockLimit() const { return m_nBlockLimit; }
    ULONG GetInitialSize() const { return m_nInitialSize; }
    ULONG GetStep() const { return m_nStep; }
    // Block walk, first block first (for inspection).
    const FOPContainerBlock* GetFirstBlock() const { return m_pFirst; }

private:
    void CopyFrom(const FOPContainer& other);
    // Block and position of an index for access (index < count).
    FOPContainerBlock* Locate(ULONG index, ULONG& pos) const;
    void InsertInBlock(FOPContainerBlock* b, ULONG p, void* pEntry);
    FOPContainerBlock* Split(FOPContainerBlock* b, ULONG p, void* pEntry);
    void* RemoveFromBlock(FOPContainerBlock* b, ULONG p);
    void Touch();

    FOPContainerBlock* m_pFirst = nullptr;
    FOPContainerBlock* m_pCurrent = nullptr;
    FOPContainerBlock* m_pLast = nullptr;
    ULONG m_nCurIndex = 0;
    ULONG m_nBlockLimit;
    ULONG m_nInitialSize;
    ULONG m_nStep;
    ULONG m_nCount = 0;
    unsigned long long m_nStamp = 0;
};

// Sorts entries of a container with a caller-supplied comparison.
class FOPContainerSorter {
public:
    explicit FOPContainerSorter(FOPContainer& container) : m_container(container) {}
    virtual ~FOPContainerSorter() = default;

    // Negative when a belongs before b.
    virtual int Compare(const void* a, const void* b) = 0;

    // Sorts the entries from .. to - 1 (to lowered to the count); (0, 65535) sorts everything.
    void Sort(ULONG from, ULONG to);

private:
    void QuickSort(long long lo, long long hi);

    FOPContainer& m_container;
};
