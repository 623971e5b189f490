#pragma once
// The dialog base of the program's own dialogs: the controls library's dialog, centred on the
// active view's window, whose help requests go to the visual proxy's help.
#include "controls/rqwnormaldialog.h"

class CCenteredDialog : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CCenteredDialog)
public:
    CCenteredDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // The help id unchanged to the global visual proxy.
    void OnHelpRequest(UINT nIDHelp) override;

    // The main frame's active view, else its active child frame's; null without either.
    static CWnd* GetActiveViewWindow();
};
