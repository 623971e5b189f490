#pragma once
// The file an export writes, asked through a chooser that the program (or a test) installs;
// the default is the platform's save dialog.
#include "cstring.h"

class CWnd;

class FOExportFileChooser {
public:
    virtual ~FOExportFileChooser() = default;
    // Types as "Bitmap File (*.bmp)|Jpeg File (*.jpg)"; FALSE when cancelled.
    virtual BOOL ChooseExportFile(CWnd* pParent, const CString& strTitle, const CString& strTypes,
                                  const CString& strName, CString& strPath) = 0;
};

FOExportFileChooser& FOGetExportFileChooser();
// Answers the chooser installed before; null restores the default.
FOExportFileChooser* FOSetExportFileChooser(FOExportFileChooser* pChooser);
