#pragma once
// Dialog help: the topic of a dialog comes from the help map of the installation's "Document"
// folder (the program's own map file, else "DesignerConfig.xml"), read at every request.
#include "afxtypes.h"

class CString;

// Opens the help topic of the dialog from "ProcessorConfig.xml" (else "DesignerConfig.xml");
// nothing when there is no map file.
void OpenDialogHelp(UINT nDialogId);
// The same with the program's own map file in place of "ProcessorConfig.xml".
void OpenDialogHelp(UINT nDialogId, const CString& strMapFile);
// Makes OpenDialogHelp the program's answer to a dialog's help request.
void InstallDialogHelp();
// Opens an http, https or mailto address, or a document (not a program) of the "Document"
// folder named relative to it; anything else is refused (FALSE, with a warning).
BOOL OpenDocumentLink(const CString& strLink);
