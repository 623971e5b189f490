/*
 * Turns canvas command ids into message map entries, so that every host class shares one list of
 * rows. A core row names a CFOViewCore member directly as its handler. A host row wraps one of the
 * free functions below in a lambda, which casts the command target to the host class, passes it on
 * as the core and adds the host kind. The functions keep no state of their own; they work on the
 * core and its current page. Commands and updates are separate entries under the same id, so a new
 * command normally needs both.
 */
#pragma once
// The command map of the canvas hosts, one table for all of them: every canvas command id and
// its update go to the core operation of the same meaning. The rows that the hosts answer
// themselves (page setup, master and normal page, the glue and freeform options, the path
// tools, the design-mode updates) are the functions below; the scroll view answers a few ids
// that the window hosts do not (FO_CANVAS_VIEW_ONLY_ROWS).
//
// A host's map includes the rows:
//     BEGIN_MESSAGE_MAP(CMyCanvas, CWnd)
//         FO_CANVAS_COMMAND_ROWS(FOCanvasHostKind::kWindow)
//     END_MESSAGE_MAP()
#include "cmdtarget.h"

// A declaration is enough for the prototypes, which only take references. The row macros name
// CFOViewCore members and convert the host to its core, so a source file that expands them needs
// the full class, from core/foviewcore.h, as well as the host's own definition.
class CFOViewCore;

// The scroll view ends in-place edits and resets the tool when the page changes; the window
// hosts only switch the page and show the tool checks also while disabled.
enum class FOCanvasHostKind { kView, kWindow };

// ---- Host rows
// 57605 Page Setup, 41290 Table, 41300 Setting Key Values, 41339 Property Manager: nothing.
void FOCanvasNoCommand(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// The update of 41058, 41059, 41144-41146 and 41154: the item as the routing found it.
void FOCanvasEmptyUpdate(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// 41267 Master and 41268 Normal, and their check marks.
void FOCanvasMasterPage(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// Ends master, header and footer editing in one go and then applies the page mode again, so it is
// the way back from any of the three. With kView the canvas reset follows as the last step, after
// the page has switched; with kWindow the tool and the focus stay as they were. Without a current
// page nothing happens.
void FOCanvasNormalPage(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// Checked while the current page has a master shape that is being edited. It only sets the check
// and does not enable or disable the item, and it ignores the host kind, so both kinds of host
// show the same mark.
void FOCanvasUpdateMasterPage(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// The exact opposite of the master check, taken from the same test, so one of 41267 and 41268 is
// checked at any time and never both. With no current page the test fails and Normal is the
// checked one.
void FOCanvasUpdateNormalPage(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// 41293 Glue to Aid Line and 41294 Glue to Snap Line: the page's flags; the items stay
// disabled while the kit's glue switch is off.
void FOCanvasGlueLines(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// Enabling needs design mode as well as the glue switch. The check is set independently of that,
// so a page flag that is on stays visible on a disabled item. One function serves both ids and
// reads the id from pCmdUI, which therefore has to carry the id of the item being updated.
void FOCanvasUpdateGlueLines(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// 41295 Freeform drawing: joining the ends of drawn paths.
void FOCanvasFreeform(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// The option lives in the core and not in the page, so it needs no current page to be flipped, but
// the item is enabled only in design mode. This is one of the two updates that read the host kind;
// the other is that of the path tools.
void FOCanvasUpdateFreeform(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// 41321 Path Line and 41322 Path Polygon: the path tool with point editing.
void FOCanvasPathTool(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// The check follows the core's shape type and track mode together, so any code that changes either
// of them also takes the mark off, without telling this function. Both ids share it, and the id in
// pCmdUI decides which mode is expected.
void FOCanvasUpdatePathTool(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// 41266 Automatic Link: enabled exactly when the selection can be linked.
void FOCanvasAutoLink(CFOViewCore& core, UINT nID, FOCanvasHostKind kind);
// Leaves the decision to the core's CanAutoLink and adds no design-mode test of its own, unlike
// the other host updates that enable an item. The item gets no check mark, since the command is an
// action and not a state.
void FOCanvasUpdateAutoLink(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);
// Enabled while the page is in design mode (41270, 41289, 41290, 41319, 41320).
void FOCanvasUpdateDesignMode(CFOViewCore& core, CCmdUI* pCmdUI, FOCanvasHostKind kind);

// ---- Row makers
#define FO_CANVAS_HOST_COMMAND(id, idLast, fn, kind)                                                     \
    {AfxEntryKind::CommandRange, WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), \
     nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {                                            \
         fn(*static_cast<ThisClass*>(t), a.nID, kind);                                                     \
         return TRUE;                                                                                      \
     }},
// The update twin of the macro above. The routing hands over the CCmdUI in pExtra, which is why it
// is cast here and the id is not passed separately. Returning TRUE marks the update as handled,
// even when the function leaves the item alone as FOCanvasEmptyUpdate does. The lambda captures
// nothing, so kind has to be a constant such as FOCanvasHostKind::kView. The comma at the end
// belongs to the entry, so rows follow one another without a separator. For a single id pass it
// twice; 41293 with 41294 makes one entry for two items.
#define FO_CANVAS_HOST_UPDATE(id, idLast, fn, kind)                                                \
    {AfxEntryKind::UpdateRange, WM_COMMAND, CN_UPDATE_COMMAND_UI, static_cast<UINT>(id),          \
     static_cast<UINT>(idLast), nullptr, [](CCmdTarget* t, const AFX_CALLARGS& a) -> BOOL {         \
         fn(*static_cast<ThisClass*>(t), static_cast<CCmdUI*>(a.pExtra), kind);                     \
         return TRUE;                                                                               \
     }},
// A core command table (BOOL fn(UINT)) and its update table for one id.
#define FO_CANVAS_CORE_ROW(id, cmd, upd) \
    ON_COMMAND_EX(id, &CFOViewCore::cmd) \
    ON_UPDATE_COMMAND_UI(id, &CFOViewCore::upd)

// A core command (void fn()) and its update.
#define FO_CANVAS_ROW(id, cmd, upd)         \
    ON_COMMAND(id, &CFOViewCore::cmd)       \
    ON_UPDATE_COMMAND_UI(id, &CFOViewCore::upd)
// The property dialogs share one update, the table-cell commands another.
#define FO_CANVAS_PROPERTY(id, cmd) FO_CANVAS_ROW(id, cmd, OnUpdatePropertyCommand)
// Each table command has its own handler without an id, but the update is common to them all. Do
// not fold these rows into one range: 41333 and 41334 lie between the table ids 41332 and 41335
// and are drawing tools.
#define FO_CANVAS_TABLE(id, cmd) FO_CANVAS_ROW(id, cmd, OnUpdateTableCommand)

// The first of the family macros: one handler and one update serve a whole group of ids.
// FO_CANVAS_EDIT(57634) becomes an ON_COMMAND_EX row for OnEditCommand and an update row for
// OnUpdateEditCommand, both with 57634. The handler receives the id and returns a BOOL; with
// ON_COMMAND_EX, FALSE lets the routing go on to look for another handler. An id added to a family
// must therefore be known to both members, not just listed in the rows.
#define FO_CANVAS_EDIT(id) FO_CANVAS_CORE_ROW(id, OnEditCommand, OnUpdateEditCommand)
// 41337 and 41338 also run OnArrangeCommand, but their update is OnUpdateAdjacent, so they are
// written out near the end of the rows and must not be moved to this macro.
#define FO_CANVAS_ARRANGE(id) FO_CANVAS_CORE_ROW(id, OnArrangeCommand, OnUpdateArrangeCommand)
// Covers grouping and tab order as well as the stacking order, so the ids are scattered between
// 41024 and 41274 and are listed one by one.
#define FO_CANVAS_ORDER(id) FO_CANVAS_CORE_ROW(id, OnOrderCommand, OnUpdateOrderCommand)
// The path tools 41321 and 41322 do not come through here: they have host rows, because their
// check marks depend on the host kind, which a core member is not given.
#define FO_CANVAS_TOOL(id) FO_CANVAS_CORE_ROW(id, OnToolCommand, OnUpdateToolCommand)
// Most of these ids run from 41155 to 41168, but the last ones have a gap: 41296, 41297 and 41299
// are link tools, while 41298 between them belongs to point editing. A range row over them would
// take that command away from its handler.
#define FO_CANVAS_LINK_TOOL(id) FO_CANVAS_CORE_ROW(id, OnLinkToolCommand, OnUpdateLinkToolCommand)
// The glue commands 41293 and 41294 stand in the same section of the rows but not in this family;
// they flip flags of the page through FOCanvasGlueLines.
#define FO_CANVAS_LOCK(id) FO_CANVAS_CORE_ROW(id, OnLockCommand, OnUpdateLockCommand)
// Holds path conversion too. The ids have gaps, for example from 41208 to 41214, and ids in such a
// gap get no row from this family.
#define FO_CANVAS_POINTS(id) FO_CANVAS_CORE_ROW(id, OnPointEditCommand, OnUpdatePointEditCommand)
// Four separate ids, 41120, 41192, 41223 and 41271, share this pair, so the handler can tell the
// modes apart only by the id it receives.
#define FO_CANVAS_MODE(id) FO_CANVAS_CORE_ROW(id, OnHandleModeCommand, OnUpdateHandleModeCommand)
// For view commands whose item has a state to show. 41144 to 41146 and 41154 run the same
// OnViewCommand but take the FO_CANVAS_VIEW_EMPTY form below, which needs the host kind as a
// second argument.
#define FO_CANVAS_VIEW(id) FO_CANVAS_CORE_ROW(id, OnViewCommand, OnUpdateViewCommand)
// The update member is OnUpdateRulerUnit, without the ending that the other families use, so the
// pair cannot be formed from the command's name. The rows are not in numeric order, which does no
// harm: the map is searched by id, and each ruler id occurs once.
#define FO_CANVAS_RULER(id) FO_CANVAS_CORE_ROW(id, OnRulerUnitCommand, OnUpdateRulerUnit)
// A view command whose update leaves the item alone.
#define FO_CANVAS_VIEW_EMPTY(id, kind)       \
    ON_COMMAND_EX(id, &CFOViewCore::OnViewCommand) \
    FO_CANVAS_HOST_UPDATE(id, id, FOCanvasEmptyUpdate, kind)

// ---- The rows every canvas host carries
#define FO_CANVAS_COMMAND_ROWS(kind)                                                                         \
    /* Edit */                                                                                               \
    FO_CANVAS_EDIT(57632) FO_CANVAS_EDIT(57634) FO_CANVAS_EDIT(57635) FO_CANVAS_EDIT(57637)                  \
    ON_COMMAND(57642, &CFOViewCore::OnEditSelectAll) ON_UPDATE_COMMAND_UI(57642, &CFOViewCore::OnUpdateEditSelectAll) \
    FO_CANVAS_ROW(57633, OnEditClearAll, OnUpdateEditClearAll)                                               \
    FO_CANVAS_ROW(57643, OnEditUndo, OnUpdateEditUndo) FO_CANVAS_ROW(57644, OnEditRedo, OnUpdateEditRedo)    \
    FO_CANVAS_HOST_COMMAND(57605, 57605, FOCanvasNoCommand, kind)                                            \
    /* Arrange */                                                                                            \
    FO_CANVAS_ARRANGE(41012) FO_CANVAS_ARRANGE(41013) FO_CANVAS_ARRANGE(41014) FO_CANVAS_ARRANGE(41015)      \
    FO_CANVAS_ARRANGE(41016) FO_CANVAS_ARRANGE(41017) FO_CANVAS_ARRANGE(41018) FO_CANVAS_ARRANGE(41019)      \
    FO_CANVAS_ARRANGE(41020) FO_CANVAS_ARRANGE(41021) FO_CANVAS_ARRANGE(41022) FO_CANVAS_ARRANGE(41023)      \
    FO_CANVAS_ARRANGE(41033) FO_CANVAS_ARRANGE(41089) FO_CANVAS_ARRANGE(41090) FO_CANVAS_ARRANGE(41091)      \
    FO_CANVAS_ARRANGE(41092) FO_CANVAS_ARRANGE(41116) FO_CANVAS_ARRANGE(41117) FO_CANVAS_ARRANGE(41118)      \
    FO_CANVAS_ARRANGE(41119)                                                                                 \
    /* Order, grouping and tab order */                                                                      \
    FO_CANVAS_ORDER(41024) FO_CANVAS_ORDER(41025) FO_CANVAS_ORDER(41026) FO_CANVAS_ORDER(41027)              \
    FO_CANVAS_ORDER(41028) FO_CANVAS_ORDER(41029) FO_CANVAS_ORDER(41034) FO_CANVAS_ORDER(41218)              \
    FO_CANVAS_ORDER(41219) FO_CANVAS_ORDER(41220) FO_CANVAS_ORDER(41224) FO_CANVAS_ORDER(41239)              \
    FO_CANVAS_ORDER(41273) FO_CANVAS_ORDER(41274)                                                            \
    /* Drawing and selection tools */                                                                        \
    FO_CANVAS_TOOL(41036) FO_CANVAS_TOOL(41038) FO_CANVAS_TOOL(41039) FO_CANVAS_TOOL(41056)                  \
    FO_CANVAS_TOOL(41057) FO_CANVAS_TOOL(41070) FO_CANVAS_TOOL(41082) FO_CANVAS_TOOL(41083)                  \
    FO_CANVAS_TOOL(41084) FO_CANVAS_TOOL(41085) FO_CANVAS_TOOL(41086) FO_CANVAS_TOOL(41093)                  \
    FO_CANVAS_TOOL(41094) FO_CANVAS_TOOL(41095) FO_CANVAS_TOOL(41122) FO_CANVAS_TOOL(41138)                  \
    FO_CANVAS_TOOL(41139) FO_CANVAS_TOOL(41140) FO_CANVAS_TOOL(41143) FO_CANVAS_TOOL(41172)                  \
    FO_CANVAS_TOOL(41173) FO_CANVAS_TOOL(41174) FO_CANVAS_TOOL(41179) FO_CANVAS_TOOL(41185)                  \
    FO_CANVAS_TOOL(41186) FO_CANVAS_TOOL(41187) FO_CANVAS_TOOL(41190) FO_CANVAS_TOOL(41191)                  \
    FO_CANVAS_TOOL(41197) FO_CANVAS_TOOL(41229) FO_CANVAS_TOOL(41230) FO_CANVAS_TOOL(41231)                  \
    FO_CANVAS_TOOL(41232) FO_CANVAS_TOOL(41233) FO_CANVAS_TOOL(41234) FO_CANVAS_TOOL(41235)                  \
    FO_CANVAS_TOOL(41236) FO_CANVAS_TOOL(41238) FO_CANVAS_TOOL(41250) FO_CANVAS_TOOL(41288)                  \
    FO_CANVAS_TOOL(41333) FO_CANVAS_TOOL(41334)                                                              \
    FO_CANVAS_LINK_TOOL(41155) FO_CANVAS_LINK_TOOL(41156) FO_CANVAS_LINK_TOOL(41157)                         \
    FO_CANVAS_LINK_TOOL(41158) FO_CANVAS_LINK_TOOL(41159) FO_CANVAS_LINK_TOOL(41160)                         \
    FO_CANVAS_LINK_TOOL(41161) FO_CANVAS_LINK_TOOL(41162) FO_CANVAS_LINK_TOOL(41163)                         \
    FO_CANVAS_LINK_TOOL(41164) FO_CANVAS_LINK_TOOL(41165) FO_CANVAS_LINK_TOOL(41166)                         \
    FO_CANVAS_LINK_TOOL(41167) FO_CANVAS_LINK_TOOL(41168) FO_CANVAS_LINK_TOOL(41248)                         \
    FO_CANVAS_LINK_TOOL(41249) FO_CANVAS_LINK_TOOL(41296) FO_CANVAS_LINK_TOOL(41297)                         \
    FO_CANVAS_LINK_TOOL(41299)                                                                               \
    FO_CANVAS_HOST_COMMAND(41321, 41322, FOCanvasPathTool, kind)                                             \
    FO_CANVAS_HOST_UPDATE(41321, 41322, FOCanvasUpdatePathTool, kind)                                        \
    /* Grid, margins and snap lines */                                                                       \
    FO_CANVAS_ROW(41011, OnGridLine, OnUpdateGridLine)                                                       \
    ON_COMMAND(41058, &CFOViewCore::OnGridProperties) FO_CANVAS_HOST_UPDATE(41058, 41058, FOCanvasEmptyUpdate, kind) \
    FO_CANVAS_ROW(41096, OnMarginLine, OnUpdateMarginLine)                                                   \
    FO_CANVAS_ROW(41188, OnDeleteSnapLine, OnUpdateDeleteSnapLine) FO_CANVAS_ROW(41189, OnSnapLine, OnUpdateSnapLine) \
    FO_CANVAS_ROW(41194, OnLockSnapLine, OnUpdateLockSnapLine)                                               \
    FO_CANVAS_ROW(41195, OnUnlockSnapLine, OnUpdateUnlockSnapLine)                                           \
    /* Snap, glue and lock */                                                                                \
    FO_CANVAS_LOCK(41123) FO_CANVAS_LOCK(41124) FO_CANVAS_LOCK(41141) FO_CANVAS_LOCK(41176)                  \
    FO_CANVAS_LOCK(41225) FO_CANVAS_LOCK(41226) FO_CANVAS_LOCK(41228)                                        \
    FO_CANVAS_HOST_COMMAND(41293, 41294, FOCanvasGlueLines, kind)                                            \
    FO_CANVAS_HOST_UPDATE(41293, 41294, FOCanvasUpdateGlueLines, kind)                                       \
    FO_CANVAS_HOST_COMMAND(41295, 41295, FOCanvasFreeform, kind)                                             \
    FO_CANVAS_HOST_UPDATE(41295, 41295, FOCanvasUpdateFreeform, kind)                                        \
    /* Point editing and path conversion */                                                                  \
    FO_CANVAS_POINTS(41121) FO_CANVAS_POINTS(41200) FO_CANVAS_POINTS(41201) FO_CANVAS_POINTS(41204)          \
    FO_CANVAS_POINTS(41205) FO_CANVAS_POINTS(41206) FO_CANVAS_POINTS(41207) FO_CANVAS_POINTS(41208)          \
    FO_CANVAS_POINTS(41214) FO_CANVAS_POINTS(41215) FO_CANVAS_POINTS(41240) FO_CANVAS_POINTS(41241)          \
    FO_CANVAS_POINTS(41242) FO_CANVAS_POINTS(41243) FO_CANVAS_POINTS(41244) FO_CANVAS_POINTS(41298)          \
    /* Handle modes */                                                                                       \
    FO_CANVAS_MODE(41120) FO_CANVAS_MODE(41192) FO_CANVAS_MODE(41223) FO_CANVAS_MODE(41271)                  \
    /* Page, dialogs and properties */                                                                       \
    ON_COMMAND(41291, &CFOViewCore::OnRerouteAutomatically)                                                  \
    ON_UPDATE_COMMAND_UI(41291, &CFOViewCore::OnUpdateRerouteAutomatically)                                  \
    FO_CANVAS_ROW(41030, OnShapesList, OnUpdateLayerCommand)                                                 \
    FO_CANVAS_PROPERTY(41031, OnCustomProperties) ON_COMMAND(41032, &CFOViewCore::OnFormOptions)             \
    ON_COMMAND(41059, &CFOViewCore::OnExport) FO_CANVAS_HOST_UPDATE(41059, 41059, FOCanvasEmptyUpdate, kind) \
    ON_COMMAND(41113, &CFOViewCore::OnPageNumber)                                                            \
    FO_CANVAS_ROW(41196, OnPositionAndSize, OnUpdatePositionAndSize)                                         \
    FO_CANVAS_PROPERTY(41111, OnLineProperties) FO_CANVAS_PROPERTY(41112, OnFillProperties)                  \
    FO_CANVAS_PROPERTY(41114, OnShadowProperties) FO_CANVAS_PROPERTY(41137, OnEventOptions)                  \
    FO_CANVAS_PROPERTY(41175, OnProtectionProperties) FO_CANVAS_ROW(41287, OnPortProperties, OnUpdatePortProperties) \
    FO_CANVAS_PROPERTY(41098, OnTextProperties) FO_CANVAS_ROW(41115, OnBullets, OnUpdateBullets)             \
    FO_CANVAS_PROPERTY(41198, OnAssignToLayer) FO_CANVAS_ROW(41199, OnLayersProperties, OnUpdateLayerCommand) \
    FO_CANVAS_HOST_COMMAND(41300, 41300, FOCanvasNoCommand, kind)                                            \
    ON_UPDATE_COMMAND_UI(41300, &CFOViewCore::OnUpdatePropertyCommand)                                       \
    FO_CANVAS_HOST_COMMAND(41339, 41339, FOCanvasNoCommand, kind)                                            \
    ON_UPDATE_COMMAND_UI(41339, &CFOViewCore::OnUpdatePropertyManager)                                       \
    /* Table cells */                                                                                        \
    FO_CANVAS_TABLE(41323, OnTableCellFont) FO_CANVAS_TABLE(41324, OnTableCellFill)                          \
    FO_CANVAS_TABLE(41325, OnTableSplitCells) FO_CANVAS_TABLE(41326, OnTableMergeCells)                      \
    FO_CANVAS_TABLE(41327, OnTableInsertRowBefore) FO_CANVAS_TABLE(41328, OnTableInsertRowAfter)             \
    FO_CANVAS_TABLE(41329, OnTableInsertColumnBefore) FO_CANVAS_TABLE(41330, OnTableInsertColumnAfter)       \
    FO_CANVAS_TABLE(41331, OnTableDeleteRows) FO_CANVAS_TABLE(41332, OnTableDeleteColumns)                   \
    FO_CANVAS_TABLE(41335, OnTableCellBorder)                                                                \
    FO_CANVAS_HOST_COMMAND(41267, 41267, FOCanvasMasterPage, kind)                                           \
    FO_CANVAS_HOST_UPDATE(41267, 41267, FOCanvasUpdateMasterPage, kind)                                      \
    FO_CANVAS_HOST_COMMAND(41268, 41268, FOCanvasNormalPage, kind)                                           \
    FO_CANVAS_HOST_UPDATE(41268, 41268, FOCanvasUpdateNormalPage, kind)                                      \
    ON_COMMAND(41270, &CFOViewCore::OnDrawFontwork)                                                          \
    FO_CANVAS_HOST_UPDATE(41270, 41270, FOCanvasUpdateDesignMode, kind)                                      \
    ON_COMMAND(41289, &CFOViewCore::OnInsertTable)                                                           \
    FO_CANVAS_HOST_UPDATE(41289, 41289, FOCanvasUpdateDesignMode, kind)                                      \
    /* View, zoom and files */                                                                               \
    FO_CANVAS_VIEW(41125) FO_CANVAS_VIEW(41126) FO_CANVAS_VIEW(41127) FO_CANVAS_VIEW(41128)                  \
    FO_CANVAS_VIEW(41129) FO_CANVAS_VIEW(41132) FO_CANVAS_VIEW(41133) FO_CANVAS_VIEW_EMPTY(41144, kind)      \
    FO_CANVAS_VIEW_EMPTY(41145, kind) FO_CANVAS_VIEW_EMPTY(41146, kind) FO_CANVAS_VIEW(41147)                \
    FO_CANVAS_VIEW(41148) FO_CANVAS_VIEW(41151) FO_CANVAS_VIEW(41152) FO_CANVAS_VIEW_EMPTY(41154, kind)      \
    FO_CANVAS_VIEW(41265) FO_CANVAS_VIEW(41269)                                                              \
    FO_CANVAS_RULER(41341) FO_CANVAS_RULER(41180) FO_CANVAS_RULER(41251) FO_CANVAS_RULER(41183)              \
    FO_CANVAS_RULER(41181) FO_CANVAS_RULER(41252)                                                            \
    FO_CANVAS_HOST_COMMAND(41266, 41266, FOCanvasAutoLink, kind)                                             \
    FO_CANVAS_HOST_UPDATE(41266, 41266, FOCanvasUpdateAutoLink, kind)                                        \
    ON_COMMAND_EX(41337, &CFOViewCore::OnArrangeCommand)                                                     \
    ON_UPDATE_COMMAND_UI(41337, &CFOViewCore::OnUpdateAdjacent)                                              \
    ON_COMMAND_EX(41338, &CFOViewCore::OnArrangeCommand)                                                     \
    ON_UPDATE_COMMAND_UI(41338, &CFOViewCore::OnUpdateAdjacent)                                              \
    /* Status-bar panes */                                                                                   \
    ON_UPDATE_COMMAND_UI(41130, &CFOViewCore::OnUpdatePaneText)                                              \
    ON_UPDATE_COMMAND_UI(41000, &CFOViewCore::OnUpdatePanePosition)                                          \
    ON_UPDATE_COMMAND_UI(41001, &CFOViewCore::OnUpdatePaneSize)                                              \
    /* The items of drop-down menu shapes */                                                                 \
    ON_COMMAND_RANGE(30999, 31100, &CFOViewCore::OnMenuShapeCommand)

// ---- The rows only the scroll view carries (its print commands come with the view's own map)
#define FO_CANVAS_VIEW_ONLY_ROWS(kind)                                \
    FO_CANVAS_HOST_COMMAND(41290, 41290, FOCanvasNoCommand, kind)     \
    FO_CANVAS_HOST_UPDATE(41290, 41290, FOCanvasUpdateDesignMode, kind) \
    FO_CANVAS_HOST_UPDATE(41319, 41320, FOCanvasUpdateDesignMode, kind)
