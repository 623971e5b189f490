#pragma once
// The text format that the view's format commands read from the selection and apply to it: one
// kind of font or alignment value at a time, on shape properties, on the text selection of rich
// text and on the selected cells of tables.
#include "cstring.h"

class CFODataModel;
class CFODrawShape;
class CFOCompList;
class CFOMultiShapePropAction;

// The kinds a format record carries.
enum : int {
    FO_FORMAT_FACENAME = 0,
    FO_FORMAT_POINTSIZE = 1,
    FO_FORMAT_WEIGHT = 3,
    FO_FORMAT_ITALIC = 4,
    FO_FORMAT_UNDERLINE = 5,
    FO_FORMAT_STRIKEOUT = 6,
    FO_FORMAT_HORZALIGN = 7,
    FO_FORMAT_VERTALIGN = 8,
};

// One value of one kind; a field that nothing read keeps its initial value (alignments -1, so
// that no alignment shows as current).
struct FOFormatRecord {
    explicit FOFormatRecord(int nKind = FO_FORMAT_POINTSIZE) : m_nKind(nKind) {}
    int m_nKind;
    CString m_strFaceName;
    float m_fPointSize = 0.0f;
    int m_nWeight = 400;
    BOOL m_bItalic = FALSE;
    BOOL m_bUnderline = FALSE;
    BOOL m_bStrikeout = FALSE;
    int m_nHorzAlign = -1;  // 0 left, 1 middle, 2 right
    int m_nVertAlign = -1;  // 0 top, 1 centre, 2 bottom
};

// The font size steps of the larger and smaller font commands, 5 to 624 points.
inline constexpr float FOFontSizeSteps[] = {5,  5.5f, 6,  6.5f, 7,  7.5f, 8,  9,   10,  10.5f, 11,
                                            12, 14,   16, 18,   20, 22,   24, 26,  28,  36,    48,
                                            72, 80,   88, 96,   128, 168, 272, 405, 524, 624};
// The next step above the size (624 at the top); sizes below 5 give 5.
float FONextLargerFontSize(float fSize);
// The next step below the size (5 at the bottom); sizes above 624 give 624.
float FONextSmallerFontSize(float fSize);

// The record's kind read from the shape: the text selection of rich text, the first selected
// cell of a table, otherwise the shape's property (with the property defaults).
void FOReadShapeFormat(CFODrawShape* pShape, FOFormatRecord& record);
// The change of rich text (its text selection) and of a table with selected cells (one
// undoable table step on the page); FALSE for every other shape, and when the shape is to get
// the change as a shape property.
BOOL FOApplyFormatToSpecialShape(CFODataModel* pModel, CFODrawShape* pShape, const FOFormatRecord& record);
// The record's kind as a property change of every shape of the list.
void FOAddFormatChange(CFOMultiShapePropAction& action, CFOCompList* pShapes, const FOFormatRecord& record);
