#pragma once
// String properties of shapes read and written by the page: keys, state texts, the data-field
// name, the shape's name, and the tab-order protection. A property the shape does not have
// reads as an empty text.
#include "cstring.h"

class CFODrawShape;

CString FOGetKeyId1(CFODrawShape* pShape);
CString FOGetKeyId2(CFODrawShape* pShape);
CString FOGetKeyId3(CFODrawShape* pShape);
void FOSetKeyId1(CFODrawShape* pShape, const CString& strKey);
void FOSetKeyId2(CFODrawShape* pShape, const CString& strKey);
void FOSetKeyId3(CFODrawShape* pShape, const CString& strKey);
void FOSetStateStringValue(CFODrawShape* pShape, const CString& strText);
// The state value written as a string value.
void FOSetStateValueText(CFODrawShape* pShape, const CString& strText);
CString FOGetDbFieldName(CFODrawShape* pShape);
// The tab-order protection as a 32-bit value: 1 when the shape has none, so that only shapes
// with the protection off take part in the tab order.
int FOIsTabOrderProtect(CFODrawShape* pShape);
// The name of the shape's name property object, through a changed copy of that object;
// nothing for a shape without one.
void FOSetShapeName(CFODrawShape* pShape, const CString& strName);
