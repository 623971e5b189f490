/*
 * Draws four kinds of form mark: a rectangle cut into equal boxes, a square of coded notches, a
 * block coloured by rules and a large "0". The box shape keeps its one handle in three anchor
 * slots: slot 1 in the shape's own coordinates, slot 0 the same point mapped through the matrix,
 * and slot 2 the point shown during a drag. The two colour shapes share one rule parser, which
 * rebuilds its tag and colour lists from the rule texts after construction, copying, loading or an
 * explicit change.
 */
#include "vdp/pxmarkshapes.h"

#include "archive.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geometry/fomatrix.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "vdp/pxvdpsupport.h"
#include "geometry/foclamped.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

IMPLEMENT_SERIAL(CPXAutoBoxShape, CFOTrapezoidShape, 0)
IMPLEMENT_SERIAL(CPXYouZhenControl, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPXColorBlockShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CPXColorStrokeShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)

namespace {

void DefaultRules(CStringArray& ar)
{
    for (const char16_t* p : {u"#S#->RGB(196,0,0)", u"#M#->RGB(0,0,0)", u"#L#->RGB(196,0,0)",
                              u"#XL#->RGB(0,123,123)", u"#XXL#->RGB(0,0,255)", u"#XXL#->RGB(255,0,0)"})
        ar.Add(CString(p));
}

// A decimal number as the C library reads it: leading blanks, a sign, digits; FALSE when no digit.
BOOL ReadNumber(const CString& str, int& nValue)
{
    int i = 0;
    const int n = str.GetLength();
    while (i < n && std::iswspace(static_cast<wint_t>(str[i])))
        ++i;
    bool bNegative = false;
    if (i < n && (str[i] == u'-' || str[i] == u'+'))
        bNegative = str[i++] == u'-';
    long long v = 0;
    const int nStart = i;
    // The limit is tested before each digit, so v ends at 9,999,999,999 at most and cannot
    // overflow 64 bits. Text after the digits is ignored: "12abc" reads as 12.
    while (i < n && str[i] >= u'0' && str[i] <= u'9' && v < 1000000000)
        v = v * 10 + (str[i++] - u'0');
    if (i == nStart)
        return FALSE;
    nValue = static_cast<int>(bNegative ? -v : v);
    return TRUE;
}

}  // namespace

// ---- Character boxes

CPXAutoBoxShape::CPXAutoBoxShape() { SetShapeType(kTypeId); }

CFODrawShape* CPXAutoBoxShape::Copy() const { return new (std::nothrow) CPXAutoBoxShape(*this); }

void CPXAutoBoxShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(5);
    POINT* p = GetPointArray();
    p[0] = {rect.left, rect.top};
    p[1] = {rect.right, rect.top};
    p[2] = {rect.right, rect.bottom};
    p[3] = {rect.left, rect.bottom};
    p[4] = {rect.left, rect.top};
    // A quarter of the width makes four boxes: on 0 to 100 the handle stands at 25 and the
    // dividers fall at 25, 50 and 75.
    const CPoint ptHandle(rect.left + (rect.right - rect.left) / 4, rect.bottom);
    m_anchors[kAnchorFirst][0] = ptHandle;
    m_anchors[kAnchorFirst][1] = ptHandle;
    CFODrawPortsShape::Create(rect, strCaption);
    CreateDefaultPorts();
    UpdateBounds();
}

// Counts how many boxes of the asked width it takes to reach the right end, then returns the
// handle position that makes that many equal boxes. On 0 to 100 a handle at 30 steps to 60, 90 and
// 120, so n is 4 and the result is 25.
LONG CPXAutoBoxShape::SnapHandleX(LONG x) const
{
    const POINT* q = GetBasePoints();
    if (!q)
        return x;
    const LONG x0 = q[0].x, x1 = q[1].x;
    x = std::min(std::max(x, x0), (x0 + x1) / 2);
    LONG step = x - x0;
    // A width of 4 or less is not taken as a box: the step becomes the whole rectangle, the loop
    // runs once and the handle lands in the middle, so 3 on 0 to 100 gives 50.
    if (step <= 4)
        step = std::abs(x1 - x0);
    int n = 1;
    while (step > 0 && x < x1) {
        x += step;
        ++n;
    }
    return x0 + static_cast<int16_t>(FORound(std::fabs(static_cast<double>(x1 - x0) / n)));
}

// The offset is in mapped coordinates, so the kept handle goes through the matrix, is shifted
// there and comes back before it is snapped. Under a scale of 2, a dx of 20 moves the handle's own
// x by 10. Slot 0 is then derived again from slot 1.
int CPXAutoBoxShape::MoveAnchor(int dx, int /*dy*/)
{
    CPoint& ptBase = m_anchors[kAnchorFirst][1];
    if (!GetMatrix() || !GetBasePoints()) {
        ptBase.x = FOAddClamped(ptBase.x, dx);
    } else {
        POINT pt = ptBase;
        GetMatrix()->TransformPoint(pt);
        pt.x = FOAddClamped(pt.x, dx);
        GetMatrix()->InverseTransformPoint(pt);
        ptBase.x = SnapHandleX(pt.x);
    }
    POINT ptNow = ptBase;
    if (const CFOMatrix* pMatrix = GetMatrix())
        pMatrix->TransformPoint(ptNow);
    m_anchors[kAnchorFirst][0] = ptNow;
    ApplyMatrixToPoints();
    UpdateBounds();
    return TRUE;
}

// Previews a move during a drag: it starts from the kept handle in slot 1 but puts the result in
// slot 2, so the kept handle stays where it was until MoveAnchor.
int CPXAutoBoxShape::TrackAnchor(int dx, int dy)
{
    const CFOMatrix matrix(*GetOrCreateMatrix());
    POINT pt = GetBaseAnchor();
    matrix.TransformPoint(pt);
    pt.x = FOAddClamped(pt.x, dx);
    pt.y = FOAddClamped(pt.y, dy);
    matrix.InverseTransformPoint(pt);
    POINT ptTrack = {SnapHandleX(pt.x), GetBaseAnchor().y};
    matrix.TransformPoint(ptTrack);
    m_anchors[kAnchorFirst][2] = ptTrack;
    SetTrackPoints(GetPointArray(), GetPointCount());
    return TRUE;
}

// The handle's distance from the left end is both the first divider and the step between dividers.
// None is drawn at the right end itself, where the outline has its edge. A step of zero would
// never get there, hence the early return.
void CPXAutoBoxShape::DrawDividers(CDC* pDC, const POINT* pBase, CPoint ptHandle, const CRect& rcBoxes)
{
    LONG step = ptHandle.x - pBase[0].x;
    if (step <= 4)
        step = rcBoxes.Width();
    if (step <= 0)
        return;
    const CFOMatrix* pMatrix = GetOrCreateMatrix();
    for (LONG x = ptHandle.x; x < pBase[1].x; x += step) {
        POINT a = {x, ptHandle.y};
        POINT b = {x, pBase[0].y};
        pMatrix->TransformPoint(a);
        pMatrix->TransformPoint(b);
        pDC->MoveTo(a.x, a.y);
        pDC->LineTo(b.x, b.y);
    }
}

void CPXAutoBoxShape::DrawBoxes(CDC* pDC)
{
    if (!pDC || GetPointCount() < 4 || !GetBasePoints())
        return;
    // The fill uses the mapped points, while DrawDividers takes base points and maps each line
    // itself; handing it mapped points would apply the matrix twice.
    FillPolygon(pDC, GetPointArray(), GetPointCount(), GetBkColor(), GetPatternColor(), GetBrushType());
    const POINT* q = GetBasePoints();
    CRect rc(q[0].x, q[0].y, q[0].x, q[0].y);
    for (int i = 1; i < 4; ++i) {
        rc.left = std::min(rc.left, q[i].x);
        rc.right = std::max(rc.right, q[i].x);
    }
    DrawDividers(pDC, q, GetBaseAnchor(), rc);
}

void CPXAutoBoxShape::DrawBoxDividers(CDC* pDC)
{
    CFODrawPortsShape::DrawTrackPolygon(pDC);
    POINT* pTrack = GetTrackPointArray();
    if (!pDC || !pTrack || GetPointCount() < 4)
        return;
    const CFOMatrix* pMatrix = GetOrCreateMatrix();
    // Track points and the slot 2 handle are already mapped, so they go back through the matrix to
    // give DrawDividers the own coordinates it expects.
    POINT q[4];
    for (int i = 0; i < 4; ++i) {
        q[i] = pTrack[i];
        pMatrix->InverseTransformPoint(q[i]);
    }
    POINT h = m_anchors[kAnchorFirst][2];
    pMatrix->InverseTransformPoint(h);
    CRect rc(q[0].x, q[0].y, q[0].x, q[0].y);
    for (const POINT& p : q) {
        rc.left = std::min(rc.left, p.x);
        rc.right = std::max(rc.right, p.x);
    }
    DrawDividers(pDC, q, CPoint(h), rc);
}

// ---- Edge-notch code

CPXYouZhenControl::CPXYouZhenControl()
{
    SetShapeType(kTypeId);
    FOInitMarkShape(this);
    SetPropBool(P_ID_ASPECTRATIO, TRUE);
}

CFODrawShape* CPXYouZhenControl::Copy() const { return new (std::nothrow) CPXYouZhenControl(*this); }

// The marks sit on a square whose side is the box height, placed at the left of the box; the box
// width plays no part. For a height of 160, d is 5, s is 150 / 8 = 18.75, o is 5 and r is 9, so
// each mark is 18 or 19 long, 9 deep, and each row starts 5 from its corner.
void CPXYouZhenControl::DrawNotches(CDC* pDC)
{
    if (!pDC)
        return;
    CString strMarks = GetDrawText();
    while (strMarks.GetLength() < 32)
        strMarks += u"0";
    strMarks = strMarks.Left(32);

    const int nSaved = pDC->SaveDC();
    const CRect rcBound = GetBoundRect();
    // In 64 bits, held in the int range where the points are made: a box as large as a template
    // can store stays defined.
    const long long L = rcBound.left, T = rcBound.top, B = rcBound.bottom;
    const int d = static_cast<int>(((B - T) / 16) / 2);
    CRect rc = rcBound;
    rc.DeflateRect(d, d);
    rc.right = FOAddClamped(rc.left, rc.Height());
    const double s = rc.Height() / 8.0;
    rc.InflateRect(d, d);
    const long long R = rc.right;
    const long long o = static_cast<long long>(((R - L) - 8 * s) / 2);
    const long long r = static_cast<long long>(s / 2);
    // Each offset is computed from j and not summed up, so truncation does not accumulate and
    // neighbouring marks share an end.
    auto e = [s](int j) { return static_cast<long long>(j * s); };
    const auto I = [](long long v) { return FOClampToInt(v); };

    // Mark i: its box and its two ends on the edge, the first in clockwise order.
    struct Mark {
        CRect box;
        POINT a, b;
    };
    // The order of a and b decides which half is drawn. GDI arcs run counterclockwise by default,
    // so going from left to right on the top edge the curve passes below it, into the square; the
    // other edges are turned to match. Mark 10 has j = 2 and lies on the right edge, from T + o +
    // e(2) down to T + o + e(3).
    auto markAt = [&](int i) {
        const int j = i % 8;
        Mark m;
        if (i < 8) {
            const int x1 = I(L + o + e(j)), x2 = I(L + o + e(j + 1));
            m = {CRect(x1, I(T - r), x2, I(T + r)), {x1, I(T)}, {x2, I(T)}};
        } else if (i < 16) {
            const int y1 = I(T + o + e(j)), y2 = I(T + o + e(j + 1));
            m = {CRect(I(R - r), y1, I(R + r), y2), {I(R), y1}, {I(R), y2}};
        } else if (i < 24) {
            const int x1 = I(R - o - e(j)), x2 = I(R - o - e(j + 1));
            m = {CRect(x2, I(B - r), x1, I(B + r)), {x1, I(B)}, {x2, I(B)}};
        } else {
            const int y1 = I(B - o - e(j)), y2 = I(B - o - e(j + 1));
            m = {CRect(I(L - r), y2, I(L + r), y1), {I(L), y1}, {I(L), y2}};
        }
        return m;
    };

    // Filled and outlined marks need separate paths, because StrokeAndFillPath fills every closed
    // or open figure in its path.
    pDC->BeginPath();
    for (int i = 0; i < 32; ++i)
        if (strMarks[i] == u'1') {
            const Mark m = markAt(i);
            pDC->Chord(&m.box, m.a, m.b);
        }
    pDC->EndPath();
    pDC->StrokeAndFillPath();
    pDC->BeginPath();
    for (int i = 0; i < 32; ++i)
        if (strMarks[i] != u'1') {
            const Mark m = markAt(i);
            pDC->Arc(&m.box, m.a, m.b);
        }
    pDC->EndPath();
    pDC->StrokePath();
    pDC->RestoreDC(nSaved);
}

// ---- Colour rules

PXColorRules::PXColorRules()
{
    CStringArray ar;
    DefaultRules(ar);
    SetRules(ar);
}

// The tag and colour lists run in parallel but leave out rules that do not parse, so their indexes
// can differ from those of m_arRules, which keeps every text for saving.
void PXColorRules::SetRules(const CStringArray& arRules)
{
    m_arTags.RemoveAll();
    m_arColors.RemoveAll();
    if (&arRules != &m_arRules)
        m_arRules.Copy(arRules);
    for (int i = 0; i < m_arRules.GetSize(); ++i) {
        CStringArray parts;
        FOSplitString(m_arRules[i], u"->", parts);
        if (parts.GetSize() < 2)
            continue;
        const CString& strTag = parts[0];
        const CString& strColor = parts[1];
        if (strColor.GetLength() < 5)
            continue;
        CStringArray numbers;
        // Cuts four characters in front and one behind without comparing them: "RGB(196,0,0)" has
        // 12 characters, so Mid(4, 7) gives "196,0,0".
        FOSplitString(strColor.Mid(4, strColor.GetLength() - 5), u",", numbers);
        int rgb[3] = {0, 0, 0};
        if (numbers.GetSize() < 3 || !ReadNumber(numbers[0], rgb[0]) || !ReadNumber(numbers[1], rgb[1]) ||
            !ReadNumber(numbers[2], rgb[2]))
            continue;
        // One character goes from each end, so "#S#" becomes "S". A shorter text gives an empty
        // tag, which matches an empty value.
        m_arTags.Add(strTag.GetLength() >= 2 ? strTag.Mid(1, strTag.GetLength() - 2) : CString());
        // Only the low byte of each number counts: 300 becomes 44.
        m_arColors.Add(RGB(rgb[0] & 0xFF, rgb[1] & 0xFF, rgb[2] & 0xFF));
    }
}

COLORREF PXColorRules::ColorFor(const CString& strValue, COLORREF crDefault) const
{
    for (int i = 0; i < m_arTags.GetSize(); ++i)
        if (m_arTags[i] == strValue)
            return m_arColors[i];
    return crDefault;
}

void PXColorRules::Serialize(CArchive& ar, COLORREF& crDefault)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(crDefault) << static_cast<LONG>(m_arRules.GetSize());
        for (int i = 0; i < m_arRules.GetSize(); ++i)
            ar << m_arRules[i];
        return;
    }
    LONG nColor = 0, nCount = 0;
    ar >> nColor >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    CStringArray arRules;
    for (LONG i = 0; i < nCount; ++i) {
        CString str;
        ar >> str;
        arRules.Add(str);
    }
    // Set only after every text has been read, so an exception on the way leaves the colour and
    // the rules as they were.
    crDefault = static_cast<COLORREF>(nColor);
    SetRules(arRules);
}

CPXColorBlockShape::CPXColorBlockShape()
{
    SetShapeType(kTypeId);
    FOInitMarkShape(this);
}

CPXColorBlockShape::CPXColorBlockShape(const CPXColorBlockShape& other)
    : CFOEditBoxShape(other), m_crDefault(other.m_crDefault)
{
    // Parsing the copied texts rebuilds matching tag and colour lists and replaces the defaults
    // that the member's constructor put in.
    m_rules.SetRules(other.m_rules.m_arRules);
}

CFODrawShape* CPXColorBlockShape::Copy() const { return new (std::nothrow) CPXColorBlockShape(*this); }

void CPXColorBlockShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    m_rules.Serialize(ar, m_crDefault);
}

void CPXColorBlockShape::FillColorBlock(CDC* pDC)
{
    if (!pDC)
        return;
    CRect rc = GetBoundRect();
    BOOL bNullPen = FALSE;
    GetPropBool(bNullPen, P_ID_NULL_PEN);
    // With a border, the block shrinks by the full line width on every side, so a width of 3 takes
    // 6 off both dimensions and the fill stays inside the border.
    if (!bNullPen) {
        int nWidth = 1;
        GetPropInt(nWidth, P_ID_LINE_WIDTH);
        rc.DeflateRect(nWidth, nWidth);
    }
    pDC->FillSolidRect(&rc, m_rules.ColorFor(GetDrawText(), m_crDefault));
}

CPXColorStrokeShape::CPXColorStrokeShape()
{
    SetShapeType(kTypeId);
    FOInitMarkShape(this);
}

// m_pSpare is left out and starts as null: the destructor releases it, so sharing the pointer
// without a reference of its own would release it twice.
CPXColorStrokeShape::CPXColorStrokeShape(const CPXColorStrokeShape& other)
    : CFOEditBoxShape(other), m_fontDesc(other.m_fontDesc), m_crDefault(other.m_crDefault)
{
    m_rules.SetRules(other.m_rules.m_arRules);
}

CPXColorStrokeShape::~CPXColorStrokeShape()
{
    if (m_pSpare)
        m_pSpare->Release();
}

CFODrawShape* CPXColorStrokeShape::Copy() const { return new (std::nothrow) CPXColorStrokeShape(*this); }

void CPXColorStrokeShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    m_rules.Serialize(ar, m_crDefault);
}

void CPXColorStrokeShape::DrawStrokeText(CDC* pDC)
{
    if (!pDC)
        return;
    m_fontDesc.m_strFaceName = GetPropFontFaceName();
    auto flag = [this](int nPropId) {
        BOOL b = FALSE;
        GetPropBool(b, nPropId);
        return b;
    };
    m_fontDesc.m_bVertical = flag(P_ID_FONT_VERTICAL);
    COLORREF cr = 0;
    GetPropColor(cr, P_ID_FONT_COLOR);
    m_fontDesc.m_crColor = cr;
    m_fontDesc.m_bItalic = flag(P_ID_FONT_ITALIC);
    m_fontDesc.m_bUnderline = flag(P_ID_FONT_UNDERLINE);
    m_fontDesc.m_bStrikeOut = flag(P_ID_FONT_STRIKEOUT);
    const CRect rc = GetBoundRect();
    FOShapeGraphics g(pDC);
    const Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 0, 255));
    // The character cell as high as the box; the box width stands in the weight field, so a box
    // wider than a bold weight draws bold.
    const int nStyle = rc.Width() >= 700 ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular;
    // abs keeps the font size positive for a box whose bottom lies above its top.
    const Gdiplus::Font font(m_fontDesc.m_strFaceName.GetString(), static_cast<Gdiplus::REAL>(std::abs(rc.Height())),
                             nStyle, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoClip);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                                static_cast<Gdiplus::REAL>(rc.Width()), static_cast<Gdiplus::REAL>(rc.Height()));
    g->DrawString(u"0", 1, &font, layout, &format, &brush);
}
