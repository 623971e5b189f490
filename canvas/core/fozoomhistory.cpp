/*
 * Keeps zoom states in one list with a current index: Push inserts at that index, and Back and
 * Forward shift it by one, held inside the list, and copy out the state there.
 */
#include "fozoomhistory.h"

#include <algorithm>
#include <cstddef>

void FOZoomHistory::Push(const FOZoomState& state)
{
    if (static_cast<int>(m_states.size()) >= kMaxStates)
        m_states.erase(m_states.begin());
    else if (!m_states.empty())
        ++m_nCurrent;
    else
        m_nCurrent = 0;
    // With ten states and index 9, the erase leaves nine, so position 9 is the end.
    const size_t at = std::min(static_cast<size_t>(m_nCurrent), m_states.size());
    m_states.insert(m_states.begin() + static_cast<std::ptrdiff_t>(at), state);
}

BOOL FOZoomHistory::Back(FOZoomState* pState)
{
    if (m_states.empty())
        return FALSE;
    if (m_nCurrent > 0)
        --m_nCurrent;
    if (pState)
        *pState = m_states[static_cast<size_t>(m_nCurrent)];
    return TRUE;
}

BOOL FOZoomHistory::Forward(FOZoomState* pState)
{
    if (m_states.empty())
        return FALSE;
    m_nCurrent = std::min(m_nCurrent + 1, static_cast<int>(m_states.size()) - 1);
    if (pState)
        *pState = m_states[static_cast<size_t>(m_nCurrent)];
    return TRUE;
}
