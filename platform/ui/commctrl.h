#pragma once
// The common controls: list view (report), tree, date-time picker, IP address and rich edit.
// Like the other controls they keep their ids and notify their parent (WM_NOTIFY).
#include "controls.h"

class COleDateTime;

constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
constexpr UINT DTN_DATETIMECHANGE = static_cast<UINT>(-759);
constexpr UINT IPN_FIELDCHANGED = static_cast<UINT>(-860);
constexpr UINT EN_SELCHANGE = 0x0702;
constexpr int LVNI_ALL = 0x0000;
constexpr int LVNI_SELECTED = 0x0002;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
// Extended list view styles (grid lines and sub-item images are accepted and not drawn).
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
// List styles and the double click of an item (NMITEMACTIVATE, iItem -1 off the items).
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
};
class CImageList;
constexpr int LVSCW_AUTOSIZE = -1;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    int GetColumnCount() const;
    // cx LVSCW_AUTOSIZE fits the column to its heading and items.
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetItemCount() const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // The next item after nItem (-1: from the start) with the flags (LVNI_SELECTED), or -1.
    int GetNextItem(int nItem, int nFlags) const;
    BOOL SetItemState(int nItem, BOOL bSelected);
    int FindItemText(LPCTSTR lpszText) const;
    // LVS_EX_ styles; with check boxes every row (present and new) has one.
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const;
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE);
    BOOL GetCheck(int nItem) const;
    // The small images of the items (the list does not own them); an item shows image nImage.
    void SetSmallImageList(CImageList* pImages) { m_pSmallImages = pImages; }
    CImageList* GetSmallImageList() const { return m_pSmallImages; }
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    // The item's image, -1 for none.
    int GetItemImage(int nItem) const;

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;

private:
    CImageList* m_pSmallImages = nullptr;
};

using HTREEITEM = void*;
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(-0x10000));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(-0x0FFFE));
constexpr int TVSIL_NORMAL = 0;

// Tree styles, item states, hit-test flags and notifications.
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
constexpr UINT TVN_BEGINDRAG = static_cast<UINT>(-407);
constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(-7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(-8);
struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPARAM lParam = 0;
};
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag{};
};
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // An item that shows image nImage of the image list (nSelectedImage is taken as nImage).
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // The images of the items (not owned; TVSIL_NORMAL only); answers the previous list.
    CImageList* SetImageList(CImageList* pImages, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    // The item's image index, -1 for none.
    int GetItemImage(HTREEITEM hItem) const;
    // Every row this many pixels high (-1: the style's height); answers the previous height.
    SHORT SetItemHeight(SHORT cyHeight);
    SHORT GetItemHeight() const { return m_nItemHeight; }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    HTREEITEM GetRootItem() const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SelectItem(HTREEITEM hItem);
    HTREEITEM GetSelectedItem() const;
    BOOL Expand(HTREEITEM hItem, BOOL bExpand);
    BOOL IsExpanded(HTREEITEM hItem) const;
    BOOL DeleteItem(HTREEITEM hItem);
    UINT GetCount() const;
    // TVIS_SELECTED and TVIS_EXPANDED; several items may be selected at once.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // Selects or unselects many items in one selection change (runs of siblings as ranges).
    BOOL SetItemsSelected(const HTREEITEM* pItems, int nCount, BOOL bSelected);
    // Items whose parents are all expanded, from the top.
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    // Points and rectangles in pixels of the item area. The flags tell the part (TVHT_).
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // Opens the label editor on the item.
    BOOL EditLabel(HTREEITEM hItem);
    BOOL IsEditingLabel() const;
    // Makes the item current without changing which items are selected.
    BOOL SetCaretItem(HTREEITEM hItem);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
    // A TVN_SELCHANGED of the tree's own is offered here first; TRUE keeps it from the parent.
    virtual BOOL ReflectSelChanged() { return FALSE; }
    friend class CTreeCtrlAccess;

private:
    CImageList* m_pImages = nullptr;
    SHORT m_nItemHeight = -1;
};

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetTime(const COleDateTime& time);
    BOOL GetTime(COleDateTime& time) const;
    void SetFormat(LPCTSTR lpszFormat);  // Qt's date-time format ("yyyy-MM-dd HH:mm")

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetAddress(BYTE b0, BYTE b1, BYTE b2, BYTE b3);
    void SetAddress(DWORD dwAddress);
    // The number of fields that are filled in (0-4); unfilled fields read as 0.
    int GetAddress(BYTE& b0, BYTE& b1, BYTE& b2, BYTE& b3) const;
    int GetAddress(DWORD& dwAddress) const;
    BOOL IsBlank() const;
    void ClearAddress();

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};

// Character and paragraph formats of the rich edit.
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_STRIKEOUT = 0x00000008;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFE_BOLD = CFM_BOLD;
constexpr DWORD CFE_ITALIC = CFM_ITALIC;
constexpr DWORD CFE_UNDERLINE = CFM_UNDERLINE;
constexpr DWORD CFE_STRIKEOUT = CFM_STRIKEOUT;
struct CHARFORMAT {
    DWORD dwMask = 0;
    DWORD dwEffects = 0;
    LONG yHeight = 0;  // twips
    COLORREF crTextColor = 0;
    CString szFaceName;
};
constexpr DWORD PFM_ALIGNMENT = 0x00000008;
constexpr WORD PFA_LEFT = 1;
constexpr WORD PFA_RIGHT = 2;
constexpr WORD PFA_CENTER = 3;
struct PARAFORMAT {
    DWORD dwMask = 0;
    WORD wAlignment = PFA_LEFT;
};

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSel(long nStartChar, long nEndChar);
    void GetSel(long& nStartChar, long& nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    // The format of the selection (of the caret's next typing when nothing is selected).
    BOOL SetSelectionCharFormat(const CHARFORMAT& cf);
    DWORD GetSelectionCharFormat(CHARFORMAT& cf) const;
    BOOL SetParaFormat(const PARAFORMAT& pf);
    DWORD GetParaFormat(PARAFORMAT& pf) const;
    BOOL Undo();
    int GetTextLength() const;
    // The content as HTML (formatting included), and back.
    CString GetRichText() const;
    void SetRichText(const CString& strHtml);

protected:
    QWidget* NewWidget(QWidget* pParent, const CREATESTRUCT& cs) override;
};
