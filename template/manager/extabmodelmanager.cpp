/*
 * Sets up a template, reads and writes its file, and answers variables, fields and shared values
 * for a record. The workflow diagram page is held by the template settings but stored as the first
 * page, so saving puts it into the page list for a moment and loading takes it out again. The
 * settings are read first because their version decides how the rest is read. Variable lookups go
 * from the current sheet to a record number and on to the expression manager; without a record the
 * bracketed name comes back.
 */
#include "manager/extabmodelmanager.h"
#include "afxjoints.h"

#include "archive.h"
#include "file.h"
#include "manager/mbfileobj.h"
#include "manager/templatetext.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "page/foformprops.h"
#include "property/fopropvalue.h"
#include "property/foregistry.h"
#include "public/vdpsource.h"
#include "records/recordio.h"
#include "shape/fodrawshape.h"
#include "user/presetdata.h"
#include "user/userinformation.h"

#include <climits>

IMPLEMENT_DYNCREATE(CExtTabModelManager, CFOTabModelManager)

FOCommentsDialogFn& TheCommentsDialogHook()
{
    // Being local, the pointer is set up on the first call, so the hook can be installed at any
    // time, even during static initialisation. The returned reference is what an installer assigns
    // to.
    static FOCommentsDialogFn fn = nullptr;
    return fn;
}
AFX_JOINT("TheCommentsDialogHook", !TheCommentsDialogHook());

CExtTabModelManager::CExtTabModelManager()
{
    m_expressManager.SetOwner(this);
    ThePresetDataMgr().LoadAll();
    // This assigns through a returned reference to a setting outside the template, so creating
    // another template sets it again for those already open.
    TheShareKeySeparator() = u".#";
    m_templateProperty.m_strTextG = SignedInUserName();
    CMBFileObj::InstallThumbnailHook();
}

CExtTabModelManager::~CExtTabModelManager()
{
    // The expressions go first: they point back at this template.
    m_expressManager.RemoveAll();
    m_mapShareValues.RemoveAll();
    m_pCurrentPrintPage = nullptr;
}

// --- pages

CFOTabPageModel* CExtTabModelManager::CreatePageModel() { return new CExtTabModel; }

CExtTabModel* CExtTabModelManager::GetTemplatePage(int nIndex) const
{
    return dynamic_cast<CExtTabModel*>(GetPageAt(nIndex));
}

namespace {

// A page without form properties is skipped silently.
void SetFormValue(CExtTabModel& page, int nPropId, const FOPPropertyValue& value)
{
    if (CFOFormProperties* pForm = page.GetFormProperties())
        pForm->SetPropValue(nPropId, value);
}

}  // namespace

CFOTabPageModel* CExtTabModelManager::NewPage(CString strName)
{
    if (strName.IsEmpty())
        strName = MakeUniquePageName();
    CExtTabModel* pPage = nullptr;
    // With no pages the index is -1, so the branch below tests the count as well as the pointer.
    CExtTabModel* pLast = GetTemplatePage(GetPageCount() - 1);
    if (GetPageCount() == 0 || !pLast) {
        pPage = new CExtTabModel;
        // One value object is refilled for each kind of setting, so the calls have to stay below
        // the Set call whose content they use.
        FOPPropertyValue value;
        value.SetDouble(5.0);
        SetFormValue(*pPage, P_ID_FORM_GRID_X, value);
        SetFormValue(*pPage, P_ID_FORM_GRID_Y, value);
        value.SetColor(RGB(39, 39, 39));
        SetFormValue(*pPage, P_ID_FORM_GRID_COLOR, value);
        value.SetInt(1);
        SetFormValue(*pPage, P_ID_FORM_GRID_LINE_TYPE, value);
    } else {
        // The clone brings along the last page's settings. Its shapes are dropped and the
        // background, header and footer replaced by new ones built for this page.
        pPage = pLast->Clone();
        pPage->ClearShapes();
        pPage->SetMasterShape(new CFOBackShape(pPage));
        pPage->SetHeaderShape(new CFOHeadFooterShape(pPage));
        pPage->SetFooterShape(new CFOHeadFooterShape(pPage));
    }
    // Done for both kinds of page before the insertion, so observers meet a page that already has
    // its layout, manager and caption.
    pPage->SetPageLayoutMode(1);
    pPage->SetPagesAcrossAndUpdate(1, 1);
    pPage->SetManager(this);
    pPage->SetCaption(strName);
    return InsertNewPage(pPage);
}

CFOTabPageModel* CExtTabModelManager::AddPage(CFOTabPageModel* pPage) { return CFOTabModelManager::AddPage(pPage); }

void CExtTabModelManager::ShowCommentsOnOpen()
{
    CPXTemplateProperty& prop = m_templateProperty;
    if (prop.ShowCommentOnOpen != 1 || prop.CommentText.IsEmpty() || !TheCommentsDialogHook())
        return;
    // The dialog works on copies, so cancelling leaves the stored flag and text untouched whatever
    // it did to its arguments.
    int nShow = prop.ShowCommentOnOpen;
    CString strText = prop.CommentText;
    if (TheCommentsDialogHook()(nShow, strText)) {
        prop.ShowCommentOnOpen = nShow;
        prop.CommentText = strText;
    }
}

// --- the template file

void CExtTabModelManager::Serialize(CArchive& ar)
{
    // The archive's own name wins; the path of its file is used only when that name is empty. It
    // is set before anything is read because the data sources are connected relative to it.
    m_strTemplatePath = ar.m_strFileName.IsEmpty() && ar.GetFile() ? ar.GetFile()->GetFilePath() : ar.m_strFileName;
    if (ar.IsStoring()) {
        m_templateProperty.Serialize(ar);
        m_expressManager.Serialize(ar);
        CExtTabModel* pWorkflow = m_templateProperty.GetPageModel();
        const bool bWorkflow = m_templateProperty.m_fVersion >= 15.0f && pWorkflow;
        if (bWorkflow) {
            // The base class's count is named in full, here and below, because this class has a
            // print counter of the same name that would hide it. List and count have to change
            // together.
            m_pages.InsertAt(0, pWorkflow);
            CFOTabModelManager::m_nPageCount = static_cast<int>(m_pages.GetSize());
        }
        const auto takeBack = [this, bWorkflow] {
            if (bWorkflow) {
                m_pages.RemoveAt(0);
                CFOTabModelManager::m_nPageCount = static_cast<int>(m_pages.GetSize());
            }
        };
        // The workflow page must leave the list on both ways out; after a failed save it would
        // otherwise remain among the ordinary pages.
        try {
            CFOTabModelManager::Serialize(ar);
        } catch (...) {
            takeBack();
            throw;
        }
        takeBack();
        m_sourceManager.Serialize(ar);
        ar << static_cast<LONG>(m_nReservedValue);
        m_eformProperty.Serialize(ar);
        return;
    }

    ReadTemplateRecord(ar, u"template settings", [&] { m_templateProperty.Serialize(ar); });
    ReadTemplateRecord(ar, u"expressions", [&] { m_expressManager.Serialize(ar); });
    // Loading appends, so this count separates the pages already there from those read, both for
    // finding the workflow page and for undoing a failed load.
    const INT_PTR nBefore = m_pages.GetSize();
    const int nCurrentBefore = m_nCurrentPage;
    ReadTemplateRecord(ar, u"pages", [&] { CFOTabModelManager::Serialize(ar); });
    try {
        SerializeAfterPages(ar, nBefore);
    } catch (...) {
        // A template that cannot be read whole keeps none of the pages read from it.
        for (INT_PTR i = m_pages.GetSize() - 1; i >= nBefore; --i) {
            // Going backwards keeps the remaining indexes valid. A workflow page already handed to
            // the settings is no longer in this list and so is not deleted here.
            CObject* pPage = m_pages.GetAt(i);
            m_pages.RemoveAt(i);
            delete pPage;
        }
        CFOTabModelManager::m_nPageCount = static_cast<int>(m_pages.GetSize());
        m_nCurrentPage = nCurrentBefore;
        throw;
    }
}

void CExtTabModelManager::SerializeAfterPages(CArchive& ar, INT_PTR nBefore)
{
    const float fVersion = m_templateProperty.m_fVersion;
    // The first page read, not a page that was there before, is the workflow diagram page.
    if (fVersion >= 15.0f && m_pages.GetSize() > nBefore) {
        auto* pWorkflow = dynamic_cast<CExtTabModel*>(m_pages.GetAt(nBefore));
        m_pages.RemoveAt(nBefore);
        CFOTabModelManager::m_nPageCount = static_cast<int>(m_pages.GetSize());
        // Removing a page can leave the current index past the end; when no page remains it
        // becomes -1.
        if (m_nCurrentPage >= CFOTabModelManager::m_nPageCount)
            m_nCurrentPage = CFOTabModelManager::m_nPageCount - 1;
        if (pWorkflow) {
            // The page now belongs to the settings and not to the page list, so its link to the
            // manager is cleared before it is handed over.
            pWorkflow->SetManager(nullptr);
            m_templateProperty.SetPageModel(pWorkflow);
        }
    }
    // The source manager needs the file's version before it reads its own record.
    m_sourceManager.SetVDPVersion(fVersion);
    ReadTemplateRecord(ar, u"data sources", [&] { m_sourceManager.Serialize(ar); });
    // Comes after the sources are read and before the version test, so that files older than 16
    // are connected too.
    ConnectSaveDatabase(m_strTemplatePath);
    if (fVersion < 16.0f) {
        m_nReservedValue = 0;
        return;
    }
    // Read as the LONG that saving writes, then moved into the int member, so the size in the file
    // does not hang on that of the member.
    LONG nReserved = 0;
    ReadTemplateRecord(ar, u"reserved value", [&] { ar >> nReserved; });
    m_nReservedValue = nReserved;
    ReadTemplateRecord(ar, u"e-form settings", [&] { m_eformProperty.Serialize(ar); });
}

// --- record groups and values

CString CExtTabModelManager::GetVariableText(const CString& strName)
{
    if (m_nCurrentSheet < 0)
        return u"[" + strName + u"]";
    if (m_templateProperty.RecordsPerSheet < 1)
        m_templateProperty.RecordsPerSheet = 1;
    // Multiplied in 64 bits: sheet 3 with 4 records per sheet gives record 12, and a product
    // beyond the int range gives the placeholder instead of a wrapped index.
    const long long nRecord = static_cast<long long>(m_nCurrentSheet) * m_templateProperty.RecordsPerSheet;
    if (nRecord > INT_MAX)
        return u"[" + strName + u"]";
    return GetVariableValue(static_cast<int>(nRecord), strName);
}

CString CExtTabModelManager::GetVariableValue(int nRecord, const CString& strName)
{
    if (nRecord == -1)
        return u"[" + strName + u"]";
    return m_expressManager.ResolveVariable(nRecord, strName);
}

CString CExtTabModelManager::GetFieldValue(int nRecord, const CString& strName)
{
    const CString strPlaceholder = u"[" + strName + u"]";
    if (nRecord == -1 || !IsMainSourceOpen())
        return strPlaceholder;
    // The name may carry a record offset: the bare field name is used for the search and the
    // offset for the record, while the placeholder keeps both.
    const CString strField = StripRecordOffset(strName);
    CLNVDPSource* pSource = m_sourceManager.GetMainVDPSource();
    const std::vector<CLNVDPFieldInfo>& fields = pSource->GetFields();
    int nField = 0;
    const int nFields = static_cast<int>(fields.size());
    // An exact, case-sensitive search; nField reaches nFields when no field has the name.
    while (nField < nFields && fields[static_cast<std::size_t>(nField)].strName != strField)
        ++nField;
    if (nField == nFields)
        return strPlaceholder;
    // Record 5 with an offset of -1 reads record 4. At record 0 the target is -1 and the text is
    // empty, so a known field before the first record shows blank, while an unknown field shows
    // its placeholder.
    const long long nTarget = static_cast<long long>(nRecord) + ParseRecordOffset(strName);
    if (nTarget < 0 || nTarget > INT_MAX)
        return CString();
    return pSource->GetItemRecord(static_cast<int>(nTarget), nField);
}

BOOL CExtTabModelManager::GetShareValue(const CString& strName, CString& strValue) const
{
    // Cleared before the lookup so that a missing key cannot leave the caller's old text in place.
    strValue.Empty();
    if (strName.IsEmpty())
        return TRUE;
    return m_mapShareValues.Lookup(strName, strValue);
}

CString CExtTabModelManager::GetUserInfoValue(int nIndex) const { return TheUserInformation().GetField(nIndex); }

void CExtTabModelManager::RefreshPdfShape(CFODrawShape* pShape)
{
    if (!pShape || (pShape->GetShapeType() != 611 && pShape->GetShapeType() != 634))
        return;
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        // The cast brings the page to the base type that the shape's model is compared as. The
        // owning page has to be found because it is the page that works out the bound value.
        if (pPage && static_cast<FOPageModelHooks*>(pPage) == pShape->GetModel()) {
            pShape->SetCaption(pPage->GetShapeBoundValue(pShape));
            return;
        }
    }
}

// --- data sources

BOOL CExtTabModelManager::IsMainSourceOpen() const { return m_sourceManager.IsVDPMainOpen() == 1; }

BOOL CExtTabModelManager::IsSourceOpen(const CString& strName) const { return m_sourceManager.IsVDPOpen(strName); }

CString CExtTabModelManager::GetMainSourceName() const { return m_sourceManager.GetMainSourceName(); }

int CExtTabModelManager::GetRecordCount() const { return m_sourceManager.GetVDPRecordCount(); }

int CExtTabModelManager::GetFieldCount() const
{
    // A closed source counts as having no fields.
    return m_sourceManager.IsVDPMainOpen() == 1 ? m_sourceManager.GetVDPFieldCount() : 0;
}

CString CExtTabModelManager::GetFieldName(int nIndex) const
{
    if (m_sourceManager.IsVDPMainOpen() != 1 || nIndex < 0 || nIndex >= GetFieldCount())
        return CString();
    return m_sourceManager.GetVDPFieldItemName(nIndex);
}

int CExtTabModelManager::GetAllFieldNames(CStringArray& names) const
{
    return m_sourceManager.GetVDPAllFieldsName(names);
}

CString CExtTabModelManager::GetRecordFieldValue(int nRecord, const CString& strField)
{
    return m_sourceManager.GetVDPRecordFieldValue(nRecord, strField);
}

// Outside saving and loading the workflow page is not in the page list, so the base class cannot
// see its edits and it is asked separately.
BOOL CExtTabModelManager::IsModified()
{
    if (CFOTabModelManager::IsModified())
        return TRUE;
    const CExtTabModel* pFlow = m_templateProperty.GetPageModel();
    return pFlow && pFlow->IsModified();
}

void CExtTabModelManager::SetModified(BOOL bModified)
{
    CFOTabModelManager::SetModified(bModified);
    // Only clearing is passed on; marking the template modified leaves the workflow page's own
    // flag as it is.
    if (!bModified)
        if (CExtTabModel* pFlow = m_templateProperty.GetPageModel())
            pFlow->SetModifiedFlag(FALSE);
}
