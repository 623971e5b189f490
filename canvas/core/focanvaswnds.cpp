#include "focanvaswnds.h"

BOOL CFOToolTipsWnd::Create(CWnd* pOwner)
{
    m_pOwner = pOwner;
    m_bCreated = pOwner != nullptr;
    return m_bCreated;
}

void CFOToolTipsWnd::DestroyWindow()
{
    m_bCreated = FALSE;
    m_pOwner = nullptr;
}

void CFOToolTipsWnd::SetTimerValue(int nIndex, int nValue)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_timing.size()))
        m_timing[static_cast<size_t>(nIndex)] = nValue;
}

int CFOToolTipsWnd::GetTimerValue(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_timing.size()) ? m_timing[static_cast<size_t>(nIndex)] : 0;
}
