#pragma once
// The "Tab Control" dialog: the tabs of a tab-control form shape (added, renamed, removed) and
// the side of the shape the strip lies on. It works on the list it is given; the shape hands it
// copies and takes them at OK.
#include "controls/centereddialog.h"

class CObList;
class CFOTabSubObj;

class CFOTabControlDlg : public CCenteredDialog {
public:
    enum : UINT {
        IDD = 28039,
        kListID = 29346,
        kAddID = 28259,
        kEditID = 28260,
        kRemoveID = 28261,
        kLeftID = 28262,
        kTopID = 28264,
        kRightID = 28265,
        kBottomID = 28266,
    };
    enum { kPosTop = 100, kPosLeft = 101, kPosBottom = 102, kPosRight = 103 };

    explicit CFOTabControlDlg(CWnd* pParent = nullptr);

    CObList* m_pTabs = nullptr;
    int m_nPosition = kPosTop;

    // "Page%u" with the smallest number from 1 that no tab's caption is.
    virtual CString MakeUniqueTabName();
    CListBox& GetList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnAdd();
    void OnRemove();
    // Renames the selected tab; with bCheck a caption some tab has is refused.
    void OnEdit(BOOL bCheck);
    BOOL HasCaption(const CString& strCaption) const;

    CListBox m_list;
};

// The shape's dialog runner and the grid shape's options runner, over these dialogs.
void FOInstallShapeOptionDialogs();
