/*
 * Stretches one line of text to its box by trial: a font's width and height are changed by 1 at a
 * time and the text is measured again after each step. FOAutoFontSetOut chooses the start font and
 * the box, FORunFontSteps runs one direction of the search, and FitFontToBox chains four such
 * runs. Drawing goes through OnDrawFlat, which searches only when its cached text and box size no
 * longer match, then hands the kept font to FODrawFittedLine. The fitted height is also kept apart
 * from the font, and BuildOutlineArea writes it back to the shape's properties.
 */
#include "figures/foautofontshape.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "geometry/foarea.h"
#include "page/fofactory.h"
#include "property/fopropids.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

FO_IMPLEMENT_FIGURE(CFOAutoFontTextShape, CFORectShape, 0)

namespace {

CFODrawShape* AutoFontNewText() { return new CFOAutoFontTextShape; }

bool AutoFontSame(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof(LOGFONT)) == 0; }

// Guards the addition against overflow: 0x7FFFFFFD still becomes 0x7FFFFFFF, while larger values
// come back as they are.
LONG AutoFontPlus2(LONG n) { return n >= 0x7FFFFFFE ? n : n + 2; }

}  // namespace

void FORegisterAutoFontTextShape() { FORegisterShapeCreator(CFOAutoFontTextShape::kTypeId, &AutoFontNewText); }

// On entry extent must already be the measure of lf. The two stay a matching pair at every exit,
// so the next run can start from them without measuring again.
void FORunFontSteps(LOGFONT& lf, CSize& extent, const FOFontExtent& measure,
                    const std::function<bool(const LOGFONT&, const CSize&)>& more,
                    const std::function<void(LOGFONT&)>& step, int nMaxSteps, int nPlateau)
{
    int nSame = 0;
    for (int i = 0; i < nMaxSteps && more(lf, extent); ++i) {
        const LOGFONT before = lf;
        step(lf);
        if (AutoFontSame(before, lf))
            return;
        const CSize next = measure(lf);
        // Counts unchanged steps in a row; one step that changes the extent sets the count back to
        // 0.
        nSame = next == extent ? nSame + 1 : 0;
        extent = next;
        if (nPlateau > 0 && nSame >= nPlateau)
            return;
    }
}

int FOFontFitPlateau(CDC* pDC)
{
    if (!pDC)
        return kFontFitPlateau;
    // Converting 1024 units rather than 1 keeps the ratio readable on a zoomed-out DC. If 1024
    // units become 256 pixels, a pixel covers 4 units and the result is 8 * 4 = 32 steps. The axis
    // with fewer pixels decides, and the division rounds up.
    constexpr int kProbe = 1024;
    CSize size(kProbe, kProbe);
    pDC->LPtoDP(&size);
    const long long nPixels = std::max<long long>(1, std::min(std::llabs(size.cx), std::llabs(size.cy)));
    const long long nUnits = std::min<long long>((kProbe + nPixels - 1) / nPixels, kProbe);
    return kFontFitPlateau * static_cast<int>(std::max<long long>(1, nUnits));
}

// Without a DC the result is 2 by 2 for whatever font is given.
CSize FOMeasureOneLine(CDC* pDC, const CString& strText, const LOGFONT* pFont)
{
    CSize size(0, 0);
    if (pDC) {
        CFont font;
        CFont* pOld = nullptr;
        if (pFont && font.CreateFontIndirect(pFont))
            pOld = pDC->SelectObject(&font);
        CDC* pAttrib = pDC->GetAttribDC() ? pDC->GetAttribDC() : pDC;
        pAttrib->GetTextExtentPoint32(strText.GetString(), strText.GetLength(), &size);
        // The old font goes back before the local CFont is destroyed, since a GDI font must not be
        // deleted while a DC has it selected.
        if (pOld)
            pDC->SelectObject(pOld);
    }
    return CSize(AutoFontPlus2(size.cx), AutoFontPlus2(size.cy));
}

LOGFONT FOAutoFontStart(CFODrawShape& shape)
{
    LOGFONT lf{};
    if (CFont* pFont = shape.GetDrawFont(nullptr)) {
        pFont->GetObject(sizeof(LOGFONT), &lf);
        lf.lfHeight = -12;
        lf.lfWidth = 12;
    }
    return lf;
}

BOOL FOAutoFontSetOut(CFODrawShape& shape, LOGFONT& lf, CRect& box, const CString& strText, const LOGFONT* pStart,
                      const RECT* pBox)
{
    // Set before either early return, so the caller has a font even when there is nothing to
    // search.
    lf = pStart ? *pStart : FOAutoFontStart(shape);
    if (strText.IsEmpty())
        return FALSE;
    box = pBox ? CRect(*pBox) : shape.GetBoundRect();
    if (!pBox)
        box.DeflateRect(2, 2);
    // Tests the four coordinates, not the size. An empty box elsewhere, such as (5, 5, 5, 5), is
    // still searched and drives the font down to its least width and height.
    if (box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0) {
        lf.lfWidth = lf.lfHeight = 0;
        return FALSE;
    }
    return TRUE;
}

void FODrawFittedLine(CFODrawShape& shape, CDC* pDC, const CString& strText, CRect& box, const LOGFONT& lf)
{
    // The preset 1 is what centres the text when the property is absent; values other than 1 and 2
    // align left.
    int nHorz = 1;
    shape.GetPropInt(nHorz, P_ID_TEXT_HORZ);
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | (nHorz == 1 ? DT_CENTER : nHorz == 2 ? DT_RIGHT : DT_LEFT);
    CFont font;
    CFont* pOld = font.CreateFontIndirect(&lf) ? pDC->SelectObject(&font) : nullptr;
    shape.DrawLabelText(pDC, strText, &box, nFormat);
    if (pOld)
        pDC->SelectObject(pOld);
}

// ---- The shape

CFOAutoFontTextShape::CFOAutoFontTextShape()
{
    SetShapeType(kTypeId);
    SetFrameHandles(FALSE);
    SetPropBool(P_ID_ROTATEPROTECT, TRUE);
    EmptyCache();
    SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
}

CFOAutoFontTextShape::CFOAutoFontTextShape(const CFOAutoFontTextShape& other) : CFORectShape(other)
{
    SetFrameHandles(FALSE);
    EmptyCache();
}

// Zero width and height mark the cache as empty, because OnDrawFlat accepts no match while both
// are 0. The font in m_lfFit is left alone and is overwritten by the next search.
void CFOAutoFontTextShape::EmptyCache()
{
    m_strFitText.Empty();
    m_nFitWidth = m_nFitHeight = 0;
    m_nFitFontHeight = 0;
}

void CFOAutoFontTextShape::Serialize(CArchive& ar)
{
    CFORectShape::Serialize(ar);
    if (ar.IsLoading())
        EmptyCache();
}

void CFOAutoFontTextShape::Create(const CRect& rect, const CString& strCaption) { CFORectShape::Create(rect, strCaption); }

CSize CFOAutoFontTextShape::MeasureTextExtent(CDC* pDC, const CString& strText, const LOGFONT* pFont)
{
    return FOMeasureOneLine(pDC, strText, pFont);
}

LOGFONT* CFOAutoFontTextShape::FitFontToBox(LOGFONT* pOut, CDC* pDC, const CString& strText, const LOGFONT* pStart,
                                            const RECT* pBox)
{
    LOGFONT lf{};
    CRect box;
    if (FOAutoFontSetOut(*this, lf, box, strText, pStart, pBox)) {
        // Growing stops at the first extent that reaches the box, which may overshoot; the
        // shrinking runs then step back. With a width of 100 and extents of 98 and 103 for
        // neighbouring fonts, growing ends at 103 and shrinking returns to 98. Growing must
        // therefore come first.
        const LONG W = box.Width(), H = box.Height();
        const FOFontExtent measure = [&](const LOGFONT& f) { return MeasureTextExtent(pDC, strText, &f); };
        const int nPlateau = FOFontFitPlateau(pDC);
        CSize e = measure(lf);
        FORunFontSteps(lf, e, measure, [W](const LOGFONT&, const CSize& s) { return s.cx < W; },
                       [](LOGFONT& f) { f.lfWidth += 1; }, kFontFitStepLimit, nPlateau);
        // Heights below 1 step downwards, so -12 goes to -13 and a negative lfHeight keeps its
        // sign while its magnitude grows.
        FORunFontSteps(lf, e, measure, [H](const LOGFONT&, const CSize& s) { return s.cy < H; },
                       [](LOGFONT& f) { f.lfHeight += f.lfHeight < 1 ? -1 : 1; }, kFontFitStepLimit, nPlateau);
        // Shrinking ends at the least width and height of its own.
        FORunFontSteps(lf, e, measure, [W](const LOGFONT& f, const CSize& s) { return s.cx > W && f.lfWidth >= 2; },
                       [](LOGFONT& f) { f.lfWidth -= 1; }, kFontFitStepLimit, 0);
        // The plateau is 0 here because an unchanged extent is no reason to stop while the text is
        // still too high; the magnitude limit ends the run at 3.
        FORunFontSteps(lf, e, measure,
                       [H](const LOGFONT& f, const CSize& s) { return s.cy > H && std::abs(f.lfHeight) > 3; },
                       [](LOGFONT& f) { f.lfHeight += f.lfHeight < 1 ? 1 : -1; }, kFontFitStepLimit, 0);
        m_nFitFontHeight = lf.lfHeight;
    }
    if (pOut)
        *pOut = lf;
    return pOut;
}

void CFOAutoFontTextShape::OnDrawFlat(CDC* pDC)
{
    if (!pDC)
        return;
    if (GetPointCount() > 0)
        FillPolygon(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
    const CString strText = GetDrawText();
    CRect box = GetBoundRect();
    box.DeflateRect(2, 2);
    // A box whose width and height are both 0 never counts as cached and is fitted at each draw.
    const bool bCached = strText == m_strFitText && box.Width() == m_nFitWidth && box.Height() == m_nFitHeight &&
                         (m_nFitWidth != 0 || m_nFitHeight != 0);
    if (!bCached) {
        m_strFitText = strText;
        m_nFitWidth = box.Width();
        m_nFitHeight = box.Height();
        FitFontToBox(&m_lfFit, pDC, strText, nullptr, nullptr);
    }
    FODrawFittedLine(*this, pDC, strText, box, m_lfFit);
}

void CFOAutoFontTextShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // OnDrawFlat and the edit rectangle both work from the bound rectangle, so stale bounds are
    // renewed before either is used.
    if (IsBoundsStale())
        UpdateBounds();
    DrawShadowAndBody(pDC);
    if (GetPropLabelShow() && m_pInplaceEdit && CanEditLabel())
        CalcEditRect(pDC, GetBoundRect(), GetCaptionText(), nullptr);
    RestoreDrawDCAlias(pDC);
}

void CFOAutoFontTextShape::BuildOutlineArea(CFOArea* pArea)
{
    CFORectShape::BuildOutlineArea(pArea);
    // A height of 0 means that no search has left a result yet, and the property keeps its value.
    // The number is written with its sign, for example -15.
    if (m_nFitFontHeight != 0)
        SetPropInt(P_ID_FONT_HEIGHT, m_nFitFontHeight);
}
