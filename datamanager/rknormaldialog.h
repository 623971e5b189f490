#pragma once
// The data manager's dialog base: help requests open the dialog's topic of the program's help
// map ("DatabaseConfig.xml", else "DesignerConfig.xml").
#include "controls/rqwnormaldialog.h"

class CRKNormalDialog : public CRQWNormalDialog {
    DECLARE_DYNAMIC(CRKNormalDialog)
public:
    CRKNormalDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    void OnHelpRequest(UINT nIDHelp) override;
    // The help topic of the dialog template.
    static void OpenDialogHelp(UINT nTemplateId);
};
