#pragma once
// Binary resources, icons and pictures by id, kept as Qt resources ":/res/<TYPE>/<name>" or,
// when the program sets one, as files "<folder>/<TYPE>/<name>" (a numeric id is its number,
// MAKEINTRESOURCE types such as RT_RCDATA are their number too).
#include "cstring.h"
#include "uitypes.h"

#include <cstddef>

using HRSRC = HANDLE;

// A numeric id or type in the form the resource functions take.
inline LPCTSTR MAKEINTRESOURCE(UINT nID) { return reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(nID & 0xFFFF)); }
inline bool IS_INTRESOURCE(LPCTSTR p) { return (reinterpret_cast<UINT_PTR>(p) >> 16) == 0; }
inline LPCTSTR const RT_CURSOR = MAKEINTRESOURCE(1);
inline LPCTSTR const RT_BITMAP = MAKEINTRESOURCE(2);
inline LPCTSTR const RT_ICON = MAKEINTRESOURCE(3);
inline LPCTSTR const RT_MENU = MAKEINTRESOURCE(4);
inline LPCTSTR const RT_DIALOG = MAKEINTRESOURCE(5);
inline LPCTSTR const RT_STRING = MAKEINTRESOURCE(6);
inline LPCTSTR const RT_RCDATA = MAKEINTRESOURCE(10);

void AfxSetResourceFolder(const CString& strFolder);
// The resource, or null. The bytes stay loaded for the rest of the run.
HRSRC FindResource(HINSTANCE hModule, LPCTSTR lpName, LPCTSTR lpType);
HGLOBAL LoadResource(HINSTANCE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HINSTANCE hModule, HRSRC hResInfo);
HINSTANCE AfxGetResourceHandle();
// Registers bytes as the resource of the type and numeric id for the rest of the run; one
// found already (registered, compiled in or in the folder) stays.
void AfxRegisterResource(LPCTSTR lpType, UINT nID, const void* pData, std::size_t nSize);
// An icon of the program ("ICON" resources as pictures Qt reads), null when there is none; the
// handle is a QIcon* that lives for the rest of the run.
HICON AfxLoadIcon(UINT nIDResource);
// The same for an icon named by text ("#n" or a number names the numeric one).
HICON AfxLoadNamedIcon(LPCTSTR lpszName);
