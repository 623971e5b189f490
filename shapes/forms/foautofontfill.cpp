/*
 * Stretches one line of text to its box by trial: measure the text, change the font, measure
 * again. DrawBody fills the shape, has FitFont search the font, draws the line with it and then
 * places the in-place control. The fitted text, box size and font stay in the shape between draws.
 * The height found is written to the font-height property when the outline is next built, so
 * drawing affects what a later outline build stores.
 */
#include "forms/foautofontfill.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"

#include <algorithm>
#include <climits>
#include <new>

IMPLEMENT_SERIAL(CFOAutoFontFillShape, CFOEditBoxShape, 0)

namespace {

CFODrawShape* AutoFillNew() { return new CFOAutoFontFillShape; }

// A height held within +-INT_MAX: at the end of the range a step changes nothing, which ends
// the search however tall the box.
LONG AutoFillHeld(long long h) { return static_cast<LONG>(std::clamp<long long>(h, -INT_MAX, INT_MAX)); }

// A sixth of the height, truncated, away from 0 for heights up to 0, toward 0 above.
LONG AutoFillHeighten(LONG h) { return AutoFillHeld(h <= 0 ? 1LL * h + h / 6 : 1LL * h - h / 6); }
// Near zero the step vanishes: for heights from -5 to 5 a sixth truncates to 0. Going up and back
// is not exact: -60 heightens to -70, which lowers to -59.
LONG AutoFillLower(LONG h) { return AutoFillHeld(h <= 0 ? 1LL * h - h / 6 : 1LL * h + h / 6); }

}  // namespace

void FORegisterAutoFontFillShape() { FORegisterShapeCreator(CFOAutoFontFillShape::kTypeId, &AutoFillNew); }

CFOAutoFontFillShape::CFOAutoFontFillShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(FALSE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    EmptyCache();
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
}

CFOAutoFontFillShape::CFOAutoFontFillShape(const CFOAutoFontFillShape& other) : CFOEditBoxShape(other)
{
    SetFrameHandles(FALSE);
    EmptyCache();
}

// A failed allocation of the object gives null here, not an exception, so callers must test the
// result.
CFODrawShape* CFOAutoFontFillShape::Copy() const { return new (std::nothrow) CFOAutoFontFillShape(*this); }

void CFOAutoFontFillShape::EmptyCache()
{
    // m_lfFit keeps its old content, but a cached size of 0 by 0 makes DrawBody fit again before
    // it draws text.
    m_strFitText.Empty();
    m_nFitWidth = m_nFitHeight = 0;
    m_nFitFontHeight = 0;
}

void CFOAutoFontFillShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsLoading())
        EmptyCache();
}

CSize CFOAutoFontFillShape::MeasureText(CDC* pDC, const CString& strText, const LOGFONT* pFont)
{
    return FOMeasureOneLine(pDC, strText, pFont);
}

LOGFONT* CFOAutoFontFillShape::FitFont(LOGFONT* pOut, CDC* pDC, const CString& strText, const LOGFONT* pStart,
                                       const RECT* pBox)
{
    LOGFONT lf{};
    CRect box;
    // When the set-up fails no search is run: lf goes to pOut as it stands, and m_nFitFontHeight
    // keeps its earlier value.
    if (FOAutoFontSetOut(*this, lf, box, strText, pStart, pBox)) {
        const LONG W = box.right - box.left, H = box.bottom - box.top;
        const FOFontExtent measure = [&](const LOGFONT& f) { return MeasureText(pDC, strText, &f); };
        int s = 2;
        if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
            pPage->ConvertFromBaseUnit(s);
        CSize e = measure(lf);
        FORunFontSteps(lf, e, measure, [W](const LOGFONT&, const CSize& z) { return z.cx < W; },
                       [s](LOGFONT& f) { f.lfWidth += s; }, 101);
        // The width pass comes first, and e carries the last measured size on. A higher font can
        // also measure wider, so the width is tested again after both passes.
        FORunFontSteps(lf, e, measure, [H](const LOGFONT&, const CSize& z) { return z.cy < H; },
                       [](LOGFONT& f) { f.lfHeight = AutoFillHeighten(f.lfHeight); });
        if (e.cx > W) {
            lf.lfWidth -= 2;
            e = measure(lf);
        }
        if (e.cy > H) {
            lf.lfHeight = AutoFillLower(lf.lfHeight);
            measure(lf);
        }
        m_nFitFontHeight = lf.lfHeight;
    }
    if (pOut)
        *pOut = lf;
    return pOut;
}

void CFOAutoFontFillShape::DrawInplaceArea(CDC* pDC, BOOL)
{
    if (!m_pControl)
        return;
    CRect r = GetBoundRect();
    r.NormalizeRect();
    DrawInplaceControl(pDC, CRect(r.left + 2, r.top + 2, r.right - 2, r.bottom));
}

void CFOAutoFontFillShape::DrawBody(CDC* pDC, BOOL bFlat)
{
    if (!pDC)
        return;
    COLORREF crBack = RGB(255, 255, 255), crPattern = 0;
    int nBrush = 1;
    GetPropColor(crBack, P_ID_BK_COLOR);
    GetPropColor(crPattern, P_ID_PATTERNCOLOR);
    GetPropInt(nBrush, P_ID_BURSHTYPE);
    if (GetPointCount() > 0)
        FillPolygon(pDC, GetPointArray(), GetPointCount(), crBack, crPattern, nBrush);
    CRect box = GetBoundRect();
    if (!bFlat && box.Width() == 0 && box.Height() == 0)
        return;
    const CString strText = GetDrawText();
    box.DeflateRect(2, 2);
    // The size compared and stored is that of the deflated box. A stored 0 by 0 stands for no fit
    // yet.
    if (strText != m_strFitText || box.Width() != m_nFitWidth || box.Height() != m_nFitHeight || !strText.IsEmpty() ||
        (m_nFitWidth == 0 && m_nFitHeight == 0)) {
        FitFont(&m_lfFit, pDC, strText, nullptr, nullptr);
        m_strFitText = strText;
        m_nFitWidth = box.Width();
        m_nFitHeight = box.Height();
    }
    FODrawFittedLine(*this, pDC, strText, box, m_lfFit);
    DrawInplaceArea(pDC, !bFlat);
}

void CFOAutoFontFillShape::OnDrawFlat(CDC* pDC) { DrawBody(pDC, TRUE); }

void CFOAutoFontFillShape::OnDraw3d(CDC* pDC) { DrawBody(pDC, FALSE); }

void CFOAutoFontFillShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are renewed first, as the body and the editor placement both read the bounding
    // rectangle.
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    if (GetPropLabelShow() && GetWithLabel() && m_pInplaceEdit && CanEditLabel())
        CalcEditRect(pDC, GetBoundRect(), GetDrawText(), nullptr);
    RestoreDrawDCAlias(pDC);
}

void CFOAutoFontFillShape::BuildOutlineArea(CFOArea* pArea)
{
    CFOEditBoxShape::BuildOutlineArea(pArea);
    // 0 means that no fit has been made since construction, copying or loading; the property then
    // keeps its own height.
    if (m_nFitFontHeight != 0)
        SetPropInt(P_ID_FONT_HEIGHT, m_nFitFontHeight);
}
