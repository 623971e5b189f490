#pragma once
// Asking the desktop to open a document, or to run a program with its parameters.
#include "cstring.h"

#include <functional>

// Receives every request instead of the desktop (tests record them); an empty handler
// restores the desktop.
using ShellOpenHandler = std::function<BOOL(const CString& strFile, const CString& strParameters)>;
void SetShellOpenHandler(ShellOpenHandler handler);

// Opens the file with the desktop's application for it ("xdg-open"), or runs the program with
// the parameters as its one argument. No shell is involved. "hh.exe" with an
// "mk:@MSITStore:<file>::<topic>" argument opens the help file itself. FALSE when nothing
// could be started.
BOOL ShellOpen(const CString& strFile, const CString& strParameters = CString());

// Told, with a sentence naming the file (or program) and the reason, when the desktop's opener
// or the program cannot be started; the program shows it (a batch run logs it). Null: untold.
using ShellOpenFailureReport = void (*)(const CString& strText);
void SetShellOpenFailureReport(ShellOpenFailureReport pfnReport);
