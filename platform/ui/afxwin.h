#pragma once
// The window layer in one include.
#include "cmdtarget.h"
#include "docview.h"
#include "frame.h"
#include "oledata.h"
#include "scrollbar.h"
#include "print.h"
#include "windc.h"
#include "winapp.h"
#include "wnd.h"
