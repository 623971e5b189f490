#pragma once
// The document manager both programs install: File Open and File Save As ask through the
// controls library's file dialog, so that they look like every other dialog of the system.
#include "docmanager.h"

class CRQWVC6FileDialog;

class CZelDocManager : public CDocManager {
public:
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;
    // A new dialog (no default extension, file name, filter or parent; hidden read-only box,
    // ask before replacing); the caller deletes it.
    virtual CRQWVC6FileDialog* CreateFileDialog(BOOL bOpenFileDialog);
};
