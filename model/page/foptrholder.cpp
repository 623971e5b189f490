#include "page/foptrholder.h"

#include <algorithm>

void FOPtrHolder::Set(CFOCompList* pList)
{
    if (!pList || pList == m_pList)
        return;
    m_pList = pList;
    m_pos = pList->GetHeadPosition();
}

BOOL FOPtrHolder::Last()
{
    m_pos = m_pList ? m_pList->GetTailPosition() : nullptr;
    return m_pos != nullptr;
}

BOOL FOPtrHolder::First()
{
    m_pos = m_pList ? m_pList->GetHeadPosition() : nullptr;
    return m_pos != nullptr;
}

CFODrawShape* FOPtrHolder::Current() const { return m_pos ? m_pos->pShape : nullptr; }

void FOPtrHolder::RemoveCurrent()
{
    if (!m_pList || !m_pos)
        return;
    m_pList->RemoveAt(m_pos);
    m_pos = nullptr;
}

FOBoundedStack::FOBoundedStack(int nCapacity) : m_entries(static_cast<size_t>(std::max(1, nCapacity)), 0) {}

void FOBoundedStack::Push(DWORD dwValue)
{
    const int n = GetCapacity();
    m_nTop = (m_nTop + 1) % n;
    m_entries[static_cast<size_t>(m_nTop)] = dwValue;
    m_nCount = std::min(m_nCount + 1, n);
}

DWORD FOBoundedStack::Pop()
{
    if (m_nCount == 0 || m_nTop < 0)
        return 0;
    const DWORD dwValue = m_entries[static_cast<size_t>(m_nTop)];
    m_entries[static_cast<size_t>(m_nTop)] = 0;
    m_nTop = m_nTop == 0 ? GetCapacity() - 1 : m_nTop - 1;
    m_nCount = std::max(0, m_nCount - 1);
    return dwValue;
}
