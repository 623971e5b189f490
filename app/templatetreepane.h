#pragma once
// The content of docking pane 2000: the sample templates as a tree of the sample folder, its
// sub-folders and the templates in them. A double-click on a template opens it.
#include "commctrl.h"

class CTemplateTreePane : public CWnd {
public:
    static constexpr UINT kTreeID = 2094;
    static constexpr UINT kRootTextID = 88;

    CTemplateTreePane() = default;
    // The pane's window, a child of the parent that fills it.
    BOOL CreatePane(CWnd* pParent, UINT nID);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Rebuilds the tree from the sample folder.
    void Fill();
    // Opens the template of the selected item (nothing for the root or a folder with
    // children).
    void OpenSelected();
    // The path the selected item stands for; empty for none, the root or a folder with children.
    CString GetSelectedPath() const;
    static CString GetRootText();

    CTreeCtrl m_wndTree;

protected:
    void FillFolder(HTREEITEM hParent, const CString& strFolder, int nDepth);
    void PostNcDestroy() override { delete this; }
};
