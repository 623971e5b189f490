#include "printerescape.h"

#include "dc.h"
#include "postscriptescape.h"

#include <vector>

BOOL SendPostScriptToPrinter(CDC* pDC, const CString& strText)
{
    if (strText.IsEmpty() || !pDC)
        return FALSE;
    int nEscape = POSTSCRIPT_PASSTHROUGH;
    if (pDC->Escape(QUERYESCSUPPORT, sizeof nEscape, reinterpret_cast<LPCSTR>(&nEscape), nullptr) <= 0)
        return TRUE;
    std::vector<BYTE> block;
    if (!PackPostScriptPassThrough(strText, block))
        return FALSE;
    return pDC->Escape(POSTSCRIPT_PASSTHROUGH, static_cast<int>(block.size()), reinterpret_cast<LPCSTR>(block.data()),
                       nullptr) > 0;
}
