#include "tabrochildframe.h"

#include "tabrovanedoc.h"
#include "tabrovaneview.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tabro {

namespace {

// On the MDI area: whether its active child is maximized.
constexpr const char* kMaximizedProperty = "qv_child_maximized";

}  // namespace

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
                QObject::connect(pArea, &QMdiArea::subWindowActivated, pSub, [hWnd, pSub, pArea](QMdiSubWindow* pActive) {
                    // The window that takes over from a maximized one is maximized too (the
                    // area restores the others to a size they never had).
                    if (pActive == pSub && pArea->property(kMaximizedProperty).toBool() && !pSub->isMaximized() &&
                        !pSub->isMinimized())
                        pSub->showMaximized();
                    if (pActive == pSub)
                        pArea->setProperty(kMaximizedProperty, pSub->isMaximized());
                    if (auto* pFrame = dynamic_cast<CChildFrame*>(CWnd::FromHandle(hWnd)))
                        pFrame->OnMDIActivate(pActive == pSub, pActive == pSub ? pFrame : nullptr, nullptr);
                });
                QObject::connect(pSub, &QMdiSubWindow::windowStateChanged, pArea,
                                 [pSub, pArea](Qt::WindowStates, Qt::WindowStates now) {
                                     if (pArea->activeSubWindow() == pSub)
                                         pArea->setProperty(kMaximizedProperty, bool(now & Qt::WindowMaximized));
                                 });
                pArea->setProperty(kMaximizedProperty, pSub->isMaximized());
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
