#pragma once
// The program's own menu command icons (ids 29200-29279, and 3455-3699 of the commands its
// shapes add to their context menus) in the resource registry, and the drawing of an icon
// resource the way a menu shows it.
#include "afxtypes.h"
#include "geometry.h"

class CDC;

// Registers the command icons as group-icon resources; an icon the program registered itself
// under the same id is kept.
void FORegisterMenuIcons();
// Draws the first image of group-icon resource nIconId at the logical point, scaled to
// nSize x nSize device pixels and blended by its alpha; FALSE when there is no such icon.
BOOL FODrawIconResource(CDC* pDC, const POINT& pt, UINT nIconId, int nSize);
