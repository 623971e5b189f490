#pragma once
// The plan of printed pages of one record group when a template's page count varies per
// record: entries with their set (copy or billing package), sequence, output page and page of
// record, the billing packages and the selection by a reprint page list.
#include "cstring.h"

#include <vector>

struct PXPlanEntry {
    int nSet = 0;           // copy or billing package, from 0
    int nSequence = 0;      // position in the plan, from 1
    int nOutputPage = 0;    // from 0
    int nPageOfRecord = 1;  // from 1

    bool operator==(const PXPlanEntry&) const = default;
};
using PXPagePlan = std::vector<PXPlanEntry>;

// Billing packages of a record of nPages output pages: each package takes the nBegin first
// pages, its share of the middle pages (nTotal - nEnd - nBegin per package) and the nEnd last
// pages. Without middle pages, or when a package leaves no room for any, the whole record is
// package 0. Sequence numbers are left to PXNumberPlan.
void PXBuildBillingPlan(int nPages, int nBegin, int nEnd, int nTotal, PXPagePlan& plan);
// The plan repeated for each further copy, with set 1, 2, ...
void PXAppendPlanCopies(PXPagePlan& plan, int nCopies);
// Sequence numbers 1, 2, ... over the plan.
void PXNumberPlan(PXPagePlan& plan);
// A reprint page list ("3,1": 1-based entries in that order): the selected entries with set 0
// replace the plan. "All", or a list that selects nothing, keeps it; TRUE when it selected.
BOOL PXSelectPlanEntries(PXPagePlan& plan, const CString& strList);
