#pragma once
// What the variable-data shapes share: the registration of their factories, the GDI+ surface
// they draw on and the font and format of their text.
#include "afxtypes.h"
#include "gdiplus.h"

#include <memory>

class CDC;
class CFODrawShape;
class CRect;
class CString;

// Registers the factories of the block's classes, so that the page makes them by type id.
// Runs once at start-up; calling it again changes nothing.
void FORegisterVdpShapes();

// GDI+ font style bits of the shape's font properties: 1 bold (weight above 600), 2 italic,
// 4 underlined, 8 struck out.
int FOGetGdiplusFontStyle(CFODrawShape* pShape);
// The text size in pixels: P_ID_FONT_HEIGHT, 9 when the shape answers none.
float FOGetTextPixelSize(CFODrawShape* pShape);
// The process-wide cached GDI+ font of the shape's text (size, face and style); never null.
Gdiplus::Font* FOGetShapeTextFont(CFODrawShape* pShape);
// The format's alignment from P_ID_TEXT_HORZ and line alignment from P_ID_TEXT_VERT (0 near,
// 1 centre, 2 far); any other value leaves that alignment as it was.
void FOApplyTextAlignment(CFODrawShape* pShape, Gdiplus::StringFormat& format);

// The fill switched off, the caption shown, frame handles and the default caption: what the
// constructors of the security text shapes set.
void FOInitSecurityTextShape(CFODrawShape* pShape, const CString& strCaption);
// No fill, one line, black back and line colours, a pen 2 wide: the marking shapes' defaults.
void FOInitMarkShape(CFODrawShape* pShape);
// The shape's point polygon filled with its back colour, pattern colour and brush type.
void FOFillShapePolygon(CFODrawShape* pShape, CDC* pDC);
// Four points at the corners of the rectangle: top-left, top-right, bottom-right, bottom-left.
void FOSetRectPoints(CFODrawShape* pShape, const CRect& rect);

// A GDI+ surface on a DC for one drawing of a shape: the DC saved, page unit pixel, and high
// quality smoothing when the DC prints on itself (a printer, not a preview), high speed
// otherwise; the DC is put back when it goes.
class FOShapeGraphics {
public:
    explicit FOShapeGraphics(CDC* pDC);
    ~FOShapeGraphics();
    FOShapeGraphics(const FOShapeGraphics&) = delete;
    FOShapeGraphics& operator=(const FOShapeGraphics&) = delete;

    Gdiplus::Graphics* operator->() { return m_pGraphics.get(); }
    Gdiplus::Graphics& Get() { return *m_pGraphics; }

private:
    CDC* m_pDC;
    int m_nSaved;
    std::unique_ptr<Gdiplus::Graphics> m_pGraphics;
};
