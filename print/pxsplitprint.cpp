// Split print (the selected records as several jobs, each named after its part) and the check
// of a workflow's steps before a workflow run.
#include "pxtabpageview.h"

#include "pxsplitprintdlg.h"

#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "shape/fodrawshape.h"
#include "texthelpers.h"
#include "winapp.h"

#include <algorithm>
#include <vector>

namespace {

// Integer and text properties of a workflow step shape.
constexpr int kSpStepKind = 9211;
constexpr int kSpStepTemplate = 9230;
constexpr int kSpStepFolder = 9231;
constexpr int kSpStepFileName = 9232;
constexpr int kSpStepCodePage = 9233;

enum : int { kSpStepPrint = 16, kSpStepImage = 17, kSpStepPage = 18, kSpStepMms = 20, kSpStepSms = 21 };

// A text of the string table without its closing ".".
CString SpText(UINT nID, const char16_t* pszDefault)
{
    CString s = FOLoadStringOr(nID, pszDefault);
    // Every trailing dot goes, because SpProblem puts its own "!" or "." after each text; left in,
    // the message would read "does not exist.!".
    s.TrimRight(u'.');
    return s;
}

// "%s: %s! %s." of the step, the problem and the way back to the designer (OK only).
BOOL SpProblem(UINT nStep, const char16_t* pszStep, UINT nProblem, const char16_t* pszProblem)
{
    CString strText;
    // The strings built here are temporaries whose GetString pointers stay good until the end of
    // this one statement, so the calls must remain inside the Format call.
    strText.Format(u"%s: %s! %s.", FOLoadStringOr(nStep, pszStep).GetString(),
                   SpText(nProblem, pszProblem).GetString(),
                   SpText(3672, u"Please return to the workflow designer, and improve the relevant parameters.")
                       .GetString());
    AfxMessageBox(strText.GetString(), MB_OK | MB_ICONINFORMATION);
    // The constant FALSE lets ValidateWorkflowRun report a problem and refuse the run in one
    // return statement.
    return FALSE;
}

// The three problem texts keep their closing dot, which SpText strips before use.
const char16_t* const kSpFolderProblem = u"Folder parameter is empty or folder does not exist.";
const char16_t* const kSpNameProblem = u"Empty filename, or the file name does not meet the standard.";
const char16_t* const kSpTemplateProblem = u"Template file is empty or does not exist.";

}  // namespace

// Runs one direct print job for each part and copy. nFrom and nTo are record numbers counted from
// 1, both included. nRule 0 cuts the range into blocks of nSize records; any other value cuts it
// wherever strField changes. A part reaches its job through the Split members, which
// OnPreparePrinting reads, so each job must have run before the next part is set.
void CPXTabPageView::SplitPrint(int nFrom, int nTo, int nRule, int nSize, const CString& strField,
                                const CString& strName, int nCopies)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return;
    // Zero or negative copies still print once.
    nCopies = std::clamp(nCopies, 1, 1000);
    // The dialog's "from" starts at 0, while records count from 1.
    nFrom = std::max(nFrom, 1);
    // Each part's selection is its job's: the template keeps its page count and copies.
    CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    // Both values are kept here because ExpandSplitPartName overwrites them in the template for
    // every part.
    const int nPageCount = prop.PageCount, nPrintCopies = prop.PrintCopies;
    const auto printPart = [&](int nFirst, int nLast, const CString& strPart) {
        SplitFirstRecord = nFirst;
        SplitLastRecord = nLast;
        if (nCopies == 1) {
            SplitPartName = strPart;
            StartDirectPrint();
            return;
        }
        // With several copies each is a job of its own with a numbered name. The name still holds
        // its placeholders here: "list#RANGE#" gives "list#RANGE#-(1)", which later becomes
        // "list-(1-100)-(1)" for records 1 to 100.
        for (int c = 1; c <= nCopies; ++c) {
            SplitPartName.Format(u"%s-(%d)", strPart.GetString(), c);
            StartDirectPrint();
        }
    };
    // While this is set, OnPreparePrinting gives the document the part's name as its title and
    // OnEndPrinting puts the former title back.
    SplitNaming = 1;
    if (nRule == 0) {
        nSize = std::clamp(nSize, 1, 1000000);
        // The count is worked out in 64 bits so that a large nTo cannot overflow. A range that
        // ends before it starts gives n <= 0 and prints nothing.
        const long long n = 1LL * nTo - nFrom + 1;
        SplitActive = 1;
        // Records 1 to 250 in blocks of 100 give n = 250 and the parts 1-100, 101-200 and 201-250;
        // std::min cuts the last one short.
        for (long long k = 0; n > 0 && k * nSize < n; ++k) {
            const int nFirst = static_cast<int>(nFrom + k * nSize);
            const int nLast = static_cast<int>(nFrom + std::min(n, (k + 1) * nSize) - 1);
            printPart(nFirst, nLast, strName);
        }
    } else {
        struct Part {
            int nFirst;
            int nLast;
            CString strValue;
        };
        // All parts are found before the first job starts.
        std::vector<Part> parts;
        for (int r = nFrom; r <= nTo; ++r) {
            // r counts from 1, the record index from 0.
            const CString strValue = pTemplate->GetRecordFieldValue(r - 1, strField);
            // Only neighbouring records are compared. The values A, A, B, A in records 1 to 4 make
            // three parts, 1-2, 3-3 and 4-4, so one part per value needs records sorted by the
            // field.
            if (parts.empty() || parts.back().strValue != strValue)
                parts.push_back({r, r, strValue});
            else
                parts.back().nLast = r;
        }
        SplitActive = 1;
        for (const Part& part : parts) {
            CString strPart;
            strPart.Format(u"%s-%s", strName.GetString(), part.strValue.GetString());
            printPart(part.nFirst, part.nLast, strPart);
        }
    }
    // The flags drop only after the last job, so that later prints keep their own title and
    // selection.
    SplitNaming = 0;
    SplitActive = 0;
    prop.PageCount = nPageCount;
    prop.PrintCopies = nPrintCopies;
}

// Turns the part's name into the job's title and, as a side effect, makes the part the template's
// record selection. OnPreparePrinting therefore counts the selected records again after this call.
// Without a template only the range is filled in.
CString CPXTabPageView::ExpandSplitPartName(const CString& strName, int nFirst, int nLast)
{
    CString strRange;
    strRange.Format(u"-(%d-%d)", nFirst, nLast);
    CString strOut = strName;
    strOut.Replace(u"#RANGE#", strRange.GetString());
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return strOut;
    // Each [name] token takes its value from the part's first record, whose index is nFirst - 1.
    CStringArray tokens;
    if (CollectBracketTokens(strOut, tokens))
        for (INT_PTR i = 0; i < tokens.GetSize(); ++i)
            strOut.Replace((u"[" + tokens[i] + u"]").GetString(),
                           pTemplate->GetVariableValue(nFirst - 1, tokens[i]).GetString());
    // This comes last so that dots from the inserted values are replaced too: a value "3.5"
    // becomes "3-5".
    strOut.Replace(u".", u"-");
    // The part becomes the job's selection.
    CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    // RestoreJobSelection puts the selection mode back after the job; SplitPrint puts back the
    // page count and the copies.
    prop.SelectionMode = CPXTemplateProperty::kSelectRange;
    prop.PageCount = 1;
    prop.PrintCopies = prop.RepeatCopies;
    prop.SplitPrintFlag = 0;
    pTemplate->m_nRangeFirst = nFirst;
    pTemplate->m_nRangeLast = nLast;
    return strOut;
}

void CPXTabPageView::OnSplitPrint()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return;
    CString strFile;
    if (const CLNVDPSource* pSource = pTemplate->GetMainSource())
        strFile = GetFileNameFromPath(pSource->GetDataBase().strDbPath);
    // Covers both a template without a main source and a source that has no file path.
    if (strFile.IsEmpty())
        strFile = pTemplate->GetMainSourceName();
    CSplitPrintDlg dlg(pTemplate);
    dlg.m_strPartName = strFile + u"#RANGE#";
    if (dlg.DoModal() != IDOK)
        return;
    // A name emptied in the dialog falls back to the file name alone, without the range.
    const CString strName = dlg.m_strPartName.IsEmpty() ? strFile : dlg.m_strPartName;
    // The dialog's OnOK has stored rule, size and field in the template, so they are read from
    // there and not from the dialog.
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    SplitPrint(dlg.m_nFrom, dlg.m_nTo, prop.SplitByField, prop.SplitEveryRecords, prop.SplitFieldName, strName,
               dlg.m_nCopies);
}

// Checks the steps in the diagram's order and stops with a message at the first one that cannot
// run. WorkflowSteps tells what the run produces: slot 0 print, 1 image, 2 page, 3 text messages.
// Slots and text items from an earlier call are cleared first.
BOOL CPXTabPageView::ValidateWorkflowRun()
{
    std::fill(std::begin(WorkflowSteps), std::end(WorkflowSteps), 0);
    ClearTextOutputItems();
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return FALSE;
    const CPXTemplateProperty& prop = pTemplate->GetTemplateProperty();
    std::vector<CFODrawShape*> steps;
    if (CExtTabModel* pDiagram = prop.GetPageModel())
        if (FOPContainer* pShapes = pDiagram->GetShapeList())
            for (ULONG i = 0; i < pShapes->GetCount(); ++i)
                if (auto* pShape = static_cast<CFODrawShape*>(pShapes->GetObject(i)))
                    steps.push_back(pShape);
    for (CFODrawShape* pStep : steps) {
        int nKind = 0;
        // A shape without a step kind is no workflow step and is passed over.
        if (!pStep->GetPropInt(nKind, kSpStepKind))
            continue;
        switch (nKind) {
        case kSpStepPrint:
            WorkflowSteps[0] = 1;
            break;
        case kSpStepImage:
        case kSpStepPage: {
            const BOOL bImage = nKind == kSpStepImage;
            const UINT nName = bImage ? 3660 : 3661;
            const char16_t* pszName = bImage ? u"Generated Image" : u"Generate Page";
            const CString& strFolder = bImage ? prop.m_strImageFolder : prop.m_strWebFolder;
            const CString& strFile = bImage ? prop.m_strImageNamePattern : prop.m_strWebNamePattern;
            // Folder and name pattern come from the template and not from the step's shape, so all
            // image steps share one setting, and so do all page steps.
            if (strFolder.IsEmpty() || !PathExists(strFolder))
                return SpProblem(nName, pszName, 3669, kSpFolderProblem);
            if (strFile.IsEmpty())
                return SpProblem(nName, pszName, 3670, kSpNameProblem);
            WorkflowSteps[bImage ? 1 : 2] = 1;
            break;
        }
        case kSpStepMms:
        case kSpStepSms: {
            const BOOL bMms = nKind == kSpStepMms;
            const UINT nName = bMms ? 3663 : 3664;
            const char16_t* pszName = bMms ? u"Generation MMS" : u"Generation SMS";
            // The unique_ptr frees the item on each early return below.
            auto pItem = std::make_unique<TextOutputItem>();
            // The results of these calls are not tested; a text that stays empty is turned down by
            // the checks that follow.
            pStep->GetPropInt(pItem->nCodePage, kSpStepCodePage);
            pStep->GetPropString(pItem->strTemplateFile, kSpStepTemplate);
            pStep->GetPropString(pItem->strOutputFolder, kSpStepFolder);
            pStep->GetPropString(pItem->strNamePattern, kSpStepFileName);
            if (pItem->strTemplateFile.IsEmpty() || !FileExists(pItem->strTemplateFile))
                return SpProblem(nName, pszName, 3671, kSpTemplateProblem);
            // An SMS folder has to exist already, while an MMS folder goes through
            // EnsureFolderExists. An empty name reaches neither call.
            const BOOL bFolder = !pItem->strOutputFolder.IsEmpty() &&
                                 (bMms ? EnsureFolderExists(pItem->strOutputFolder) : PathExists(pItem->strOutputFolder));
            if (!bFolder)
                return SpProblem(nName, pszName, 3669, kSpFolderProblem);
            if (pItem->strNamePattern.IsEmpty())
                return SpProblem(nName, pszName, 3670, kSpNameProblem);
            // The item is handed over only after it has passed every check.
            AddTextOutputItem(pItem.release());
            WorkflowSteps[3] = 1;
            break;
        }
        default:
            break;
        }
    }
    // A workflow without any output step, or without a diagram, prints. With only an image step
    // slot 0 stays 0, so printing beside other output needs a print step of its own.
    if (!WorkflowSteps[1] && !WorkflowSteps[2] && !WorkflowSteps[3])
        WorkflowSteps[0] = 1;
    return TRUE;
}
