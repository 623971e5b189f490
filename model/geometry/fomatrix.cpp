/*
 * Keeps a plane transform in the first two columns of a 3 by 3 array stored by rows: x becomes x *
 * m[0] + y * m[3] + m[6], and y becomes x * m[1] + y * m[4] + m[7]. Changes edit whole columns in
 * place, the translation in m[6] and m[7] included, so their order matters. Points are rounded to
 * integers only when a POINT is written back.
 */
#include "geometry/fomatrix.h"

#include "archive.h"
#include "geom/fogeom.h"

#include <cmath>

IMPLEMENT_SERIAL(CFOMatrix, CObject, 1 | VERSIONABLE_SCHEMA)

CFOMatrix::CFOMatrix() { Reset(); }

CFOMatrix::CFOMatrix(const CFOMatrix& other) : CObject() { Assign(other); }

CFOMatrix& CFOMatrix::operator=(const CFOMatrix& other)
{
    Assign(other);
    return *this;
}

void CFOMatrix::Assign(const CFOMatrix& other)
{
    for (int i = 0; i < 9; ++i) m[i] = other.m[i];
}

// The third column stays zero, m[8] too; the point mapping never reads it, though operator==
// compares it.
void CFOMatrix::Reset()
{
    for (double& v : m) v = 0.0;
    m[0] = 1.0;
    m[4] = 1.0;
}

bool CFOMatrix::operator==(const CFOMatrix& other) const
{
    for (int i = 0; i < 9; ++i)
        if (m[i] != other.m[i]) return false;
    return true;
}

// With this moving by (10, 0) and o scaling by 2, x = 1 becomes 2 and then 12.
CFOMatrix CFOMatrix::Multiply(const CFOMatrix& o) const
{
    CFOMatrix p;
    const double* t = m;
    p.m[0] = o.m[0] * t[0] + o.m[1] * t[3];
    p.m[1] = o.m[0] * t[1] + o.m[1] * t[4];
    p.m[3] = o.m[3] * t[0] + o.m[4] * t[3];
    p.m[4] = o.m[3] * t[1] + o.m[4] * t[4];
    p.m[6] = o.m[6] * t[0] + o.m[7] * t[3] + t[6];
    p.m[7] = o.m[6] * t[1] + o.m[7] * t[4] + t[7];
    return p;
}

void CFOMatrix::Translate(double dx, double dy)
{
    m[6] += dx;
    m[7] += dy;
}

void CFOMatrix::Scale(double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0) return;
    m[0] *= sx;
    m[3] *= sx;
    // An earlier translation is scaled as well: moving by 10 and then scaling by 2 leaves 20 here.
    m[6] *= sx;
    m[1] *= sy;
    m[4] *= sy;
    m[7] *= sy;
}

void CFOMatrix::Rotate(int angle)
{
    double s, c;
    // Exact values for these turns keep out the tiny remainders that sin and cos would leave in
    // place of zero.
    switch (angle) {
    case -900: s = -1.0; c = 0.0; break;
    case 900: s = 1.0; c = 0.0; break;
    case 0: s = 0.0; c = 1.0; break;
    case 1800: s = 0.0; c = -1.0; break;
    default: {
        const double a = angle * 0.1 * 0.017453292519943295;
        s = std::sin(a);
        c = std::cos(a);
        break;
    }
    }
    RotateSinCos(s, c);
}

void CFOMatrix::RotateSinCos(double s, double c)
{
    for (int row = 0; row < 9; row += 3) {
        // Both new entries need both old ones, so they are saved before the first is overwritten.
        const double u = m[row], v = m[row + 1];
        m[row] = c * u - s * v;
        m[row + 1] = s * u + c * v;
    }
}

void CFOMatrix::SkewX(double angle)
{
    const double t = std::tan(angle);
    m[0] += t * m[1];
    m[3] += t * m[4];
    m[6] += t * m[7];
}

void CFOMatrix::SkewY(double angle)
{
    const double t = std::tan(angle);
    m[1] += t * m[0];
    m[4] += t * m[3];
    m[7] += t * m[6];
}

void CFOMatrix::TransformPoint(POINT& pt) const
{
    double x = pt.x, y = pt.y;
    TransformXY(x, y);
    pt.x = FORound(x);
    pt.y = FORound(y);
}

void CFOMatrix::TransformXY(double& x, double& y) const
{
    const double nx = x * m[0] + y * m[3] + m[6];
    const double ny = x * m[1] + y * m[4] + m[7];
    x = nx;
    y = ny;
}

void CFOMatrix::TransformPoints(POINT* pts, int n) const
{
    if (!pts) return;
    for (int i = 0; i < n; ++i) TransformPoint(pts[i]);
}

BOOL CFOMatrix::InverseTransformPoint(POINT& pt) const
{
    const double d = m[0] * m[4] - m[3] * m[1];
    if (d == 0.0 || !std::isfinite(d)) return FALSE;
    const double X = (pt.x - m[6]) / d;
    const double Y = (pt.y - m[7]) / d;
    pt.x = FORound(m[4] * X - m[3] * Y);
    pt.y = FORound(m[0] * Y - m[1] * X);
    return TRUE;
}

void CFOMatrix::GetScale(double& sx, double& sy) const
{
    sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    // The root loses the sign, so it is taken from the diagonal; a turn of 1800 gives -1 and -1.
    if (m[0] < 0) sx = -sx;
    sy = std::sqrt(m[3] * m[3] + m[4] * m[4]);
    if (m[4] < 0) sy = -sy;
}

void CFOMatrix::Serialize(CArchive& ar)
{
    static constexpr int kStored[6] = {0, 1, 3, 4, 6, 7};
    if (ar.IsStoring()) {
        for (int i : kStored) ar << m[i];
    } else {
        // All six values are read before any is stored, so an exception on a short archive leaves
        // the matrix unchanged.
        double v[6];
        for (double& d : v) ar >> d;
        for (int i = 0; i < 6; ++i) m[kStored[i]] = v[i];
    }
}
