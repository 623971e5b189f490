// Record selection, the current record group and the print list of a template.
#include "manager/extabmodelmanager.h"
#include "pxtemplate_p.h"

#include "page/extabmodel.h"
#include "page/focomplist.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// Turns the selection settings of the template into sheet numbers, shows one sheet on the pages
// and numbers the units of a print run. CountSelectedRecords is the base the sheet navigation
// builds on; it also repairs settings below their minimum and refreshes the running quantities.
// SetCurrentSheet pushes a sheet into the pages, with -1 standing for the design view. For
// printing, BuildPrintList has to run first, then SelectPrintListSheet maps a unit back to its
// sheet. Both choose between plain arithmetic and a stored list by the same test, so the list and
// the filter mode must stay unchanged between the two calls.
constexpr int kSelectPageCount = CPXTemplateProperty::kSelectPageCount;
constexpr int kSelectAllRecords = CPXTemplateProperty::kSelectAllRecords;
constexpr int kSelectRange = CPXTemplateProperty::kSelectRange;
constexpr int kSelectQuantity = CPXTemplateProperty::kSelectQuantity;

constexpr int kSelPropFileMode = 9212;
constexpr int kSelPropDynamicTable = 9000;

// Rounds a partly filled sheet up: 10 records at 4 per sheet give (10 + 3) / 4 = 3. The divisor
// must be at least 1, which callers ensure by raising RecordsPerSheet first. The result is capped
// at INT_MAX.
int CeilDiv(long long nValue, int nBy)
{
    if (nValue <= 0)
        return 0;
    return static_cast<int>(std::min<long long>(INT_MAX, (nValue + nBy - 1) / nBy));
}

// The leading decimal integer of the text (blanks and a sign allowed); 0 without one.
long long LeadingInteger(const CString& strText)
{
    int i = 0;
    const int n = strText.GetLength();
    while (i < n && (strText[i] == u' ' || strText[i] == u'\t'))
        ++i;
    bool bNegative = false;
    if (i < n && (strText[i] == u'-' || strText[i] == u'+'))
        bNegative = strText[i++] == u'-';
    long long nValue = 0;
    // Capping after each digit keeps the next multiplication by ten inside long long, however long
    // the digit string is. Reading stops at the first other character, so "12 pcs" gives 12 and
    // "abc" gives 0.
    for (; i < n && strText[i] >= u'0' && strText[i] <= u'9'; ++i)
        nValue = std::min<long long>(INT_MAX, nValue * 10 + (strText[i] - u'0'));
    return bNegative ? -nValue : nValue;
}

bool IsImageOrPdfShape(const CObject* p)
{
    return FOIsKindOfClassName(p, "CPXImageSpace") || FOIsKindOfClassName(p, "CPXAPDFLShape");
}

}  // namespace

// Without an open main source there are no records to count, so the page count of the template
// takes their place.
int CExtTabModelManager::GetTotalRecordCount() const
{
    return IsMainSourceOpen() ? GetRecordCount() : m_templateProperty.PageCount;
}

// Despite the name, the result is in sheets for the page count, record and range modes, and the
// sum of all quantities in the quantity mode. The call is not a pure query: it can raise
// RecordsPerSheet and m_nRangeFirst to 1, stores m_nSelectedTotal and, in the quantity mode,
// brings m_arRunning up to date.
int CExtTabModelManager::CountSelectedRecords()
{
    CPXTemplateProperty& prop = m_templateProperty;
    if (prop.RecordsPerSheet < 1)
        prop.RecordsPerSheet = 1;
    const int nRecords = IsMainSourceOpen() ? std::max(0, GetRecordCount()) : 0;
    int nCount = 0;
    switch (prop.SelectionMode) {
    case kSelectPageCount:
        nCount = prop.PageCount;
        break;
    case kSelectAllRecords:
        nCount = CeilDiv(nRecords, prop.RecordsPerSheet);
        break;
    case kSelectRange:
        if (m_nRangeFirst < 1)
            m_nRangeFirst = 1;
        // The range is 1-based and includes both ends: 5 to 12 is 8 records, or 2 sheets at 4 per
        // sheet. A range whose end lies before its start yields 0. Widening before the subtraction
        // avoids int overflow.
        nCount = CeilDiv(static_cast<long long>(m_nRangeLast) - m_nRangeFirst + 1, prop.RecordsPerSheet);
        break;
    case kSelectQuantity:
        nCount = CountQuantities(nRecords);
        break;
    default:
        break;
    }
    m_nSelectedTotal = nCount;
    return nCount;
}

// Fills m_arRunning with the quantity sum up to and including each record, so quantities 2, 0, 3
// become 2, 2, 5. SelectPrintListSheet searches this array, which therefore must not decrease;
// negative quantities count as 0 for that reason.
int CExtTabModelManager::CountQuantities(int nRecords)
{
    const CPXTemplateProperty& prop = m_templateProperty;
    const CLNVDPSource* pSource = IsMainSourceOpen() ? GetMainSource() : nullptr;
    const unsigned long long nGeneration = pSource ? pSource->GetRecordsGeneration() : 0;
    QuantityCache& cache = m_quantityCache;
    CArray<int, int>& arRunning = m_printList.m_arRunning;
    // Reading every record is costly, so the totals are reused while source, generation, record
    // count and field are the same. The array size is compared too, because the array lives in the
    // print list and the cached total is of no use without it.
    if (cache.pSource == pSource && cache.nGeneration == nGeneration && cache.nRecords == nRecords &&
        cache.strField == prop.QuantityField && arRunning.GetSize() == nRecords)
        return cache.nTotal;
    arRunning.RemoveAll();
    long long nSum = 0;
    for (int i = 0; i < nRecords; ++i) {
        nSum = std::min<long long>(INT_MAX, nSum + std::max(0LL, LeadingInteger(GetRecordFieldValue(i, prop.QuantityField))));
        arRunning.Add(static_cast<int>(nSum));
    }
    cache = QuantityCache{pSource, nGeneration, prop.QuantityField, nRecords, static_cast<int>(nSum)};
    return cache.nTotal;
}

// With bKeepSelection equal to 1 the settings are only counted. Otherwise an empty selection is
// replaced by all records or, when there are none, by 25 pages, and the final count reports
// whether that produced anything to show.
BOOL CExtTabModelManager::PrepareRecordSelection(int bKeepSelection)
{
    if (bKeepSelection != 1) {
        if (CountSelectedRecords() >= 1)
            return TRUE;
        if (IsMainSourceOpen() && GetRecordCount() > 0) {
            m_templateProperty.SelectionMode = kSelectAllRecords;
        } else {
            m_templateProperty.SelectionMode = kSelectPageCount;
            m_templateProperty.PageCount = 25;
        }
    }
    return CountSelectedRecords() >= 1;
}

int CExtTabModelManager::GetLastSelectableSheet()
{
    // Has to come before the switch: it refreshes m_arRunning and guarantees a RecordsPerSheet of
    // at least 1 for the division below.
    const int nCount = CountSelectedRecords();
    // The groups SelectPrintListSheet can make current: in the quantity mode they are records,
    // in the record modes they start at the range's first group.
    switch (m_templateProperty.SelectionMode) {
    case kSelectQuantity:
        return static_cast<int>(m_printList.m_arRunning.GetSize()) - 1;
    case kSelectAllRecords:
    case kSelectRange:
        // A range of 9 to 16 at 4 per sheet has 2 groups and starts at group (9 - 1) / 4 = 2, so
        // the last one is 2 + 2 - 1 = 3.
        return (std::max(m_nRangeFirst, 1) - 1) / m_templateProperty.RecordsPerSheet + nCount - 1;
    default:
        return nCount - 1;
    }
}

// Returns TRUE on every path, including when the sheet is out of range and nothing is shown, so
// the result does not tell whether the sheet changed. A caller that needs to know has to compare
// m_nCurrentSheet.
BOOL CExtTabModelManager::SetCurrentSheet(int nSheet, int nPageOfRecord)
{
    // Any negative sheet drops the expression and field run state, even one below -1 that is then
    // ignored by the range check.
    if (nSheet < 0) {
        m_expressManager.ResetAll();
        m_fieldRun = FieldRun();
    }
    if (nSheet < -1 || nSheet > GetLastSelectableSheet())
        return TRUE;
    m_nCurrentSheet = nSheet;
    m_nRecordNumber = nSheet + 1;
    CPXTemplateProperty& prop = m_templateProperty;
    if (prop.RecordsPerSheet < 1)
        prop.RecordsPerSheet = 1;
    // A group is shown from its first record.
    const long long nFirst = static_cast<long long>(nSheet) * prop.RecordsPerSheet;
    // At 4 records per sheet, sheet 2 starts at record 8. The design view passes -1 on as the
    // record, not a product of the sheet number.
    const int nRecord = nSheet < 0 ? -1 : static_cast<int>(std::min<long long>(INT_MAX, nFirst));
    const int nPages = GetPageCount();
    // Each pass covers all pages before the next one starts. Data shapes come first, then charts,
    // so the page conditions are evaluated only after both have been updated on every page.
    for (int i = 0; i < nPages; ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->UpdateDataShapesForRecord(nRecord, nPageOfRecord);
    for (int i = 0; i < nPages; ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->UpdateChartsForRecord(nRecord);
    for (int i = 0; i < nPages; ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->EvaluatePageCondition();
    // A page with files per record also picks the files of its page of record.
    for (int i = 0; i < nPages; ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        // The page of the record is counted from 0 here but from 1 in SelectShapeFilesForPage. The
        // design view has no record to pick files for and takes the other branch.
        if (nSheet >= 0 && (pPage->GetPageProperty().RecordFileLists != 0 || prop.RecordPagesOn != 0))
            SelectShapeFilesForPage(pPage, nPageOfRecord + 1);
        else
            pPage->ApplyToShapesForRecord(nRecord);
    }
    return TRUE;
}

void CExtTabModelManager::NotePageConditionFailure(CExtTabModel* pPage, const CString& strReason)
{
    // Only the first failure is kept until the text is emptied elsewhere, so later pages do not
    // overwrite it.
    if (!m_strPageConditionFailure.IsEmpty())
        return;
    CString strPage = pPage ? pPage->GetCaption() : CString();
    if (strPage.IsEmpty()) {
        int nIndex = 0;
        // A page without a caption is named by its position counted from 1, so the third page is
        // reported as page 3.
        while (nIndex < GetPageCount() && GetTemplatePage(nIndex) != pPage)
            ++nIndex;
        strPage.Format(u"%d", nIndex + 1);
    } else {
        strPage = u"\"" + strPage + u"\"";
    }
    m_strPageConditionFailure = u"The condition of page " + strPage + u" cannot run: " +
                                (strReason.IsEmpty() ? CString(u"the script failed") : strReason);
}

// Limits the index to -1 up to the selected count less one. With nothing selected the upper limit
// is itself -1, so any index leads to the design view.
int CExtTabModelManager::SetCurrentSheetClamped(int nIndex)
{
    const int nCount = CountSelectedRecords();
    int nValue = nIndex;
    if (nIndex <= -1)
        nValue = -1;
    else if (nIndex >= nCount - 1)
        nValue = nCount - 1;
    m_nCurrentSheet = nValue;
    SetCurrentSheet(nValue, 0);
    return nValue;
}

// Reverse of the step from sheet to first record in SetCurrentSheet: at 4 per sheet, records 8 to
// 11 all belong to sheet 2. Being const, it guards the divisor locally instead of repairing the
// property.
int CExtTabModelManager::GetSheetOfRecord(int nRecord) const
{
    if (nRecord < 0)
        return -1;
    return nRecord / std::max(1, m_templateProperty.RecordsPerSheet);
}

BOOL CExtTabModelManager::IsDesignViewWithRecords() { return CountSelectedRecords() > 0 && m_nCurrentSheet < 0; }

BOOL CExtTabModelManager::IsAtLastSheet()
{
    // Counting first matters for an empty selection: the limit would be -1 and the design view
    // would pass as the last sheet.
    const int nCount = CountSelectedRecords();
    return nCount > 0 && m_nCurrentSheet >= nCount - 1;
}

// Mode 1 lets a record through when the script result reads as a nonzero number, mode 2 when the
// field value equals one of the listed values. A mode whose script, field or value list is empty
// filters nothing.
BOOL CExtTabModelManager::IsRecordSelected(int nRecord)
{
    const CPXTemplateProperty& prop = m_templateProperty;
    if (prop.RecordFilterMode == 1 && !prop.RecordFilterScript.IsEmpty()) {
        const CString strResult = EvaluateScriptExpression(nRecord, CString(), prop.RecordFilterScript,
                                                           prop.RecordFilterLanguage, prop.RecordFilterLanguageNumber);
        return LeadingNumber(strResult) != 0.0;
    }
    if (prop.RecordFilterMode == 2 && !prop.RecordFilterField.IsEmpty() && !prop.RecordFilterValues.IsEmpty()) {
        const CString strValue = GetRecordFieldValue(nRecord, prop.RecordFilterField);
        for (auto pos = prop.RecordFilterValues.GetHeadPosition(); pos;)
            if (prop.RecordFilterValues.GetNext(pos) == strValue)
                return TRUE;
        return FALSE;
    }
    return TRUE;
}

// The page needing the most sheets decides for the whole template: pages needing 1, 3 and 2 make
// the record 3 pages long. The result is at least 1, so a record does not vanish from the print
// list for lack of pages.
int CExtTabModelManager::GetRecordPageCount(int nRecord)
{
    if (m_templateProperty.RecordPagesOn != 1 || GetPageCount() == 0)
        return 1;
    int nPages = 1;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            nPages = std::max(nPages, pPage->ComputeRecordPageCount(nRecord, 1));
    return nPages;
}

// The switch alone is not enough: some image, PDF or table shape must also have its file mode or
// dynamic table property set. This lets BuildPrintList avoid a stored list when no shape can
// spread a record over several pages.
BOOL CExtTabModelManager::HasRecordPages()
{
    if (m_templateProperty.RecordPagesOn == 0)
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        CFOCompList shapes(16);
        pPage->CollectShapes(&shapes);
        for (auto pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* p = shapes.GetNext(pos);
            if (!p)
                continue;
            int nMode = 0;
            if (IsImageOrPdfShape(p) && p->GetPropInt(nMode, kSelPropFileMode) && nMode != 0)
                return TRUE;
            DWORD dwDynamic = 0;
            if (FOIsKindOfClassName(p, "CFOPTableShape") && p->GetPropDWord(dwDynamic, kSelPropDynamicTable) &&
                dwDynamic != 0)
                return TRUE;
        }
    }
    return FALSE;
}

// Returns the number of print units, at least 1 even when nothing is selected. A non-empty arList
// of group numbers overrides the selection mode; a single -1 in it asks for a test print.
int CExtTabModelManager::BuildPrintList(const CArray<int, int>& arList)
{
    CPXTemplateProperty& prop = m_templateProperty;
    m_printList.Clear();
    if (prop.PrintCopies < 1)
        prop.PrintCopies = 1;
    if (prop.RecordsPerSheet < 1)
        prop.RecordsPerSheet = 1;
    const int nPerSheet = prop.RecordsPerSheet;
    const int nCopies = prop.PrintCopies;
    m_printList.m_bUsesList = HasRecordPages() ? 1 : 0;
    const auto clampUnits = [](long long n) { return static_cast<int>(std::min<long long>(INT_MAX, n)); };

    // Without record pages or a filter, units follow from arithmetic and no entries are stored: 3
    // sheets in 2 copies make 6 units. SelectPrintListSheet repeats this condition, and the two
    // must be changed together.
    if (m_printList.m_bUsesList == 0 && prop.RecordFilterMode == 0) {
        long long nUnits = 0;
        if (!arList.IsEmpty()) {
            m_nSelectedTotal = CeilDiv(arList.GetSize(), nPerSheet);
            nUnits = 1LL * m_nSelectedTotal * nCopies;
        } else {
            nUnits = 1LL * CountSelectedRecords() * nCopies;
        }
        m_printList.m_nUnitCount = std::max(1, clampUnits(nUnits));
        return m_printList.m_nUnitCount;
    }

    // Every page of the record, all copies of the record one after the other.
    const auto addRecord = [&](int nRecord) {
        // Only the first record of a group reaches this point, so the filter accepts or rejects
        // the group as a whole by that record.
        if (!IsRecordSelected(nRecord))
            return;
        const int nPages = GetRecordPageCount(nRecord);
        // Copies are collated: a record with 3 pages in 2 copies is added as pages 0, 1, 2, 0, 1,
        // 2.
        for (int c = 0; c < nCopies; ++c)
            for (int p = 0; p < nPages; ++p)
                m_printList.Add(nRecord, p, nPages);
    };
    const int nRecords = IsMainSourceOpen() ? std::max(0, GetRecordCount()) : 0;
    if (!arList.IsEmpty()) {
        // The list holds record groups; a group is printed from its first record.
        const bool bTestPrint = arList.GetSize() == 1 && arList.GetAt(0) == -1;
        if (bTestPrint) {
            // The test shows the first group the record filter lets through, not a blank sheet.
            int nFirst = 0;
            for (long long r = 0; r < nRecords; r += nPerSheet)
                if (IsRecordSelected(static_cast<int>(r))) {
                    nFirst = static_cast<int>(r);
                    break;
                }
            addRecord(nFirst);
        } else {
            for (INT_PTR i = 0; i < arList.GetSize(); ++i)
                addRecord(static_cast<int>(std::min<long long>(INT_MAX, 1LL * arList.GetAt(i) * nPerSheet)));
        }
        m_nSelectedTotal = static_cast<int>(arList.GetSize());
    } else if (prop.SelectionMode == kSelectQuantity) {
        long long nTotal = 0;
        for (int r = 0; r < nRecords; ++r) {
            if (!IsRecordSelected(r))
                continue;
            const int nPages = GetRecordPageCount(r);
            const long long nQuantity = std::max(0LL, LeadingInteger(GetRecordFieldValue(r, prop.QuantityField)));
            nTotal += nQuantity;
            const long long nRepeat = nQuantity * nCopies;
            // Unlike addRecord, this repeats each page before moving to the next: quantity 2 with
            // 2 pages and 1 copy gives pages 0, 0, 1, 1. A quantity of 0 adds nothing. The entry
            // limit keeps unit numbers within int.
            for (int p = 0; p < nPages; ++p)
                for (long long k = 0; k < nRepeat && m_printList.GetEntryCount() < INT_MAX; ++k)
                    m_printList.Add(r, p, nPages);
        }
        m_nSelectedTotal = clampUnits(nTotal);
    } else {
        int nGroups = 0;
        long long nFirstRecord = 0;
        switch (prop.SelectionMode) {
        case kSelectPageCount:
            nGroups = CeilDiv(prop.PageCount, nPerSheet);
            break;
        case kSelectAllRecords:
            nGroups = CeilDiv(nRecords, nPerSheet);
            break;
        case kSelectRange:
            if (m_nRangeFirst < 1)
                m_nRangeFirst = 1;
            nGroups = CeilDiv(static_cast<long long>(m_nRangeLast) - m_nRangeFirst + 1, nPerSheet);
            // The range counts records from 1 and the list from 0. A range of 5 to 12 at 4 per
            // sheet therefore adds the groups starting at records 4 and 8.
            nFirstRecord = m_nRangeFirst - 1;
            break;
        default:
            break;
        }
        for (int g = 0; g < nGroups; ++g)
            addRecord(static_cast<int>(std::min<long long>(INT_MAX, 1LL * g * nPerSheet + nFirstRecord)));
        m_nSelectedTotal = nGroups;
    }
    // The filter may have rejected everything, leaving one unit with no entry behind it;
    // SelectPrintListSheet checks for that before reading the list.
    m_printList.m_nUnitCount = std::max(1, clampUnits(m_printList.GetEntryCount()));
    return m_printList.m_nUnitCount;
}

// Needs a preceding BuildPrintList, which sets the unit count tested here, and the same arList.
// pPage may be null; it only receives page numbers and names, and only when a stored list is used.
// nGroup is left untouched when the unit is out of range.
BOOL CExtTabModelManager::SelectPrintListSheet(CExtTabModel* pPage, int nUnit, const CArray<int, int>& arList,
                                               int& nGroup)
{
    CPXTemplateProperty& prop = m_templateProperty;
    if (nUnit < 0 || nUnit >= m_printList.m_nUnitCount)
        return FALSE;
    if (prop.RecordsPerSheet < 1)
        prop.RecordsPerSheet = 1;
    if (m_printList.m_bUsesList == 0 && prop.RecordFilterMode == 0) {
        int nSheet = 0;
        switch (prop.SelectionMode) {
        case kSelectPageCount:
        case kSelectAllRecords:
        case kSelectRange:
            if (prop.PrintCopies < 1)
                prop.PrintCopies = 1;
            // Copies of a sheet are adjacent units: with 2 copies, units 0 and 1 show sheet 0 and
            // units 2 and 3 show sheet 1.
            nSheet = nUnit / prop.PrintCopies;
            if (!arList.IsEmpty()) {
                if (arList.GetSize() == 1 && arList.GetAt(0) == -1)
                    nSheet = 0;
                else
                    nSheet = nSheet < arList.GetSize() ? arList.GetAt(nSheet) : 0;
            }
            break;
        case kSelectQuantity: {
            // The first record whose running quantity passes the unit.
            const CArray<int, int>& arRunning = m_printList.m_arRunning;
            const int* pBegin = arRunning.GetData();
            const int* pEnd = pBegin ? pBegin + arRunning.GetSize() : nullptr;
            // With running sums 2, 2, 5, unit 2 finds the third record, because the search wants a
            // sum strictly above the unit; the second record, with quantity 0, is skipped.
            // Subtracting the sum before the record gives the position within its quantity, here 2
            // - 2 = 0.
            const int* pAt = std::upper_bound(pBegin, pEnd, nUnit);
            if (pAt != pEnd) {
                const INT_PTR i = pAt - pBegin;
                nSheet = static_cast<int>(i);
                m_nPageOfRecord = nUnit - (i > 0 ? arRunning.GetAt(i - 1) : 0);
            }
            break;
        }
        default:
            break;
        }
        if (prop.SelectionMode == kSelectAllRecords || prop.SelectionMode == kSelectRange) {
            if (m_nRangeFirst < 1)
                m_nRangeFirst = 1;
            // Moves from a position within the selection to a group of the whole source, matching
            // the limit in GetLastSelectableSheet. A range starting at record 9 with 4 per sheet
            // adds 2.
            nSheet += (m_nRangeFirst - 1) / prop.RecordsPerSheet;
        }
        nGroup = nSheet;
        return SetCurrentSheet(nSheet, 0);
    }

    if (m_printList.GetEntryCount() == 0) {
        nGroup = 0;
        return FALSE;
    }
    const int nRecord = m_printList.GetRecord(nUnit);
    const int nPage = m_printList.GetLayoutPage(nUnit);
    const int nPages = m_printList.GetPagesOfRecord(nUnit);
    // The record page numbers are set before SetCurrentSheet updates the shapes, so they already
    // describe this unit during the update. Entries count pages from 0, while m_nRecordPageNumber
    // and the page fields below count from 1.
    m_nPageOfRecord = nPage;
    m_nRecordPageNumber = nPage + 1;
    m_nRecordPages = nPages;
    m_nPrintUnit = nUnit;
    if (pPage) {
        pPage->m_nPageIndex = nPage + 1;  // pages through
        pPage->m_nPageSubCounter = nPage + 1;
        pPage->m_nPagesPerSubRecord = nPages;
        pPage->m_nOwnPageCount = nPages;
        pPage->m_nPrevPageIndex = 1;  // pages before
        pPage->m_nPageArrayIndex = 1;
        pPage->m_strPageName = pPage->GetCaption();
        pPage->m_strPrevPageName = pPage->GetCaption();
    }
    // Entries hold records; the group shown is the one the record belongs to.
    nGroup = nRecord / prop.RecordsPerSheet;
    return SetCurrentSheet(nGroup, nPage);
}
