#include "page/fotabmodelmanager.h"

#include "archive.h"
#include "datetime.h"
#include "exception.h"
#include "page/foarchivefile.h"
#include "page/fobandshape.h"
#include "page/fomodelobserver.h"
#include "page/fotabpagemodel.h"
#include "property/foregistry.h"
#include "support/foglobals.h"

#include <algorithm>

IMPLEMENT_SERIAL(CFOTabModelManager, CObject, 1 | VERSIONABLE_SCHEMA)

CFOTabModelManager::~CFOTabModelManager()
{
    NotifyObservers(FO_NOTIFY_DOCUMENT_DELETED, 0);
    RemoveAllObservers();
    DeleteAllPages();
}

// --- observers

void CFOTabModelManager::AddObserver(FOModelObserver* pObserver)
{
    if (!pObserver || std::find(m_observers.begin(), m_observers.end(), pObserver) != m_observers.end())
        return;
    m_observers.push_back(pObserver);
}

void CFOTabModelManager::RemoveObserver(FOModelObserver* pObserver)
{
    auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
    if (it != m_observers.end())
        m_observers.erase(it);
}

void CFOTabModelManager::NotifyObservers(int nCode, LPARAM lParam)
{
    const std::vector<FOModelObserver*> observers = m_observers;
    for (FOModelObserver* p : observers)
        if (std::find(m_observers.begin(), m_observers.end(), p) != m_observers.end())
            p->OnModelNotify(this, nCode, lParam);
}

void CFOTabModelManager::RemoveAllObservers() { m_observers.clear(); }

// --- the document record and files

void CFOTabModelManager::Serialize(CArchive& ar)
{
    PropertyPool& pool = FOGetPropertyPool();
    FOReleaseSharedObjects();
    if (ar.IsStoring()) {
        {
            PropertyPoolScope scope(FALSE, pool);
            pool.Clear();
            PreparePagesForSave();
            pool.Serialize(ar);
        }
        ar << static_cast<LONG>(m_pages.GetSize());
        for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
            ar.WriteObject(m_pages.GetAt(i));
        ar << static_cast<LONG>(m_nCurrentPage) << static_cast<LONG>(m_nSecondPage);
        return;
    }

    PropertyPoolScope scope(TRUE, pool);
    pool.Serialize(ar);
    LONG nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative page count");
    // Each page takes at least its tag.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 2);
    // The pages join the document only when the whole record has been read.
    std::vector<CFOTabPageModel*> pages;
    LONG nCurrent = -1, nSecond = 0;
    try {
        for (LONG i = 0; i < nCount; ++i) {
            auto* pPage = static_cast<CFOTabPageModel*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOTabPageModel)));
            if (!pPage)
                continue;
            if (std::find(pages.begin(), pages.end(), pPage) != pages.end())
                AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"page stored twice");
            pages.push_back(pPage);
        }
        ar >> nCurrent >> nSecond;
    } catch (...) {
        for (CFOTabPageModel* p : pages)
            delete p;
        throw;
    }
    for (CFOTabPageModel* p : pages) {
        p->SetManager(this);
        m_pages.Add(p);
    }
    m_nPageCount = static_cast<int>(m_pages.GetSize());
    m_nCurrentPage = nCurrent;
    m_nSecondPage = nSecond;
}

void CFOTabModelManager::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

BOOL CFOTabModelManager::SaveToFile(const CString& strPath)
{
    m_strFileError.Empty();
    return FOStoreArchiveFile(
        strPath, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, &m_strFileError);
}

BOOL CFOTabModelManager::LoadFromFile(const CString& strPath)
{
    m_strFileError.Empty();
    return FOLoadArchiveFile(
        strPath, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); }, &m_strFileError,
        LoadsEmptyFile() ? FOEmptyFile::kLoadsNothing : FOEmptyFile::kRefused);
}

// --- pages

CFOTabPageModel* CFOTabModelManager::GetPageAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_pages.GetSize())
        return nullptr;
    return static_cast<CFOTabPageModel*>(m_pages.GetAt(nIndex));
}

int CFOTabModelManager::ResetAllPages()
{
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (CFOTabPageModel* p = GetPageAt(static_cast<int>(i)))
            p->ResetContent();
    return m_nPageCount;
}

void CFOTabModelManager::SetModified(BOOL bModified)
{
    m_bModified = bModified;
    if (bModified)
        return;
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (CFOTabPageModel* p = GetPageAt(static_cast<int>(i))) {
            p->SetManager(this);
            p->SetModifiedFlag(FALSE);
        }
}

BOOL CFOTabModelManager::IsModified()
{
    if (m_bModified)
        return TRUE;
    BOOL bModified = FALSE;
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (CFOTabPageModel* p = GetPageAt(static_cast<int>(i)))
            if (p->IsModified())
                bModified = TRUE;
    return bModified;
}

void CFOTabModelManager::DeleteAllPages()
{
    // The array is emptied first, so that nothing reaches a page being deleted through it.
    std::vector<CObject*> pages;
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        pages.push_back(m_pages.GetAt(i));
    m_pages.RemoveAll();
    m_nPageCount = 0;
    m_nCurrentPage = -1;
    m_nSecondPage = 0;
    for (CObject* p : pages)
        delete p;
}

int CFOTabModelManager::GetTotalShapeCount() const
{
    int n = 0;
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (CFOTabPageModel* p = GetPageAt(static_cast<int>(i)))
            n += p->GetShapeCount();
    return n;
}

void CFOTabModelManager::RemovePage(int nIndex) { RemovePageCore(nIndex, TRUE); }

void CFOTabModelManager::RemovePageAt(int nIndex) { RemovePageCore(nIndex, FALSE); }

void CFOTabModelManager::RemovePageCore(int nIndex, BOOL bNotify)
{
    if (nIndex < 0 || nIndex >= m_pages.GetSize())
        return;
    if (nIndex == m_nCurrentPage) {
        m_nCurrentPage = 0;
        m_nSecondPage = 0;
    } else if (nIndex < m_nCurrentPage) {
        --m_nCurrentPage;  // it keeps naming the page that was current
    }
    CObject* pPage = m_pages.GetAt(nIndex);
    m_pages.RemoveAt(nIndex);
    m_nPageCount = static_cast<int>(m_pages.GetSize());
    delete pPage;
    if (m_nSecondPage >= m_nPageCount)
        m_nSecondPage = std::max(m_nPageCount - 1, 0);
    if (m_nPageCount == 0 || m_nCurrentPage >= m_nPageCount)
        m_nCurrentPage = m_nPageCount - 1;  // -1 when no page is left
    if (bNotify && m_nCurrentPage >= 0 && m_nCurrentPage < m_nPageCount)
        NotifyObservers(0, reinterpret_cast<LPARAM>(static_cast<CObject*>(GetPageAt(m_nCurrentPage))));
}

int CFOTabModelManager::PreparePagesForSave()
{
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
        CFOTabPageModel* p = GetPageAt(static_cast<int>(i));
        if (!p)
            continue;
        p->PrepareAllPropertyRefs();
    }
    return m_nPageCount;
}

CFOTabPageModel* CFOTabModelManager::InsertNewPage(CFOTabPageModel* pPage)
{
    // A current index that names no position (set from outside) appends.
    if (m_nCurrentPage < 0 || m_nCurrentPage > m_pages.GetSize())
        m_pages.Add(pPage);
    else
        m_pages.InsertAt(m_nCurrentPage, pPage);
    m_nPageCount = static_cast<int>(m_pages.GetSize());
    SetModified(TRUE);
    pPage->SetModifiedFlag(TRUE);
    NotifyObservers(0, reinterpret_cast<LPARAM>(static_cast<CObject*>(pPage)));
    return pPage;
}

CFOTabPageModel* CFOTabModelManager::AddPage(CFOTabPageModel* pPage)
{
    if (!pPage)
        return nullptr;
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (m_pages.GetAt(i) == pPage)
            return pPage;
    pPage->SetManager(this);
    if (pPage->GetCaption().IsEmpty())
        pPage->SetCaption(MakeUniquePageName());
    return InsertNewPage(pPage);
}

CFOTabPageModel* CFOTabModelManager::NewPage(CString strName)
{
    if (strName.IsEmpty())
        strName = MakeUniquePageName();
    CFOTabPageModel* pPage = CreatePageModel();
    if (!pPage)
        return nullptr;
    pPage->SetManager(this);
    pPage->SetCaption(strName);
    return InsertNewPage(pPage);
}

BOOL CFOTabModelManager::IsPageNameUsed(CString strName) const { return FindPageByName(strName) != nullptr; }

CFOTabPageModel* CFOTabModelManager::FindPageByName(CString strName) const
{
    for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
        if (CFOTabPageModel* p = GetPageAt(static_cast<int>(i)))
            if (p->GetCaption() == strName)
                return p;
    return nullptr;
}

CFOTabPageModel* CFOTabModelManager::GetPageByName(CString strName) const { return FindPageByName(strName); }

CString CFOTabModelManager::MakeUniquePageName() const
{
    CString strStem;
    if (!AfxLookupStringResource(IDS_FO_PAGE_NAME_STEM, strStem))
        strStem = u"Page";
    // One of the first count + 1 numbers is free.
    for (unsigned n = 1;; ++n) {
        CString strName;
        strName.Format(u"%s  %u", strStem, n);
        if (!IsPageNameUsed(strName))
            return strName;
    }
}

CFOTabPageModel* CFOTabModelManager::CreatePageModel() { return new CFOTabPageModel; }

int CFOTabModelManager::ResetStatsCounter(int* pnCounters)
{
    if (pnCounters)
        pnCounters[0] = 0;
    return 0;
}

int CFOTabModelManager::StampCurrentTime(int, COleDateTime* pDate)
{
    if (pDate)
        *pDate = COleDateTime::GetCurrentTime();
    return 0;
}
