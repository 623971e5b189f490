/*
 * Places a caption glyph by glyph along a path: CPXBezierCurved walks the polyline of its spline,
 * CPXRoundCurved steps an angle around a circle. Both measure with CharAdvance, subtract the glyph
 * turn from the direction of the path and write the glyph in a font turned to the result. Angles
 * are GDI escapements, tenths of a degree counted counterclockwise, while the turn text holds
 * whole degrees. The DC is saved before drawing and restored at the end.
 */
#include "vdp/pxcurvedtext.h"
#include "afxjoints.h"

#include "archive.h"
#include "dc.h"
#include "geom/focurves2.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/fopsimplepolygon.h"
#include "numtext.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "vdp/pxtextframe.h"
#include "vdp/pxvdpsupport.h"
#include "geometry/foclamped.h"

#include <cmath>

IMPLEMENT_SERIAL(CPXBezierCurved, CFOBezierLineShape, 0)
IMPLEMENT_SERIAL(CPXRoundCurved, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr double kTwoPi = 6.2831852;

// 3600000 is a multiple of 360, so the remainder keeps the direction, and it is small enough for
// the later nTurn * 10 to fit an int. The sign stays: "-90" gives -90.
int ReadDegrees(const CString& strText) { return static_cast<int>(StringToInteger(strText) % 3600000); }

int CharAdvance(CDC* pDC, char16_t ch)
{
    int w = 0;
    pDC->GetCharWidth(ch, ch, &w);
    return w;
}

void InitCurvedText(CFODrawShape* p)
{
    p->ReleaseBrushObject();
    p->SetPropBool(P_ID_TRANSPARENT, TRUE);
    p->SetPropInt(P_ID_BURSHTYPE, 0);
    p->SetWithLabel(TRUE);
    p->SetFrameHandles(TRUE);
}

// Both classes call this right after their format number. Reading must follow the order of
// writing; the colours handle both directions themselves.
void SerializeCurveMembers(CArchive& ar, CString& strTurn, float& fSpacing, int& bReverse, CPXSecurityColor& colors)
{
    if (ar.IsStoring()) {
        ar << strTurn << fSpacing << static_cast<LONG>(bReverse);
    } else {
        LONG nReverse = 0;
        ar >> strTurn >> fSpacing >> nReverse;
        bReverse = nReverse;
    }
    colors.Serialize(ar);
}

// Writes one glyph from p0 turned to the slope toward p1.
void WriteGlyph(CDC* pDC, double x0, double y0, double x1, double y1, int nTurn, char16_t ch)
{
    const double dx = x1 - x0, dy = y1 - y0;
    int e;
    // A nearly vertical step would divide by about zero, so it gets a fixed angle: 2700 when y
    // grows, else 900. Otherwise dy is negated because y counts downwards: a step of (10, -10)
    // gives atan(1), 45 degrees, so 450.
    if (dx > -0.01 && dx < 0.01)
        e = dy > 0 ? 2700 : 900;
    else
        e = FOTruncate(std::atan(-dy / dx) * 180 / 3.141592654 * 10 + 0.5);
    e = FOSubClamped(e, (nTurn * 10) % 3600);
    LOGFONT lf = FOCurrentLogFont(pDC);
    CFont font;
    CFont* pOld = nullptr;
    if (lf.lfEscapement != e) {
        lf.lfEscapement = e;
        lf.lfOrientation = e;
        if (!font.CreateFontIndirect(&lf))
            return;
        pOld = pDC->SelectObject(&font);
    }
    pDC->TextOut(FOTruncate(x0), FOTruncate(y0), &ch, 1);
    // The font has to leave the DC before its destructor deletes it.
    if (pOld)
        pDC->SelectObject(pOld);
}

class CurvedTextHooks : public FONewShapeHooks {
public:
    void ApplyCurveOption(CFODrawShape* pShape, int nVariant) override
    {
        auto* pRound = dynamic_cast<CPXRoundCurved*>(pShape);
        if (!pRound || (nVariant != 1 && nVariant != 2))
            return;
        // At the bottom of the circle the path angle is 1800; a turn of 180 brings the glyphs
        // there back to 0, upright, and the reversed order makes them read from left to right.
        pRound->m_strGlyphTurn = u"180";
        pRound->m_bReverse = TRUE;
        if (nVariant == 2)
            pRound->m_colors.m_nMode = 1;
    }
};

}  // namespace

// The registry is given a pointer, so the hooks object is static and outlives the call.
void FORegisterCurvedTextHooks()
{
    static CurvedTextHooks hooks;
    FORegisterNewShapeHooks(CPXRoundCurved::kTypeId, &hooks);
}
AFX_JOINT("FORegisterCurvedTextHooks", FOFindNewShapeHooks(CPXRoundCurved::kTypeId) == nullptr);

// ---- Along the curve

CPXBezierCurved::CPXBezierCurved()
{
    SetShapeType(kTypeId);
    InitCurvedText(this);
}

CPXBezierCurved::CPXBezierCurved(const CPXBezierCurved& other)
    : CFOBezierLineShape(other),
      m_strGlyphTurn(other.m_strGlyphTurn),
      m_bReverse(other.m_bReverse),
      m_fSpacing(other.m_fSpacing)
{
    m_colors.Copy(other.m_colors);
}

CFODrawShape* CPXBezierCurved::Copy() const { return new CPXBezierCurved(*this); }

void CPXBezierCurved::Serialize(CArchive& ar)
{
    CFOBezierLineShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kFormat);
    } else {
        // The number selects nothing but has to be read, or the glyph turn would start at the
        // wrong byte.
        LONG nFormat = 0;
        ar >> nFormat;
    }
    SerializeCurveMembers(ar, m_strGlyphTurn, m_fSpacing, m_bReverse, m_colors);
}

void CPXBezierCurved::MakeDefaultPoints(const CRect& rect, POINT* pOut4) const
{
    pOut4[0] = POINT{rect.left, rect.top};
    pOut4[1] = POINT{rect.left, rect.bottom};
    pOut4[2] = POINT{rect.right, rect.top};
    pOut4[3] = POINT{rect.right, rect.bottom};
}

void CPXBezierCurved::Create(const CRect& rect, const CString& strCaption)
{
    CFOBezierLineShape::Create(rect, strCaption);
    BakeMatrix();
    UpdateBounds();
}

std::vector<POINT> CPXBezierCurved::GetCurvePoints() const
{
    std::vector<POINT> spline;
    auto* pThis = const_cast<CPXBezierCurved*>(this);
    FOMakeSplinePoints(pThis->GetPointArray(), GetPointCount(), spline);
    return spline;
}

// Besides filling the area, this sets m_rcPosition from the current points, passes it through
// ExpandForLabel and marks the rectangle dirty. Without points it does none of that.
void CPXBezierCurved::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || GetPointCount() == 0)
        return;
    const std::vector<POINT> spline = GetCurvePoints();
    pArea->SetPoints(spline.data(), static_cast<int>(spline.size()), CFOArea::kPolyline);
    GetCurrentPointsRect(m_rcPosition);
    ExpandForLabel(m_rcPosition);
    SetRectDirty();
}

void CPXBezierCurved::GetOutlinePolygon(FOPSimpleCompositePolygon& polygons)
{
    polygons.Clear();
    const std::vector<POINT> spline = GetCurvePoints();
    const int n = static_cast<int>(spline.size());
    std::vector<BYTE> flags(spline.size(), 0);
    // Marks whole groups of three as 1, 2, 2; a point left over keeps 0. Four points get 1, 2, 2,
    // 0 and seven get 1, 2, 2, 1, 2, 2, 0.
    for (int k = 0; 3 * k + 2 < n; ++k) {
        flags[static_cast<std::size_t>(3 * k)] = 1;
        flags[static_cast<std::size_t>(3 * k + 1)] = 2;
        flags[static_cast<std::size_t>(3 * k + 2)] = 2;
    }
    polygons.Insert(FOPSimplePolygon(spline.data(), flags.data(), n, FALSE), 0xFFFF);
}

void CPXBezierCurved::OnDrawShadow(CDC* pDC)
{
    if (!pDC || GetPointCount() == 0)
        return;
    std::vector<POINT> spline = GetCurvePoints();
    const int dx = GetPropShadowOffsetX(), dy = GetPropShadowOffsetY();
    for (POINT& pt : spline) {
        pt.x = FOAddClamped(pt.x, dx);
        pt.y = FOAddClamped(pt.y, dy);
    }
    pDC->Polyline(spline.data(), static_cast<int>(spline.size()));
}

void CPXBezierCurved::DrawTrackPolygon(CDC* pDC)
{
    const int n = GetTrackPointCount();
    if (!pDC || n == 0)
        return;
    std::vector<POINT> spline;
    FOMakeSplinePoints(GetTrackPointArray(), n, spline);
    const BYTE nAlpha = static_cast<BYTE>(GetPropTransparentValue());
    FOGetVisualProxy()->SetDrawAlpha(&nAlpha);
    FOGetVisualProxy()->DrawPolyline(pDC, spline.data(), static_cast<int>(spline.size()));
}

// Lays glyphs end to end on the polyline. When the rest of a segment is shorter than the next
// advance, the position stays and the direction is taken anew from there to the next vertex. With
// vertices at x = 0, 25 and 50 and an advance of 10, glyphs start at 0, 10, 20, 30 and 40. Glyphs
// that no longer fit before the last vertex are not written.
void CPXBezierCurved::DrawCaptionText(CDC* pDC, const CString& strText, const CRect&, UINT, const COLORREF*,
                                      const BOOL*, const BOOL*)
{
    if (!pDC || strText.IsEmpty())
        return;
    const std::vector<POINT> curve = GetCurvePoints();
    if (curve.size() < 2)
        return;
    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_LEFT | TA_BASELINE);
    m_colors.PrepareForShape(this);
    const int nTurn = ReadDegrees(m_strGlyphTurn);
    const int n = strText.GetLength();
    double x = curve[0].x, y = curve[0].y;
    int i = 0;
    for (std::size_t v = 1; v < curve.size() && i < n; ++v) {
        const double vx = curve[v].x, vy = curve[v].y;
        double dist = std::hypot(vx - x, vy - y);
        // Repeated points give a distance of 0; the guard avoids dividing by it.
        const double ux = dist > 0 ? (vx - x) / dist : 0.0, uy = dist > 0 ? (vy - y) / dist : 0.0;
        while (i < n) {
            const char16_t ch = strText[m_bReverse ? n - 1 - i : i];
            const int w = FOTruncate(CharAdvance(pDC, ch) + m_fSpacing);
            if (dist < w)
                break;
            const double x1 = x + w * ux, y1 = y + w * uy;
            // The colour goes by drawing position, so in reverse the last character takes the
            // first colour.
            pDC->SetTextColor(m_colors.GetCharColor(i));
            WriteGlyph(pDC, x, y, x1, y1, nTurn, ch);
            x = x1;
            y = y1;
            dist -= w;
            ++i;
        }
    }
    pDC->RestoreDC(nSaved);
}

// ---- On the circle

CPXRoundCurved::CPXRoundCurved()
{
    SetShapeType(kTypeId);
    InitCurvedText(this);
}

CPXRoundCurved::CPXRoundCurved(const CPXRoundCurved& other)
    : CFODrawPortsShape(other),
      m_strGlyphTurn(other.m_strGlyphTurn),
      m_bReverse(other.m_bReverse),
      m_fSpacing(other.m_fSpacing),
      m_bFitToSweep(other.m_bFitToSweep),
      m_strSweep(other.m_strSweep)
{
    m_colors.Copy(other.m_colors);
}

CFODrawShape* CPXRoundCurved::Copy() const { return new CPXRoundCurved(*this); }

void CPXRoundCurved::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kFormat);
        SerializeCurveMembers(ar, m_strGlyphTurn, m_fSpacing, m_bReverse, m_colors);
        ar << static_cast<LONG>(m_bFitToSweep) << m_strSweep;
        return;
    }
    LONG nFormat = 0;
    ar >> nFormat;
    SerializeCurveMembers(ar, m_strGlyphTurn, m_fSpacing, m_bReverse, m_colors);
    if (nFormat >= 2) {
        LONG bFit = 0;
        ar >> bFit >> m_strSweep;
        m_bFitToSweep = bFit;
    } else {
        // Format 1 ends with the colours, so nothing more may be read. The fields still need
        // setting, as a new shape's sweep starts out as "360".
        m_bFitToSweep = FALSE;
        m_strSweep = u"0";
    }
}

void CPXRoundCurved::Create(const CRect& rect, const CString& strCaption)
{
    FOSetRectPoints(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

void CPXRoundCurved::DrawTrackPolygon(CDC* pDC)
{
    if (pDC && GetTrackPointCount() > 0)
        FOGetVisualProxy()->DrawPolygonOutline(pDC, GetTrackPointArray(), GetTrackPointCount());
}

// "400" leaves 39 and so gives 360, "410" gives 49, and "360" stays 360. Negative values fall
// below 45 and give 360 too.
int CPXRoundCurved::SweepDegrees(const CString& strSweep)
{
    const int nSweep = static_cast<int>(StringToInteger(strSweep) % 361);
    return nSweep < 45 ? 360 : nSweep;
}

// Tries widths one by one, starting from the font's height, and measures the whole text with each.
// Returns 0 for an empty text or a target below 1, which GDI takes as the font's default width.
int CPXRoundCurved::FitFontWidth(CDC* pDC, const CString& strText, int nTarget)
{
    if (strText.IsEmpty() || nTarget < 1)
        return 0;
    LOGFONT lf{};
    if (CFont* pFont = GetDrawFont(pDC))
        pFont->GetLogFont(&lf);
    lf.lfWidth = std::abs(lf.lfHeight);
    CDC* pAttrib = pDC->GetAttribDC();
    const auto measure = [&]() {
        CFont font;
        if (!font.CreateFontIndirect(&lf))
            return 0;
        CFont* pOld = pAttrib->SelectObject(&font);
        const int w = pAttrib->GetTextExtent(strText).cx;
        pAttrib->SelectObject(pOld);
        return w;
    };
    int m = measure();
    if (m < nTarget) {
        while (m < nTarget && lf.lfWidth < 0x7FFF) {
            ++lf.lfWidth;
            m = measure();
        }
        // The loop has gone one step too far to stay below the target: if 26 measures 196 and 27
        // measures 203, a target of 200 gives 26.
        return lf.lfWidth - 1;
    }
    while (m > nTarget && lf.lfWidth > 1) {
        --lf.lfWidth;
        m = measure();
    }
    return lf.lfWidth;
}

void CPXRoundCurved::DrawCaptionText(CDC* pDC, const CString& strText, const CRect& rect, UINT, const COLORREF*,
                                     const BOOL*, const BOOL*)
{
    if (!pDC || strText.IsEmpty() || GetPointCount() < 3)
        return;
    LOGFONT lf = FOCurrentLogFont(pDC);
    const POINT* p = GetPointArray();
    const double d1 = std::hypot(double(p[1].x) - p[0].x, double(p[1].y) - p[0].y);
    const double d2 = std::hypot(double(p[2].x) - p[1].x, double(p[2].y) - p[1].y);
    // Half the shorter of the first two edges. It comes from the points and not from rect, so
    // turning the shape does not alter it.
    const double r = (d1 < d2 ? d1 : d2) / 2;
    // A shape without extent has no circle to write on.
    if (r <= 0)
        return;
    const int nSaved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    const int n = strText.GetLength();
    CFont fitFont;
    CFont* pFitOld = nullptr;
    if (m_bFitToSweep == 1) {
        const int nSweep = SweepDegrees(m_strSweep);
        // Radius 100, ten characters and spacing 1 leave 618 of the circumference; a sweep of 180
        // makes the target 309. Text narrower than the target keeps its font.
        const int nTarget = FOTruncate(std::trunc(r * kTwoPi - n * m_fSpacing) * nSweep / 360);
        if (pDC->GetTextExtent(strText).cx >= nTarget) {
            lf.lfWidth = FitFontWidth(pDC, strText, nTarget);
            if (fitFont.CreateFontIndirect(&lf))
                pFitOld = pDC->SelectObject(&fitFont);
        }
    }
    const int nTurn = ReadDegrees(m_strGlyphTurn);
    // A glyph turned by about 180 degrees extends backwards from its reference point; right
    // alignment puts it on the side an unturned one would cover.
    UINT nAlign = nTurn > 145 && nTurn < 245 ? TA_RIGHT : TA_LEFT;
    int nVert = 1;
    GetPropInt(nVert, P_ID_TEXT_VERT);
    nAlign |= nVert == 0 ? TA_TOP : nVert == 2 ? TA_BOTTOM : TA_BASELINE;
    pDC->SetTextAlign(nAlign);

    std::vector<int> widths(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        widths[static_cast<std::size_t>(i)] = CharAdvance(pDC, strText[i]);
    double A = -m_fSpacing;
    for (int i = 0; i <= n - 2; ++i) {
        A += widths[static_cast<std::size_t>(i)] + m_fSpacing;
        if (i == 0)
            A += widths[0] + m_fSpacing;
    }
    const double C = r * kTwoPi;
    // The text's length as an angle: 157 on a circumference of 628 is a quarter turn, 900.
    const double T = A / C * 3600.0;
    const int a = GetRotateAngle();
    // Angle 0 is the top of the circle, and drawing goes clockwise by lowering e. Before the
    // shape's rotation is taken off, 0 starts the text at the top, 1 centres it there and other
    // values make it end there.
    int nHorz = 1;
    GetPropInt(nHorz, P_ID_TEXT_HORZ);
    // Spacing and radius come from the file: the angles saturate rather than overflow.
    int e = nHorz == 0 ? FOSubClamped(0, a) : nHorz == 1 ? FOTruncate(T / 2 - a) : FOTruncate(T - a);
    lf.lfEscapement = e;
    lf.lfOrientation = e;
    const double cx = FOMidClamped(rect.left, rect.right), cy = FOMidClamped(rect.top, rect.bottom);
    m_colors.PrepareForShape(this);
    for (int i = 0; i < n; ++i) {
        const char16_t ch = strText[m_bReverse ? n - 1 - i : i];
        // Converts tenths of a degree to radians and adds half a turn: e = 0 gives -pi, hence X =
        // cx and Y = cy - r, the top; e = 900 lands at the left.
        const double theta = -(e * 0.0017453292222222223 + 3.1415926);
        const double X = cx - std::sin(theta) * r, Y = cy + std::cos(theta) * r;
        pDC->SetTextColor(m_colors.GetCharColor(i));
        LOGFONT glyph = lf;
        glyph.lfEscapement = glyph.lfOrientation = FOSubClamped(e, (nTurn * 10) % 3600);
        CFont font;
        if (font.CreateFontIndirect(&glyph)) {
            CFont* pOld = pDC->SelectObject(&font);
            pDC->TextOut(FOTruncate(X + 0.5), FOTruncate(Y + 0.5), &ch, 1);
            pDC->SelectObject(pOld);
        }
        // The glyph font is out of the DC by now, so the advance is that of the caption font. An
        // advance of 10 on a circumference of 628.3 lowers e by 57. The step is taken even when
        // the glyph's font could not be made, so later glyphs keep their places.
        e = FOSubClamped(e, FOTruncate((CharAdvance(pDC, ch) + m_fSpacing) / C * 3600));
        lf.lfEscapement = lf.lfOrientation = e;
    }
    if (pFitOld)
        pDC->SelectObject(pFitOld);
    pDC->RestoreDC(nSaved);
}
