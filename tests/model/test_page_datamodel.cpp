/*
 * Exercises the page model: its defaults, observers, title, extents, cached bounds, copying,
 * property objects and the master, header and footer bands. Place puts counted shapes into a page
 * and DataModelTags reads them back as text, where a trailing ' marks a clone. RecordingObserver
 * keeps the notices a page sends, and small subclasses count deletions through a pointer to a
 * counter in the test. Those counters, journals and observers are declared before the page or in
 * an outer block, because the page still notifies observers and deletes what it owns while it is
 * being destroyed.
 */
#include "action/foaction.h"
#include "archive.h"
#include "file.h"
#include "page/fobandshape.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page/fohelpline.h"
#include "page_test_support.h"
#include "property/fostdprops.h"
#include "shape/folayer.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// An action that only names itself, for filling the history.
class NoteAction : public CFOAction {
public:
    NoteAction() : CFOAction(nullptr) {}
    int GetActionType() const override { return 1; }
    // Both factories can return null because the tests push, drop and clear steps but do not carry
    // out an undo or redo.
    CFOBaseAction* MakeUndoAction() override { return nullptr; }
    CFOBaseAction* MakeRedoAction() override { return nullptr; }
    void GetActionName(CString& strName) const override { strName = u"Note"; }
};

// A page that records which form properties it changed itself.
class DataModelRecordingPage : public CFODataModel {
public:
    // Does not call the base method; it notes the id and the owner at the same index of two
    // vectors, so the order of the calls can be checked.
    void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties* pOwner) override
    {
        changed.push_back(*pnPropId);
        owners.push_back(pOwner);
    }
    std::vector<int> changed;
    std::vector<CFOBaseProperties*> owners;
};

void Place(CFODataModel& page, CFODrawShape* pShape)
{
    // The shape gets its page by hand because it is put straight into the list, past any insertion
    // method of the page.
    pShape->SetModel(&page);
    page.GetShapeList()->AddRefAppend(pShape);
    // The page caches its bounds and is not told of an append made directly on its list, so they
    // have to be made stale here.
    page.InvalidateBounds();
}

std::string DataModelTags(CFODataModel& page)
{
    std::string s;
    // A blank follows each tag, the last one too, so expected strings such as "X' Y' Z' " end with
    // one. An empty page gives an empty string.
    for (int i = 0; i < page.GetShapeCount(); ++i)
        s += TagOf(page.GetShapeAt(i)) + " ";
    return s;
}

TEST(PageModel, NewPage)
{
    CFODataModel page;
    EXPECT_EQ(page.GetVersionRecord().m_nValue, 9);
    EXPECT_EQ(page.GetCanvasRect(), CRect(0, 0, 1000, 1000));
    EXPECT_EQ(page.GetHitWidth(), 8);
    EXPECT_EQ(page.GetHandleSize(), 8);
    EXPECT_EQ(page.GetRotateHandleDistance(), 14);
    EXPECT_EQ(page.IsSubstitutionOn(), 1);
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(page.GetHistory().CanUndo());
    EXPECT_EQ(page.GetMapMode(), 8);
    EXPECT_EQ(page.GetLabelFontFace(), CString(u"Times New Roman"));
    EXPECT_FLOAT_EQ(page.GetVersionRecord().m_fValue, 0.02f);
    // Every snapping rule, ports, guide lines and the display option on; unit inch at 1:1,
    // one sheet of one page.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(page.GetSnapSwitch(i), 1) << i;
    EXPECT_EQ(page.GetPageOptionA(), 1);
    EXPECT_EQ(page.GetHelpLinesShown(), 1);
    EXPECT_EQ(page.GetHelpLineOption(), 1);
    EXPECT_EQ(page.GetDisplayOptionA(), 1);
    EXPECT_EQ(page.GetMeasureUnitValue(), 0);
    EXPECT_EQ(page.GetZoom().m_nNumerator, 1);
    EXPECT_EQ(page.GetZoom().m_nDenominator, 1);
    EXPECT_EQ(page.GetPagesAcross(), 1);
    EXPECT_EQ(page.GetPagesDown(), 1);
    EXPECT_EQ(page.GetOptionC(), 1);
    EXPECT_EQ(page.GetOptionD(), 0);
    // No printer: the fallback sheet, plus one in each direction.
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 768, 1060));
    // A twip is 1/1440 inch, so this is 8.5 by 11 inches.
    EXPECT_EQ(page.GetPaperTwips(), CSize(12240, 15840));
    double w = 0, h = 0;
    page.GetPageExtents(&w, &h);
    EXPECT_EQ(w, 768.0);
    EXPECT_EQ(h, 1060.0);
    EXPECT_EQ(page.GetPageSetup().rtMargin.left, 500);
    EXPECT_EQ(page.GetPageSetup().rtMargin.bottom, 500);
    EXPECT_EQ(page.GetPageSetup().hDevMode, nullptr);
    EXPECT_EQ(page.GetPageSetup().lStructSize, 84u);

    // Asserted rather than expected, because the lines below use the form properties through a
    // pointer.
    ASSERT_EQ(page.GetPropertyObjectCount(), 1);
    CFOFormProperties* pForm = page.GetFormProperties();
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(pForm->GetObjectId(), 5020);
    EXPECT_EQ(pForm->GetCaption(), CString(u"Caption"));
    EXPECT_EQ(pForm->m_nMarginStartX, 14);
    EXPECT_EQ(pForm->m_nMarginEndY, 14);
    EXPECT_EQ(pForm->m_dGridX, 0.125);
    EXPECT_EQ(pForm->m_crGridColor, 0xEFEFEFu);
    EXPECT_EQ(pForm->m_nGridLineType, 3);
    EXPECT_EQ(page.GetLayoutOptionB(), 0);
    EXPECT_TRUE(page.IsDesignMode());

    // The three bands exist from the start and already know their page, so callers need not create
    // them first.
    ASSERT_NE(page.GetMasterShape(), nullptr);
    ASSERT_NE(page.GetHeaderShape(), nullptr);
    ASSERT_NE(page.GetFooterShape(), nullptr);
    EXPECT_EQ(page.GetMasterShape()->GetModel(), &page);
    EXPECT_EQ(page.GetMasterShape()->GetShapeCount(), 0);
}

TEST(PageModel, ResetSettingsByLayout)
{
    DataModelRecordingPage page;
    // Numbers other than 1 show whether the layout uses them. The first reset gives a fixed 500 by
    // 400, the second 768 * 2 = 1536 by 1060 * 3 = 3180.
    page.SetPagesAcross(2);
    page.SetPagesDown(3);
    // Gives the history something to lose, so the check after the reset proves that it was
    // cleared.
    page.GetHistory().PushUndo(new NoteAction);
    page.SetLayoutOptionA(TRUE);
    page.ResetPageSettings();
    CFOFormProperties* pForm = page.GetFormProperties();
    // The ids must arrive in exactly this order, since the vectors are compared element by
    // element.
    EXPECT_EQ(page.changed, (std::vector<int>{2009, 2010, 2011, 2014}));
    EXPECT_EQ(page.owners.front(), pForm);
    EXPECT_FALSE(page.GetHistory().CanUndo());
    double w = 0, h = 0;
    page.GetPageExtents(&w, &h);
    EXPECT_EQ(w, 500.0);
    EXPECT_EQ(h, 400.0);
    EXPECT_EQ(page.GetLayoutOptionB(), 1);
    EXPECT_EQ(pForm->m_crGridColor, 0u);
    EXPECT_EQ(pForm->m_nGridLineType, 1);
    EXPECT_TRUE(pForm->m_b3DBorder);
    EXPECT_TRUE(pForm->m_bTitleBar);
    EXPECT_TRUE(pForm->m_bCloseButton);
    EXPECT_TRUE(pForm->m_bIcon);
    EXPECT_EQ(pForm->m_crBackColor, FOGetGlobalResources().m_crBtnFace);
    EXPECT_EQ(pForm->m_crPageBackColor, 0xD6D1CDu);

    // Values unlike the defaults, so that the second reset can be seen to overwrite them. pForm
    // stays valid across it, because the reset changes the form properties in place.
    pForm->m_strCaption = u"Mine";
    pForm->m_nMarginStartY = 3;
    page.SetLayoutOptionA(FALSE);
    page.ResetPageSettings();
    EXPECT_EQ(pForm->m_crGridColor, 0xEFEFEFu);
    EXPECT_EQ(pForm->m_nGridLineType, 3);
    EXPECT_EQ(page.GetLayoutOptionB(), 0);
    EXPECT_EQ(pForm->m_crBackColor, 0xFFFFFFu);
    EXPECT_EQ(pForm->GetCaption(), CString(u"Caption"));
    EXPECT_EQ(pForm->m_nMarginStartY, 14);
    page.GetPageExtents(&w, &h);
    EXPECT_EQ(w, 768.0 * 2);
    EXPECT_EQ(h, 1060.0 * 3);
}

TEST(PageModel, PrintScalesShapeThePageRectangle)
{
    CFODataModel page;
    page.GetFormProperties()->m_fPrintXScale = 0.5f;
    page.GetFormProperties()->m_fPrintYScale = 2.0f;
    // The scaled corner is cut to a whole number and one is added: 767 * 0.5 = 383.5 gives 383 + 1
    // = 384, and 1059 * 2 = 2118 gives 2119.
    page.SetScaledPageRect(CRect(0, 0, 767, 1059));
    EXPECT_EQ(page.GetPageRect(), CRect(0, 0, 384, 2119));
}

// --- observers

TEST(PageModel, ObserversInAttachOrder)
{
    // Both observers write into this one log, so the order between them can be compared and not
    // just what each one received.
    std::vector<std::pair<RecordingObserver*, Notice>> log;
    RecordingObserver a(&log), b(&log);
    CFODataModel page;
    // A null observer and a second attach of the same one are both ignored, which is why the count
    // below is 2 after four calls.
    page.AddObserver(nullptr);
    page.AddObserver(&a);
    page.AddObserver(&b);
    page.AddObserver(&a);
    EXPECT_EQ(page.GetObserverCount(), 2);
    EXPECT_TRUE(page.HasObserver(&b));
    // The value arrives as lParam with notice code 0 and the page as sender. NotifyObservers sets
    // the code itself.
    page.UpdateAllObservers(42);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].first, &a);
    EXPECT_EQ(log[1].first, &b);
    EXPECT_EQ(log[0].second.pSender, &page);
    EXPECT_EQ(log[0].second.nCode, 0);
    EXPECT_EQ(log[0].second.lParam, 42);

    // An observer that detaches itself while it is told.
    a.onNotify = [&](int) { page.RemoveObserver(&a); };
    // a removes itself in the middle of the round and b must still be told, so the walk cannot
    // depend on the entry that has just gone.
    page.NotifyObservers(7, 0);
    EXPECT_FALSE(page.HasObserver(&a));
    EXPECT_EQ(b.notices.back().nCode, 7);
    page.RemoveAllObservers();
    EXPECT_FALSE(page.HasObserver(&b));
}

TEST(PageModel, FirstObserverIsCachedAndGivesTheShapesTheirCanvas)
{
    // Declared before the page so that they outlive it: its destructor still notifies the
    // observers that are attached.
    RecordingObserver a, b;
    CFODataModel page;
    EXPECT_EQ(page.GetFirstObserver(), nullptr);
    page.AddObserver(&a);
    page.AddObserver(&b);
    // One getter gives the observer itself, the other the canvas that observer supplies, which is
    // what shapes use as their view.
    EXPECT_EQ(page.GetFirstModelObserver(), &a);
    EXPECT_EQ(page.GetFirstObserver(), &a.canvas);
    // Overrides the cached choice. When b is removed, the cache must not keep pointing at it and
    // falls back to a, the one still attached.
    page.SetFirstObserver(&b);
    EXPECT_EQ(page.GetFirstObserver(), &b.canvas);
    page.RemoveObserver(&b);
    EXPECT_EQ(page.GetFirstModelObserver(), &a) << "a removed observer leaves the cache";
}

TEST(PageModel, RemovingAnObserverClearsTheViewOfItsShapes)
{
    ShapeJournal journal;
    RecordingObserver shown, other;
    CFODataModel page;
    auto* pA = new CountedShape(journal, "A");
    auto* pB = new CountedShape(journal, "B");
    Place(page, pA);
    Place(page, pB);
    pA->SetView(&shown.canvas);
    pB->SetView(&other.canvas);
    page.AddObserver(&other);
    // "shown" was never attached; its shapes lose it all the same.
    EXPECT_EQ(page.RemoveObserver(&shown), 2);
    EXPECT_EQ(pA->GetView(), &other.canvas) << "the shape takes the page's canvas again";
    EXPECT_EQ(pB->GetView(), &other.canvas);
    // With the last observer gone there is no canvas to fall back to, so the views become null
    // instead of pointing at a dead one.
    EXPECT_EQ(page.RemoveObserver(&other), 2);
    EXPECT_EQ(pB->GetView(), nullptr);
}

TEST(PageModel, DestructionTellsTheObserversAndReleasesTheShapes)
{
    ShapeJournal journal;
    RecordingObserver observer;
    auto* pKept = new CountedShape(journal, "K");
    // This extra reference lets K survive the page, so the test can look at what the page leaves
    // behind in it.
    pKept->AddRef();
    {
        CFODataModel page;
        page.AddObserver(&observer);
        Place(page, new CountedShape(journal, "A"));
        Place(page, pKept);
        EXPECT_EQ(pKept->GetRefCount(), 2);
    }
    // Just one notice in the page's whole life: the one sent from its destructor.
    ASSERT_EQ(observer.notices.size(), 1u);
    EXPECT_EQ(observer.notices[0].nCode, 3086);
    EXPECT_EQ(observer.notices[0].lParam, 0);
    EXPECT_EQ(journal.destroyed, std::vector<std::string>{"A"});
    EXPECT_EQ(pKept->GetRefCount(), 1);
    // The page has to clear these pointers before it lets go of the shape, or a shape held
    // elsewhere would keep the address of a destroyed page.
    EXPECT_EQ(pKept->GetModel(), nullptr) << "a surviving shape does not point at the page that went";
    EXPECT_EQ(pKept->GetView(), nullptr);
    pKept->Release();
    EXPECT_EQ(journal.live, 0);
}

// --- title, extents, bounds

TEST(PageModel, DocumentTitleFollowsThePageName)
{
    CFODataModel page;
    // A page without a document accepts null and does nothing.
    page.UpdateDocumentTitle(nullptr);
    FakeTitle doc;
    doc.title = u"Invoice.kbt";
    page.UpdateDocumentTitle(&doc);
    EXPECT_EQ(page.GetPageName(), CString(u"Invoice.kbt")) << "an empty page name takes the title";
    EXPECT_EQ(doc.nSetTitle, 0) << "an equal title is not set again";

    // The undo step is what makes the title gain its mark: "Invoice.kbt" becomes "Invoice.kbt *"
    // and the frame is updated once.
    page.GetHistory().PushUndo(new NoteAction);
    page.UpdateDocumentTitle(&doc);
    EXPECT_EQ(doc.title, CString(u"Invoice.kbt *"));
    EXPECT_EQ(doc.nFrameUpdates, 1);

    // The name already ends in a star, so it is used as it stands although the undo step is still
    // there.
    page.SetPageName(u"Draft*");
    page.UpdateDocumentTitle(&doc);
    EXPECT_EQ(doc.title, CString(u"Draft*")) << "no second mark";

    // Neither the page nor the document has a name, so there is nothing to set and the title is
    // left alone.
    FakeTitle empty;
    CFODataModel unnamed;
    unnamed.UpdateDocumentTitle(&empty);
    EXPECT_EQ(empty.nSetTitle, 0);
}

TEST(PageModel, ExtentsAndCanvasRectangle)
{
    CFODataModel page;
    // Extents are rounded to whole units with halves going away from zero: 2.5 gives 3, -2.5 gives
    // -3, -0.5 gives -1, while 2.4999 gives 2. Values beyond the int range stop at its end, so
    // 1e12 gives 2147483647.
    struct Case {
        double w, h;
        CSize expected;
    } cases[] = {{2.5, -2.5, CSize(3, -3)}, {2.4999, 0.5, CSize(2, 1)}, {-0.5, 1e12, CSize(-1, 2147483647)}};
    for (const Case& c : cases) {
        page.SetPageExtents(&c.w, &c.h);
        EXPECT_EQ(page.GetPageExtentSize(), c.expected) << c.w << " " << c.h;
    }
    const SIZE size{300, 200};
    page.SetPageSizeXY(&size);
    page.SetCanvasOrigin(10, 20);
    EXPECT_EQ(page.GetCanvasRect(), CRect(10, 20, 1000, 1000)) << "the far corner stays";
    // Origin plus page size, 10 + 300 and 20 + 200. It does not follow the canvas rectangle, whose
    // far corner is still at 1000.
    EXPECT_EQ(page.GetExtentRect(), CRect(10, 20, 310, 220));
    // Unlike the origin, the extent moves the far corner: 10 + 50 = 60 and 20 + 60 = 80.
    page.SetCanvasExtent(50, 60);
    EXPECT_EQ(page.GetCanvasRect(), CRect(10, 20, 60, 80));
    // Sets the rectangle and the page extents together: 105 - 5 = 100 wide and 55 - 5 = 50 high.
    page.SetCanvasSize(CRect(5, 5, 105, 55));
    double w = 0, h = 0;
    page.GetPageExtents(&w, &h);
    EXPECT_EQ(w, 100.0);
    EXPECT_EQ(h, 50.0);
    EXPECT_EQ(page.GetCanvasRect(), CRect(5, 5, 105, 55));

    // A page read from a file with its origin at the ends of the int range: the far corner
    // stops there.
    CFODataModel source;
    // Adding the extents below would leave the int range on both axes: 2147483000 + 1000 is past
    // 2147483647, and -2147483000 - 1000 is past -2147483648.
    source.SetCanvasOrigin(2147483000, -2147483000);
    const double far = 1000.0, back = -1000.0;
    source.SetPageExtents(&far, &back);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        source.Serialize(ar);
        // Closing writes out what the archive still buffers. The file is then at its end and has
        // to be rewound before loading.
        ar.Close();
    }
    file.SeekToBegin();
    CFODataModel stored;
    {
        CArchive ar(&file, CArchive::load);
        stored.Serialize(ar);
    }
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus sign is applied.
    EXPECT_EQ(stored.GetExtentRect(), CRect(2147483000, -2147483000, 2147483647, -2147483647 - 1));
}

TEST(PageModel, CachedBoundsOfVisibleShapes)
{
    ShapeJournal journal;
    CFODataModel page;
    EXPECT_TRUE(page.GetShapesExtent().IsEmpty());
    auto* pA = new CountedShape(journal, "A", CRect(10, 10, 20, 20));
    auto* pB = new CountedShape(journal, "B", CRect(100, 50, 120, 70));
    auto* pHidden = new CountedShape(journal, "H", CRect(500, 500, 600, 600));
    // SetVisible takes a pointer, so the value needs a variable of its own.
    const BOOL bHide = FALSE;
    pHidden->SetVisible(&bHide);
    Place(page, pA);
    Place(page, pB);
    Place(page, pHidden);
    FOPRect expected(pA->GetNormalRect());
    expected.Union(FOPRect(pB->GetNormalRect()));
    EXPECT_EQ(page.GetShapesExtent(), expected);
    const FOPRect inView = page.GetShapesBoundRect();
    // The in-view bounds are the joined rectangles grown by 16 on each side. The hidden shape at
    // 500 adds to neither result.
    EXPECT_EQ(inView, FOPRect(expected.left - 16, expected.top - 16, expected.right + 16, expected.bottom + 16));

    // A change made on the shape itself does not reach the page, so whoever moves a shape has to
    // call InvalidateBounds.
    pB->SetRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(page.GetShapesExtent(), expected) << "cached until invalidated";
    page.InvalidateBounds();
    FOPRect moved(pA->GetNormalRect());
    moved.Union(FOPRect(pB->GetNormalRect()));
    EXPECT_EQ(page.GetShapesExtent(), moved);

    // A shape out of the drawing pass counts in the extent only; no shape in view leaves the
    // in-view bounds empty, not grown.
    pB->SetNewShape(0);
    page.InvalidateBounds();
    EXPECT_EQ(page.GetShapesExtent(), moved);
    const FOPRect a(pA->GetNormalRect());
    EXPECT_EQ(page.GetShapesBoundRect(), FOPRect(a.left - 16, a.top - 16, a.right + 16, a.bottom + 16));
    pA->SetNewShape(0);
    page.InvalidateBounds();
    EXPECT_TRUE(page.GetShapesBoundRect().IsEmpty());
}

// --- copies

class CountedLayer : public CFOPLayer {
public:
    explicit CountedLayer(int* pDeleted) : m_pDeleted(pDeleted) {}
    // The copy shares the counter pointer, so deleting a clone is counted like deleting the
    // original.
    CountedLayer(const CountedLayer& other) : CFOPLayer(other), m_pDeleted(other.m_pDeleted) {}
    ~CountedLayer() override { ++*m_pDeleted; }
    // Without this override a copied page would hold plain layers, and their deletion would go
    // uncounted.
    CFOPLayer* Clone() const override { return new CountedLayer(*this); }
    int* m_pDeleted;
};

TEST(PageModel, CopyReplacesTheContentByCopies)
{
    ShapeJournal journal;
    int nLayersDeleted = 0;
    RecordingObserver observer;

    CFODataModel source;
    Place(source, new CountedShape(journal, "X", CRect(0, 0, 10, 10)));
    Place(source, new CountedShape(journal, "Y", CRect(20, 0, 30, 10)));
    Place(source, new CountedShape(journal, "Z", CRect(40, 0, 50, 10)));
    CFOUserProperties extra(9001);
    // The page keeps a clone, so a local object can be given here.
    source.AddPropertyObject(&extra);
    source.GetFormProperties()->m_strCaption = u"Source form";
    source.AppendHelpLine(new CFOPHelpLine(CFOPHelpLine::kVertical, CPoint(40, 0)));
    auto* pLayer = new CountedLayer(&nLayersDeleted);
    pLayer->m_strName = u"Top";
    source.AppendLayer(pLayer);
    FOPageSetupRecord setup;
    source.GetPrintSettings(setup);
    setup.hDevMode = new FOPrinterBlock({1, 2, 3});
    source.SetPrintSettings(setup);
    // SetPrintSettings has made its own duplicate of the block, so the test frees the one it
    // allocated. The bytes 1, 2, 3 must still reach the copied page below.
    FOFreePrinterBlock(setup.hDevMode);
    source.SetPageName(u"Source");
    source.SetModifiedFlag(TRUE);

    CFODataModel page;
    // Attached before the copy, because the new shapes are expected to take the canvas of the
    // target's own observer as their view.
    page.AddObserver(&observer);
    page.SetPageName(u"Target");
    auto* pKept = new CountedShape(journal, "K");
    pKept->AddRef();
    Place(page, new CountedShape(journal, "A"));
    Place(page, pKept);

    page.CopyFrom(source);
    EXPECT_EQ(DataModelTags(page), "X' Y' Z' ");
    EXPECT_EQ(journal.destroyed, std::vector<std::string>{"A"}) << "a former shape nobody holds goes";
    // Down from 2: the page has let go of its reference and the test's own remains.
    EXPECT_EQ(pKept->GetRefCount(), 1);
    for (int i = 0; i < page.GetShapeCount(); ++i) {
        CFODrawShape* p = page.GetShapeAt(i);
        EXPECT_EQ(p->GetRefCount(), 1);
        EXPECT_EQ(p->GetModel(), &page);
        EXPECT_EQ(p->GetView(), &observer.canvas);
        EXPECT_EQ(p->GetParentShape(), nullptr);
        EXPECT_NE(p, source.GetShapeAt(i));
        EXPECT_EQ(p->GetNormalRect(), source.GetShapeAt(i)->GetNormalRect());
    }
    // Property objects: clones, in reverse order.
    ASSERT_EQ(page.GetPropertyObjectCount(), 2);
    // The form properties move from index 0 in the source to index 1 here, so they have to be
    // found by object id and not by position.
    EXPECT_EQ(page.GetPropertyObjectAt(0)->GetObjectId(), 9001);
    EXPECT_EQ(page.GetPropertyObjectAt(1)->GetObjectId(), 5020);
    EXPECT_NE(page.GetFormProperties(), source.GetFormProperties());
    EXPECT_EQ(page.GetFormProperties()->GetCaption(), CString(u"Source form"));
    ASSERT_EQ(page.GetHelpLineCount(), 1);
    EXPECT_NE(page.GetHelpLineAt(0), source.GetHelpLineAt(0));
    EXPECT_EQ(page.GetHelpLineAt(0)->m_ptPosition, CPoint(40, 0));
    ASSERT_EQ(page.GetLayerCount(), 1);
    EXPECT_EQ(page.GetLayerAt(0)->m_strName, CString(u"Top"));
    EXPECT_NE(page.GetLayerAt(0), source.GetLayerAt(0));
    ASSERT_NE(page.GetPageSetup().hDevMode, nullptr);
    EXPECT_NE(page.GetPageSetup().hDevMode, source.GetPageSetup().hDevMode) << "the blocks are duplicated";
    EXPECT_EQ(page.GetPageSetup().hDevMode->GetBytes(), (std::vector<BYTE>{1, 2, 3}));
    // Not copied.
    EXPECT_EQ(page.GetPageName(), CString(u"Target"));
    EXPECT_TRUE(page.HasObserver(&observer));

    // Copying again drops the former copies and layers.
    page.CopyFrom(source);
    // The one layer deleted is the clone from the first copy. The source's layer and the newest
    // clone are still alive.
    EXPECT_EQ(nLayersDeleted, 1);
    EXPECT_EQ(DataModelTags(page), "X' Y' Z' ");
    pKept->Release();
}

// A page whose stored settings the copy test can reach.
class SettingsPage : public CFODataModel {
public:
    using CFODataModel::m_nHitWidth;
    using CFODataModel::m_nPortOption;
    using CFODataModel::m_nStoredOption;
    using CFODataModel::m_nStoredSetting1;
    using CFODataModel::m_nStoredSetting2;
    using CFODataModel::m_strFilePath;
    using CFODataModel::m_rcWorkArea;
    using CFODataModel::m_strPage1;
    using CFODataModel::m_version;
};

std::string Text(const CString& s) { return s.ToUtf8(); }
std::string Text(const CRect& rc)
{
    // The commas keep neighbouring numbers apart, so 1,23 and 12,3 do not give the same text.
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

TEST(PageModel, CopyTakesTheSourceSettingsAndKeepsThePagesOwn)
{
    // Each row changes one setting of the source; the copy then has the source's value, or
    // keeps its own where the setting belongs to the page.
    struct Row {
        const char* pszWhat;
        std::function<void(SettingsPage&)> change;
        // Turns the settings of a row into one string, so a single comparison covers several of
        // them and pages can be compared whatever the types are.
        std::function<std::string(SettingsPage&)> read;
        // False marks a setting that the target keeps: hit width, page strings, paper size, file
        // path and modified flag.
        bool bCopied;
    };
    const auto num = [](auto v) { return std::to_string(v); };
    const Row rows[] = {
        {"header and footer texts", [](SettingsPage& p) { p.SetHeaderTexts(u"L", u"C", u"R"); p.SetFooterTexts(u"l", u"c", u"r"); },
         [](SettingsPage& p) { return Text(p.GetHeaderLeft() + p.GetHeaderCenter() + p.GetHeaderRight() + p.GetFooterLeft() + p.GetFooterCenter() + p.GetFooterRight()); }, true},
        {"stored settings", [](SettingsPage& p) { p.m_nStoredSetting1 = 5; p.m_nStoredSetting2 = 0; },
         [num](SettingsPage& p) { return num(p.m_nStoredSetting1) + num(p.m_nStoredSetting2); }, true},
        {"label font", [](SettingsPage& p) { p.SetLabelFontFace(u"Arial"); p.SetLabelFontColor(0x123456); p.SetLabelFontWeight(700); p.SetLabelFontItalic(TRUE); p.SetLabelFontStrikeOut(TRUE); },
         [num](SettingsPage& p) { return Text(p.GetLabelFontFace()) + num(p.GetLabelFontColor()) + num(p.GetLabelFontWeight()) + num(p.GetLabelFontItalic()) + num(p.GetLabelFontStrikeOut()) + num(p.GetLabelFontUnderline()); }, true},
        {"canvas rectangle and extents", [](SettingsPage& p) { p.SetCanvasSize(CRect(1, 2, 301, 402)); const double w = 640.4, h = 480.6; p.SetPageExtents(&w, &h); p.SetCanvasExtent(640, 481); },
         [](SettingsPage& p) { double w = 0, h = 0; p.GetPageExtents(&w, &h); return Text(p.GetCanvasRect()) + std::to_string(w) + std::to_string(h); }, true},
        {"version record", [](SettingsPage& p) { p.m_version.m_nValue = 13; p.m_version.m_fValue = 0.5f; },
         [num](SettingsPage& p) { return num(p.m_version.m_nValue) + num(p.m_version.m_fValue); }, true},
        {"show ports, layout mode, stored option", [](SettingsPage& p) { p.SetPageOptionA(0); const int n = 3; p.SetPageLayoutMode(n); p.m_nStoredOption = 1; },
         [num](SettingsPage& p) { return num(p.GetPageOptionA()) + num(p.GetPageLayoutMode()) + num(p.GetStoredOptionValue()); }, true},
        {"pages across and down", [](SettingsPage& p) { p.SetPagesAcross(2); p.SetPagesDown(3); },
         [num](SettingsPage& p) { return num(p.GetPagesAcross()) + num(p.GetPagesDown()); }, true},
        {"display option, mapping mode, guide lines", [](SettingsPage& p) { p.SetDisplayOptionA(0); p.SetMapMode(1); p.SetHelpLinesShown(FALSE); },
         [num](SettingsPage& p) { return num(p.GetDisplayOptionA()) + num(p.GetMapMode()) + num(p.GetHelpLinesShown()); }, true},
        {"snapping switches", [](SettingsPage& p) { for (int i = 0; i < 7; ++i) p.SetSnapSwitch(i, i % 2); },
         [num](SettingsPage& p) { std::string s; for (int i = 0; i < 7; ++i) s += num(p.GetSnapSwitch(i)); return s; }, true},
        {"work area, unit, zoom, port option", [](SettingsPage& p) { p.m_rcWorkArea = FOPRect(5, 6, 7, 8); p.SetMeasureUnitValue(2); FOFraction z; z.m_nNumerator = 3; z.m_nDenominator = 2; p.SetZoom(z); p.m_nPortOption = 0; },
         [num](SettingsPage& p) { return Text(CRect(p.m_rcWorkArea)) + num(p.GetMeasureUnitValue()) + num(p.GetZoom().m_nNumerator) + num(p.GetZoom().m_nDenominator) + num(p.m_nPortOption); }, true},
        {"form layout flags", [](SettingsPage& p) { p.SetLayoutOptionA(TRUE); p.SetLayoutOptionB(7); },
         [num](SettingsPage& p) { return num(p.GetLayoutOptionA()) + num(p.GetLayoutOptionB()); }, true},
        {"hit width", [](SettingsPage& p) { p.m_nHitWidth = 3; }, [num](SettingsPage& p) { return num(p.m_nHitWidth); }, false},
        {"page strings", [](SettingsPage& p) { p.m_strPage1 = u"P1"; }, [](SettingsPage& p) { return Text(p.m_strPage1); }, false},
        {"paper size", [](SettingsPage& p) { p.SetPaperTwips(1000, 2000); }, [num](SettingsPage& p) { return num(p.GetPaperTwips().cx) + num(p.GetPaperTwips().cy); }, false},
        {"file path and modified flag", [](SettingsPage& p) { p.m_strFilePath = u"/x.kbt"; p.SetModifiedFlag(TRUE); }, [num](SettingsPage& p) { return Text(p.GetFilePath()) + num(p.IsModified()); }, false},
    };
    for (const Row& row : rows) {
        // source is changed, page receives the copy, and fresh stays untouched to supply the
        // default value.
        SettingsPage source, page, fresh;
        row.change(source);
        const std::string strBefore = row.read(fresh);
        // Guards the table itself: if a change happened to set the default, the row would pass
        // whether or not CopyFrom copied the setting.
        ASSERT_NE(row.read(source), strBefore) << row.pszWhat << ": the row changes nothing";
        page.CopyFrom(source);
        EXPECT_EQ(row.read(page), row.bCopied ? row.read(source) : strBefore) << row.pszWhat;
    }
}

TEST(PageModel, CopyConstructorNumbersTheSourceShapes)
{
    ShapeJournal journal;
    CFODataModel source;
    for (const char* tag : {"A", "B", "C"})
        Place(source, new CountedShape(journal, tag));
    EXPECT_EQ(source.GetShapeAt(2)->GetObjectNumber(), -1);
    // Cloning also writes to the source: its shapes go from object number -1 to 0, 1 and 2 in list
    // order.
    std::unique_ptr<CFODataModel> copy(source.Clone());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(source.GetShapeAt(i)->GetObjectNumber(), i);
    EXPECT_EQ(DataModelTags(*copy), "A' B' C' ");
    EXPECT_EQ(copy->GetFormProperties()->GetObjectId(), 5020);
}

TEST(PageModel, ResetContentKeepsTheSettings)
{
    ShapeJournal journal;
    CFODataModel page;
    Place(page, new CountedShape(journal, "A"));
    page.AppendHelpLine(new CFOPHelpLine);
    page.AppendLayer(new CFOPLayer);
    page.GetHistory().PushUndo(new NoteAction);
    // Differs from the default "Caption", so a reset that rebuilt the form properties would be
    // noticed.
    page.GetFormProperties()->m_strCaption = u"Kept";
    page.ResetContent();
    EXPECT_EQ(page.GetShapeCount(), 0);
    // Checked while the page still exists, so the shape was freed by the reset and not by the
    // page's destructor.
    EXPECT_EQ(journal.live, 0);
    EXPECT_EQ(page.GetHelpLineCount(), 0);
    EXPECT_EQ(page.GetLayerCount(), 0);
    EXPECT_FALSE(page.GetHistory().CanUndo());
    EXPECT_EQ(page.GetFormProperties()->GetCaption(), CString(u"Kept"));
}

// --- property objects and bands

class CountedProperties : public CFOUserProperties {
public:
    CountedProperties(int nId, int* pDeleted) : CFOUserProperties(nId), m_pDeleted(pDeleted) {}
    // Counts the objects made by the test. The class does not override cloning, so the copies a
    // page keeps are not expected to add to the counter.
    ~CountedProperties() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST(PageModel, PropertyObjectsByObjectId)
{
    CFODataModel page;
    // Has the same object id as the form properties the page already holds, so it is refused and
    // the page stays unmodified.
    CFOFormProperties again;
    EXPECT_FALSE(page.AddPropertyObject(&again)) << "id 5020 is held";
    EXPECT_FALSE(page.IsModified());
    CFOUserProperties one(7001);
    EXPECT_TRUE(page.AddPropertyObject(&one));
    EXPECT_TRUE(page.IsModified());
    EXPECT_NE(page.FindPropertyObject(7001), &one) << "a clone is kept";

    int nDeleted = 0;
    // Cleared so that the check further down shows that AttachPropertyObject, unlike
    // AddPropertyObject, leaves the flag alone.
    page.SetModifiedFlag(FALSE);
    // The object is deleted even when it is refused, so a caller must not use the pointer after
    // this call, whatever it returns.
    EXPECT_FALSE(page.AttachPropertyObject(new CountedProperties(7001, &nDeleted)));
    EXPECT_EQ(nDeleted, 1);
    EXPECT_TRUE(page.AttachPropertyObject(new CountedProperties(7002, &nDeleted)));
    EXPECT_EQ(nDeleted, 2) << "the given object is deleted, a clone kept";
    EXPECT_FALSE(page.IsModified());
    // The form properties 5020 plus 7001 and 7002; the refused duplicate added nothing.
    EXPECT_EQ(page.GetPropertyObjectCount(), 3);

    EXPECT_TRUE(page.RemovePropertyObject(7002));
    EXPECT_FALSE(page.RemovePropertyObject(7002));
    EXPECT_EQ(page.FindPropertyObject(7002), nullptr);
    // Removes the form properties too, so GetFormProperties can return null and callers have to
    // allow for it.
    page.DeletePropertyObjects();
    EXPECT_EQ(page.GetFormProperties(), nullptr);
    EXPECT_TRUE(page.IsDesignMode()) << "a page without form properties";
    page.ResetPageSettings();  // and without them nothing breaks
}

class CountedBand : public CFOBackShape {
public:
    explicit CountedBand(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CountedBand() override { ++*m_pDeleted; }
    int* m_pDeleted;
};

TEST(PageModel, BandsAreReplacedAndToldTheirPage)
{
    ShapeJournal journal;
    // Declared outside the block, since the band still held by the page adds to it when the page
    // is destroyed.
    int nDeleted = 0;
    {
        CFODataModel page;
        // Null does not take the band away: the page still has a master shape afterwards.
        page.SetMasterShape(nullptr);
        ASSERT_NE(page.GetMasterShape(), nullptr);
        auto* pFirst = new CountedBand(&nDeleted);
        page.SetMasterShape(pFirst);
        EXPECT_EQ(page.GetMasterShape(), pFirst);
        EXPECT_EQ(pFirst->GetModel(), &page);
        // A shape added to a band is given the band's page, so the band has to know its page
        // first.
        pFirst->AddShape(new CountedShape(journal, "M"));
        EXPECT_EQ(pFirst->GetShapeAt(0)->GetModel(), &page);
        // The page owns its band: replacing it deletes the former one together with its shape M,
        // so pFirst dangles from here on.
        page.SetMasterShape(new CountedBand(&nDeleted));
        EXPECT_EQ(nDeleted, 1);
        EXPECT_EQ(journal.destroyed, std::vector<std::string>{"M"});
    }
    EXPECT_EQ(nDeleted, 2);
}

TEST(PageModel, BandCopiesTheShapes)
{
    ShapeJournal journal;
    CFODataModel page;
    CFOHeadFooterShape* pHeader = page.GetHeaderShape();
    pHeader->AddShape(new CountedShape(journal, "H1"));
    pHeader->AddShape(new CountedShape(journal, "H2"));
    // The caller owns the clone. It is declared after the page and so goes before it.
    std::unique_ptr<CFOHeadFooterShape> clone(pHeader->Clone(&page));
    EXPECT_EQ(clone->GetModel(), nullptr) << "a clone has no page until it is given one";
    ASSERT_EQ(clone->GetShapeCount(), 2);
    EXPECT_EQ(TagOf(clone->GetShapeAt(0)), "H1'");
    // The cloned shape is held by the cloned band alone.
    EXPECT_EQ(clone->GetShapeAt(1)->GetRefCount(), 1);
    EXPECT_FALSE(clone->IsEditing());
    // Destroys the header's own H1. The clone is untouched, since it holds a separate H1'.
    pHeader->RemoveShape(pHeader->GetShapeAt(0));
    EXPECT_EQ(journal.destroyed, std::vector<std::string>{"H1"});
    // Returns how many shapes were removed. H1' and H2' are destroyed, so the one shape left alive
    // is H2 in the header.
    EXPECT_EQ(clone->RemoveAllShapes(), 2);
    EXPECT_EQ(journal.live, 1);
}

TEST(PageModel, BandRingsDeleteTheirActions)
{
    int nDeleted = 0;
    // Adds to the counter on deletion, which is how the test sees that the rings own their
    // actions.
    class Counted : public NoteAction {
    public:
        explicit Counted(int* p) : m_p(p) {}
        ~Counted() override { ++*m_p; }
        int* m_p;
    };
    {
        CFOBackShape band;
        band.GetUndoRing().Push(static_cast<CFOBaseAction*>(new Counted(&nDeleted)));
        band.GetUndoRing().Push(static_cast<CFOBaseAction*>(new Counted(&nDeleted)));
        band.GetRedoRing().Push(static_cast<CFOBaseAction*>(new Counted(&nDeleted)));
        // Two undo steps against a limit of 1: the older one is deleted at once, while the redo
        // ring keeps its step.
        band.SetUndoLimit(1);
        EXPECT_EQ(nDeleted, 1) << "the oldest step no longer fits";
    }
    // The remaining undo step and the redo step go with the band: 1 + 2 = 3.
    EXPECT_EQ(nDeleted, 3);
}

}  // namespace
