#pragma once
// Private-profile (INI) files: "[section]" lines and "key=value" lines in UTF-8 text.
// Sections and keys are found without regard to case; keys and values are read trimmed of
// blanks, and a value in matching single or double quotes loses them.
#include "cstring.h"

// The value, or the default when the file, section or key is missing; at most
// nBufferChars - 1 characters are returned, as a buffer of that size would hold.
CString IniGetString(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault,
                     int nBufferChars = 4096);
// The value read as a decimal integer (an optional sign and the leading digits; 0 when there
// are none), or the default when the key is missing.
int IniGetInt(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, int nDefault);
// Writes "key=value" into the section (created when missing, the file too). A null key deletes
// the section with all its keys, a null value deletes the key. FALSE when the file cannot be
// written, when a section, key or value would break the file's lines, or when the file is not
// UTF-8 text (its other lines would not stay as they are). A byte-order mark stays.
BOOL IniWriteString(const CString& strFile, LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszValue);
