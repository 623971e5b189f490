#pragma once
// The "Components List" dialog (every shape of a page, with buttons that open the property
// dialogs for the selected one, and Delete) and the "Shape Properties" dialog, which lists a
// composite's children the same way. The property work runs through the canvas's property
// dialog runners.
#include "commctrl.h"
#include "controls/centereddialog.h"

class CFOCompList;
class CFODataModel;
class CFODrawShape;
class CFOViewCore;

class CFOComponentsListBase : public CCenteredDialog {
public:
    enum : UINT {
        kListID = 28268,
        kTextID = 28269,
        kLineID = 28365,
        kFillID = 28366,
        kShadowID = 28367,
        kProtectID = 28409,
        kPositionID = 28224,
        kCustomID = 28369,
        kBulletsID = 28370,
        kDeleteID = 28223,
    };

    CFOViewCore* m_pCanvas = nullptr;

    CListCtrl& GetList() { return m_list; }
    // The row texts of a shape: caption (" + " before a composite or grid), name, first key.
    static void RowTexts(CFODrawShape* pShape, CString& strCaption, CString& strName, CString& strKey);
    // The property dialog of the kind for the shape, its changes as one undoable step; TRUE
    // when something changed.
    static BOOL EditShape(CFOViewCore* pCanvas, CFODrawShape* pShape, int nKind);

protected:
    CFOComponentsListBase(UINT nIDTemplate, CWnd* pParent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual void FillRows() = 0;
    virtual const UINT* ButtonOrder() const = 0;
    virtual BOOL IsChildList() const = 0;
    void AddRow(CFODrawShape* pShape);
    // The selected row, -1 for none or for more than one.
    int SelectedRow() const;
    void OnProperty(UINT nID);
    virtual void OnDelete() {}
    void OnDoubleClick();

    CListCtrl m_list;
};

class CFOComponentsListDlg : public CFOComponentsListBase {
public:
    enum : UINT { IDD = 28047 };
    explicit CFOComponentsListDlg(CWnd* pParent = nullptr);

    CFODataModel* m_pModel = nullptr;

protected:
    BOOL OnInitDialog() override;
    void FillRows() override;
    const UINT* ButtonOrder() const override;
    BOOL IsChildList() const override { return FALSE; }
    void OnDelete() override;
};

class CFOChildComponentsDlg : public CFOComponentsListBase {
public:
    enum : UINT { IDD = 28166 };
    explicit CFOChildComponentsDlg(CWnd* pParent = nullptr);

    CFOCompList* m_pChildren = nullptr;

protected:
    void FillRows() override;
    const UINT* ButtonOrder() const override;
    BOOL IsChildList() const override { return TRUE; }
};
