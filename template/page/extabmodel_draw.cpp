// The template page's background band (with its background picture) and the drawing of the
// header and footer bands over the page.
#include "page/extabmodel.h"

#include "dc.h"
#include "page/fobandshape.h"

void CExtTabModel::InstallBackgroundBand()
{
    CFOBackShape* pOld = GetMasterShape();
    if (dynamic_cast<CZelBackShape*>(pOld) || (pOld && pOld->IsEditing()))
        return;
    auto* pBand = new CZelBackShape(this);
    // The kit band's shapes stay the same objects in the new band.
    if (pOld)
        pBand->AddShapes(pOld->GetShapes());
    SetMasterShape(pBand);
    m_strAppliedBackground.Empty();
}

void CExtTabModel::ApplyBackgroundFile()
{
    auto* pBand = dynamic_cast<CZelBackShape*>(GetMasterShape());
    if (!pBand || m_pageProperty.m_bBackgroundPicture != 1)
        return;
    m_strAppliedBackground = m_pageProperty.m_strBackgroundFile;
    pBand->SetImageFile(m_strAppliedBackground);
}

void CExtTabModel::GetBackgroundSettings(FOPageBackgroundSettings& settings) const
{
    settings.bShown = m_pageProperty.m_bBackgroundPicture;
    settings.bPrinted = m_pageProperty.m_bPrintBackground;
    settings.nLayout = m_pageProperty.BackgroundLayout;
    settings.nRotation = m_pageProperty.BackgroundRotation;
    settings.nHAlign = m_pageProperty.BackgroundHAlign;
    settings.nVAlign = m_pageProperty.BackgroundVAlign;
    settings.strFile = m_pageProperty.m_strBackgroundFile;
}

void CExtTabModel::DrawMasterBand(CDC* pDC, const CRect& rect)
{
    InstallBackgroundBand();
    // A page read from a file or given a new path loads its picture once.
    if (m_pageProperty.m_bBackgroundPicture == 1 && m_pageProperty.m_strBackgroundFile != m_strAppliedBackground)
        ApplyBackgroundFile();
    CFOTabPageModel::DrawMasterBand(pDC, rect);
}

void CExtTabModel::DrawAfterShapes(CDC* pDC, const CRect& rect)
{
    CFOTabPageModel::DrawAfterShapes(pDC, rect);
    if (!pDC || pDC->IsPrinting() || GetPageLayoutMode() == 0)
        return;
    const CRect rcPrint = GetObserverPrintPageRect();
    const auto draw = [&](CFOHeadFooterShape* pBand, int dy) {
        pBand->SetModel(this);
        pBand->OffsetChildren(CSize(0, dy));
        pBand->Draw(pDC, rect);
        pBand->OffsetChildren(CSize(0, -dy));
    };
    if (m_pageProperty.m_bHeaderBand == 1 && GetHeaderShape())
        draw(GetHeaderShape(), -rcPrint.top);
    // The footer's shapes lie in the bottom margin's zone: it starts at the page's bottom, as on
    // paper.
    if (m_pageProperty.m_bFooterBand == 1 && GetFooterShape())
        draw(GetFooterShape(), GetExtentRect().bottom);
}
