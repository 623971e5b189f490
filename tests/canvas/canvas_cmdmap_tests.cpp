// The canvas command map shared by the scroll view, the window host and the view with own
// bars: which ids each host answers, the rows the hosts answer themselves, and that no command
// leaves a change behind that one undo does not take back.
#include "canvas_view_support.h"

#include "action/foactionhistory.h"
#include "action/foactionhooks.h"
#include "archive.h"
#include "cmdtarget.h"
#include "file.h"
#include "lines/fopathshape.h"
#include "page/fobandshape.h"
#include "ports/foportshape.h"
#include "property/foregistry.h"
#include "support/fopcontainer.h"
#include "shape/fodrawportsshape.h"
#include "uiscript.h"
#include "uitypes.h"
#include "view/foextview.h"
#include "view/fopdrawwnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a host's map holds for an id: a handler or none; an update that acts, leaves the item
// alone, or none.
enum class CmCmd { kYes, kNo };
// Both kEmpty and kNone leave the menu item as it was. The difference is in the routing: with
// kEmpty a handler is found and OnCmdMsg returns TRUE, with kNone nothing answers.
enum class CmUpd { kYes, kEmpty, kNone };

// A run of ids with the same answers. Both ends are included, so {57607, 57609} stands for three
// ids and a single id is written with nFirst equal to nLast.
struct CmRow {
    UINT nFirst, nLast;
    CmCmd cmd;
    CmUpd upd;
    // When set, the other hosts must have neither a command nor an update handler for the ids,
    // whatever cmd and upd say.
    bool bViewOnly;  // answered by the scroll view alone
};

// One-letter names keep the table readable as columns: Y and N go in the command column, U, E and
// X in the update column.
constexpr CmCmd Y = CmCmd::kYes, N = CmCmd::kNo;
constexpr CmUpd U = CmUpd::kYes, E = CmUpd::kEmpty, X = CmUpd::kNone;

// Every id of the canvas's command list.
const CmRow kCmRows[] = {
    // Edit and history
    {57632, 57632, Y, U, false}, {57633, 57633, Y, U, false}, {57634, 57635, Y, U, false},
    {57637, 57637, Y, U, false}, {57642, 57642, Y, U, false}, {57643, 57644, Y, U, false},
    // Printing
    {57605, 57605, Y, X, false}, {57607, 57609, Y, X, true},
    // Arrange
    {41012, 41023, Y, U, false}, {41033, 41033, Y, U, false}, {41089, 41092, Y, U, false},
    {41116, 41119, Y, U, false},
    // Order, grouping and tab order
    {41024, 41029, Y, U, false}, {41034, 41034, Y, U, false}, {41218, 41220, Y, U, false},
    {41224, 41224, Y, U, false}, {41239, 41239, Y, U, false}, {41273, 41274, Y, U, false},
    // Drawing and selection tools, links
    {41036, 41036, Y, U, false}, {41038, 41039, Y, U, false}, {41056, 41057, Y, U, false},
    {41070, 41070, Y, U, false}, {41082, 41086, Y, U, false}, {41093, 41095, Y, U, false},
    {41122, 41122, Y, U, false}, {41138, 41140, Y, U, false}, {41143, 41143, Y, U, false},
    {41155, 41168, Y, U, false}, {41172, 41174, Y, U, false}, {41179, 41179, Y, U, false},
    {41185, 41187, Y, U, false}, {41190, 41191, Y, U, false}, {41197, 41197, Y, U, false},
    {41229, 41236, Y, U, false}, {41238, 41238, Y, U, false}, {41248, 41250, Y, U, false},
    {41288, 41288, Y, U, false}, {41296, 41297, Y, U, false}, {41299, 41299, Y, U, false},
    {41333, 41334, Y, U, false}, {41321, 41322, Y, U, false},
    // Grid, margins and snap lines
    {41011, 41011, Y, U, false}, {41058, 41058, Y, E, false}, {41096, 41096, Y, U, false},
    {41188, 41189, Y, U, false}, {41194, 41195, Y, U, false},
    // Snap, glue and lock
    {41123, 41124, Y, U, false}, {41141, 41141, Y, U, false}, {41176, 41176, Y, U, false},
    {41225, 41226, Y, U, false}, {41228, 41228, Y, U, false}, {41293, 41295, Y, U, false},
    // Point editing and path conversion; handle modes
    {41121, 41121, Y, U, false}, {41200, 41201, Y, U, false}, {41204, 41208, Y, U, false},
    {41214, 41215, Y, U, false}, {41240, 41244, Y, U, false}, {41298, 41298, Y, U, false},
    {41120, 41120, Y, U, false}, {41192, 41192, Y, U, false}, {41223, 41223, Y, U, false},
    {41271, 41271, Y, U, false},
    // Page, dialogs and properties
    {41030, 41031, Y, U, false}, {41032, 41032, Y, X, false}, {41059, 41059, Y, E, false},
    {41098, 41098, Y, U, false}, {41111, 41112, Y, U, false}, {41113, 41113, Y, X, false},
    {41114, 41115, Y, U, false}, {41137, 41137, Y, U, false}, {41175, 41175, Y, U, false},
    {41196, 41196, Y, U, false}, {41198, 41199, Y, U, false}, {41287, 41287, Y, U, false},
    {41291, 41291, Y, U, false}, {41323, 41332, Y, U, false}, {41335, 41335, Y, U, false},
    {41300, 41300, Y, U, false}, {41339, 41339, Y, U, false},
    // View, zoom and files; ruler units; alignment helpers
    {41125, 41129, Y, U, false}, {41132, 41133, Y, U, false}, {41144, 41146, Y, E, false},
    {41147, 41148, Y, U, false}, {41151, 41152, Y, U, false}, {41154, 41154, Y, E, false},
    {41265, 41265, Y, U, false}, {41269, 41269, Y, U, false}, {41341, 41341, Y, U, false},
    {41180, 41181, Y, U, false}, {41183, 41183, Y, U, false}, {41251, 41252, Y, U, false},
    {41266, 41266, Y, U, false}, {41337, 41338, Y, U, false},
    // Status-bar panes
    {41130, 41130, N, U, false}, {41000, 41001, N, U, false},
    // Ranges: drop-down menu shapes, OLE verbs
    {30999, 31100, Y, X, false}, {54573, 54588, Y, X, true},
    // Host rows
    {41267, 41268, Y, U, false}, {41270, 41270, Y, U, false}, {41289, 41289, Y, U, false},
    {41290, 41290, Y, U, true}, {41309, 41320, Y, U, true},
};

// Passing a handler info asks the MFC-style routing only whether a handler exists. The handler is
// not called, so even a command that would edit the page can be looked up without changing it.
bool CmHasCommand(CCmdTarget& target, UINT nID)
{
    AFX_CMDHANDLERINFO info;
    return target.OnCmdMsg(nID, CN_COMMAND, nullptr, &info) != FALSE;
}

// The same lookup for updates. The item is filled in with the id, but the handler info keeps the
// handler from running on it.
bool CmHasUpdate(CCmdTarget& target, UINT nID)
{
    CCmdUI ui;
    ui.m_nID = nID;
    AFX_CMDHANDLERINFO info;
    return target.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, &info) != FALSE;
}

// The item after the target's update handler ran.
CCmdUI CmRunUpdate(CCmdTarget& target, UINT nID)
{
    // A new item for each call, so what the caller reads was set by this one handler. If nothing
    // answers, the item comes back with its initial values, since the result of OnCmdMsg is not
    // looked at.
    CCmdUI ui;
    ui.m_nID = nID;
    target.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui;
}

// Without a handler info the handler really runs. The result says that the command was taken, not
// that it changed anything.
BOOL CmRunCommand(CCmdTarget& target, UINT nID) { return target.OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }

// A window host that keeps the cursors it was given.
class CmWnd : public CFOPDrawWnd {
public:
    // Canvas and system cursors go into the same list, so it shows the order of all changes but
    // not which kind each was. The base class is not called.
    void SetCanvasCursor(int nCursorId) override { cursors.push_back(nCursorId); }
    void SetStandardCursor(int nSystemCursorId) override { cursors.push_back(nSystemCursorId); }
    std::vector<int> cursors;
};

// The scroll view with the same recording as CmWnd.
class CmView : public CFODrawView {
public:
    void SetCanvasCursor(int nCursorId) override { cursors.push_back(nCursorId); }
    void SetStandardCursor(int nSystemCursorId) override { cursors.push_back(nSystemCursorId); }
    std::vector<int> cursors;
};

// A page of different shapes, all selected.
void CmFillMixed(CFODataModel& page, CFOViewCore& core);

// The three hosts without windows, on one page.
struct CmHosts {
    // The page is made in the initializer list, before the hosts, because the body lays out all
    // three on it.
    CmHosts() : pPage(MakePage(1000, 800))
    {
        // Has to come before the first call of Cores(), which hands out pExt.get() and whose
        // pointers the loop dereferences.
        pExt = std::make_unique<CFOExtView>();
        for (CFOViewCore* pCore : Cores())
            LayOut(*pCore, pPage.get(), 800, 600);
    }
    // Takes the page away from every host while all of them still exist. Afterwards the members go
    // in reverse order: pExt, wnd, view and last pPage, so the page outlives its hosts.
    ~CmHosts()
    {
        for (CFOViewCore* pCore : Cores())
            pCore->AttachModel(nullptr);
    }
    std::vector<CFOViewCore*> Cores() { return {&view, &wnd, pExt.get()}; }
    // target and core point to the same object, seen once as the receiver of commands and once as
    // the holder of selection and tool state.
    struct Host {
        const char* name;
        CCmdTarget* target;
        CFOViewCore* core;
        bool bView;
    };
    // The list is built anew on each call, but its pointers lead into this object and stay good as
    // long as it lives.
    std::vector<Host> All() { return {{"view", &view, &view, true}, {"window", &wnd, &wnd, false}, {"ext view", pExt.get(), pExt.get(), false}}; }

    // Declared first so that it is destroyed last; keep it above the hosts.
    std::unique_ptr<CFODataModel> pPage;
    CmView view;
    CmWnd wnd;
    std::unique_ptr<CFOExtView> pExt;
};

TEST(CanvasCommandMap, EveryListedIdHasItsRowsAndHostOnlyIdsStayWithTheView)
{
    // One page is enough for all hosts and ids here, because commands are only looked up and never
    // run; only update handlers are called.
    CmHosts hosts;
    CmFillMixed(*hosts.pPage, hosts.view);
    for (const CmHosts::Host& host : hosts.All())
        for (const CmRow& row : kCmRows)
            for (UINT nID = row.nFirst; nID <= row.nLast; ++nID) {
                SCOPED_TRACE(testing::Message() << host.name << " id " << nID);
                if (row.bViewOnly && !host.bView) {
                    EXPECT_FALSE(CmHasCommand(*host.target, nID));
                    EXPECT_FALSE(CmHasUpdate(*host.target, nID));
                    continue;
                }
                EXPECT_EQ(CmHasCommand(*host.target, nID), row.cmd == CmCmd::kYes);
                EXPECT_EQ(CmHasUpdate(*host.target, nID), row.upd != CmUpd::kNone);
                // No result is checked, as it depends on the state of page and selection. The call
                // shows that the handler can run on each host.
                if (row.upd == CmUpd::kYes)
                    CmRunUpdate(*host.target, nID);
                if (row.upd == CmUpd::kEmpty) {
                    // The item must still hold its initial values: no enable call made, check 0
                    // and no text set.
                    const CCmdUI ui = CmRunUpdate(*host.target, nID);
                    EXPECT_FALSE(ui.m_bEnableChanged);
                    EXPECT_EQ(ui.m_nCheck, 0);
                    EXPECT_FALSE(ui.m_bTextSet);
                }
            }
}

// ---------------------------------------------------------------------------------------
// Every command and one undo

// The page's shapes in their order, each written with the property objects it uses: equal
// shapes give equal bytes whichever property objects they share.
std::vector<BYTE> CmShapeBytes(CFODataModel& page)
{
    // The file stands outside the inner block so that the archive is gone before the buffer is
    // taken from it.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        for (int i = 0; i < page.GetShapeCount(); ++i) {
            // A container with a single shape, so the save is prepared for this shape alone and
            // not for the page as a whole.
            FOPContainer one;
            one.Append(page.GetShapeAt(i));
            // Lives for one turn of the loop, so every shape is written under a scope of its own.
            PropertyPoolScope scope(FALSE);
            const int bWithPool = 1;
            page.PrepareForSave(&one, &bWithPool);
            // The property pool goes into the stream ahead of the shape it was prepared for.
            FOGetPropertyPool().Serialize(ar);
            ar.WriteObject(page.GetShapeAt(i));
        }
        // Flushes what the archive still buffers into the file; Detach would otherwise miss the
        // tail.
        ar.Close();
    }
    return mem.Detach();
}

// A page of different shapes, all selected.
void CmFillMixed(CFODataModel& page, CFOViewCore& core)
{
    // Runs on every fill, many times in one test program, so registering again must do no harm.
    FORegisterLineShapes();
    // The boxes do not overlap each other or the path added below, and all lie within the 1000 by
    // 800 page the tests use.
    const struct {
        int nType;
        CRect rc;
    } kinds[] = {{30, CRect(40, 40, 200, 140)},   {23, CRect(260, 60, 380, 160)}, {24, CRect(60, 220, 300, 300)},
                 {27, CRect(340, 220, 480, 360)}, {2, CRect(80, 400, 260, 460)}};
    for (const auto& k : kinds) {
        CFODrawShape* pShape = page.CreateShapeByType(k.nType, k.rc);
        // A failed ASSERT leaves only this function, which must return void for it; the calling
        // test goes on.
        ASSERT_NE(pShape, nullptr) << k.nType;
        page.AddShape(pShape);
        // The page keeps the shape from here on, so the reference received from CreateShapeByType
        // is given up.
        pShape->Release();
    }
    auto* pPath = new CFOPathShape;
    const POINT points[] = {{520, 80}, {640, 60}, {700, 180}, {560, 220}};
    const BYTE flags[] = {FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL};
    // The count of 4 has to match the length of both arrays.
    pPath->CreateFromPointList(points, flags, 4, TRUE);
    page.AddShape(pPath);
    // Selecting waits until every shape is on the page: five from the table and the path make six.
    for (int i = 0; i < page.GetShapeCount(); ++i)
        core.AddToSelection(page.GetShapeAt(i));
    core.EnsurePrimarySelected();
}

// The one command whose undo is judged by the lock state and not by the saved bytes.
constexpr UINT kCmLock = 41123;

TEST(CanvasCommandMap, EveryCommandOnAnEmptyAndAMixedPageIsUndoneByOneUndo)
{
    // Stays alive through all the loops, so it covers a dialog opened by any of the commands.
    CUiScript script([](const CString&) {});  // file dialogs are cancelled
    for (const bool bMixed : {false, true})
        for (const CmRow& row : kCmRows)
            for (UINT nID = row.nFirst; nID <= row.nLast; ++nID) {
                // The host is a window, which does not answer the view-only rows, and the N rows
                // have no command to run.
                if (row.cmd != CmCmd::kYes || row.bViewOnly)
                    continue;
                SCOPED_TRACE(testing::Message() << (bMixed ? "mixed" : "empty") << " page, id " << nID);
                // A new page and window for every id, so no command sees the tool, selection or
                // history left by the one before.
                auto pPage = MakePage(1000, 800);
                CmWnd wnd;
                LayOut(wnd, pPage.get(), 800, 600);
                if (bMixed)
                    CmFillMixed(*pPage, wnd);
                ActionHistory& history = pPage->GetHistory();
                // Taken after the fill, so that only steps recorded by the command itself are
                // counted.
                const int nBefore = history.GetUndoRing().GetCount();
                const std::vector<BYTE> before = CmShapeBytes(*pPage);
                EXPECT_TRUE(CmRunCommand(wnd, nID));
                const int nSteps = history.GetUndoRing().GetCount() - nBefore;
                // A command may record nothing, as when it only picks a tool, or one step. With 0
                // steps no undo runs, and the bytes must then match because the command left the
                // shapes alone.
                EXPECT_LE(nSteps, 1);
                if (nSteps == 1)
                    history.UndoAction();
                // A page switched to its master page shows the page again.
                const int bNotify = TRUE;
                pPage->EndEditMaster(&bNotify);
                if (nID == kCmLock) {
                    // The undone lock keeps the lock property it gave, with its old value.
                    for (int i = 0; i < pPage->GetShapeCount(); ++i)
                        EXPECT_FALSE(pPage->GetShapeAt(i)->IsLocked());
                } else {
                    // Compared inside EXPECT_TRUE so that a failure does not print the two byte
                    // lists.
                    EXPECT_TRUE(CmShapeBytes(*pPage) == before);
                }
                wnd.AttachModel(nullptr);
            }
}

// ---------------------------------------------------------------------------------------
// Host rows

TEST(CanvasCommandMap, PathLineAfterPathPolygonSwitchesTheRunAndKeepsPointEditing)
{
    CmHosts hosts;
    CmWnd& wnd = hosts.wnd;
    // Both commands draw with shape type 83. The track mode and the cursor tell them apart: 97 and
    // 28342 here, 94 and 28346 after the second command.
    EXPECT_TRUE(CmRunCommand(wnd, 41322));
    EXPECT_EQ(wnd.m_nDrawShapeType, 83);
    EXPECT_EQ(wnd.m_nTrackMode, 97);
    EXPECT_EQ(wnd.m_nCursorId, 28342);
    EXPECT_TRUE(wnd.m_bEditPoints);
    // Set by hand so that the check at the end proves the second command clears it.
    wnd.m_bForceConstrain = TRUE;
    EXPECT_TRUE(CmRunCommand(wnd, 41321));
    EXPECT_EQ(wnd.m_nDrawShapeType, 83);
    EXPECT_EQ(wnd.m_nTrackMode, 94);
    EXPECT_EQ(wnd.m_nCursorId, 28346);
    // Each command sets the cursor exactly once, in the order given.
    EXPECT_EQ(wnd.cursors, (std::vector<int>{28342, 28346}));
    EXPECT_TRUE(wnd.m_bEditPoints);
    EXPECT_FALSE(wnd.m_bForceConstrain);
}

// The tool checks: the scroll view clears them while disabled, the window hosts keep them.
TEST(CanvasCommandMap, ToolChecksInDesignAndRunModeByHost)
{
    // Each case runs command 41321 and then reads the item nID. 41322 stays unchecked since the
    // other tool was chosen, while 41295 is checked along with 41321.
    const struct {
        UINT nID;
        bool bDesign;
        bool bView;
        BOOL bEnabled;
        int nCheck;
    } cases[] = {
        {41321, true, true, TRUE, 1},   {41321, false, true, FALSE, 0}, {41321, false, false, FALSE, 1},
        {41322, true, true, TRUE, 0},   {41295, true, true, TRUE, 1},   {41295, false, true, FALSE, 0},
        {41295, false, false, FALSE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.nID << (c.bDesign ? " design" : " run") << (c.bView ? " view" : " window"));
        CmHosts hosts;
        for (const CmHosts::Host& host : hosts.All()) {
            // A case for the view runs on one host, a case for the window on two: the window host
            // and the ext view.
            if (host.bView != c.bView)
                continue;
            SCOPED_TRACE(host.name);
            hosts.pPage->SetDesignMode(TRUE);
            // Always given in design mode, so every case starts with the same tool; only the
            // update below sees the mode under test.
            EXPECT_TRUE(CmRunCommand(*host.target, 41321));
            hosts.pPage->SetDesignMode(c.bDesign ? TRUE : FALSE);
            const CCmdUI ui = CmRunUpdate(*host.target, c.nID);
            EXPECT_EQ(ui.m_bEnabled, c.bEnabled);
            EXPECT_EQ(ui.m_nCheck, c.nCheck);
        }
    }
}

TEST(CanvasCommandMap, CommandsThatDoNothingAreTakenAndChangeNothing)
{
    // Run on the scroll view because 41290 is answered by no other host.
    for (const UINT nID : {57605u, 41300u, 41339u, 41290u}) {
        SCOPED_TRACE(testing::Message() << "id " << nID);
        CmHosts hosts;
        CmFillMixed(*hosts.pPage, hosts.view);
        const std::vector<BYTE> before = CmShapeBytes(*hosts.pPage);
        const int nTool = hosts.view.m_nDrawShapeType, nMode = hosts.view.m_nTrackMode;
        EXPECT_TRUE(CmRunCommand(hosts.view, nID));
        // The history is still empty, which also shows that filling the page records no step.
        EXPECT_EQ(hosts.pPage->GetHistory().GetUndoRing().GetCount(), 0);
        EXPECT_TRUE(CmShapeBytes(*hosts.pPage) == before);
        EXPECT_EQ(hosts.view.m_nDrawShapeType, nTool);
        EXPECT_EQ(hosts.view.m_nTrackMode, nMode);
        EXPECT_EQ(hosts.view.GetSelectionCount(), hosts.pPage->GetShapeCount());
    }
}

TEST(CanvasCommandMap, GlueToAidAndSnapLinesToggleThePageButStayDisabled)
{
    CmHosts hosts;
    CFODataModel& page = *hosts.pPage;
    for (const CmHosts::Host& host : hosts.All()) {
        SCOPED_TRACE(host.name);
        for (const BOOL bDesign : {TRUE, FALSE}) {
            page.SetDesignMode(bDesign);
            // The page is shared by all hosts and both modes, so each round starts with the two
            // flags off.
            page.m_bGlueToAidLines = page.m_bGlueToSnapLines = FALSE;
            EXPECT_TRUE(CmRunCommand(*host.target, 41293));
            EXPECT_TRUE(page.m_bGlueToAidLines);
            EXPECT_FALSE(page.m_bGlueToSnapLines);
            CCmdUI aid = CmRunUpdate(*host.target, 41293), snap = CmRunUpdate(*host.target, 41294);
            EXPECT_FALSE(aid.m_bEnabled);
            EXPECT_FALSE(snap.m_bEnabled);
            EXPECT_EQ(aid.m_nCheck, 1);
            EXPECT_EQ(snap.m_nCheck, 0);
            EXPECT_TRUE(CmRunCommand(*host.target, 41294));
            // The second 41293 turns the aid flag off again while the snap flag stays on, so the
            // two toggle independently.
            EXPECT_TRUE(CmRunCommand(*host.target, 41293));
            EXPECT_FALSE(page.m_bGlueToAidLines);
            EXPECT_TRUE(page.m_bGlueToSnapLines);
            EXPECT_EQ(CmRunUpdate(*host.target, 41294).m_nCheck, 1);
        }
    }
}

// Normal ends the master, header and footer editing whichever was on; only the scroll view
// also ends the tool.
TEST(CanvasCommandMap, NormalAfterMasterOrHeaderEndsEveryBandEdit)
{
    for (const bool bHeader : {false, true}) {
        CmHosts hosts;
        CFODataModel& page = *hosts.pPage;
        page.SetMasterShape(new CFOBackShape);
        page.SetHeaderShape(new CFOHeadFooterShape);
        for (const CmHosts::Host& host : hosts.All()) {
            SCOPED_TRACE(testing::Message() << host.name << (bHeader ? " header" : " master"));
            if (bHeader) {
                // Header editing is started on the page itself; master editing goes through the
                // host's command 41267.
                ASSERT_EQ(page.BeginEditHeader(), 1);
            } else {
                EXPECT_TRUE(CmRunCommand(*host.target, 41267));
                EXPECT_TRUE(page.GetMasterShape()->IsEditing());
                EXPECT_EQ(CmRunUpdate(*host.target, 41267).m_nCheck, 1);
                EXPECT_EQ(CmRunUpdate(*host.target, 41268).m_nCheck, 0);
            }
            ASSERT_TRUE(page.IsEditingBand());
            // Gives the host a tool other than 0, so that the check below can tell a kept tool,
            // 30, from an ended one.
            EXPECT_TRUE(CmRunCommand(*host.target, 41095));  // the rectangle tool
            EXPECT_TRUE(CmRunCommand(*host.target, 41268));
            EXPECT_FALSE(page.IsEditingBand());
            EXPECT_EQ(CmRunUpdate(*host.target, 41268).m_nCheck, 1);
            EXPECT_EQ(CmRunUpdate(*host.target, 41267).m_nCheck, 0);
            EXPECT_EQ(host.core->m_nDrawShapeType, host.bView ? 0 : 30);
            CmRunCommand(*host.target, 41057);
        }
    }
}

// A main frame while it lives: the page then tells its canvases of every action.
class CmMainFrame : public FOMainFrameStatus {
public:
    // Puts itself in place and remembers the former status object, which the destructor restores.
    // Several of these must therefore end in the reverse order of their creation.
    CmMainFrame() : m_pOld(FOSetMainFrameStatus(this)) {}
    ~CmMainFrame() override { FOSetMainFrameStatus(m_pOld); }
    void SetMessageText(const CString&) override {}

private:
    FOMainFrameStatus* m_pOld;
};

// The updates read the selection's statistics, which an action on the selected shapes renews.
TEST(CanvasCommandMap, LockChecksFollowTheLockAndItsUndo)
{
    // Declared before the hosts, so it is still in place while they are torn down.
    CmMainFrame frame;
    CmHosts hosts;
    CmFillMixed(*hosts.pPage, hosts.wnd);
    CmWnd& wnd = hosts.wnd;
    // The pair holds the check of Lock, 41123, and then of Unlock, 41124. It goes from (0, 1) to
    // (1, 0) on locking and back on undo.
    auto checks = [&] { return std::make_pair(CmRunUpdate(wnd, 41123).m_nCheck, CmRunUpdate(wnd, 41124).m_nCheck); };
    EXPECT_EQ(checks(), std::make_pair(0, 1));
    EXPECT_TRUE(CmRunUpdate(wnd, 41012).m_bEnabled);
    EXPECT_TRUE(CmRunCommand(wnd, 41123));
    EXPECT_EQ(checks(), std::make_pair(1, 0));
    EXPECT_FALSE(CmRunUpdate(wnd, 41012).m_bEnabled);  // nothing movable is left to align
    hosts.pPage->GetHistory().UndoAction();
    EXPECT_EQ(checks(), std::make_pair(0, 1));
    EXPECT_TRUE(CmRunUpdate(wnd, 41012).m_bEnabled);
}

// Automatic Link follows the selection alone, in run mode too.
TEST(CanvasCommandMap, AutomaticLinkIsEnabledExactlyWhenTheSelectionCanBeLinked)
{
    FORegisterPortShapes();
    CmHosts hosts;
    CFODataModel& page = *hosts.pPage;
    // Two boxes of 100 by 50 with a gap of 100 between them: x from 0 to 100 and from 200 to 300.
    for (const int x : {0, 200}) {
        auto* p = new CFODrawPortsShape;
        FOPPointList points;
        for (const CPoint& pt : {CPoint(x, 0), CPoint(x + 100, 0), CPoint(x + 100, 50), CPoint(x, 50)})
            points.Add(pt);
        p->CreateFromPoints(points);
        p->UpdateBounds();
        auto* pPort = new CFOPortShape;
        // The port sits in the middle of its box, at (50, 25) or (250, 25), which the ratio of 0.5
        // each way repeats.
        pPort->Init(x + 50, 25, p);
        p->AddPort(pPort);
        pPort->SetPortRatio(0.5, 0.5);
        page.AddShape(p);
    }
    // Run mode for the whole check, so a command tied to design mode would show up as disabled.
    page.SetDesignMode(FALSE);
    for (const CmHosts::Host& host : hosts.All()) {
        SCOPED_TRACE(host.name);
        host.core->ClearSelection(FALSE, TRUE, TRUE);
        host.core->AddToSelection(page.GetShapeAt(0));
        // One shape has nothing to be linked with; the second one below makes the selection
        // linkable.
        EXPECT_FALSE(CmRunUpdate(*host.target, 41266).m_bEnabled);
        host.core->AddToSelection(page.GetShapeAt(1));
        EXPECT_TRUE(CmRunUpdate(*host.target, 41266).m_bEnabled);
        host.core->ClearSelection(FALSE, TRUE, TRUE);
    }
}

}  // namespace
