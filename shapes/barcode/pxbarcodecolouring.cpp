/*
 * Sorts the modules of a symbol into one path per colour, or builds one gradient brush, and then
 * paints the result. A drawing calls Prepare, then AddElement for its modules, then Fill; Prepare
 * drops the paths of the drawing before, so nothing collected earlier carries over. In mode 1
 * m_ordered and m_paths run in parallel: entry i holds the colour that path i is filled with.
 * Elements that AddElement declines stay with the caller, whose main path Fill paints after the
 * colour paths.
 */
#include "barcode/pxbarcodecolouring.h"

#include "barcode/pxbarcodesymbology.h"
#include "gdiplus.h"
#include "geom/fohittest.h"
#include "proxy/gdipluscache.h"
#include "security/pxsecuritycolor.h"
#include "texthelpers.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace {

// Refills the order with a permutation of the count when asked to, or when it does not fit.
void RefillOrder(std::vector<DWORD>& order, int nCount, BOOL bNewOrder)
{
    // A stored order is kept while its length still fits, so that the colours stay where they are
    // from one redraw to the next.
    if (!bNewOrder && static_cast<int>(order.size()) == std::max(nCount, 0))
        return;
    CArray<int, int> ar;
    RandomPermutation(nCount, ar);
    order.clear();
    for (INT_PTR i = 0; i < ar.GetSize(); ++i)
        order.push_back(static_cast<DWORD>(ar[i]));
}

Color ArgbWithAlpha(DWORD dwArgb, int nAlpha)
{
    // The alpha is clamped before it is narrowed to a byte: 300 becomes 255, where a bare cast
    // would give 44. The alpha byte inside dwArgb is ignored.
    return Color(static_cast<BYTE>(std::clamp(nAlpha, 0, 255)), static_cast<BYTE>((dwArgb >> 16) & 0xFF),
                 static_cast<BYTE>((dwArgb >> 8) & 0xFF), static_cast<BYTE>(dwArgb & 0xFF));
}

}  // namespace

BarcodeColouring::BarcodeColouring() = default;

BarcodeColouring::~BarcodeColouring()
{
    // Both lists hold clones made by Prepare, never the setting's own entries, so they are deleted
    // here.
    DeleteColorEntries(m_colors);
    DeleteColorEntries(m_ordered);
}

// The leading :: picks the free function; the plain name would find this member, which takes no
// list.
CharColorEntry* BarcodeColouring::GetColorEntry(INT_PTR nIndex) const { return ::GetColorEntry(m_ordered, nIndex); }

GraphicsPath* BarcodeColouring::GetColorPath(INT_PTR nIndex) const
{
    // An index out of range gives null, and AddTo relies on that to skip the rectangle.
    return nIndex >= 0 && nIndex < static_cast<INT_PTR>(m_paths.size()) ? m_paths[static_cast<std::size_t>(nIndex)].get()
                                                                          : nullptr;
}

void BarcodeColouring::Prepare(CPXSecuritySetting& s, const CString& strKeyText, std::vector<DWORD>& order1,
                               std::vector<DWORD>& order2, BOOL bNewOrder, const CRect& rcSymbol, const CRect& rcBound)
{
    m_nMode = s.m_nFillMode;
    m_nKind = s.m_nDirection;
    m_rcSymbol = rcSymbol;
    m_paths.clear();
    // The clones of the previous drawing go first; the lists are filled again only in mode 1.
    DeleteColorEntries(m_colors);
    DeleteColorEntries(m_ordered);
    if (m_nMode == 1) {
        // The lower limit of 2 is written back into the setting. It also keeps the tile divisions
        // in AddElement from dividing by zero.
        s.m_nBlockCountA = std::max(s.m_nBlockCountA, 2);
        s.m_nBlockCountB = std::max(s.m_nBlockCountB, 2);
        m_nColumns = s.m_nBlockCountA;
        m_nRows = s.m_nBlockCountB;

        const CharColorEntry* pFirst = ::GetColorEntry(s.m_colorList, 0);
        // With a key text the colours follow its characters: the first entry stays at the head,
        // then comes one clone per character. A key of three characters thus gives four entries,
        // however many colours the setting lists.
        if (s.m_nKeyMode == 1 && !strKeyText.IsEmpty() && pFirst) {
            m_colors.AddTail(pFirst->Clone());
            for (int i = 0; i < strKeyText.GetLength(); ++i) {
                // A character that no entry matches takes the first entry's colour.
                const CharColorEntry* pMatch = pFirst;
                for (INT_PTR k = 1; k < s.m_colorList.GetCount(); ++k) {
                    const CharColorEntry* p = ::GetColorEntry(s.m_colorList, k);
                    // The whole text of an entry must equal the single character; the first such
                    // entry wins and later duplicates are not reached.
                    if (p && p->GetText() == CString(strKeyText.GetAt(i))) {
                        pMatch = p;
                        break;
                    }
                }
                m_colors.AddTail(pMatch->Clone());
            }
        } else {
            CloneColorEntries(s.m_colorList, m_colors);
        }

        if (s.m_nRandomListOrder == 1 && m_colors.GetCount() > 0) {
            // Entry 0 keeps its place and only the others are shuffled, hence the count less one
            // here and the + 1 below. With four colours and the order 2, 0, 1 the result is 0, 3,
            // 1, 2.
            RefillOrder(order1, static_cast<int>(m_colors.GetCount()) - 1, bNewOrder);
            m_ordered.AddTail(::GetColorEntry(m_colors, 0)->Clone());
            for (DWORD v : order1)
                if (const CharColorEntry* p = ::GetColorEntry(m_colors, static_cast<INT_PTR>(v) + 1))
                    m_ordered.AddTail(p->Clone());
        } else {
            CloneColorEntries(m_colors, m_ordered);
        }

        // One path per ordered colour, index for index. Winding fill keeps overlapping rectangles
        // solid.
        for (INT_PTR i = 0; i < m_ordered.GetCount(); ++i)
            m_paths.push_back(std::make_unique<GraphicsPath>(FillModeWinding));
        if (m_nKind == 3) {
            const LONG cx = FOMidClamped(rcSymbol.left, rcSymbol.right);
            const LONG cy = FOMidClamped(rcSymbol.top, rcSymbol.bottom);
            // The points run clockwise from the upper left corner: even indices are corners, odd
            // ones the middles of the sides. AddElement builds its triangles from these indices,
            // so the order must stay.
            const POINT pts[8] = {{rcSymbol.left, rcSymbol.top},     {cx, rcSymbol.top},
                                  {rcSymbol.right, rcSymbol.top},    {rcSymbol.right, cy},
                                  {rcSymbol.right, rcSymbol.bottom}, {cx, rcSymbol.bottom},
                                  {rcSymbol.left, rcSymbol.bottom},  {rcSymbol.left, cy}};
            std::copy(std::begin(pts), std::end(pts), m_points);
        }
    } else if (m_nMode == 2) {
        const INT_PTR nStops = s.m_gradientStops.GetCount();
        // The shuffled colours are written into the setting's own stops, so a later drawing
        // without bNewOrder shows the same gradient without shuffling again. The positions and the
        // first stop's colour stay.
        if (s.m_nRandomGradient == 1 && bNewOrder && nStops > 1) {
            RefillOrder(order2, static_cast<int>(nStops) - 1, TRUE);
            // The colours are copied first because the stops are overwritten in place; reading
            // from the list would pick up colours already moved.
            std::vector<DWORD> colours;
            for (INT_PTR i = 0; i < nStops; ++i)
                colours.push_back(::GetColorEntry(s.m_gradientStops, i)->m_dwColor);
            for (std::size_t i = 0; i < order2.size(); ++i) {
                const std::size_t from = order2[i] + 1;
                if (from < colours.size())
                    ::GetColorEntry(s.m_gradientStops, static_cast<INT_PTR>(i) + 1)->m_dwColor =
                        colours[from] | 0xFF000000u;
            }
        }
        CreateGradientBrush(s, rcBound);
    }
}

void BarcodeColouring::CreateGradientBrush(CPXSecuritySetting& s, const CRect& rcBound)
{
    // The values 0 to 3 are the four linear modes of GDI+, so the clamp makes the cast below
    // valid.
    s.m_nGradientMode = std::clamp(s.m_nGradientMode, 0, 3);
    // White only serves to construct the brush. The stops replace it below, and without stops the
    // brush stays white.
    const Color white = ArgbWithAlpha(0xFFFFFFFFu, s.m_nAlpha);
    m_pGradient = std::make_unique<LinearGradientBrush>(
        RectF(static_cast<REAL>(rcBound.left), static_cast<REAL>(rcBound.top), static_cast<REAL>(rcBound.Width()),
              static_cast<REAL>(rcBound.Height())),
        white, white, static_cast<LinearGradientMode>(s.m_nGradientMode));
    m_pGradient->SetWrapMode(WrapModeTile);
    std::vector<Color> colours;
    std::vector<REAL> positions;
    for (INT_PTR i = 0; i < s.m_gradientStops.GetCount(); ++i) {
        const CharColorEntry* p = ::GetColorEntry(s.m_gradientStops, i);
        colours.push_back(ArgbWithAlpha(p->m_dwColor, s.m_nAlpha));
        positions.push_back(p->m_fPosition);
    }
    // GDI+ expects the first position to be 0 and the last to be 1; the positions are passed on as
    // stored.
    if (!colours.empty())
        m_pGradient->SetInterpolationColors(colours.data(), positions.data(), static_cast<INT>(colours.size()));
}

void BarcodeColouring::AddTo(INT_PTR nPath, float l, float t, float w, float h)
{
    if (GraphicsPath* p = GetColorPath(nPath))
        p->AddRectangle(RectF(l, t, w, h));
}

INT_PTR BarcodeColouring::BandOf(float fRelative) const
{
    // With positions 0, 0.3, 0.7 and 1 the value 0.5 gives band 2, the first whose position lies
    // above it. A single colour gives 0, and an empty list gives -1, which AddTo skips.
    const INT_PTR n = m_ordered.GetCount();
    for (INT_PTR k = 1; k < n; ++k)
        if (GetColorEntry(k)->m_fPosition > fRelative)
            return k;
    return n - 1;
}

bool BarcodeColouring::AddElement(float l, float t, float w, float h, int nCategory, bool bSquare, int nColumn,
                                  int nRow, int nSymbolWidth, int nSymbolRows, float fModuleSize)
{
    if (m_nMode != 1)
        return false;
    const INT_PTR n = m_ordered.GetCount();
    const float fWidth = static_cast<float>(m_rcSymbol.right - m_rcSymbol.left);
    const float fHeight = static_cast<float>(m_rcSymbol.bottom - m_rcSymbol.top);
    // The centre of the element decides, as a fraction of the symbol: with left 100 and width 200,
    // an element at 140 of width 20 gives (150 - 100) / 200 = 0.25. An empty symbol gives 0
    // instead of a division by zero.
    const float rx = fWidth != 0 ? (l + w / 2 - static_cast<float>(m_rcSymbol.left)) / fWidth : 0.0f;
    const float ry = fHeight != 0 ? (t + h / 2 - static_cast<float>(m_rcSymbol.top)) / fHeight : 0.0f;
    const bool bMatrix = nCategory == kBarcodeMatrix;
    // A local copy, so that falling back to bands across for symbols without a module grid leaves
    // the member alone.
    int nKind = m_nKind;
    if ((nKind == 2 || nKind == 3) && !bMatrix)
        nKind = 0;
    // Tiles and triangles share out at least two colours; with fewer the bar brush draws.
    if ((nKind == 2 || nKind == 3) && n < 2)
        return false;
    switch (nKind) {
    case 0:
        AddTo(BandOf(rx), l, t, w, h);
        return true;
    case 1:
        // A linear bar spans the whole height, so it is cut into one strip per colour. With
        // positions 0, 0.5 and 1, the upper half goes to path 1 and the lower half to path 2.
        if (nCategory == kBarcodeLinear && !bSquare) {
            float fFrom = 0.0f;
            for (INT_PTR k = 1; k < n; ++k) {
                // The last strip reaches at least to 1, so that the foot of the bar is covered
                // even when the list ends earlier.
                const float fTo = k == n - 1 ? std::max(GetColorEntry(k)->m_fPosition, 1.0f) : GetColorEntry(k)->m_fPosition;
                if (fTo > fFrom)
                    AddTo(k, l, t + fFrom * h, w, (fTo - fFrom) * h);
                // The maximum keeps the start from moving back when positions are not ascending,
                // so strips do not overlap.
                fFrom = std::max(fFrom, fTo);
            }
            // With one colour the loop does not run, and that colour takes the whole bar.
            if (n == 1)
                AddTo(0, l, t, w, h);
            return true;
        }
        AddTo(BandOf(ry), l, t, w, h);
        return true;
    case 2: {
        // The tile size in whole modules, at least 1. With 21 columns and four tiles across it is
        // 22 / 4 = 5, so column 4 falls in tile 1 and column 5 in tile 2.
        const int tw = std::max(1, (nSymbolWidth + 1) / m_nColumns);
        const int th = std::max(1, (nSymbolRows + 1) / m_nRows);
        const auto k = static_cast<int>(std::ceil((static_cast<float>(nColumn) + 0.5f) / static_cast<float>(tw)));
        const auto r = static_cast<int>(std::ceil((static_cast<float>(nRow) + 0.5f) / static_cast<float>(th)));
        // Tiles are numbered row by row and take the colours from 1 on in turn; colour 0 is left
        // out. With four colours and four tiles across, tile 3 of row 2 gives 6 % 3 + 1 = 1.
        AddTo(((m_nColumns * (r - 1) + k - 1) % (n - 1)) + 1, l, t, w, h);
        return true;
    }
    case 3: {
        // The tested point lies about half a module inside the element's corner, at least one
        // pixel: 2 pixels for a module size of 4.
        const float fr = std::max(1.0f, std::trunc((fModuleSize + 1.0f) * 0.5f));
        const int px = static_cast<int>(std::trunc(l + fr));
        const int py = static_cast<int>(std::trunc(t + fr));
        const POINT* p = m_points;
        const POINT upperRight[3] = {p[1], p[2], p[3]};
        const POINT lowerRight[3] = {p[3], p[4], p[5]};
        const POINT lowerLeft[3] = {p[5], p[6], p[7]};
        const POINT diamond[4] = {p[1], p[3], p[5], p[7]};
        // What no polygon claims is the upper left triangle, path 1. The remainder wraps the areas
        // round the colours: with five entries the diamond gives 4 % 4 + 1 = 1 and shares the
        // colour of the upper left.
        INT_PTR nPath = 1;
        if (FOPointInPolygon(px, py, 3, upperRight))
            nPath = (1 % (n - 1)) + 1;
        else if (FOPointInPolygon(px, py, 3, lowerRight))
            nPath = (2 % (n - 1)) + 1;
        else if (FOPointInPolygon(px, py, 3, lowerLeft))
            nPath = (3 % (n - 1)) + 1;
        else if (FOPointInPolygon(px, py, 4, diamond))
            nPath = (4 % (n - 1)) + 1;
        AddTo(nPath, l, t, w, h);
        return true;
    }
    default:
        return true;
    }
}

bool BarcodeColouring::Fill(Graphics& g, GraphicsPath& mainPath, Brush* pBarBrush)
{
    if (m_nMode == 1) {
        for (INT_PTR i = 0; i < static_cast<INT_PTR>(m_paths.size()); ++i) {
            // A COLORREF has no alpha, so the entry's own alpha plays no part.
            const COLORREF cr = ArgbToColorRef(GetColorEntry(i)->m_dwColor);
            if (Brush* pBrush = FOGetGdiPlusBrushCache()->GetBrush(1, cr, cr, 255, 255))
                g.FillPath(pBrush, m_paths[static_cast<std::size_t>(i)].get());
        }
        // The main path holds what AddElement declined. The result is true even without a bar
        // brush, so the caller does not fill again.
        if (pBarBrush)
            g.FillPath(pBarBrush, &mainPath);
        return true;
    }
    if (m_nMode == 2 && m_pGradient) {
        g.FillPath(m_pGradient.get(), &mainPath);
        return true;
    }
    return false;
}
