/*
 * Refreshes the view's table list when the frame is shown or activated, and copies the open
 * source's table name, or the blank title, to the caption and the document.
 */
#include "tabrochildframe.h"

#include "tabrovanedoc.h"
#include "tabrovaneview.h"

namespace tabro {

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

void CChildFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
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
    // Read after the base call, which may have set a caption of its own. With no table and the
    // blank title already shown, nothing is changed.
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
