#pragma once
// A CString as UTF-8, for comparisons and failure messages of the tests.
#include "cstring.h"

#include <string>

inline std::string U8(const CString& s) { return s.ToUtf8(); }
