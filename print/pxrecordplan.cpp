// Record plans: billing packages, copies, numbering and reprint page lists.
#include "pxrecordplan.h"

#include <utility>

// Counts the middle pages per package (h) and of the record (m), then rounds the package count up.
// With 10 pages, 1 begin, 1 end and 5 in total, h is 3 and m is 8, giving pages 0 1 2 3 9, then 0
// 4 5 6 9, then 0 7 8 9.
void PXBuildBillingPlan(int nPages, int nBegin, int nEnd, int nTotal, PXPagePlan& plan)
{
    plan.clear();
    const int h = nTotal - nEnd - nBegin;
    const int m = nPages - nEnd - nBegin;
    const auto add = [&plan](int nSet, int nPage) { plan.push_back(PXPlanEntry{nSet, 0, nPage, 1}); };
    if (m <= 0 || h <= 0) {
        for (int k = 0; k < nPages; ++k)
            add(0, k);
        return;
    }
    const int nPackages = (m + h - 1) / h;
    for (int i = 0; i < nPackages; ++i) {
        for (int k = 0; k < nBegin; ++k)
            add(i, k);
        const int nMiddle = (i == nPackages - 1 && m % h != 0) ? m % h : h;
        for (int k = 0; k < nMiddle; ++k)
            add(i, nBegin + i * h + k);
        for (int k = nPages - nEnd; k < nPages; ++k)
            add(i, k);
    }
}

void PXAppendPlanCopies(PXPagePlan& plan, int nCopies)
{
    // The size is taken before the loops, since push_back grows the plan and a live size would
    // never be reached.
    const std::size_t n = plan.size();
    for (int nCopy = 1; nCopy < nCopies; ++nCopy)
        for (std::size_t i = 0; i < n; ++i) {
            PXPlanEntry e = plan[i];
            e.nSet = nCopy;
            plan.push_back(e);
        }
}

// Overwrites sequences that were copied along with entries, so it belongs after
// PXAppendPlanCopies.
void PXNumberPlan(PXPagePlan& plan)
{
    int nSequence = 0;
    for (PXPlanEntry& e : plan)
        e.nSequence = ++nSequence;
}

BOOL PXSelectPlanEntries(PXPagePlan& plan, const CString& strList)
{
    PXPagePlan selected;
    const int nSize = static_cast<int>(plan.size());
    int nPos = 0;
    CString strItem;
    while (nPos < strList.GetLength()) {
        int nComma = strList.Find(u',', nPos);
        if (nComma < 0)
            nComma = strList.GetLength();
        strItem = strList.Mid(nPos, nComma - nPos);
        strItem.Trim();
        nPos = nComma + 1;
        // At most nine digits, so x stays within an int; empty items and other text are skipped.
        bool bNumber = !strItem.IsEmpty() && strItem.GetLength() < 10;
        int x = 0;
        for (int i = 0; bNumber && i < strItem.GetLength(); ++i) {
            const char16_t ch = strItem[i];
            bNumber = ch >= u'0' && ch <= u'9';
            x = x * 10 + (ch - u'0');
        }
        if (bNumber && x >= 1 && x <= nSize) {
            PXPlanEntry e = plan[static_cast<std::size_t>(x - 1)];
            e.nSet = 0;
            selected.push_back(e);
        }
    }
    // The plan is replaced only now, because x indexes the old one; a repeated number selects its
    // entry twice.
    if (selected.empty())
        return FALSE;
    plan = std::move(selected);
    return TRUE;
}
