#pragma once
// The "Insert Object" dialog: the registered ActiveX controls by their user type names and the
// server file of the selected one; it returns the chosen class. This platform has no component
// categories manager, so a run ends at once with IDCANCEL.
#include "controls.h"
#include "dialog.h"

#include <array>
#include <cstdint>

class CFOInsertObjectDlg : public CDialog {
public:
    enum : UINT { IDD = 29348, kListID = 29346, kServerID = 29347 };
    // A class id; all zero for none.
    using ClassId = std::array<std::uint8_t, 16>;

    explicit CFOInsertObjectDlg(CWnd* pParent = nullptr);

    ClassId m_clsidChosen{};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The categories manager; none here.
    virtual BOOL CreateCategoryManager() { return FALSE; }

    CStatic m_wndServer;
    CListBox m_list;
};
