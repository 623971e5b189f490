#pragma once
// What the print view needs of the document that owns the template (the document lives above
// the print engine and installs itself), and the windows of a job that the program supplies:
// the print dialog and the progress window.
#include "cstring.h"

class CExtTabModelManager;
class CPrintDialog;
class CWnd;

class FOPrintDocumentHooks {
public:
    virtual ~FOPrintDocumentHooks() = default;
    // The template the view prints (not owned).
    virtual CExtTabModelManager* GetPrintTemplate() = 0;
    // The path of the template file; empty for a template never saved.
    virtual CString GetPrintPathName() { return CString(); }
    // The document title (the spooler's job name) and its replacement during a split part.
    virtual CString GetPrintTitle() { return CString(); }
    virtual void SetPrintTitle(const CString&) {}
    // TRUE while nobody watches (automatic and workflow printing, offscreen runs): no
    // progress window, messages to the log.
    virtual BOOL IsBatchPrint() { return FALSE; }
};

// The progress window of a running job.
class FOPrintProgress {
public:
    virtual ~FOPrintProgress() = default;
    // The printed pages from nFirst to nLast; the window is shown.
    virtual void SetRange(int nFirst, int nLast) = 0;
    // "Page %d of %d" and the bar at the page.
    virtual void SetPage(int nPage, int nLast) = 0;
};

// The program's windows of a job; a null function leaves the framework's own (no progress
// window).
struct FOPrintWindowHooks {
    // The print dialog that replaces the framework's for a job of the view (owned by the
    // caller of the hook from then on); it is bound to the template.
    CPrintDialog* (*pfnCreatePrintDialog)(CExtTabModelManager* pTemplate) = nullptr;
    // A progress window with the view as parent, showing the document, printer and port.
    FOPrintProgress* (*pfnCreateProgress)(CWnd* pParent, const CString& strDocument, const CString& strPrinter,
                                          const CString& strPort) = nullptr;
};
FOPrintWindowHooks& ThePrintWindowHooks();
