#pragma once
// A text's size as a draw shape measures it (its lines as the shape breaks them), in the font
// the DC holds: the width of the widest line, the sum of the line heights, and the first
// line's height.
class CDC;
class CFODrawShape;
class CRect;
class CSize;
class CString;

void FOMeasureTextLines(CFODrawShape& shape, CDC* pDC, const CString& strText, const CRect& rect, CSize& size,
                        int& nLineHeight);
