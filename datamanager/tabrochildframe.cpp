#include "tabrochildframe.h"

#include "tabrovanedoc.h"
#include "tabrovaneview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tabro {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

void CChildFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
    if (!m_bActivationHooked) {
        // The MDI area tells which child became active.
        m_bActivationHooked = TRUE;
        QWidget* pWidget = GetWidget();
        if (auto* pSub = pWidget ? qobject_cast<QMdiSubWindow*>(pWidget->parentWidget()) : nullptr)
            if (QMdiArea* pArea = pSub->mdiArea()) {
                const HWND hWnd = GetSafeHwnd();
                QObject::connect(pArea, &QMdiArea::subWindowActivated, pSub, [hWnd, pSub](QMdiSubWindow* pActive) {
                    if (auto* pFrame = dynamic_cast<CChildFrame*>(CWnd::FromHandle(hWnd)))
                        pFrame->OnMDIActivate(pActive == pSub, pActive == pSub ? pFrame : nullptr, nullptr);
                });
            }
    }
    RefreshPanes();
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd*, CWnd*)
{
    if (bActivate)
        RefreshPanes();
}

void CChildFrame::RefreshPanes()
{
    if (auto* pView = dynamic_cast<CTabrovaneView*>(GetActiveView()))
        pView->RefreshTableList();
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIChildWnd::OnUpdateFrameTitle(bAddToTitle);
    auto* pDoc = dynamic_cast<CTabrovaneDoc*>(GetActiveDocument());
    const CString strCaption = GetWindowText();
    CString strTable;
    if (pDoc && pDoc->GetSource().IsOpen())
        strTable = pDoc->GetSource().GetTableName();
    CString strTitle;
    if (!strTable.IsEmpty())
        strTitle = strTable;
    else if (strCaption != kBlankTitle)
        strTitle = kBlankTitle;
    else
        return;
    if (strCaption != strTitle)
        SetWindowText(strTitle);
    if (pDoc && pDoc->GetTitle() != strTitle)
        pDoc->SetTitle(strTitle);
}

}  // namespace tabro
