#pragma once
// The check list: a report list whose cells each have their own text, colours, bold flag,
// image and check box, under a flat header whose item images are the columns' check boxes.
// Ticking or clearing a cell tells the parent with the registered message
// "WM_FOPLISTCTRL_CHECKBOX_CLICKED" (wParam the row, lParam the column).
#include "commctrl.h"
#include "imagelist.h"

#include <vector>

class CDC;
class QWidget;

// The registered message, the same number for the whole run.
extern const UINT WM_FOPLISTCTRL_CHECKBOX_CLICKED;

constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_BITMAP = 0x2000;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_BITMAP = 0x0010;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr int LVIR_BOUNDS = 0;
constexpr int LVSIL_SMALL = 1;

// One header item as it is read for painting.
struct HDITEM {
    UINT mask = 0;
    int cxy = 0;
    CString strText;
    CBitmap* pBitmap = nullptr;
    int fmt = HDF_STRING;
    int iImage = 0;
};

// The flat header over the list's own header: per item an image at the left (from the header's
// image list), a bitmap at the right and the caption between them.
class CFOPHeaderCtrl : public CObject {
    DECLARE_DYNCREATE(CFOPHeaderCtrl)
public:
    CFOPHeaderCtrl();
    ~CFOPHeaderCtrl() override;

    // Takes over the header of the list's widget; FALSE when it has none.
    BOOL SubclassHeader(QWidget* pListWidget);
    BOOL IsAttached() const { return m_pHeader != nullptr; }

    int GetItemCount() const;
    BOOL GetItem(int nIndex, HDITEM* pItem) const;
    // The image index (HDI_IMAGE), bitmap (HDI_BITMAP) and format (HDI_FORMAT) of an item.
    BOOL SetItem(int nIndex, const HDITEM* pItem);
    // The item's rectangle in the header's client pixels.
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    // HDM_SETIMAGELIST: the image size is read from image 0.
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }
    int GetMargin() const { return m_nMargin; }
    void OnSysColorChange();
    void Invalidate();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
    virtual void DrawItemContent(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, const HDITEM& item);
    // A buffer over the paint DC for the client rectangle (1), or the paint DC itself (0).
    virtual int CreatePaintBuffer(CDC* pPaintDC, const CRect& rcClient, CDC** ppBuffer);
    // The whole header drawn into the DC.
    void Paint(CDC* pDC, const CRect& rcClient);

protected:
    class Painter;
    friend class Painter;
    struct ItemExtra {
        int iImage = 0;
        CBitmap* pBitmap = nullptr;
        int fmt = HDF_STRING;
    };
    std::vector<ItemExtra> m_items;
    QWidget* m_pHeader = nullptr;
    Painter* m_pPainter = nullptr;
    int m_nMargin = 6;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    COLORREF m_crHighlight;
    CImageList* m_pImageList = nullptr;
    void EnsureItems(int nCount) const;
};

// One cell of a row.
struct FOCheckListCell {
    int bEnabled = 1;   // read from cell 0: the whole row
    int bBold = 0;
    int nImage = -1;    // the list's small image, -1 for none
    COLORREF crText;
    COLORREF crBack;
    int nCheck = -1;    // -1 no check box, 0 clear, 1 ticked
    int nReserved = 0;
    FOCheckListCell();
};

class CFOCheckListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CFOCheckListCtrl)
public:
    CFOCheckListCtrl();
    ~CFOCheckListCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    virtual void PreSubclassWindow();
    BOOL DestroyWindow() override;

    int AddItem(int nRow, LPCTSTR lpszText);
    int InsertRow(int nRow, LPCTSTR lpszText, COLORREF crText, COLORREF crBack);
    int SetCellText(int nRow, int nCol, LPCTSTR lpszText);
    int SetCellCheck(int nRow, int nCol, int nState);
    BOOL DeleteItem(int nRow);
    void SelectItem(int nRow);
    int GetFirstSelected() const;
    int GetColumnCount() const;
    int GetHeaderCheck(int nCol) const;
    int SetHeaderCheck(int nCol, int nState);
    int CountCheckedRows(int nCol) const;
    // Client pixels of the item area; FALSE when out of range.
    BOOL GetCellRect(int nRow, int nCol, int nCode, CRect& rect) const;
    void RedrawCell(int nRow, int nCol);
    // The cell record, null out of range or for a row without records.
    FOCheckListCell* GetCell(int nRow, int nCol) const;
    // The row under the point of the item area, -1 for none.
    int RowAt(CPoint point) const;
    // The list's small images (LVSIL_SMALL).
    CImageList* SetImageList(CImageList* pImageList, int nImageList);
    CImageList* GetImageList(int nImageList) const { return nImageList == LVSIL_SMALL ? m_pSmallImages : nullptr; }
    CFOPHeaderCtrl& GetHeaderCtrl() { return m_header; }
    CImageList& GetHeaderImageList() { return m_imlHeader; }
    // The row height: the list font's height and 10.
    int GetRowHeight() const;

    // The mouse and the header, as the list's widget reports them. A press answers FALSE when
    // the list must not handle it any further (a disabled row).
    virtual BOOL OnCheckListButtonDown(UINT nFlags, CPoint point);
    virtual void OnColumnClick(int nCol);
    // One cell into the DC at the rectangle.
    virtual void DrawCell(CDC* pDC, int nRow, int nCol, const CRect& rcCell);
    // The empty list's text below the header.
    virtual void DrawEmptyText(CDC* pDC, const CRect& rcClient);
    void OnSysColorChange();

protected:
    void Attach();
    void UpdateHeaderCheck(int nCol);
    void SendCheckClicked(int nRow, int nCol);
    void FreeRows();
    void DrawCheckCell(CDC* pDC, const FOCheckListCell& cell, BOOL bEnabled, const CString& strText, const CRect& rc,
                       COLORREF crText, COLORREF crBack);
    void DrawImageTextCell(CDC* pDC, const FOCheckListCell* pCell, int nCol, const CString& strText, const CRect& rc,
                           COLORREF crText, COLORREF crBack);

    CFOPHeaderCtrl m_header;
    CImageList m_imlHeader;
    int m_bHeaderAttached = 0;
    COLORREF m_crWindow;
    CImageList* m_pSmallImages = nullptr;
    class Painter;
    friend class Painter;
    Painter* m_pPainter = nullptr;
};
