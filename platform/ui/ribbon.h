#pragma once
// The ribbon: categories (tabs) of panels with buttons, split buttons and galleries, a quick
// access bar, minimising, and an application button that opens the backstage view of command
// entries and pages made on first use. Captions come from the string table when none is given
// (the text after "\n", the tooltip part, when the entry has one). Every command item is updated
// through the frame's command route; themes are style sheets.
#include "wnd.h"

#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

class CFrameWnd;
class QAction;
class QObject;
class QToolButton;
class QWidget;

constexpr UINT AFX_IDW_RIBBON_BAR = 0xE806;
// Sent to a backstage page's content each time the page is opened, and when it is left (another
// page opened or the backstage closed).
constexpr UINT WM_RIBBON_PAGE_ACTIVATE = 0x8000 + 0x3A1;
constexpr UINT WM_RIBBON_PAGE_DEACTIVATE = 0x8000 + 0x3A2;

class CRibbonBar;

class CRibbonPanel {
public:
    // A command button; the caption from the string table when lpszText is null.
    QToolButton* AddButton(UINT nID, LPCTSTR lpszText = nullptr, BOOL bLarge = TRUE);
    // A button that runs nID and opens a menu of more commands at its arrow.
    QToolButton* AddSplitButton(UINT nID, LPCTSTR lpszText, const std::vector<std::pair<UINT, CString>>& items);
    // A gallery of items: choosing one sends nID to the frame; GetGallerySelection answers which.
    void AddGallery(UINT nID, const std::vector<CString>& items, int nColumns = 4);
    // A button that runs nID and drops down a gallery (nGalleryID, cx by cy pixels) as
    // AddGallery makes it.
    QToolButton* AddGalleryButton(UINT nID, LPCTSTR lpszText, UINT nGalleryID, const std::vector<CString>& items,
                                  int cx, int cy);
    // A button that runs nID and drops down the frame's open windows: choosing one activates
    // it (their entries take the ids from nFirstWindowID on).
    QToolButton* AddWindowListButton(UINT nID, LPCTSTR lpszText, UINT nFirstWindowID);
    CString GetName() const { return m_strName; }
    // The panel's controls in order: their command ids.
    int GetControlCount() const { return static_cast<int>(m_controlIds.size()); }
    UINT GetControlID(int nIndex) const;
    // Collapsed, the panel is one button whose drop-down holds its commands.
    void SetCollapsed(BOOL bCollapsed);
    BOOL IsCollapsed() const { return m_bCollapsed; }
    int GetExpandedWidth() const;
    int GetCollapsedWidth() const;
    QToolButton* GetCollapsedButton() const { return m_pCollapsed; }

private:
    friend class CRibbonCategory;
    class QListWidget* NewGallery(QWidget* pParent, UINT nID, const std::vector<CString>& items, int nColumns);
    CRibbonPanel(CRibbonBar* pBar, QWidget* pHost, const CString& strName);
    QToolButton* NewPanelButton(QAction* pAction, UINT nID);
    CRibbonBar* m_pBar;
    QWidget* m_pBox;
    QWidget* m_pBody;
    class QLabel* m_pTitle;
    QToolButton* m_pCollapsed;
    class QMenu* m_pCollapsedMenu;
    BOOL m_bCollapsed = FALSE;
    class QGridLayout* m_pLayout;
    int m_nColumn = 0;
    CString m_strName;
    std::vector<UINT> m_controlIds;
};

class CRibbonCategory {
public:
    CRibbonPanel* AddPanel(LPCTSTR lpszName);
    CString GetName() const { return m_strName; }
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CRibbonPanel* GetPanel(int nIndex) const;
    // The first panel of that name, or null.
    CRibbonPanel* FindPanel(LPCTSTR lpszName) const;

    // Panels collapse from the right end until the category fits the width.
    void FitToWidth(int nWidth);

private:
    friend class CRibbonBar;
    CRibbonCategory(CRibbonBar* pBar, QWidget* pPage, const CString& strName);
    CRibbonBar* m_pBar;
    QWidget* m_pPage;
    CString m_strName;
    std::vector<std::unique_ptr<CRibbonPanel>> m_panels;
};

class CRibbonBar : public CWnd {
    DECLARE_DYNAMIC(CRibbonBar)
public:
    CRibbonBar();
    ~CRibbonBar() override;
    // The ribbon above the frame's client area.
    BOOL Create(CFrameWnd* pParentWnd, UINT nID = AFX_IDW_RIBBON_BAR);
    // A category by name, or by the string-table text of nID when lpszName is null.
    CRibbonCategory* AddCategory(LPCTSTR lpszName, UINT nStringID = 0);
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CRibbonCategory* GetCategory(int nIndex) const;
    void SetActiveCategory(int nIndex);
    int GetActiveCategory() const;

    void AddToQuickAccess(UINT nID, LPCTSTR lpszText = nullptr);
    // Controls at the right end of the tab row: a command button, and a drop-down of commands
    // (a zero id in the items is a separator).
    QToolButton* AddTabRowCommand(UINT nID, LPCTSTR lpszText = nullptr);
    QToolButton* AddTabRowMenu(LPCTSTR lpszText, const std::vector<std::pair<UINT, CString>>& items);
    // Shows or hides every control of the command (a hidden command's buttons take no room).
    void SetCommandVisible(UINT nID, BOOL bVisible);
    BOOL IsCommandVisible(UINT nID) const;
    // Minimised, only the tabs show.
    void SetMinimized(BOOL bMinimize);
    BOOL IsMinimized() const { return m_bMinimized; }

    // The application button and its backstage view: entries that run commands, and pages
    // whose content fn makes (as a child of the given window) the first time they are opened.
    void SetApplicationButton(LPCTSTR lpszText);
    void AddBackstageCommand(UINT nID, LPCTSTR lpszText = nullptr);
    void AddBackstagePage(LPCTSTR lpszName, std::function<CWnd*(CWnd* pParent)> fn);
    // The page that opens when the backstage opens with none chosen.
    void SetBackstageStartPage(LPCTSTR lpszName) { m_strStartPage = lpszName ? CString(lpszName) : CString(); }
    void ShowBackstage(BOOL bShow);
    BOOL IsBackstageVisible() const;
    // Opens a page (by name); the page's window, null for an unknown name.
    CWnd* OpenBackstagePage(LPCTSTR lpszName);

    // The icon of each command's buttons, asked as the command is made (set it before the
    // categories); a command it gives none gets a tile with the caption's initials.
    void SetIconSource(std::function<QIcon(UINT nID)> fn) { m_iconSource = std::move(fn); }
    static QIcon MakeTileIcon(UINT nID, const CString& strCaption);

    // Themes: a named style sheet ("Blue", "Silver", "Black") or one of the caller's.
    BOOL SetTheme(LPCTSTR lpszTheme);
    void SetThemeStyleSheet(LPCTSTR lpszStyleSheet);
    CString GetTheme() const { return m_strTheme; }

    // The command items, asked through the frame when idle; an id nobody handles is disabled.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    int GetGallerySelection(UINT nID) const;
    // The item of a command id (the first one), for tests and the programs.
    QAction* FindCommand(UINT nID) const;
    // Every command item, in the order they were made.
    const std::vector<QAction*>& GetCommandItems() const { return m_commands; }
    QToolButton* GetApplicationButton() const { return m_pAppButton; }

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    friend class CRibbonPanel;
    QAction* NewCommand(UINT nID, LPCTSTR lpszText, QObject* pOwner);
    void SendCommand(UINT nID);
    void RefitCategories();
    std::vector<std::unique_ptr<CRibbonCategory>> m_categories;
    std::vector<QAction*> m_commands;
    std::vector<std::pair<UINT, int>> m_gallerySel;
    struct Page {
        CString strName;
        std::function<CWnd*(CWnd*)> make;
        std::unique_ptr<CWnd> host;
        CWnd* content = nullptr;
        int nStack = -1;
        QToolButton* pButton = nullptr;
    };
    CString m_strStartPage;
    std::vector<std::unique_ptr<Page>> m_pages;
    Page* m_pShownPage = nullptr;
    void LeaveShownPage();
    class QTabWidget* m_pTabs = nullptr;
    class QToolBar* m_pQuick = nullptr;
    class QHBoxLayout* m_pTabRow = nullptr;
    QToolButton* m_pAppButton = nullptr;
    QWidget* m_pBackstage = nullptr;
    class QVBoxLayout* m_pBackstageList = nullptr;
    class QStackedWidget* m_pBackstagePages = nullptr;
    BOOL m_bMinimized = FALSE;
    CString m_strTheme;
    std::function<QIcon(UINT)> m_iconSource;
    // Lives exactly as long as the bar: what runs after a command (which may have destroyed
    // the frame and the bar with it) is connected to it.
    std::unique_ptr<QObject> m_pLifetime;
};
