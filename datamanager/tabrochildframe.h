#pragma once
// The MDI child frame of every data document: always maximized, the panes follow its view, and
// its caption is the shown table's name.
#include "frame.h"

namespace tabro {

class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    // Shown maximized; the panes are refreshed from the active view.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    // The table name when the source is open and names one, else "空白文档".
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    static constexpr const char16_t* kBlankTitle = u"空白文档";

protected:
    void RefreshPanes();
};

}  // namespace tabro
