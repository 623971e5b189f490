#pragma once
// The data manager put together: every hook and window service the lower layers declare is
// installed here, in one place, before the program's first window.
#include "afxtypes.h"

// Called first by the application's start-up.
void ComposeTabrovane(BOOL bBatch);
