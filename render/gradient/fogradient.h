#pragma once
// Gradient fills drawn with plain solid fills (rectangles, polygons, ellipses): the two-colour
// family of twenty kinds, the themed gradients and the gradient description object.
#include "afxtypes.h"
#include "geometry.h"

class CDC;
class CRgn;
class FOPGradient;

// Fills the rectangle (logical units) with gradient kind 0-19; other kinds draw nothing. On a
// screen or memory DC the drawing happens in device units. The DC's state, clip included, is
// as before afterwards.
void FODrawGradientRect(CDC* pDC, RECT rect, COLORREF crColor1, COLORREF crColor2, int nKind, CRgn* pClip);

// 64 bands: the second colour at the left (horizontal) or bottom (vertical), the first at the
// other side.
void FODrawTwoColorGradient(CDC* pDC, RECT rect, const COLORREF* pcrFirst, const COLORREF* pcrSecond, BOOL bVertical);
// a at the outer edges, b along the middle.
void FODrawAxialGradient(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, BOOL bVertical);
// Styles 1-4: a in the bottom-right, bottom-left, top-left, top-right corner; 5 rectangles and
// 6 ellipses with a at the border. The strips of styles 1-4 may leave the rectangle.
void FODrawCornerCentreGradient(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, int nStyle);
void FODrawDiagonalGradientFromTopRight(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, double dAngle);
void FODrawDiagonalGradientFromTopLeft(CDC* pDC, RECT rect, COLORREF crA, COLORREF crB, double dAngle);

void FOFillRectColor(CDC* pDC, const RECT* pRect, const COLORREF* pcrColor);
// A filled ellipse with the DC's pen.
void FOFillEllipseColor(CDC* pDC, int nLeft, int nTop, int nWidth, int nHeight, COLORREF crColor);

// 64 parallelogram strips from a to b leaning by the angle (degrees).
void FODrawAngledGradient(CDC* pDC, const RECT* pRect, const COLORREF* pcrA, const COLORREF* pcrB, double dAngle);
// Two two-colour gradients cut at the percentage.
void FODrawSplitGradient(CDC* pDC, const RECT* pRect, const COLORREF* pcrFirstTop, COLORREF crFirstBottom,
                         const COLORREF* pcrSecondTop, COLORREF crSecondBottom, BOOL bVertical, int nSplitPercent);

// Draws the description (styles 0 linear, 1 axial, 2 radial, 3 elliptical, 4 square,
// 5 rectangular) over the rectangle.
void FODrawGradientObject(CDC* pDC, const RECT* pRect, const FOPGradient& gradient);
void FODrawLinearGradientObject(CDC* pDC, const RECT& rect, const FOPGradient& gradient);
void FODrawComplexGradientObject(CDC* pDC, const RECT& rect, const FOPGradient& gradient);
