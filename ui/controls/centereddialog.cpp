// The program's dialog base.
#include "controls/centereddialog.h"

#include "docview.h"
#include "frame.h"
#include "proxy/visualproxy.h"
#include "winapp.h"

IMPLEMENT_DYNAMIC(CCenteredDialog, CRQWNormalDialog)

CCenteredDialog::CCenteredDialog(UINT nIDTemplate, CWnd* pParentWnd) : CRQWNormalDialog(nIDTemplate, pParentWnd)
{
    SetCenterWnd(GetActiveViewWindow());
}

void CCenteredDialog::OnHelpRequest(UINT nIDHelp)
{
    FOGetVisualProxy()->ShowHelp(nIDHelp);
}

CWnd* CCenteredDialog::GetActiveViewWindow()
{
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!pMain)
        return nullptr;
    // The main frame's own view first, else the one of its active child frame.
    CView* pView = pMain->GetActiveView();
    if (!pView) {
        CFrameWnd* pFrame = pMain->GetActiveFrame();
        pView = pFrame ? pFrame->GetActiveView() : nullptr;
    }
    return pView ? static_cast<CWnd*>(pView) : nullptr;
}
