#pragma once
// The printer escape the print engine passes PostScript snippets through.
#include "cstring.h"

class CDC;

// Passes the text to the printer with the POSTSCRIPT_PASSTHROUGH escape, in the escape's
// 4096-byte block (a 16-bit count, then the text in the ANSI code page). FALSE for an empty
// text; TRUE without sending anything when the printer does not support the escape; else
// TRUE when the escape answers a positive value.
BOOL SendPostScriptToPrinter(CDC* pDC, const CString& strText);
