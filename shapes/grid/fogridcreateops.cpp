// The grid and table creation operations the page's creation commands call.
#include "grid/fogridshape.h"
#include "grid/fopnewgridshape.h"
#include "page/fogridcreateops.h"
#include "table/fotableshape.h"

namespace {

class GridCreateOps : public FOGridCreateOps {
public:
    void CreateGrid(CFODrawShape* pShape, const CRect& rect, int nRows, int nColumns,
                    const CString& strCaption) override
    {
        if (auto* pGrid = dynamic_cast<CFOGridShape*>(pShape))
            pGrid->CreateGrid(rect, nRows, nColumns, strCaption);
        else if (pShape)
            pShape->Create(rect, strCaption);
    }

    void SetGridHeaders(CFODrawShape* pShape, int nLineStyle, BOOL bColumnHeader, BOOL bRowHeader,
                        COLORREF crHeader) override
    {
        auto* pGrid = dynamic_cast<CFOGridShape*>(pShape);
        if (!pGrid)
            return;
        // With grid lines (style 0) every cell has its frame (7), as the grid's options dialog
        // sets it; the flat drawing draws its own lines whatever the style.
        pGrid->SetCellFrameStyle(nLineStyle == 0 ? 7 : 0);
        pGrid->SetGridLines(FALSE);
        pGrid->SetShowColumnHeader(bColumnHeader);
        pGrid->SetShowRowHeader(bRowHeader);
        // The cells the grid draws raised for a header take its colour, as the options dialog
        // colours them: the header row is the top row, the header column the left one.
        if (bRowHeader)
            pGrid->SetColumnHeaderColor(crHeader);
        if (bColumnHeader)
            pGrid->SetRowHeaderColor(crHeader);
    }

    void CreateTable(CFODrawShape* pShape, const CRect& rect, int nRows, int nColumns,
                     const CString& strCaption) override
    {
        CRect rc(rect);
        if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape))
            pTable->CreateInRect(&rc, &nRows, &nColumns, strCaption);
        else if (pShape)
            pShape->Create(rect, strCaption);
    }

    // Text columns A, B, C ... sharing the width, and the rows.
    void CreateNewGrid(CFODrawShape* pShape, const CRect& rect, int nColumns, int nRows,
                       const CString& strCaption) override
    {
        auto* pGrid = dynamic_cast<CFOPNewGridShape*>(pShape);
        if (!pGrid) {
            if (pShape)
                pShape->Create(rect, strCaption);
            return;
        }
        std::vector<FOPGridColumnDesc> columns;
        const int nCount = std::max(0, nColumns);
        const int nWidth = nCount > 0 ? std::max(1, rect.Width() / nCount) : 0;
        for (int i = 0; i < nCount; ++i) {
            CString strTitle;
            strTitle.Format(u"%c", static_cast<int>(u'A' + i % 26));
            columns.push_back({FOP_GRID_TEXT, strTitle, nWidth, 0});
        }
        pGrid->CreateWithColumns(rect, strCaption, columns, std::max(0, nRows));
    }
};

GridCreateOps g_gridCreateOps;

}  // namespace

void FOInstallGridCreateOps()
{
    FOSetGridCreateOps(&g_gridCreateOps);
}
