#pragma once
// Command targets and their tables: commands and command ranges, update handlers, plain and
// registered messages and control notifications, looked up from the class to its bases.
#include "cstring.h"
#include "object.h"
#include "uitypes.h"

class CCmdTarget;
class CCmdUI;

// What a table entry's thunk is called with.
struct AFX_CALLARGS {
    UINT nID = 0;
    int nCode = 0;
    void* pExtra = nullptr;  // CCmdUI* for updates, NMHDR* for notifications
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT* pResult = nullptr;
};

enum class AfxEntryKind { Command, CommandEx, CommandRange, Update, UpdateRange, Message, Registered, Notify, Control };

struct AFX_MSGMAP_ENTRY {
    AfxEntryKind kind;
    UINT nMessage;      // WM_COMMAND, WM_NOTIFY, or the message of Message entries
    int nCode;          // notification code
    UINT nID;
    UINT nLastID;
    const UINT* pnRegistered;  // the variable holding a registered message number
    BOOL (*pfn)(CCmdTarget* pTarget, const AFX_CALLARGS& args);
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
    int nCount;
};

// Filled by OnCmdMsg instead of calling when a caller only asks whether a handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command (nCode CN_COMMAND), an update (CN_UPDATE_COMMAND_UI, pExtra the
    // CCmdUI) or a notification through this target's table. With pHandlerInfo only asks.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Wait cursor while a long step runs (nCode 1 begin, -1 end, 0 restore).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // The first entry of the table chain that handles a message (Message and Registered
    // entries), or null.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;
};

// The state of one command's user interface item (menu item, tool button) while it is asked.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    void* m_pOther = nullptr;  // the item's own object (a QAction), or null
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target; with bDisableIfNoHndler an id that nobody handles is shown disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // What the handlers set (for items without an object of their own, and for tests).
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bTextSet = FALSE;
    CString m_strText;
};

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;  \
                                                       \
private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                    \
    {                                                                                  \
        using ThisClass = theClass;                                                    \
        using TheBaseClass = baseClass;                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                \
    {AfxEntryKind::Message, 0, 0, 0, 0, nullptr, nullptr}                                                \
    }                                                                                                    \
    ;                                                                                                    \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0],         \
                                          static_cast<int>(sizeof(_messageEntries) / sizeof(_messageEntries[0])) - 1}; \
    return &messageMap;                                                                                  \
    }

// void fn()
#define ON_COMMAND(id, memberFxn)                                                                  \
    {AfxEntryKind::Command, WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr, [](CCmdTarget* t, const AFX_CALLARGS&) -> BOOL {                                      \
         (static_cast<ThisClass*>(t)->*(memberFxn))();                                             \
         return TRUE;                                                                              \
     }},
// BOOL fn(UINT id): FALSE lets the command go on to the next target.
#define ON_COMMAND_EX(id, memberFxn)                                                                 \
    {AfxEntryKind::CommandEx, WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                                      \
         return (static_cast<ThisClass*>(t)->*(memberFxn))(a.nID);                                   \
     }},
// void fn(UINT id)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                            \
    {AfxEntryKind::CommandRange, WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), \
     nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                                             \
         (static_cast<ThisClass*>(t)->*(memberFxn))(a.nID);                                                 \
         return TRUE;                                                                                       \
     }},
// void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                 \
    {AfxEntryKind::Update, WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(id), \
     nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                                              \
         (static_cast<ThisClass*>(t)->*(memberFxn))(static_cast<CCmdUI*>(a.pExtra));                         \
         return TRUE;                                                                                        \
     }},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                       \
    {AfxEntryKind::UpdateRange, WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id),       \
     static_cast<UINT>(idLast), nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {      \
         (static_cast<ThisClass*>(t)->*(memberFxn))(static_cast<CCmdUI*>(a.pExtra));             \
         return TRUE;                                                                            \
     }},
// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                          \
    {AfxEntryKind::Message, static_cast<UINT>(message), 0, 0, 0, nullptr,                      \
     [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                                          \
         *a.pResult = (static_cast<ThisClass*>(t)->*(memberFxn))(a.wParam, a.lParam);           \
         return TRUE;                                                                           \
     }},
// The message number is read from the variable when a message arrives.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                      \
    {AfxEntryKind::Registered, 0, 0, 0, 0, &(nMessageVariable),                                \
     [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                                          \
         *a.pResult = (static_cast<ThisClass*>(t)->*(memberFxn))(a.wParam, a.lParam);           \
         return TRUE;                                                                           \
     }},
// void fn(NMHDR*, LRESULT*)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                          \
    {AfxEntryKind::Notify, WM_NOTIFY, static_cast<int>(wNotifyCode), static_cast<UINT>(id),           \
     static_cast<UINT>(id), nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                 \
         (static_cast<ThisClass*>(t)->*(memberFxn))(static_cast<NMHDR*>(a.pExtra), a.pResult);         \
         return TRUE;                                                                                  \
     }},
// void fn(): a control's WM_COMMAND notification (BN_CLICKED, EN_CHANGE, ...)
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                    \
    {AfxEntryKind::Control, WM_COMMAND, static_cast<int>(wNotifyCode), static_cast<UINT>(id),    \
     static_cast<UINT>(id), nullptr, [](CCmdTarget* t, const AFX_CALLARGS&) -> BOOL {              \
         (static_cast<ThisClass*>(t)->*(memberFxn))();                                            \
         return TRUE;                                                                             \
     }},
constexpr int BN_CLICKED = 0;
constexpr int EN_CHANGE = 0x0300;
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// Window messages reach the CWnd's virtual handlers (OnLButtonDown, OnPaint, ...) without
// entries; these keep tables written in the usual form compiling.
#define ON_WM_CREATE()
#define ON_WM_DESTROY()
#define ON_WM_SIZE()
#define ON_WM_MOVE()
#define ON_WM_PAINT()
#define ON_WM_ERASEBKGND()
#define ON_WM_SETFOCUS()
#define ON_WM_KILLFOCUS()
#define ON_WM_LBUTTONDOWN()
#define ON_WM_LBUTTONUP()
#define ON_WM_LBUTTONDBLCLK()
#define ON_WM_RBUTTONDOWN()
#define ON_WM_RBUTTONUP()
#define ON_WM_RBUTTONDBLCLK()
#define ON_WM_MBUTTONDOWN()
#define ON_WM_MBUTTONUP()
#define ON_WM_MBUTTONDBLCLK()
#define ON_WM_MOUSEMOVE()
#define ON_WM_MOUSEWHEEL()
#define ON_WM_MOUSEHWHEEL()
#define ON_WM_KEYDOWN()
#define ON_WM_KEYUP()
#define ON_WM_CHAR()
#define ON_WM_SYSKEYDOWN()
#define ON_WM_SYSKEYUP()
#define ON_WM_SYSCHAR()
#define ON_WM_CONTEXTMENU()
#define ON_WM_SETCURSOR()
#define ON_WM_TIMER()
#define ON_WM_CAPTURECHANGED()
#define ON_WM_CANCELMODE()
#define ON_WM_HSCROLL()
#define ON_WM_VSCROLL()
#define ON_WM_CLOSE()
#define ON_WM_SHOWWINDOW()
#define ON_WM_DROPFILES()
#define ON_WM_CTLCOLOR()
