#pragma once
// Text in Windows code pages (1252, 936, 950, 65001, ...).
#include "cstring.h"

#include <string>
#include <vector>

// The code page that CP_ACP stands for: 1252 unless set (the start-up sets the language's).
int GetAnsiCodePage();
void SetAnsiCodePage(int nCodePage);

// The text in the code page, without a terminating NUL. Characters the code page cannot hold
// become '?'. FALSE when the code page is unknown.
BOOL WideToMultiByteString(UINT nCodePage, const CString& strText, std::string& out);

// The text with its terminating NUL in the code page, into the buffer; FALSE when the code
// page is unknown or the buffer is too small.
BOOL WideToMultiByte(UINT nCodePage, const CString& strText, char* pBuffer, int nBufferSize);

// Bytes in a code page to text; a byte sequence the code page cannot read becomes U+FFFD.
// FALSE when the code page is unknown.
BOOL MultiByteToWideString(UINT nCodePage, const char* pBytes, size_t nBytes, CString& out);

// One code page of the list below: its number and the text "<number>  (<name>)".
struct CodePageEntry {
    UINT nCodePage = 0;
    CString strText;
};
// The code pages that can be converted here, in a fixed order (in place of the system's list
// of installed code pages).
std::vector<CodePageEntry> EnumInstalledCodePages();
