/*
 * Draws 39 arrow styles from two tables instead of separate code for each class. ArrowBuild turns
 * a style's outline into points on the arrow, and the two drawing functions then read a short
 * token text that names those points by digit. The macro gives each class its style number and
 * forwards its three overrides to these functions. A style number therefore has to mean the same
 * style in the outline switch, the look table, the macro list and the class table.
 * FONewArrowObject is the way from a number to a new object.
 */
#include "figures/foarrowstyles.h"

#include "archive.h"
#include "dc.h"
#include "proxy/visualproxy.h"

#include <cmath>
#include <new>

namespace {

// These place the bars of the triple cross at one third, two thirds and the whole of a unit.
constexpr double kArrowThird = 1.0 / 3.0;
constexpr double kArrowTwoThirds = 2.0 / 3.0;

// A pair holds no coordinates: it is passed to the arrow's OutlinePoint when the outline is built,
// so one table serves arrows of different size and direction.
struct ArrowUV {
    double u, v;
};

// Outline points of a style in (u, v) units; styles 2 and 3 are built apart.
struct ArrowOutline {
    // The count has to equal the pairs written. The rest of the array is zero-filled, so a larger
    // count would add points at (0, 0), and a smaller one would make the last digits in the look
    // table miss their points.
    int nCount;
    ArrowUV points[9];
};

// The order of the points is part of the data, because the look table refers to them by position.
// Styles that differ only in how they are drawn share an outline, such as 4 and 5, one stroked and
// the other filled. A number not listed gets the empty outline.
const ArrowOutline& ArrowOutlineOf(int nStyle)
{
    static const ArrowOutline kHead = {4, {{0, 0}, {-1, 1}, {-1, -1}, {-1, 0}}};
    static const ArrowOutline kTriangle = {3, {{0, 0}, {-1, 1}, {-1, -1}}};
    static const ArrowOutline kReverse = {3, {{-1, 0}, {0, 1}, {0, -1}}};
    static const ArrowOutline kRect = {4, {{-1, 1}, {-1, -1}, {0, -1}, {0, 1}}};
    // The single point serves as the centre of the ring or disc in styles 10 and 11.
    static const ArrowOutline kTip = {1, {{0, 0}}};
    static const ArrowOutline kFlag = {4, {{0, 0}, {-0.5, 1}, {-1, 0}, {-0.5, -1}}};
    // The last point is no part of the bar: the look joins it to the tip as the shaft. Several
    // outlines below end with a point for the same purpose.
    static const ArrowOutline kCross = {3, {{-1, 1}, {0, -1}, {-1, 0}}};
    static const ArrowOutline kX = {3, {{-1, 1}, {-1, -1}, {-1, 0}}};
    static const ArrowOutline kBiCross = {5, {{-0.5, 1}, {-0.5, -1}, {-1, 1}, {-1, -1}, {-1, 0}}};
    static const ArrowOutline kTriCross = {
        7, {{-kArrowThird, 1}, {-kArrowThird, -1}, {-kArrowTwoThirds, 1}, {-kArrowTwoThirds, -1}, {-1, 1}, {-1, -1}, {-1, 0}}};
    static const ArrowOutline kXAntenna = {5, {{-1, 0}, {0, 1}, {0, -1}, {-1, 1}, {-1, -1}}};
    static const ArrowOutline kAntennaRound = {4, {{-1, 0}, {0, 1}, {0, -1}, {-1.5, 0}}};
    static const ArrowOutline kTRound = {4, {{-0.75, 1}, {-0.75, -1}, {-1.5, 0}, {-1, 0}}};
    static const ArrowOutline kRoundBiCross = {5, {{0, 0}, {-1, 1}, {-1, -1}, {-1.25, 1}, {-1.25, -1}}};
    static const ArrowOutline kRoundTriCross = {
        7, {{0, 0}, {-1, 1}, {-1, -1}, {-1.25, 1}, {-1.25, -1}, {-1.5, 1}, {-1.5, -1}}};
    static const ArrowOutline kRoundFlag = {5, {{0, 0}, {-0.5, 0}, {-1, 1}, {-1.5, 0}, {-1, -1}}};
    static const ArrowOutline kBiTri = {6, {{0, 0}, {-0.5, 1}, {-0.5, -1}, {-0.5, 0}, {-1, 1}, {-1, -1}}};
    static const ArrowOutline kNormalCross = {
        6, {{0, 0}, {-1, 1}, {-1, -1}, {-1.2, kArrowTwoThirds}, {-1.2, -kArrowTwoThirds}, {-1, 0}}};
    // Nine points fill the array completely, so a longer outline needs a larger ArrowOutline.
    // Tokens name a point by one digit, which sets a further limit of ten.
    static const ArrowOutline kBiNormalCross = {9,
                                                {{0, 0},
                                                 {-1, 1},
                                                 {-1, -1},
                                                 {-0.75, 0},
                                                 {-1.5, 1},
                                                 {-1.5, -1},
                                                 {-1.75, kArrowTwoThirds},
                                                 {-1.75, -kArrowTwoThirds},
                                                 {-1, 0}}};
    static const ArrowOutline kRoundTri = {4, {{0, 0}, {-0.5, 0}, {-1, 1}, {-1, -1}}};
    static const ArrowOutline kRoundRTri = {4, {{0, 0}, {-0.5, 1}, {-0.5, -1}, {-1, 0}}};
    static const ArrowOutline kE = {5, {{-1, 1}, {-1, -1}, {0, -1}, {0, 1}, {-1, 0}}};
    static const ArrowOutline kT = {3, {{0, 1}, {0, -1}, {-1, 0}}};
    static const ArrowOutline kNone = {0, {}};
    switch (nStyle) {
    case 1: return kHead;
    case 4: case 5: case 22: case 26: return kTriangle;
    case 6: case 7: case 18: return kReverse;
    case 8: case 9: return kRect;
    case 10: case 11: return kTip;
    case 12: case 13: return kFlag;
    case 14: return kCross;
    case 15: return kX;
    case 16: return kBiCross;
    case 17: return kTriCross;
    case 19: return kXAntenna;
    case 20: return kAntennaRound;
    case 21: return kTRound;
    case 23: case 27: return kRoundBiCross;
    case 24: case 28: return kRoundTriCross;
    case 25: case 29: return kRoundFlag;
    case 30: case 31: return kBiTri;
    case 32: return kNormalCross;
    case 33: return kBiNormalCross;
    case 34: case 35: return kRoundTri;
    case 36: case 37: return kRoundRTri;
    case 38: return kE;
    case 39: return kT;
    default: return kNone;
    }
}

// How each style draws, in call order. Body tokens: "a-b" a proxy segment (T the tip, digits
// outline points), "pi.j" a proxy polygon of points i..j, "dA:r" a filled disc, "kA:r" a
// disc filled black, "oA:r" a ring, "qA:r" a ring drawn on the proxy without the
// transparency, "B" the base body. Tracking tokens: "a-b-c..." a GDI run, "eA:r" an ellipse,
// "gk" a polygon of the first k points, "B" the base outline. Radii: L length, W width, H
// half the length truncated.
struct ArrowLook {
    // Used by ArrowDrawBody, which strokes and fills through the visual proxy.
    const char* pszBody;
    // Used by ArrowDrawTrack, which calls the device context directly and leaves shapes unfilled.
    const char* pszTrack;
};

// The index is the style number, with an empty entry for 0. Tokens are carried out from left to
// right, so later ones paint over earlier ones. Style 21, for example, reads "0-1 o2:H T-3": a
// segment from point 0 to point 1, a ring around point 2 with half the length as radius, then a
// segment from the tip to point 3.
const ArrowLook kArrowLooks[kFOArrowStyleCount + 1] = {
    {"", ""},
    {"0-1 0-2 T-3", "0-1 0-2 T-3"},
    {"0-1 1-2 2-3 3-0", "0-1-2-3-0"},
    {"p0.3", "g4"},
    {"0-1 1-2 2-0", "0-1-2-0"},
    {"p0.2", "g3"},
    {"0-1 1-2 2-0", "0-1-2-0"},
    {"p0.2", "g3"},
    {"0-1 1-2 2-3 3-0", "0-1-2-3-0"},
    {"p0.3", "g4"},
    {"o0:L", "e0:L"},
    {"B d0:L", "B e0:L"},
    {"0-1 1-2 2-3 3-0", "0-1-2-3-0"},
    {"p0.3", "g4"},
    {"0-1 T-2", "T-2 0-1"},
    {"0-1 T-2", "T-0 0-1"},
    {"0-1 2-3 T-4", "0-1 2-3 T-4"},
    {"0-1 2-3 4-5 T-6", "0-1 2-3 4-5 T-6"},
    {"T-0 0-1 0-2", "T-0 0-1 0-2"},
    {"0-1 0-2 3-4 T-0", "0-1 0-2 3-4 T-0"},
    {"0-1 0-2 o3:H T-0", "0-1 0-2 e3:H T-0"},
    {"0-1 o2:H T-3", "0-1 e2:H T-3"},
    {"1-2 o0:L", "e0:L 1-2"},
    {"1-2 3-4 o0:L", "e0:L 1-2 3-4"},
    {"1-2 3-4 5-6 q0:L", "e0:L 1-2 3-4 5-6"},
    {"1-2 2-3 3-4 4-1 q0:H", "e0:H 1-2-3-4-1"},
    {"d0:L 1-2", "e0:L 1-2"},
    {"d0:L 1-2 3-4", "e0:L 1-2 3-4"},
    {"d0:L 1-2 3-4 5-6", "e0:L 1-2 3-4 5-6"},
    {"d0:W 1-2 2-3 3-4 4-1", "e0:W 1-2-3-4-1"},
    {"0-1 1-2 2-0 3-4 4-5 5-3", "0-1-2-0 3-4-5-3"},
    {"p0.2 p3.5", "0-1-2-0 3-4-5-3"},
    {"0-1 0-2 3-4 T-5", "0-1 0-2 3-4 T-5"},
    {"0-1 0-2 3-4 3-5 6-7 T-8", "0-1 0-2 3-4 3-5 6-7 T-8"},
    {"1-2 2-3 3-1 q0:W", "e0:W 1-2-3-1"},
    {"k0:W 1-2 2-3 3-1", "e0:W 1-2-3-1"},
    {"1-2 2-3 3-1 q0:H", "e0:H 1-2-3-1"},
    {"d0:W 1-2 2-3 3-1", "e0:W 1-2-3-1"},
    {"2-1 1-0 0-3 T-4", "2-1-0-3 T-4"},
    {"0-1 T-2", "0-1 T-2"},
};

// Reads the point reference at the text: the tip or an outline point.
POINT ArrowPointAt(CFOBaseEndObject& arrow, char ch)
{
    // A digit beyond the outline, or an outline that has not been allocated, also ends at the tip,
    // so a bad reference cannot read outside the buffer.
    if (ch == 'T')
        return POINT{arrow.m_ptTip.x, arrow.m_ptTip.y};
    const int n = ch - '0';
    const POINT* pOutline = arrow.GetOutlineBuffer();
    return pOutline && n >= 0 && n < arrow.GetOutlineCount() ? pOutline[n] : POINT{arrow.m_ptTip.x, arrow.m_ptTip.y};
}

int ArrowRadius(const CFOBaseEndObject& arrow, char ch)
{
    // A length of 7 gives 3 for H, since 3.5 is truncated. The letter L has no case of its own and
    // takes the default.
    switch (ch) {
    case 'W': return arrow.m_nWidth;
    case 'H': return static_cast<int>(arrow.m_nLength * 0.5);
    default: return arrow.m_nLength;
    }
}

// The points of a run token, up to the next space.
int ArrowRun(CFOBaseEndObject& arrow, const char*& p, POINT* pPoints)
{
    // The text pointer is the caller's own and is left on the space or the end, where the caller's
    // loop goes on. Points after the eighth are read past but not stored, which matches the arrays
    // of eight in both callers.
    int n = 0;
    while (*p && *p != ' ') {
        if (*p != '-' && n < 8)
            pPoints[n++] = ArrowPointAt(arrow, *p);
        ++p;
    }
    return n;
}

void ArrowDrawBody(CFOBaseEndObject& arrow, CDC* pDC, int nStyle)
{
    // The start angle and sweep make each ring or disc a full circle. The style is used as an
    // index without a check; the macro list passes 1 to 39.
    const float fStart = 0.0f, fSweep = 360.0f;
    for (const char* p = kArrowLooks[nStyle].pszBody; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char op = *p;
        if (op == 'B') {
            // The qualified name calls the base version directly. A plain call would be virtual,
            // come back through the style's override to this function and never end.
            arrow.CFOBaseEndObject::FillOutline(pDC);
            ++p;
        } else if (op == 'p') {
            // For "p3.5" i is 3 and j is 5, so the polygon takes 5 - 3 + 1 = 3 points starting at
            // the fourth outline point. If the last index is not in the outline, the whole polygon
            // is left out.
            const int i = p[1] - '0', j = p[3] - '0';
            const POINT* pOutline = arrow.GetOutlineBuffer();
            if (pOutline && j < arrow.GetOutlineCount())
                arrow.FillPolygonByProxy(pDC, pOutline + i, j - i + 1, arrow.GetDrawFillColor());
            p += 4;
        } else if (op == 'd' || op == 'k' || op == 'o' || op == 'q') {
            // In "d0:L" the second character names the centre and the fourth the radius; the colon
            // is only a separator. The token is four characters long, hence the step below.
            const POINT c = ArrowPointAt(arrow, p[1]);
            const int r = ArrowRadius(arrow, p[3]);
            // The start lies on the circle, straight to the right of the centre, which fits the
            // start angle of 0.
            const POINT ptStart{c.x + r, c.y};
            if (op == 'd')
                arrow.DrawEllipseByProxy(pDC, ptStart, c, r, fStart, fSweep, arrow.GetDrawFillColor(), TRUE);
            else if (op == 'k')
                arrow.DrawEllipseByProxy(pDC, ptStart, c, r, fStart, fSweep, 0, TRUE);
            else if (op == 'o')
                arrow.DrawEllipseByProxy(pDC, ptStart, c, r, fStart, fSweep, 0, FALSE);
            else
                FOGetVisualProxy()->DrawCircle(pDC, ptStart, c, r, fStart, fSweep, 0, FALSE);
            p += 4;
        } else {
            // Whatever is not an operator letter is a run. ArrowRun moves p past at least one
            // character here, so the outer loop always gets on.
            POINT points[8];
            const int n = ArrowRun(arrow, p, points);
            // Each neighbouring pair is a separate stroke, and a run of one point draws nothing.
            for (int k = 1; k < n; ++k)
                arrow.DrawLinesByProxy(pDC, points[k - 1], points[k]);
        }
    }
}

void ArrowDrawTrack(CFOBaseEndObject& arrow, CDC* pDC, int nStyle)
{
    for (const char* p = kArrowLooks[nStyle].pszTrack; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        const char op = *p;
        if (op == 'B') {
            // Qualified for the same reason as in ArrowDrawBody: the virtual call would lead back
            // here.
            arrow.CFOBaseEndObject::DrawOutline(pDC);
            ++p;
        } else if (op == 'g') {
            // This digit is a count and not an index, so it may equal the outline count: "g4"
            // takes points 0 to 3.
            const int k = p[1] - '0';
            if (arrow.GetOutlineBuffer() && k <= arrow.GetOutlineCount()) {
                // With the null brush only the border is drawn and what lies beneath stays
                // visible. The former brush is put back so that the caller's device context keeps
                // its selection.
                CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
                pDC->Polygon(arrow.GetOutlineBuffer(), k);
                if (pOld)
                    pDC->SelectObject(pOld);
            }
            p += 2;
        } else if (op == 'e') {
            const POINT c = ArrowPointAt(arrow, p[1]);
            const int r = ArrowRadius(arrow, p[3]);
            CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
            // The ellipse is given by its bounding box: centre (100, 50) and radius 6 give the box
            // from (94, 44) to (106, 56).
            pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
            if (pOld)
                pDC->SelectObject(pOld);
            p += 4;
        } else {
            POINT points[8];
            const int n = ArrowRun(arrow, p, points);
            // Lines start from the current position, so it is set to the first point. A closed
            // figure names its first point again at the end, as in "0-1-2-0".
            if (n > 0)
                pDC->MoveTo(points[0]);
            for (int k = 1; k < n; ++k)
                pDC->LineTo(points[k]);
        }
    }
}

void ArrowBuild(CFOBaseEndObject& arrow, int nStyle)
{
    // These two styles have their side points behind the notch, at distances taken from the notch
    // itself instead of from a table. The result is four points in the order tip, side, notch,
    // side, which the closed run and the filled polygon both follow.
    if (nStyle == 2 || nStyle == 3) {
        POINT* p = arrow.AllocOutline(4);
        p[0] = arrow.OutlinePoint(0, 0);
        // The notch is set before the sides because both are measured from it.
        p[2] = arrow.OutlinePoint(-1, 0);
        // The angle runs from the base to the tip. The conversion to double comes before the
        // subtraction, so distant coordinates cannot overflow an int. If both points coincide,
        // atan2 gives 0 and the arrow points to the right.
        const double a = std::atan2(static_cast<double>(arrow.m_ptTip.y) - arrow.m_ptBase.y,
                                    static_cast<double>(arrow.m_ptTip.x) - arrow.m_ptBase.x);
        const double dx = std::cos(a), dy = std::sin(a);
        const double L = arrow.m_nLength, W = arrow.m_nWidth;
        // With the arrow pointing right, length 8, width 4 and the notch at (x, y), this side lies
        // at (x - 8, y + 4) and the other at (x - 8, y - 4).
        p[1] = POINT{CFOBaseEndObject::RoundCoord(p[2].x - L * dx - W * dy),
                     CFOBaseEndObject::RoundCoord(p[2].y - L * dy + W * dx)};
        p[3] = POINT{CFOBaseEndObject::RoundCoord(p[2].x - L * dx + W * dy),
                     CFOBaseEndObject::RoundCoord(p[2].y - L * dy - W * dx)};
        return;
    }
    // Every other style is a plain conversion of its table, point by point and in the same order,
    // so the digits in the look table stay valid for the built outline.
    const ArrowOutline& outline = ArrowOutlineOf(nStyle);
    POINT* p = arrow.AllocOutline(outline.nCount);
    for (int i = 0; i < outline.nCount; ++i)
        p[i] = arrow.OutlinePoint(outline.points[i].u, outline.points[i].v);
}

}  // namespace

// Defines the serialization support, constructor and overrides of one style class. Length 8 and
// width 4 hold until an owner's Refresh puts in sizes from its properties. Build, body and
// tracking receive the same number, so they cannot fall out of step with each other.
#define FO_IMPLEMENT_ARROW_STYLE(class_name, nStyle)                                \
    IMPLEMENT_SERIAL(class_name, CFOBaseEndObject, 1 | VERSIONABLE_SCHEMA)          \
    class_name::class_name()                                                        \
    {                                                                               \
        m_nLength = 8;                                                              \
        m_nWidth = 4;                                                               \
    }                                                                               \
    void class_name::BuildOutline() { ArrowBuild(*this, nStyle); }                  \
    void class_name::FillOutline(CDC* pDC) { ArrowDrawBody(*this, pDC, nStyle); }   \
    void class_name::DrawOutline(CDC* pDC) { ArrowDrawTrack(*this, pDC, nStyle); }

// Each number has to match the position of the class in FOGetArrowStyleClass. Otherwise a style
// would create an object that draws as another one.
FO_IMPLEMENT_ARROW_STYLE(CFONormalArrowObject, 1)
FO_IMPLEMENT_ARROW_STYLE(CFOEmptyArrowObject, 2)
FO_IMPLEMENT_ARROW_STYLE(CFOSolidArrowObject, 3)
FO_IMPLEMENT_ARROW_STYLE(CFOEmptyTriArrowObject, 4)
FO_IMPLEMENT_ARROW_STYLE(CFOSolidTriArrowObject, 5)
FO_IMPLEMENT_ARROW_STYLE(CFOEmptyRTriArrowObject, 6)
FO_IMPLEMENT_ARROW_STYLE(CFOSolidRTriArrowObject, 7)
FO_IMPLEMENT_ARROW_STYLE(CFOEmptyRectArrowObject, 8)
FO_IMPLEMENT_ARROW_STYLE(CFOSolidRectArrowObject, 9)
FO_IMPLEMENT_ARROW_STYLE(CFOEmptyRoundArrowObject, 10)
FO_IMPLEMENT_ARROW_STYLE(CFOSolidRoundArrowObject, 11)
FO_IMPLEMENT_ARROW_STYLE(CFOEmptyFlagArrowObject, 12)
FO_IMPLEMENT_ARROW_STYLE(CFOSolidFlagArrowObject, 13)
FO_IMPLEMENT_ARROW_STYLE(CFOCrossArrowObject, 14)
FO_IMPLEMENT_ARROW_STYLE(CFOXArrowObject, 15)
FO_IMPLEMENT_ARROW_STYLE(CFOBiCrossArrowObject, 16)
FO_IMPLEMENT_ARROW_STYLE(CFOTriCrossArrowObject, 17)
FO_IMPLEMENT_ARROW_STYLE(CFOAntennaArrowObject, 18)
FO_IMPLEMENT_ARROW_STYLE(CFOXAntennaArrowObject, 19)
FO_IMPLEMENT_ARROW_STYLE(CFOAntennaRoundArrowObject, 20)
FO_IMPLEMENT_ARROW_STYLE(CFOTRoundArrowObject, 21)
FO_IMPLEMENT_ARROW_STYLE(CFORoundCrossArrowObject, 22)
FO_IMPLEMENT_ARROW_STYLE(CFORoundBiCrossArrowObject, 23)
FO_IMPLEMENT_ARROW_STYLE(CFORounTriCrossArrowObject, 24)
FO_IMPLEMENT_ARROW_STYLE(CFORoundFlagArrowObject, 25)
FO_IMPLEMENT_ARROW_STYLE(CFOSRoundCrossObject, 26)
FO_IMPLEMENT_ARROW_STYLE(CFOSRoundBiCrossArrowObject, 27)
FO_IMPLEMENT_ARROW_STYLE(CFOSRoundTriCrossObject, 28)
FO_IMPLEMENT_ARROW_STYLE(CFOSRoundFlagArrowObject, 29)
FO_IMPLEMENT_ARROW_STYLE(CFOBiTriArrowObject, 30)
FO_IMPLEMENT_ARROW_STYLE(CFOSBiTriArrowObject, 31)
FO_IMPLEMENT_ARROW_STYLE(CFONormalCrossArrowObject, 32)
FO_IMPLEMENT_ARROW_STYLE(CFOBiNormalCrossArrowObject, 33)
FO_IMPLEMENT_ARROW_STYLE(CFORounTriArrowObject, 34)
FO_IMPLEMENT_ARROW_STYLE(CFOSRoundTriArrowObject, 35)
FO_IMPLEMENT_ARROW_STYLE(CFORoundRTriArrowObject, 36)
FO_IMPLEMENT_ARROW_STYLE(CFOSRoundRTriArrowObject, 37)
FO_IMPLEMENT_ARROW_STYLE(CFOEArrowObject, 38)
FO_IMPLEMENT_ARROW_STYLE(CFOTArrowObject, 39)

#undef FO_IMPLEMENT_ARROW_STYLE

const CRuntimeClass* FOGetArrowStyleClass(int nStyle)
{
    // Each style has its own class, even where outlines are shared. FOArrowEnds::Refresh relies on
    // this: it compares these pointers to tell whether an arrow still has the wanted style.
    static const CRuntimeClass* const kClasses[kFOArrowStyleCount + 1] = {
        nullptr,
        RUNTIME_CLASS(CFONormalArrowObject),
        RUNTIME_CLASS(CFOEmptyArrowObject),
        RUNTIME_CLASS(CFOSolidArrowObject),
        RUNTIME_CLASS(CFOEmptyTriArrowObject),
        RUNTIME_CLASS(CFOSolidTriArrowObject),
        RUNTIME_CLASS(CFOEmptyRTriArrowObject),
        RUNTIME_CLASS(CFOSolidRTriArrowObject),
        RUNTIME_CLASS(CFOEmptyRectArrowObject),
        RUNTIME_CLASS(CFOSolidRectArrowObject),
        RUNTIME_CLASS(CFOEmptyRoundArrowObject),
        RUNTIME_CLASS(CFOSolidRoundArrowObject),
        RUNTIME_CLASS(CFOEmptyFlagArrowObject),
        RUNTIME_CLASS(CFOSolidFlagArrowObject),
        RUNTIME_CLASS(CFOCrossArrowObject),
        RUNTIME_CLASS(CFOXArrowObject),
        RUNTIME_CLASS(CFOBiCrossArrowObject),
        RUNTIME_CLASS(CFOTriCrossArrowObject),
        RUNTIME_CLASS(CFOAntennaArrowObject),
        RUNTIME_CLASS(CFOXAntennaArrowObject),
        RUNTIME_CLASS(CFOAntennaRoundArrowObject),
        RUNTIME_CLASS(CFOTRoundArrowObject),
        RUNTIME_CLASS(CFORoundCrossArrowObject),
        RUNTIME_CLASS(CFORoundBiCrossArrowObject),
        RUNTIME_CLASS(CFORounTriCrossArrowObject),
        RUNTIME_CLASS(CFORoundFlagArrowObject),
        RUNTIME_CLASS(CFOSRoundCrossObject),
        RUNTIME_CLASS(CFOSRoundBiCrossArrowObject),
        RUNTIME_CLASS(CFOSRoundTriCrossObject),
        RUNTIME_CLASS(CFOSRoundFlagArrowObject),
        RUNTIME_CLASS(CFOBiTriArrowObject),
        RUNTIME_CLASS(CFOSBiTriArrowObject),
        RUNTIME_CLASS(CFONormalCrossArrowObject),
        RUNTIME_CLASS(CFOBiNormalCrossArrowObject),
        RUNTIME_CLASS(CFORounTriArrowObject),
        RUNTIME_CLASS(CFOSRoundTriArrowObject),
        RUNTIME_CLASS(CFORoundRTriArrowObject),
        RUNTIME_CLASS(CFOSRoundRTriArrowObject),
        RUNTIME_CLASS(CFOEArrowObject),
        RUNTIME_CLASS(CFOTArrowObject),
    };
    // The range test covers negative and too large numbers, and 0 gives null as well, meaning no
    // arrow.
    return nStyle >= 1 && nStyle <= kFOArrowStyleCount ? kClasses[nStyle] : nullptr;
}

// The caller owns the new object; FOArrowEnds::SetType passes it straight to Set.
CFOBaseEndObject* FONewArrowObject(int nStyle)
{
    const CRuntimeClass* pClass = FOGetArrowStyleClass(nStyle);
    if (!pClass)
        return nullptr;
    try {
        // The cast is valid because every class in the table derives from CFOBaseEndObject.
        return static_cast<CFOBaseEndObject*>(pClass->CreateObject());
    } catch (const std::bad_alloc&) {
        // Running out of memory gives the same answer as a style without an arrow, so the caller
        // has one null case to handle and the line can go on without that end.
        return nullptr;
    }
}
