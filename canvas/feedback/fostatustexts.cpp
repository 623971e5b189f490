// The canvas's status-bar texts in the page's unit and the text of its tooltip window.
#include "core/foviewcore.h"
#include "feedback/fofeedback.h"

#include "cmdtarget.h"
#include "page/fodatamodel.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "support/foglobals.h"

namespace {

// "(Pos:" then "x, y unit" with two decimals in the page's unit.
void FbkFormatPair(CFODataModel* pModel, CString* pText, UINT nLeadId, int x, int y)
{
    if (!pText)
        return;
    // The conversion works in place and yields fractions, so the integers are copied to doubles
    // first. Without a model the raw numbers are printed with no unit: 12 and 5 with the built-in
    // position lead give "(Pos:12.00, 5.00 ".
    double dx = x, dy = y;
    CString strUnit;
    if (pModel) {
        pModel->ConvertFromUnit(dx, 0);
        pModel->ConvertFromUnit(dy, 1);
        pModel->GetUnitText(strUnit);
    }
    CString strPart;
    *pText = FOStatusString(nLeadId);
    strPart.Format(u"%.2f, ", dx);
    *pText += strPart;
    strPart.Format(u"%.2f ", dy);
    *pText += strPart;
    *pText += strUnit;
}

}  // namespace

// A string found in the resources wins; the built-in English texts step in only when loading
// fails, and an id outside these four then gives an empty string.
CString FOStatusString(UINT nId)
{
    CString strText;
    if (strText.LoadString(nId))
        return strText;
    switch (nId) {
    case IDS_FO_STATUS_CROSS: return CString(u"(Cross:");
    case IDS_FO_STATUS_POS: return CString(u"(Pos:");
    case IDS_FO_STATUS_SIZE: return CString(u"(W X H:");
    // This text is itself a format string: FormatSizeText passes it to Format with one int, so a
    // replacement in the resources must keep exactly one %d.
    case IDS_FO_STATUS_ANGLE: return CString(u"(Angle:  %d   )");
    default: return CString();
    }
}

void CFOViewCore::FormatPositionValue(CString* pText, int x, int y)
{
    FbkFormatPair(m_pModel, pText, IDS_FO_STATUS_POS, x, y);
}

void CFOViewCore::FormatSizeValue(CString* pText, int cx, int cy)
{
    FbkFormatPair(m_pModel, pText, IDS_FO_STATUS_SIZE, cx, cy);
}

void CFOViewCore::FormatCrossValue(CString* pText, int x, int y)
{
    FbkFormatPair(m_pModel, pText, IDS_FO_STATUS_CROSS, x, y);
}

// If either pointer is null the previous text stays, and the pane goes on showing it.
void CFOViewCore::FormatCursorText(const int* px, const int* py)
{
    if (px && py)
        FormatCrossValue(&m_strCrossText, *px, *py);
}

void CFOViewCore::FormatPositionText(const int* px, const int* py)
{
    if (px && py)
        FormatPositionValue(&m_strPositionText, *px, *py);
}

// A nonzero *pbAngle turns *pcx into the angle, printed as a whole number without unit conversion;
// 45 gives "(Angle:  45   )" with the built-in text. *pcy is then ignored, yet its pointer must
// still be non-null.
void CFOViewCore::FormatSizeText(const int* pcx, const int* pcy, const int* pbAngle)
{
    if (!pcx || !pcy || !pbAngle)
        return;
    if (*pbAngle == 0) {
        FormatSizeValue(&m_strSizeText, *pcx, *pcy);
        return;
    }
    m_strSizeText.Format(FOStatusString(IDS_FO_STATUS_ANGLE).GetString(), *pcx);
}

void CFOViewCore::OnUpdatePaneText(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetText(m_strCrossText.GetString());
}

void CFOViewCore::OnUpdatePanePosition(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetText(m_strPositionText.GetString());
}

void CFOViewCore::OnUpdatePaneSize(CCmdUI* pCmdUI)
{
    if (pCmdUI)
        pCmdUI->SetText(m_strSizeText.GetString());
}

// ---------------------------------------------------------------------------------------
// Tooltips: in design mode only icon handles have one; in run mode the shape under the point,
// from the second request over the same shape on.

BOOL CFOViewCore::GetToolTipText(const POINT* pClientPoint, FOToolTipRecord* pRecord)
{
    if (!pClientPoint || !pRecord || !m_pModel)
        return FALSE;
    if (m_pModel->IsDesignMode()) {
        if (!FOGetGlobalResources().m_bMarkPortsOption)
            return FALSE;
        // The first marker hit in list order wins. Icons are tested with the client point as it
        // came, while shapes below need it in logical units.
        for (int i = 0; i < static_cast<int>(m_portMarkers.GetCount()); ++i) {
            auto* pIcon = dynamic_cast<CFOIconHandle*>(m_portMarkers.GetHandle(i));
            if (!pIcon || !pIcon->HitTest(pClientPoint->x, pClientPoint->y))
                continue;
            FOGetVisualProxy()->GetMenuItemText(pRecord->strText, pIcon->GetIconId());
            pRecord->uFlags = 0;
            pRecord->rcTool = pIcon->GetRect();
            return TRUE;
        }
        return FALSE;
    }
    CPoint pt(*pClientPoint);
    DPtoLPPoints(&pt, 1);
    // Set before the hit test, so the record holds a blank text even when FALSE is returned below.
    pRecord->strText = u" ";
    CFODrawShape* pShape = m_pModel->HitTestShapes(pt);
    if (!pShape)
        return FALSE;
    const CRect rc = pShape->GetBoundRect();
    // The shape is remembered by its bounds, not its pointer: one that moved or was resized starts
    // over with a refused request, and a different shape with equal bounds counts as the same.
    // Empty canvas leaves the remembered rectangle as it is, so coming back to the same shape
    // answers at once.
    if (rc != m_rcToolTipShape) {
        m_rcToolTipShape = rc;
        return FALSE;
    }
    pRecord->strText = pShape->GetShapeName() + u"@" + FOGetShapeToolTip(pShape);
    pRecord->uFlags = 0;
    pRecord->rcTool = rc;
    return TRUE;
}
