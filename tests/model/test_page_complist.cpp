/*
 * Exercises a reference-counted list of shapes together with its cached statistics and bounds, its
 * archive form, a cursor that walks it and a small bounded stack. CountedShape objects report to a
 * ShapeJournal, so reference counts and the order of destruction can be compared exactly.
 * ShapeListTest keeps one reference of its own on A, B and C, so these outlive the lists in a test
 * body. The statistics tests instead give new shapes to a list and let it free them. Composite,
 * group and link shapes are imitated by FamilyShape, whose class record the test picks, and by
 * replaceable hooks that FamilyHooks sets and restores.
 */
#include "archive.h"
#include "exception.h"
#include "geometry/fopsimplepolygon.h"
#include "page/focomplist.h"
#include "page/foptrholder.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "property/foregistry.h"
#include "property_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// The shapes of a list in order, by tag.
std::string Order(const CFOCompList& list)
{
    std::string s;
    // GetNext returns the shape at pos and moves pos on, so the loop has no step of its own. It
    // ends when pos becomes null, and an empty list gives an empty string.
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        s += TagOf(list.GetNext(pos));
    return s;
}

// Shapes A, B and C, each held once by the test itself.
class ShapeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tag : {"A", "B", "C"}) {
            auto* p = new CountedShape(journal, tag);
            // A new shape starts with a count of 0, so this makes it 1. Without it the first list
            // to drop the shape would destroy it and leave the map entry dangling.
            p->AddRef();
            shapes[tag] = p;
        }
    }
    void TearDown() override
    {
        // Lists local to the test body are gone by now, so this is the last reference. A list that
        // forgot a Release would keep the shape alive and show up in journal.live.
        for (auto& [tag, p] : shapes)
            p->Release();
        EXPECT_EQ(journal.live, 0) << "a shape leaked";
    }

    // Shapes write their tag here when they are destroyed, so the journal has to outlive them.
    // TearDown releases them while it still exists.
    ShapeJournal journal;
    std::map<std::string, CountedShape*> shapes;
};

// One list operation of a little script: "T A" AddTail, "H A" AddHead, "U A" AddTailUnique,
// "B A C" InsertBefore(node of A, C), "F A C" InsertAfter(node of A, C), "b - C" and "f - C"
// with a null node, "R A" RemoveAt(first node of A), "L" AddList([A, B]), "M" AddListUnique
// ([A, B]), "X" RemoveAll, "S" AddList(itself).
TEST_F(ShapeListTest, OperationsEndWithExactReferenceCounts)
{
    // Worked row "T A;b - C;f - B": A alone, then C before a null node goes to the head (CA), then
    // B after a null node goes to the tail (CAB). In "T A;T B;L" A is held by the test once and by
    // two entries, so refsA is 3.
    struct Case {
        const char* script;
        const char* order;
        int refsA, refsB, refsC;  // including the test's own
    } cases[] = {
        {"T A;T B;T C", "ABC", 2, 2, 2},
        {"T A;H B;H C", "CBA", 2, 2, 2},
        {"T A;U A;U B", "AB", 2, 2, 1},
        {"T A;T B;B B C", "ACB", 2, 2, 2},
        {"T A;T B;F A C", "ACB", 2, 2, 2},
        {"T A;b - C;f - B", "CAB", 2, 2, 2},
        {"T A;T A;R A", "A", 2, 1, 1},
        {"T A;T B;R A;R B", "", 1, 1, 1},
        {"T C;L", "CAB", 2, 2, 2},
        {"T A;M;M", "AB", 2, 2, 1},
        {"T A;T B;L", "ABAB", 3, 3, 1},
        {"T A;T B;S", "ABAB", 3, 3, 1},
        {"T A;T B;T C;X;T B", "B", 1, 2, 1},
        {"R A;T A;R C", "A", 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        {
            // Built for each row whether the script uses it or not, so the extra reference on A
            // and B is the same in all rows.
            CFOCompList other;
            other.AddTail(shapes["A"]);
            other.AddTail(shapes["B"]);
            CFOCompList list(2);  // small blocks: several blocks get used
            std::stringstream ss(c.script);
            std::string step;
            // Steps are cut at ';' and then at blanks: "B B C" gives op B, a B and b C. A step
            // with fewer words leaves the later strings empty, which look up as null.
            while (std::getline(ss, step, ';')) {
                std::stringstream parts(step);
                std::string op, a, b;
                parts >> op >> a >> b;
                // count() is asked before operator[], because operator[] would insert a null entry
                // for an unknown tag and TearDown would then call Release through it.
                CountedShape* pA = a == "-" ? nullptr : (shapes.count(a) ? shapes[a] : nullptr);
                CountedShape* pB = shapes.count(b) ? shapes[b] : nullptr;
                // Case matters: B and F look up a node for the first tag, while b and f pass a
                // null node. Find gives null for a shape not in the list, so "R C" without a C
                // removes nothing.
                if (op == "T")
                    list.AddTail(pA);
                else if (op == "H")
                    list.AddHead(pA);
                else if (op == "U")
                    list.AddTailUnique(pA);
                else if (op == "B")
                    list.InsertBefore(list.Find(pA), pB);
                else if (op == "F")
                    list.InsertAfter(list.Find(pA), pB);
                else if (op == "b")
                    list.InsertBefore(nullptr, pB);
                else if (op == "f")
                    list.InsertAfter(nullptr, pB);
                else if (op == "R")
                    list.RemoveAt(list.Find(pA));
                else if (op == "L")
                    list.AddList(&other);
                else if (op == "M")
                    list.AddListUnique(&other);
                else if (op == "X")
                    list.RemoveAll();
                else if (op == "S")
                    list.AddList(&list);
            }
            // "T A;T B;S" has to end as ABAB: appending a list to itself takes the two entries it
            // had at the start and does not chase its own growing tail.
            EXPECT_EQ(Order(list), c.order);
            // Works because tags are one letter long, so the length of the expected string is the
            // number of entries.
            EXPECT_EQ(list.GetCount(), static_cast<int>(std::string(c.order).size()));
            // "other" holds one reference on A and B.
            EXPECT_EQ(shapes["A"]->GetRefCount(), c.refsA + 1);
            EXPECT_EQ(shapes["B"]->GetRefCount(), c.refsB + 1);
            EXPECT_EQ(shapes["C"]->GetRefCount(), c.refsC);
        }
        // Both lists are destroyed here. A count above 1 would mean a lost Release, and an entry
        // in journal.destroyed one Release too many.
        for (auto& [tag, p] : shapes)
            EXPECT_EQ(p->GetRefCount(), 1) << tag;
        EXPECT_TRUE(journal.destroyed.empty());
    }
}

TEST_F(ShapeListTest, BackwardWalkAndSearchFromANode)
{
    CFOCompList list;
    list.AddTail(shapes["A"]);
    list.AddTail(shapes["B"]);
    list.AddTail(shapes["A"]);
    CFOCompList::POSITION first = list.Find(shapes["A"]);
    // A search with a start node begins after that node, not at it. In A B A, starting from the
    // first A finds the second, and starting from the second finds nothing.
    CFOCompList::POSITION second = list.Find(shapes["A"], first);
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(list.Find(shapes["A"], second), nullptr);
    EXPECT_EQ(list.Find(shapes["C"]), nullptr);
    std::string back;
    for (CFOCompList::POSITION pos = list.GetTailPosition(); pos;)
        back += TagOf(list.GetPrev(pos));
    EXPECT_EQ(back, "ABA");
}

TEST_F(ShapeListTest, LastReferenceDestroysTheShape)
{
    // No AddRef here: the list's reference is the only one, so the count is 1 after AddTail.
    auto* pOnly = new CountedShape(journal, "D");
    {
        CFOCompList list;
        list.AddTail(pOnly);
        EXPECT_EQ(pOnly->GetRefCount(), 1);
        list.AddTail(shapes["A"]);
        // Drops the last reference and destroys D, so pOnly dangles from here on and must not be
        // used again.
        list.RemoveAt(list.Find(pOnly));
        EXPECT_EQ(journal.destroyed, std::vector<std::string>{"D"});
        list.RemoveAt(list.GetHeadPosition());
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_FALSE(list.HasNodeBlocks()) << "an emptied list frees its node blocks";
        EXPECT_EQ(shapes["A"]->GetRefCount(), 1) << "A survives: the test holds it";
        // Adding after the blocks were freed shows that an emptied list can be filled again. E
        // belongs to the list alone and dies with it at the end of the block, after D.
        list.AddTail(new CountedShape(journal, "E"));
    }
    EXPECT_EQ(journal.destroyed, (std::vector<std::string>{"D", "E"}));
}

TEST_F(ShapeListTest, NullShapesAreNotInserted)
{
    CFOCompList list;
    // The insertions return the new position, so null tells the caller that nothing was added.
    EXPECT_EQ(list.AddTail(nullptr), nullptr);
    EXPECT_EQ(list.AddHead(nullptr), nullptr);
    EXPECT_EQ(list.AddTailUnique(nullptr), nullptr);
    list.RemoveAt(nullptr);
    list.AddList(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

// --- cached bounds and statistics

TEST(ShapeListStats, EmptyList)
{
    CFOCompList list;
    // The "all" questions are true for an empty list because no shape contradicts them. A caller
    // that must tell "all locked" from "nothing there" has to check IsEmpty as well.
    EXPECT_TRUE(list.AreAllRotateProtected());
    EXPECT_TRUE(list.AreAllResizeProtected());
    EXPECT_TRUE(list.AreAllLocked());
    EXPECT_TRUE(list.AreAllCopyProtected());
    EXPECT_TRUE(list.AreAllDeleteProtected());
    EXPECT_TRUE(list.HasNoOpenPolyline());
    EXPECT_FALSE(list.HasCompositePath());
    EXPECT_EQ(list.GetMovableCount(), 0);
    EXPECT_EQ(list.GetRotatableCount(), 0);
    EXPECT_EQ(list.GetResizableCount(), 0);
    EXPECT_EQ(list.GetLinkCount(), 0);
    EXPECT_EQ(list.GetGroupCount(), 0);
    EXPECT_EQ(list.GetSubGraphCount(), 0);
    EXPECT_TRUE(list.GetBoundRect().IsEmpty());
    EXPECT_TRUE(list.GetOuterRect().IsEmpty());
}

TEST(ShapeListStats, ProtectionsOfSingleShapes)
{
    struct Case {
        const char* name;
        // Runs after the test has turned the frame handles on, so a row that leaves them alone
        // describes a shape with handles.
        std::function<void(CFODrawShape&)> setup;
        bool allLocked, allRotate, allResize, allCopy, allDelete;
        // The counts are not the inverse of the flags. A locked shape gives 0, 0, 0 although
        // AreAllRotateProtected stays false, and a shape without frame handles is rotate protected
        // for the flag but still counts as rotatable.
        int movable, rotatable, resizable;
    } cases[] = {
        {"unprotected", [](CFODrawShape& s) { s.SetFrameHandles(TRUE); }, false, false, false, false, false, 1, 1, 1},
        {"locked", [](CFODrawShape& s) { s.SetPropBool(P_ID_LOCK, TRUE); }, true, false, false, false, false, 0, 0, 0},
        {"vertex edited",
         [](CFODrawShape& s) { s.SetFrameHandles(FALSE); }, false, true, false, false, false, 1, 1, 1},
        {"rotate protected",
         [](CFODrawShape& s) {
             // Handles stay on so that the TRUE for rotation comes from the property and not from
             // absent handles, as it does in the row before.
             s.SetFrameHandles(TRUE);
             s.SetPropBool(P_ID_ROTATEPROTECT, TRUE);
         },
         false, true, false, false, false, 1, 0, 1},
        {"move protected", [](CFODrawShape& s) { s.SetPropBool(P_ID_MOVEPROTECT, TRUE); }, false, false, false, false,
         false, 0, 1, 1},
        {"resize, copy and delete protected",
         [](CFODrawShape& s) {
             s.SetPropBool(P_ID_RESIZEPROTECT, TRUE);
             s.SetPropBool(P_ID_COPYPROTECT, TRUE);
             s.SetPropBool(P_ID_DELETEPROTECT, TRUE);
         },
         false, false, true, true, true, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeJournal journal;
        // The list below holds the only reference and destroys the shape at the end of each pass.
        // The journal is declared first and so is still there then.
        auto* pShape = new CountedShape(journal, "S");
        pShape->SetFrameHandles(TRUE);
        c.setup(*pShape);
        CFOCompList list;
        list.AddTail(pShape);
        EXPECT_EQ(static_cast<bool>(list.AreAllLocked()), c.allLocked);
        EXPECT_EQ(static_cast<bool>(list.AreAllRotateProtected()), c.allRotate);
        EXPECT_EQ(static_cast<bool>(list.AreAllResizeProtected()), c.allResize);
        EXPECT_EQ(static_cast<bool>(list.AreAllCopyProtected()), c.allCopy);
        EXPECT_EQ(static_cast<bool>(list.AreAllDeleteProtected()), c.allDelete);
        EXPECT_EQ(list.GetMovableCount(), c.movable);
        EXPECT_EQ(list.GetRotatableCount(), c.rotatable);
        EXPECT_EQ(list.GetResizableCount(), c.resizable);
    }
}

TEST(ShapeListStats, CachesFollowMembershipAndExplicitInvalidation)
{
    ShapeJournal journal;
    auto* pA = new CountedShape(journal, "A", CRect(0, 0, 10, 10));
    auto* pB = new CountedShape(journal, "B", CRect(20, 30, 40, 60));
    pA->SetFrameHandles(TRUE);
    pB->SetFrameHandles(TRUE);
    CFOCompList list;
    list.AddTail(pA);
    // Reading the count here fills the cache, so the next insertion has something to make stale.
    EXPECT_EQ(list.GetMovableCount(), 1);
    EXPECT_EQ(list.GetBoundRect(), FOPRect(pA->GetNormalRect()));
    list.AddTail(pB);
    EXPECT_EQ(list.GetMovableCount(), 2) << "an insertion makes the statistics stale";
    // The two rectangles differ in their source: GetBoundRect joins the normal rectangles of the
    // shapes, GetOuterRect their bound rectangles.
    FOPRect expected(pA->GetNormalRect());
    expected.Union(FOPRect(pB->GetNormalRect()));
    EXPECT_EQ(list.GetBoundRect(), expected);
    FOPRect outer(pA->GetBoundRect());
    outer.Union(FOPRect(pB->GetBoundRect()));
    EXPECT_EQ(list.GetOuterRect(), outer);

    pB->SetPropBool(P_ID_LOCK, TRUE);
    EXPECT_EQ(list.GetMovableCount(), 2) << "a change of a listed shape is not seen";
    list.InvalidateStats();
    EXPECT_EQ(list.GetMovableCount(), 1);
    EXPECT_FALSE(list.AreAllLocked());

    // Removal also makes the caches stale. With the unlocked A gone only the locked B remains, so
    // AreAllLocked turns from false to true.
    list.RemoveAt(list.Find(pA));
    EXPECT_TRUE(list.AreAllLocked());
    EXPECT_EQ(list.GetBoundRect(), FOPRect(pB->GetNormalRect()));
}

// Shapes of the families built elsewhere, recognised by class name.
class FamilyShape : public CFODrawShape {
public:
    explicit FamilyShape(const CRuntimeClass* pClass) : m_pClass(pClass) {}
    // Answers with the record given to the constructor, so one C++ class can pass for several
    // shape families.
    CRuntimeClass* GetRuntimeClass() const override { return const_cast<CRuntimeClass*>(m_pClass); }

    FOPSimpleCompositePolygon outline;
    // Not owned: a list in the test holds these shapes, or the test deletes them itself.
    std::vector<CFODrawShape*> children;

private:
    const CRuntimeClass* m_pClass;
};

const CRuntimeClass kPathClass = {"CFOPathShape", sizeof(FamilyShape), 0xFFFF, nullptr, RUNTIME_CLASS(CFODrawShape)};
const CRuntimeClass kCompositeClass = {"CFOCompositeShape", sizeof(FamilyShape), 0xFFFF, nullptr,
                                       RUNTIME_CLASS(CFODrawShape)};
// The base is the composite record, so a group is also a kind of composite. The sub-graph record
// does the same, yet the family counts must keep the two apart.
const CRuntimeClass kGroupClass = {"CFOGroupShape", sizeof(FamilyShape), 0xFFFF, nullptr, &kCompositeClass};
const CRuntimeClass kCompLinkClass = {"CFOLinkShape", sizeof(FamilyShape), 0xFFFF, nullptr, RUNTIME_CLASS(CFODrawShape)};
const CRuntimeClass kSubGraphClass = {"CFOPSubGraphShape", sizeof(FamilyShape), 0xFFFF, nullptr, &kCompositeClass};

FOPSimplePolygon Square(int x)
{
    const POINT pts[4] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
    const BYTE flags[4] = {0, 0, 0, 0};
    return FOPSimplePolygon(pts, flags, 4, FALSE);
}

class FamilyHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are shared by the whole process. Without the restore in TearDown, later tests
        // would run these lambdas on shapes that are not FamilyShape.
        saved = FOGetShapeListHooks();
        // The cast is unchecked, so a composite shape used with this fixture has to be a
        // FamilyShape.
        FOGetShapeListHooks().pfnGetChildShapes = [](CFODrawShape* p, std::vector<CFODrawShape*>& out) {
            for (CFODrawShape* c : static_cast<FamilyShape*>(p)->children)
                out.push_back(c);
        };
        FOGetShapeListHooks().pfnCopyCompositePolygon = [](CFODrawShape* p, FOPSimpleCompositePolygon& out) {
            out = static_cast<FamilyShape*>(p)->outline;
        };
    }
    void TearDown() override { FOGetShapeListHooks() = saved; }
    FOShapeListHooks saved;
};

TEST_F(FamilyHooks, CompositePathsAndFamilyCounts)
{
    auto* pCompound = new FamilyShape(&kPathClass);
    pCompound->outline.Insert(Square(0));
    pCompound->outline.Insert(Square(20));
    auto* pSingle = new FamilyShape(&kPathClass);
    pSingle->outline.Insert(Square(0));

    CFOCompList list;
    list.AddTail(pSingle);
    EXPECT_FALSE(list.HasCompositePath()) << "one polygon does not count";
    list.AddTail(pCompound);
    EXPECT_TRUE(list.HasCompositePath());

    // A composite of two compound paths and a rectangle: not every child is a path.
    auto* pComposite = new FamilyShape(&kCompositeClass);
    auto* pOther = new FamilyShape(&kPathClass);
    pOther->outline = pCompound->outline;
    CFOCompList holder;  // owns the children
    holder.AddTail(pOther);
    ShapeJournal journal;
    auto* pRect = new CountedShape(journal, "R");
    pComposite->children = {pCompound, pOther, pRect};
    CFOCompList mixed;
    mixed.AddTail(pComposite);
    EXPECT_FALSE(mixed.HasCompositePath());
    // The list cannot see a change of children, so each change needs InvalidateStats before the
    // next question, or the cached answer comes back.
    pComposite->children = {pCompound, pOther};
    mixed.InvalidateStats();
    EXPECT_TRUE(mixed.HasCompositePath());
    pComposite->children.clear();
    mixed.InvalidateStats();
    EXPECT_FALSE(mixed.HasCompositePath()) << "a composite without children";
    // pRect was never put into a list and has no reference, so it is deleted directly, once no
    // composite names it.
    delete pRect;

    // Allowing a single polygon: more than 4 points, or 3-4 points without a control point.
    FOPSimpleCompositePolygon one;
    one.Insert(Square(0));
    EXPECT_TRUE(list.IsCompoundPolygon(one, TRUE));
    // The square has 4 points. With flag 0 on each it passes, but one control point among only 4
    // makes it fail.
    one.GetObjectForWrite(0)->SetFlag(1, 2);
    EXPECT_FALSE(list.IsCompoundPolygon(one, TRUE));
    EXPECT_FALSE(list.IsCompoundPolygon(one, FALSE));

    CFOCompList families;
    families.AddTail(new FamilyShape(&kGroupClass));
    families.AddTail(new FamilyShape(&kCompLinkClass));
    families.AddTail(new FamilyShape(&kCompLinkClass));
    families.AddTail(new FamilyShape(&kSubGraphClass));
    EXPECT_EQ(families.GetGroupCount(), 1);
    EXPECT_EQ(families.GetLinkCount(), 2);
    EXPECT_EQ(families.GetSubGraphCount(), 1);
}

// --- archive

std::vector<BYTE> StoreList(int nShapes)
{
    CFOCompList list;
    for (int i = 0; i < nShapes; ++i) {
        auto* p = new CFODrawShape;
        MakeRect(*p, CRect(i * 10, 0, i * 10 + 5, 5));
        // Tab orders 100, 101 and so on mark the shapes, so a loading test can check their order.
        p->SetTabOrder(100 + i);
        list.AddTail(p);
    }
    PropertyPoolScope scope(FALSE);
    return StoreBytes([&](CArchive& ar) { list.Serialize(ar); });
}

TEST(ShapeListArchive, LoadingAppendsToWhatTheListHolds)
{
    const std::vector<BYTE> bytes = StoreList(3);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 3);  // the 16-bit count form
    EXPECT_EQ(bytes[1], 0);

    ShapeJournal journal;
    CFOCompList list;
    list.AddTail(new CountedShape(journal, "A"));
    list.AddTail(new CountedShape(journal, "B"));
    {
        PropertyPoolScope scope(TRUE);
        LoadBytes(bytes, [&](CArchive& ar) { list.Serialize(ar); });
    }
    // Stops the test on a wrong count, because the walk below calls GetNext five times without
    // testing pos.
    ASSERT_EQ(list.GetCount(), 5);
    CFOCompList::POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(TagOf(list.GetNext(pos)), "A");
    EXPECT_EQ(TagOf(list.GetNext(pos)), "B");
    for (int i = 0; i < 3; ++i) {
        CFODrawShape* p = list.GetNext(pos);
        EXPECT_EQ(p->GetRefCount(), 1) << "a shape read holds the list's reference only";
        EXPECT_EQ(p->GetTabOrder(), 100 + i) << "in their stored order";
    }
}

TEST(ShapeListArchive, BrokenInputIsAnArchiveError)
{
    // A count larger than what follows.
    std::vector<BYTE> bytes = StoreList(2);
    // The count now says 9 while 2 shapes follow, so reading the third runs off the end of the
    // data.
    bytes[0] = 9;
    CFOCompList list;
    {
        PropertyPoolScope scope(TRUE);
        EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { list.Serialize(ar); }), CArchiveException);
    }
    EXPECT_EQ(list.GetCount(), 2) << "the shapes read before the failure stay";

    // An object that is not a shape.
    CFOCaptionProperties caption;
    const std::vector<BYTE> other = StoreBytes([&](CArchive& ar) {
        // A well-formed count and object whose class is wrong: the loader has to check the class
        // before it adds the entry.
        ar.WriteCount(1);
        ar.WriteObject(&caption);
    });
    CFOCompList list2;
    PropertyPoolScope scope(TRUE);
    EXPECT_THROW(LoadBytes(other, [&](CArchive& ar) { list2.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(list2.GetCount(), 0);
}

// The cursor walks a list it does not own; removing the current entry drops the list's
// reference.
TEST_F(ShapeListTest, CursorOverAListTakesItsEndsAndRemovesItsEntry)
{
    CFOCompList list;
    FOPtrHolder cursor;
    EXPECT_FALSE(cursor.First());
    EXPECT_EQ(cursor.Current(), nullptr);
    cursor.Set(&list);
    EXPECT_FALSE(cursor.Last());
    for (const char* tag : {"A", "B", "C"})
        list.AddTail(shapes[tag]);
    cursor.Set(&list);  // the list held already: the cursor stays past the end
    EXPECT_EQ(cursor.Current(), nullptr);
    ASSERT_TRUE(cursor.Last());
    EXPECT_EQ(cursor.Current(), shapes["C"]);
    // Removing leaves the cursor without a current entry, so First or Last must be called before
    // it is used again.
    cursor.RemoveCurrent();
    EXPECT_EQ(cursor.Current(), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    ASSERT_TRUE(cursor.First());
    EXPECT_EQ(cursor.Current(), shapes["A"]);
    // Null is ignored and the former list stays set.
    cursor.Set(nullptr);
    EXPECT_EQ(cursor.GetList(), &list);
    list.RemoveAll();
}

TEST(BoundedStack, PopTakesTheNewestAndWrapsAroundItsCapacity)
{
    FOBoundedStack stack(3);
    // An empty stack pops 0, which a stored 0 would also give. GetCount tells the two apart.
    EXPECT_EQ(stack.Pop(), 0u);
    for (DWORD v : {1u, 2u, 3u, 4u})  // 4 takes the place of 1
        stack.Push(v);
    EXPECT_EQ(stack.GetCount(), 3);
    EXPECT_EQ(stack.Pop(), 4u);
    EXPECT_EQ(stack.Pop(), 3u);
    EXPECT_EQ(stack.Pop(), 2u);
    EXPECT_EQ(stack.GetCount(), 0);
    EXPECT_EQ(stack.Pop(), 0u);
    EXPECT_EQ(stack.GetCount(), 0);
    // Popping an empty stack must not move its position or count, or this push and pop would not
    // match.
    stack.Push(9);
    EXPECT_EQ(stack.Pop(), 9u);
}

}  // namespace
