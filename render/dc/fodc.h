#pragma once
// Device-context and bitmap helpers of the drawing kit: bitmaps to packed DIBs and onto DCs,
// transparent and system-coloured bitmaps, the hatched tracking rectangle, solid fills, lines,
// and the replay of point paths.
#include "afxtypes.h"
#include "geometry.h"

#include <vector>

class CBitmap;
class CDC;

// The bitmap as a packed DIB (40-byte header, colour table of 2^bits entries up to 8 bits,
// rows bottom-up and 4-byte aligned) of the bit count (1, 4, 8, 16, 24 or 32). FALSE and an
// empty buffer when the bitmap has no pixels or the conversion fails.
BOOL FOBitmapToDIB(CBitmap* pBitmap, int nBitCount, std::vector<BYTE>& dib);
// The whole bitmap stretched onto (x, y, width, height) through a DIB of the bit count.
void FODrawBitmapStretched(CDC* pDC, CBitmap* pBitmap, int nBitCount, int x, int y, int nWidth, int nHeight);
// The bitmap at (x, y); pixels of the transparent colour leave the target as it was.
void FODrawTransparentBitmap(CDC* pDC, CBitmap* pBitmap, int x, int y, COLORREF crTransparent);
// A bitmap resource whose black, dark grey, light grey and white become the button text,
// shadow, face and highlight colours. FALSE when the resource cannot be loaded.
BOOL FOLoadBitmapResource(CBitmap& bitmap, UINT nResourceId);
BOOL FOLoadBitmapResource(CBitmap& bitmap, LPCTSTR lpszResourceName);
// The rectangle filled with a checkerboard of the halftone feedback colours.
void FODrawHalftoneRect(CDC* pDC, const RECT& rect);
// Embosses the DC's picture of w x h pixels from (0, 0): every pixel that is neither button
// face nor highlight becomes a shadow mark with a highlight mark one pixel right and below.
void FODrawEmbossed(CDC* pDC, int nWidth, int nHeight);

void FOFillSolidRect(CDC* pDC, int x, int y, int nWidth, int nHeight, COLORREF crColor);
void FODrawLine(CDC* pDC, const POINT& ptFrom, const POINT& ptTo);

// Replays points with PT_ types (2 line, 3 line and close, 4 Bezier, 5 Bezier and close,
// 6 move); an open figure is closed at the end.
void FOPolyDrawEmulation(CDC* pDC, const POINT* pPoints, const BYTE* pTypes, int nCount);
// Replays flagged points: lines, with a Bezier through three points from each control point
// (flag 2) that has two more points after it.
void FOReplayFlaggedPoints(CDC* pDC, int nCount, const POINT* pPoints, const BYTE* pFlags);
// Turns flagged point lists into one typed path (each list starts with a move; with bClose its
// last type gets the close bit). The outputs hold the total number of input points; returns
// the number written.
int FOBuildPolyDrawTypes(BOOL bClose, int nLists, const int* pCounts, const POINT* const* ppPoints,
                         const BYTE* const* ppFlags, POINT* pOutPoints, BYTE* pOutTypes);

// TRUE when the DC's viewport and window extents have y extents of opposite sign.
BOOL FOIsYAxisInverted(CDC* pDC);

// A run of bands nStep units apart, from nFrom up to nTo on one axis, cut to the bands that
// meet the DC's clip box: the first band's start (nFrom moved on by nSkipped whole steps) and
// the start to stop before; none when the clip is empty. With a step below 1, the whole run.
struct FOBandRun {
    long long nFirst;
    long long nSkipped;
    long long nStop;
};
FOBandRun FOBandsInClip(CDC* pDC, BOOL bVertical, long long nFrom, int nStep, long long nTo);
