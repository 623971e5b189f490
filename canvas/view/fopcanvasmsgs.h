#pragma once
// The canvas's six registered messages. They are registered by name through the window layer
// once at start-up; the window layer keeps registered numbers and their notifier inside the
// process, so only windows of this program receive them and nothing outside can send them.
#include "afxtypes.h"

// The kinds of FOP_WM_VIEW_UPDATE (its lParam).
enum : LPARAM {
    FO_VIEW_UPDATE_SCROLL = 0,    // wParam: the canvas window
    FO_VIEW_UPDATE_LAYOUT = 100,  // wParam: the canvas core (activation, initial update, re-layout)
    FO_VIEW_UPDATE_MARGIN = 200,  // wParam: the canvas window
};

// The numbers in the order of registration.
struct FOCanvasMessageIds {
    UINT nViewUpdate;       // "FOP_WM_VIEW_UPDATE"
    UINT nActivateView;     // "FOP_WM_ACTIVATE_VIEW"
    UINT nDeactivateView;   // "FOP_WM_DEACTIVATE_VIEW"
    UINT nShapeChanged;     // "FOP_WM_SHAPECHANGED"
    UINT nZoomScaleChange;  // "FOP_ZOOMSCALE_CHANGE": registered, never sent
    UINT nCoreMessage;      // "FOP_WM_COREMSG"
};
const FOCanvasMessageIds& FOGetCanvasMessageIds();
UINT FOGetShapeChangedMessage();
UINT FOGetZoomScaleChangeMessage();
