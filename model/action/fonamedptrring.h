#pragma once
// A LIFO ring of pointers with a fixed capacity: the building block of the undo history.
// When the ring is full a push overwrites the oldest entry. The ring never owns what it holds.
#include "cstring.h"

#include <vector>

class FONamedPtrRing {
public:
    explicit FONamedPtrRing(int nCapacity = 20);

    // Moves the top forward (wrapping) and stores p there; the count grows up to the capacity.
    // Answers what the slot held before: the oldest entry when the ring was full, else null.
    void* Push(void* p);
    // Takes the top entry out (its slot is cleared) and moves the top back (wrapping); null
    // when the ring is empty.
    void* Pop();
    // The top entry, null when there is none.
    void* Peek() const;

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return static_cast<int>(m_entries.size()); }
    int GetTopIndex() const { return m_nTop; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    // The entry at 0 (oldest) .. GetCount() - 1 (newest); null outside that range.
    void* GetFromOldest(int nIndex) const;

    // New capacity (below 1 becomes 1). The newest entries that fit are kept in order; the
    // ones that no longer fit are handed back, oldest first, for their owner to dispose of.
    std::vector<void*> SetCapacity(int nCapacity);

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }

private:
    std::vector<void*> m_entries;
    int m_nTop = -1;
    int m_nCount = 0;
    CString m_strName;
};
