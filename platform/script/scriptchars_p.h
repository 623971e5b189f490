#pragma once
// Character classes shared by the script files of this library (not part of its interface).

namespace {

inline bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace
