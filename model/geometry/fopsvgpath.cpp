// SVG path data: reading into a simple polygon (quadratic curves and elliptic arcs become cubic
// segments) and writing a composite polygon as move, line and cubic commands.
#include "cstring.h"
#include "geom/fogeom.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {

bool IsDigit(TCHAR c) { return c >= u'0' && c <= u'9'; }

bool IsCommand(TCHAR c)
{
    switch (c) {
    case u'M': case u'm': case u'L': case u'l': case u'H': case u'h': case u'V': case u'v':
    case u'C': case u'c': case u'S': case u's': case u'Q': case u'q': case u'T': case u't':
    case u'A': case u'a': case u'Z': case u'z':
        return true;
    default:
        return false;
    }
}

// Positions stay in double while a path is read, so a run of relative offsets adds up with its
// fractions; ToPoint converts only what goes into the polygon.
struct PointD {
    double x = 0.0;
    double y = 0.0;
};

POINT ToPoint(double x, double y) { return POINT{FOTruncate(x), FOTruncate(y)}; }
POINT ToPoint(const PointD& p) { return ToPoint(p.x, p.y); }

bool IsFinite(const PointD& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Accumulates decimal digits into v, which stops growing at INT_MAX.
const TCHAR* ReadDigits(const TCHAR* p, int& v)
{
    for (; IsDigit(*p); ++p) {
        const int d = *p - u'0';
        // The test asks whether v * 10 + d still fits before computing it. From 214748364 the
        // digit 7 gives exactly 2147483647, while 8 would overflow and pins v to INT_MAX.
        v = v > (INT_MAX - d) / 10 ? INT_MAX : v * 10 + d;
    }
    return p;
}

}  // namespace

// Reads sign, integer part, fraction and exponent in turn, each of them optional, and returns
// where reading stopped. Text without digits yields 0 and still counts as valid, so missing
// arguments read as zeros. "-1.5e2 " gives -150 with the pointer past the space.
const TCHAR* FOPParseSvgNumber(const TCHAR* p, double& dValue, BOOL* pbValid)
{
    if (pbValid)
        *pbValid = TRUE;
    dValue = 0.0;
    if (!p)
        return p;
    bool bNegative = false;
    if (*p == u'+' || *p == u'-') {
        bNegative = *p == u'-';
        ++p;
    }
    int nInteger = 0;
    p = ReadDigits(p, nInteger);
    double dFraction = 0.0;
    if (*p == u'.') {
        ++p;
        double dWeight = 0.1;
        for (; IsDigit(*p); ++p) {
            dFraction += (*p - u'0') * dWeight;
            dWeight *= 0.1;
        }
    }
    int nExponent = 0;
    if (*p == u'e' || *p == u'E') {
        ++p;
        bool bNegExp = false;
        if (*p == u'+' || *p == u'-') {
            bNegExp = *p == u'-';
            ++p;
        }
        p = ReadDigits(p, nExponent);
        if (bNegExp)
            nExponent = -nExponent;
    }
    const double dMantissa = nInteger + dFraction;
    // A zero mantissa skips the power, since 0 times an infinite power would be NaN: "0e999" is a
    // valid 0, whereas "1e999" overflows and comes back as 0 with the flag cleared.
    double v = dMantissa == 0.0 ? 0.0 : dMantissa * std::pow(10.0, nExponent);
    if (!std::isfinite(v)) {
        v = 0.0;
        if (pbValid)
            *pbValid = FALSE;
    }
    dValue = bNegative ? -v : v;
    // One separating space is consumed here, so the caller finds the next number or command letter
    // directly at p.
    if (*p == u' ')
        ++p;
    return p;
}

// Walks the text with a single pointer: each turn of the loop reads the arguments of one command
// and appends its segment. Input that can't be read ends the walk without an error, and the
// segments added before it stay in the polygon.
void FOPSimplePolygon::ParseSvgPath(const CString& strPath, BOOL bCloseResets)
{
    if (strPath.IsEmpty())
        return;
    CString strText(strPath);
    strText.Replace(u',', u' ');
    // p points into the buffer of strText, which must stay unchanged while the parse runs.
    const TCHAR* p = strText.GetString();

    // cur is the pen position, start the point a close may return to, and lastControl the control
    // point that a following smooth curve mirrors.
    PointD cur, start, lastControl;
    TCHAR cmd = *p;
    TCHAR prev = 0;
    bool bValid = true;
    // A failure is collected in bValid instead of returned, so a case can read all its arguments
    // and test once before it touches the polygon.
    const auto number = [&]() {
        double v = 0.0;
        BOOL bOk = TRUE;
        p = FOPParseSvgNumber(p, v, &bOk);
        if (!bOk)
            bValid = false;
        return v;
    };
    const auto pair = [&](const PointD& origin, bool bRelative) {
        PointD q;
        q.x = number();
        q.y = number();
        if (bRelative) {
            q.x += origin.x;
            q.y += origin.y;
        }
        return q;
    };

    // Any command letter may open the path, not just a move; text that starts otherwise adds
    // nothing.
    if (!IsCommand(cmd))
        return;
    ++p;
    if (*p == u' ')
        ++p;
    for (;;) {
        const bool bRel = cmd >= u'a' && cmd <= u'z';
        // Taken before the arguments are read: all points of one relative curve are offsets from
        // where that curve starts, not from each other.
        const PointD origin = cur;
        bool bCurve = false;
        switch (cmd) {
        case u'M': case u'm': {
            const PointD q = pair(origin, bRel);
            if (!bValid)
                break;
            cur = start = q;
            MoveTo(ToPoint(cur));
            break;
        }
        case u'L': case u'l': {
            const PointD q = pair(origin, bRel);
            if (!bValid)
                break;
            cur = q;
            LineTo(ToPoint(cur));
            break;
        }
        case u'H': case u'h': {
            const double x = number();
            if (!bValid)
                break;
            cur.x = bRel ? origin.x + x : x;
            LineTo(ToPoint(cur));
            break;
        }
        case u'V': case u'v': {
            const double y = number();
            if (!bValid)
                break;
            cur.y = bRel ? origin.y + y : y;
            LineTo(ToPoint(cur));
            break;
        }
        case u'C': case u'c': {
            // Declarators are evaluated left to right, which keeps the three pairs in text order;
            // as arguments of one call their order would be unspecified.
            const PointD c1 = pair(origin, bRel), c2 = pair(origin, bRel), end = pair(origin, bRel);
            if (!bValid)
                break;
            CurveTo(ToPoint(c1), ToPoint(c2), ToPoint(end));
            lastControl = c2;
            cur = end;
            bCurve = true;
            break;
        }
        case u'S': case u's': {
            const PointD c2 = pair(origin, bRel), end = pair(origin, bRel);
            if (!bValid)
                break;
            // Only a preceding cubic lends its control point; otherwise the first control falls on
            // the current point. With cur at (10, 10) and lastControl at (8, 6) the mirrored
            // control is (12, 14).
            PointD c1 = cur;
            if (prev == u'C' || prev == u'c' || prev == u'S' || prev == u's')
                c1 = PointD{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y};
            CurveTo(ToPoint(c1), ToPoint(c2), ToPoint(end));
            lastControl = c2;
            cur = end;
            bCurve = true;
            break;
        }
        case u'Q': case u'q': case u'T': case u't': {
            PointD q1;
            if (cmd == u'Q' || cmd == u'q') {
                q1 = pair(origin, bRel);
            } else {
                q1 = cur;
                if (prev == u'Q' || prev == u'q' || prev == u'T' || prev == u't')
                    q1 = PointD{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y};
            }
            const PointD end = pair(origin, bRel);
            if (!bValid)
                break;
            // Each cubic control lies two thirds of the way from an end point to q1. From (0, 0)
            // over (30, 60) to (60, 0) the controls are (20, 40) and (40, 40).
            constexpr double kThird = 0.3333333333333333;
            const PointD c1{(cur.x + 2 * q1.x) * kThird, (cur.y + 2 * q1.y) * kThird};
            const PointD c2{(end.x + 2 * q1.x) * kThird, (end.y + 2 * q1.y) * kThird};
            CurveTo(ToPoint(c1), ToPoint(c2), ToPoint(end));
            // The quadratic control itself is kept, not c1 or c2, because a following T mirrors
            // that point.
            lastControl = q1;
            cur = end;
            bCurve = true;
            break;
        }
        case u'A': case u'a': {
            const double rx = number(), ry = number(), rotation = number();
            const double large = number(), sweep = number();
            const double x = number(), y = number();
            if (!bValid)
                break;
            // cur goes in by reference and comes back as the end point of the arc. Negative radii
            // count by their absolute value, and any nonzero flag is true.
            AddSvgArc(bRel, cur.x, cur.y, rotation, x, y, std::fabs(rx), std::fabs(ry), large != 0.0, sweep != 0.0);
            break;
        }
        default:  // Z, z
            // With the reset, a relative command after the close starts from the first point of
            // the subpath; without it, from the last point reached.
            if (bCloseResets)
                cur = start;
            ClosePath();
            break;
        }
        if (!bValid || !IsFinite(cur) || !IsFinite(lastControl) || GetPointCount() >= FOP_MAX_POLYGON_POINTS)
            return;
        // Only curves leave a control point to mirror, so after other commands it collapses onto
        // the pen position.
        if (!bCurve)
            lastControl = cur;
        prev = cmd;

        const TCHAR c = *p;
        if (c == 0)
            return;
        // A number where a command letter could stand repeats the last command, except that
        // further pairs after a move are lines: "M 0 0 10 0 10 10" gives one MoveTo and two LineTo
        // calls. p stays on the number for the next turn.
        if (c == u'+' || c == u'-' || IsDigit(c)) {
            if (cmd == u'M')
                cmd = u'L';
            else if (cmd == u'm')
                cmd = u'l';
            else if (cmd == u'Z' || cmd == u'z')
                return;  // a close command takes no numbers
            continue;
        }
        if (!IsCommand(c))
            return;
        cmd = c;
        ++p;
        if (*p == u' ')
            ++p;
    }
}

// Works in a space where the ellipse is a unit circle: finds the centre there from the end points
// and flags, cuts the sweep into pieces and maps each back as a cubic. The current point moves to
// the end first, so the early returns leave it there too.
void FOPSimplePolygon::AddSvgArc(BOOL bRelative, double& dCurX, double& dCurY, double dRotation, double x, double y,
                                 double rx, double ry, BOOL bLargeArc, BOOL bSweep)
{
    const double x0 = dCurX, y0 = dCurY;
    const double x1 = bRelative ? x0 + x : x, y1 = bRelative ? y0 + y : y;
    dCurX = x1;
    dCurY = y1;
    if (x0 == x1 && y0 == y1)
        return;  // an arc that ends where it starts draws nothing
    const POINT ptEnd = ToPoint(x1, y1);
    if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(rx) || !std::isfinite(ry)) {
        LineTo(ptEnd);  // a zero radius makes the arc a straight line
        return;
    }

    const double phi = dRotation * 0.017453292519943295;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (x0 - x1) / 2, dy = (y0 - y1) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = cosPhi * dy - sinPhi * dx;
    const double l = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
    // Radii too short to span the end points grow by a common factor until they just reach. From
    // (0, 0) to (10, 0) with both radii 2, l is 6.25, s is 2.5 and the radii become 5.
    if (l > 1) {
        const double s = std::sqrt(l);
        rx *= s;
        ry *= s;
    }
    const double m00 = cosPhi / rx, m01 = sinPhi / rx, m10 = -sinPhi / ry, m11 = cosPhi / ry;
    const double a0 = m00 * x0 + m01 * y0, b0 = m10 * x0 + m11 * y0;
    const double a1 = m00 * x1 + m01 * y1, b1 = m10 * x1 + m11 * y1;
    const double d = (a1 - a0) * (a1 - a0) + (b1 - b0) * (b1 - b0);
    double f = 1.0 / d - 0.25;
    // After the radii were enlarged f should be exactly 0, and rounding can push it slightly
    // below, where the square root would give NaN.
    if (f < 0)
        f = 0;
    double s = std::sqrt(f);
    // Two unit circles pass through both end points, one centre on either side of the chord; the
    // flags together choose the side.
    if ((bLargeArc != FALSE) == (bSweep != FALSE))
        s = -s;
    const double ac = (a0 + a1) / 2 - s * (b1 - b0);
    const double bc = (b0 + b1) / 2 + s * (a1 - a0);
    const double th0 = std::atan2(b0 - bc, a0 - ac);
    const double th1 = std::atan2(b1 - bc, a1 - ac);
    // The sign of the sweep must match bSweep, so a whole turn is added or taken off when it does
    // not: angles 3 and -3 differ by -6, which becomes about 0.283 for a positive sweep.
    double dth = th1 - th0;
    if (dth < 0 && bSweep)
        dth += 6.283185307179586;
    else if (dth > 0 && !bSweep)
        dth -= 6.283185307179586;
    // End points very close together compared with the radii can make 1 / d infinite, and a
    // straight line then stands in for the arc.
    if (!std::isfinite(dth) || !std::isfinite(ac) || !std::isfinite(bc)) {
        LineTo(ptEnd);
        return;
    }

    // Undoes the m00 to m11 mapping: scales by the radii, then rotates by phi.
    const auto back = [&](double a, double b) {
        return ToPoint(rx * cosPhi * a - ry * sinPhi * b, rx * sinPhi * a + ry * cosPhi * b);
    };
    // Keeps each piece to about a quarter turn. A quarter turn gives 0.9994 and so one piece, a
    // half turn 1.9987 and two, a full turn 3.9975 and four.
    const int n = static_cast<int>(std::ceil(std::fabs(dth * 0.6362147454811363)));
    for (int i = 1; i <= n; ++i) {
        const double ta = th0 + (i - 1) * dth / n;
        const double tb = th0 + i * dth / n;
        const double h = (tb - ta) / 2;
        const double sh = std::sin(h / 2);
        // Length of the control arms along the tangents on the unit circle; a quarter turn gives
        // about 0.5523.
        const double t = 2.6666666666666665 * sh * sh / std::sin(h);
        const double q1a = ac + std::cos(ta) - t * std::sin(ta), q1b = bc + std::sin(ta) + t * std::cos(ta);
        const double q3a = ac + std::cos(tb), q3b = bc + std::sin(tb);
        const double q2a = q3a + t * std::sin(tb), q2b = q3b - t * std::cos(tb);
        // The last piece ends on the end point itself, not on its rounded-off image.
        CurveTo(back(q1a, q1b), back(q2a, q2b), i == n ? ptEnd : back(q3a, q3b));
    }
}

// Replaces the contents of strPath with one subpath per polygon, passing over null entries and
// polygons of fewer than two points. A triangle comes out as "M 0 0 L 10 0 10 10 Z", or without
// the Z when bOpen is set.
void FOPSimpleCompositePolygon::GetSvgPathData(CString& strPath, BOOL bOpen) const
{
    strPath.Empty();
    const auto point = [](const POINT& pt) {
        CString s;
        s.Format(u"%d %d", static_cast<int>(pt.x), static_cast<int>(pt.y));
        return s;
    };
    bool bFirst = true;
    for (LONG k = 0; k < GetCount(); ++k) {
        const FOPSimplePolygon* pPolygon = GetObject(k);
        const LONG n = pPolygon ? pPolygon->GetPointCount() : 0;
        if (n < 2)
            continue;
        if (!bFirst)
            strPath += u" ";
        bFirst = false;
        strPath += u"M ";
        strPath += point(pPolygon->GetPoint(0));
        TCHAR prev = 0;
        for (LONG j = 1; j < n;) {
            strPath += u" ";
            // A curve takes three points, two controls and an end. A control point with fewer than
            // two points after it is written as a line point, which keeps the reads inside the
            // polygon.
            if (pPolygon->GetFlag(j) == FOP_POINT_CONTROL && j + 2 < n) {
                // The letter is written only when the kind of segment changes; the parser above
                // reads further numbers as a repeat of the same command.
                if (prev != u'C')
                    strPath += u"C ";
                strPath += point(pPolygon->GetPoint(j)) + u" " + point(pPolygon->GetPoint(j + 1)) + u" " +
                           point(pPolygon->GetPoint(j + 2));
                prev = u'C';
                j += 3;
            } else {
                if (prev != u'L')
                    strPath += u"L ";
                strPath += point(pPolygon->GetPoint(j));
                prev = u'L';
                ++j;
            }
        }
        if (!bOpen)
            strPath += u" Z";
    }
}
