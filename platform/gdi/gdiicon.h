#pragma once
// Icons on a DC. An icon handle is the QIcon* that the resource layer hands out.
#include "gditypes.h"

class CDC;

constexpr UINT DI_NORMAL = 0x0003;

// Draws the icon at cx x cy (its own size for 0) with its top-left corner at the logical point,
// blending its transparent pixels; FALSE for no icon or DC, and for a side above 2048, which
// draws nothing.
BOOL DrawIconEx(CDC* pDC, int x, int y, HANDLE hIcon, int cx, int cy, UINT istepIfAniCur = 0,
                HANDLE hbrFlickerFreeDraw = nullptr, UINT diFlags = DI_NORMAL);
