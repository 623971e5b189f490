#pragma once
// The data block of the printer's PostScript pass-through escape.
#include "cstring.h"

#include <vector>

// 4096 zeroed bytes: a 16-bit little-endian count of the data bytes, then the text in the ANSI
// code page without its terminating NUL. FALSE for an empty text and for one that does not fit.
BOOL PackPostScriptPassThrough(const CString& strText, std::vector<BYTE>& buffer);
