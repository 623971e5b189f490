#pragma once
// The program's binary resources by type and name, in place of a module's resource section:
// bitmaps (a DIB without its file header), icons and group icons in their resource layouts, and
// pictures of the program's own types ("GIF", "MNG", ...). A numeric id is the name "#id".
#include "cstring.h"

#include <cstddef>

inline constexpr const char16_t* FO_RT_BITMAP = u"#2";
inline constexpr const char16_t* FO_RT_ICON = u"#3";
inline constexpr const char16_t* FO_RT_GROUP_ICON = u"#14";

// "#id".
CString FOResourceName(UINT nID);
// Copies the bytes; a resource of the same type and name is replaced (bytes handed out for the
// old one are then no longer valid).
void FORegisterResource(LPCTSTR lpszType, LPCTSTR lpszName, const void* pData, std::size_t nSize);
void FORegisterResource(LPCTSTR lpszType, UINT nID, const void* pData, std::size_t nSize);
void FOUnregisterResource(LPCTSTR lpszType, LPCTSTR lpszName);
// The resource's bytes; FALSE when there is none. Type and name compare without case.
BOOL FOFindResource(LPCTSTR lpszType, LPCTSTR lpszName, const BYTE*& pData, std::size_t& nSize);
BOOL FOFindResource(LPCTSTR lpszType, UINT nID, const BYTE*& pData, std::size_t& nSize);
