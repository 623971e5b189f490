#include "commands/fotextformat.h"

#include "action/foactionhistory.h"
#include "action/fopropmacro.h"
#include "action/fotableaction.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "text/foprichshape.h"

#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int kTfmStepCount = static_cast<int>(std::size(FOFontSizeSteps));

DWORD TfmEffectOf(int nKind)
{
    switch (nKind) {
    case FO_FORMAT_WEIGHT: return FO_CFE_BOLD;
    case FO_FORMAT_ITALIC: return FO_CFE_ITALIC;
    case FO_FORMAT_UNDERLINE: return FO_CFE_UNDERLINE;
    case FO_FORMAT_STRIKEOUT: return FO_CFE_STRIKEOUT;
    default: return 0;
    }
}

void TfmReadRich(CFOPRichEditShape* pRich, FOFormatRecord& record)
{
    switch (record.m_nKind) {
    case FO_FORMAT_POINTSIZE: record.m_fPointSize = static_cast<float>(pRich->GetSelFontSize()); break;
    case FO_FORMAT_WEIGHT: record.m_nWeight = pRich->GetSelEffect(FO_CFE_BOLD) ? 700 : 500; break;
    case FO_FORMAT_ITALIC: record.m_bItalic = pRich->GetSelEffect(FO_CFE_ITALIC) != 0; break;
    case FO_FORMAT_UNDERLINE: record.m_bUnderline = pRich->GetSelEffect(FO_CFE_UNDERLINE) != 0; break;
    case FO_FORMAT_STRIKEOUT: record.m_bStrikeout = pRich->GetSelEffect(FO_CFE_STRIKEOUT) != 0; break;
    case FO_FORMAT_HORZALIGN:
        switch (pRich->GetSelAlignment()) {
        case 1: record.m_nHorzAlign = 0; break;
        case 2: record.m_nHorzAlign = 2; break;
        case 3: record.m_nHorzAlign = 1; break;
        default: break;
        }
        break;
    default: break;
    }
}

void TfmReadCell(const CFOPTableCell* pCell, FOFormatRecord& record)
{
    switch (record.m_nKind) {
    case FO_FORMAT_POINTSIZE: record.m_fPointSize = pCell->m_fPointSize; break;
    case FO_FORMAT_WEIGHT: record.m_nWeight = pCell->m_nWeight; break;
    case FO_FORMAT_ITALIC: record.m_bItalic = pCell->m_bItalic; break;
    case FO_FORMAT_UNDERLINE: record.m_bUnderline = pCell->m_bUnderline; break;
    case FO_FORMAT_STRIKEOUT: record.m_bStrikeout = pCell->m_bStrikeOut; break;
    case FO_FORMAT_HORZALIGN: record.m_nHorzAlign = pCell->m_nHorzAlign; break;
    case FO_FORMAT_VERTALIGN: record.m_nVertAlign = pCell->m_nVertAlign; break;
    default: break;
    }
}

void TfmReadProperty(CFODrawShape* pShape, FOFormatRecord& record)
{
    switch (record.m_nKind) {
    case FO_FORMAT_FACENAME: record.m_strFaceName = pShape->GetPropFontFaceName(); break;
    case FO_FORMAT_POINTSIZE: record.m_fPointSize = pShape->GetPropFontPointSize(); break;
    case FO_FORMAT_WEIGHT: {
        int nWeight = 400;
        pShape->GetPropInt(nWeight, P_ID_FONT_WEIGHT);
        record.m_nWeight = nWeight;
        break;
    }
    case FO_FORMAT_ITALIC: record.m_bItalic = pShape->GetPropFontItalic() ? TRUE : FALSE; break;
    case FO_FORMAT_UNDERLINE: record.m_bUnderline = pShape->GetPropFontUnderline() ? TRUE : FALSE; break;
    case FO_FORMAT_STRIKEOUT: record.m_bStrikeout = pShape->GetPropFontStrikeout() ? TRUE : FALSE; break;
    case FO_FORMAT_HORZALIGN:
    case FO_FORMAT_VERTALIGN: {
        int nAlign = 1;
        pShape->GetPropInt(nAlign, record.m_nKind == FO_FORMAT_HORZALIGN ? P_ID_TEXT_HORZ : P_ID_TEXT_VERT);
        (record.m_nKind == FO_FORMAT_HORZALIGN ? record.m_nHorzAlign : record.m_nVertAlign) = nAlign;
        break;
    }
    default: break;
    }
}

BOOL TfmApplyRich(CFOPRichEditShape* pRich, const FOFormatRecord& record)
{
    switch (record.m_nKind) {
    case FO_FORMAT_POINTSIZE: pRich->SetSelFontSize(record.m_fPointSize); return TRUE;
    case FO_FORMAT_WEIGHT:
    case FO_FORMAT_ITALIC:
    case FO_FORMAT_UNDERLINE:
    case FO_FORMAT_STRIKEOUT: {
        // A toggle of the selection's own state; the record's value is the other shapes'.
        const DWORD dwEffect = TfmEffectOf(record.m_nKind);
        pRich->SetSelEffect(dwEffect, pRich->GetSelEffect(dwEffect) ? 0 : 1);
        return TRUE;
    }
    case FO_FORMAT_HORZALIGN:
        switch (record.m_nHorzAlign) {
        case 0: pRich->SetSelAlignment(1); break;
        case 1: pRich->SetSelAlignment(3); break;
        case 2: pRich->SetSelAlignment(2); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

void TfmApplyCell(CFOPTableCell* pCell, const FOFormatRecord& record)
{
    switch (record.m_nKind) {
    case FO_FORMAT_POINTSIZE: pCell->SetFontPointSize(&record.m_fPointSize, nullptr); break;
    case FO_FORMAT_WEIGHT: pCell->SetFontWeight(record.m_nWeight); break;
    case FO_FORMAT_ITALIC:
        pCell->ReleaseFont();
        pCell->m_bItalic = record.m_bItalic;
        break;
    case FO_FORMAT_UNDERLINE:
        pCell->ReleaseFont();
        pCell->m_bUnderline = record.m_bUnderline;
        break;
    case FO_FORMAT_STRIKEOUT:
        pCell->ReleaseFont();
        pCell->m_bStrikeOut = record.m_bStrikeout;
        break;
    case FO_FORMAT_HORZALIGN: pCell->m_nHorzAlign = record.m_nHorzAlign; break;
    case FO_FORMAT_VERTALIGN: pCell->m_nVertAlign = record.m_nVertAlign; break;
    default: break;
    }
}

BOOL TfmApplyTable(CFODataModel* pModel, CFOPTableShape* pTable, const FOFormatRecord& record)
{
    const std::vector<CFOPTableCell*> cells = pTable->GetSelectedCellList();
    if (cells.empty() || !pModel)
        return FALSE;
    auto pAction = std::make_unique<CFOPTableKeyDataAction>(pModel, pTable);
    for (CFOPTableCell* pCell : cells)
        TfmApplyCell(pCell, record);
    pAction->SetKeyData(pTable->CaptureKeyData());
    if (pModel->GetHistory().DoAction(pAction.get())) {
        pAction.release();
        return TRUE;
    }
    // A refused step leaves the cells as they were; the table gets the shape property instead.
    pTable->ApplyKeyData(pAction->GetKeyDataBefore());
    return FALSE;
}

}  // namespace

float FONextLargerFontSize(float fSize)
{
    if (fSize < FOFontSizeSteps[0])
        return FOFontSizeSteps[0];
    for (int i = 1; i < kTfmStepCount; ++i)
        if (FOFontSizeSteps[i - 1] <= fSize && fSize < FOFontSizeSteps[i])
            return FOFontSizeSteps[i];
    return FOFontSizeSteps[kTfmStepCount - 1];
}

float FONextSmallerFontSize(float fSize)
{
    if (fSize > FOFontSizeSteps[kTfmStepCount - 1])
        return FOFontSizeSteps[kTfmStepCount - 1];
    for (int i = 1; i < kTfmStepCount; ++i)
        if (FOFontSizeSteps[i - 1] < fSize && fSize <= FOFontSizeSteps[i])
            return FOFontSizeSteps[i - 1];
    return FOFontSizeSteps[0];
}

void FOReadShapeFormat(CFODrawShape* pShape, FOFormatRecord& record)
{
    if (!pShape)
        return;
    if (auto* pRich = dynamic_cast<CFOPRichEditShape*>(pShape)) {
        TfmReadRich(pRich, record);
        return;
    }
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape)) {
        const std::vector<CFOPTableCell*> cells = pTable->GetSelectedCellList();
        if (!cells.empty()) {
            TfmReadCell(cells.front(), record);
            return;
        }
    }
    TfmReadProperty(pShape, record);
}

BOOL FOApplyFormatToSpecialShape(CFODataModel* pModel, CFODrawShape* pShape, const FOFormatRecord& record)
{
    if (auto* pRich = dynamic_cast<CFOPRichEditShape*>(pShape))
        return TfmApplyRich(pRich, record);
    if (auto* pTable = dynamic_cast<CFOPTableShape*>(pShape))
        return TfmApplyTable(pModel, pTable, record);
    return FALSE;
}

void FOAddFormatChange(CFOMultiShapePropAction& action, CFOCompList* pShapes, const FOFormatRecord& record)
{
    switch (record.m_nKind) {
    case FO_FORMAT_FACENAME: action.AddListString(pShapes, record.m_strFaceName, P_ID_FONT_FACENAME); break;
    case FO_FORMAT_POINTSIZE: action.AddListFloat(pShapes, record.m_fPointSize, P_ID_FONT_POINTSIZE); break;
    case FO_FORMAT_WEIGHT: action.AddListInt(pShapes, record.m_nWeight, P_ID_FONT_WEIGHT); break;
    case FO_FORMAT_ITALIC: action.AddListBool(pShapes, record.m_bItalic, P_ID_FONT_ITALIC); break;
    case FO_FORMAT_UNDERLINE: action.AddListBool(pShapes, record.m_bUnderline, P_ID_FONT_UNDERLINE); break;
    case FO_FORMAT_STRIKEOUT: action.AddListBool(pShapes, record.m_bStrikeout, P_ID_FONT_STRIKEOUT); break;
    case FO_FORMAT_HORZALIGN: action.AddListInt(pShapes, record.m_nHorzAlign, P_ID_TEXT_HORZ); break;
    case FO_FORMAT_VERTALIGN: action.AddListInt(pShapes, record.m_nVertAlign, P_ID_TEXT_VERT); break;
    default: break;
    }
}
