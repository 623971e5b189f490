#pragma once
// Controls: child windows over Qt widgets that keep their ids and tell their parent about
// changes with WM_COMMAND (code, id) or WM_NOTIFY. Each class works on the widget of its
// window, so an object that takes over a dialog's control (SubclassDlgItem) drives it as is.
#include "wnd.h"

#include <vector>

class QWidget;

// Notification codes
constexpr int BN_DOUBLECLICKED = 5;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_UPDATE = 0x0400;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int TCN_SELCHANGE = -551;
// Tab control styles: tabs below (or, with TCS_VERTICAL, right of) the pages; left with
// TCS_VERTICAL alone.
constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_RIGHT = 0x0002;
constexpr DWORD TCS_VERTICAL = 0x0080;
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)

// Button styles and states
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr DWORD BS_ICON = 0x0040;
constexpr DWORD BS_FLAT = 0x8000;
constexpr DWORD BS_TYPEMASK = 0x000F;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;
// Edit, static, combo and list box styles
// A control's answer to WM_GETDLGCODE: the keys it takes from a dialog host.
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
// The text's "&" is shown as it is (else "&x" shows "x" and "&&" shows "&").
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;

// Item drawing of owner-drawn buttons (WM_DRAWITEM to the parent).
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* hDC = nullptr;
    RECT rcItem{};
    ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// The font of a control's widget as a LOGFONT: what an owner-drawn face is drawn in, as the
// control hands its font to its owner.
void AfxGetWidgetLogFont(const QWidget* pWidget, LOGFONT& lf);

// The window classes of dialog templates (as in resource scripts): "BUTTON", "EDIT", "STATIC",
// "COMBOBOX", "LISTBOX", "msctls_progress32", "SysTabControl32", "MFCGridCtrl", "SysListView32",
// "SysTreeView32", "SysDateTimePick32", "SysIPAddress32", "RichEdit20W". A new control object of the
// class, made by the caller's window (null for an unknown class).
CWnd* AfxNewControl(const CString& strClass, DWORD dwStyle);

class CButton;
// The radio buttons of the group pRadio is in: from the nearest WS_GROUP at or before it up to
// the next WS_GROUP, in creation order.
std::vector<CButton*> AfxGetRadioGroup(CWnd* pRadio);

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
    // Clicks the button as the user would (BN_CLICKED reaches the parent).
    void Click();
    // Owner-drawn buttons: the drawing of the item (the parent's WM_DRAWITEM by default).
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL CanUndo() const;
    BOOL Undo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void SetReadOnly(BOOL bReadOnly = TRUE);
    // 0 gives the largest limit; GetLimitText answers the limit in force (32767 at first).
    void LimitText(int nChars);
    UINT GetLimitText() const;
    int GetLineCount() const;
    // Space left and right of the text, in pixels.
    void SetMargins(UINT nLeft, UINT nRight);
    // Multi-line edits: with soft line breaks on, the window text ends each wrapped line with
    // "\r\r\n" (removed again when the text is set).
    BOOL FmtLines(BOOL bAddEOL);
    void ScrollCaret();

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

// A combo box or list box item's text and data.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    void GetLBText(int nIndex, CString& rString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem);
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    void GetText(int nIndex, CString& rString) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetRange32(int nLower, int nUpper);
    int SetPos(int nPos);
    int GetPos() const;
    int StepIt();
    int SetStep(int nStep);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    int m_nStep = 10;
};

struct NMHDR;
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    // With the image of that index of the tab's image list (its mask colour transparent).
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    // The images of the tabs (the caller keeps the list); the previous list.
    class CImageList* SetImageList(class CImageList* pImageList);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // Selects the tab without telling the parent; the old selection, -1 when out of range.
    int SetCurSel(int nItem);
    CString GetItemText(int nItem) const;
    BOOL SetItemText(int nItem, LPCTSTR lpszItem);
    // The tab's rectangle in the control's client area; FALSE when out of range.
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // The icon (AfxLoadIcon's handle, null for none) drawn at the size beside the caption.
    BOOL SetItemIcon(int nItem, HICON hIcon, CSize sizeIcon);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    class CImageList* m_pImageList = nullptr;
};
