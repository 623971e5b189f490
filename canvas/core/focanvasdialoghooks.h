#pragma once
// Dialogs the canvas asks for while it lies below the dialog layer: the host program installs
// them (an absent one answers as if cancelled).
#include "afxtypes.h"

class CWnd;

struct FOCanvasDialogHooks {
    // The insert-table dialog: columns, rows, the header flags and grid lines; FALSE when cancelled.
    BOOL (*pfnAskTableLayout)(CWnd* pParent, int* pnColumns, int* pnRows, BOOL* pbColumnHeader, BOOL* pbRowHeader,
                              BOOL* pbGridLine) = nullptr;
};

FOCanvasDialogHooks& FOGetCanvasDialogHooks();
