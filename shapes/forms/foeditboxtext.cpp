// The edit box's text: line breaking, layout and drawing, bullets and growing to the text.
#include "forms/foeditboxshape.h"

#include "coll.h"
#include "dc.h"
#include "dc/fodc.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool IsBlank(TCHAR ch) { return ch == u' '; }
bool IsBreak(TCHAR ch) { return ch == u'\r' || ch == u'\n'; }

// The widths of the prefixes of the text from one line start, measured in one layout for as
// many characters as the questions need (doubling the window), so that a line costs a layout
// or two however long the run behind it is. Prefix widths grow with the prefix.
class PrefixWidths {
public:
    PrefixWidths(CDC* pDC, LPCTSTR s, int nAvailable, int nWidth, int nWindow)
        : m_pDC(pDC), m_s(s), m_nAvailable(nAvailable), m_nWidth(nWidth), m_nWindow(std::max(nWindow, 8))
    {
    }
    // Whether the first n characters are wider than the width.
    bool Exceeds(int n)
    {
        if (n <= 0)
            return m_nWidth < 0;
        Measure(n);
        if (n <= m_nMeasured)
            return m_dx[static_cast<std::size_t>(n - 1)] > m_nWidth;
        return m_nMeasured > 0 && m_dx[static_cast<std::size_t>(m_nMeasured - 1)] > m_nWidth;
    }
    // The most characters that fit the width (0 when not even one does).
    int FitCount()
    {
        for (;;) {
            if (m_nMeasured > 0 && m_dx[static_cast<std::size_t>(m_nMeasured - 1)] > m_nWidth)
                break;
            if (m_nMeasured >= m_nAvailable)
                return m_nMeasured;
            Measure(m_nMeasured + 1);
        }
        const auto it = std::upper_bound(m_dx.begin(), m_dx.begin() + m_nMeasured, m_nWidth);
        return static_cast<int>(it - m_dx.begin());
    }

private:
    // Measures at least the first n characters (all there are when fewer), unless the ones
    // measured already overflow.
    void Measure(int n)
    {
        n = std::min(n, m_nAvailable);
        while (m_nMeasured < n) {
            if (m_nMeasured > 0 && m_dx[static_cast<std::size_t>(m_nMeasured - 1)] > m_nWidth)
                return;
            const int nNew = std::min(std::max(2 * m_nMeasured, m_nWindow), m_nAvailable);
            m_dx.resize(static_cast<std::size_t>(nNew));
            m_pDC->GetTextExtentExPoint(m_s, nNew, -1, nullptr, m_dx.data(), nullptr);
            m_nMeasured = nNew;
        }
    }

    CDC* m_pDC;
    LPCTSTR m_s;
    int m_nAvailable;
    int m_nWidth;
    int m_nWindow;
    int m_nMeasured = 0;
    std::vector<int> m_dx;
};

// Whether the four points are the corners of an upright rectangle, in either order.
bool IsUprightRect(const std::vector<POINT>& pts, CRect& rc)
{
    if (pts.size() != 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const POINT& a = pts[i];
        const POINT& b = pts[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y)
            return false;
    }
    rc = CRect(pts[0].x, pts[0].y, pts[2].x, pts[2].y);
    rc.NormalizeRect();
    return pts[0].x != pts[2].x || pts[0].y != pts[2].y;
}

void InsetByLineWidth(CRect& rc, int w)
{
    rc.left = FOAddClamped(rc.left, std::max(w / 2, 1));
    rc.top = FOAddClamped(rc.top, std::max(w / 2, 1));
    rc.right = FOSubClamped(rc.right, std::max(w - w / 2, 1));
    rc.bottom = FOSubClamped(rc.bottom, std::max(w - w / 2, 1));
}

void InsetByMargins(CRect& rc, const CRect& rcMargins)
{
    rc.left = FOAddClamped(rc.left, rcMargins.left);
    rc.top = FOAddClamped(rc.top, rcMargins.top);
    rc.right = FOSubClamped(rc.right, rcMargins.right);
    rc.bottom = FOSubClamped(rc.bottom, rcMargins.bottom);
}

}  // namespace

int CFOEditBoxShape::BreakTextLines(CDC* pDC, const CString& strText, const CRect& rect, CStringArray& arLines)
{
    arLines.RemoveAll();
    const UINT nFormat = GetDrawTextFormat();
    if (nFormat & DT_SINGLELINE) {
        arLines.Add(strText);
        return 1;
    }
    if (!pDC)
        return 0;

    // One logical unit across is one device pixel while measuring.
    const CSize szWindow = pDC->GetWindowExt();
    const CSize szViewport = pDC->GetViewportExt();
    if (szWindow.cx != 0)
        pDC->SetWindowExt(szViewport.cx,
                          static_cast<int>(static_cast<double>(szViewport.cx) / szWindow.cx * szWindow.cy));

    CRect rc(rect);
    InsetByLineWidth(rc, GetLineWidth());
    InsetByMargins(rc, GetTextMargins(pDC));
    const int W = rc.right - rc.left + 1;
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int lh = tm.tmHeight + tm.tmExternalLeading;
    const int h = rc.bottom - rc.top;
    const int nCapacity = (lh > 0 && lh < h - lh / 3) ? std::max(h / lh, 0) : 0;
    const bool bWrap = (nFormat & DT_WORDBREAK) != 0;
    // About two lines' worth of characters are measured at a time.
    const int nWindow = tm.tmAveCharWidth > 0 ? FOClampToInt(2LL * W / tm.tmAveCharWidth + 2) : 64;

    const LPCTSTR s = strText.GetString();
    const int n = strText.GetLength();
    int m = 0;
    while (m < n) {
        int i = 0;
        int j = m;
        int i0 = 0;
        int j0 = m;
        int nTokens = 0;
        bool bOver = false;
        PrefixWidths widths(pDC, s + m, n - m, W, nWindow);
        // Advances j over the run; with word wrap a run that has overflowed the line already is
        // not followed to its end (what comes after the overflow is never part of this line).
        bool bCut = false;
        auto scan = [&](auto bInRun) {
            while (j < n && bInRun(s[j])) {
                ++j;
                if (bWrap && ((j - m) & 63) == 0 && widths.Exceeds(j - m)) {
                    bCut = true;
                    return;
                }
            }
        };
        for (;;) {
            i0 = i;
            j0 = j;
            scan([](TCHAR ch) { return IsBlank(ch); });
            if (!bCut)
                scan([](TCHAR ch) { return !IsBlank(ch) && !IsBreak(ch); });
            i = j - m;
            bOver = bCut || widths.Exceeds(i);
            ++nTokens;
            if (!bCut)
                while (j < n && IsBlank(s[j]))
                    ++j;
            i = j - m;
            if ((bWrap && bOver) || j >= n || IsBreak(s[j]))
                break;
        }
        if (!bOver) {
            arLines.Add(CString(s + m, i));
            if (j >= n)
                break;
            m = j + 1;
            if (s[j] == u'\r' && m < n && s[m] == u'\n')
                ++m;
            if (m == n)
                arLines.Add(CString());
            continue;
        }
        if (bWrap && nTokens > 1 && nCapacity > 0) {
            arLines.Add(CString(s + m, i0));
            m = j0;
            continue;
        }
        const int k = std::clamp(widths.FitCount(), 1, n - m);
        arLines.Add(CString(s + m, k));
        m += k;
    }

    if (szWindow.cx != 0)
        pDC->SetWindowExt(szWindow.cx, szWindow.cy);
    return static_cast<int>(arLines.GetSize());
}

void CFOEditBoxShape::LayoutTextLines(CDC* pDC, const CString& strText, const CRect& rect, const COLORREF* pcrText,
                                      UINT nFormat)
{
    m_drawnLineX.clear();
    m_drawnLineY.clear();
    m_drawnLineText.clear();
    if (!pDC)
        return;
    CRect rcText(rect);
    rcText.NormalizeRect();
    const int nMirrorCentre = FOMidClamped(rcText.top, rcText.bottom);
    const int nSaved = pDC->SaveDC();

    // A font turned with the shape.
    const int nEscapement = -(GetRotateAngle() % 3600);
    LOGFONT lf{};
    CFont* pCurrent = pDC->GetCurrentFont();
    if (!pCurrent || !pCurrent->GetLogFont(&lf)) {
        lf = LOGFONT{};
        lf.lfHeight = -12;
        lf.lfWeight = 700;
        lf.lfOutPrecision = 3;
        lf.lfClipPrecision = 2;
        lf.lfQuality = 1;
        lf.lfPitchAndFamily = 0x22;
        const char16_t kTahoma[] = u"Tahoma";
        std::copy(std::begin(kTahoma), std::end(kTahoma), lf.lfFaceName);
        lf.lfEscapement = lf.lfOrientation = nEscapement + 1;  // always made
    }
    std::unique_ptr<CFont> pRotated;
    if (lf.lfEscapement != nEscapement || lf.lfOrientation != nEscapement) {
        lf.lfEscapement = nEscapement;
        lf.lfOrientation = nEscapement;
        pRotated = std::make_unique<CFont>();
        if (pRotated->CreateFontIndirect(&lf))
            pDC->SelectObject(pRotated.get());
    }

    CRect rc(rcText);
    InsetByLineWidth(rc, GetLineWidth());
    const CRect rcMargins = GetTextMargins(pDC);
    InsetByMargins(rc, rcMargins);

    CStringArray arLines;
    BreakTextLines(pDC, strText, rc, arLines);
    const int nLines = static_cast<int>(arLines.GetSize());
    // Every line of the font is as high as a blank; widths matter only to centred and
    // right-aligned lines (an empty line counts 1).
    CSize szBlank(0, 0);
    pDC->GetTextExtentPoint32(u" ", 1, &szBlank);
    const bool bNeedWidths = (nFormat & (DT_CENTER | DT_RIGHT)) != 0;
    std::vector<CSize> sizes(static_cast<std::size_t>(nLines), CSize(1, szBlank.cy));
    int H = 0;
    for (int k = 0; k < nLines; ++k) {
        const CString& strLine = arLines[k];
        CSize& size = sizes[static_cast<std::size_t>(k)];
        if (bNeedWidths && !strLine.IsEmpty())
            pDC->GetTextExtentPoint32(strLine.GetString(), strLine.GetLength(), &size);
        H += size.cy;
    }

    int y = rc.top;
    if (nFormat & DT_SINGLELINE) {
        if (nFormat & DT_VCENTER)
            y = rc.top + (rc.bottom - rc.top - H) / 2;
        else if (nFormat & DT_BOTTOM)
            y = rc.bottom - H;
    }

    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pcrText ? *pcrText : 0);
    if (m_nPointCount > 0) {
        std::vector<POINT> device(m_points.begin(), m_points.begin() + m_nPointCount);
        pDC->LPtoDP(device.data(), m_nPointCount);
        CRgn rgn;
        CRect rcBox;
        // An upright box clips to its rectangle: the same pixels as its polygon, made faster.
        if (IsUprightRect(device, rcBox) ? rgn.CreateRectRgn(rcBox.left, rcBox.top, rcBox.right, rcBox.bottom)
                                         : rgn.CreatePolygonRgn(device.data(), m_nPointCount, WINDING))
            pDC->SelectClipRgn(&rgn, RGN_AND);
    }

    const BOOL bInverted = FOIsYAxisInverted(pDC);
    const int nBullet = GetPropBulletType();
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    for (int k = 0; k < nLines; ++k) {
        const CString& strLine = arLines[k];
        const CSize& size = sizes[static_cast<std::size_t>(k)];
        const int wl = size.cx;
        const int C = size.cy;
        int x = rc.left;
        if (nFormat & DT_CENTER)
            x = rc.left + (rc.right - wl - rc.left) / 2;
        else if (nFormat & DT_RIGHT)
            x = rc.right - wl;
        const int yDrawn = bInverted ? 2 * nMirrorCentre - y : y;
        pProxy->DrawTextAt(pDC, POINT{x, yDrawn}, strLine, strLine.GetLength());
        m_drawnLineX.push_back(static_cast<DWORD>(x));
        m_drawnLineY.push_back(static_cast<DWORD>(yDrawn));
        m_drawnLineText.push_back(strLine);
        const CRect rcBullet(x - rcMargins.left, yDrawn + C / 6, x - C / 10, yDrawn + C / 6 + 2 * C / 3);
        DrawBullet(pDC, rcBullet, nBullet, CString());
        y += C;
    }

    pDC->RestoreDC(nSaved);
}

void CFOEditBoxShape::ReleaseDrawObjects()
{
    delete m_pBulletPen;
    m_pBulletPen = nullptr;
    delete m_pBulletBrush;
    m_pBulletBrush = nullptr;
    m_bRebuildDrawObjects = 1;
}

void CFOEditBoxShape::DrawBullet(CDC* pDC, const CRect& rect, int nBulletType, const CString& strText)
{
    if (!pDC)
        return;
    COLORREF crBullet = 0;
    GetPropColor(crBullet, P_ID_BULLET_COLOR);
    const int nCachedType = GetPropBulletType();
    if (crBullet != m_crBullet || nCachedType != m_nBulletType) {
        ReleaseDrawObjects();
        m_crBullet = crBullet;
        m_nBulletType = nCachedType;
    }
    if (m_bRebuildDrawObjects) {
        m_pBulletPen = new CPen;
        m_pBulletPen->CreatePen(PS_SOLID, 2, crBullet);
        m_pBulletBrush = new CBrush;
        m_pBulletBrush->CreateSolidBrush(crBullet);
        m_bRebuildDrawObjects = 0;
    }

    const int cx = FOMidClamped(rect.left, rect.right);
    const int cy = FOMidClamped(rect.top, rect.bottom);
    const int h = std::min(rect.right - rect.left, rect.bottom - rect.top) / 2;
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    CBrush* pOldBrush = pDC->SelectObject(m_pBulletBrush);
    auto diamond = [pDC](int x0, int y0, int x1, int y1) {
        const int mx = (x0 + x1) / 2;
        const int my = (y0 + y1) / 2;
        const POINT pts[5] = {{x0, my}, {mx, y1}, {x1, my}, {mx, y0}, {x0, my}};
        pDC->Polygon(pts, 5);
    };
    switch (nBulletType) {
    case 1: pDC->Ellipse(cx - h, cy - h, cx + h, cy + h); break;
    case 2: pDC->Rectangle(cx - h, cy - h, cx + h, cy + h); break;
    case 3: {
        const POINT pts[4] = {{cx - h, cy}, {cx, cy + h}, {cx + h, cy}, {cx, cy - h}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 4:
        pDC->SelectObject(m_pBulletPen);
        pDC->SelectStockObject(HOLLOW_BRUSH);
        pDC->Rectangle(cx - h, cy - h, cx + h, cy + h);
        break;
    case 5: {
        const POINT pts[4] = {{cx - h, cy - h}, {cx - h + 2 * h / 3, cy}, {cx - h, cy + h}, {cx + h, cy}};
        pDC->Polygon(pts, 4);
        break;
    }
    case 6: {
        const int r = std::min(rect.right - rect.left, rect.bottom - rect.top) / 4;
        pDC->Ellipse(cx - r, cy - r, cx + r, cy + r);
        break;
    }
    case 7: {
        const int l = cx - h, t = cy - h, r = cx + h, b = cy + h;
        const int S = 2 * h;
        const int X1 = l + S / 4 + 1, X3 = l + 3 * S / 4 - 1;
        const int Y1 = t + S / 4 + 1, Y3 = t + 3 * S / 4 - 1;
        diamond(X1, t + 1, X3, cy - 1);
        diamond(l + 1, Y1, cx - 1, Y3);
        diamond(X1, cy + 1, X3, b - 1);
        diamond(cx + 1, Y1, r - 1, Y3);
        break;
    }
    case 8:
        if (!strText.IsEmpty()) {
            pDC->FillSolidRect(CRect(cx - h, cy - h, cx + h - 4, cy + h - 4), crBullet);
            const POINT pts[7] = {{cx + h - 4, cy - h}, {cx + h - 4, cy + h - 4}, {cx - h, cy + h - 4},
                                  {cx - h + 4, cy + h}, {cx + h, cy + h},         {cx + h, cy - h + 4},
                                  {cx + h - 4, cy - h}};
            pDC->Polygon(pts, 7);
        }
        break;
    default: break;
    }
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
}

CSize CFOEditBoxShape::MeasureTextBlock(CDC* pDC, const CRect& rect, const CString& strText)
{
    CSize size(0, 0);
    if (!pDC)
        return size;
    CFont* pOld = pDC->SelectObject(GetDrawFont(pDC));
    CStringArray arLines;
    BreakTextLines(pDC, strText, rect, arLines);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    for (INT_PTR k = 0; k < arLines.GetSize(); ++k) {
        const CSize szLine = arLines[k].IsEmpty() ? CSize(1, tm.tmHeight) : pDC->GetTextExtent(arLines[k]);
        size.cx = std::max(size.cx, szLine.cx);
        size.cy += szLine.cy;
    }
    if (pOld)
        pDC->SelectObject(pOld);
    return size;
}

void CFOEditBoxShape::FitHeightToText(CDC* pDC)
{
    if (m_pOwnerGroup || !m_bAutoGrow)
        return;
    std::unique_ptr<CImageDC> pOwn;
    if (!pDC) {
        pOwn = std::make_unique<CImageDC>(1, 1);
        pDC = pOwn.get();
    }
    // The box's own rectangle, before its matrix turns it: a turned box grows along its sides
    // and stays where it is (for an untransformed box this is its bounding rectangle).
    CRect rc;
    GetBasePointsRect(rc);
    rc.NormalizeRect();
    const int w = GetLineWidth();
    const CRect rcMargins = GetTextMargins(pDC);
    const CString strText = m_pControl ? GetControlText() : m_strValueText;
    CSize need = MeasureTextBlock(pDC, rc, strText);
    need.cx += rcMargins.left + rcMargins.right + 2 * w + 2;
    need.cy += rcMargins.top + rcMargins.bottom + 2 * w + 2;
    if (rc.Width() < need.cx)
        rc.right = rc.left + need.cx;
    if (rc.Height() < need.cy)
        rc.bottom = rc.top + need.cy + 2;
    if (m_nPointCount < 4)
        SetPointCount(4);
    m_basePoints[0] = POINT{rc.left, rc.top};
    m_basePoints[1] = POINT{rc.right, rc.top};
    m_basePoints[2] = POINT{rc.right, rc.bottom};
    m_basePoints[3] = POINT{rc.left, rc.bottom};
    CFOMatrix* pMatrix = GetOrCreateMatrix();
    for (int k = 0; k < 4; ++k) {
        CPoint pt(m_basePoints[static_cast<std::size_t>(k)]);
        pMatrix->TransformPoint(pt);
        m_points[static_cast<std::size_t>(k)] = pt;
    }
    UpdateBounds();
}
