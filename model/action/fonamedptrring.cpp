/*
 * Keeps pointers in a fixed vector of slots, where the top index and the count together tell which
 * slots are live. Pushing and popping move the top, and reads from the oldest end are worked out
 * backwards from it.
 */
#include "action/fonamedptrring.h"

FONamedPtrRing::FONamedPtrRing(int nCapacity) : m_entries(nCapacity < 1 ? 1 : nCapacity, nullptr) {}

void* FONamedPtrRing::Push(void* p)
{
    const int nCapacity = GetCapacity();
    m_nTop = (m_nTop + 1) % nCapacity;
    void* pOld = m_entries[m_nTop];
    m_entries[m_nTop] = p;
    if (m_nCount < nCapacity)
        ++m_nCount;
    return pOld;
}

void* FONamedPtrRing::Pop()
{
    if (m_nCount == 0 || m_nTop < 0)
        return nullptr;
    void* p = m_entries[m_nTop];
    m_entries[m_nTop] = nullptr;
    m_nTop = m_nTop == 0 ? GetCapacity() - 1 : m_nTop - 1;
    --m_nCount;
    return p;
}

void* FONamedPtrRing::Peek() const
{
    if (m_nTop < 0 || m_nTop >= GetCapacity())
        return nullptr;
    return m_entries[m_nTop];
}

void* FONamedPtrRing::GetFromOldest(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    const int nCapacity = GetCapacity();
    // Adding the capacity keeps the slot from going negative: with capacity 4, top 1 and count 4,
    // index 0 gives 1 - 3 = -2, which becomes slot 2.
    const int nSlot = ((m_nTop - (m_nCount - 1 - nIndex)) % nCapacity + nCapacity) % nCapacity;
    return m_entries[nSlot];
}

std::vector<void*> FONamedPtrRing::SetCapacity(int nCapacity)
{
    if (nCapacity < 1)
        nCapacity = 1;
    std::vector<void*> held;
    held.reserve(m_nCount);
    for (int i = 0; i < m_nCount; i++)
        held.push_back(GetFromOldest(i));

    const int nKeep = m_nCount < nCapacity ? m_nCount : nCapacity;
    std::vector<void*> dropped(held.begin(), held.end() - nKeep);
    m_entries.assign(nCapacity, nullptr);
    // The survivors are packed from slot 0, so the top must become nKeep - 1, or -1 when nothing
    // is held.
    for (int i = 0; i < nKeep; i++)
        m_entries[i] = held[held.size() - nKeep + i];
    m_nCount = nKeep;
    m_nTop = nKeep > 0 ? nKeep - 1 : -1;
    return dropped;
}
