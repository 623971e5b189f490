#pragma once
// Point tests that selections of shapes use.
#include "geometry.h"

// TRUE when the point lies in the rectangle after the rectangle is normalised, edges included.
BOOL FOPtInNormalizedRect(int x, int y, const RECT& rect);
