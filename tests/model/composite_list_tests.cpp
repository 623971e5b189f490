// Composite shapes: the child list operations, deep queries, storage numbering in nested
// composites, the composite definition's strings, and damaged composite files.
#include "archive.h"
#include "archive_util.h"
#include "coll.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "support/fopcontainer.h"

#include "../support/archive_damage.h"
#include "../support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The shape comes back with a reference count of zero, so the caller must either AddRef it or hand
// it to a composite whose list then holds it. The corners run clockwise from the top left.
CFODrawShape* CompListRect(const CRect& rc)
{
    auto* p = new CFODrawShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    return p;
}

// Shapes A, B (children of the composite), N, M and S (outside it), each held by the test.
struct CompListFixture {
    // Freed through Release in the destructor, never deleted directly, because it is reference
    // counted like the shapes.
    CFOCompositeShape* pComposite = new CFOCompositeShape;
    std::map<char, CFODrawShape*> shapes;

    CompListFixture()
    {
        pComposite->AddRef();
        int x = 0;
        // The 20 unit step puts A at x 0, B at 20, N at 40, M at 60 and S at 80. Each is 10 wide,
        // so a frame's right edge tells which shape reaches furthest.
        for (char c : std::string("ABNMS")) {
            shapes[c] = CompListRect(CRect(x, 0, x + 10, 10));
            shapes[c]->AddRef();
            x += 20;
        }
        pComposite->AddChild(shapes['A']);
        pComposite->AddChild(shapes['B']);
    }
    // The fixture's own references keep all five shapes alive while the composite lets go of its
    // children; only then are they given up.
    ~CompListFixture()
    {
        pComposite->Release();
        for (auto& [c, p] : shapes)
            p->Release();
    }
    // Turns the child list back into letters by comparing pointers. A child that is not one of the
    // five shapes adds no letter, and a child listed twice shows its letter twice.
    std::string Order() const
    {
        std::string s;
        for (int i = 0; i < pComposite->GetChildCount(); ++i)
            for (auto& [c, p] : shapes)
                if (p == pComposite->GetChildAt(i))
                    s += c;
        return s;
    }
};

// Fills the caller's list and returns its address, so the call can stand as an argument while the
// list itself lives on the caller's stack. The names must come from "ABNMS": the map's operator[]
// would create a null entry for another letter.
CFOCompList* CompListOf(CompListFixture& f, const std::string& names, CFOCompList& list)
{
    for (char c : names)
        list.AddTail(f.shapes[c]);
    return &list;
}

}  // namespace

TEST(CompositeList, OperationsKeepOrderParentsAndReferences)
{
    struct Case {
        const char* what;
        std::function<void(CompListFixture&)> run;
        std::string order;
    };
    // Each run starts from the order AB. The order column also decides which shapes count as
    // children afterwards, so a wrong letter there changes the parent, reference and index checks
    // too.
    const Case cases[] = {
        {"before B", [](CompListFixture& f) { f.pComposite->InsertChildBefore(f.shapes['N'], f.shapes['B']); }, "ANB"},
        {"before a stranger", [](CompListFixture& f) { f.pComposite->InsertChildBefore(f.shapes['N'], f.shapes['S']); }, "NAB"},
        {"before null", [](CompListFixture& f) { f.pComposite->InsertChildBefore(f.shapes['N'], nullptr); }, "ABN"},
        {"after A", [](CompListFixture& f) { f.pComposite->InsertChildAfter(f.shapes['N'], f.shapes['A']); }, "ANB"},
        {"after a stranger", [](CompListFixture& f) { f.pComposite->InsertChildAfter(f.shapes['N'], f.shapes['S']); }, "ABN"},
        {"at head", [](CompListFixture& f) { f.pComposite->AddChildAtHead(f.shapes['N']); }, "NAB"},
        {"list at head",
         [](CompListFixture& f) {
             CFOCompList list;
             // N, M ends up as MNAB, the reverse of the list, as when each entry in turn is put at
             // the head.
             f.pComposite->AddChildrenAtHead(CompListOf(f, "NM", list));
         },
         "MNAB"},
        {"list at tail",
         [](CompListFixture& f) {
             CFOCompList list;
             // A is already a child, so it must be neither added again nor moved, and its
             // reference count must stay at 2.
             f.pComposite->AddChildren(CompListOf(f, "NMA", list));
         },
         "ABNM"},
        {"move A to N",
         [](CompListFixture& f) {
             // A has two references here, the fixture's and the list's, and this makes three. The
             // check below expects one, so the call gives up both the list's reference and this
             // one.
             f.shapes['A']->AddRef();  // handed over with the call
             f.pComposite->MoveChildTo(f.shapes['A'], f.shapes['N'], TRUE);
         },
         "NB"},
        {"move a stranger", [](CompListFixture& f) { f.pComposite->MoveChildTo(f.shapes['S'], f.shapes['N'], TRUE); }, "AB"},
        {"remove at 1", [](CompListFixture& f) { EXPECT_TRUE(f.pComposite->RemoveChildAt(1)); }, "A"},
        {"remove at 2", [](CompListFixture& f) { EXPECT_FALSE(f.pComposite->RemoveChildAt(2)); }, "AB"},
        {"remove a list",
         [](CompListFixture& f) {
             CFOCompList list;
             // S is not a child. Its entry must be passed over without taking away the fixture's
             // reference, which the count check would show.
             f.pComposite->RemoveChildren(CompListOf(f, "BS", list));
         },
         "A"},
        {"remove all", [](CompListFixture& f) { f.pComposite->RemoveAllChildren(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so no order or reference count carries over.
        CompListFixture f;
        c.run(f);
        EXPECT_EQ(f.Order(), c.order);
        for (auto& [name, p] : f.shapes) {
            // Every shape is checked, not just the ones the case names, so a side effect on a
            // bystander is caught.
            const bool bChild = c.order.find(name) != std::string::npos;
            EXPECT_EQ(p->GetParentShape(), bChild ? f.pComposite : nullptr) << name;
            // The test's reference, plus the list's while a child.
            EXPECT_EQ(p->GetRefCount(), bChild ? 2 : 1) << name;
            // One letter stands for one child, so a letter's place in the string is the child's
            // index: in "MNAB" A must be found at 2. A shape outside the composite gives -1.
            EXPECT_EQ(f.pComposite->FindChildIndex(p), bChild ? static_cast<int>(c.order.find(name)) : -1) << name;
        }
    }
}

// The composite's bounds are the union of its children's bounds, gaps included, and follow each
// insert, move and removal without a separate update call.
TEST(CompositeList, FrameFollowsTheChildrenAndMoveFitsTheNewShape)
{
    CompListFixture f;
    // A (0, 0, 10, 10) and B (20, 0, 30, 10).
    EXPECT_EQ(f.pComposite->GetBoundRect(), CRect(0, 0, 30, 10));
    f.pComposite->InsertChildAfter(f.shapes['S'], f.shapes['A']);  // S at (80, 0, 90, 10)
    EXPECT_EQ(f.pComposite->GetBoundRect(), CRect(0, 0, 90, 10));
    // The move consumes one reference besides the list's. Without this one it would use up the
    // fixture's, and the fixture's destructor would then release a shape already gone.
    f.shapes['S']->AddRef();
    f.pComposite->MoveChildTo(f.shapes['S'], f.shapes['N'], TRUE);
    // N stood at (40, 0, 50, 10) and must now have the rectangle of S, whose place in the list it
    // took.
    EXPECT_EQ(f.shapes['N']->GetBoundRect(), CRect(80, 0, 90, 10));
    f.pComposite->RemoveChild(f.shapes['N']);
    // The right edge goes back from 90 to 30, so the frame has to be worked out again from the
    // remaining children; a frame that only grew would fail here.
    EXPECT_EQ(f.pComposite->GetBoundRect(), CRect(0, 0, 30, 10));
}

// A shape in a composite in a composite: moving it through its page grows both frames, and
// a rectangle grows by the frames of both.
TEST(CompositeList, ANestedChildsMoveReachesEveryComposite)
{
    auto* pOuter = new CFOCompositeShape;
    // Only the outer composite is held by the test. The other shapes live through the lists that
    // contain them, so their pointers are good only until the Release at the end.
    pOuter->AddRef();
    auto* pInner = new CFOCompositeShape;
    CFODrawShape* a = CompListRect(CRect(0, 0, 10, 10));
    CFODrawShape* b = CompListRect(CRect(20, 0, 30, 10));
    CFODrawShape* c = CompListRect(CRect(-40, -30, -20, -10));
    pInner->AddChild(a);
    pInner->AddChild(b);
    pOuter->AddChild(pInner);
    pOuter->AddChild(c);
    ASSERT_EQ(pOuter->GetBoundRect(), CRect(-40, -30, 30, 10));

    CRect rc(5, 5, 6, 6);
    // The direct parent alone would give (0, 0, 30, 10). The left and top edges of -40 and -30
    // come from c, which only the outer composite contains, so the call must climb past the first
    // parent.
    a->UnionParentBounds(rc);
    EXPECT_EQ(rc, CRect(-40, -30, 30, 10));

    CFODataModel page;
    // The offset takes a to (100, 200, 110, 210). The inner frame then starts at 20, the left edge
    // of b, since nothing is left at 0, and the outer frame still reaches back to c. The page was
    // never given these shapes, so the update has to travel through the parent links.
    ASSERT_TRUE(page.MoveShape(a, 100, 200));
    EXPECT_EQ(pInner->GetBoundRect(), CRect(20, 0, 110, 210));
    EXPECT_EQ(pOuter->GetBoundRect(), CRect(-40, -30, 110, 210));
    pOuter->Release();
}

TEST(CompositeList, DeepQueriesAndNumberingFollowThePreOrder)
{
    // outer: a, first [x, second [y, z]], b
    auto* pOuter = new CFOCompositeShape;
    pOuter->AddRef();
    auto* pFirst = new CFOCompositeShape;
    auto* pSecond = new CFOCompositeShape;
    CFODrawShape* a = CompListRect(CRect(0, 0, 10, 10));
    CFODrawShape* x = CompListRect(CRect(20, 0, 30, 10));
    CFODrawShape* y = CompListRect(CRect(40, 0, 50, 10));
    CFODrawShape* z = CompListRect(CRect(60, 0, 70, 10));
    CFODrawShape* b = CompListRect(CRect(80, 0, 90, 10));
    pSecond->AddChild(y);
    pSecond->AddChild(z);
    pFirst->AddChild(x);
    pFirst->AddChild(pSecond);
    pOuter->AddChild(a);
    pOuter->AddChild(pFirst);
    pOuter->AddChild(b);

    EXPECT_TRUE(pOuter->HasChild(z));
    EXPECT_TRUE(pOuter->HasChild(pSecond));
    // A composite does not count as its own descendant.
    EXPECT_FALSE(pOuter->HasChild(pOuter));
    // x is a sibling of the second composite, so the search must go downwards only.
    EXPECT_FALSE(pSecond->HasChild(x));
    CFOCompList leaves;
    // The two nested composites do not appear themselves; their contents stand in their places,
    // which gives five leaves in drawing list order.
    pOuter->GetLeafChildren(&leaves);
    EXPECT_EQ(FOShapesOf(&leaves), (std::vector<CFODrawShape*>{a, x, y, z, b}));

    // The numbers run a 0, first 1, x 2, second 3, y 4, z 5, b 6: a composite is numbered before
    // its contents, and its contents before its next sibling.
    pOuter->NumberChildrenForSave(pOuter->GetChildren(), FALSE);
    FOPContainer table(1024, 16, 16);
    // Only the three direct children are asked, yet seven entries are expected, so a composite
    // must add its descendants along with itself.
    for (int i = 0; i < pOuter->GetChildCount(); ++i)
        pOuter->GetChildAt(i)->AddToList(&table);
    ASSERT_EQ(table.GetCount(), 7u);
    // Both walks, the numbering and the table filling, have to visit the shapes in the same order.
    // A change to one of them alone breaks the match between an object's number and its index.
    for (ULONG i = 0; i < table.GetCount(); ++i)
        EXPECT_EQ(static_cast<CFODrawShape*>(table.GetObject(i))->GetObjectNumber(), static_cast<int>(i));
    EXPECT_EQ(b->GetObjectNumber(), 6);
    // Numbering a nested composite on its own hands out the same pre-order from its number.
    EXPECT_EQ(pFirst->NumberDescendants(10), 14);
    EXPECT_EQ(z->GetObjectNumber(), 14);
    pOuter->Release();
}

TEST(CompositeList, DefinitionStringsAreSetOnlyBehindAZeroMarker)
{
    auto* pSource = new CFOCompositeShape;
    pSource->AddRef();
    pSource->AddChild(CompListRect(CRect(0, 0, 10, 10)));
    // ID2 is left unset on purpose: the target's own text for it is expected to survive the load.
    pSource->SetPropString(P_ID_ID1, CString(u"lamp"));
    pSource->SetPropString(P_ID_ID3, CString(u"third"));
    const std::vector<BYTE> good = Store([&](CArchive& ar) { pSource->SerializeChildren(ar); });
    pSource->Release();
    // A marker of 1: no strings, an empty pool, no objects.
    std::vector<BYTE> marked;
    PutLong(marked, 1);
    PutLong(marked, 0);
    PutLong(marked, 0);

    struct Case {
        const char* what;
        const std::vector<BYTE>* bytes;
        const char16_t* id1;
        const char16_t* id2;
        const char16_t* id3;
        int nChildren;
    };
    const Case cases[] = {
        {"zero marker", &good, u"lamp", u"own2", u"third", 1},
        {"marker 1", &marked, u"own1", u"own2", u"own3", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target has texts of its own before the load, so a string that was read can be told
        // from one that was left alone.
        auto* pTarget = new CFOCompositeShape;
        pTarget->AddRef();
        pTarget->SetPropString(P_ID_ID1, CString(u"own1"));
        pTarget->SetPropString(P_ID_ID2, CString(u"own2"));
        pTarget->SetPropString(P_ID_ID3, CString(u"own3"));
        Load(*c.bytes, [&](CArchive& ar) { pTarget->SerializeChildren(ar); });
        CString s1, s2, s3;
        pTarget->GetPropString(s1, P_ID_ID1);
        pTarget->GetPropString(s2, P_ID_ID2);
        pTarget->GetPropString(s3, P_ID_ID3);
        EXPECT_EQ(s1, CString(c.id1));
        EXPECT_EQ(s2, CString(c.id2));
        EXPECT_EQ(s3, CString(c.id3));
        EXPECT_EQ(pTarget->GetChildCount(), c.nChildren);
        pTarget->Release();
    }
}

TEST(CompositeList, DamagedCompositeFilesAreRefused)
{
    auto* pSource = new CFOCompositeShape;
    pSource->AddRef();
    CFODrawShape* pFirst = CompListRect(CRect(0, 0, 10, 10));
    pFirst->SetPropString(P_ID_CAPTION, CString(u"first"));
    pSource->AddChild(pFirst);
    pSource->AddChild(CompListRect(CRect(20, 0, 40, 10)));
    // The same text is written again further down to measure where the pool count lies. If it
    // changes here, it must change there as well, or the damage lands on the wrong bytes.
    pSource->SetPropString(P_ID_STATE_STRING, CString(u"up"));
    const std::vector<BYTE> good = Store([&](CArchive& ar) { pSource->SerializeChildren(ar); });
    pSource->Release();

    TempFolder folder;
    const std::string path = folder / "shape.sid";
    auto* pTarget = new CFOCompositeShape;
    pTarget->AddRef();
    // This child must be gone after the first good read: two children are expected then, not
    // three.
    pTarget->AddChild(CompListRect(CRect(5, 5, 15, 15)));
    const damage::Reader read = [&](const std::vector<BYTE>& bytes) -> BOOL {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load opens it. Truncating matters because a shorter file must not
        // keep the tail of the longer one before it.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return pTarget->LoadChildrenFromFile(CString::FromUtf8(path));
    };
    // The undamaged bytes must load first; otherwise a refusal below would prove nothing about the
    // damage.
    ASSERT_TRUE(read(good));
    ASSERT_EQ(pTarget->GetChildCount(), 2);
    CString strCaption;
    pTarget->GetChildAt(0)->GetPropString(strCaption, P_ID_CAPTION);
    EXPECT_EQ(strCaption, CString(u"first"));
    EXPECT_EQ(pTarget->GetBoundRect(), CRect(0, 0, 40, 10));

    // No cut may load. The second check makes sure that cuts were tried at all, since an empty run
    // would also report zero files read.
    const damage::Tally cuts = damage::Truncations(read, good);
    EXPECT_EQ(cuts.nRead, 0);
    EXPECT_GT(cuts.nRefused, 0);

    // The pool count sits behind the marker and the four strings; the child count is the
    // word 2 that the first child's new class record follows.
    const std::size_t nPoolAt = Store([](CArchive& ar) {
                                    // Writes the same head as the good bytes, a zero marker and
                                    // four strings with only the first filled, so the length of
                                    // the result is the offset of whatever comes next.
                                    ar << static_cast<LONG>(0) << CString(u"up") << CString() << CString()
                                       << CString();
                                }).size();
    std::size_t nChildAt = 0;
    // Starts behind the four bytes of the pool count and stops at the first match. The pattern is
    // six bytes long, so i + 6 keeps the last comparison inside the buffer. Zero can stand for
    // "not found" because the search never starts there.
    for (std::size_t i = nPoolAt + 4; i + 6 <= good.size() && !nChildAt; ++i)
        if (good[i] == 2 && !good[i + 1] && !good[i + 2] && !good[i + 3] && good[i + 4] == 0xFF && good[i + 5] == 0xFF)
            nChildAt = i;
    ASSERT_NE(nChildAt, 0u);
    for (std::size_t at : {nPoolAt, nChildAt}) {
        SCOPED_TRACE(at);
        std::vector<BYTE> bytes = good;
        // The distance to the end includes the four bytes of the count itself. With 200 bytes and
        // a count at 30 it claims 170 entries while 166 bytes follow, so even entries of one byte
        // could not fit.
        const auto raised = static_cast<DWORD>(good.size() - at);
        // Written low byte first, the order in which the archive stores its integers.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<BYTE>(raised >> (8 * i));
        damage::Tally tally;
        damage::Try(read, bytes, "count raised", tally);
        EXPECT_EQ(tally.nRefused, 1);
    }
    // Nothing of the good file's children was lost to the refused ones.
    ASSERT_EQ(pTarget->GetChildCount(), 2);
    EXPECT_EQ(pTarget->GetBoundRect(), CRect(0, 0, 40, 10));
    pTarget->Release();
}

TEST(CompositeList, DeepValuesReachEveryDescendantAndDefaultsAreTheComposites)
{
    auto* pOuter = new CFOCompositeShape;
    pOuter->AddRef();
    auto* pNested = new CFOCompositeShape;
    CFODrawShape* a = CompListRect(CRect(0, 0, 10, 10));
    CFODrawShape* b = CompListRect(CRect(20, 0, 30, 10));
    pNested->AddChild(b);
    pOuter->AddChild(a);
    pOuter->AddChild(pNested);
    FOPPropertyValue value;
    value.SetString(CString(u"deep"));
    // The value must also arrive on the composite that was asked, not only on the shapes below it.
    pOuter->SetPropValueDeep(P_ID_ID2, value);
    // The casts give the braced list a single element type; without them its type could not be
    // deduced.
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(pOuter), static_cast<CFODrawShape*>(pNested), a, b}) {
        CString str;
        p->GetPropString(str, P_ID_ID2);
        EXPECT_EQ(str, CString(u"deep"));
    }
    struct Default {
        int nPropId;
        BOOL bValue;
    };
    for (const Default& d : {Default{P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE}, Default{P_ID_ALLOW_HIT_CHILD, TRUE},
                             Default{P_ID_WITH_TWO_BUTTONCLICK, FALSE}, Default{P_ID_WITH_CYCLE_ANIMATE, FALSE}}) {
        // Starts as the opposite of the expected value, so a getter that reports success without
        // writing a result is caught.
        BOOL bValue = !d.bValue;
        EXPECT_TRUE(pOuter->GetPropBool(bValue, d.nPropId)) << d.nPropId;
        EXPECT_EQ(bValue, d.bValue) << d.nPropId;
    }
    pOuter->Release();
}

TEST(CompositeList, OldPageRecordsSkipTheRectangleBlockAndPlaceTheTitle)
{
    auto* pSource = new CFOCompositeShape;
    pSource->AddRef();
    pSource->AddChild(CompListRect(CRect(10, 20, 50, 60)));
    // The key makes a byte pattern that can be searched for: 0x11223344 is stored as 44 33 22 11,
    // directly behind the format number.
    pSource->SetShapeKey(0x11223344);
    pSource->SetAnchor(CFODrawShape::kAnchorExt, 1, CPoint(1, 2));
    const CPoint ptCentre = pSource->GetAnchor(CFODrawShape::kAnchorCenter, 1);
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { pSource->Serialize(ar); });
    pSource->Release();

    // Format 18: no shape key; after the children a rectangle and three ints in place of the
    // centre and the title point.
    const BYTE head[8] = {29, 0, 0, 0, 0x44, 0x33, 0x22, 0x11};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(head), std::end(head));
    ASSERT_NE(at, bytes.end());
    *at = 18;
    // Erasing invalidates the iterator, so the format number has to be overwritten before this.
    bytes.erase(at + 4, at + 8);
    // Takes off the last two points, the centre and the title, at eight bytes each.
    bytes.resize(bytes.size() - 16);
    // Sixteen bytes for the rectangle and four for each of the three ints. Index 16 + 4 is the low
    // byte of the second int.
    std::vector<BYTE> block(28, 0);
    block[16 + 4] = 5;
    bytes.insert(bytes.end(), block.begin(), block.end());

    auto* pTarget = new CFOCompositeShape;
    pTarget->AddRef();
    Load(bytes, [&](CArchive& ar) { pTarget->Serialize(ar); });
    EXPECT_EQ(pTarget->GetStoredFormat(), 18);
    EXPECT_EQ(pTarget->GetChildCount(), 1);
    // The child covers (10, 20, 50, 60), so the title is expected at the middle of its bottom
    // edge: x is (10 + 50) / 2 = 30 and y is 60. The (1, 2) set on the source was cut off with the
    // tail.
    EXPECT_EQ(pTarget->GetAnchor(CFODrawShape::kAnchorExt, 1), CPoint(30, 60));
    EXPECT_EQ(pTarget->GetAnchor(CFODrawShape::kAnchorExt, 0), CPoint(30, 60));
    // The centre is no longer in the record, so it has to follow from the children that were
    // loaded.
    EXPECT_EQ(pTarget->GetAnchor(CFODrawShape::kAnchorCenter, 1), ptCentre);
    pTarget->Release();
}
