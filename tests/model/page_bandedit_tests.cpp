/*
 * Checks that editing a header, footer or background band in place lends its shapes to the page
 * and puts them back afterwards. Beginning an edit exchanges the page's own shapes and undo
 * history for the band's, and the header and footer edits also replace the page layout; ending the
 * edit reverses this. The fixture builds a page with shapes A, B and C and small bands, and holds
 * one reference of its own to each shape. Reference counts, a journal of live shapes and a counter
 * of live steps show whether anything leaked or was released too early.
 */
#include "action/foaction.h"
#include "page/fobandshape.h"
#include "page/fodatamodel.h"
#include "page_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A numbered step whose inverse carries the negated number; counts the live steps.
class IdAction : public CFOAction {
public:
    // Each construction, the undo and redo copies included, raises the shared counter and the
    // destructor lowers it, so zero at the end means that no step leaked. The counter must outlive
    // all the steps.
    IdAction(int nId, int* pLive) : CFOAction(nullptr), m_nId(nId), m_pLive(pLive) { ++*m_pLive; }
    ~IdAction() override { --*m_pLive; }
    int GetActionType() const override { return 1; }
    // The negated number would show up if a ring stored the inverse in place of the step: undoing
    // 102 must leave 102 in the redo ring, not -102.
    CFOBaseAction* MakeUndoAction() override { return new IdAction(-m_nId, m_pLive); }
    CFOBaseAction* MakeRedoAction() override { return new IdAction(m_nId, m_pLive); }
    void GetActionName(CString& strName) const override { strName = u"Step"; }
    int m_nId;

private:
    int* m_pLive;
};

// Lists the numbers oldest first, so a comparison covers order as well as content. The cast is
// unchecked: the ring may hold nothing but IdAction steps.
std::vector<int> Ids(const FONamedPtrRing& ring)
{
    std::vector<int> ids;
    for (int i = 0; i < ring.GetCount(); ++i)
        ids.push_back(static_cast<IdAction*>(ring.GetFromOldest(i))->m_nId);
    return ids;
}

// An observer that is a canvas with a page rectangle for printing.
class PrintingObserver : public RecordingObserver {
public:
    BOOL GetPrintPageRect(CRect& rect) override
    {
        rect = printRect;
        return TRUE;
    }
    CRect printRect{40, 60, 700, 990};
    int Count(int nCode) const
    {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.nCode == nCode ? 1 : 0;
        return n;
    }
};

std::string Tags(FOPContainer* pList)
{
    std::string s;
    for (ULONG i = 0; i < pList->GetCount(); ++i)
        s += TagOf(static_cast<CFODrawShape*>(pList->GetObject(i))) + " ";
    return s;
}

class BandEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = std::make_unique<CFODataModel>();
        page->AddObserver(&observer);
        for (const char* tag : {"A", "B", "C"}) {
            CFODrawShape* p = Make(tag);
            p->SetModel(page.get());
            page->GetShapeList()->AddRefAppend(p);
        }
        page->GetMasterShape()->AddShape(Make("M1"));
        page->GetHeaderShape()->AddShape(Make("H1"));
        page->GetHeaderShape()->AddShape(Make("H2"));
        page->GetFooterShape()->AddShape(Make("F1"));
    }
    void TearDown() override
    {
        // The page goes first because it still holds references and steps. The test's own
        // references follow, and only then can both counters be expected at zero. A test that has
        // already reset the page is unaffected, since resetting an empty unique_ptr does nothing.
        page.reset();
        for (CFODrawShape* p : owned)
            p->Release();
        EXPECT_EQ(journal.live, 0);
        EXPECT_EQ(liveActions, 0);
    }
    CFODrawShape* Make(const char* tag)
    {
        auto* p = new CountedShape(journal, tag);
        // This extra reference keeps a shape readable after the page is gone; TearDown gives it
        // back through the owned list.
        p->AddRef();
        owned.push_back(p);
        return p;
    }
    void Record(int nFirst, int nLast)
    {
        for (int i = nFirst; i <= nLast; ++i)
            page->GetHistory().PushUndo(new IdAction(i, &liveActions));
    }
    std::string PageTags() { return Tags(page->GetShapeList()); }

    ShapeJournal journal;
    int liveActions = 0;
    PrintingObserver observer;
    std::unique_ptr<CFODataModel> page;
    std::vector<CFODrawShape*> owned;
};

TEST_F(BandEditTest, HeaderEditInPlaceAndBackKeepsShapesOrderAndHistory)
{
    // With room for 20 steps, 25 pushes leave 6 to 25. Undoing two moves 25 and 24 to the redo
    // ring, so 18 and 2 remain.
    Record(1, 25);  // more than the ring holds
    page->GetHistory().UndoSteps(2);
    const std::vector<int> undo = Ids(page->GetHistory().GetUndoRing());
    const std::vector<int> redo = Ids(page->GetHistory().GetRedoRing());
    ASSERT_EQ(undo.size(), 18u);
    ASSERT_EQ(redo.size(), 2u);

    ASSERT_EQ(page->BeginEditHeader(), 1);
    EXPECT_TRUE(page->GetHeaderShape()->IsEditing());
    EXPECT_EQ(PageTags(), "H1 H2 ");
    // Empty bands show that the shapes were moved and not copied. The background band is emptied
    // as well while the header is edited.
    EXPECT_EQ(page->GetHeaderShape()->GetShapeCount(), 0);
    EXPECT_EQ(page->GetMasterShape()->GetShapeCount(), 0);
    EXPECT_TRUE(page->GetHistory().GetUndoRing().IsEmpty());
    EXPECT_TRUE(page->GetHistory().GetRedoRing().IsEmpty());
    EXPECT_EQ(page->GetShapeAt(0)->GetView(), &observer.canvas);

    const int bNotify = 1;
    page->EndEditHeader(&bNotify);
    EXPECT_FALSE(page->GetHeaderShape()->IsEditing());
    EXPECT_EQ(PageTags(), "A B C ");
    EXPECT_EQ(Tags(page->GetHeaderShape()->GetShapes()), "H1 H2 ");
    EXPECT_EQ(Tags(page->GetMasterShape()->GetShapes()), "M1 ");
    EXPECT_EQ(Ids(page->GetHistory().GetUndoRing()), undo);
    EXPECT_EQ(Ids(page->GetHistory().GetRedoRing()), redo);
    // One reference belongs to the owned list and one to the list that the shape is back in; 3
    // would be a leak and 1 a missing hold.
    for (CFODrawShape* p : owned)
        EXPECT_EQ(p->GetRefCount(), 2) << TagOf(p);
    EXPECT_TRUE(journal.destroyed.empty());
}

TEST_F(BandEditTest, StepsRecordedInTheFooterReturnAtItsNextEdit)
{
    Record(1, 3);
    ASSERT_EQ(page->BeginEditFooter(), 1);
    EXPECT_EQ(PageTags(), "F1 ");
    // These steps go to the page's history, which holds the footer's steps during the edit.
    // Undoing one leaves 100 and 101 to undo and 102 to redo, and that split must survive the
    // exchange.
    Record(100, 102);
    page->GetHistory().UndoSteps(1);
    const int bQuiet = 0;
    page->EndEditFooter(&bQuiet);
    EXPECT_EQ(Ids(page->GetHistory().GetUndoRing()), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(page->GetHistory().GetRedoRing().IsEmpty());
    EXPECT_EQ(Ids(page->GetFooterShape()->GetUndoRing()), (std::vector<int>{100, 101}));
    EXPECT_EQ(Ids(page->GetFooterShape()->GetRedoRing()), (std::vector<int>{102}));

    // The header keeps a history of its own.
    page->BeginEditHeader();
    EXPECT_TRUE(page->GetHistory().GetUndoRing().IsEmpty());
    page->EndEditHeader(&bQuiet);

    page->BeginEditFooter();
    EXPECT_EQ(Ids(page->GetHistory().GetUndoRing()), (std::vector<int>{100, 101}));
    EXPECT_EQ(Ids(page->GetHistory().GetRedoRing()), (std::vector<int>{102}));
    // The band's ring is empty during the edit because its steps moved to the page; one step held
    // in both places would have two owners.
    EXPECT_TRUE(page->GetFooterShape()->GetUndoRing().IsEmpty());
    page->EndEditFooter(&bQuiet);
    EXPECT_EQ(Ids(page->GetHistory().GetUndoRing()), (std::vector<int>{1, 2, 3}));
}

TEST_F(BandEditTest, StepsThatNoLongerFitTheBandAreDeleted)
{
    // The page may hold 30 steps here but the band's ring keeps 20, so ending the edit drops 1 to
    // 10 and leaves 11 at the front. The live count of 20 shows that the dropped steps were
    // deleted.
    page->GetHistory().SetUndoLimit(30);
    page->BeginEditFooter();
    Record(1, 30);
    const int bQuiet = 0;
    page->EndEditFooter(&bQuiet);
    EXPECT_EQ(page->GetFooterShape()->GetUndoRing().GetCount(), 20);
    EXPECT_EQ(Ids(page->GetFooterShape()->GetUndoRing()).front(), 11);
    EXPECT_EQ(liveActions, 20);
}

TEST_F(BandEditTest, ObserversAreToldWhenEditingBeginsAndOnRequestWhenItEnds)
{
    struct Case {
        const char* name;
        void (CFODataModel::*end)(const int*);
        int bNotify;
        int expected;  // notifications in all
    };
    const Case cases[] = {
        {"header quiet", &CFODataModel::EndEditHeader, 0, 1},
        {"header told", &CFODataModel::EndEditHeader, 1, 2},
        {"footer quiet", &CFODataModel::EndEditFooter, 0, 1},
        {"master told", &CFODataModel::EndEditMaster, 1, 2},
        {"master quiet", &CFODataModel::EndEditMaster, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        observer.notices.clear();
        if (c.end == &CFODataModel::EndEditHeader)
            page->BeginEditHeader();
        else if (c.end == &CFODataModel::EndEditFooter)
            page->BeginEditFooter();
        else
            page->BeginEditMaster();
        EXPECT_EQ(observer.Count(1003), 1);
        (page.get()->*c.end)(&c.bNotify);
        // One notice comes from the begin, and a second from the end if its flag is nonzero.
        // Comparing the total size as well rules out notices with another code.
        EXPECT_EQ(observer.Count(1003), c.expected);
        EXPECT_EQ(observer.notices.size(), static_cast<size_t>(c.expected));
    }
}

TEST_F(BandEditTest, BeginningTwiceEqualsOnce)
{
    page->BeginEditMaster();
    // The second begin must neither notify nor exchange again; a second exchange would save M1 as
    // the page's own shapes and lose A, B and C.
    page->BeginEditMaster();
    EXPECT_EQ(observer.Count(1003), 1);
    EXPECT_EQ(PageTags(), "M1 ");
    const int bQuiet = 0;
    page->EndEditMaster(&bQuiet);
    EXPECT_EQ(PageTags(), "A B C ");
    EXPECT_EQ(Tags(page->GetMasterShape()->GetShapes()), "M1 ");

    // Ending a band that is not edited changes nothing.
    page->EndEditMaster(&bQuiet);
    page->EndEditFooter(&bQuiet);
    EXPECT_EQ(PageTags(), "A B C ");
    EXPECT_EQ(Tags(page->GetFooterShape()->GetShapes()), "F1 ");
}

TEST_F(BandEditTest, WhileTheBackgroundIsEditedTheOtherBandsWait)
{
    page->BeginEditMaster();
    EXPECT_EQ(PageTags(), "M1 ");
    EXPECT_EQ(Tags(page->GetHeaderShape()->GetShapes()), "H1 H2 ");
    EXPECT_EQ(Tags(page->GetFooterShape()->GetShapes()), "F1 ");

    // Another band cannot begin before this one ends.
    EXPECT_EQ(page->BeginEditHeader(), 0);
    EXPECT_FALSE(page->GetHeaderShape()->IsEditing());
    EXPECT_EQ(PageTags(), "M1 ");
    const int bQuiet = 0;
    page->EndEditMaster(&bQuiet);
    EXPECT_EQ(PageTags(), "A B C ");
    EXPECT_EQ(Tags(page->GetHeaderShape()->GetShapes()), "H1 H2 ");
}

TEST_F(BandEditTest, HeaderAndFooterZonesBecomeTheCanvasAndThePageLayoutReturns)
{
    const CRect rcExtent = page->GetExtentRect();
    const int nMode = page->GetPageLayoutMode();

    ASSERT_EQ(page->BeginEditHeader(), 1);
    const CRect rcPage = page->GetPageRect();
    EXPECT_EQ(page->GetPageLayoutMode(), 0);
    // The header zone runs from the page's top down by 60, the top of the observer's print
    // rectangle. The footer check below uses that rectangle's bottom, 990, in the same way.
    EXPECT_EQ(page->GetExtentRect(), CRect(rcPage.left, rcPage.top, rcPage.right, rcPage.top + 60));
    // A second begin keeps the layout saved by the first.
    EXPECT_EQ(page->BeginEditHeader(), 0);
    const int bQuiet = 0;
    page->EndEditHeader(&bQuiet);
    EXPECT_EQ(page->GetPageLayoutMode(), nMode);
    EXPECT_EQ(page->GetExtentRect(), rcExtent);

    ASSERT_EQ(page->BeginEditFooter(), 1);
    EXPECT_EQ(page->GetExtentRect(), CRect(rcPage.left, rcPage.top, rcPage.right, rcPage.top + 990));
    page->EndEditFooter(&bQuiet);
    EXPECT_EQ(page->GetExtentRect(), rcExtent);
}

// A page in page layout mode gets its sheets across and down back when the zone's edit ends.
TEST_F(BandEditTest, PageLayoutReturnsWithItsSheetsAcrossAndDown)
{
    page->SetPageLayoutMode(1);
    page->SetPagesAcrossAndUpdate(2, 3);
    const CSize size = page->GetPageExtentSize();
    struct Case {
        const char* name;
        int (CFODataModel::*begin)();
        void (CFODataModel::*end)(const int*);
    };
    const Case cases[] = {{"header", &CFODataModel::BeginEditHeader, &CFODataModel::EndEditHeader},
                          {"footer", &CFODataModel::BeginEditFooter, &CFODataModel::EndEditFooter}};
    // The footer case starts from the state that the header case restored, so both cases depend on
    // a complete restore.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ((page.get()->*c.begin)(), 1);
        EXPECT_EQ(page->GetPageLayoutMode(), 0);
        EXPECT_NE(page->GetPageExtentSize(), size);
        const int bQuiet = 0;
        (page.get()->*c.end)(&bQuiet);
        EXPECT_EQ(page->GetPageLayoutMode(), 1);
        EXPECT_EQ(page->CalcPagesAcross(), 2);
        EXPECT_EQ(page->CalcPagesDown(), 3);
        EXPECT_EQ(page->GetPageExtentSize(), size);
    }
}

TEST_F(BandEditTest, APageDestroyedWhileABandIsEditedPutsEverythingBack)
{
    page->BeginEditHeader();
    Record(1, 2);
    // At this moment the header's shapes are on the page and two steps are in its history.
    // Afterwards all seven shapes must live on with the test's reference alone, and TearDown
    // checks that the steps are gone.
    page.reset();
    EXPECT_EQ(journal.live, static_cast<int>(owned.size()));
    for (CFODrawShape* p : owned)
        EXPECT_EQ(p->GetRefCount(), 1) << TagOf(p);
}

}  // namespace
