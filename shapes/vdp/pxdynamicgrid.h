#pragma once
// The dynamic table: a grid whose columns are named by a list of column mappings (a caption and
// a data field each). It shows the captions over striped preview rows; with fewer than two
// mappings six sample columns "A" to "F" with twelve numbered rows. With a record, a column
// mapped to a field shows the field's items ("|" between them), one a row.
#include "grid/fopnewgridshape.h"

#include <utility>
#include <vector>

// TRUE when the point lies in the normalised rectangle, edges included.
BOOL FOPtInNormalizedRect(int x, int y, const CRect& rect);

class CZelDynamicGridShape : public CFOPNewGridShape {
    DECLARE_SERIAL(CZelDynamicGridShape)
public:
    static constexpr int kTypeId = 627;
    static constexpr int kPreviewRows = 12;

    CZelDynamicGridShape();
    // The grid's copy, then the stored values, texts, header colour, line flags and mappings.
    CZelDynamicGridShape(const CZelDynamicGridShape& other);
    CZelDynamicGridShape& operator=(const CZelDynamicGridShape&) = delete;

    CFODrawShape* Copy() const override;
    // The grid's record, then the two stored values, the header colour, the stored text, the
    // line flags and the mappings. Reading keeps the stored columns.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Columns and preview rows from the mappings.
    void RebuildColumns() override;
    void RecalcLayout() override;
    // Header row, body and cell texts; no title band and no scroll bars.
    void DrawGrid(CDC* pDC) override;
    // Header cells in the header colour with their caption and lines.
    void DrawButton(CDC* pDC, int nIndex, const CRect& rect, BOOL bUp, int nKind) override;
    // The cells of the columns mapped to a field: the record's items, or empty in design.
    void FillRowsFromRecord();
    // Stripes, column colours and the grid lines the flags ask for.
    void DrawDynamicGrid(CDC* pDC);
    // Header (column resize near a column's right edge) and body areas; never a cell.
    FOPGridCell* HitTest(int x, int y, int& nArea, int& nCode, int& nColumn, int& nRow, BOOL bSelect) override;
    FOPGridCell* CellAtPoint(const CPoint&) override { return nullptr; }

    using Mapping = std::pair<CString, CString>;
    std::vector<Mapping> m_mappings;
    CString m_strStored;
    COLORREF m_crHeader = RGB(238, 242, 247);
    int m_nStored1 = 0;
    int m_nStored2 = -1;
    int m_bHorzLines = TRUE;
    int m_bVertLines = TRUE;
};
