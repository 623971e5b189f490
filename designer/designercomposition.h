#pragma once
// Everything the designer installs into the layers below it, in one place: the drawing proxy,
// the window services, the shape and property dialogs.
#include "afxtypes.h"

void ComposeDesigner(BOOL bBatch);
