#pragma once
// Menus from our menu resources over QMenu, pop-up menus updated through the command route,
// and accelerator tables.
#include "cmdtarget.h"

#include <memory>
#include <vector>

class CWnd;
class QMenu;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// One item of a menu resource: a command (id and text, or a string-table id for the text), a
// separator (MF_SEPARATOR), or a sub-menu (its items).
struct AFX_MENU_ITEM {
    UINT nFlags = MF_STRING;
    UINT nID = 0;
    CString strText;
    UINT nTextID = 0;
    std::vector<AFX_MENU_ITEM> items;
};
void AfxRegisterMenuResource(UINT nIDResource, std::vector<AFX_MENU_ITEM> items);
const std::vector<AFX_MENU_ITEM>* AfxFindMenuResource(UINT nIDResource);

class CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }
    QMenu* GetQMenu() const;
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // The menu of the resource (FALSE when it is not registered).
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // MF_POPUP items take the sub-menu's HMENU as nIDNewItem; its CMenu keeps owning it.
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return DeleteMenu(nPosition, nFlags); }
    // The sub-menu at the position (owned by this menu), or null.
    CMenu* GetSubMenu(int nPos) const;
    UINT GetMenuItemCount() const;
    // The command id at the position; -1 for a sub-menu, 0 for a separator.
    UINT GetMenuItemID(int nPos) const;
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;

    // Shows the menu at the screen point for pWnd. Each item is asked through pWnd's command
    // route (its frame's when it has one) first; an id nobody handles is disabled. With
    // TPM_RETURNCMD the chosen id is answered and nothing is sent; otherwise the choice is
    // posted to pWnd as WM_COMMAND. A CUiScript chooses when one is installed.
    UINT TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    // Asks the command route for the state of each command item (and its sub-menus).
    static void UpdateMenu(QMenu* pMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHandler);

private:
    class QAction* Find(UINT nItem, UINT nFlags) const;
    BOOL m_bOwner = FALSE;
    mutable std::vector<std::unique_ptr<CMenu>> m_subMenus;
};

// Accelerator tables
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
struct ACCEL {
    BYTE fVirt = FVIRTKEY;
    WORD key = 0;
    WORD cmd = 0;
};
using HACCEL = HANDLE;
void AfxRegisterAccelerators(UINT nIDResource, std::vector<ACCEL> table);
HACCEL LoadAccelerators(HINSTANCE hInstance, UINT nIDResource);
// A key-down message that matches an entry becomes the entry's WM_COMMAND to hWnd: TRUE.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg);
// The entries of a loaded table.
const std::vector<ACCEL>* AfxGetAccelerators(HACCEL hAccel);
