#pragma once
// Two small helpers of the page: a cursor over a shape list, and a ring of 32-bit entries
// with a fixed capacity.
#include "afxtypes.h"
#include "page/focomplist.h"

#include <vector>

class CFODrawShape;

// A cursor over a shape list; the list stays the caller's.
class FOPtrHolder {
public:
    virtual ~FOPtrHolder() = default;
    // Takes the list with the cursor on its head; nothing for a null list or the one held.
    virtual void Set(CFOCompList* pList);
    // The cursor on the tail (head); FALSE when the list is empty or none is held.
    virtual BOOL Last();
    virtual BOOL First();
    // The shape at the cursor, null past the end.
    virtual CFODrawShape* Current() const;
    // Removes the entry at the cursor from the list; the cursor goes past the end.
    virtual void RemoveCurrent();

    CFOCompList* GetList() const { return m_pList; }

protected:
    CFOCompList::POSITION m_pos = nullptr;
    CFOCompList* m_pList = nullptr;
};

// A ring of nCapacity entries: a push past the capacity overwrites the oldest.
class FOBoundedStack {
public:
    explicit FOBoundedStack(int nCapacity);
    void Push(DWORD dwValue);
    // The top entry (0 when empty); its slot is cleared and the top moves back one, wrapping.
    DWORD Pop();
    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<DWORD> m_entries;
    int m_nTop = -1;
    int m_nCount = 0;
};
