// Drawing a page: the in-view marking of its shapes, the shapes themselves, the background
// band, the design marks (tab-order numbers, data-field tags) and bitmaps of the page.
#include "page/fodatamodel.h"

#include "dc.h"
#include "dc/fopreviewdc.h"
#include "gdiobj.h"
#include "geom/folinerect.h"
#include "page/fobandshape.h"
#include "page/foformprops.h"
#include "page/foshapestrings.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

#include <algorithm>
#include <vector>

namespace {

// The most characters a data-field tag shows before it is shortened.
constexpr int kMaxTagChars = 15;

// The UTF-16 units of the first kMaxTagChars characters, a surrogate pair counting as one.
int TagPrefixUnits(const CString& str)
{
    // The loop stops at whichever comes first, 15 characters or the end of the string, so a
    // shorter or empty string returns its own length. Fourteen letters followed by one surrogate
    // pair give 16 units, and cutting there never splits the pair.
    const int nLength = str.GetLength();
    int nUnits = 0;
    for (int nChars = 0; nChars < kMaxTagChars && nUnits < nLength; ++nChars) {
        // The length test comes before the read of the second unit, so a high surrogate at the
        // very end counts as a single unit.
        const bool bPair = str[nUnits] >= 0xD800 && str[nUnits] <= 0xDBFF && nUnits + 1 < nLength &&
                           str[nUnits + 1] >= 0xDC00 && str[nUnits + 1] <= 0xDFFF;
        nUnits += bPair ? 2 : 1;
    }
    return nUnits;
}

// The marker value in either the right or the bottom edge is enough to make a rectangle unset.
bool IsSet(const RECT& r) { return r.right != FOP_RECT_EMPTY && r.bottom != FOP_RECT_EMPTY; }

// Overlap in x and in y, edges included; an unset kit rectangle meets nothing.
bool Meets(const RECT& a, const RECT& b)
{
    return IsSet(a) && IsSet(b) &&
           FORectsOverlap(a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom);
}

// The cast is unchecked, so a list passed here must hold CFODrawShape objects. A null entry stays
// null, which is why the loops test the result.
CFODrawShape* ShapeOf(const FOPContainer& list, ULONG i) { return static_cast<CFODrawShape*>(list.GetObject(i)); }

// Printing DCs leave out the print-protected shapes.
bool SkipWhenPrinting(CDC* pDC, CFODrawShape* pShape) { return pDC->IsPrinting() && pShape->IsPrintProtect(); }

CFont* KitMarkFont()
{
    // The font stays owned by the global resources. The result is null when neither font exists,
    // so callers select it, and later restore the old one, only when they got one.
    FOGlobalResources& g = FOGetGlobalResources();
    return g.m_fontSmall ? g.m_fontSmall.get() : g.m_fontGUI.get();
}

// The drawing rectangle R of a pass narrowed to the update rectangle and tested against the
// in-view bounds; FALSE when nothing is to be drawn.
bool ClipToPass(CRect& r, const FOPRect& update, int bRebuild, const FOPRect& inView)
{
    // This test runs first so that the intersection below cannot turn inside out: with R spanning
    // 0 to 100 and an update of 60 to 200, x narrows to 60 to 100.
    if (!Meets(r, update))
        return false;
    const bool bPoint = update.right == update.left && update.top == update.bottom;
    // A pending rebuild or an update rectangle shrunk to a point leaves R at its full size. R is
    // changed in place, and callers go on to test their shapes against the narrowed value.
    if (!bRebuild && !bPoint) {
        r = CRect(std::max(r.left, update.left), std::max(r.top, update.top), std::min(r.right, update.right),
                  std::min(r.bottom, update.bottom));
    }
    return Meets(r, inView);
}

}  // namespace

CRect CFODataModel::NormalizeRect(const CRect& rect)
{
    // Works on a copy and swaps each axis separately: (50, 10, 20, 40) becomes (20, 10, 50, 40).
    CRect r = rect;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

CFOFormProperties* CFODataModel::GetFormPropertiesObject(int) { return GetFormProperties(); }

void CFODataModel::DrawShapes(CDC* pDC, const CRect& rcUpdate)
{
    if (!pDC || m_visibleList.IsEmpty() || rcUpdate.IsRectEmpty())
        return;
    CRect r = rcUpdate;
    if (!ClipToPass(r, m_rcUpdate, m_bRebuildRequest, GetShapesBoundRect()))
        return;
    // Walks the visible list and draws only shapes whose in-view flag is set, so the marking has
    // to happen before this pass.
    const ULONG n = m_visibleList.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_visibleList, i);
        if (!pShape || !pShape->IsNewShape() || !Meets(pShape->GetNormalRect(), r))
            continue;
        if (!SkipWhenPrinting(pDC, pShape))
            pShape->OnDraw(pDC);
    }
}

void CFODataModel::DrawAfterShapes(CDC*, const CRect&) {}

void CFODataModel::MarkShapesInUpdateRect()
{
    // Marking happens once per request: the flag is cleared at the end, and further calls return
    // here until it is set again. CollectVisibleShapes tests the same flag, so it does no marking
    // of its own after this has run.
    if (m_shapes.IsEmpty() || !m_bRebuildRequest)
        return;
    m_bVisibleStale = 1;
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_shapes, i);
        if (!pShape)
            continue;
        pShape->SetNewShape(0);
        pShape->SetDrawingRect(m_rcUpdate);
        if (Meets(pShape->GetNormalRect(), m_rcUpdate))
            pShape->SetNewShape(1);
    }
    InvalidateBounds();
    m_bRebuildRequest = 0;
}

// The rectangle argument is not used; shapes are tested against m_rcCollect, which must be current
// before the call. RenderToBitmapObject therefore calls SetCollectRect first.
void CFODataModel::CollectVisibleShapes(const CRect&)
{
    // With no shapes on the page the list is still validated and the request consumed, but the
    // shapes of the band are not marked.
    if (m_shapes.IsEmpty()) {
        if (m_bRebuildRequest)
            m_bVisibleStale = 1;
        ValidateShapeList();
        m_bRebuildRequest = 0;
        return;
    }
    if (m_bRebuildRequest) {
        m_bVisibleStale = 1;
        // Unlike MarkShapesInUpdateRect, this also requires the shape to be visible. The flag is
        // cleared first, so a shape that has left the rectangle loses its old mark.
        auto mark = [this](CFODrawShape* pShape) {
            pShape->SetNewShape(0);
            pShape->SetDrawingRect(m_rcCollect);
            if (Meets(pShape->GetNormalRect(), m_rcCollect) && pShape->IsVisible())
                pShape->SetNewShape(1);
        };
        if (m_pMasterBand)
            for (int i = 0; i < m_pMasterBand->GetShapeCount(); ++i)
                if (CFODrawShape* pShape = m_pMasterBand->GetShapeAt(i))
                    mark(pShape);
        const ULONG n = m_shapes.GetCount();
        for (ULONG i = 0; i < n; ++i)
            if (CFODrawShape* pShape = ShapeOf(m_shapes, i)) {
                mark(pShape);
                // Only the page's own shapes are attached to the model here; the band is given its
                // model in DrawMasterBand.
                pShape->SetModel(this);
            }
        // The in-view bounds follow the new flags.
        InvalidateBounds();
        m_bRebuildRequest = 0;
    }
    // Runs whether or not a rebuild was pending, and after the marking, so that it sees the new
    // flags and the stale mark.
    ValidateShapeList();
}

void CFODataModel::DrawBoundFieldTags(CDC* pDC, const CRect& rect)
{
    const CFOFormProperties* pForm = GetFormProperties();
    if (!pDC || !pForm || !pForm->m_bDesignMode || pDC->IsPrinting() || m_visibleList.IsEmpty())
        return;
    CRect r = rect;
    if (!ClipToPass(r, m_rcUpdate, m_bRebuildRequest, GetShapesBoundRect()))
        return;

    struct Tag {
        CPoint anchor;
        CString strName;
    };
    // Anchors are gathered in device coordinates while the caller's mapping mode is still active.
    // Converting them after the switch to MM_TEXT below would give wrong positions.
    std::vector<Tag> tags;
    const ULONG n = m_visibleList.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_visibleList, i);
        if (!pShape || !pShape->IsNewShape())
            continue;
        int nBind = 0;
        if (!pShape->GetPropInt(nBind, P_ID_EXT_BIND_DATA) || nBind == 0)
            continue;
        // A shape being edited in place gets no tag.
        if (pShape->GetInplaceEditor() || !Meets(pShape->GetNormalRect(), r))
            continue;
        const CRect rcBound = pShape->GetBoundRect();
        CPoint anchor(rcBound.right - 2, rcBound.top + 2);
        pDC->LPtoDP(&anchor);
        tags.push_back({anchor, FOGetDbFieldName(pShape)});
    }

    if (!tags.empty()) {
        // From here to RestoreDC one logical unit is one device pixel, so the tag offsets keep
        // their pixel size whatever the mapping or zoom of the page.
        const int nSaved = pDC->SaveDC();
        pDC->SetMapMode(MM_TEXT);
        pDC->SetViewportOrg(0, 0);
        pDC->SetWindowOrg(0, 0);
        pDC->SetBkMode(TRANSPARENT);
        CFont* pFont = KitMarkFont();
        CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
        const COLORREF crOld = pDC->SetTextColor(RGB(255, 0, 0));
        for (const Tag& tag : tags) {
            if (tag.strName.IsEmpty())
                continue;
            CString strText = tag.strName;
            if (const int nUnits = TagPrefixUnits(strText); nUnits < strText.GetLength())
                strText = strText.Left(nUnits) + u"...";
            const CSize extent = pDC->GetTextExtent(strText);
            const int x = tag.anchor.x, y = tag.anchor.y;
            // The tag lies to the left of the anchor, with 4 pixels beside the text and 2 above
            // and below. For an anchor at (200, 50) and text of 60 by 12, the box is (130, 50,
            // 198, 66) and the text starts at (134, 52).
            const CRect rcTag(x - extent.cx - 10, y, x - 2, y + extent.cy + 4);
            pDC->ExtTextOut(x - extent.cx - 6, y + 2, ETO_CLIPPED, &rcTag, strText, nullptr);
        }
        pDC->SetTextColor(crOld);
        if (pOldFont)
            pDC->SelectObject(pOldFont);
        pDC->RestoreDC(nSaved);
    }
    // Reached even when no tag was found, but the early returns above leave the request pending.
    // Until it is cleared, ClipToPass does not narrow the rectangle of a pass.
    m_bRebuildRequest = 0;
}

void CFODataModel::DrawPanShapes(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return;
    // Goes through the full shape list and ignores the in-view flags and the update rectangle;
    // only the pan property and the given rectangle decide.
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_shapes, i);
        if (!pShape || !pShape->GetPropPanShow() || !Meets(pShape->GetNormalRect(), rect))
            continue;
        if (!SkipWhenPrinting(pDC, pShape))
            pShape->OnDraw(pDC);
    }
}

int CFODataModel::DrawShapesInRectPrint(CDC* pDC, const CRect& rect)
{
    // The result is the model's shape count, not the number of shapes drawn, and it is the same on
    // the early return.
    const int nShapes = GetShapeCount();
    if (!pDC || rect.IsRectEmpty())
        return nShapes;
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_shapes, i);
        if (!pShape)
            continue;
        // The rectangle is put in order before it grows, because inflating a flipped one would
        // shrink it. With a margin of 5, a shape starting at x = 204 is still drawn for a
        // rectangle ending at 200, since its left edge becomes 199.
        CRect r = NormalizeRect(pShape->GetNormalRect());
        const int nMargin = pShape->GetExtraMargin();
        r.InflateRect(nMargin, nMargin);
        if (!Meets(r, rect))
            continue;
        if (!SkipWhenPrinting(pDC, pShape))
            pShape->OnDraw(pDC);
    }
    return nShapes;
}

int CFODataModel::DrawVisibleShapes(CDC* pDC)
{
    const int nShapes = GetShapeCount();
    if (!pDC)
        return nShapes;
    const CRect rcCanvas = GetExtentRect();
    const ULONG n = m_shapes.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_shapes, i);
        if (!pShape || !pShape->IsVisible())
            continue;
        // Each shape is given the whole canvas as its drawing rectangle, and the in-view flags are
        // not consulted. The new rectangle stays on the shape after the call.
        pShape->SetDrawingRect(rcCanvas);
        if (!SkipWhenPrinting(pDC, pShape))
            pShape->OnDraw(pDC);
    }
    return nShapes;
}

// The result is not a count of marks: it is 0 when there is nothing to draw, the printing state on
// a printing DC, and otherwise the previous background mode.
int CFODataModel::DrawTabOrderMarks(CDC* pDC, const CRect& rect)
{
    if (!pDC)
        return 0;
    if (pDC->IsPrinting())
        return pDC->IsPrinting();
    if (m_visibleList.IsEmpty())
        return 0;
    CRect r = rect;
    if (!ClipToPass(r, m_rcUpdate, m_bRebuildRequest, GetShapesBoundRect()))
        return 0;
    CFont* pFont = KitMarkFont();
    CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // A COLORREF holds its bytes as 0x00BBGGRR, so this value is dark blue, not dark red.
    const COLORREF crOldBack = pDC->SetBkColor(0x800000);
    const COLORREF crOldText = pDC->SetTextColor(RGB(255, 255, 255));
    const ULONG n = m_visibleList.GetCount();
    for (ULONG i = 0; i < n; ++i) {
        CFODrawShape* pShape = ShapeOf(m_visibleList, i);
        if (!pShape || !pShape->IsNewShape() || !Meets(pShape->GetNormalRect(), r))
            continue;
        if (FOIsTabOrderProtect(pShape) == 0)
            pShape->DrawTabOrder(pDC);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    pDC->SetBkColor(crOldBack);
    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(nOldMode);
    return nOldMode;
}

void CFODataModel::DrawMasterBand(CDC* pDC, const CRect& rect)
{
    if (!pDC || !m_pMasterBand)
        return;
    // A band that already has a model keeps it.
    if (!m_pMasterBand->GetModel())
        m_pMasterBand->SetModel(this);
    m_pMasterBand->Draw(pDC, rect);
}

void CFODataModel::RenderToBitmapObject(CBitmap* pBitmap)
{
    const CRect rcCanvas = GetExtentRect();
    const int w = rcCanvas.Width(), h = rcCanvas.Height();
    CFOPreviewDC preview;
    if (!preview.CreateBitmap(pBitmap, w, h))
        return;
    const CRect rcAll(0, 0, w, h);
    SetCollectRect(rcAll);
    // The in-view flags of the last screen pass would leave band shapes out of the bitmap.
    SetDrawListFlag(1);
    // The order matters: collecting sets the flags for the whole canvas, then the band is drawn,
    // and the shapes go on top of it.
    CollectVisibleShapes(rcAll);
    DrawMasterBand(&preview, rcAll);
    DrawVisibleShapes(&preview);
}

void CFODataModel::DrawBitmapScaled(CDC* pDC, CRect rect, CBitmap* pBitmap, COLORREF crBack)
{
    if (!pDC)
        return;
    CBrush back;
    back.CreateSolidBrush(crBack);
    // The background is painted before the bitmap is checked, so a missing or empty bitmap still
    // leaves a filled rectangle.
    pDC->FillRect(&rect, &back);
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return;
    BITMAP bm{};
    pBitmap->GetBitmap(&bm);
    // The 64-bit values keep the products in the aspect-ratio comparison and scaling from
    // overflowing.
    const long long bw = bm.bmWidth, bh = bm.bmHeight;
    const long long rw = rect.Width(), rh = rect.Height();
    if (bw <= 0 || bh <= 0 || rw <= 0 || rh <= 0)
        return;
    CDC memory;
    memory.CreateCompatibleDC(pDC);
    CBitmap* pOld = memory.SelectObject(pBitmap);
    // A bitmap smaller in both directions is centred without enlarging: 100 by 50 in a 400 by 300
    // rectangle is offset by 150 and 125.
    if (bw < rw && bh < rh) {
        pDC->BitBlt(static_cast<int>(rect.left + (rw - bw) / 2), static_cast<int>(rect.top + (rh - bh) / 2),
                    static_cast<int>(bw), static_cast<int>(bh), &memory, 0, 0, SRCCOPY);
    } else if (bw * rh < bh * rw) {
        // Relatively taller than the rectangle: the full height, the width by the aspect ratio.
        const long long w = bw * rh / bh;
        pDC->StretchBlt(static_cast<int>(rect.left + (rw - w) / 2), rect.top, static_cast<int>(w),
                        static_cast<int>(rh), &memory, 0, 0, static_cast<int>(bw), static_cast<int>(bh), SRCCOPY);
    } else {
        // Full width here: a 600 by 200 bitmap in a 300 by 300 rectangle gets h = 100, offset by
        // 100 from the top. Equal proportions also land here and fill the rectangle.
        const long long h = bh * rw / bw;
        pDC->StretchBlt(rect.left, static_cast<int>(rect.top + (rh - h) / 2), static_cast<int>(rw),
                        static_cast<int>(h), &memory, 0, 0, static_cast<int>(bw), static_cast<int>(bh), SRCCOPY);
    }
    // The caller's bitmap is taken out of the memory DC before that DC is destroyed, because GDI
    // lets a bitmap be selected into only one DC at a time.
    if (pOld)
        memory.SelectObject(pOld);
}
