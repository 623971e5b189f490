// Menus over QMenu and accelerator tables.
#include "menu.h"
#include "qtext_p.h"

#include "frame.h"
#include "uiscript.h"
#include "wnd.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <map>

namespace {

// Builds and shows menus on top of QMenu and turns key-down messages into commands. Menu and
// accelerator tables are registered by resource id in two maps and must be there before they are
// loaded: LoadMenu copies a menu entry into a new QMenu tree, while an accelerator handle is the
// address of the map entry itself. A CMenu holds a QMenu that it may own or only borrow, and Find
// locates the QAction behind an item, whose data carries the command id. TrackPopupMenu asks the
// command route for item states, lets the window adjust them, then takes a choice.
std::map<UINT, std::vector<AFX_MENU_ITEM>>& MenuResources()
{
    static std::map<UINT, std::vector<AFX_MENU_ITEM>> m;
    return m;
}

// LoadAccelerators hands out the address of an element of this map as the handle. That works
// because std::map never moves its elements, so registering further tables leaves earlier handles
// valid; a container that relocates elements would break them.
std::map<UINT, std::vector<ACCEL>>& AccelResources()
{
    static std::map<UINT, std::vector<ACCEL>> m;
    return m;
}

QMenu* Q(HMENU h) { return static_cast<QMenu*>(h); }

// Only ever adds a check mark, never removes one, which is enough because InsertMenu calls it just
// once while the item is being set up.
void ApplyFlags(QAction* a, UINT nFlags)
{
    a->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
    if (nFlags & MF_CHECKED) {
        a->setCheckable(true);
        a->setChecked(true);
    }
}

void Fill(CMenu& menu, const std::vector<AFX_MENU_ITEM>& items)
{
    for (const AFX_MENU_ITEM& it : items) {
        CString text = it.strText;
        // A nonzero nTextID sends the text through the string table, with strText as the starting
        // value.
        if (it.nTextID)
            AfxLookupStringResource(it.nTextID, text);
        if (it.nFlags & MF_SEPARATOR) {
            menu.AppendMenu(MF_SEPARATOR);
        } else if ((it.nFlags & MF_POPUP) || !it.items.empty()) {
            // The outer QMenu becomes the Qt parent of the sub-menu, so deleting the root menu
            // frees the whole tree. The CMenu around it only borrows it for the recursive call.
            // Items nested inside make an entry a sub-menu even without MF_POPUP.
            auto* sub = new QMenu(ToQ(text.GetString()), menu.GetQMenu());
            CMenu wrap;
            wrap.Attach(sub);
            Fill(wrap, it.items);
            wrap.Detach();
            menu.AppendMenu(MF_POPUP | (it.nFlags & ~MF_POPUP), reinterpret_cast<UINT_PTR>(sub), text.GetString());
        } else {
            menu.AppendMenu(it.nFlags, it.nID, text.GetString());
        }
    }
}

// The state answer of GetMenuState / CheckMenuItem for an action.
UINT StateOf(const QAction* a)
{
    UINT s = 0;
    if (!a->isEnabled())
        s |= MF_GRAYED;
    if (a->isChecked())
        s |= MF_CHECKED;
    if (a->isSeparator())
        s |= MF_SEPARATOR;
    return s;
}

// True when at least one enabled command item with this id exists at any depth, so a greyed
// duplicate elsewhere does not block the choice.
bool Enabled(QMenu* m, UINT nID)
{
    for (QAction* a : m->actions()) {
        if (a->menu() && Enabled(a->menu(), nID))
            return true;
        if (!a->menu() && !a->isSeparator() && a->data().toUInt() == nID && a->isEnabled())
            return true;
    }
    return false;
}

}  // namespace

// Registering an id again replaces its items in place. Menus already loaded keep their own actions
// and do not change.
void AfxRegisterMenuResource(UINT nIDResource, std::vector<AFX_MENU_ITEM> items) { MenuResources()[nIDResource] = std::move(items); }

const std::vector<AFX_MENU_ITEM>* AfxFindMenuResource(UINT nIDResource)
{
    const auto it = MenuResources().find(nIDResource);
    return it == MenuResources().end() ? nullptr : &it->second;
}

CMenu::CMenu() = default;

CMenu::~CMenu() { DestroyMenu(); }

QMenu* CMenu::GetQMenu() const { return Q(m_hMenu); }

BOOL CMenu::CreateMenu() { return CreatePopupMenu(); }

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = new QMenu;
    m_bOwner = TRUE;
    return TRUE;
}

// The resource is looked up before anything is created, so an unknown id leaves the object as it
// was. It also fails when a menu is already held, because CreatePopupMenu refuses to replace one.
BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const std::vector<AFX_MENU_ITEM>* items = AfxFindMenuResource(nIDResource);
    if (!items || !CreatePopupMenu())
        return FALSE;
    Fill(*this, *items);
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    // The cached wrappers point into the QMenu tree, so they go before the tree does. They were
    // attached, not created, and therefore delete nothing themselves.
    m_subMenus.clear();
    if (!m_hMenu)
        return FALSE;
    // An attached menu is only let go; a menu made by CreatePopupMenu is deleted.
    if (m_bOwner)
        delete Q(m_hMenu);
    m_hMenu = nullptr;
    m_bOwner = FALSE;
    return TRUE;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu || !hMenu)
        return FALSE;
    m_hMenu = hMenu;
    m_bOwner = FALSE;
    return TRUE;
}

// Gives up ownership along with the handle: a menu this object created is no longer deleted by it,
// and whoever takes the handle has to see to that.
HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_subMenus.clear();
    m_hMenu = nullptr;
    m_bOwner = FALSE;
    return h;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return InsertMenu(static_cast<UINT>(-1), nFlags | MF_BYPOSITION, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QMenu* m = GetQMenu();
    if (!m)
        return FALSE;
    QAction* before = nullptr;
    // A null before means append. With three items, position 1 inserts ahead of the second, while
    // position 3, an unknown command id or the -1 from AppendMenu adds at the end.
    if (nPosition != static_cast<UINT>(-1)) {
        before = (nFlags & MF_BYPOSITION) ? (nPosition < static_cast<UINT>(m->actions().size()) ? m->actions()[static_cast<int>(nPosition)] : nullptr)
                                          : Find(nPosition, MF_BYCOMMAND);
    }
    QAction* a = nullptr;
    if (nFlags & MF_SEPARATOR) {
        a = new QAction(m);
        a->setSeparator(true);
    } else if (nFlags & MF_POPUP) {
        QMenu* sub = Q(reinterpret_cast<HMENU>(nIDNewItem));
        if (!sub)
            return FALSE;
        sub->setTitle(ToQ(lpszNewItem));
        // A sub-menu is represented by its own menuAction, so no new QAction is made and the
        // sub-menu keeps its owner.
        a = sub->menuAction();
    } else {
        a = new QAction(ToQ(lpszNewItem), m);
        a->setData(static_cast<UINT>(nIDNewItem));
    }
    ApplyFlags(a, nFlags);
    m->insertAction(before, a);
    return TRUE;
}

// By position only this level counts, and an index past the end gives null. By command the search
// goes depth first in item order and returns the first match; separators and the entries that open
// sub-menus never match an id.
QAction* CMenu::Find(UINT nItem, UINT nFlags) const
{
    QMenu* m = GetQMenu();
    if (!m)
        return nullptr;
    const auto acts = m->actions();
    if (nFlags & MF_BYPOSITION)
        return nItem < static_cast<UINT>(acts.size()) ? acts[static_cast<int>(nItem)] : nullptr;
    // By command: here or in a sub-menu.
    for (QAction* a : acts) {
        if (a->menu()) {
            CMenu sub;
            sub.Attach(a->menu());
            QAction* f = sub.Find(nItem, nFlags);
            sub.Detach();
            if (f)
                return f;
        } else if (!a->isSeparator() && a->data().toUInt() == nItem) {
            return a;
        }
    }
    return nullptr;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    QAction* a = Find(nPosition, nFlags);
    if (!a)
        return FALSE;
    if (QMenu* sub = a->menu()) {
        delete sub;
        return TRUE;
    }
    delete a;
    return TRUE;
}

// Returns the same wrapper for the same sub-menu on repeated calls, so callers may compare or keep
// the pointer until this menu is destroyed or detached. A negative nPos becomes a huge unsigned
// index in Find and yields null.
CMenu* CMenu::GetSubMenu(int nPos) const
{
    QAction* a = Find(static_cast<UINT>(nPos), MF_BYPOSITION);
    if (!a || !a->menu())
        return nullptr;
    for (const auto& s : m_subMenus)
        if (s->GetQMenu() == a->menu())
            return s.get();
    auto sub = std::make_unique<CMenu>();
    sub->Attach(a->menu());
    m_subMenus.push_back(std::move(sub));
    return m_subMenus.back().get();
}

UINT CMenu::GetMenuItemCount() const { return GetQMenu() ? static_cast<UINT>(GetQMenu()->actions().size()) : static_cast<UINT>(-1); }

UINT CMenu::GetMenuItemID(int nPos) const
{
    QAction* a = Find(static_cast<UINT>(nPos), MF_BYPOSITION);
    if (!a)
        return 0;
    if (a->menu())
        return static_cast<UINT>(-1);
    return a->isSeparator() ? 0 : a->data().toUInt();
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    // nCheck carries both the lookup mode and the new state: 0x0408 means by position (0x0400) and
    // checked (0x0008). Only the position bit goes to Find.
    QAction* a = Find(nIDCheckItem, nCheck & MF_BYPOSITION);
    if (!a)
        return static_cast<UINT>(-1);
    const UINT old = a->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    // Only a checkable action shows a mark, so this comes first. Clearing the mark later leaves
    // the item checkable.
    a->setCheckable(true);
    a->setChecked(nCheck & MF_CHECKED);
    return old;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    QAction* a = Find(nIDEnableItem, nEnable & MF_BYPOSITION);
    if (!a)
        return static_cast<UINT>(-1);
    const UINT old = a->isEnabled() ? MF_ENABLED : MF_GRAYED;
    a->setEnabled(!(nEnable & (MF_GRAYED | MF_DISABLED)));
    return old;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    QAction* a = Find(nID, nFlags);
    return a ? StateOf(a) : static_cast<UINT>(-1);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    QAction* a = Find(nIDItem, nFlags);
    rString = a ? FromQ(a->text()) : CString();
    return rString.GetLength();
}

void CMenu::UpdateMenu(QMenu* pMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHandler)
{
    if (!pMenu || !pTarget)
        return;
    UINT index = 0;
    for (QAction* a : pMenu->actions()) {
        if (a->menu()) {
            UpdateMenu(a->menu(), pTarget, bDisableIfNoHandler);
            continue;
        }
        if (a->isSeparator())
            continue;
        CCmdUI ui;
        ui.m_nID = a->data().toUInt();
        // Counts command items only: command, separator, command gives the indexes 0 and 1.
        // Sub-menus start again from 0 in their own call.
        ui.m_nIndex = index++;
        ui.m_pOther = a;
        ui.DoUpdate(pTarget, bDisableIfNoHandler);
    }
}

UINT CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    QMenu* m = GetQMenu();
    if (!m || !pWnd)
        return 0;
    CCmdTarget* target = pWnd;
    BOOL bAuto = TRUE;
    // The route starts at pWnd if it is a frame, otherwise at its parent frame, and at pWnd itself
    // when there is none. Only a frame can switch off the disabling of unhandled ids, through
    // m_bAutoMenuEnable.
    if (auto* f = dynamic_cast<CFrameWnd*>(pWnd); f || (f = pWnd->GetParentFrame())) {
        target = f;
        bAuto = f->m_bAutoMenuEnable;
    }
    UpdateMenu(m, target, bAuto);
    // The owner is told before the menu shows and may update the items itself.
    pWnd->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(this), 0);
    UINT nID = 0;
    // An installed script replaces the visible menu entirely; if it has no menu answer queued,
    // nothing is chosen. On the offscreen platform exec is skipped too, since no user could close
    // the menu.
    if (CUiScript* s = CUiScript::GetCurrent()) {
        std::function<UINT(QMenu&)> fn;
        if (s->TakeMenu(fn))
            nID = fn(*m);
    } else if (QGuiApplication::platformName() != u"offscreen") {
        if (QAction* a = m->exec(QPoint(x, y)))
            nID = a->data().toUInt();
    }
    // Only an enabled item can be chosen.
    if (nID && !Enabled(m, nID))
        nID = 0;
    if (nFlags & TPM_RETURNCMD)
        return nID;
    if (nID)
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Accelerators

void AfxRegisterAccelerators(UINT nIDResource, std::vector<ACCEL> table) { AccelResources()[nIDResource] = std::move(table); }

HACCEL LoadAccelerators(HINSTANCE, UINT nIDResource)
{
    auto it = AccelResources().find(nIDResource);
    return it == AccelResources().end() ? nullptr : static_cast<HACCEL>(&it->second);
}

const std::vector<ACCEL>* AfxGetAccelerators(HACCEL hAccel) { return static_cast<const std::vector<ACCEL>*>(hAccel); }

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    const std::vector<ACCEL>* t = AfxGetAccelerators(hAccTable);
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!t || !w || !lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // Bit 29 of a key message's lParam is set while ALT is held.
    const bool alt = (lpMsg->lParam & (1 << 29)) != 0;
    for (const ACCEL& a : *t) {
        UINT key = a.key;
        // Character entries are folded to upper case to match the virtual-key code in wParam: 'a'
        // is 97, and 97 - 32 gives 65, the code of the A key.
        if (!(a.fVirt & FVIRTKEY) && key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
        // Modifiers must match exactly, not just be present: an entry for Ctrl+S does not fire on
        // Ctrl+Shift+S. The first matching entry wins.
        if (key == lpMsg->wParam && ((a.fVirt & FCONTROL) != 0) == ctrl && ((a.fVirt & FSHIFT) != 0) == shift &&
            ((a.fVirt & FALT) != 0) == alt) {
            // The 1 in the high word marks the command as coming from an accelerator, where menu
            // choices send 0. It is sent, not posted, so the handler has finished before TRUE is
            // returned.
            w->SendMessage(WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
            return TRUE;
        }
    }
    return FALSE;
}
