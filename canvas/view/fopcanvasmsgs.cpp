/*
 * Keeps the message numbers in a function-local static, so even a caller in another file's static
 * initialisation gets them complete, whatever order the files initialise in.
 */
#include "fopcanvasmsgs.h"

#include "core/foviewcore.h"
#include "wnd.h"

const FOCanvasMessageIds& FOGetCanvasMessageIds()
{
    // Braced initialisers run left to right, so the registrations follow the field order of the
    // struct.
    static const FOCanvasMessageIds ids{
        FOGetViewUpdateMessage(),
        FOGetActivateViewMessage(),
        FOGetDeactivateViewMessage(),
        RegisterWindowMessage(u"FOP_WM_SHAPECHANGED"),
        RegisterWindowMessage(u"FOP_ZOOMSCALE_CHANGE"),
        FOGetCoreMessage(),
    };
    return ids;
}

UINT FOGetShapeChangedMessage() { return FOGetCanvasMessageIds().nShapeChanged; }

UINT FOGetZoomScaleChangeMessage() { return FOGetCanvasMessageIds().nZoomScaleChange; }

namespace {
// All six exist before the first canvas window.
const FOCanvasMessageIds& g_foCanvasMessagesAtStart = FOGetCanvasMessageIds();
}  // namespace
