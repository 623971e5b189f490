#pragma once
// The processor's own bitmaps, drawn by code and registered by id for LoadBitmap: the workflow
// palette's images (3431), the palette item's drag image (3564, also as an icon resource for the
// toolbox item) and the scheduler dialogs' button images (143-159), white their transparent
// colour; the File view pages' button strips ("PNG" 102-105) and the icons of the Quick Help pane
// (3452-3454), the Welcome and sample dialogs and the document properties on a clear ground.

// Registers every one not registered yet (a bitmap the program registered itself is kept).
void RegisterProcessorBitmaps();

// The palette strip: nine images side by side.
inline constexpr int kFlowPaletteImageWidth = 32;
inline constexpr int kFlowPaletteImageHeight = 24;
inline constexpr int kFlowPaletteImageCount = 9;
// The drag image of a palette item.
inline constexpr int kFlowDragImageSide = 32;

#include "afxtypes.h"

class QIcon;
// The ribbon's picture of a command, drawn in the same flat manner; null for a command that has
// none of its own.
QIcon ProcessorCommandIcon(UINT nID);
