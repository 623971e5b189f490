#pragma once
// The kit's own bitmap resources, drawn by code and registered for LoadBitmap.
#include "afxtypes.h"

// Registers every kit bitmap not registered yet (a program may supply its own first).
void FORegisterKitBitmaps();
// Cell counts and widths of the image-list strips.
inline constexpr int kFOArrowImageCount = 40;
inline constexpr int kFOArrowImageWidth = 20;
inline constexpr int kFOStripImageCount = 8;
inline constexpr int kFOShapeImageCount = 2;
inline constexpr int kFOShapeImageWidth = 27;
