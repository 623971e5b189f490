#pragma once
// A document of pages: it owns its pages in order, knows the current one, names new pages,
// keeps a document-wide modified flag and tells its observers when pages come and go.
#include "coll.h"
#include "cstring.h"
#include "object.h"

#include <vector>

class CFile;
class COleDateTime;
class CFOTabPageModel;
class FOModelObserver;

// String-table id of the stem of default page names ("Page").
constexpr UINT IDS_FO_PAGE_NAME_STEM = 28090;

class CFOTabModelManager : public CObject {
    DECLARE_SERIAL(CFOTabModelManager)
public:
    CFOTabModelManager() = default;
    // Tells the observers (3085), detaches them and deletes every page.
    ~CFOTabModelManager() override;
    CFOTabModelManager(const CFOTabModelManager&) = delete;
    CFOTabModelManager& operator=(const CFOTabModelManager&) = delete;

    // ---- Observers (never owned)
    virtual void AddObserver(FOModelObserver* pObserver);
    virtual void RemoveObserver(FOModelObserver* pObserver);
    // OnModelNotify(this, code, param) on every observer in attach order.
    virtual void NotifyObservers(int nCode, LPARAM lParam);
    virtual void RemoveAllObservers();
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

    // ---- Helpers of the document's statistics record, called when it is reset
    // The record's first counter becomes 0; answers 0.
    static int ResetStatsCounter(int* pnCounters);
    // The date becomes the current local date and time; answers 0.
    static int StampCurrentTime(int nIgnored, COleDateTime* pDate);

    // ---- The document record and files
    // The property pool, the pages, the current and the second page index. A failed read
    // adds no page.
    void Serialize(CArchive& ar) override;
    // Saving writes beside the file and moves over it; an empty file loads nothing and
    // succeeds unless LoadsEmptyFile says no. FALSE when the file cannot be opened, is not a
    // regular file or its archive is broken.
    virtual BOOL SaveToFile(const CString& strPath);
    virtual BOOL LoadFromFile(const CString& strPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // Why the last save or load failed, naming the file; empty after a success.
    const CString& GetFileError() const { return m_strFileError; }

    // ---- Pages
    // ResetContent on every page; answers the page count.
    virtual int ResetAllPages();
    // Clearing also gives every page this document and clears its own flag.
    virtual void SetModified(BOOL bModified);
    // The document's flag, else whether any page is modified (every page is asked).
    virtual BOOL IsModified();
    virtual int GetPageCount() const { return m_nPageCount; }
    // The current page, -1 when there is none.
    virtual int GetCurrentPageIndex() const { return m_nCurrentPage; }
    // Stored as given.
    virtual void SetCurrentPageIndex(const int& nIndex) { m_nCurrentPage = nIndex; }
    int GetSecondPageIndex() const { return m_nSecondPage; }
    // Null outside 0 .. count - 1.
    CFOTabPageModel* GetPageAt(int nIndex) const;
    // The current page, null when there is none.
    CFOTabPageModel* GetCurrentPage() const { return GetPageAt(m_nCurrentPage); }
    // Deletes every page; no page is current afterwards.
    virtual void DeleteAllPages();
    virtual int GetTotalShapeCount() const;
    // Delete the page at the index and close the gap; RemovePage also tells the observers.
    // An index that names no page changes nothing.
    virtual void RemovePage(int nIndex);
    virtual void RemovePageAt(int nIndex);
    // Every shape of every page and band turns its property objects into pool indices;
    // answers the page count.
    virtual int PreparePagesForSave();
    // Adopts a page made elsewhere, before the current page (appended when there is none);
    // an empty caption becomes a unique default name. Null, or a page the document holds
    // already, is not added again.
    virtual CFOTabPageModel* AddPage(CFOTabPageModel* pPage);
    // A page from CreatePageModel, added under the name (a unique default name when empty).
    virtual CFOTabPageModel* NewPage(CString strName);
    // Names compare exactly, letter case included.
    virtual BOOL IsPageNameUsed(CString strName) const;
    virtual CFOTabPageModel* FindPageByName(CString strName) const;
    virtual CFOTabPageModel* GetPageByName(CString strName) const;
    // The stem, two blanks and the first number from 1 up that no page uses.
    virtual CString MakeUniquePageName() const;
    // A new empty page; a derived document makes its own page class here.
    virtual CFOTabPageModel* CreatePageModel();

protected:
    // Whether an empty file loads as a document of nothing (TRUE) or is refused.
    virtual BOOL LoadsEmptyFile() const { return TRUE; }
    // Puts the page in at the current page (or at the end) and marks it and the document
    // modified, then tells the observers.
    CFOTabPageModel* InsertNewPage(CFOTabPageModel* pPage);
    void RemovePageCore(int nIndex, BOOL bNotify);

    CObArray m_pages;  // owned CFOTabPageModel
    std::vector<FOModelObserver*> m_observers;
    int m_bModified = 0;
    int m_nPageCount = 0;
    int m_nCurrentPage = -1;
    int m_nSecondPage = 0;
    CString m_strFileError;
};
