#pragma once
// CString <-> QString for the files of the window layer (not part of its interface).
#include "cstring.h"

#include <QString>

namespace {

inline QString ToQ(LPCTSTR s) { return s ? QString::fromUtf16(s) : QString(); }
inline QString ToQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }
inline CString FromQ(const QString& s) { return CString(reinterpret_cast<const TCHAR*>(s.utf16()), int(s.size())); }

}  // namespace
