// The palettes' shared handling and the hexagon colour palette.
#include "pickers/fopalettecontrol.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "file.h"
#include "gdiobj.h"
#include "support/foglobals.h"
#include "sysfile.h"
#include "wnd.h"

#include <QString>
#include <QWidget>

#include <cmath>

namespace {

// Runs colour palettes that have no window of their own: they paint into an area of an owner
// window, take its mouse and key events and post messages back to it. Create stores the area and
// value and calls Recalc, which places the cells; Draw and hit testing rely on that layout. The
// selection is kept as a value and not as a cell number, so it may be a custom colour that no cell
// shows. The derived palette here has hexagon rings round a white centre, a row of greys and a
// "Custom..." button.
const FOGlobalResources& Res() { return FOGetGlobalResources(); }

// Half away from zero.
int RoundHalfAway(float f)
{
    // Rounding the magnitude and putting the sign back treats both sides alike: 2.5 gives 3 and
    // -2.5 gives -3.
    const float a = std::fabs(f);
    int n = static_cast<int>(a);
    if (a - static_cast<float>(n) >= 0.5f)
        ++n;
    return f < 0 ? -n : n;
}

void Frame(CDC* pDC, const CRect& rc, COLORREF crTopLeft, COLORREF crBottomRight)
{
    pDC->Draw3dRect(&rc, crTopLeft, crBottomRight);
}

// A one-pixel outline with the DC's pen.
void Outline(CDC* pDC, const CRect& rc)
{
    // LineTo leaves out its end pixel, so each side starts where the last one stopped and the
    // final side ends on the starting corner. Right and bottom are exclusive, hence the -1.
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right - 1, rc.top);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.bottom - 1);
    pDC->LineTo(rc.left, rc.top);
}

}  // namespace

// The rectangle is a copy that shrinks from ring to ring: with an inset of 2, the inner ring lies
// 3 pixels inside the outer one. DrawFocusRect inverts pixels, so painting it a second time over
// the same place removes it.
void FOPaletteSelectionRings(CDC* pDC, CRect rc, COLORREF crOuter, BOOL bFocusOuter, COLORREF crMiddle, int nInset,
                             COLORREF crInner, BOOL bFocusInner)
{
    Frame(pDC, rc, crOuter, crOuter);
    if (bFocusOuter)
        pDC->DrawFocusRect(&rc);
    rc.DeflateRect(1, 1);
    Frame(pDC, rc, crMiddle, crMiddle);
    rc.DeflateRect(nInset, nInset);
    Frame(pDC, rc, crInner, crInner);
    if (bFocusInner)
        pDC->DrawFocusRect(&rc);
}

void FOFocusPreviousTabItem(CWnd* pWnd)
{
    QWidget* w = pWnd ? pWnd->GetWidget() : nullptr;
    if (!w || !w->parentWidget())
        return;
    // Qt's focus chain is circular, so the walk ends on coming back to the starting widget. Only
    // enabled, visible siblings that accept Tab qualify; if there is none, the focus stays.
    for (QWidget* p = w->previousInFocusChain(); p && p != w; p = p->previousInFocusChain()) {
        if (p->parentWidget() == w->parentWidget() && p->isEnabled() && p->isVisible() &&
            (p->focusPolicy() & Qt::TabFocus)) {
            p->setFocus(Qt::BacktabFocusReason);
            return;
        }
    }
}

// ---- Shared palette handling

CFOPaletteControlBase::CFOPaletteControlBase(UINT nSelectMessage, int nMargin)
    : m_nMargin(nMargin), m_nSelectMessage(nSelectMessage)
{
    if (!m_strCustomText.LoadString(28087))
        m_strCustomText = u"Custom...";
}

CFOPaletteControlBase::~CFOPaletteControlBase() = default;

// The base stores nothing. A palette that does not override this saves zero bytes, which
// LoadFromFile accepts as a file with nothing to read.
void CFOPaletteControlBase::Serialize(CArchive&) {}

// No window is made here. The area must be stored before Recalc, which lays the cells out inside
// it. The value need not belong to a cell.
BOOL CFOPaletteControlBase::Create(CWnd* pOwner, int nValue, const CRect& rcArea, BOOL bPopup)
{
    m_rcArea = rcArea;
    m_pOwner = pOwner;
    m_nSelected = nValue;
    m_bPopup = bPopup;
    Recalc();
    return TRUE;
}

// The first cell with the value wins when several share it. -1 means that no cell has it, as with
// a custom colour.
int CFOPaletteControlBase::FindCell(int nValue) const
{
    for (int i = 0; i < GetCellCount(); ++i)
        if (GetCellValue(i) == nValue)
            return i;
    return -1;
}

void CFOPaletteControlBase::InvalidateArea(CRect rc)
{
    // The margin is needed because painting can pass a cell's bounds: a swatch with inset 0
    // reaches one pixel outside its rectangle.
    rc.InflateRect(2, 2);
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->InvalidateRect(&rc, TRUE);
}

void CFOPaletteControlBase::SelectValue(int nValue)
{
    const int nNew = FindCell(nValue);
    // The old cell must be looked up before the value is overwritten, or its selection mark would
    // stay on screen. The owner is not told of the change; callers post the message themselves.
    const int nOld = FindCell(m_nSelected);
    m_nSelected = nValue;
    if (nNew >= 0) {
        InvalidateArea(GetCellBounds(nNew));
        InvalidateSelectionExtras();
    } else {
        InvalidateArea(m_rcSavedCustom);
    }
    if (nOld >= 0) {
        InvalidateArea(GetCellBounds(nOld));
        InvalidateSelectionExtras();
    } else if (m_bHasCustomArea) {
        InvalidateCustomArea();  // the swatch of the colour left
    }
}

// This is more than a query: a hit also becomes the selection, so merely moving the mouse over
// cells moves it. A miss changes nothing.
int CFOPaletteControlBase::HitTest(CPoint point)
{
    int nHit = -1;
    for (int i = 0; i < GetCellCount() && nHit < 0; ++i)
        if (CellHitTest(i, point))
            nHit = i;
    if (nHit < 0)
        return -1;
    const int nOld = FindCell(m_nSelected);
    m_nSelected = GetCellValue(nHit);
    InvalidateArea(GetCellBounds(nHit));
    InvalidateSelectionExtras();
    if (nOld >= 0)
        InvalidateArea(GetCellBounds(nOld));
    else if (m_bHasCustomArea)
        InvalidateCustomArea();
    return nHit;
}

void CFOPaletteControlBase::Post(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // The message is queued, so the owner handles it after the current handler has returned.
    // Without an owner window it is dropped.
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(nMessage, wParam, lParam);
}

// The value travels in the message itself, so the owner need not ask the palette for it. A popup
// is hidden only after the message has been queued.
void CFOPaletteControlBase::NotifySelect(WPARAM wValue, LPARAM lMarker)
{
    Post(m_nSelectMessage, wValue, lMarker);
    if (m_bHasCustomArea)
        InvalidateCustomArea();
    if (m_bPopup && m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->ShowWindow(SW_HIDE);
}

void CFOPaletteControlBase::NotifyCancel(WPARAM wValue, LPARAM lMarker)
{
    // The owner sees three consecutive messages: the base number for a selection, one more for
    // cancel and two more for the custom button.
    Post(m_nSelectMessage + 1, wValue, lMarker);
    if (m_bHasCustomArea)
        InvalidateCustomArea();
    if (m_bPopup && m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->ShowWindow(SW_HIDE);
}

void CFOPaletteControlBase::MouseReport(CPoint point, LPARAM lMarker)
{
    const int nHit = HitTest(point);
    if (nHit >= 0) {
        // In a popup, moving only shifts the selection, and the report waits for the button
        // release. Elsewhere a move reports if the palette asks for drag reports, and a double
        // click reports with its marker.
        if (!m_bPopup && (ReportsDrag() || lMarker == kFOPaletteDblClkMarker))
            NotifySelect(static_cast<WPARAM>(GetCellValue(nHit)), lMarker);
    } else if (m_bHasCustomArea && m_rcCustom.PtInRect(point)) {
        m_bCustomHot = TRUE;
        InvalidateArea(m_rcCustom);
    }
}

void CFOPaletteControlBase::OnMouseMove(UINT, CPoint point) { MouseReport(point, 0); }

void CFOPaletteControlBase::OnLButtonDblClk(UINT, CPoint point) { MouseReport(point, kFOPaletteDblClkMarker); }

void CFOPaletteControlBase::OnLButtonUp(UINT, CPoint point)
{
    // The hot state is cleared before anything is reported, so that the repaint shows the button
    // released whatever was hit.
    if (m_bCustomHot) {
        m_bCustomHot = FALSE;
        InvalidateArea(m_rcCustom);
    }
    for (int i = 0; i < GetCellCount(); ++i) {
        if (CellHitTest(i, point)) {
            NotifySelect(static_cast<WPARAM>(GetCellValue(i)), 0);
            return;
        }
    }
    if (m_bHasCustomArea && m_rcCustom.PtInRect(point)) {
        // The custom button sends the current selection, which the owner can use as the starting
        // colour.
        Post(m_nSelectMessage + 2, static_cast<WPARAM>(m_nSelected), 0);
        if (m_bPopup && m_pOwner && m_pOwner->GetSafeHwnd())
            m_pOwner->ShowWindow(SW_HIDE);
    }
}

BOOL CFOPaletteControlBase::SaveToFile(LPCTSTR lpszPath)
{
    m_strFileError.Empty();
    // The data goes to memory first, so a Serialize that throws ends the save before the target
    // file is touched.
    CMemFile mem;
    try {
        FOWaitCursor wait;
        // With bNoFlushOnDelete the destructor writes nothing, so the explicit Close is what moves
        // the buffered bytes into the memory file. It must come before Detach.
        CArchive ar(&mem, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        Serialize(ar);
        ar.Close();
    } catch (const CException& e) {
        m_strFileError = e.GetMessage();
        return FALSE;
    }
    const std::vector<BYTE> bytes = mem.Detach();
    return WriteFileReplacing(lpszPath ? CString(lpszPath) : CString(), bytes.data(), bytes.size(), &m_strFileError);
}

BOOL CFOPaletteControlBase::LoadFromFile(LPCTSTR lpszPath)
{
    auto* pFile = new CFile;
    if (!pFile->Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) {
        delete pFile;
        return FALSE;
    }
    try {
        FOWaitCursor wait;
        // An empty file counts as loaded and leaves the palette as it is. The inner block destroys
        // the archive before the file under it is released.
        if (pFile->GetLength() != 0) {
            CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
            Serialize(ar);
            ar.Close();
        }
    } catch (const CException&) {
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    ReleaseFile(pFile, FALSE);
    return TRUE;
}

// Takes over the file object and deletes it, so the caller must not use the pointer afterwards.
// Abort closes without throwing, which suits the call from a catch block.
void CFOPaletteControlBase::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

void CFOPaletteControlBase::DrawCellFrame(CDC* pDC, CRect* pRect, int nStyle)
{
    if (!pDC || !pRect)
        return;
    const FOGlobalResources& g = Res();
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF face = g.m_crBtnFace, shadow = g.m_crBtnShadow, dark = g.m_cr3dDkShadow;
    const COLORREF hilite = g.m_crBtnHilite, light = g.m_cr3dLight;
    // The frames shrink a copy, so the caller's rectangle keeps its size. Styles not listed, 0
    // among them, draw nothing.
    CRect r = *pRect;
    auto step = [&](int n) { r.DeflateRect(n, n); };
    switch (nStyle) {
    case 1: {
        Frame(pDC, r, black, white);
        // This style also paints one pixel outside the given rectangle.
        CRect outer = r;
        outer.InflateRect(1, 1);
        Frame(pDC, outer, shadow, face);
        break;
    }
    case 2: Frame(pDC, r, white, black), step(1), Frame(pDC, r, face, shadow); break;
    // A step of 2 leaves an undrawn ring between the two bevels: the frames lie 0, 1, 3 and 4
    // pixels in. Style 4 does the same with the bevels swapped.
    case 3:
        Frame(pDC, r, shadow, white), step(1), Frame(pDC, r, black, face), step(2), Frame(pDC, r, white, black);
        step(1), Frame(pDC, r, face, shadow);
        break;
    case 4:
        Frame(pDC, r, white, black), step(1), Frame(pDC, r, face, shadow), step(2), Frame(pDC, r, shadow, white);
        step(1), Frame(pDC, r, black, face);
        break;
    case 5: Frame(pDC, r, shadow, hilite), step(1), Frame(pDC, r, dark, light); break;
    case 6: Frame(pDC, r, shadow, hilite); break;
    case 7: Frame(pDC, r, hilite, shadow); break;
    case 8: Frame(pDC, r, hilite, dark), step(1), Frame(pDC, r, light, shadow); break;
    // The styles that use Outline take the colour of that ring from the pen selected in the DC.
    case 9: Outline(pDC, r), step(1), Outline(pDC, r); break;
    case 10: Frame(pDC, r, hilite, dark), step(1), Outline(pDC, r), step(1), Frame(pDC, r, dark, hilite); break;
    case 11: Frame(pDC, r, hilite, shadow), step(1), Outline(pDC, r), step(1), Frame(pDC, r, shadow, hilite); break;
    case 12: Frame(pDC, r, hilite, dark), step(1), Frame(pDC, r, dark, hilite); break;
    case 13: Frame(pDC, r, hilite, shadow), step(1), Frame(pDC, r, shadow, hilite); break;
    case 14: Frame(pDC, r, shadow, hilite), step(1), Frame(pDC, r, hilite, shadow); break;
    case 15: Frame(pDC, r, shadow, hilite), step(1), Outline(pDC, r), step(1), Frame(pDC, r, hilite, shadow); break;
    case 16: Outline(pDC, r); break;
    default: break;
    }
}

void CFOPaletteControlBase::DrawCustomFrame(CDC* pDC)
{
    FOPaletteSelectionRings(pDC, m_rcCustom, RGB(0, 0, 0), FALSE, RGB(255, 255, 255), m_nCustomInset,
                            RGB(255, 255, 255), TRUE);
}

// ---- Colour cell

IMPLEMENT_SERIAL(CFOColorCellObj, CObject, 1 | VERSIONABLE_SCHEMA)

CFOColorCellObj::CFOColorCellObj() { SetHexagon(0, 0, 0); }

CFOColorCellObj::~CFOColorCellObj() = default;

void CFOColorCellObj::Serialize(CArchive&) {}

// The points run clockwise from the upper left. Size 20 at (100, 100) gives l = 10 and e = 5.77,
// so the left and right edges run from y 94 to 107 at x 90 and 110, and the tips are at y 90 and
// 111.
void CFOColorCellObj::SetHexagon(int cx, int cy, int nSize)
{
    const int l = nSize / 2;
    const float e = static_cast<float>(nSize) * 0.57735026f * 0.5f;
    const float fy = static_cast<float>(cy);
    m_hexagon = {{{cx - l, RoundHalfAway(fy - e)},
                  {cx, cy - l},
                  {cx + l, RoundHalfAway(fy - e)},
                  {cx + l, RoundHalfAway(fy + e) + 1},
                  {cx, cy + l + 1},
                  {cx - l, RoundHalfAway(fy + e) + 1}}};
    // The cached region belongs to the old points, so it is dropped here and built again on the
    // next hit test.
    m_pRegion.reset();
}

const CRgn& CFOColorCellObj::Region() const
{
    if (!m_pRegion) {
        m_pRegion = std::make_unique<CRgn>();
        m_pRegion->CreatePolygonRgn(m_hexagon.data(), 6, ALTERNATE);
    }
    return *m_pRegion;
}

BOOL CFOColorCellObj::HitTest(CPoint point)
{
    if (!m_bHexagon)
        return m_rect.PtInRect(point);
    // The cheap bounds test comes first, so a region is built only for cells the pointer comes
    // near. It includes all four edges and leaves the exact answer to the region.
    const CRect rc = GetBounds();
    if (point.x < rc.left || point.x > rc.right || point.y < rc.top || point.y > rc.bottom)
        return FALSE;
    return Region().PtInRegion(point);
}

CRect CFOColorCellObj::GetBounds() const
{
    if (!m_bHexagon)
        return m_rect;
    // For a hexagon, right and bottom are the largest coordinates themselves and not one beyond
    // them. The margin added by InvalidateArea covers that.
    CRect rc(m_hexagon[0].x, m_hexagon[0].y, m_hexagon[0].x, m_hexagon[0].y);
    for (const POINT& p : m_hexagon) {
        rc.left = std::min(rc.left, p.x);
        rc.top = std::min(rc.top, p.y);
        rc.right = std::max(rc.right, p.x);
        rc.bottom = std::max(rc.bottom, p.y);
    }
    return rc;
}

void CFOColorCellObj::PrepareDC(CDC* pDC)
{
    // Must be paired with RestoreDC, which pops the most recently saved state.
    pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    if (m_bHexagon)
        pDC->SelectStockObject(NULL_PEN);
}

void CFOColorCellObj::RestoreDC(CDC* pDC) { pDC->RestoreDC(-1); }

void CFOColorCellObj::Draw(CDC* pDC)
{
    const FOGlobalResources& g = Res();
    if (!m_rect.IsRectEmpty())
        pDC->FillSolidRect(&m_rect, g.m_bThemedDrawing ? g.GetDerivedColor(4) : g.m_crBtnFace);
    CRect rcSwatch = m_rect;
    // With inset 0 the swatches overlap: cells at 10 to 20 and 20 to 30 paint 9 to 21 and 19 to
    // 31, so the later one covers the edge of the earlier.
    if (m_nInset == 0)
        rcSwatch.InflateRect(1, 1);
    else
        rcSwatch.DeflateRect(m_nInset, m_nInset);
    CBrush brush(m_crColor);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    if (m_bHexagon) {
        // The outline has the fill colour, so no line of another colour separates neighbouring
        // hexagons.
        CPen pen(PS_SOLID, 1, m_crColor);
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->Polygon(m_hexagon.data(), 6);
        pDC->SelectObject(pOldPen);
    } else {
        // The shared pen is made when first needed.
        if (!g.m_penShadow)
            FOGetGlobalResources().CreateSolidPen();
        CPen* pOldPen = g.m_penShadow ? pDC->SelectObject(g.m_penShadow.get()) : nullptr;
        pDC->Rectangle(&rcSwatch);
        if (pOldPen)
            pDC->SelectObject(pOldPen);
    }
    pDC->SelectObject(pOldBrush);
}

void CFOColorCellObj::DrawSelection(CDC* pDC)
{
    if (m_bHexagon) {
        CRgn rgn;
        rgn.CreatePolygonRgn(m_hexagon.data(), 6, ALTERNATE);
        auto* pWhite = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
        auto* pBlack = static_cast<CBrush*>(GetStockObject(BLACK_BRUSH));
        // Both frames start at the region's edge, so the wide white one must come first: the
        // narrower black one then covers its outer part. On a white cell the black is 2 wide,
        // because the white ring cannot be seen there.
        pDC->FrameRgn(&rgn, pWhite, 3, 3);
        const int n = m_crColor == RGB(255, 255, 255) ? 2 : 1;
        pDC->FrameRgn(&rgn, pBlack, n, n);
        return;
    }
    FOPaletteSelectionRings(pDC, m_rect, RGB(0, 0, 0), FALSE, RGB(255, 255, 255), m_nInset, RGB(255, 255, 255), TRUE);
}

// ---- Colour palette

IMPLEMENT_SERIAL(CFODropPaletteControl, CObject, 1 | VERSIONABLE_SCHEMA)

CFODropPaletteControl::CFODropPaletteControl() : CFOPaletteControlBase(FOWM_COLOR_SELECT, 5)
{
    m_bHasCustomArea = TRUE;
}

CFODropPaletteControl::~CFODropPaletteControl() = default;

BOOL CFODropPaletteControl::CellHitTest(int nIndex, CPoint point) const
{
    return const_cast<CFOColorCellObj&>(m_cells[static_cast<size_t>(nIndex)]).HitTest(point);
}

int CFODropPaletteControl::PointAngle(int dx, int dy)
{
    // Gives whole degrees from -180 to 180, cut towards zero. Screen y grows downwards, so
    // positive angles lie below the centre.
    return static_cast<int>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 57.29577951308232);
}

double CFODropPaletteControl::HueToValue(double m1, double m2, double dHue)
{
    // One turn is enough: the hues used here are a point angle plus or minus 120, which stays
    // between -300 and 300.
    if (dHue > 360.0)
        dHue -= 360.0;
    else if (dHue < 0.0)
        dHue += 360.0;
    const double f = static_cast<double>(0.016666668f);
    // The channel rises over 0 to 60, stays at m2 up to 180, falls until 240 and is m1 after that.
    // With m1 = 0 and m2 = 1, hue 30 gives half of 255, cut to 127.
    if (dHue < 60.0)
        return std::trunc((m1 + (m2 - m1) * dHue * f) * 255.0);
    if (dHue < 180.0)
        return std::trunc(m2 * 255.0);
    if (dHue < 240.0)
        return std::trunc((m1 + (m2 - m1) * (240.0 - dHue) * f) * 255.0);
    return std::trunc(m1 * 255.0);
}

COLORREF CFODropPaletteControl::HLSToRGB(double dHue, double dLightness, double dSaturation)
{
    auto low = [](double v) { return static_cast<int>(static_cast<long long>(v) & 0xFF); };
    if (dSaturation == 0.0) {
        const int v = low(std::trunc(dLightness * 255.0));
        return RGB(v, v, v);
    }
    const float m2 = static_cast<float>(dLightness <= 0.5 ? dLightness * (1.0 + dSaturation)
                                                          : dLightness + dSaturation - dLightness * dSaturation);
    const float m1 = static_cast<float>(2.0 * dLightness - m2);
    // Red, green and blue read the same curve 120 degrees apart. Hue 0, lightness 0.5 and
    // saturation 1 give m2 = 1 and m1 = 0, so red reads hue 120 and gets 255, while green at 0 and
    // blue at 240 get 0.
    return RGB(low(HueToValue(m1, m2, dHue + 120.0)), low(HueToValue(m1, m2, dHue)),
               low(HueToValue(m1, m2, dHue - 120.0)));
}

void CFODropPaletteControl::Recalc()
{
    LayoutCells();
    CRect r = m_rcArea;
    r.DeflateRect(m_nMargin, m_nMargin);
    m_rcCustom.SetRectEmpty();
    if (m_bHasCustomArea) {
        // The strip is cut from the bottom of the area inside the margin. If that area ends at y
        // 225, the separator runs from 203 to 207, the button from 207 to 225, and the grid ends
        // at 201.
        m_rcSeparator.SetRect(r.left, r.bottom - 22, r.right, r.bottom - 18);
        m_rcCustom.SetRect(r.left, r.bottom - 18, r.right, r.bottom);
        // DrawCustomButton narrows m_rcCustom when it shows a swatch, so the full rectangle is
        // kept to start from at each paint.
        m_rcSavedCustom = m_rcCustom;
        r.bottom -= 24;
    }
    LayoutGrid(r);
}

void CFODropPaletteControl::LayoutCells()
{
    // The hexagons use the largest centred square above the bottom 30 pixels. The widest row has
    // 13 cells, six on each side of the centre, so a square of 200 gives a cell size of 200 / 13 +
    // 1 = 16.
    CRect s = m_rcArea;
    s.bottom -= 30;
    if (s.Height() >= s.Width()) {
        const int d = (s.Height() - s.Width()) / 2;
        s.top += d;
        s.bottom -= d;
    } else {
        const int d = (s.Width() - s.Height()) / 2;
        s.left += d;
        s.right -= d;
    }
    const int cx = (s.left + s.right) / 2, cy = (s.top + s.bottom) / 2;
    const int c = (s.bottom - s.top) / 13 + 1;
    m_cells[0].SetColor(RGB(255, 255, 255));
    m_cells[0].SetHexagon(cx, cy, c);
    static const float kDx[6] = {-0.5f, -1.0f, -0.5f, 0.5f, 1.0f, 0.5f};
    static const float kDy[6] = {0.8660254f, 0.0f, -0.8660254f, -0.8660254f, 0.0f, 0.8660254f};
    size_t nIndex = 1;
    for (int k = 1; k <= 6; ++k) {
        // Ring k starts k cells to the right of the centre and takes k steps along each of six
        // sides, which makes 6k cells. Six rings give 126, so with the centre the hexagons fill
        // indexes 0 to 126.
        int x = cx + k * c, y = cy;
        // The inner ring is the lightest at about 0.96, and the outer one the darkest at about
        // 0.24.
        const double dLight = (7 - k) * 0.14285714285714285 + 0.1;
        for (int side = 0; side < 6; ++side) {
            // The steps are cut to whole pixels: size 16 gives -8 and 13 for the first side.
            // Opposite sides are cut alike, so each ring still closes on its starting point.
            const int sx = static_cast<int>(static_cast<float>(c) * kDx[side]);
            const int sy = static_cast<int>(static_cast<float>(c) * kDy[side]);
            for (int j = 0; j < k; ++j) {
                CFOColorCellObj& cell = m_cells[nIndex++];
                cell.SetColor(HLSToRGB(PointAngle(x - cx, y - cy), dLight, 1.0));
                cell.SetHexagon(x, y, c);
                x += sx;
                y += sy;
            }
        }
    }
    // This cell takes the button-face colour, the same fill that Draw puts behind all cells, so it
    // does not stand out.
    m_cells[kHiddenCell].SetColor(Res().m_crBtnFace);
    for (int i = 128; i < 143; ++i) {
        // The greys go down in steps of 15 from 240 at index 128 to 30 at index 142; black follows
        // at 143.
        const int g = 240 - 15 * (i - 128);
        m_cells[static_cast<size_t>(i)].SetColor(RGB(g, g, g));
    }
    m_cells[143].SetColor(RGB(0, 0, 0));
}

void CFODropPaletteControl::LayoutGrid(CRect rcGrid)
{
    m_rcGrid = rcGrid;
    const double w = rcGrid.Width(), h = rcGrid.Height();
    // Each edge is computed from the whole width, so rounding does not add up and neighbours share
    // an edge. A width of 190 puts columns 1 and 2 at 11 and 23.
    auto x = [&](int i) { return rcGrid.left + static_cast<int>(i * w * 0.0625); };
    auto y = [&](int j) { return rcGrid.top + static_cast<int>(j * h * 0.1111111111111111); };
    for (int i = 128; i < kCellCount; ++i) {
        CFOColorCellObj& cell = m_cells[static_cast<size_t>(i)];
        // The index counts through rows of 16, so cells 128 to 143 fall in row 8, the last of the
        // nine rows. The rows above it are where the hexagons lie.
        const int col = i % 16, row = i / 16;
        cell.m_rect.SetRect(x(col), y(row), x(col + 1), y(row + 1));
        cell.m_bHexagon = FALSE;
    }
}

void CFODropPaletteControl::Draw(CDC* pDC)
{
    const FOGlobalResources& g = Res();
    CFont* pOldFont = g.m_fontGUI ? pDC->SelectObject(g.m_fontGUI.get()) : nullptr;
    pDC->FillSolidRect(&m_rcArea, g.m_crBtnFace);
    DrawCellFrame(pDC, &m_rcArea, m_nFrameStyle);
    CFOColorCellObj* pSelected = nullptr;
    for (CFOColorCellObj& cell : m_cells) {
        cell.Draw(pDC);
        if (static_cast<int>(cell.m_crColor) == m_nSelected)
            pSelected = &cell;
    }
    // The mark is painted after all cells, or a neighbour drawn later could cover part of it.
    if (pSelected)
        pSelected->DrawSelection(pDC);
    if (m_bHasCustomArea) {
        const CRect rcGroove(m_rcSeparator.left, m_rcSeparator.top, m_rcSeparator.right, m_rcSeparator.bottom - 2);
        Frame(pDC, rcGroove, g.m_crBtnShadow, RGB(255, 255, 255));
        // The swatch appears only when no cell has the selected colour. The button also sets
        // m_rcCustom, so the hot frame has to be drawn after it.
        DrawCustomButton(pDC, pSelected == nullptr);
        if (m_bCustomHot)
            DrawCustomFrame(pDC);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CFODropPaletteControl::DrawCustomButton(CDC* pDC, BOOL bShowSwatch)
{
    const FOGlobalResources& g = Res();
    pDC->FillSolidRect(&m_rcCustom, g.m_crBtnFace);
    // Painting also sets the area that reacts to the mouse. With a swatch, the button gives up 23
    // pixels on the right, 21 for the swatch and 2 for a gap: a right edge of 195 gives a swatch
    // from 174 to 195 and a button ending at 172.
    m_rcCustom = m_rcSavedCustom;
    CRect rcSwatch, rcText;
    if (bShowSwatch) {
        rcSwatch = m_rcSavedCustom;
        rcSwatch.left = rcSwatch.right - 21;
        m_rcCustom.right = m_rcSavedCustom.right - 23;
        rcText = m_rcCustom;
    } else {
        rcText = m_rcSavedCustom;
    }
    rcText.DeflateRect(2, 2);
    if (!m_strCustomText.IsEmpty()) {
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF crOld =
            pDC->SetTextColor(m_bCustomHot && !g.m_bThemedDrawing ? RGB(255, 255, 255) : RGB(0, 0, 0));
        pDC->DrawText(m_strCustomText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(crOld);
        pDC->SetBkMode(nOldMode);
    }
    if (bShowSwatch) {
        Frame(pDC, rcSwatch, g.m_crBtnShadow, RGB(255, 255, 255));
        rcSwatch.DeflateRect(4, 4);
        pDC->FillSolidRect(&rcSwatch, static_cast<COLORREF>(m_nSelected));
        Frame(pDC, rcSwatch, g.m_crBtnShadow, g.m_crBtnShadow);
    }
}

void CFODropPaletteControl::OnKeyDown(UINT nChar, UINT, UINT)
{
    // A custom colour has no cell, so the arrow keys start from cell 0 in that case.
    int i = FindCell(m_nSelected);
    if (i < 0)
        i = 0;
    switch (nChar) {
    case VK_CANCEL:
    case VK_ESCAPE:
        if (m_bPopup)
            NotifyCancel(static_cast<WPARAM>(m_nSelected), 0);
        return;
    case VK_RETURN:
        if (m_bPopup)
            NotifySelect(static_cast<WPARAM>(m_nSelected), 0);
        return;
    case VK_LEFT:
    // The keys follow the cell numbering, round the rings and then along the greys, and not the
    // direction on screen. They wrap at both ends.
    case VK_UP: i = i == 0 ? kCellCount - 1 : i - 1; break;
    case VK_RIGHT:
    case VK_DOWN: i = i == kCellCount - 1 ? 0 : i + 1; break;
    case VK_TAB:
        FOFocusPreviousTabItem(m_pOwner);
        return;
    default: return;
    }
    const int nValue = GetCellValue(i);
    SelectValue(nValue);
    // The message is posted directly and not through NotifySelect, which would hide a popup at the
    // first arrow key.
    Post(m_nSelectMessage, static_cast<WPARAM>(nValue), 0);
}
