#pragma once
// What the canvas's feedback shares with its hosts: the tooltip record the tooltip window
// fills through the core, the icon handles kept in the core's port markers, the string ids of
// the status texts, the overlay DC of the XOR feedback and what it asks of the mirror axis.
#include "cstring.h"
#include "shape/foshapehandle.h"

#include <memory>

// The text and flags word of one tooltip request.
struct FOToolTipRecord {
    CString strText;
    UINT uFlags = 0;
    // The area the text belongs to (an icon's rectangle, a shape's bounds): a move into another
    // area asks for its own tip.
    CRect rcTool;
};

// An icon handle as the core keeps it among its port markers: a 12 x 12 picture of a command
// beside the selected shape, pressed and hovered in a 20 x 20 box from its top-left corner.
class CFOPortMarkerHandle : public CFOShapeHandle, public CFOIconHandle {
public:
    explicit CFOPortMarkerHandle(UINT nCommandId);
};

class CDC;
class CFODrawShape;

// Whether the shape's text is being edited in an open in-place editor.
BOOL FOHasOpenTextEditor(CFODrawShape* pEditShape);
// The parts of handle figures, in device units with the DC's pen and brush: the X and the
// plus inside a reference rectangle, the diamond around a rectangle's centre (handle size + 1
// each way), and the padlock of a locked handle at a point (the bow nBowExtra larger).
void FODrawHandleCross(CDC* pDC, const CRect& rcRef, const CSize& sizeHandle);
void FODrawHandlePlus(CDC* pDC, const CRect& rcRef);
void FODrawHandleDiamond(CDC* pDC, const CRect& rect, const CSize& sizeHandle);
void FODrawPadlockMark(CDC* pDC, const CPoint& pt, const CSize& sizeHandle, int nBowExtra);

// String ids of the status texts; the built-in texts stand in when the string table has none.
enum : UINT {
    IDS_FO_STATUS_CROSS = 28485,  // "(Cross:"
    IDS_FO_STATUS_POS = 29169,    // "(Pos:"
    IDS_FO_STATUS_SIZE = 29170,   // "(W X H:"
    IDS_FO_STATUS_ANGLE = 29171,  // "(Angle:  %d   )"
};
CString FOStatusString(UINT nId);

class FOPSimplePolygon;
class CFOViewCore;

// A client DC of the canvas window outside paint, which draws into the window's XOR overlay:
// prepared by the core (logical units) or left in device units. A one-pixel image stands in
// while the canvas has no window.
class FOOverlayDC {
public:
    FOOverlayDC(CFOViewCore* pCore, BOOL bPrepare);
    ~FOOverlayDC();
    FOOverlayDC(const FOOverlayDC&) = delete;
    FOOverlayDC& operator=(const FOOverlayDC&) = delete;
    CDC* Get() const { return m_pDC.get(); }

private:
    std::unique_ptr<CDC> m_pDC;
};

// What the canvas's mirror-axis feedback asks of the free-mirror axis (m_pMirrorAxis): the axis
// drawn XOR-style on a DC prepared by the canvas, moved by the offset, or with only its first or
// its second end moved, with end marks of the size (logical units).
class FOMirrorAxisFeedback {
public:
    virtual ~FOMirrorAxisFeedback() = default;
    virtual void DrawAxisMoved(CDC* pDC, const SIZE* pOffset, const SIZE* pEndMark) = 0;
    virtual void DrawAxisEndMoved(CDC* pDC, const SIZE* pOffset, const SIZE* pEndMark, BOOL bFirstEnd) = 0;
    // The two ends of the axis (logical units); FALSE when it has none.
    virtual BOOL GetAxisPoints(CPoint& ptStart, CPoint& ptEnd) const
    {
        ptStart = ptEnd = CPoint(0, 0);
        return FALSE;
    }
};

// The rounded-rectangle outline of the rectangle (Bezier corners of the radius, the plain
// rectangle for 0), starting and ending at the middle of its bottom edge.
FOPSimplePolygon FOBuildRoundRectPolygon(const CRect& rect, int nRadius);

// Icon handles react in this box, larger than their picture; the canvas cursor over one.
constexpr int FO_ICON_HANDLE_BOX = 20;
constexpr int FO_CURSOR_ICON_HANDLE = 28354;
// The tracking mode of a press on an icon handle.
constexpr int FO_TRACK_ICON_HANDLE = 141;
// The context icons are drawn in a row leftwards from this logical point of the shape.
POINT FOContextIconAnchor(CFOViewCore& core, CFODrawShape* pShape);
// The icons leave: where they were last drawn is painted again (the row reaches past the shape,
// outside what a repaint of the shape covers).
void FOClearContextIcons(CFOViewCore& core);
// Where the icons were last drawn, in device units (empty when none was drawn).
CRect FOContextIconsDrawnRect(CFOViewCore& core);
// The selected shape changed: the icons' old place and the row's new one are painted again.
void FOMoveContextIcons(CFOViewCore& core, const CRect& rcDrawnBefore);
// The row of the icons just made for the shape is painted.
void FOInvalidateContextIcons(CFOViewCore& core, CFODrawShape* pShape);
