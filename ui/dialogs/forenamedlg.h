#pragma once
// Small dialogs asking for one value: a new name, a layer name no other layer of the page has,
// and a line width from 0 to 100.
#include "controls/centereddialog.h"
#include "spinctrl.h"

#include <vector>

class CFODataModel;

class CFORenameDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 28045, kNameID = 28276 };
    explicit CFORenameDlg(CWnd* pParent = nullptr);

    CString m_strName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // OK only while the name is not empty.
    void UpdateOK();
};

class CFOLayerRenameDlg : public CFORenameDlg {
public:
    CFOLayerRenameDlg(CFODataModel* pPage, CWnd* pParent = nullptr);

    CString m_strOldName;
    CFODataModel* m_pPage;
    // Names of layers the caller is still to add to the page, taken as the page's own.
    const std::vector<CString>* m_pPendingNames = nullptr;

protected:
    BOOL OnInitDialog() override;
    // Another layer's name is refused and the dialog stays.
    void OnOK() override;
};

class CFOLineWidthDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 28031, kWidthID = 28276, kSpinID = 28277 };
    static constexpr int kMaxWidth = 100;
    explicit CFOLineWidthDlg(CWnd* pParent = nullptr);

    CSpinButtonCtrl m_spin;
    int m_nWidth = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
