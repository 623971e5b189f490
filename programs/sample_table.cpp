/*
 * Builds a table shape of three rows and two columns, puts labels on the left and bracketed field
 * texts on the right, and hands it to the page.
 */
#include "sample_table.h"

#include "page/extabmodel.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"

namespace {

struct SampleCell {
    int nRow, nCol;
    const char16_t* pszText;
};

}  // namespace

bool AddSampleTable(CExtTabModel* pPage)
{
    auto* pTable = new CFOPTableShape;
    // This reference is the function's own; both exits after the table is built give it back with
    // Release.
    pTable->AddRef();
    CArray<int, int> widths, heights;
    for (int w : {96, 152})
        widths.Add(w);
    for (int i = 0; i < 3; ++i)
        heights.Add(22);
    // The sizes add up to 96 + 152 = 248 across and 3 * 22 = 66 down.
    pTable->CreateFromSizes(CPoint(360, 196), widths, heights, CString());
    const SampleCell cells[] = {
        {0, 0, u"Order"},  {0, 1, u"[Order]"}, {1, 0, u"Amount"},
        {1, 1, u"[Amount] EUR"}, {2, 0, u"Ship to"}, {2, 1, u"[City], [Country]"},
    };
    for (const SampleCell& c : cells) {
        CFOPTableCell* pCell = pTable->GetCell(c.nRow, c.nCol);
        // The cell positions above must stay within the two widths and three heights.
        if (!pCell) {
            pTable->Release();
            return false;
        }
        pCell->SetCellText(c.pszText);
        pCell->SetFontName(u"Arial");
        const float fSize = 10.0f;
        pCell->SetFontPointSize(&fSize, nullptr);
        pCell->m_nHorzAlign = c.nCol == 0 ? 0 : 2;
        pCell->m_bWordWrap = FALSE;
        if (c.nCol == 0) {
            pCell->SetFillColor(RGB(232, 238, 248));
            pCell->SetFontWeight(700);
        }
    }
    const bool bAdded = pPage->AddShape(pTable) != FALSE;
    pTable->Release();
    return bAdded;
}
