#pragma once
// What the page's grid and table creation commands ask of the grid and table families. The
// families install their operations when they register their classes; without them the shapes
// are made in the rectangle like any other.
#include "afxtypes.h"

class CFODrawShape;
class CRect;
class CString;

class FOGridCreateOps {
public:
    virtual ~FOGridCreateOps() = default;
    // The grid (CFOGridShape) with the rows and columns laid out in the rectangle.
    virtual void CreateGrid(CFODrawShape* pGrid, const CRect& rect, int nRows, int nColumns,
                            const CString& strCaption) = 0;
    // Grid-line style 7 (none) or 0 (solid) and the header flags; with a header flag the
    // cells of row 0 (column 0) take the colour as back colour.
    virtual void SetGridHeaders(CFODrawShape* pGrid, int nLineStyle, BOOL bColumnHeader, BOOL bRowHeader,
                                COLORREF crHeader) = 0;
    // The table (CFOPTableShape) with the rows and columns in the rectangle.
    virtual void CreateTable(CFODrawShape* pTable, const CRect& rect, int nRows, int nColumns,
                             const CString& strCaption) = 0;
    // The data grid (CFOPNewGridShape) in the rectangle: its columns and rows from the two values.
    virtual void CreateNewGrid(CFODrawShape* pGrid, const CRect& rect, int nColumns, int nRows,
                               const CString& strCaption) = 0;
};

// The installed operations, or null; installing answers the previous ones.
FOGridCreateOps* FOGetGridCreateOps();
FOGridCreateOps* FOSetGridCreateOps(FOGridCreateOps* pOps);
