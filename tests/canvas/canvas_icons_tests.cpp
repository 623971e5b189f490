// The context icons of the single selected shape: which icons a kind gets, what an icon runs,
// the state menu of the menu icon and the menu commands that come back from it.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include "action/foactionhistory.h"
#include "core/fopropdialogrunner.h"
#include "feedback/fofeedback.h"
#include "figures/forectshape.h"
#include "lines/foanchorlineshape.h"
#include "links/foextlinkshape.h"
#include "links/fosignlinkshape.h"
#include "menu.h"
#include "page/foshapestrings.h"
#include "ports/fopinshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"
#include "table/fotableshape.h"
#include "wnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One item of a tracked pop-up menu: its id (0 for a separator), text and check mark.
struct IctItem {
    UINT nID;
    std::string text;
    bool checked;
    // The defaulted comparison covers id, text and check mark, so comparing two vectors of items
    // fixes a menu's order as well as its content.
    bool operator==(const IctItem&) const = default;
};
// GoogleTest finds this function through the namespace of IctItem and calls it when a comparison
// fails; a marked choice then reads as 31050 'a' checked.
void PrintTo(const IctItem& item, std::ostream* os) { *os << item.nID << " '" << item.text << "'" << (item.checked ? " checked" : ""); }

// Records a pop-up instead of tracking it, so ShowStateMenu returns without waiting for a user.
// The items are replaced at the next menu while menusShown goes on counting. A test that expects
// no menu must therefore compare the count, because items still holds the menu before.
class IctCore : public BareCore {
public:
    void TrackContextMenu(CMenu* pMenu, const CPoint& ptScreen, CWnd* pOwner) override
    {
        ++menusShown;
        items.clear();
        // The items are read by position, since a separator has no command id to look it up by; it
        // is recorded as id 0 with an empty text.
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
            CString strText;
            pMenu->GetMenuString(i, strText, MF_BYPOSITION);
            items.push_back({pMenu->GetMenuItemID(static_cast<int>(i)), strText.ToUtf8(),
                             (pMenu->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0});
        }
        lastPoint = ptScreen;
        lastOwner = pOwner;
    }
    // Notes the logical rectangle and then hands the call to the base, so recording changes
    // neither the painting nor the returned value.
    int DrawArea(CDC* pDC, const CRect& rc) override
    {
        areas.push_back(rc);
        return BareCore::DrawArea(pDC, rc);
    }
    std::vector<CRect> areas;  // logical, as drawn again
    int menusShown = 0;
    std::vector<IctItem> items;
    CPoint lastPoint;
    CWnd* lastOwner = nullptr;
};

int g_nIctLineDialogs = 0;
// Takes the place of the line property dialog: it counts the call and answers IDCANCEL, so a test
// can see that a command reached the dialog without a modal window. The counter is global because
// the runner is registered as a plain function pointer.
int IctLineRunner(FOPropDialogRun&)
{
    ++g_nIctLineDialogs;
    return IDCANCEL;
}

class ContextIcons : public ShapePage {
protected:
    // The icon option and the dialog runner belong to the whole process, so their old values are
    // kept before they are replaced and the destructor puts them back. Without that, later tests
    // of the same program would run with the settings of this fixture.
    ContextIcons()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
        FORegisterTableShapes();
        m_bOldOption = FOGetGlobalResources().m_bMarkPortsOption;
        FOGetGlobalResources().m_bMarkPortsOption = TRUE;
        g_nIctLineDialogs = 0;
        m_pOldLine = FOSetPropDialogRunner(FO_PROPDLG_LINE, &IctLineRunner);
    }
    ~ContextIcons() override
    {
        FOGetGlobalResources().m_bMarkPortsOption = m_bOldOption;
        FOSetPropDialogRunner(FO_PROPDLG_LINE, m_pOldLine);
    }
    void SelectOnly(CFODrawShape* pShape)
    {
        core.ClearSelection(FALSE, TRUE, TRUE);
        core.AddToSelection(pShape);
    }
    // Reads the icon ids from the core's port markers in marker order. Handles of another type are
    // skipped by the cast, so an empty result means no icons, not necessarily no markers.
    std::vector<int> Icons()
    {
        std::vector<int> ids;
        for (int i = 0; i < static_cast<int>(core.m_portMarkers.GetCount()); ++i)
            if (auto* p = dynamic_cast<CFOIconHandle*>(core.m_portMarkers.GetHandle(i)))
                ids.push_back(static_cast<int>(p->GetIconId()));
        return ids;
    }
    // Puts a table of one row and two columns on the page: two widths of 40 and a single height of
    // 20, from (10, 10). The single row matters to the test that adds a row and expects two.
    CFOPTableShape* AddTable()
    {
        auto* pTable = new CFOPTableShape;
        FOPIdArray widths, heights;
        widths.Add(40);
        widths.Add(40);
        heights.Add(20);
        pTable->CreateFromSizes(CPoint(10, 10), widths, heights, CString());
        page.AddShape(pTable);
        return pTable;
    }
    static std::string MenuText(UINT nID)
    {
        CString strText;
        FOGetVisualProxy()->GetMenuItemText(strText, nID);
        return strText.ToUtf8();
    }
    int UndoCount() { return History().GetUndoRing().GetCount(); }

    IctCore core;

private:
    BOOL m_bOldOption = TRUE;
    FOPropDialogRunner m_pOldLine = nullptr;
};

TEST_F(ContextIcons, EachKindGetsItsIcons)
{
    const std::vector<int> kPlain = {800, 31000, 31001, 31002, 31003, 31016};
    struct Case {
        const char* pszName;
        std::function<CFODrawShape*()> make;
        std::vector<int> expected;
    } cases[] = {
        {"port", [] { return new CFOPortShape; }, {800, 31004, 31016}},
        {"table", [this] { return AddTable(); },
         {800, 31005, 31006, 31007, 31008, 31009, 31010, 31011, 31012, 31013, 31014, 31020}},
        {"thick link", [] { return new CFOPExtLinkShape; }, {800, 31000, 31001, 31002, 31003, 31015, 31016}},
        {"rectangle", [] { return new TaggedShape("r", CRect(0, 0, 40, 40)); }, kPlain},
        {"border", [] { return new CFOPBorderShape; }, kPlain},
    };
    // The page is emptied before the shape is made, not after, because the table's maker already
    // puts its shape on the page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        page.ResetContent();
        CFODrawShape* pShape = c.make();
        // The table is on the page by now, the other kinds are not; the test of the index keeps
        // the table from being added twice.
        if (page.IndexOfShape(pShape) < 0)
            page.AddShape(pShape);
        SelectOnly(pShape);
        EXPECT_EQ(Icons(), c.expected);
        // The selection frame's update builds them anew.
        core.ClearPortMarkers();
        const BOOL bRecompute = TRUE;
        core.UpdateSelectionFrame(&bRecompute);
        EXPECT_EQ(Icons(), c.expected);
    }
}

// The icons' row is painted as it lies, without the margins of the selection's handles; a
// selection change still pending stays for the selection's own repaint.
TEST_F(ContextIcons, TheIconRowIsPaintedWithoutTheSelectionsMargins)
{
    TaggedShape* pShape = Add("r", CRect(200, 200, 300, 300));
    SelectOnly(pShape);
    ASSERT_FALSE(Icons().empty());
    page.SetUpdateRect(CRect(0, 0, 1000, 1000));
    std::vector<CRect> painted[2];
    // FALSE and TRUE serve both as the flag's value and as the index into painted, so the two runs
    // land in slots 0 and 1. One equal rectangle in each slot shows that a pending selection
    // change does not widen the painted row.
    for (const BOOL bChanged : {FALSE, TRUE}) {
        SCOPED_TRACE(bChanged);
        core.areas.clear();
        core.m_bSelectionChanged = bChanged;
        FOInvalidateContextIcons(core, pShape);
        EXPECT_EQ(core.m_bSelectionChanged, bChanged);
        painted[bChanged] = core.areas;
    }
    ASSERT_EQ(painted[0].size(), 1u);
    ASSERT_EQ(painted[1].size(), 1u);
    EXPECT_EQ(painted[1][0], painted[0][0]);
}

TEST_F(ContextIcons, NoIconsForSeveralShapesOrWithTheOptionOff)
{
    std::vector<TaggedShape*> shapes = AddRow(2);
    SelectOnly(shapes[0]);
    ASSERT_FALSE(Icons().empty());
    // A second selected shape takes the icons of the first away. With the option off even a single
    // selected shape gets none, which is why the first shape is selected alone again below.
    core.AddToSelection(shapes[1]);
    EXPECT_TRUE(Icons().empty());
    FOGetGlobalResources().m_bMarkPortsOption = FALSE;
    SelectOnly(shapes[0]);
    EXPECT_TRUE(Icons().empty());
}

TEST_F(ContextIcons, TheStateMenuChecksTheChoicesOfTheStateString)
{
    TaggedShape* a = Add("a", CRect(100, 100, 200, 160));
    // The state string is cut at each @ into choices, numbered from 31050: a, b and c become
    // 31050, 31051 and 31052. The state value is cut the same way, so "a@b" marks the first two
    // and leaves c unmarked.
    FOSetStateStringValue(a, u"a@b@c");
    ASSERT_TRUE(a->SetPropString(P_ID_STATE_VALUE, u"a@b"));
    SelectOnly(a);
    EXPECT_EQ(core.ShowStateMenu(CPoint(150, 150)), 0);
    ASSERT_EQ(core.menusShown, 1);
    std::vector<IctItem> expected = {{31050, "a", true}, {31051, "b", true}, {31052, "c", false}, {0, "", false}};
    // After the separator come the commands of the shape's icons in icon order. The menu icon
    // itself, 800, is left out of its own menu.
    for (int nId : {31000, 31001, 31002, 31003, 31016})
        expected.push_back({static_cast<UINT>(nId), MenuText(nId), false});
    EXPECT_EQ(core.items, expected);
    CPoint pt(150, 150);
    core.LPtoDPPoint(&pt);
    EXPECT_EQ(core.lastPoint, pt);

    // An empty state string marks none; a text is compared whole and with its case.
    a->SetPropString(P_ID_STATE_VALUE, u"");
    core.ShowStateMenu(CPoint(150, 150));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(core.items[static_cast<size_t>(i)].checked);
    // Neither part matches a choice: "A" differs from "a" in case, and "bc" contains "b" and "c"
    // but equals neither.
    a->SetPropString(P_ID_STATE_VALUE, u"A@bc");
    core.ShowStateMenu(CPoint(150, 150));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(core.items[static_cast<size_t>(i)].checked);
}

TEST_F(ContextIcons, WithTheOptionOffTheStateMenuHoldsOnlyTheChoices)
{
    FOGetGlobalResources().m_bMarkPortsOption = FALSE;
    TaggedShape* plain = Add("plain", CRect(0, 0, 10, 10));
    SelectOnly(plain);
    EXPECT_EQ(core.ShowStateMenu(CPoint(5, 5)), 0);
    EXPECT_EQ(core.menusShown, 0);  // no choices and no icons: no menu

    TaggedShape* a = Add("a", CRect(100, 100, 200, 160));
    FOSetStateStringValue(a, u"x@y");
    SelectOnly(a);
    core.ShowStateMenu(CPoint(150, 150));
    // The separator follows the choices even when no icon commands come after it.
    EXPECT_EQ(core.items, (std::vector<IctItem>{{31050, "x", false}, {31051, "y", false}, {0, "", false}}));

    core.AddToSelection(plain);
    // With two shapes selected the call answers 2 and the count stays at one, so no menu was
    // tracked.
    EXPECT_EQ(core.ShowStateMenu(CPoint(150, 150)), 2);
    EXPECT_EQ(core.menusShown, 1);
}

TEST_F(ContextIcons, IconsRunTheirCommands)
{
    TaggedShape* a = Add("a", CRect(0, 0, 10, 10));
    SelectOnly(a);
    // Run as context commands, these three ids open no dialog and leave no undo step.
    for (int nId : {800, 30999, 31016}) {
        core.m_nPressedIconHandleId = nId;
        core.ExecuteContextCommand();
    }
    EXPECT_EQ(g_nIctLineDialogs, 0);
    EXPECT_EQ(UndoCount(), 0);
    // A release on an icon other than the menu runs its command.
    core.m_nTrackMode = FO_TRACK_ICON_HANDLE;
    core.m_nPressedIconHandleId = 31000;
    core.OnLButtonUp(0, CPoint(0, 0));
    EXPECT_EQ(g_nIctLineDialogs, 1);
    EXPECT_EQ(core.m_nTrackMode, 0);
    // A release on the menu icon pops the shape's menu where the release was.
    TaggedShape* b = Add("b", CRect(100, 100, 200, 160));
    FOSetStateStringValue(b, u"x@y");
    SelectOnly(b);
    core.ShowStateMenu(CPoint(150, 150));
    const CPoint ptMenu = core.lastPoint;
    // The point of the directly shown menu is kept as the reference, then overwritten with (-1,
    // -1). Finding the reference point again after the release proves that a second menu was
    // tracked there.
    core.lastPoint = CPoint(-1, -1);
    CPoint ptRelease(150, 150);
    core.LPtoDPPoint(&ptRelease);
    core.m_nTrackMode = FO_TRACK_ICON_HANDLE;
    core.m_nPressedIconHandleId = 800;
    core.OnLButtonUp(0, ptRelease);
    EXPECT_EQ(core.menusShown, 2);
    EXPECT_EQ(core.lastPoint, ptMenu);
    EXPECT_EQ(g_nIctLineDialogs, 1);
    EXPECT_EQ(core.m_nTrackMode, 0);
}

TEST_F(ContextIcons, MenuCommandsApplyAChoiceOrRunAsContextCommands)
{
    // The choice's entry becomes the state text, its number the style the shape draws.
    struct Case {
        CFODrawShape* pShape;
        int nStyleProp;
        int nChoice;
    };
    auto* pBorder = new CFOPBorderShape;
    pBorder->Create(CRect(300, 300, 400, 400));
    auto* pSign = new CFOSignLinkShape;
    pSign->Create(CRect(300, 450, 500, 450));
    auto* pPin = new CFOPinShape;
    pPin->Create(CRect(600, 300, 640, 340));
    // The anchor line offers its three end marks.
    auto* pAnchor = new CFOPNewAnchorLineShape;
    pAnchor->Create(CRect(300, 600, 500, 600));
    for (const Case& c : {Case{pBorder, P_ID_BORDER_TYPE, 3}, Case{pSign, P_ID_SIGN_LINK_MARK_TYPE, 3},
                          Case{pPin, P_ID_SIGN_LINK_MARK_TYPE, 3}, Case{pAnchor, P_ID_SIGN_LINK_MARK_TYPE, 2}}) {
        SCOPED_TRACE(c.pShape->GetRuntimeClass()->m_lpszClassName);
        page.AddShape(c.pShape);
        SelectOnly(c.pShape);
        IdTextArray choices;
        c.pShape->FillChoiceListByType(choices);
        ASSERT_GT(choices.size(), static_cast<size_t>(c.nChoice));
        // The flag is cleared before each choice, so the check at the end of the round sees the
        // change made by this choice alone.
        page.SetModifiedFlag(FALSE);
        // The command id is 31050 plus the choice's index, so index 3 is sent as 31053. The same
        // index must come back as the style number, while the state text takes the entry's name.
        core.OnMenuShapeCommand(static_cast<UINT>(31050 + c.nChoice));
        CString strState;
        EXPECT_TRUE(c.pShape->GetPropString(strState, P_ID_STATE_VALUE));
        EXPECT_EQ(strState, choices[static_cast<size_t>(c.nChoice)].strName);
        int nType = -1;
        EXPECT_TRUE(c.pShape->GetPropInt(nType, c.nStyleProp));
        EXPECT_EQ(nType, c.nChoice);
        EXPECT_TRUE(page.IsModified());
    }

    // An id that is no choice of the shape runs as a context command.
    CFOPTableShape* pTable = AddTable();
    SelectOnly(pTable);
    core.OnMenuShapeCommand(31005);
    EXPECT_EQ(pTable->GetRowCount(), 2);
    // The count covers the whole test: the four choices above and the added row together leave one
    // undo step.
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(ContextIcons, TheMenuOwnerIsTheFirstAncestorThatIsNoChild)
{
    CanvasFrame frame(&page, 300, 200);
    EXPECT_EQ(frame.View().GetTopLevelHostWnd(), &frame.Frame());
    // Without a canvas window there is nothing to climb from, and the answer is null.
    core.SetCanvasWnd(nullptr);
    EXPECT_EQ(core.GetTopLevelHostWnd(), nullptr);
}

// The canvas's own menus, each whole: the point editing commands and the ruler units, in
// their order, each with its text.
TEST_F(ContextIcons, TheCanvasMenusHoldTheirCommandsInOrder)
{
    const struct {
        const char* name;
        std::function<CMenu*()> menu;
        std::vector<IctItem> expected;
    } rows[] = {
        {"point editing", [&] { return core.GetPointEditMenu(); },
         {{41121, "Edit Points", false},     {0, "", false},
          {41240, "Add Point", false},       {41241, "Delete Point", false},     {41298, "Smooth Edit", false},
          {41242, "Convert to Line", false}, {41243, "Convert to Curve", false}, {41244, "Ripup Point", false},
          {0, "", false},                    {41214, "Connect Line", false},     {41215, "Break to Lines", false},
          {41218, "Close Object", false}}},
        {"ruler", [&] { return core.GetRulerMenu(); },
         {{41341, "&Pixel", false},
          {41180, "&Inches", false},
          {41251, "&Feets", false},
          {41183, "&Millimeters", false},
          {41181, "&Centimeters", false},
          {41252, "&Meters", false}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CMenu* pMenu = row.menu();
        ASSERT_NE(pMenu, nullptr);
        std::vector<IctItem> items;
        for (UINT i = 0; i < pMenu->GetMenuItemCount(); ++i) {
            CString strText;
            pMenu->GetMenuString(i, strText, MF_BYPOSITION);
            // The check mark is not read from the menu but set to false on this side, so these
            // rows compare ids, texts and order.
            items.push_back({pMenu->GetMenuItemID(static_cast<int>(i)), strText.ToUtf8(), false});
        }
        EXPECT_EQ(items, row.expected);
    }
}

}  // namespace
