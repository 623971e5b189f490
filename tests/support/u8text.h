#pragma once
// A CString as UTF-8, for comparisons and failure messages of the tests.
#include "cstring.h"

#include <string>

inline std::string U8(const CString& s) { return s.ToUtf8(); }
// A CString of UTF-8 text.
inline CString W(const std::string& s) { return CString::FromUtf8(s); }
