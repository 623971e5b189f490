#pragma once
// Small pieces of the HTML export: colours, border and font styles, alignments, and the escapes
// of text, attribute values, CSS strings and link paths.
#include "cstring.h"

// "RRGGBB" in upper-case hexadecimal, without "#".
CString FOColorToHex(COLORREF crColor);
// Pen style 1 "dashed", 2 "dotted", any other "solid".
CString FOCssBorderStyle(int nPenStyle);
// 1 "center", 2 "right", any other "left".
CString FOCssTextAlign(int nAlign);
// 1 "italic", any other "normal".
CString FOCssFontStyle(int nItalic);
// Where a block of nSize goes between a and b: kind 0 at 0, 1 in the middle (truncated), 2 at
// the end, any other kind at a.
int FOAlignOffset(int a, int b, int nSize, int nKind);

// Text content with & < > as entities.
CString FOHtmlEscapeText(const CString& strText);
// An attribute value (double- or single-quoted) with & " ' as entities.
CString FOHtmlEscapeAttribute(const CString& strValue);
// The inside of a single-quoted CSS string: backslash, quotes and control characters as CSS
// escapes.
CString FOCssEscapeString(const CString& strValue);
// A relative URL path: every byte of the UTF-8 form except letters, digits, "-._~" and "/" as
// %XX.
CString FOUrlEncodePath(const CString& strPath);
