// The named layers of a page: ids, names, order and the current layer.
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page_test_support.h"
#include "shape/folayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how a CFODataModel keeps its ordered list of named layers: free ids and names, the layer
// that is current, lookup, moving and deletion. Layers reach a page either ready-made from
// MakeLayer, with name and id chosen by the test, or through NewLayer, which picks the id itself.
// Names joins the layer names in page order, so one string comparison covers both names and order.
// Each test builds its own page, so numbering starts again at 1000.
CFOPLayer* MakeLayer(const char16_t* name, int id)
{
    auto* p = new CFOPLayer;
    p->m_strName = name;
    p->m_nLayerId = id;
    return p;
}

std::string Names(const CFODataModel& page)
{
    std::string s;
    for (int i = 0; i < page.GetLayerCount(); ++i)
        s += (i ? " " : "") + page.GetLayerAt(i)->m_strName.ToUtf8();
    return s;
}

TEST(PageLayers, UniqueNamesAndIds)
{
    CFODataModel page;
    EXPECT_EQ(page.NextLayerId(), 1000);
    EXPECT_EQ(page.MakeUniqueLayerName(), CString(u"Layer1"));
    page.AppendLayer(MakeLayer(u"Layer1", 1000));
    page.AppendLayer(MakeLayer(u"Layer3", 1002));
    page.AppendLayer(MakeLayer(u"layer2", 999));
    // With 1000 and 1002 taken, the lowest free id from 1000 up is 1001; the 999 below that start
    // plays no part. Once 1001 is used too, the next is 1003.
    EXPECT_EQ(page.NextLayerId(), 1001);
    EXPECT_EQ(page.MakeUniqueLayerName(), CString(u"Layer2")) << "names compare with their case";
    page.AppendLayer(MakeLayer(u"Layer2", 1001));
    EXPECT_EQ(page.NextLayerId(), 1003);
    EXPECT_EQ(page.MakeUniqueLayerName(), CString(u"Layer4"));
}

TEST(PageLayers, NewLayersAreNotMadeCurrent)
{
    CFODataModel page;
    EXPECT_EQ(page.GetCurrentLayer(), nullptr);
    EXPECT_EQ(page.GetCurrentLayerId(), 0);
    CFOPLayer* pFirst = page.NewLayer(u"First", 0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_nLayerId, 1000);
    EXPECT_EQ(page.GetCurrentLayer(), pFirst) << "the first layer counts as current";
    // Index 99 lies past the end, so the layer goes last.
    CFOPLayer* pSecond = page.NewLayer(u"Second", 99);
    EXPECT_EQ(page.SetCurrentLayer(u"Second"), TRUE);
    CFOPLayer* pThird = page.NewLayer(u"Third", 0);
    EXPECT_EQ(Names(page), "Third First Second");
    // Ids follow the order of creation, not the position: the third layer sits at index 0 and
    // still gets 1002.
    EXPECT_EQ(pThird->m_nLayerId, 1002);
    EXPECT_EQ(page.GetCurrentLayer(), pSecond);
    EXPECT_EQ(page.GetCurrentLayerId(), 1001);
    EXPECT_FALSE(CFODataModel::IsCurrentLayerMark(pThird));
}

TEST(PageLayers, InsertingMakesCurrentAndUnknownNamesFallBack)
{
    CFODataModel page;
    page.NewLayer(u"A", 0);
    page.NewLayer(u"B", 1);
    auto* pC = MakeLayer(u"C", 1500);
    page.InsertLayer(pC, 1);
    EXPECT_EQ(Names(page), "A C B");
    EXPECT_EQ(page.GetCurrentLayer(), pC);
    page.InsertLayer(pC, 0);
    EXPECT_EQ(Names(page), "A C B") << "a layer of the page is not inserted twice";

    // A failed lookup still changes the page: the result is FALSE, but the mark leaves C and the
    // layer at index 0 counts as current.
    EXPECT_EQ(page.SetCurrentLayer(u"c"), FALSE);
    EXPECT_EQ(page.GetCurrentLayer(), page.GetLayerAt(0));
    EXPECT_FALSE(CFODataModel::IsCurrentLayerMark(pC)) << "no layer keeps the mark";
}

TEST(PageLayers, IndexLookupAndCopies)
{
    CFODataModel page;
    CFOPLayer* pA = page.NewLayer(u"A", 0);
    CFOPLayer* pB = page.NewLayer(u"B", 1);
    CFOPLayer stranger;
    EXPECT_EQ(page.GetLayerIndex(pB), 1);
    // 255 stands for "not found", for a null pointer as well, so a caller must not test for -1.
    EXPECT_EQ(page.GetLayerIndex(&stranger), 255);
    EXPECT_EQ(page.GetLayerIndex(nullptr), 255);
    EXPECT_EQ(page.FindLayerById(1001), pB);
    EXPECT_EQ(page.FindLayerById(5), nullptr);
    EXPECT_EQ(page.FindLayerByName(u"A"), pA);
    EXPECT_EQ(page.FindLayerByName(u"a"), nullptr);
    EXPECT_EQ(page.GetFirstLayer(), pA);

    FOPContainer copies;
    page.CollectLayers(&copies);
    ASSERT_EQ(copies.GetCount(), 2u);
    auto* pCopy = static_cast<CFOPLayer*>(copies.GetObject(1));
    EXPECT_NE(pCopy, pB);
    EXPECT_EQ(pCopy->m_strName, CString(u"B"));
    EXPECT_EQ(pCopy->m_nLayerId, 1001);
    // The copies belong to the test, and the container hands out untyped pointers, so each is cast
    // back before it is deleted.
    for (ULONG i = 0; i < copies.GetCount(); ++i)
        delete static_cast<CFOPLayer*>(copies.GetObject(i));
}

TEST(PageLayers, MovingRenamingAndTakingOut)
{
    CFODataModel page;
    CFOPLayer* pA = page.NewLayer(u"A", 9);
    page.NewLayer(u"B", 9);
    page.NewLayer(u"C", 9);
    // The target index counts after the layer is taken out: A leaves B C and goes in at 2.
    EXPECT_EQ(page.MoveLayer(0, 2), pA);
    EXPECT_EQ(Names(page), "B C A");
    EXPECT_EQ(page.MoveLayer(7, 0), nullptr);
    page.MoveLayerTo(pA, 0);
    EXPECT_EQ(Names(page), "A B C");
    CFOPLayer stranger;
    page.MoveLayerTo(&stranger, 0);
    EXPECT_EQ(Names(page), "A B C");
    page.SetLayerName(pA, u"Front");
    page.SetLayerName(nullptr, u"x");
    EXPECT_EQ(Names(page), "Front B C");
    // Ownership passes to the caller here, unlike with DeleteLayer; the unique_ptr frees the
    // layer.
    std::unique_ptr<CFOPLayer> pTaken(page.RemoveLayerAt(1));
    ASSERT_TRUE(pTaken);
    EXPECT_EQ(pTaken->m_strName, CString(u"B"));
    EXPECT_EQ(page.RemoveLayerAt(5), nullptr);
    EXPECT_EQ(Names(page), "Front C");
}

TEST(PageLayers, DeletingChoosesANewCurrentLayer)
{
    CFODataModel page;
    EXPECT_EQ(page.DeleteLayer(nullptr), -1);
    page.NewLayer(u"A", 9);
    CFOPLayer* pB = page.NewLayer(u"B", 9);
    page.NewLayer(u"C", 9);
    page.SetCurrentLayer(u"B");
    EXPECT_EQ(page.DeleteLayer(pB), 0);
    EXPECT_EQ(Names(page), "A C");
    EXPECT_EQ(page.GetCurrentLayer(), page.GetLayerAt(0));
    EXPECT_TRUE(CFODataModel::IsCurrentLayerMark(page.GetLayerAt(0)));

    // The last layer with the id goes.
    page.AppendLayer(MakeLayer(u"A again", 1000));
    // The probe is no layer of the page. Deletion matches by id, not by pointer.
    CFOPLayer probe;
    probe.m_nLayerId = 1000;
    EXPECT_EQ(page.DeleteLayer(&probe), 0);
    EXPECT_EQ(Names(page), "A C");
}

TEST(PageLayers, CollectingTheShapesOfALayer)
{
    ShapeJournal journal;
    CFODataModel page;
    for (int id : {1000, 1001, 1000}) {
        auto* p = new CountedShape(journal, std::to_string(id));
        p->SetLayerId(id);
        page.AddShape(p);
    }
    CFOCompList list;
    CountedShape stale(journal, "stale");
    // stale lives on the stack, so this reference keeps its count above zero when the list lets go
    // of it.
    stale.AddRef();
    list.AddTail(&stale);
    // The result is 3 although two shapes are collected, so it must not be read as the length of
    // the list.
    EXPECT_EQ(page.CollectLayerShapes(&list, 1000), 3);
    ASSERT_EQ(list.GetCount(), 2) << "the list is emptied first";
    EXPECT_EQ(list.GetHead(), page.GetShapeAt(0));
    EXPECT_EQ(list.GetTail(), page.GetShapeAt(2));
    EXPECT_EQ(stale.GetRefCount(), 1);
}

}  // namespace
