#pragma once
// Opening the links of shapes, and the text helpers around them.
#include "cstring.h"

// Empty when the desktop may open the link: an http, https or mailto address, or a file (a
// plain path or a file: address) that is a document, not a program. Otherwise the reason to
// show the user.
CString FOCheckLink(const CString& strLink);

// Opens the link with the desktop's application for it, the link passed as one argument with
// no shell. A link that would run a program, or of any other kind, is refused with a message
// box; FALSE then, and when nothing could be started. The show command is not used.
BOOL FOOpenUrl(const CString& strLink, int nShowCmd);

// The first occurrence of the part in the text, compared without regard to case; null when
// there is none or the text is empty.
LPCTSTR FOFindNoCase(const CString& strText, const CString& strPart);
// Removes every occurrence of the part, compared without regard to case; TRUE when one was.
BOOL FORemoveAllNoCase(CString& strText, const CString& strPart);
