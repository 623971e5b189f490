#pragma once
// The layer dialogs: "Assign to Layer" chooses a layer of the page (and may add one), "Layer
// List" shows every layer's visible, lock and printable settings and shape count and adds,
// deletes and renames layers. A Layer List run is one undo step at OK; Cancel leaves the page
// as it was.
#include "controls/centereddialog.h"
#include "controls/fochecklistctrl.h"

#include <vector>

class CFODataModel;
class CFOPLayer;
class CFOViewCore;

class CFOLayerDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 29179, kListID = 29346, kNewID = 28259 };

    CFOLayerDlg(CFODataModel* pModel, CFOViewCore* pCore, CWnd* pParent = nullptr);

    CString m_strLayerName;
    CString m_strSecondName;
    CFODataModel* m_pModel;
    CFOViewCore* m_pCore;

    CListBox& GetList() { return m_list; }
    // The names "&New..." has listed; the layers are added at OK.
    const std::vector<CString>& GetPendingNames() const { return m_pending; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void FillList();
    void OnNew();
    // "Layer%u" with the smallest number no layer and no pending name has.
    CString ProposeName() const;

    CListBox m_list;
    std::vector<CString> m_pending;
};

class CFOLayerListDlg : public CCenteredDialog {
public:
    enum : UINT { IDD = 29178, kListID = 28268, kNewID = 28259, kDeleteID = 28261, kRenameID = 28260 };
    enum { kColName, kColVisible, kColLock, kColPrintable, kColShapes };

    CFOLayerListDlg(CFODataModel* pModel, CFOViewCore* pCore, CWnd* pParent = nullptr);

    CFODataModel* m_pModel;
    CFOViewCore* m_pCore;

    CFOCheckListCtrl& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void FillRows();
    // The row of the layer at nRow with its shape count.
    void SetRow(int nRow, const CFOPLayer& layer, int nShapes);
    void OnNewLayer();
    void OnDelete();
    void OnRename();
    void OnCheckClicked(int nRow, int nCol);
    CFOPLayer* LayerOfRow(int nRow) const;

    CFOCheckListCtrl m_list;
    CImageList m_imlHeader;
};
