// The output pages a record needs on a template page, and its PDF shapes' files.
#include "page/extabmodel.h"
#include "afxjoints.h"

#include "coll.h"
#include "express/pxexpressdata.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawshape.h"

#include <algorithm>

namespace {

// The six settings after the pattern follow at consecutive ids, read as 9213 + 1 to 9213 + 6, so
// their order on the shape is fixed.
enum {
    kDataPropFileMode = 9212,
    kDataPropFilePattern = 9213,  // then folder, linked table, value field and three query texts
};

bool IsFileListShape(const CObject* p)
{
    return FOIsKindOfClassName(p, "CPXImageSpace") || FOIsKindOfClassName(p, "CPXAPDFLShape") ||
           FOIsKindOfClassName(p, "CPXAPDFLControl");
}

}  // namespace

// One static set serves the whole program and is handed out by reference, so a hook assigned
// through it is seen by later callers. A hook may be null, and callers test it before use.
ExtTabFileShapeHooks& GetExtTabFileShapeHooks()
{
    static ExtTabFileShapeHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(ExtTabFileShapeHooks, GetExtTabFileShapeHooks, pfnSetSourceFiles, pfnTakeLinkTextItem, pfnApplyForRecord, pfnSelectFileForRecord, pfnLoadChartData, pfnCheckBindingProperty);

void CExtTabModel::UpdatePdfShapeFile(CFODrawShape* pShape)
{
    // Both class tests must pass; the bound value then becomes the caption.
    if (pShape && FOIsKindOfClassName(pShape, "CFOEditBoxShape") && FOIsKindOfClassName(pShape, "CPXAPDFLShape"))
        pShape->SetCaption(GetShapeBoundValue(pShape));
}

int CExtTabModel::ComputeRecordPageCount(int nRecord, int nSwitch)
{
    // Starts at 1 and is only ever raised, so the shape needing most pages decides: a file shape
    // with 3 and a table with 2 give 3. With nSwitch 0 or no template the shapes are not looked at
    // and the result stays 1.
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
                // A missing or zero file mode means the shape asks for no files and does not
                // affect the count.
                if (!p->GetPropInt(nMode, kDataPropFileMode) || nMode == 0)
                    continue;
                CPXExpressFileCount files;
                files.m_nMode = nMode;
                files.m_strPattern = GetShapePropText(p, kDataPropFilePattern);
                files.m_strFolder = GetShapePropText(p, kDataPropFilePattern + 1);
                files.m_strLinkTable = GetShapePropText(p, kDataPropFilePattern + 2);
                files.m_strLinkValueField = GetShapePropText(p, kDataPropFilePattern + 3);
                files.m_strQuery3 = GetShapePropText(p, kDataPropFilePattern + 4);
                files.m_strQuery4 = GetShapePropText(p, kDataPropFilePattern + 5);
                files.m_strQuery5 = GetShapePropText(p, kDataPropFilePattern + 6);
                // Declared inside the loop so that one shape's files do not run into the next
                // shape's lists.
                CStringArray arFiles, arEntries;
                CArray<int, int> arPages;
                nResult = std::max(nResult, pTemplate->CollectShapeFiles(p, &files, arFiles, arEntries, arPages));
                if (GetExtTabFileShapeHooks().pfnSetSourceFiles)
                    GetExtTabFileShapeHooks().pfnSetSourceFiles(p, arFiles, arEntries, arPages);
            } else if (FOIsKindOfClassName(p, "CFOPTableShape")) {
                CLNVDPTable data;
                // Only a table with a row limit above 0 can spread over several pages; others add
                // nothing to the count.
                if (LoadTableData(p, data) && data.m_nPageRowLimit > 0)
                    nResult = std::max(nResult, pTemplate->GetSourceManager().GetVDPDetailPageCount(nRecord, data));
            }
        }
    }
    // Stored on every path, even when it is 1, so the count of an earlier record does not remain.
    m_nPagesPerSubRecord = nResult;
    return nResult;
}

void CExtTabModel::ApplyToShapesForRecord(int nRecord)
{
    // Tested before the shapes are collected, so without a hook the walk is spared.
    auto pfnApply = GetExtTabFileShapeHooks().pfnApplyForRecord;
    if (!pfnApply)
        return;
    CFOCompList shapes(16);
    CollectShapesWithBands(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;)
        if (CFODrawShape* p = shapes.GetNext(pos))
            pfnApply(p, nRecord);
}

void CExtTabModel::IndexDataShapes()
{
    // The index holds plain pointers and does not own the shapes. It must be built again after
    // shapes are added, removed or bound to another field, or lookups return outdated entries.
    m_dataShapeIndex.clear();
    CFOCompList shapes(16);
    CollectShapesWithBands(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        const CString strField = GetShapePropText(p, P_ID_BIND_FIELD);
        if (p && !strField.IsEmpty())
            m_dataShapeIndex.emplace_back(strField, p);
    }
}

// Several shapes may be bound to one field, and each is found. Matches are appended to what pList
// already holds; with a null list they are only counted.
int CExtTabModel::FindDataShapes(const CString& strField, CFOCompList* pList) const
{
    int nFound = 0;
    for (const auto& entry : m_dataShapeIndex) {
        if (entry.first == strField) {
            if (pList)
                pList->AddTail(entry.second);
            ++nFound;
        }
    }
    return nFound;
}
