#include "datawindows.h"

#include "quorvantisdoc.h"

#include "manager/extabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "vdpwindows.h"

#include "docview.h"

#include <algorithm>

namespace {

class CTemplateRecordFocus : public CLNVDPRecordFocus {
public:
    BOOL GetCurrentRecords(CWnd* pCenter, CLNVDPSourceMgr& manager, int& nFirst, int& nLast) override
    {
        CQuorvantisDoc* pDoc = DocOf(pCenter, manager);
        if (!pDoc || pDoc->GetCurrentRecordGroup() < 0)
            return FALSE;
        const int nPerGroup = PerGroup(*pDoc);
        nFirst = pDoc->GetCurrentRecordGroup() * nPerGroup;
        nLast = nFirst + nPerGroup - 1;
        return TRUE;
    }
    void MakeRecordCurrent(CWnd* pCenter, CLNVDPSourceMgr& manager, int nRecord) override
    {
        CQuorvantisDoc* pDoc = DocOf(pCenter, manager);
        if (pDoc && nRecord >= 0 && pDoc->GetTemplate().PrepareRecordSelection(0))
            pDoc->SetCurrentRecordGroup(nRecord / PerGroup(*pDoc));
    }

private:
    // The document of the view the manager's dialogs centre on, when it holds the manager.
    static CQuorvantisDoc* DocOf(CWnd* pCenter, CLNVDPSourceMgr& manager)
    {
        auto* pView = dynamic_cast<CView*>(pCenter);
        auto* pDoc = pView ? dynamic_cast<CQuorvantisDoc*>(pView->GetDocument()) : nullptr;
        return pDoc && &pDoc->GetTemplate().GetSourceManager() == &manager ? pDoc : nullptr;
    }
    static int PerGroup(CQuorvantisDoc& doc) { return std::max(1, doc.GetTemplate().GetTemplateProperty().RecordsPerSheet); }
};

}  // namespace

void InstallDataWindows()
{
    static CTemplateRecordFocus s_focus;
    VDPInstallWindows(&s_focus);
}
