// Shapes made from a dialog instead of a drag: the outline of a text as a fontwork shape, and a
// table of the chosen size.
#include "core/foviewcore.h"

#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fotextoutline.h"
#include "lines/fofontworkshape.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "table/fotableshape.h"
#include "uitypes.h"

#include <algorithm>

// Runs the dialog, turns the text into polygons, centres the new shape on the visible canvas and
// adds it as an undoable insertion. Cancelling, or having no model, leaves the page untouched.
void CFOViewCore::OnDrawFontwork()
{
    if (!m_pModel)
        return;
    FOPropDialogRun run;
    run.pParent = GetCanvasWnd();
    run.pView = this;
    run.pModel = m_pModel;
    if (FORunPropDialog(FO_PROPDLG_WORDART, run) != IDOK)
        return;
    const CString strText = run.values.GetString(FOWordArtKey(0));
    const CString strFace = run.values.GetString(P_ID_FONT_FACENAME);
    const int nSize = run.values.GetInt(P_ID_FONT_POINTSIZE);
    // The dialog delivers a weight, the outline call wants a flag. A missing weight counts as
    // FW_NORMAL (400) and gives FALSE; 600 also stays below FW_BOLD (700), while 700 and 900 give
    // TRUE.
    const BOOL bBold = run.values.GetInt(P_ID_FONT_WEIGHT, FW_NORMAL) >= FW_BOLD;
    const BOOL bItalic = run.values.GetBool(P_ID_FONT_ITALIC);

    FOPSimpleCompositePolygon outline(16, 16);
    {
        // The glyph outlines come from the font alone; any DC lends the font machinery.
        CImageDC dc(8, 8);
        const BYTE nItalic = bItalic ? 1 : 0;
        FOTextToPolygons(&dc, strText, outline, &nSize, strFace, &bBold, &nItalic);
    }
    // A text without any outline (blanks only) makes no shape.
    if (outline.GetCount() == 0)
        return;
    const FOPRect rcBound = outline.GetBoundRect();

    auto* pShape = new CFOPFontworkShape;
    // This reference keeps the shape alive until the Release at the end, as it is still used after
    // it was handed to the model.
    pShape->AddRef();
    pShape->ReplacePolygon(outline);

    CRect rcClient;
    GetCanvasClientRect(rcClient);
    POINT ptCentre{(rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2};
    // The centre is computed in device pixels and converted to logical coordinates, so the shape
    // lands in the middle of what is visible at the current scroll position and zoom.
    DPtoLPPoints(&ptCentre, 1);
    // Only x is moved back by half the width; y is the centre itself. With the centre at 500 and
    // an outline 200 wide, x becomes 400.
    const int x = ptCentre.x + static_cast<int>(-0.5 * rcBound.GetWidth());
    const int y = ptCentre.y;
    m_ptPasteAt = CPoint(x, y);
    pShape->OffsetPosition(x, y);

    m_pModel->InitNewShape(pShape);
    m_pModel->AddShapeWithUndo(pShape);

    if (CFOFontworkExtProp* pSettings = pShape->GetFontworkSettings()) {
        // The dialog's values go into a clone that SetProperty then installs; the settings object
        // the shape already had is not altered in place.
        auto* pCopy = static_cast<CFOFontworkExtProp*>(pSettings->Clone());
        pCopy->m_strLabel = strText;
        pCopy->m_strFaceName = strFace;
        pCopy->m_nSize = nSize;
        pCopy->m_bBold = bBold;
        pCopy->m_bItalic = bItalic;
        pShape->SetProperty(pCopy);
    }
    pShape->Release();
}

void CFOViewCore::OnInsertTable()
{
    if (!m_pModel)
        return;
    // These values go into AskTableLayout by pointer and come back as chosen; if it returns FALSE,
    // no table is made.
    int nColumns = 3, nRows = 5;
    BOOL bColumnHeader = FALSE, bRowHeader = FALSE, bGridLine = TRUE;
    if (!AskTableLayout(&nColumns, &nRows, &bColumnHeader, &bRowHeader, &bGridLine))
        return;
    // Columns of 30 points, at most ten across; rows of half that height.
    double dWidth = 30.0, dHeight = 30.0;
    m_pModel->ConvertToPixelsX(FO_UNIT_POINT, dWidth, 0);
    m_pModel->ConvertToPixelsX(FO_UNIT_POINT, dHeight, 1);
    const int w = FORound(dWidth), h = FORound(dHeight);
    // A column takes 2 * w up to a total of 20 * w, and a row half of h. With w and h both 40,
    // three columns and five rows give 240 by 100; from ten columns on the width stays 800.
    // Multiplying before halving keeps the odd pixel: 41 * 5 / 2 is 102, not 100.
    CRect rc(10, 10, 10 + std::min(2 * w * nColumns, 20 * w), 10 + (h * nRows) / 2);

    auto* pTable = new CFOPTableShape;
    pTable->AddRef();
    pTable->CreateInRect(&rc, &nRows, &nColumns, CString(u"Table"));
    const int nType = pTable->GetShapeType();
    // Caption and name are set directly while the table is not yet in the model, so they belong to
    // the inserted shape and make no undo steps of their own.
    pTable->SetCaption(m_pModel->MakeUniqueStemName(nType));
    pTable->SetPropString(P_ID_NAME, m_pModel->MakeUniqueShapeName(nType));
    m_pModel->InitNewShape(pTable);
    m_pModel->AddShapeWithUndo(pTable);
    InvalidateShape(pTable);
    pTable->Release();
}
