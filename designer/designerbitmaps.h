#pragma once
// The pictures of the designer's tools, drawn in code as the processor's commands are, and
// registered as icon resources for the toolbox's cells.
#include "afxtypes.h"

// The icon resource of the tool's picture (32 x 32, white around it), registered on first use;
// 0 for a command that is no tool.
UINT DesignerToolIcon(UINT nToolID);
