#pragma once
// Dialog help: the topic of a dialog comes from the help map of the installation's "Document"
// folder ("ProcessorConfig.xml", else "DesignerConfig.xml"), read at every request.
#include "afxtypes.h"

// Opens the help topic of the dialog; nothing when there is no map file.
void OpenDialogHelp(UINT nDialogId);
// Makes OpenDialogHelp the program's answer to a dialog's help request.
void InstallDialogHelp();
