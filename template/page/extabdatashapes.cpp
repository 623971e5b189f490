// The output pages a record needs on a template page, and its PDF shapes' files.
#include "page/extabmodel.h"

#include "coll.h"
#include "express/pxexpressdata.h"
#include "manager/extabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawshape.h"

#include <algorithm>

namespace {

enum {
    kPropFileMode = 9212,
    kPropFilePattern = 9213,  // then folder, linked table, value field and three query texts
};

CString Text(CFODrawShape* p, int nId)
{
    CString s;
    p->GetPropString(s, nId);
    return s;
}

bool IsClass(const CObject* p, const char* pszName) { return FOIsKindOfClassName(p, pszName) ? true : false; }

bool IsFileListShape(const CObject* p)
{
    return IsClass(p, "CPXImageSpace") || IsClass(p, "CPXAPDFLShape") || IsClass(p, "CPXAPDFLControl");
}

}  // namespace

ExtTabFileShapeHooks& GetExtTabFileShapeHooks()
{
    static ExtTabFileShapeHooks hooks;
    return hooks;
}

void CExtTabModel::UpdatePdfShapeFile(CFODrawShape* pShape)
{
    if (pShape && IsClass(pShape, "CFOPEFormBaseShape") && IsClass(pShape, "CPXAPDFLShape"))
        pShape->SetCaption(GetShapeBoundValue(pShape));
}

int CExtTabModel::ComputeRecordPageCount(int nRecord, int nSwitch)
{
    int nResult = 1;
    CExtTabModelManager* pTemplate = GetTemplate();
    if (nSwitch != 0 && pTemplate) {
        CFOCompList shapes(16);
        CollectShapes(&shapes);
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* p = shapes.GetNext(pos);
            if (!p)
                continue;
            if (IsFileListShape(p)) {
                int nMode = 0;
                if (!p->GetPropInt(nMode, kPropFileMode) || nMode == 0)
                    continue;
                CPXExpressFileCount files;
                files.m_nMode = nMode;
                files.m_strPattern = Text(p, kPropFilePattern);
                files.m_strFolder = Text(p, kPropFilePattern + 1);
                files.m_strLinkTable = Text(p, kPropFilePattern + 2);
                files.m_strLinkValueField = Text(p, kPropFilePattern + 3);
                files.m_strQuery3 = Text(p, kPropFilePattern + 4);
                files.m_strQuery4 = Text(p, kPropFilePattern + 5);
                files.m_strQuery5 = Text(p, kPropFilePattern + 6);
                CStringArray arFiles, arEntries;
                CArray<int, int> arPages;
                nResult = std::max(nResult, pTemplate->CollectShapeFiles(p, &files, arFiles, arEntries, arPages));
                if (GetExtTabFileShapeHooks().pfnSetSourceFiles)
                    GetExtTabFileShapeHooks().pfnSetSourceFiles(p, arFiles, arEntries, arPages);
            } else if (IsClass(p, "CFOPTableShape")) {
                CLNVDPTable data;
                if (LoadTableData(p, data) && data.m_nPageRowLimit > 0)
                    nResult = std::max(nResult, pTemplate->GetSourceManager().GetVDPDetailPageCount(nRecord, data));
            }
        }
    }
    m_nPagesPerSubRecord = nResult;
    return nResult;
}
