// The page's answers to the canvas's page drawing and printing: the printed-page rectangle,
// the page-setup margins with their unit, and the draw list of one pass.
#include "page/fodatamodel.h"

void CFODataModel::GetPageMargins(RECT* pRect) const
{
    if (pRect)
        *pRect = m_rcPage;
}

void CFODataModel::GetPrintRect(RECT* pRect) const
{
    if (pRect)
        *pRect = m_pageSetup.rtMargin;
}

int CFODataModel::GetPrintScaleMode() const
{
    if (m_pageSetup.Flags & FO_PSD_INHUNDREDTHSOFMILLIMETERS)
        return static_cast<int>(FO_PSD_INHUNDREDTHSOFMILLIMETERS);
    return static_cast<int>(m_pageSetup.Flags & FO_PSD_INTHOUSANDTHSOFINCHES);
}

void CFODataModel::ClearDrawList()
{
    m_visibleList.Clear();
    m_bVisibleStale = 1;
}

void CFODataModel::SetHeaderTexts(const CString& strLeft, const CString& strCenter, const CString& strRight)
{
    m_strHeaderLeft = strLeft;
    m_strHeaderCenter = strCenter;
    m_strHeaderRight = strRight;
}

void CFODataModel::SetFooterTexts(const CString& strLeft, const CString& strCenter, const CString& strRight)
{
    m_strFooterLeft = strLeft;
    m_strFooterCenter = strCenter;
    m_strFooterRight = strRight;
}
