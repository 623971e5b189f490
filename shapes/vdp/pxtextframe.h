#pragma once
// The frame of text that places its characters itself and turns with its shape: the turn, the
// matrix about the centre of the drawn rectangle, the unturned bounds and the text box.
#include "gdiobj.h"
#include "geometry/fomatrix.h"

class CDC;
class CFODrawShape;

struct FOPlacedTextFrame {
    FOPlacedTextFrame(CFODrawShape* pShape, CDC* pDC, const CRect& rect, UINT nFormat);
    // A place of the unturned shape where it is drawn (the matrix inverted, rounded).
    CPoint Place(int x, int y) const;

    int r = 0;       // the escapement: minus the turn, tenths of a degree
    CFOMatrix m;     // about the centre of the drawn rectangle
    CRect R;         // the unturned bounds
    CRect B;         // R less the line width and the caption margins
    UINT f = 0;      // the format, single line
    CRect wrap;      // B, or widened far when the shape's text box does not wrap
};

// The font of the LOGFONT turned to the escapement, selected while it lives; made only when the
// LOGFONT differs or bAlways is set.
class FOTurnedFont {
public:
    FOTurnedFont(CDC* pDC, LOGFONT lf, int nEscapement, BOOL bAlways);
    ~FOTurnedFont();
    FOTurnedFont(const FOTurnedFont&) = delete;
    FOTurnedFont& operator=(const FOTurnedFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOld = nullptr;
    BOOL m_bSelected = FALSE;
};

// The LOGFONT of the font selected in the DC; all zero without one.
LOGFONT FOCurrentLogFont(CDC* pDC);
