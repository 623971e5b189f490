// Filling the pages of a template for a record group: the design state saved and restored,
// dynamic tables, shape conditions, page scans and numbering, e-form modes, the PostScript
// snippets of the current set and lengths cut to a unit's precision.
#include "manager/extabmodelmanager.h"
#include "pxtemplate_p.h"

#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "page/focomplist.h"
#include "shape/fodrawshape.h"
#include "table/fotableshape.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

enum {
    kPagesPropPrintProtect = 1304,
    kPagesPropLabelEdit = 1331,
    kPagesPropDynamicTable = 9000,
    kPagesPropHeaderRow = 9004,
    kPagesPropShowHeader = 9009,
    kPagesPropCloseGap = 9015,
    kPagesPropMinRows = 9016,
    kPagesPropChangeFlag = 9123,
    kPagesPropHiddenAtDesign = 9125,
    kPagesPropConditionKind = 9140,
    kPagesPropConditionScript = 9141,
    kPagesPropConditionLanguage = 9142,
    kPagesPropConditionProcedure = 9143,
    kPagesPropConditionMoves = 9144,
    kPagesPropEFormKey = 9190,
    kPagesPropFooterRows = 9256,
};

// A shape's property as an int whatever its stored kind (int, flag or DWORD); the default
// when the shape lacks it.
int PropNumber(CFODrawShape* p, int nId, int nDefault = 0)
{
    int n = 0;
    if (p->GetPropInt(n, nId))
        return n;
    BOOL b = FALSE;
    if (p->GetPropBool(b, nId))
        return b ? 1 : 0;
    DWORD dw = 0;
    if (p->GetPropDWord(dw, nId))
        return static_cast<int>(dw);
    return nDefault;
}

CFOPTableShape* AsTableShape(CFODrawShape* p) { return dynamic_cast<CFOPTableShape*>(p); }

int CeilRatio(int nValue, int nBy)
{
    if (nBy <= 0 || nValue <= 0)
        return 1;
    return static_cast<int>((static_cast<long long>(nValue) + nBy - 1) / nBy);
}

}  // namespace

// Saved shapes are held by a reference, so that no other shape can take a saved one's place.
struct CExtTabModelManager::FillStates {
    struct ShapeState {
        int bVisible = 1;
        CRect rc;
    };
    struct EFormState {
        BOOL bSelectProtect = FALSE;
        int nLineWidth = 1;
        int nPenStyle = 0;
        COLORREF crLine = 0;
        int nBrushType = 1;
        COLORREF crBack = 0;
        COLORREF crPattern = 0;
    };
    std::unordered_map<CFODrawShape*, ShapeState> shapes;
    std::unordered_map<CFODrawShape*, EFormState> eforms;
    // Row index -> row edge of the dynamic tables, from their design rows.
    std::unordered_map<CFODrawShape*, std::vector<double>> rowEdges;

    std::unordered_set<CFODrawShape*> held;

    FillStates() = default;
    FillStates(const FillStates&) = delete;
    FillStates& operator=(const FillStates&) = delete;
    ~FillStates()
    {
        for (CFODrawShape* p : held)
            p->Release();
    }
    void Hold(CFODrawShape* p)
    {
        if (held.insert(p).second)
            p->AddRef();
    }
    // Lets go of the shapes nothing is remembered for any more.
    void Prune()
    {
        for (auto it = held.begin(); it != held.end();) {
            CFODrawShape* p = *it;
            if (shapes.count(p) || eforms.count(p) || rowEdges.count(p)) {
                ++it;
                continue;
            }
            it = held.erase(it);
            p->Release();
        }
    }
    void ClearShapes()
    {
        shapes.clear();
        rowEdges.clear();
        Prune();
    }
};

CExtTabModelManager::FillStates& CExtTabModelManager::GetFillStates()
{
    if (!m_pFillStates)
        m_pFillStates = std::make_shared<FillStates>();
    return *m_pFillStates;
}

// ---- Shape collections over all pages

void CExtTabModelManager::CollectAllShapes(CFOCompList* pList)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->CollectShapesWithBands(pList);
}

void CExtTabModelManager::CollectPageShapes(CFOCompList* pList)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->CollectShapes(pList);
}

void CExtTabModelManager::CollectAllFormShapes(CFOCompList* pList)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->CollectAllFormShapes(pList);
}

void CExtTabModelManager::CollectAllTableShapes(CFOCompList* pList)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->CollectAllTableShapes(pList);
}

void CExtTabModelManager::CollectAllChartShapes(CFOCompList* pList)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->CollectAllChartShapes(pList);
}

// ---- Design state

void CExtTabModelManager::ResetTableRows(CFODrawShape* pShape)
{
    CFOPTableShape* pTable = AsTableShape(pShape);
    if (!pTable)
        return;
    const int nLead = PropNumber(pTable, kPagesPropHeaderRow) + (PropNumber(pTable, kPagesPropShowHeader) ? 1 : 0);
    const long long nFixed = static_cast<long long>(nLead) + PropNumber(pTable, kPagesPropFooterRows) +
                             PropNumber(pTable, kPagesPropMinRows);
    const long long nExtra = pTable->GetRowCount() - nFixed;
    if (nExtra > 0) {
        if (nLead < pTable->GetRowCount())
            pTable->RemoveRows(std::max(0, nLead), static_cast<int>(std::min<long long>(nExtra, INT_MAX)));
    } else {
        // Rows are added after the leading ones, bounded against absurd stored row counts: one at
        // a time at the end while the table is shorter than that, then all at their place.
        int nMissing = static_cast<int>(std::min<long long>(-nExtra, 10000));
        for (; nMissing > 0 && nLead + 1 > pTable->GetRowCount(); --nMissing)
            pTable->InsertRow(pTable->GetRowCount(), FALSE);
        pTable->InsertRows(std::max(0, nLead + 1), nMissing, FALSE);
    }
    pTable->RecalcLayout();
}

void CExtTabModelManager::SaveTableShapeState(CFODrawShape* pShape)
{
    CFOPTableShape* pTable = AsTableShape(pShape);
    if (!pTable || PropNumber(pTable, kPagesPropDynamicTable) == 0)
        return;
    ResetTableRows(pTable);
    FillStates& states = GetFillStates();
    states.Hold(pTable);
    std::vector<double>& edges = states.rowEdges[pTable];
    edges.clear();
    for (int i = 0; i < pTable->GetRowEdgeCount(); ++i)
        edges.push_back(pTable->GetRowPos(i));
}

void CExtTabModelManager::SaveShapeStates()
{
    m_bFilled = 1;
    FillStates& states = GetFillStates();
    states.ClearShapes();
    CFOCompList shapes(16);
    CollectAllShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        if (!p)
            continue;
        SaveTableShapeState(p);
        states.Hold(p);
        states.shapes[p] = FillStates::ShapeState{p->IsVisible() ? 1 : 0, p->GetBoundRect()};
    }
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->IndexDataShapes();
}

void CExtTabModelManager::ResetFilledShapes(int nMode)
{
    if (m_bFilled == 0)
        return;
    if (nMode == 1)
        m_bFilled = 0;
    FillStates& states = GetFillStates();
    CFOCompList shapes(16);
    CollectAllShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        if (!p)
            continue;
        FillTableShape(p);
        const auto it = states.shapes.find(p);
        if (it == states.shapes.end())
            continue;
        const BOOL bVisible = it->second.bVisible;
        p->SetVisible(&bVisible);
        p->SetPosition(it->second.rc);
    }
    if (nMode == 1)
        states.ClearShapes();
}

void CExtTabModelManager::SavePageStates()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->SaveLayoutState();
}

void CExtTabModelManager::ResetFilledPages(int nMode)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->ResetFilledState(nMode);
}

void CExtTabModelManager::FillTableShape(CFODrawShape* pShape)
{
    CExtTabModel* pFirst = GetTemplatePage(0);
    if (!pFirst || !AsTableShape(pShape))
        return;
    CLNVDPTable data;
    if (pFirst->LoadTableData(pShape, data))
        pFirst->ApplyTableData(pShape, data);
}

void CExtTabModelManager::RestoreTableShapes()
{
    CFOCompList shapes(16);
    CollectPageShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        if (!p)
            continue;
        if (auto pfnCheck = GetExtTabFileShapeHooks().pfnCheckBindingProperty)
            pfnCheck(p);
        FillTableShape(p);
        ResetShapeFileValue(p);
    }
}

void CExtTabModelManager::ShiftAllShapesOffPageBreaks()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->ShiftShapesOffPageBreaks();
}

void CExtTabModelManager::ResetPageRecordState()
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            pPage->ResetRecordState();
}

BOOL CExtTabModelManager::NeedsParityBlankPage()
{
    // Every page adds its blank bands, so none is skipped once one needs them.
    BOOL bNeeds = FALSE;
    for (int i = 0; i < GetPageCount(); ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            bNeeds = pPage->NeedsParityBlankPage() || bNeeds;
    return bNeeds;
}

namespace {

// The record a group is filled for: its first record (the group times the records per sheet,
// which is the group itself for one record per sheet); -1 in design view.
int FirstRecordOfGroup(int nGroup, int nPerSheet)
{
    if (nGroup < 0)
        return -1;
    return static_cast<int>(std::min<long long>(INT_MAX, 1LL * nGroup * std::max(1, nPerSheet)));
}

}  // namespace

BOOL CExtTabModelManager::UpdatePagesForCurrentSheet()
{
    if (GetPageCount() == 0)
        return FALSE;
    BOOL bAnyPrinted = FALSE;
    for (int i = 0; i < GetPageCount() && !bAnyPrinted; ++i)
        if (CExtTabModel* pPage = GetTemplatePage(i))
            bAnyPrinted = pPage->m_nConditionResult != 0;
    if (!bAnyPrinted)
        return FALSE;
    return IsRecordSelected(FirstRecordOfGroup(m_nCurrentSheet, m_templateProperty.RecordsPerSheet));
}

void CExtTabModelManager::EvaluateConditions(int nKind)
{
    const int nRecord = FirstRecordOfGroup(m_nCurrentSheet, m_templateProperty.RecordsPerSheet);
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        CFOCompList shapes(16);
        if (nKind == 2)
            pPage->CollectBandShapes(&shapes);
        else
            pPage->CollectShapes(&shapes);
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* p = shapes.GetNext(pos);
            if (!p)
                continue;
            const int nCondition = PropNumber(p, kPagesPropConditionKind);
            if (nCondition == 0)
                continue;
            const int bMoves = PropNumber(p, kPagesPropConditionMoves);
            BOOL bShow = TRUE;
            if (nCondition == 1) {
                CString strScript;
                p->GetPropString(strScript, kPagesPropConditionScript);
                CString strLanguage;
                p->GetPropString(strLanguage, kPagesPropConditionLanguage);
                if (strLanguage.IsEmpty())
                    strLanguage = u"VBScript";
                const int nProcedure = PropNumber(p, kPagesPropConditionProcedure, -1);
                const CString strResult =
                    EvaluateScriptExpression(nRecord, CString(), strScript, strLanguage, nProcedure > 0 ? 1 : 0);
                bShow = LeadingNumber(strResult) != 0.0;
            }
            const BOOL bHiddenAtDesign = PropNumber(p, kPagesPropHiddenAtDesign) == 1;
            const BOOL bWasVisible = p->IsVisible();
            // A shape hidden at design stays hidden until a condition shows it.
            if (bWasVisible || !bHiddenAtDesign)
                p->SetVisible(&bShow);
            if (bMoves != 1)
                continue;
            const BOOL bNowVisible = p->IsVisible();
            const int nHeight = p->GetBoundRect().Height();
            int nDistance = 0;
            if (bWasVisible && !bNowVisible)
                nDistance = -nHeight;
            else if (!bWasVisible && bNowVisible)
                nDistance = nHeight;
            if (nDistance != 0)
                pPage->SetFieldShapesState(p, nDistance);
        }
    }
}

// ---- Page scans and numbering

void CExtTabModelManager::ScanVariablePages()
{
    m_bVariablePages = 0;
    m_bChangingShapes = 0;
    m_bConditionShift = 0;
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        const CPXModelPageProperty& prop = pPage->GetPageProperty();
        if (prop.RecordFileLists || prop.m_bPageCondition || prop.m_bPageBreakShift || prop.m_bGrowPage ||
            prop.m_bOddStart || prop.m_bEvenStart)
            m_bVariablePages = 1;
        CFOCompList shapes(16);
        pPage->CollectShapesWithBands(&shapes);
        for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
            CFODrawShape* p = shapes.GetNext(pos);
            if (!p)
                continue;
            if (!m_bChangingShapes) {
                if (PropNumber(p, kPagesPropChangeFlag) && PropNumber(p, kPagesPropHiddenAtDesign) &&
                    !PropNumber(p, kPagesPropPrintProtect))
                    m_bChangingShapes = 1;
                else if (AsTableShape(p) && PropNumber(p, kPagesPropDynamicTable) && PropNumber(p, kPagesPropCloseGap) == 1)
                    m_bChangingShapes = 1;
            }
            if (!m_bConditionShift && PropNumber(p, kPagesPropConditionKind) && PropNumber(p, kPagesPropConditionMoves))
                m_bConditionShift = 1;
            if (m_bChangingShapes && m_bConditionShift)
                break;
        }
        if (m_bVariablePages && m_bChangingShapes && m_bConditionShift)
            break;
    }
}

int CExtTabModelManager::ValidatePageLayout()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        const CRect& rcCanvas = pPage->GetCanvasRect();
        const CRect rcMargins = pPage->GetPageRect();
        // An empty margin rectangle counts as one page in that direction.
        m_nPagesAcross = CeilRatio(rcCanvas.Width(), rcMargins.Width());
        m_nPagesDown = CeilRatio(rcCanvas.Height(), rcMargins.Height());
        m_nPageTiles = static_cast<int>(std::min<long long>(INT_MAX, 1LL * m_nPagesAcross * m_nPagesDown));
    }
    ScanVariablePages();
    return 0;
}

void CExtTabModelManager::PrepareAreaExports()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CExtTabModel* pPage = GetTemplatePage(i)) {
            pPage->UpdatePageFromPrinter();
            pPage->PrepareAreaExport();
        }
    }
}

void CExtTabModelManager::NumberLayoutPages()
{
    long long nBefore = 0;
    int nPrinted = 0;
    CString strPrevious;
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage || pPage->m_nConditionResult == 0)
            continue;
        const int nOwn = std::max(1, pPage->m_nOwnPageCount);
        pPage->m_nPrevPageIndex = static_cast<int>(std::min<long long>(INT_MAX, nBefore));
        pPage->m_nOwnPageCount = nOwn;
        pPage->m_nPageArrayIndex = nPrinted;
        nBefore += nOwn;
        pPage->m_nPageIndex = static_cast<int>(std::min<long long>(INT_MAX, nBefore));
        pPage->m_strPageName = pPage->GetCaption();
        pPage->m_strPrevPageName = strPrevious;
        strPrevious = pPage->GetCaption();
        ++nPrinted;
    }
}

// ---- E-form modes

void CExtTabModelManager::SetDesignMode(BOOL bDesign, BOOL bNotify)
{
    m_bDesignMode = bDesign;
    for (int i = 0; i < GetPageCount(); ++i) {
        CExtTabModel* pPage = GetTemplatePage(i);
        if (!pPage)
            continue;
        pPage->SetDesignMode(bDesign);
        if (bNotify == 1)
            pPage->NotifyObservers(1000, 0);
    }
}

void CExtTabModelManager::SetRunMode(int nMode)
{
    SetFormShapesPrintMode(nMode, FALSE);
    SetDesignMode(nMode ? FALSE : TRUE, TRUE);
}

void CExtTabModelManager::SetFormShapesPrintMode(int nMode, BOOL bSaved)
{
    CFOCompList shapes(16);
    CollectPageShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        if (!p)
            continue;
        if (AsBoundValueShape(p))
            p->SetSelectProtect(nMode ? TRUE : FALSE);
        if (AsEFormDataShape(p)) {
            p->SetSelectProtect(nMode ? FALSE : TRUE);
            const BOOL bLabelEdit = PropNumber(p, kPagesPropEFormKey) == 1 ? (nMode ? TRUE : FALSE) : TRUE;
            p->SetPropBool(kPagesPropLabelEdit, bLabelEdit);
            ApplyEFormPrintStyle(p, nMode, bSaved);
        }
        if (AsEFormButtonShape(p))
            p->SetSelectProtect(FALSE);
    }
}

void CExtTabModelManager::ApplyEFormPrintStyle(CFODrawShape* pShape, int nMode, BOOL bSaved)
{
    if (!pShape || m_bEFormPrintStyle != 1)
        return;
    FillStates& states = GetFillStates();
    if (nMode == 1) {
        if (!bSaved) {
            states.Hold(pShape);
            states.eforms[pShape] = FillStates::EFormState{pShape->IsSelectProtect(), pShape->GetLineWidth(),
                                                           pShape->GetPenStyle(),     pShape->GetLineColor(),
                                                           pShape->GetBrushType(),    pShape->GetBkColor(),
                                                           pShape->GetPatternColor()};
        }
        pShape->SetLineWidth(m_nEFormLineWidth);
        pShape->SetPenStyle(m_nEFormPenStyle);
        pShape->SetLineColor(m_templateProperty.EFormLineColor);
        pShape->SetBrushType(m_nEFormBrushType);
        pShape->SetBkColor(m_templateProperty.EFormBackColor);
        pShape->SetPatternColor(m_crEFormPattern);
        return;
    }
    if (nMode != 0)
        return;
    const auto it = states.eforms.find(pShape);
    if (it == states.eforms.end())
        return;
    const FillStates::EFormState& saved = it->second;
    pShape->SetSelectProtect(saved.bSelectProtect);
    pShape->SetLineWidth(saved.nLineWidth);
    pShape->SetPenStyle(saved.nPenStyle);
    pShape->SetLineColor(saved.crLine);
    pShape->SetBrushType(saved.nBrushType);
    pShape->SetBkColor(saved.crBack);
    pShape->SetPatternColor(saved.crPattern);
}

// ---- PostScript snippets of the current set

namespace {

const PostScriptSnippet* CurrentSnippet(const CPXTemplateProperty& prop)
{
    if (prop.CurrentSnippet < 0 || prop.CurrentSnippet >= prop.Snippets.GetCount())
        return nullptr;
    return prop.Snippets.GetAt(prop.CurrentSnippet);
}

}  // namespace

CString CExtTabModelManager::GetCurrentPagePostScript() const
{
    const PostScriptSnippet* p = CurrentSnippet(m_templateProperty);
    return p ? p->m_strPageText : CString();
}

CString CExtTabModelManager::GetCurrentJobPostScript() const
{
    const PostScriptSnippet* p = CurrentSnippet(m_templateProperty);
    return p ? p->m_strJobText : CString();
}

CString CExtTabModelManager::GetCurrentSetPostScript() const
{
    const PostScriptSnippet* p = CurrentSnippet(m_templateProperty);
    return p ? p->m_strSetText : CString();
}

// ---- Lengths

void CExtTabModelManager::RoundToUnitPrecision(const CExtTabModel* pPage, double& x, double& y)
{
    if (!pPage)
        return;
    double dScale = 0.0;
    switch (pPage->GetMeasureUnitValue()) {
    case 0:
    case 8:
        dScale = 1e4;
        break;
    case 1:
        dScale = 1e6;
        break;
    case 2:
        dScale = 1e3;
        break;
    case 3:
        dScale = 1e5;
        break;
    case 4:
    case 9:
        dScale = 1e7;
        break;
    case 5:
    case 7:
        dScale = 1e10;
        break;
    case 6:
        dScale = 1e8;
        break;
    default:
        return;
    }
    // Truncated in 64 bits; a value too large even for that stays as it is.
    const auto cut = [dScale](double& v) {
        const double d = v * 1.00000005 * dScale;
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return;
        v = static_cast<double>(static_cast<long long>(d)) / dScale;
    };
    cut(x);
    cut(y);
}
