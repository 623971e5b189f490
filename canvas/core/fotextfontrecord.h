#pragma once
// The font record the canvas's text commands exchange with the text and page number dialogs.
#include "cstring.h"

struct FOTextFontRecord {
    CString m_strFaceName;
    int m_nVertical = 0;
    int m_nHeight = 0;
    float m_fPointSize = 0.0f;
    int m_nWeight = 400;
    int m_nItalic = 0;
    int m_nUnderline = 0;
    int m_nStrikeout = 0;
    COLORREF m_crColor = 0;
};
