#pragma once
// The data manager's pictures of its commands, drawn in code as the processor's are.
#include "afxtypes.h"

class QIcon;

// The ribbon's picture of a command; null for an id the data manager has no command for.
QIcon TabrovaneCommandIcon(UINT nID);
