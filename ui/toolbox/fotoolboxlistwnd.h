#pragma once
// The template gallery's thumbnail list: a scrolling grid of cells, one per template file,
// each the file's first-page thumbnail (or the item's icon on a framed sheet) over its title.
// The mouse and the arrow keys select cells; the owner opens the selected file.
#include "bitmap/foimageicon.h"
#include "wnd.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class CBitmap;
class CFOToolBoxListWnd;

// A cell of the list.
class CFOModelBoxItem : public CObject {
    DECLARE_SERIAL(CFOModelBoxItem)
public:
    CFOModelBoxItem();
    ~CFOModelBoxItem() override;

    // A device bitmap of the icon for the owner's DC; its top-left pixel is drawn transparent.
    virtual void AttachWindow(CWnd* pWnd);
    // The thumbnail of the item's file through the visual proxy; TRUE when it holds pixels. A
    // file that gave none is not read again until its size or time changes.
    virtual BOOL LoadPreview(CFOBitmap* pBitmap, int nWidth, int nHeight, COLORREF crBack);
    virtual void Draw(CDC* pDC, const BOOL* pbIconMode);
    virtual void DrawSelection(CDC* pDC, const BOOL* pbFocus);
    BOOL SetIconFromResource(UINT nIDIcon, COLORREF crTransparent);

    CFOImageIcon m_icon;
    CString m_strTitle;
    COLORREF m_crIconTransparent = RGB(255, 255, 255);
    CRect m_rcItem;
    BOOL m_bSelected = FALSE;
    CBitmap* m_pIconBitmap = nullptr;  // owned
    CWnd* m_pOwner = nullptr;
    int m_nIconWidth = 32, m_nIconHeight = 32;
    BOOL m_bHot = FALSE;
    CString m_strPath;
    COLORREF m_crIconKey = 0;

private:
    // The file's size and time when its preview last failed.
    BOOL m_bPreviewFailed = FALSE;
    std::int64_t m_nFailedSize = -1, m_nFailedTime = -1;
};

// Thumbnails by item, most recently used first, within a budget of pixel bytes.
class FOModelPreviewCache {
public:
    static constexpr std::size_t kCapacity = 4000000;
    ~FOModelPreviewCache();
    // A copy of the bitmap; one of the capacity or more is not kept.
    void Insert(CFOModelBoxItem* pItem, const CFOBitmap& bitmap);
    // The item's thumbnail, now the most recent; null when none.
    CFOBitmap* Lookup(CFOModelBoxItem* pItem);
    // The item's thumbnail as a device bitmap stretched to nWidth x nHeight for the DC, made
    // once and kept with the entry until the size changes; null when the item has none.
    CBitmap* GetDrawnImage(CFOModelBoxItem* pItem, CDC* pDC, int nWidth, int nHeight);
    std::size_t GetUsed() const { return m_nUsed; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        CFOModelBoxItem* pItem;
        std::unique_ptr<CFOBitmap> pBitmap;
        std::size_t nSize;
        std::unique_ptr<CBitmap> pDrawn;  // the thumbnail as last drawn
        CSize sizeDrawn;
    };
    std::list<Entry> m_entries;  // the most recent first
    std::unordered_map<CFOModelBoxItem*, std::list<Entry>::iterator> m_index;
    std::size_t m_nUsed = 0;
};

class CFOToolBoxListWnd : public CWnd {
    DECLARE_DYNAMIC(CFOToolBoxListWnd)
public:
    static constexpr int kSpacing = 20;

    CFOToolBoxListWnd();
    ~CFOToolBoxListWnd() override;

    // A child window with a client edge; the list adds its style bit 0x200.
    virtual BOOL CreateList(DWORD dwStyle, DWORD dwExStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                            LPVOID lpParam = nullptr);
    virtual BOOL CreateList(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // A new item with the list's icon, appended; a selection moves to it, none stays none.
    virtual CFOModelBoxItem* AddItem();
    virtual void RemoveAllItems();
    virtual void Refresh(BOOL bScrollToEnd);
    // A mouse action selected the item.
    virtual void OnSelectItem(CFOModelBoxItem* pItem) { (void)pItem; }
    virtual void LayoutItems();
    virtual void UpdateScrollBars(BOOL bScrollToEnd);
    virtual void EnsureVisible(CFOModelBoxItem* pItem, BOOL bFlag);

    // The first item whose cell holds the point, or null.
    CFOModelBoxItem* HitTestItem(CPoint point) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CFOModelBoxItem* GetItem(int nIndex) const;
    CFOModelBoxItem* GetSelectedItem() const;
    CFOModelBoxItem* GetHotItem() const;
    int GetColumns() const { return m_nColumns; }
    // Half of what is left of the width beside the columns.
    int GetLeftMargin();
    int GetLineHeight();
    int GetItemWidth() const { return m_nItemWidth; }
    int GetItemHeight() const { return m_nItemHeight; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetBackColor(COLORREF cr);
    void SetContextMenuFlag(BOOL bFlag) { m_bContextMenu = bFlag; }
    BOOL GetContextMenuFlag() const { return m_bContextMenu; }
    BOOL HasFocusFlag() const { return m_bHasFocus; }
    FOModelPreviewCache* GetPreviewCache() const { return m_pCache.get(); }

    // Alt+Backspace posts command 57643 (with Shift 57644) to the list and is consumed.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;

    // The paint pipeline: a buffer over the client area (the paint DC itself when none can be
    // made), the background, then the cells inside the clip box.
    virtual BOOL CreateDrawDC(CDC* pPaintDC, CDC** ppDrawDC, const CRect& rcClient);
    virtual void OnDraw(CDC* pDC);
    virtual void DrawItems(CDC* pDC, const CRect& rcClip);
    virtual void PrepareDC(CDC* pDC);
    virtual void DrawClipped(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);
    virtual CFont* CreateListFont();

    void RepaintItem(CFOModelBoxItem* pItem);
    void SelectItem(CFOModelBoxItem* pItem, BOOL bNotify);

    std::vector<std::unique_ptr<CFOModelBoxItem>> m_items;
    int m_nColumns = 1;
    int m_nScrollBarWidth;
    int m_nItemWidth, m_nItemHeight;
    int m_nSpacing = kSpacing;
    COLORREF m_crBack;
    CWnd* m_pParent = nullptr;
    CString m_strFontFace;
    int m_nFontHeight = 12;
    COLORREF m_crText = 0;
    int m_nFontWeight = 400;
    BOOL m_bItalic = FALSE, m_bUnderline = FALSE, m_bStrikeOut = FALSE;
    CFont* m_pFont = nullptr;  // for one paint
    BOOL m_bContextMenu = TRUE;
    CRect m_rcLayout;
    BOOL m_bTracking = FALSE;
    std::unique_ptr<FOModelPreviewCache> m_pCache;
    BOOL m_bHasFocus = FALSE;
    BOOL m_bUpdatingBars = FALSE;  // showing the bar resizes the client area
};

// Shows or hides a dialog's control when it has one.
void FOShowDlgItem(CWnd* pDialog, UINT nID, int nCmdShow);
