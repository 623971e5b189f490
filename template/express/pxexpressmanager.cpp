/*
 * Maps names to reference-counted expressions and turns a variable name into its text for one
 * record. ResolveVariable asks the map first, then the system variables, then the owner's shared
 * values and last its data fields. An expression asked this way may expand tokens that lead back
 * into ResolveVariable, so a per-thread depth count ends such loops. GetSystemVariable reads its
 * numbers from the owning template and that template's current print page, so both must be set
 * before it gives values. Each map entry owns one reference, and the code that adds, replaces,
 * loads or clears entries keeps that count in balance.
 */
#include "express/pxexpressmanager.h"
#include "pxtemplate_p.h"

#include "archive.h"
#include "express/pxexpressbase.h"
#include "manager/extabmodelmanager.h"
#include "manager/templatetext.h"
#include "page/extabmodel.h"

#include <climits>
#include <unordered_set>
#include <vector>

// This schema number belongs to the class record of the archive; the version that Serialize writes
// with the data is a separate number.
IMPLEMENT_SERIAL(CPXExpressManager, CObject, 1)

const PXCatalogEntry SystemVariableCatalog[23] = {
    {0, u"LAYOUT_COUNT", u"Returns the total number of layouts of the current record of the database."},
    {1, u"LAYOUT_NR", u"Returns the current layout number."},
    {2, u"PAGE_COUNT", u"Returns the total number of pages at printing for this document."},
    {3, u"PAGE_NR", u"Returns the page number at printing. "},
    {4, u"RECORD_COUNT", u"Returns the total number of records of the database."},
    {5, u"RECORD_NR", u"Returns the current recordnumber of the database."},
    {6, u"SYS.PagesPerRecord", u"The number of pages that will be built for a record."},
    {7, u"SYS.PageCounter", u"Variable returns current layout page number within current record."},
    {8, u"SYS.GlobalPageCount", u"The total number of pages that the job will have when job is printed."},
    {9, u"SYS.GlobalPageCounter", u"Variable returns current layout page index within all records."},
    {10, u"SYS.RecordCount", u"The total records count on your data file."},
    {11, u"SYS.RecordIndex",
     u"Starts at 0 and keeps tracking during printing on which record you are on in your data file. "},
    {12, u"SYS.PrintingFace",
     u"Boolean variable returning real production printing face. True is front page, False back page."},
    {13, u"SYS.PageIndex", u"The page index that reflects the sequence of pages in production,"},
    {14, u"SYS.PreviousPageIndex", u"An index of the previous page in production."},
    {15, u"SYS.PageName", u"The name of the current page in production."},
    {16, u"SYS.PreviousPageName", u"The name of the previous page in production."},
    {17, u"SYS.PagesPerSubRecord", u"The number of pages that will be built for a subrecord."},
    {18, u"SYS.PageSubCounter", u"The current layout page number."},
    {19, u"SYS.PageArrayIndex", u"Starts at 0 and keeps tracking which subrecord you are on."},
    {20, u"SYS.OpmitiCounter", u"Variable returns current page index within the dynamic data."},
    {22, u"SYS.RepeatCounter", u"Variable returns current page index within the repeat print."},
    {21, u"SYS.PrintIndex", u"Variable returns current page index within the printing."},
};

// The two function getters address this table by row, so a row's place matters as well as its
// index.
const PXCatalogEntry BuiltinFunctionCatalog[8] = {
    {0, u"FILE_EXISTS([Image])", u"Returns True if the file <Filename> exists on disk."},
    {1, u"TEXT_FILE([TextFile])", u"Returns the contents of the TXT or RTF file <Filename>"},
    {2, u"BCODE_CUSTMod11([String],[Weight],[AppendString])",
     u"Returns customer define weight for check digit according to Modulo 11; If AppendString is TRUE, return "
     u"the [String] and the check digit; If AppendString is FALSE, only return the check digit; default is "
     u"false."},
    {3, u"BCODE_PZNMod11([String],[AppendString])",
     u"Returns the barcode PZN barcode check digit according to Modulo 11; If AppendString is TRUE, return the "
     u"[String] and the check digit; If AppendString is FALSE, only return the check digit; default is false."},
    {4, u"BCODE_C39Mod43([String],[AppendString])",
     u"Returns the barcode Code 39 check digit according to Modulo 43; If AppendString is TRUE, return the "
     u"[String] and the check digit; If AppendString is FALSE, only return the check digit; default is false."},
    {5, u"BCODE_C39FAMod43([String],[AppendString])",
     u"Returns the barcode Code 39 FULL ASCII check digit according to Modulo 43; If AppendString is TRUE, "
     u"return the [String] and the check digit; If AppendString is FALSE, only return the check digit; default "
     u"is false."},
    {6, u"BCODE_CBarMod16([String],[AppendString])",
     u"Returns the barcode Codabar check digit according to Modulo 16; If AppendString is TRUE, return the "
     u"[String] and the check digit; If AppendString is FALSE, only return the check digit; default is false."},
    {7, u"BCODE_EAN13([String],[AppendString])",
     u"Returns the barcode ean 13 check digit; If AppendString is TRUE, return the [String] and the check "
     u"digit; If AppendString is FALSE, only return the check digit; default is false."},
};

// Counts the decimal digits of the total and builds a format from them: 250 goes 250, 25, 2, 0,
// which is three digits and gives "%03d".
CString CounterFormatFor(int nTotal)
{
    // Zero or a negative total would leave the digit count at 0, so it gets the plain format.
    if (nTotal < 1)
        return CString(u"%d");
    int nDigits = 0;
    for (int t = nTotal; t > 0; t /= 10)
        ++nDigits;
    // The percent sign comes in as an argument, which keeps it from being read as part of this
    // format.
    CString str;
    str.Format(u"%s0%dd", u"%", nDigits);
    return str;
}

namespace {

// Counter(7, 250) gives "007". The width is a minimum, so a number longer than its total is still
// shown in full.
CString Counter(int n, int nTotal)
{
    CString str;
    str.Format(CounterFormatFor(nTotal), n);
    return str;
}

CString Placeholder(const CString& strName) { return u"[" + strName + u"]"; }

// Nesting of ResolveVariable on this thread: expressions that name each other recurse through
// the template's token expansion.
thread_local int t_nResolveDepth = 0;

// Counts one level for as long as it lives, so early returns and exceptions also give the level
// back. A copy would subtract twice, hence no copying.
struct ResolveDepthGuard {
    ResolveDepthGuard() { ++t_nResolveDepth; }
    ~ResolveDepthGuard() { --t_nResolveDepth; }
    ResolveDepthGuard(const ResolveDepthGuard&) = delete;
    ResolveDepthGuard& operator=(const ResolveDepthGuard&) = delete;
};

// Drops the one reference a map entry holds; null is accepted. The cast relies on the map holding
// nothing but CPXExpressBase objects, which SetExpression and Serialize ensure.
void ReleaseExpression(CObject* pObject)
{
    if (auto* p = static_cast<CPXExpressBase*>(pObject))
        p->Release();
}

}  // namespace

CPXExpressManager::CPXExpressManager() : m_mapExpressions(10) {}

// The map stores bare pointers, so the references have to be given back here.
CPXExpressManager::~CPXExpressManager() { RemoveAll(); }

void CPXExpressManager::RemoveAll()
{
    POSITION pos = m_mapExpressions.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_mapExpressions.GetNextAssoc(pos, strName, pObject);
        ReleaseExpression(pObject);
    }
    // Until this call the entries still hold pointers whose references are already released, so
    // nothing may look up a name in between.
    m_mapExpressions.RemoveAll();
}

// Entries added later get the owner from SetExpression or Serialize, so every expression in the
// map points to the same owner as the manager.
void CPXExpressManager::SetOwner(CExtTabModelManager* pOwner)
{
    m_pOwner = pOwner;
    POSITION pos = m_mapExpressions.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_mapExpressions.GetNextAssoc(pos, strName, pObject);
        static_cast<CPXExpressBase*>(pObject)->SetOwner(pOwner);
    }
}

// An object new to the map brings its reference with it. One that is already held, under this or
// another name, does not hand over a reference: the entry adds its own or stays as it is.
void CPXExpressManager::SetExpression(const CString& strName, CPXExpressBase* pExpress)
{
    if (!pExpress)
        return;
    CObject* pOld = nullptr;
    // Setting the same object under the same name again must not go on to release the old entry,
    // since old and new are one.
    if (m_mapExpressions.Lookup(strName, pOld) && pOld == pExpress)
        return;
    // The same object may already stand under another name: each entry holds its own reference.
    POSITION pos = m_mapExpressions.GetStartPosition();
    // Looks through the values, not the keys, because the question is whether this object stands
    // under some other name.
    bool bHeld = false;
    while (pos && !bHeld) {
        CString strKey;
        CObject* pObject = nullptr;
        m_mapExpressions.GetNextAssoc(pos, strKey, pObject);
        bHeld = pObject == pExpress;
    }
    if (bHeld)
        pExpress->AddRef();
    pExpress->SetOwner(m_pOwner);
    // The old expression loses only this entry's reference; it lives on if another name holds it.
    ReleaseExpression(pOld);
    m_mapExpressions.SetAt(strName, pExpress);
}

void CPXExpressManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_nVersion = nCurrentVersion;
        ar << static_cast<LONG>(m_nVersion) << static_cast<LONG>(m_mapExpressions.GetCount());
        POSITION pos = m_mapExpressions.GetStartPosition();
        while (pos) {
            CString strName;
            CObject* pObject = nullptr;
            m_mapExpressions.GetNextAssoc(pos, strName, pObject);
            ar << strName;
            ar.WriteObject(pObject);
        }
        return;
    }
    LONG nCount = 0;
    // Reading must take the fields in the order they were written: version, count, then name and
    // object in turn.
    ar >> m_nVersion >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative expression count");
    // Each entry needs at least a name length byte and an object tag.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 3);
    // An object may come back by reference under a second name, or be replaced by a later entry
    // of the same name and then referenced: every map entry holds a reference of its own, and
    // replaced entries are released only when the whole map has been read.
    std::unordered_set<const CObject*> seen;
    // Example: "A" is read as X, then "A" again as Y, then "B" refers back to X. Releasing X at
    // the second "A" could destroy it before "B" needs it.
    std::vector<CObject*> replaced;
    try {
        for (LONG i = 0; i < nCount; ++i) {
            CString strName;
            ar >> strName;
            BOOL bNew = FALSE;
            // bNew tells an object built by this read from one the archive has already handed out.
            auto* pExpress = static_cast<CPXExpressBase*>(ar.ReadObject(RUNTIME_CLASS(CPXExpressBase), bNew));
            // A null object leaves no entry, though its name has been consumed from the archive.
            if (!pExpress)
                continue;
            // A reference is to an entry of this map only: another owner's object is refused.
            if (!bNew && !seen.count(pExpress))
                AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"expression stored twice");
            // The first sighting uses the reference that came with the new object; each further
            // sighting needs one more for its own entry.
            if (!seen.insert(pExpress).second)
                pExpress->AddRef();
            pExpress->SetOwner(m_pOwner);
            CObject* pOld = nullptr;
            if (m_mapExpressions.Lookup(strName, pOld))
                replaced.push_back(pOld);
            m_mapExpressions.SetAt(strName, pExpress);
        }
    } catch (...) {
        // Entries read before the failure stay in the map with their references, and RemoveAll
        // releases them later. The replaced ones are no longer reachable through the map, so they
        // must be released here.
        for (CObject* p : replaced)
            ReleaseExpression(p);
        throw;
    }
    for (CObject* p : replaced)
        ReleaseExpression(p);
}

// The pointer is lent without a new reference, so it may become invalid once its entry is replaced
// or removed. An empty name finds nothing, even if an entry was stored under one.
CPXExpressBase* CPXExpressManager::FindExpression(const CString& strName) const
{
    if (strName.IsEmpty())
        return nullptr;
    CObject* pObject = nullptr;
    if (!m_mapExpressions.Lookup(strName, pObject))
        return nullptr;
    return static_cast<CPXExpressBase*>(pObject);
}

void CPXExpressManager::GetExpressionNames(CStringArray& names) const
{
    POSITION pos = m_mapExpressions.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_mapExpressions.GetNextAssoc(pos, strName, pObject);
        names.Add(strName);
    }
}

// Needed before a run that should start afresh: a CPXExpressRandom, for instance, keeps the text
// of each record until it is reset. An object under two names is reset twice.
void CPXExpressManager::ResetAll()
{
    POSITION pos = m_mapExpressions.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_mapExpressions.GetNextAssoc(pos, strName, pObject);
        static_cast<CPXExpressBase*>(pObject)->Reset();
    }
}

// The order of the lookups decides which value wins: an expression named like a system variable or
// a data field hides it.
CString CPXExpressManager::ResolveVariable(int nRecord, const CString& strName)
{
    // With "A" containing "[B]" and "B" containing "[A]", the calls nest until 32 are active; the
    // next one returns its name in brackets and the chain unwinds.
    if (t_nResolveDepth >= nMaxResolveDepth)
        return Placeholder(strName);
    ResolveDepthGuard guard;

    // The offset is removed only for the map lookup; the later steps use the name as it came.
    const CString strKey = StripRecordOffset(strName);
    if (CPXExpressBase* pExpress = FindExpression(strKey)) {
        // Added in 64 bits and then clamped, so record 2147483647 with an offset of 1 stays at
        // 2147483647 instead of overflowing.
        long long nTarget = static_cast<long long>(nRecord) + ParseRecordOffset(strName);
        if (nTarget > INT_MAX)
            nTarget = INT_MAX;
        if (nTarget < INT_MIN)
            nTarget = INT_MIN;
        return pExpress->GetValue(static_cast<int>(nTarget));
    }
    for (int i = 0; i < 23; ++i) {
        // Passes the row and not the row's index; GetSystemVariable does that translation itself.
        if (strName == SystemVariableCatalog[i].pszName)
            return GetSystemVariable(i, strName);
    }
    // Without a template there are no shared values or fields to ask, so an unknown name stays
    // visible as its token.
    if (!m_pOwner)
        return strName.IsEmpty() ? CString() : Placeholder(strName);
    CString strValue;
    if (m_pOwner->GetShareValue(strName, strValue))
        return strValue;
    return m_pOwner->GetFieldValue(nRecord, strName);
}

CString CPXExpressManager::GetSystemVariable(int nPosition, const CString& strName) const
{
    // The fallback is the bare name, without the brackets that ResolveVariable puts round an
    // unresolved one.
    if (!m_pOwner || nPosition < 0 || nPosition >= 23)
        return strName;
    const CExtTabModelManager& t = *m_pOwner;
    const CExtTabModel* pPage = t.m_pCurrentPrintPage;
    if (!pPage)
        return strName;
    // Row and index differ at the end of the table: row 21 holds index 22, the repeat counter, and
    // row 22 holds index 21, the print index. Switching on the row would swap them.
    switch (SystemVariableCatalog[nPosition].nIndex) {
    case 0:
    case 6:
        return Decimal(t.m_nLayoutCount);
    case 1:
    case 7:
        return Counter(t.m_nLayoutNumber, t.m_nLayoutCount);
    case 2:
    case 8:
        return Decimal(t.m_nPageCount);
    case 3:
    case 9:
        return Counter(t.m_nPageNumber, t.m_nPageCount);
    case 4:
    case 10:
        return Decimal(t.m_nRecordCount);
    case 5:
    case 11:
        return Counter(t.m_nRecordNumber, t.m_nRecordCount);
    case 12:
        // Odd pages count as front: page 3 gives 1, page 4 gives 0.
        return Decimal(t.m_nPageNumber % 2 != 0 ? 1 : 0);
    case 13:
        return Decimal(pPage->m_nPageIndex);
    case 14:
        return Decimal(pPage->m_nPrevPageIndex);
    case 15:
        return pPage->m_strPageName;
    case 16:
        return pPage->m_strPrevPageName;
    case 17:
        return Decimal(pPage->m_nPagesPerSubRecord);
    case 18:
        return Decimal(pPage->m_nPageSubCounter);
    case 19:
        return Decimal(pPage->m_nPageArrayIndex);
    case 20:
        return Decimal(t.m_nDynamicPageCounter);
    case 21:
        // The stored index is shown one higher, so 0 prints as 1; the largest int is kept because
        // adding 1 would overflow.
        return Decimal(t.m_nPrintIndex == INT_MAX ? INT_MAX : t.m_nPrintIndex + 1);
    case 22:
        return Decimal(t.m_nRepeatCounter);
    default:
        return strName;
    }
}

CString CPXExpressManager::GetSystemVariableName(int nPosition)
{
    // Takes a table row, as GetSystemVariable does; a row outside the table gives an empty text.
    return nPosition >= 0 && nPosition < 23 ? CString(SystemVariableCatalog[nPosition].pszName) : CString();
}

CString CPXExpressManager::GetSystemVariableDescription(int nPosition)
{
    return nPosition >= 0 && nPosition < 23 ? CString(SystemVariableCatalog[nPosition].pszDescription) : CString();
}

CString CPXExpressManager::GetFunctionSignature(int nIndex)
{
    return nIndex >= 0 && nIndex < 8 ? CString(BuiltinFunctionCatalog[nIndex].pszName) : CString();
}

CString CPXExpressManager::GetFunctionDescription(int nIndex)
{
    return nIndex >= 0 && nIndex < 8 ? CString(BuiltinFunctionCatalog[nIndex].pszDescription) : CString();
}
