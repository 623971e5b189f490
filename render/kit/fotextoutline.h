#pragma once
// Text turned into outline polygons (the command that makes a shape of a text): glyph outlines
// of the DC's font with their quadratic pieces as cubic segments, y pointing down.
#include "cstring.h"

class CDC;
class FOPSimpleCompositePolygon;

// The contours of the character as closed polygons in the list (emptied first). 1 also for a
// character without outline (the list stays empty); 0 when the outline cannot be read.
int FOGlyphToPolygons(CDC* pDC, UINT nChar, FOPSimpleCompositePolygon& list);
// The text in a font of the height, weight 700 when bold, the italic byte and the face: each
// character's contours moved right to its place and added to the output. The advance is the
// glyph's width x 4/3; a character without outline advances as the first outlined one did
// (20 before any). 1 only when every glyph was read.
int FOTextToPolygons(CDC* pDC, const CString& strText, FOPSimpleCompositePolygon& output, const int* pnHeight,
                     const CString& strFace, const BOOL* pbBold, const BYTE* pbItalic);
