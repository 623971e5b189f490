#pragma once
// The shadow set-up of line-like shapes (links, open curves, lines, dimensions, arcs,
// callouts): like the draw shape's, but with the shape's own null shadow pen and a
// transparent background. Saves the DC on every call; RestoreDrawDC takes it back.
class CDC;
class CFODrawShape;

void FOPrepareLineShadowDC(CFODrawShape* pShape, CDC* pDC);
