#pragma once
// The floating rectangle of the GDI+ drawing code from integer edges.
#include "afxtypes.h"

namespace Gdiplus {
struct RectF;
}

// X = left, Y = top, Width = right - left, Height = bottom - top; the differences are taken in
// 32-bit integers (wrapping) before the conversion to float.
void FOMakeRectF(Gdiplus::RectF& out, LONG left, LONG top, LONG right, LONG bottom);
