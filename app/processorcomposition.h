#pragma once
// The processor put together: every hook, runner and dialog window that the lower layers
// declare is installed here, in one place, before the program's first window.
#include "afxtypes.h"

// Called first by the application's start-up. Hook sets already in place (a test's recorder)
// stay installed. In a batch run a template's comment does not ask.
void ComposeProcessor(BOOL bBatch);
// At exit: the hooks ComposeProcessor installed go again (those still in place).
void ReleaseProcessorComposition();
