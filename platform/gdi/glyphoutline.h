#pragma once
// Glyph outlines of the font selected into a DC, in the native record layout: per contour a
// polygon header and line, quadratic and cubic records of 16.16 points, y pointing up.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"

class CDC;

struct FIXED {
    WORD fract;
    short value;
};
struct POINTFX {
    FIXED x;
    FIXED y;
};
struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};
struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
};
struct TTPOLYGONHEADER {
    DWORD cb;  // bytes of the contour, this header included
    DWORD dwType;
    POINTFX pfxStart;
};
struct TTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
};

constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_NATIVE = 2;
constexpr DWORD TT_POLYGON_TYPE = 24;
constexpr WORD TT_PRIM_LINE = 1;
constexpr WORD TT_PRIM_QSPLINE = 2;
constexpr WORD TT_PRIM_CSPLINE = 3;

// The outline of the character in the DC's font (the file the face mapping picks, unhinted, at
// the font's pixel height), transformed by the matrix. GGO_METRICS fills the metrics only;
// GGO_NATIVE with no buffer answers the bytes needed, else writes them. GDI_ERROR for another
// format, a missing matrix, a buffer too small, or a font that cannot be read.
DWORD GdiGetGlyphOutline(CDC* pDC, UINT nChar, UINT nFormat, GLYPHMETRICS* pMetrics, DWORD cbBuffer, void* pBuffer,
                         const MAT2* pMatrix);
// The font file and face index that the face name, weight and italic flag map to; empty when
// fontconfig knows none.
CString GdiFontFileForFace(LPCTSTR lpszFaceName, int nWeight, BOOL bItalic, int* pIndex = nullptr);
