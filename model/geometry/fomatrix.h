#pragma once
// Affine transform: points are row vectors, [x y 1] * M, and every change is applied after
// the existing transform.
#include "geometry.h"
#include "object.h"

class CFOMatrix : public CObject {
    DECLARE_SERIAL(CFOMatrix)
public:
    CFOMatrix();
    CFOMatrix(const CFOMatrix& other);
    CFOMatrix& operator=(const CFOMatrix& other);
    ~CFOMatrix() override = default;

    void Assign(const CFOMatrix& other);
    void Reset();
    bool operator==(const CFOMatrix& other) const;
    bool operator!=(const CFOMatrix& other) const { return !(*this == other); }

    // other * this: a point is mapped through other first and through this afterwards.
    CFOMatrix Multiply(const CFOMatrix& other) const;
    CFOMatrix operator*(const CFOMatrix& other) const { return Multiply(other); }

    void Translate(double dx, double dy);
    void TranslatePoint(const POINT& pt) { Translate(pt.x, pt.y); }
    void Scale(double sx, double sy);
    // Angle in tenths of a degree; positive turns clockwise on the screen.
    void Rotate(int angle);
    void RotateSinCos(double s, double c);
    // Angles in radians.
    void SkewX(double angle);
    void SkewY(double angle);

    void TransformPoint(POINT& pt) const;
    void TransformXY(double& x, double& y) const;
    void TransformPoints(POINT* pts, int n) const;
    // The point mapped back; a singular matrix leaves it unchanged (returns FALSE).
    BOOL InverseTransformPoint(POINT& pt) const;
    void GetScale(double& sx, double& sy) const;

    double Get(int i) const { return m[i]; }
    void Set(int i, double v) { m[i] = v; }

    // m0, m1, m3, m4, m6, m7 as six doubles (48 bytes), no version number.
    void Serialize(CArchive& ar) override;

private:
    double m[9];
};
