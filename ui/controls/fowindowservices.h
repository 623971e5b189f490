#pragma once
// The window services the shape model asks for (cursors, the caption editor, the active view
// and document, mouse-leave tracking, the wait cursor, linked documents), installed by the
// programs once at start-up.
#include "afxtypes.h"
#include "cstring.h"

class CDocTemplate;

void FOInstallWindowServices();
// The pictures of the layer's windows, registered by the above and by each window before it
// loads them: the eyedropper's icons and cursor, the drop sources' cursors, a toolbox item's icon.
void FORegisterWindowPictures();
inline constexpr UINT kFOEyedropperIcon = 28422, kFOEyedropperDraggingIcon = 28423, kFOEyedropperCursor = 28217,
                      kFOToolBoxItemIcon = 3480;
// Shapes dragged out of a canvas show the shape drop source's own cursor (part of the above).
void FOInstallShapeDropSource();

// Linked documents: a name equal to an open document's path (exact case, the last of several)
// brings its view forward; otherwise the template opens the path, the name becoming the
// document's title. FALSE without a template, for an open document without a view, or when the
// path cannot be opened.
BOOL FOOpenTemplateDocument(CDocTemplate* pTemplate, const CString& strPath, const CString& strName);
