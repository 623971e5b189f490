#pragma once
// The kit-wide default anchor distance in logical units: the design canvas sets it when its
// page scale changes (10 measuring units in logical units); 0 until a canvas has set it.
// Anchor-driven shapes read it when they are made.
int FOGetDefaultAnchorDistance();
void FOSetDefaultAnchorDistance(int nDistance);
