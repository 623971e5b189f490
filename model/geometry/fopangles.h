#pragma once
// Angles in tenths of a degree (900 a quarter turn, positive clockwise on the screen).

// The angle brought into 0 .. 3599.
int FONormalizeAngleTenths(int a);
// The angle brought into -1800 (included) .. 1800 (excluded); 0 for a value that is not finite.
double FONormalizeAngleTenthsSigned(double a);
// The direction from (x1, y1) to (x2, y2) in -1800 .. 1800 (a line going down to the right
// has a positive angle).
double FOGetLineAngleTenthsSigned(double x1, double y1, double x2, double y2);
