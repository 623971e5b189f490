// The cell commands of the single selected table: rows and columns inserted or deleted around
// the selected cells, merging and splitting, and the fill, font and border dialogs. Each is one
// undoable step that keeps the table's whole content before and after.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/fotableaction.h"
#include "cmdtarget.h"
#include "core/fopropdialogrunner.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"
#include "winapp.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Icon ids of the cell commands; the command ids map onto them.
enum : int {
    // RunTableCellCommand switches on these ids twice, first to check and ask, then to change the
    // table. A new id needs a case in both: one the first switch does not know returns before
    // anything happens.
    kTbcRowBefore = 31005,
    kTbcRowAfter = 31006,
    kTbcColumnBefore = 31007,
    kTbcColumnAfter = 31008,
    kTbcDeleteRows = 31009,
    kTbcDeleteColumns = 31010,
    kTbcMerge = 31011,
    kTbcSplit = 31012,
    kTbcFill = 31013,
    kTbcFont = 31014,
    kTbcBorder = 31020,
};

// InsertColumn receives this width for the columns added here, whatever the neighbouring columns
// measure.
constexpr double kTbcNewColumnWidth = 60.0;
// String resource of the message shown for a refused merge; a literal text stands in when it
// cannot be loaded.
constexpr UINT kTbcMergeRefusedId = 29410;

// Counts a span of zero or less as one cell, so that an end computed as start + span - 1 never
// lies before the start: row 4 with span 0 gives 4 + 1 - 1 = 4.
int TbcSpan(int nSpan) { return std::max(1, nSpan); }

// The distinct rows (columns) of the cells, ascending.
std::vector<int> TbcDistinct(const std::vector<CFOPTableCell*>& cells, BOOL bRows)
{
    std::vector<int> v;
    for (const CFOPTableCell* p : cells)
        v.push_back(bRows ? p->m_nRow : p->m_nCol);
    // Sorting has to come first because std::unique drops only equal neighbours: rows 3, 1, 3
    // become 1, 3, 3 and then 1, 3. No cells give an empty vector, and the delete loops then do
    // nothing.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// A column whose first-row cell heads a horizontal merge takes no new column beside it.
BOOL TbcColumnIsMergeHead(CFOPTableShape* pTable, int nCol)
{
    // Only the cell in row 0 is asked. A missing cell, or a merge that runs down a single column
    // (column span 1), does not block the insertion.
    const CFOPTableCell* p = pTable->GetCell(0, nCol);
    return p && p->m_bMerged && p->m_nColSpan != 1;
}

// Compares addresses and never reads through pCell, so it can be asked about a cell that an
// earlier split has already removed.
BOOL TbcStillInTable(CFOPTableShape* pTable, const CFOPTableCell* pCell)
{
    const std::vector<CFOPTableCell*> all = pTable->GetAllCells();
    return std::find(all.begin(), all.end(), pCell) != all.end();
}

// The border line of a side of the cell border dialog (0 left, 1 top, 2 right, 3 bottom).
FOPCellBorderLine& TbcSide(CFOPTableCell* pCell, int nSide)
{
    // The cell must have a frame. The result refers to the line inside that frame, so callers
    // change the cell by writing through it; any side other than 0, 1 or 2 means the bottom line.
    FOPCellFrame* pFrame = pCell->GetFrame();
    switch (nSide) {
    case 0: return pFrame->m_LeftLine;
    case 1: return pFrame->m_TopLine;
    case 2: return pFrame->m_RightLine;
    default: return pFrame->m_BottomLine;
    }
}

// The value of the key differs from the one the dialog was opened with.
BOOL TbcChanged(const FOPropDialogRun& run, int nKey)
{
    // Meaningful only after the dialog has closed. The dialog shows the first cell's values, so
    // writing a value the user left alone would copy it onto the other selected cells; the callers
    // use this test to avoid that.
    const std::vector<int> keys = run.GetChangedKeys();
    return std::find(keys.begin(), keys.end(), nKey) != keys.end();
}

// Runs the dialog kind over the run; TRUE after OK with a change.
BOOL TbcRunDialog(CFOViewCore& core, int nKind, FOPropDialogRun& run)
{
    // The caller fills the values and the initial copy beforehand; only the surroundings of the
    // dialog are set here. OK without a change counts like Cancel, which keeps empty steps out of
    // the history.
    run.pParent = core.GetCanvasWnd();
    run.pView = &core;
    run.pModel = core.GetCurrentModel();
    return FORunPropDialog(nKind, run) == IDOK && run.bChanged;
}

}  // namespace

CFOPTableShape* CFOViewCore::GetSelectedTable()
{
    // Gives nullptr for an empty selection, for several shapes and for a single shape that is no
    // table, so callers need just one test.
    return GetSelectionCount() == 1 ? dynamic_cast<CFOPTableShape*>(GetFirstSelected()) : nullptr;
}

CFOPTableKeyDataAction* CFOViewCore::NewTableKeyDataAction(CFOPTableShape* pTable)
{
    // Must be created before the table is touched, because its before-state is what a refused step
    // is restored from. The caller owns the action until the history accepts it.
    return new CFOPTableKeyDataAction(m_pModel, pTable);
}

// Works in two passes. The first switch settles everything that can stop the command, while there
// is nothing to clean up; the second changes the table directly. The action is created between
// them and then receives the resulting content, so the history records a change that has already
// been made.
void CFOViewCore::RunTableCellCommand(int nIconId, BOOL bByCommand)
{
    CFOPTableShape* pTable = GetSelectedTable();
    if (!pTable || !m_pModel)
        return;
    // Taken once and used for the whole command. An empty list is allowed: row and column
    // insertion then append at the end, deletion removes nothing, and the three dialog commands
    // return.
    const std::vector<CFOPTableCell*> cells = pTable->GetSelectedCellList();
    FOPropDialogRun run;
    int nFlag = 0;

    // The tests before anything is recorded: the merge guard and the dialogs.
    switch (nIconId) {
    case kTbcRowBefore:
    case kTbcRowAfter:
    case kTbcColumnBefore:
    case kTbcColumnAfter:
    case kTbcDeleteRows:
    // Only the row and column commands can pass a flag of 1 to the action; the others leave it at
    // 0 whatever bByCommand says.
    case kTbcDeleteColumns: nFlag = bByCommand ? 1 : 0; break;
    case kTbcMerge:
        // The icon and the command id refuse the same cells.
        for (const CFOPTableCell* p : cells)
                if (p->m_nColSpan > 1000) {
                    // One cell with a column span above 1000 refuses the merge for the whole
                    // selection; a span of exactly 1000 still passes. No action exists yet, so
                    // returning leaves nothing to undo.
                    CString strText;
                    if (!strText.LoadString(kTbcMergeRefusedId))
                        strText = u"System cann't merge these table cells.";
                    AfxMessageBox(strText.GetString(), MB_ICONINFORMATION);
                    return;
                }
        break;
    case kTbcSplit: break;
    case kTbcFill: {
        if (cells.empty())
            return;
        // The first cell of the list supplies the values shown for the entire selection.
        const CFOPTableCell* pFirst = cells.front();
        run.values.SetColor(P_ID_BK_COLOR, pFirst->m_crFill);
        run.values.SetColor(P_ID_PATTERNCOLOR, pFirst->m_crPattern);
        run.values.SetInt(P_ID_BURSHTYPE, pFirst->m_nFillType);
        // Copied after the last value is set and before the dialog opens, as the base that changes
        // are measured against. A value added after this copy would look like a change made by the
        // user.
        run.initial = run.values;
        if (!TbcRunDialog(*this, FO_PROPDLG_FILL, run))
            return;
        break;
    }
    case kTbcFont: {
        if (cells.empty())
            return;
        const CFOPTableCell* pFirst = cells.front();
        run.values.SetString(P_ID_FONT_FACENAME, pFirst->m_strFaceName);
        run.values.SetBool(P_ID_FONT_VERTICAL, pFirst->m_bVerticalFont);
        run.values.SetInt(P_ID_FONT_HEIGHT, pFirst->m_nFontHeight);
        run.values.SetFloat(P_ID_FONT_POINTSIZE, pFirst->m_fPointSize);
        run.values.SetInt(P_ID_FONT_WEIGHT, pFirst->m_nWeight);
        run.values.SetBool(P_ID_FONT_ITALIC, pFirst->m_bItalic);
        run.values.SetBool(P_ID_FONT_UNDERLINE, pFirst->m_bUnderline);
        run.values.SetBool(P_ID_FONT_STRIKEOUT, pFirst->m_bStrikeOut);
        run.values.SetColor(P_ID_FONT_COLOR, pFirst->m_crText);
        run.values.SetInt(P_ID_TEXT_HORZ, pFirst->m_nHorzAlign);
        run.values.SetInt(P_ID_TEXT_VERT, pFirst->m_nVertAlign);
        run.values.SetBool(P_ID_TEXT_MULTILINE, pFirst->m_bWordWrap);
        run.initial = run.values;
        if (!TbcRunDialog(*this, FO_PROPDLG_TEXT, run))
            return;
        break;
    }
    case kTbcBorder: {
        if (cells.empty())
            return;
        CFOPTableCell* pFirst = cells.front();
        // Every side has a style key and a width key of its own, eight values in all, so the sides
        // can be changed independently.
        for (int i = 0; i < 4; ++i) {
            run.values.SetInt(FOBorderStyleKey(i), TbcSide(pFirst, i).m_nStyle);
            run.values.SetInt(FOBorderWidthKey(i), TbcSide(pFirst, i).m_nWidth);
        }
        run.initial = run.values;
        if (!TbcRunDialog(*this, FO_PROPDLG_CELLBORDER, run))
            return;
        break;
    }
    default: return;
    }

    // Created only after the last dialog has been confirmed. From here on the command runs through
    // to DoAction, and the table must not change before this point.
    CFOPTableKeyDataAction* pAction = NewTableKeyDataAction(pTable);
    if (!pAction)
        return;
    // The bounds before the change, with 22 added below: a bottom of 200 becomes 222. The same
    // rectangle is repainted if the step is refused.
    CRect rcUpdate = pTable->GetNormalRect();
    rcUpdate.bottom += 22;
    pAction->SetUpdateRect(rcUpdate);
    pAction->SetFlag(nFlag);

    switch (nIconId) {
    case kTbcRowBefore:
        // Inserting at the index of the topmost selected row puts the new row in its place;
        // without selected cells the row count is the index just behind the last row.
        pTable->InsertRow(cells.empty() ? pTable->GetRowCount() : pTable->GetTopmostCell(cells)->m_nRow);
        break;
    case kTbcRowAfter:
        pTable->InsertRow(cells.empty() ? pTable->GetRowCount() : pTable->GetBottommostCell(cells)->m_nRow + 1);
        break;
    case kTbcColumnBefore:
    case kTbcColumnAfter:
        if (cells.empty()) {
            pTable->InsertColumn(pTable->GetColumnCount(), kTbcNewColumnWidth);
        } else {
            const BOOL bBefore = nIconId == kTbcColumnBefore;
            // Before takes the leftmost selected column itself, after takes the rightmost plus
            // one: cells in columns 2 to 4 insert at 2 or at 5.
            const int nCol = bBefore ? pTable->GetLeftmostCell(cells)->m_nCol : pTable->GetRightmostCell(cells)->m_nCol;
            if (!TbcColumnIsMergeHead(pTable, nCol))
                pTable->InsertColumn(bBefore ? nCol : nCol + 1, kTbcNewColumnWidth);
        }
        break;
    case kTbcDeleteRows: {
        const std::vector<int> rows = TbcDistinct(cells, TRUE);
        // Runs from the highest row down because each removal shifts the rows below it. With rows
        // 1 and 3 selected, removing 1 first would turn row 3 into row 2, and index 3 would then
        // hit another row.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            // Lives only for this one call; undo works from the content held by the action, not
            // from this record.
            FOPTableRowRecord record;
            pTable->RemoveRow(*it, &record, TRUE);
        }
        break;
    }
    case kTbcDeleteColumns: {
        // Duplicates must be gone here: two selected cells of one column would otherwise also
        // remove the column that moves into its place. The order is again from the highest index
        // down.
        const std::vector<int> columns = TbcDistinct(cells, FALSE);
        for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
            FOPTableCellBuffer buffer;
            pTable->RemoveColumn(*it, &buffer);
        }
        break;
    }
    case kTbcMerge: {
        // The start values are inverted so that the first cell replaces them. Spans count towards
        // the far edge: cells at row 1, column 1 and at row 2, column 3 with a column span of 2
        // give c2 = 3 + 2 - 1 = 4, and the call is MergeCells(1, 1, 4, 2), columns before rows.
        int r1 = 10000, c1 = 10000, r2 = 0, c2 = 0;
        for (const CFOPTableCell* p : cells) {
            r1 = std::min(r1, p->m_nRow);
            c1 = std::min(c1, p->m_nCol);
            r2 = std::max(r2, p->m_nRow + TbcSpan(p->m_nRowSpan) - 1);
            c2 = std::max(c2, p->m_nCol + TbcSpan(p->m_nColSpan) - 1);
        }
        pTable->MergeCells(c1, r1, c2, r2);
        break;
    }
    case kTbcSplit:
        // A split moves the cells after it: each cell is split where it stands at its turn.
        for (CFOPTableCell* p : cells) {
            // Splitting one cell may take another selected one out of the table; its pointer must
            // not be used any more, so it is skipped.
            if (!TbcStillInTable(pTable, p))
                continue;
            FOPTableSplitRequest request;
            // Each cell is divided into two columns and stays one row high.
            request.nRows = 1;
            request.nColumns = 2;
            request.nRow = static_cast<unsigned int>(p->m_nRow);
            request.nColumn = static_cast<unsigned int>(p->m_nCol);
            pTable->SplitCell(request);
        }
        break;
    case kTbcFill: {
        // Worked out once before the loop, since each TbcChanged call fetches the list of changed
        // keys again.
        const BOOL bBack = TbcChanged(run, P_ID_BK_COLOR), bPattern = TbcChanged(run, P_ID_PATTERNCOLOR);
        const BOOL bType = TbcChanged(run, P_ID_BURSHTYPE);
        for (CFOPTableCell* p : cells) {
            if (bBack) {
                // The colour fields are written directly, so the brush belonging to the old colour
                // has to be released along with them.
                p->ReleaseBrush();
                p->m_crFill = run.values.GetColor(P_ID_BK_COLOR);
            }
            if (bPattern) {
                p->ReleaseBrush();
                p->m_crPattern = run.values.GetColor(P_ID_PATTERNCOLOR);
            }
            if (bType)
                p->SetFillType(run.values.GetInt(P_ID_BURSHTYPE));
        }
        break;
    }
    case kTbcFont: {
        // Face, vertical flag, italic, underline, strikeout and weight go to every cell, changed
        // or not, so the cells end up alike in these. Point size, colour, alignment and wrapping
        // are written only when changed and may go on differing from cell to cell.
        const CString strFace = run.values.GetString(P_ID_FONT_FACENAME);
        const BOOL bVertical = run.values.GetBool(P_ID_FONT_VERTICAL);
        const float fPointSize = run.values.GetFloat(P_ID_FONT_POINTSIZE);
        // The fallback of 400 is the normal weight of Windows fonts.
        const int nWeight = run.values.GetInt(P_ID_FONT_WEIGHT, 400);
        FOCanvasClientDC dc(this, TRUE);
        for (CFOPTableCell* p : cells) {
            p->SetFontName(strFace.GetString());
            p->SetFontFlags(bVertical);
            if (TbcChanged(run, P_ID_FONT_POINTSIZE))
                p->SetFontPointSize(&fPointSize, dc.Get());
            // The style flags are plain fields, so the font is released by hand around these
            // writes; one built with the old flags must not be kept.
            p->ReleaseFont();
            p->m_bItalic = run.values.GetBool(P_ID_FONT_ITALIC);
            p->ReleaseFont();
            p->m_bUnderline = run.values.GetBool(P_ID_FONT_UNDERLINE);
            p->ReleaseFont();
            p->m_bStrikeOut = run.values.GetBool(P_ID_FONT_STRIKEOUT);
            if (TbcChanged(run, P_ID_FONT_COLOR))
                p->SetTextColor(run.values.GetColor(P_ID_FONT_COLOR));
            p->SetFontWeight(nWeight);
            if (TbcChanged(run, P_ID_TEXT_HORZ))
                p->m_nHorzAlign = run.values.GetInt(P_ID_TEXT_HORZ);
            if (TbcChanged(run, P_ID_TEXT_VERT))
                p->m_nVertAlign = run.values.GetInt(P_ID_TEXT_VERT);
            if (TbcChanged(run, P_ID_TEXT_MULTILINE))
                p->m_bWordWrap = run.values.GetBool(P_ID_TEXT_MULTILINE);
        }
        break;
    }
    case kTbcBorder:
        for (int i = 0; i < 4; ++i) {
            // Style and width are tested separately for each side. Changing just the width of the
            // top line leaves its style, and the other three sides, as they are in each cell.
            const BOOL bStyle = TbcChanged(run, FOBorderStyleKey(i)), bWidth = TbcChanged(run, FOBorderWidthKey(i));
            const int nStyle = run.values.GetInt(FOBorderStyleKey(i)), nWidth = run.values.GetInt(FOBorderWidthKey(i));
            for (CFOPTableCell* p : cells) {
                if (bStyle)
                    TbcSide(p, i).SetStyle(nStyle);
                if (bWidth)
                    TbcSide(p, i).SetWidth(nWidth);
            }
        }
        break;
    default: break;
    }

    // Must follow the change: captured earlier, the after-state would equal the before-state and
    // the step would hold no change.
    pAction->SetKeyData(pTable->CaptureKeyData());
    // The result decides who owns the action: once accepted it belongs to the history, otherwise
    // it is deleted below.
    if (!m_pModel->GetHistory().DoAction(pAction, 1)) {
        // The change was made on the table itself: a refused step takes it back.
        pTable->ApplyKeyData(pAction->GetKeyDataBefore());
        // Deleted only after ApplyKeyData has read the before-state out of it.
        delete pAction;
        InvalidateShapeRect(rcUpdate);
    }
}

// The handlers pass TRUE for bByCommand, which matters for the row and column commands alone.
void CFOViewCore::OnTableInsertRowBefore() { RunTableCellCommand(kTbcRowBefore, TRUE); }
void CFOViewCore::OnTableInsertRowAfter() { RunTableCellCommand(kTbcRowAfter, TRUE); }
void CFOViewCore::OnTableInsertColumnBefore() { RunTableCellCommand(kTbcColumnBefore, TRUE); }
void CFOViewCore::OnTableInsertColumnAfter() { RunTableCellCommand(kTbcColumnAfter, TRUE); }
void CFOViewCore::OnTableDeleteRows() { RunTableCellCommand(kTbcDeleteRows, TRUE); }
void CFOViewCore::OnTableDeleteColumns() { RunTableCellCommand(kTbcDeleteColumns, TRUE); }
void CFOViewCore::OnTableMergeCells() { RunTableCellCommand(kTbcMerge, TRUE); }
void CFOViewCore::OnTableSplitCells() { RunTableCellCommand(kTbcSplit, TRUE); }
void CFOViewCore::OnTableCellFill() { RunTableCellCommand(kTbcFill, TRUE); }
void CFOViewCore::OnTableCellFont() { RunTableCellCommand(kTbcFont, TRUE); }
void CFOViewCore::OnTableCellBorder() { RunTableCellCommand(kTbcBorder, TRUE); }

void CFOViewCore::OnUpdateTableCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    CFOPTableShape* pTable = GetSelectedTable();
    // An active cell is enough even with no cell selected, so RunTableCellCommand has to cope with
    // an empty cell list.
    pCmdUI->Enable(m_pModel && m_pModel->IsDesignMode() && pTable &&
                   (!pTable->GetSelectedCellList().empty() || pTable->GetActiveCell()));
}
