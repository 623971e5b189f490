#pragma once
// A grid of rows and columns whose every cell is a shape of its own (an edit-box cell), held by
// reference, row after row. The grid lays its cells out evenly when created and stores them with
// itself.
#include "cstring.h"
#include "geometry.h"
#include "shape/focompositeshape.h"

#include <vector>

class CDC;
class CWnd;
class FOPPropertyValue;

// The options dialog "Grid Shape Options" as the grid sees it: it opens with the three check
// boxes set from the options and answers IDOK (1) when confirmed, the options then holding the
// boxes. The user interface installs it through FOGridOptionsRunnerHook().
class FOGridOptionsRunner {
public:
    virtual ~FOGridOptionsRunner() = default;
    virtual int RunGridOptions(CWnd* pParent, BOOL& bColumnHeader, BOOL& bRowHeader, BOOL& bGridLine) = 0;
};
FOGridOptionsRunner*& FOGridOptionsRunnerHook();

class CFOGridShape : public CFODrawPortsShape, public FODeepPropOps {
    DECLARE_SERIAL(CFOGridShape)
public:
    static constexpr int kTypeId = 42;
    // The class made for each cell when the grid lays out new cells.
    static constexpr const char* kCellClassName = "CFOGridCellObject";

    CFOGridShape();
    // The base part without ports, the options, and a copy of every cell.
    CFOGridShape(const CFOGridShape& other);
    CFOGridShape& operator=(const CFOGridShape&) = delete;
    ~CFOGridShape() override;

    CFODrawShape* Copy() const override;
    // The ports-shape part, the options, the counts, each cell as an object and the frame style.
    void Serialize(CArchive& ar) override;
    // A 4 x 4 grid in the rectangle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void SetModel(FOPageModelHooks* pModel) override;
    void SetView(FOCanvasHooks* pView) override;
    int PreparePropertyRefs() override;

    // ---- Geometry: every move, resize, turn and shear goes to the cells too
    // The outline is the cells' outlines; the grid's rectangle the union of theirs.
    void BuildOutlineArea(CFOArea* pArea) override;
    // The cells' bounds first.
    void UpdateBounds() override;
    void OffsetPosition(int dx, int dy) override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;
    // Only cells with frame handles turn.
    void RotateAround(double dAngle, double cx, double cy) override;
    void GetRotatedPoints(double dAngle, double cx, double cy) override;
    void SkewXAround(int nAngle, double x, double y) override;
    void GetSkewXPoints(int nAngle, double x, double y) override;
    void SkewYAround(int nAngle, double x, double y) override;
    void GetSkewYPoints(int nAngle, double x, double y) override;
    // Scales the grid from its bounds to the rectangle, then moves it there.
    void SetPosition(const CRect& rect) override;
    void TrackOffset(int dx, int dy) override;
    void ResetTrackPoints() override;
    // The union of the cells' track rectangles, normalised.
    void GetTrackBoundRect(CRect& rect) override;
    // The union of the cells' rectangles.
    void GetCurrentPointsRect(CRect& rect) override;
    void InternProperties() override;
    void RefreshFontSize(CDC* pDC) override;
    BOOL HitTestLabel(const CPoint& point) override;
    // The grid has no rotation handle.
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    int MoveVertex(int nIndex, int dx, int dy) override;
    void TrackSkew(const POINT* pFrom, const POINT* pTo) override;
    BOOL TrackVertex(int nIndex, int dx, int dy) override;
    // The point polygon with the composite frame pen and no brush.
    void DrawOutlineFrame(CDC* pDC) override;
    // Flat: plain grid lines and no cell frames; 3D: raised header cells and cell frames.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The dialog "Grid Shape Options".
    void EditCustomProperties() override;

    // The union of the cells' rectangles becomes the grid's rectangle and corner points.
    virtual void GetPointsBoundRect();
    // The frame styles 1 to 16 around a rectangle; 0 and others draw nothing.
    virtual void DrawCellFrame(CDC* pDC, const CRect& rect, int nStyle);
    virtual void DrawCornerCell(CDC* pDC);
    virtual void DrawHeaderRow(CDC* pDC);
    virtual void DrawHeaderColumn(CDC* pDC);
    virtual void DrawBodyCells(CDC* pDC);
    virtual void DrawGridLines(CDC* pDC);
    // The options as the dialog and the page's creation set them.
    void ApplyOptions(BOOL bColumnHeader, BOOL bRowHeader, BOOL bGridLine);

    // ---- Operations added by the grid
    // The grid in the rectangle with the numbers of rows and columns, cells laid out evenly.
    virtual void CreateGrid(const CRect& rect, int nRows, int nColumns, const CString& strCaption);
    // Releases every cell; answers the cell count.
    virtual int ReleaseCells();
    // Row and column of a cell index; both -1 outside 0 .. count - 1.
    virtual void IndexToCell(int nIndex, int& nRow, int& nColumn) const;
    // The index of a place; -1 when row or column is out of range.
    virtual int CellIndex(int nRow, int nColumn) const;
    // Row heights and column widths from the cells' bound rectangles; answers the cell count.
    virtual int UpdateSizesFromCells();
    virtual CFODrawShape* GetCellAt(int nRow, int nColumn) const;
    // The cell, or null for an index outside 0 .. count - 1.
    CFODrawShape* GetCell(int nIndex) const override;
    virtual int GetRowCount() const { return m_nRowCount; }
    virtual int GetColumnCount() const { return m_nColumnCount; }
    int GetCellCount() const override { return m_nCellCount; }
    // A property on every cell, then on the grid.
    virtual void SetPropValueAll(int nPropId, const FOPPropertyValue& value);
    // Every cell (nested composites and grids deeply), then the grid.
    void SetPropValueDeep(int nPropId, const FOPPropertyValue& value) override;
    virtual BOOL GetGridPropValue(int nPropId, FOPPropertyValue& value);
    // FALSE when there is no such cell.
    virtual BOOL GetCellPropValue(int nIndex, int nPropId, FOPPropertyValue& value);
    virtual BOOL SetCellPropValue(int nIndex, int nPropId, const FOPPropertyValue& value);
    virtual BOOL SetRowPropValue(int nRow, int nPropId, const FOPPropertyValue& value);
    virtual BOOL SetColumnPropValue(int nColumn, int nPropId, const FOPPropertyValue& value);

    // The first edit-box cell (in index order) whose area holds the point within the handle
    // size becomes the current cell; null when cells are not editable or none is hit.
    virtual CFODrawShape* HitTestEditCell(const CPoint& point);
    // The column whose right edge lies within 2 units of x in the header row; -1 for none.
    virtual int HitTestColumnDivider(int x, int y);

    // The current cell steps on; past the last cell -2.
    int NextCellIndex();
    int GetCurrentCell() const { return m_nCurrentCell; }
    void SetCurrentCell(int nIndex) { m_nCurrentCell = nIndex; }
    // Back colour of every cell of the top row (the corner included), of the left column.
    void SetColumnHeaderColor(COLORREF cr);
    void SetRowHeaderColor(COLORREF cr);

    int GetRowHeight(int nRow) const;
    int GetColumnWidth(int nColumn) const;
    BOOL IsCellsEditable() const { return m_bCellsEditable; }
    void SetCellsEditable(BOOL b) { m_bCellsEditable = b ? 1 : 0; }
    BOOL IsGridLines() const { return m_bGridLines; }
    void SetGridLines(BOOL b) { m_bGridLines = b ? 1 : 0; }
    BOOL IsShowRowHeader() const { return m_bShowRowHeader; }
    void SetShowRowHeader(BOOL b) { m_bShowRowHeader = b ? 1 : 0; }
    BOOL IsShowColumnHeader() const { return m_bShowColumnHeader; }
    void SetShowColumnHeader(BOOL b) { m_bShowColumnHeader = b ? 1 : 0; }
    int GetCellFrameStyle() const { return m_nCellFrameStyle; }
    void SetCellFrameStyle(int nStyle) { m_nCellFrameStyle = nStyle; }

protected:
    // New cells of the cell class (a plain draw shape while that class is not linked in),
    // laid out evenly in the rectangle.
    void LayoutNewCells(const CRect& rect);
    void DrawGridBody(CDC* pDC, BOOL bFlat);

    int m_nColumnCount = 0;
    int m_nRowCount = 0;
    int m_nCellCount = 0;
    std::vector<CFODrawShape*> m_cells;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_bGridLines = 0;
    int m_bShowRowHeader = 0;
    int m_bShowColumnHeader = 0;
    int m_bCellsEditable = 1;
    int m_nCurrentCell = -1;
    int m_nCellFrameStyle = 7;
};

// Registers the grid classes with the page's type-id factory, and the grid and table
// operations of the page's creation commands; safe to call more than once.
void FORegisterGridShapes();
void FOInstallGridCreateOps();
