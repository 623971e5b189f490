#pragma once
// Dash and gap lengths of the kit's line styles.
#include "afxtypes.h"

// Fills lengths (room for 10 entries) with the pattern of the pen style for a line of the
// width (at least 3); styles the kit does not know come from the visual proxy. count 0 when
// there is no pattern.
void FOGetDashPattern(int width, int penStyle, DWORD* lengths, int& count);
