#pragma once
// The list control drawn on a page: a dark header with the caption, an icon and two scroll
// arrows, then one row per item. Rows carry keys by which links of the diagram find their
// ports; the list scrolls by whole rows.
#include "coll.h"
#include "shape/fodrawportsshape.h"
#include "shape/fopagehooks.h"

class CDC;
class CFOListPortShape;

class CFOListItem : public CObject {
    DECLARE_SERIAL(CFOListItem)
public:
    CFOListItem() = default;
    // Everything but the drawn rectangle; the children are cloned.
    CFOListItem(const CFOListItem& other);
    CFOListItem& operator=(const CFOListItem& other);
    ~CFOListItem() override;

    virtual CFOListItem* Clone() const { return new CFOListItem(*this); }
    virtual void DrawNormal(CDC* pDC, BOOL bEditing);
    virtual void DrawSelected(CDC* pDC, BOOL bEditing);
    virtual void Draw(CDC* pDC, BOOL bEditing);
    // Children (always none), key, text, alignment, icon id and size, separator flag.
    void Serialize(CArchive& ar) override;

    int GetTextWidth(CDC* pDC, const CString& strText);
    // Cuts the text from the end until it fits with "..." after it; "..." when nothing fits.
    // A width of -1, or a text that fits, stays as it is.
    void FitTextWithEllipsis(CDC* pDC, CString& strText, int nWidth);

    int m_bSelected = 0;
    CRect m_rcItem;
    int m_nKey = 0;
    CString m_strText;
    COLORREF m_crText = 0;
    COLORREF m_crBack = 0x0080FF;
    int m_nAlign = 0;
    CObList m_listChildren;
    int m_nIconID = 29199;
    int m_nIconSize = 16;
    int m_bSeparator = 0;

protected:
    // The icon and the text of a row in the colour; the text rectangle starts after the icon.
    void DrawIconAndText(CDC* pDC, const CRect& rect, COLORREF crText);
    void DeleteChildren();
};

class CFOListCtrlShape : public CFODrawPortsShape, public FOListControlOps {
    DECLARE_SERIAL(CFOListCtrlShape)
public:
    static constexpr int kTypeId = 15;

    CFOListCtrlShape();
    CFOListCtrlShape(const CFOListCtrlShape& other);
    CFOListCtrlShape& operator=(const CFOListCtrlShape& other);
    ~CFOListCtrlShape() override;
    CFODrawShape* Copy() const override { return new CFOListCtrlShape(*this); }
    // The ports record, then the rows and the list settings (read from format 13 on).
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Rows from the lines of the text, keys 100, 101, ..., without ports.
    virtual void CreateWithItems(const CString& strItems, LPCRECT lpRect, CString strCaption);
    // A new ellipse port of the row at the end of the port list; side 1 left, 0 right.
    virtual CFOListPortShape* CreateRowPort(int nKey, BOOL bLeft);
    // A new port of the key on the top (or bottom) edge at the relative x position.
    virtual CFOListPortShape* CreateEdgePort(int nKey, BOOL bTop, double dRatioX);
    // The first end port of the key on that side; null when none.
    virtual CFOListPortShape* FindRowPort(int nKey, int nSide);
    // The first edge port of the key, top or bottom; null when none.
    virtual CFOListPortShape* FindEdgePort(int nKey);
    // Places every port for the bounding rectangle: row ports at their row's ends (hidden when
    // the row is scrolled out), edge ports 4 inside the top or bottom edge.
    virtual void LayoutRows(const CRect& rect);
    virtual CFOListPortShape* MakeEdgePort(int nKey, BOOL bTop, double dRatioX);
    virtual CFOListPortShape* GetOrCreateTopPort(int nKey, double dRatioX);
    virtual CFOListPortShape* GetOrCreateBottomPort(int nKey, double dRatioX);
    // Appends the row with the key and the asked row ports; the right port when made, else null.
    virtual CFOListPortShape* AddItemObject(CFOListItem* pItem, int nKey, BOOL bLeftPort, BOOL bRightPort);
    virtual CFOListItem* AddItem(int nKey, BOOL bLeftPort, BOOL bRightPort, const CString& strText);
    virtual CFOListItem* AddSeparator(int nKey);
    // The last row of the key and its row ports go; FALSE when no row has the key.
    virtual BOOL RemoveItem(int nKey);
    // The row ports of the key leave the port list; the row stays.
    virtual void RemoveRowPorts(int nKey);
    virtual CFOListPortShape* GetOrCreateLeftPort(int nKey);
    virtual CFOListPortShape* GetOrCreateRightPort(int nKey);
    virtual void SetItemText(int nKey, const CString& strText);
    // The first row of the key.
    virtual CFOListItem* FindItem(int nKey);
    // Every row and every port go.
    virtual void RemoveAllItems();
    // The last row whose hit rectangle holds the point becomes the only selected one.
    virtual CFOListItem* HitTestItem(CPoint pt);
    void SetSelectedItemText(const CString& strText) override;
    // The canvas's clicks: the scroll arrows scroll by a row, a row becomes the selected one.
    int HitTestListArrow(const CPoint& point) override;
    BOOL SelectItemAtPoint(const CPoint& point) override { return HitTestItem(point) != nullptr; }
    void SelectPrevious() override { ScrollUp(); }
    void SelectNext() override { ScrollDown(); }
    virtual BOOL HitTestScrollUp(const CPoint& pt);
    virtual BOOL HitTestScrollDown(const CPoint& pt);
    virtual void DrawScrollButtons(CDC* pDC, const CRect& rcHeader);

    CFOListItem* GetSelectedItem();
    int GetTopIndex() const { return m_nTopIndex; }
    void SetTopIndex(int nIndex);
    void ScrollDown();
    void ScrollUp();
    // The first line of the text (breaks at CR, LF, CR LF) is cut off into strLine; the break's
    // position, -1 when the text had none.
    static int SplitFirstLine(CString& strText, CString& strLine);
    int GetRowHeight();
    int GetRowSlotCount();

    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    // The draw shape's own geometry: the ports are placed again by the row layout instead.
    void Scale(double sx, double sy, double ox, double oy) override;
    void RotateAround(double dAngle, double cx, double cy) override;
    void OffsetPosition(int dx, int dy) override;
    void OnDraw(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    CString GetDrawText() override;
    DWORD GetEditCtrlStyle();
    int GetTextHorzAlign();

    int GetItemCount() const { return static_cast<int>(m_listItems.GetCount()); }
    CFOListItem* GetItemAt(int nIndex) const;
    const CRect& GetScrollUpRect() const { return m_rcScrollUp; }
    const CRect& GetScrollDownRect() const { return m_rcScrollDown; }

    CObList m_listItems;
    CFOListItem* m_pCurItem = nullptr;
    int m_nRowHeight = 15;
    int m_nTopIndex = 0;
    CRect m_rcScrollUp;
    CRect m_rcScrollDown;
    int m_nIconID = 29189;
    int m_nIconSize = 16;
    int m_bGridLines = 0;

protected:
    void DeleteItems();
    void DrawList(CDC* pDC);
    BOOL IsEditingRow();

    // A list port of the row at the top-left corner, not yet in the port list.
    CFOListPortShape* NewListPort(int nKey, BOOL bLeft);
    CFOListPortShape* AdoptListPort(CFOListPortShape* pPort);
    void TakeOutPort(CFOListPortShape* pPort);
};
