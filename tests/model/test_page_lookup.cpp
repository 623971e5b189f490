// Finding a page's shapes by caption, name and key, and walking the tab order.
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "page/foshapestrings.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small pages of counted shapes and checks which shape each query picks, by text in the
// first half and by tab-order number in the second. PageLookup adds its shapes through AddShape,
// while TabOrderWalk appends them straight to the shape list with numbers chosen by the test. The
// shape returned by Add belongs to the page and serves the tests only for comparing pointers.
// Tab-order queries pass over protected shapes, and a shape is protected until
// P_ID_TABORDERPROTECT is set to FALSE.
class PageLookup : public ::testing::Test {
protected:
    CountedShape* Add(const char* tag, const char16_t* caption, const char16_t* name, const char16_t* key)
    {
        auto* p = new CountedShape(journal, tag);
        p->SetCaption(caption);
        FOSetShapeName(p, name);
        FOSetKeyId1(p, key);
        page.AddShape(p);
        return p;
    }
    // Must stay declared before the page: members are destroyed in reverse order, so the page lets
    // go of its shapes while the journal they report to still exists.
    ShapeJournal journal;
    CFODataModel page;
};

TEST_F(PageLookup, WholeTextsCaseSensitiveFirstMatch)
{
    // Both shapes carry the caption "Total", so the caption lookup has two matches and must answer
    // the one added first.
    CountedShape* pA = Add("a", u"Total", u"TOTAL", u"k1");
    CountedShape* pB = Add("b", u"Total", u"SUM", u"k2");
    auto* pGroup = new CFOCompositeShape;
    auto* pChild = new CountedShape(journal, "child");
    FOSetShapeName(pChild, u"INNER");
    pChild->SetCaption(u"Inner");
    pGroup->AddChild(pChild);
    page.AddShape(pGroup);

    EXPECT_EQ(page.FindShapeByCaption(u"Total"), pA);
    EXPECT_EQ(page.FindShapeByName(u"SUM"), pB);
    EXPECT_EQ(page.FindShapeByName(u"sum"), nullptr) << "letter case counts";
    EXPECT_EQ(page.FindShapeByName(u"SU"), nullptr) << "whole names only";
    EXPECT_EQ(page.FindShapeByName(u"INNER"), nullptr) << "children of composites are not searched";
    EXPECT_EQ(page.FindShapeByKey(u"k2"), pB);
    EXPECT_EQ(page.FindShapeByKey(u"k3"), nullptr);
    EXPECT_EQ(page.IsCaptionUsed(u"Total"), 1);
    EXPECT_EQ(page.IsCaptionUsed(u"Inner"), 0);
    EXPECT_EQ(page.IsNameUsed(u"TOTAL"), 1);
    EXPECT_EQ(FOGetKeyId1(pA), CString(u"k1"));
    EXPECT_EQ(FOGetKeyId2(pA), CString());
}

TEST(ShapeStrings, AccessorsAndTheMissingProtection)
{
    ShapeJournal journal;
    CountedShape shape(journal, "s");
    // With no value stored the shape counts as protected, and so does a null pointer. Only a
    // stored FALSE lets a shape take part in the tab order.
    EXPECT_EQ(FOIsTabOrderProtect(&shape), 1);
    shape.SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    EXPECT_EQ(FOIsTabOrderProtect(&shape), 0);
    EXPECT_EQ(FOIsTabOrderProtect(nullptr), 1);
    FOSetKeyId2(&shape, u"two");
    FOSetKeyId3(&shape, u"three");
    FOSetStateStringValue(&shape, u"On;Off");
    EXPECT_EQ(FOGetKeyId2(&shape), CString(u"two"));
    EXPECT_EQ(FOGetKeyId3(&shape), CString(u"three"));
    EXPECT_EQ(shape.GetStateStringValue(), CString(u"On;Off"));
    EXPECT_EQ(FOGetDbFieldName(&shape), CString());
    shape.SetPropDBName(u"Field1");
    EXPECT_EQ(FOGetDbFieldName(&shape), CString(u"Field1"));
}

class TabOrderWalk : public ::testing::Test {
protected:
    CountedShape* Add(int nNumber, bool bInTabOrder = true)
    {
        auto* p = new CountedShape(journal, std::to_string(nNumber) + (bInTabOrder ? "" : "p"));
        if (bInTabOrder)
            p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
        p->SetTabOrder(nNumber);
        // Appending to the list directly leaves the number as set above, but the model then has to
        // be set by hand.
        page.GetShapeList()->AddRefAppend(p);
        p->SetModel(&page);
        return p;
    }
    std::vector<int> Numbers()
    {
        std::vector<int> out;
        for (int i = 0; i < page.GetShapeCount(); ++i)
            out.push_back(page.GetShapeAt(i)->GetTabOrder());
        return out;
    }
    ShapeJournal journal;
    CFODataModel page;
};

TEST_F(TabOrderWalk, NextAndPreviousWrapAround)
{
    CountedShape* p1 = Add(1);
    CountedShape* p2 = Add(2);
    CountedShape* p3 = Add(3);
    Add(9, false);  // protected: never returned
    FOPContainer* pList = page.GetShapeList();
    // The current number need not belong to a shape. From 7 the next higher number is the
    // protected 9, which is skipped, so the walk wraps to p1; from 0 nothing is lower, so the
    // backward walk wraps to p3.
    const struct { int current; CFODrawShape* next; CFODrawShape* prev; } cases[] = {
        {0, p1, p3}, {1, p2, p3}, {2, p3, p1}, {3, p1, p2}, {7, p1, p3},
    };
    for (const auto& c : cases) {
        // The calls take a pointer, so the constant table entry is copied. Both calls share n, so
        // the first must leave it alone: had it turned 2 into 3, the second would answer p2, not
        // p1.
        int n = c.current;
        EXPECT_EQ(page.FindNextByTabOrder(pList, &n, 0), c.next) << c.current;
        EXPECT_EQ(page.FindPrevByTabOrder(pList, &n), c.prev) << c.current;
    }
    FOPContainer empty;
    int n = 1;
    EXPECT_EQ(page.FindNextByTabOrder(&empty, &n, 0), nullptr);
    EXPECT_EQ(page.FindPrevByTabOrder(&empty, &n), nullptr);
}

TEST_F(TabOrderWalk, EqualNumbers)
{
    CountedShape* pFirst = Add(2);
    CountedShape* pSecond = Add(2);
    FOPContainer* pList = page.GetShapeList();
    int n = 1;
    EXPECT_EQ(page.FindNextByTabOrder(pList, &n, 0), pFirst) << "the first met among equal next numbers";
    n = 2;
    EXPECT_EQ(page.FindNextByTabOrder(pList, &n, 0), pSecond) << "the last met among equal wrap numbers";
    n = 3;
    EXPECT_EQ(page.FindPrevByTabOrder(pList, &n), pFirst);
    // Nothing is below 2, so this wraps to the largest number, which is 2 again, and as in the
    // forward wrap the last one met wins.
    n = 2;
    EXPECT_EQ(page.FindPrevByTabOrder(pList, &n), pSecond);
}

TEST_F(TabOrderWalk, ClosingAGapAndTheLargestNumber)
{
    Add(1);
    Add(3);
    Add(4);
    Add(6, false);
    EXPECT_EQ(page.GetMaxTabOrder(), 4);
    page.SetModifiedFlag(FALSE);
    // Numbers above 2 drop by one, so 3 and 4 become 2 and 3. The 1 lies below the gap, and the 6
    // stays because its shape is protected.
    page.CloseTabOrderGap(2);
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_TRUE(page.IsModified());

    CFOCompList list;
    page.CollectShapes(&list);
    int nNumber = 3;
    EXPECT_EQ(page.FindShapeByTabOrder(&list, &nNumber), page.GetShapeAt(2));
    nNumber = 6;
    EXPECT_EQ(page.FindShapeByTabOrder(&list, &nNumber), nullptr) << "the protected shape's number does not count";
    nNumber = 5;
    EXPECT_EQ(page.FindShapeByTabOrder(&list, &nNumber), nullptr);
    CFOCompList empty;
    EXPECT_EQ(page.FindShapeByTabOrder(&empty, &nNumber), nullptr);
}

TEST(TabOrderMax, NoneOrOnlyNonPositive)
{
    ShapeJournal journal;
    CFODataModel page;
    EXPECT_EQ(page.GetMaxTabOrder(), 0);
    auto* p = new CountedShape(journal, "z");
    p->SetPropBool(P_ID_TABORDERPROTECT, FALSE);
    // The maximum never falls below 0, so a lone -3 gives the same answer as an empty page.
    p->SetTabOrder(-3);
    page.GetShapeList()->AddRefAppend(p);
    EXPECT_EQ(page.GetMaxTabOrder(), 0);
}

}  // namespace
