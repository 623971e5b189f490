#pragma once
// The pages of the File view: Information, Print, Export && Publish and Help (icon buttons that
// run commands), Recent (the recently used templates, pinned ones first) and Create (the
// template library, one tab per category folder). The workflow designer page is in
// workflowdesigner.h.
#include "dialog.h"
#include "toolbox/fotoolboxlistwnd.h"
#include "controls/iconlistbox.h"

#include <memory>
#include <vector>

class CFOTabCtrl;

// A page of the File view: a child dialog of the view that deletes itself with its window.
class CQVBackstagePage : public CDialog {
    DECLARE_DYNAMIC(CQVBackstagePage)
public:
    static constexpr UINT kTitleID = 1039;
    static constexpr COLORREF kTitleColor = RGB(59, 59, 59);
    static constexpr COLORREF kCaptionColor = RGB(94, 94, 94);

    explicit CQVBackstagePage(UINT nIDTemplate);
    // The page's window inside the File view's page area.
    BOOL CreatePage(CWnd* pParent);
    BOOL OnInitDialog() override;
    // Each time the File view shows the page, and each time it leaves it.
    virtual BOOL OnSetActive() { return TRUE; }
    virtual void OnKillActive() {}
    // Ends the File view.
    void CloseBackstage();
    // Closes the File view, then sends the command to the main window.
    void ForwardCommand(UINT nID);

protected:
    // A page never ends itself: Return presses the focused button, Escape closes the File view.
    void OnOK() override;
    void OnCancel() override;
    void SetLabelLook(UINT nID, COLORREF crText, int nPointSize, BOOL bBold);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override { delete this; }
};

// A page of command buttons; each button's control id is its command id.
class CQVBackstageCommandPage : public CQVBackstagePage {
    DECLARE_DYNAMIC(CQVBackstageCommandPage)
public:
    struct Row {
        UINT nCommandID;
        const char16_t* pszButton;
        const char16_t* pszCaption;
        const char16_t* pszTip;
    };
    struct Layout {
        UINT nIDD;
        UINT nIconStrip;
        const char16_t* pszTitle;
        std::vector<Row> rows;
    };
    // The caption labels and the tips of the rows, top to bottom.
    static constexpr UINT kCaptionIDs[] = {1093, 1095, 1094, 1043};
    static constexpr UINT kTipIDs[] = {1090, 1083, 1032, 1091};

    explicit CQVBackstageCommandPage(const Layout& layout);
    BOOL OnInitDialog() override;
    const Layout& GetLayout() const { return m_layout; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A button was pressed: forwarded unless the page runs it itself.
    virtual void OnButton(UINT nCommandID) { ForwardCommand(nCommandID); }

    const Layout& m_layout;
};

class CQVBackstageInfo : public CQVBackstageCommandPage {
    DECLARE_DYNAMIC(CQVBackstageInfo)
public:
    enum { IDD = 97 };
    CQVBackstageInfo();
    static const Layout& GetPageLayout();

protected:
    // Run here, over the open File view.
    void OnButton(UINT nCommandID) override;
};

class CQVBackstagePrint : public CQVBackstageCommandPage {
    DECLARE_DYNCREATE(CQVBackstagePrint)
public:
    enum { IDD = 99 };
    CQVBackstagePrint();
    static const Layout& GetPageLayout();
};

class CQVBackstageSave : public CQVBackstageCommandPage {
    DECLARE_DYNCREATE(CQVBackstageSave)
public:
    enum { IDD = 101 };
    CQVBackstageSave();
    static const Layout& GetPageLayout();
};

class CQVBackstageHelp : public CQVBackstageCommandPage {
    DECLARE_DYNCREATE(CQVBackstageHelp)
public:
    enum { IDD = 98 };
    CQVBackstageHelp();
    static const Layout& GetPageLayout();
};

class CQVBackstageRecent : public CQVBackstagePage {
    DECLARE_DYNCREATE(CQVBackstageRecent)
public:
    enum { IDD = 96 };
    static constexpr UINT kListID = 1029;

    CQVBackstageRecent();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Rebuilds the list: pinned files, a separator, the others.
    BOOL OnSetActive() override;
    // A click in the list: the File view closes and the entry's file opens.
    void OnListClicked();
    // Pins or unpins the entry's file and rebuilds the list.
    void TogglePin(int nEntry);

    // Entries carry their recent-file command id; the separator carries 0.
    CIconListBox m_wndList;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CQVBackstageTemp;

// The templates of one library category.
class TemplateItemList : public CFOToolBoxListWnd {
    DECLARE_DYNAMIC(TemplateItemList)
public:
    TemplateItemList();

    CQVBackstageTemp* m_pOwnerPage = nullptr;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSelectItem(CFOModelBoxItem* pItem) override;

protected:
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
};

class CQVBackstageTemp : public CQVBackstagePage {
    DECLARE_DYNCREATE(CQVBackstageTemp)
public:
    enum { IDD = 106 };
    static constexpr UINT kFrameID = 1005;
    static constexpr UINT kTabCtrlID = 59648;
    static constexpr UINT kFirstListID = 1233;
    // The icon of each template folder's tab.
    static constexpr UINT kFolderTabIcon = 19;

    CQVBackstageTemp();
    ~CQVBackstageTemp() override;
    BOOL OnInitDialog() override;
    // One tab with its list per category folder of the template library ("Empty" without any).
    void FillTemplateTabs();
    // A new untitled document from the chosen template; FALSE when there is none to open.
    BOOL OpenSelectedTemplate();

    CFOTabCtrl* GetTabCtrl() const { return m_pTabCtrl.get(); }
    const std::vector<TemplateItemList*>& GetLists() const { return m_lists; }

    CString m_strChosenPath;

protected:
    void OnSize(UINT nType, int cx, int cy) override;

    std::unique_ptr<CFOTabCtrl> m_pTabCtrl;
    std::vector<TemplateItemList*> m_lists;
};

// The File view page of a command id (32850 Workflow Design, 32851 Create, 32852 Information,
// 32853 Recent, 32854 Help, 32855 Print, 32856 Export && Publish) as a child of the parent; null
// for another id.
CWnd* CreateBackstagePageWindow(UINT nPageID, CWnd* pParent);
