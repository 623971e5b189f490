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

// The fill textures: textures 0-23 are bitmaps 28000-28023, textures 24-29 bitmaps 28079-28084.
inline constexpr int kFOTextureCount = 30;
constexpr UINT FOTextureBitmapId(int nTexture)
{
    return nTexture < 24 ? static_cast<UINT>(28000 + nTexture) : static_cast<UINT>(28079 + nTexture - 24);
}
