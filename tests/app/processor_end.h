#pragma once
// Ends a processor a test started, as the program's exit does: documents closed without asking,
// the main window destroyed, the application's end. A quiet end answers any box it raises.
#include "processorapp.h"
#include "uiscript.h"
#include "wnd.h"

#include <memory>

inline void EndProcessor(std::unique_ptr<CProcessorApp>& pApp, bool bQuiet = true)
{
    if (!pApp)
        return;
    std::unique_ptr<CUiScript> quiet;
    if (bQuiet)
        quiet = std::make_unique<CUiScript>([](const CString&) {});
    pApp->CloseAllDocuments(FALSE);
    if (pApp->m_pMainWnd)
        pApp->m_pMainWnd->DestroyWindow();
    pApp->m_pMainWnd = nullptr;
    pApp->ExitInstance();
    pApp.reset();
}
