// Composites holding real ports and links: copies re-linked to the copied ports, and the
// archive forms that bring links back onto the loaded ports.
#include "archive_bytes.h"
#include "coll.h"
#include "links/folinkshape.h"
#include "page/fodatamodel.h"
#include "page/fotoolboxitem.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

CFODrawPortsShape* CompCopyOwner(const CRect& rc, const CPoint& ptPort)
{
    auto* p = new CFODrawPortsShape;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points);
    p->UpdateBounds();
    auto* pPort = new CFOPortShape;
    pPort->Init(ptPort.x, ptPort.y, p);
    p->AddPort(pPort);
    return p;
}

CFODrawShape* CompCopyPort(CFODrawShape* pOwner) { return dynamic_cast<CFODrawPortsShape*>(pOwner)->PortFromNumber(0); }

CFOLinkShape* CompCopyLink(CFODrawShape* pFrom, CFODrawShape* pTo)
{
    auto* pLink = new CFOLinkShape;
    const POINT raw[2] = {FOAsPort(pFrom)->GetPortPoint(), FOAsPort(pTo)->GetPortPoint()};
    pLink->SetPointsAndPorts(raw, 2, nullptr, nullptr);
    pLink->SetStartPort(pFrom);
    FOAsPort(pFrom)->AddLink(pLink);
    pLink->SetEndPort(pTo);
    FOAsPort(pTo)->AddLink(pLink);
    return pLink;
}

// A group with a port of its own at (10, 40) and its first child A, whose port is at (20, 10).
struct OwnPortGroup {
    OwnPortGroup() : pGroup(new CFOCompositeShape), a(CompCopyOwner(CRect(0, 0, 20, 20), CPoint(20, 10)))
    {
        pOwnPort = new CFOPortShape;
        pOwnPort->Init(10, 40, pGroup);
        pGroup->AddPort(pOwnPort);
        pGroup->AddChild(a);
    }
    CFOCompositeShape* pGroup;
    CFODrawPortsShape* a;
    CFOPortShape* pOwnPort;
};

// children: A, B, a link A -> B, a nested composite [C, D, a link C -> D], a link A -> C.
void CompCopyFill(CFOCompositeShape* pComposite)
{
    CFODrawPortsShape* a = CompCopyOwner(CRect(0, 0, 20, 20), CPoint(20, 10));
    CFODrawPortsShape* b = CompCopyOwner(CRect(60, 0, 80, 20), CPoint(60, 10));
    CFODrawPortsShape* c = CompCopyOwner(CRect(0, 60, 20, 80), CPoint(10, 60));
    CFODrawPortsShape* d = CompCopyOwner(CRect(60, 60, 80, 80), CPoint(60, 70));
    auto* pNested = new CFOCompositeShape;
    pNested->AddChild(c);
    pNested->AddChild(d);
    pNested->AddChild(CompCopyLink(CompCopyPort(c), CompCopyPort(d)));
    pComposite->AddChild(a);
    pComposite->AddChild(b);
    pComposite->AddChild(CompCopyLink(CompCopyPort(a), CompCopyPort(b)));
    pComposite->AddChild(pNested);
    pComposite->AddChild(CompCopyLink(CompCopyPort(a), CompCopyPort(c)));
    pComposite->SetPropString(P_ID_ID1, CString(u"pump"));
}

CFOCompositeShape* CompCopyFixture()
{
    auto* pComposite = new CFOCompositeShape;
    pComposite->AddRef();
    CompCopyFill(pComposite);
    return pComposite;
}

// The three links of a fixture-shaped composite run between its own ports, each listed at
// both ends.
void CompCopyExpectLinked(CFOCompositeShape* p)
{
    ASSERT_EQ(p->GetChildCount(), 5);
    auto* pNested = dynamic_cast<CFOCompositeShape*>(p->GetChildAt(3));
    ASSERT_NE(pNested, nullptr);
    ASSERT_EQ(pNested->GetChildCount(), 3);
    CFODrawShape* a = CompCopyPort(p->GetChildAt(0));
    CFODrawShape* b = CompCopyPort(p->GetChildAt(1));
    CFODrawShape* c = CompCopyPort(pNested->GetChildAt(0));
    CFODrawShape* d = CompCopyPort(pNested->GetChildAt(1));
    struct Expect {
        CFODrawShape* pLink;
        CFODrawShape* pStart;
        CFODrawShape* pEnd;
    };
    for (const Expect& e : {Expect{p->GetChildAt(2), a, b}, Expect{pNested->GetChildAt(2), c, d},
                            Expect{p->GetChildAt(4), a, c}}) {
        FOLinkOps* pLink = FOAsLink(e.pLink);
        ASSERT_NE(pLink, nullptr);
        EXPECT_EQ(pLink->GetStartPort(), e.pStart);
        EXPECT_EQ(pLink->GetEndPort(), e.pEnd);
        EXPECT_TRUE(FOAsPort(e.pStart)->HasLink(e.pLink));
        EXPECT_TRUE(FOAsPort(e.pEnd)->HasLink(e.pLink));
    }
    EXPECT_EQ(FOAsPort(a)->GetLinkCount(), 2);
}

}  // namespace

TEST(CompositeCopy, CopiedLinksRunBetweenTheCopiedPorts)
{
    CFOCompositeShape* pSource = CompCopyFixture();
    auto* pCopy = dynamic_cast<CFOCompositeShape*>(pSource->Copy());
    ASSERT_NE(pCopy, nullptr);
    pCopy->AddRef();
    CompCopyExpectLinked(pCopy);
    CompCopyExpectLinked(pSource);
    for (int i : {0, 1})
        EXPECT_NE(CompCopyPort(pCopy->GetChildAt(i)), CompCopyPort(pSource->GetChildAt(i)));
    EXPECT_EQ(pCopy->GetChildAt(0)->GetParentShape(), pCopy);
    pCopy->Release();
    // The source's ports list their own links only.
    CompCopyExpectLinked(pSource);
    pSource->Release();
}

// A page with a shape E and a group [A, a link A -> E, a link A -> the group's own port]. A
// copy of the group alone keeps its own ends and leaves the end at E free; a page copied or
// read back joins that end to the copy of E.
TEST(CompositeCopy, GroupedLinkToAShapeOutsideTheGroup)
{
    struct Made {
        std::unique_ptr<CFODataModel> pPage;  // the page that holds the copies, if any
        CFODrawShape* pGroup = nullptr;       // one reference held when copied alone
        CFODrawShape* pOutside = nullptr;     // the copy of E, null when it was not copied
    };
    struct Form {
        const char* what;
        std::function<Made(CFODataModel&)> make;
    };
    const Form forms[] = {
        {"group copied",
         [](CFODataModel& source) {
             // Numbered as a save leaves the page: E's number is also one of the group's.
             const int bWithPool = 0;
             source.PrepareForSave(source.GetShapeList(), &bWithPool);
             Made m;
             m.pGroup = source.GetShapeAt(1)->Copy();
             m.pGroup->AddRef();
             return m;
         }},
        {"group copied with E, as the canvas duplicates shapes",
         [](CFODataModel& source) {
             FOPContainer selection(1024, 16, 16);
             selection.Append(source.GetShapeAt(0));
             selection.Append(source.GetShapeAt(1));
             const int bWithPool = 0;
             source.PrepareForSave(&selection, &bWithPool);
             CFODrawShape* pE = source.GetShapeAt(0)->Copy();
             CFODrawShape* pG = source.GetShapeAt(1)->Copy();
             FOPContainer copies(1024, 16, 16);
             copies.Append(pE);
             copies.Append(pG);
             source.ReattachLinksInContainer(&copies);
             Made m;
             m.pPage = std::make_unique<CFODataModel>();
             m.pPage->AddShape(pE);
             m.pPage->AddShape(pG);
             return m;
         }},
        {"page cloned",
         [](CFODataModel& source) {
             Made m;
             m.pPage.reset(source.Clone());
             return m;
         }},
        {"page copied into another after a save",
         [](CFODataModel& source) {
             // The copy takes the links' stored numbers as they are.
             const int bWithPool = 0;
             source.PrepareForSave(source.GetShapeList(), &bWithPool);
             Made m;
             m.pPage = std::make_unique<CFODataModel>();
             m.pPage->CopyFrom(source);
             return m;
         }},
        {"page stored and read back",
         [](CFODataModel& source) {
             const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
             Made m;
             m.pPage = std::make_unique<CFODataModel>();
             LoadBytes(bytes, [&](CArchive& ar) { m.pPage->Serialize(ar); });
             return m;
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        CFODataModel source;
        CFODrawPortsShape* e = CompCopyOwner(CRect(200, 0, 220, 20), CPoint(200, 10));
        source.AddShape(e);
        OwnPortGroup group;
        auto [pGroup, a, pOwnPort] = group;
        pGroup->AddChild(CompCopyLink(CompCopyPort(a), CompCopyPort(e)));
        pGroup->AddChild(CompCopyLink(CompCopyPort(a), pOwnPort));
        source.AddShape(pGroup);

        Made made = form.make(source);
        if (made.pPage) {
            ASSERT_EQ(made.pPage->GetShapeCount(), 2);
            made.pOutside = made.pPage->GetShapeAt(0);
            made.pGroup = made.pPage->GetShapeAt(1);
        }
        auto* pCopy = dynamic_cast<CFOCompositeShape*>(made.pGroup);
        ASSERT_NE(pCopy, nullptr);
        ASSERT_EQ(pCopy->GetChildCount(), 3);
        CFODrawShape* pStart = CompCopyPort(pCopy->GetChildAt(0));
        CFODrawShape* pAtOutside = made.pOutside ? CompCopyPort(made.pOutside) : nullptr;
        struct Expect {
            CFODrawShape* pLink;
            CFODrawShape* pEnd;
        };
        for (const Expect& x : {Expect{pCopy->GetChildAt(1), pAtOutside}, Expect{pCopy->GetChildAt(2), pCopy->PortFromNumber(0)}}) {
            FOLinkOps* pLink = FOAsLink(x.pLink);
            ASSERT_NE(pLink, nullptr);
            EXPECT_EQ(pLink->GetStartPort(), pStart);
            EXPECT_EQ(pLink->GetEndPort(), x.pEnd);
            EXPECT_TRUE(FOAsPort(pStart)->HasLink(x.pLink));
            if (x.pEnd)
                EXPECT_TRUE(FOAsPort(x.pEnd)->HasLink(x.pLink));
        }
        // The source keeps its links.
        EXPECT_EQ(FOAsLink(pGroup->GetChildAt(1))->GetEndPort(), CompCopyPort(e));
        EXPECT_EQ(FOAsPort(CompCopyPort(e))->GetLinkCount(), 1);
        if (!made.pPage)
            made.pGroup->Release();
    }
}

TEST(CompositeCopy, CopyAndReloadWriteTheRecordOfTheSource)
{
    // Children without links, one of them a nested composite.
    auto* pSource = new CFOCompositeShape;
    pSource->AddRef();
    pSource->AddChild(CompCopyOwner(CRect(0, 0, 20, 20), CPoint(20, 10)));
    auto* pNested = new CFOCompositeShape;
    pNested->AddChild(CompCopyOwner(CRect(0, 60, 30, 80), CPoint(10, 60)));
    pNested->AddChild(CompCopyOwner(CRect(60, 60, 80, 90), CPoint(60, 70)));
    pSource->AddChild(pNested);
    CFODrawShape* pCopy = pSource->Copy();
    pCopy->AddRef();
    // The copy leaves the source's numbering as it was: both write the same record.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pSource->Serialize(ar); });
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { pCopy->Serialize(ar); }), bytes);
    auto* pRead = new CFOCompositeShape;
    pRead->AddRef();
    LoadBytes(bytes, [&](CArchive& ar) { pRead->Serialize(ar); });
    ASSERT_EQ(pRead->GetChildCount(), 2);
    // Each child keeps the rotation centre it was stored with.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(pRead->GetChildAt(i)->GetAnchor(CFODrawShape::kAnchorCenter, 0),
                  pSource->GetChildAt(i)->GetAnchor(CFODrawShape::kAnchorCenter, 0));
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { pRead->Serialize(ar); }), bytes);
    pRead->Release();
    pCopy->Release();
    pSource->Release();
}

TEST(CompositeCopy, ArchiveFormsBringTheLinksBackOnTheLoadedPorts)
{
    struct Form {
        const char* what;
        std::function<void(CFOCompositeShape*, CArchive&)> run;
        bool bKeepsKey;  // the child list leaves the property pool to its caller
    };
    const Form forms[] = {
        {"child list", [](CFOCompositeShape* p, CArchive& ar) {
             int nValue = 7;
             p->SerializeChildList(ar, &nValue);
         },
         false},
        {"definition", [](CFOCompositeShape* p, CArchive& ar) { p->SerializeChildren(ar); }, true},
        {"with pool", [](CFOCompositeShape* p, CArchive& ar) { p->SerializeWithPool(ar); }, true},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.what);
        CFOCompositeShape* pSource = CompCopyFixture();
        // A port of the composite's own travels apart from the children.
        auto* pOwnPort = new CFOPortShape;
        pOwnPort->Init(40, 40, pSource);
        pSource->AddPort(pOwnPort);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { form.run(pSource, ar); });
        const CRect rcSource = pSource->GetBoundRect();
        pSource->Release();

        auto* pTarget = new CFOCompositeShape;
        pTarget->AddRef();
        LoadBytes(bytes, [&](CArchive& ar) { form.run(pTarget, ar); });
        CompCopyExpectLinked(pTarget);
        EXPECT_EQ(pTarget->GetPortCount(), 1);
        EXPECT_EQ(pTarget->GetTotalPortCount(), 5);
        CString strKey;
        pTarget->GetPropString(strKey, P_ID_ID1);
        // The definition carries the key among its strings, the pooled form in its shape part.
        EXPECT_EQ(strKey == CString(u"pump"), form.bKeepsKey);
        const CRect rcTarget = pTarget->GetBoundRect();
        EXPECT_EQ(rcTarget, rcSource) << rcTarget.left << " " << rcTarget.top << " " << rcTarget.right << " "
                                      << rcTarget.bottom << " / " << rcSource.left << " " << rcSource.top << " "
                                      << rcSource.right << " " << rcSource.bottom;
        pTarget->Release();
    }
}

// A page with shapes E, F and a group [A, B, X, a link A -> E, a link A -> the group's own port,
// a nested composite [C, a link C -> F]], numbered by a page save. Stored in a form that holds
// the children only, the ends outside them come back free, not on the children that took the
// numbers of E, F and the group (A, B and X).
TEST(CompositeCopy, ArchiveFormsLeaveTheEndsOutsideTheChildrenFree)
{
    const std::function<void(CFOCompositeShape*, CArchive&)> forms[] = {
        [](CFOCompositeShape* p, CArchive& ar) {
            int nValue = 0;
            p->SerializeChildList(ar, &nValue);
        },
        [](CFOCompositeShape* p, CArchive& ar) { p->SerializeChildren(ar); },
        [](CFOCompositeShape* p, CArchive& ar) { p->SerializeWithPool(ar); },
    };
    const char* names[] = {"child list", "definition", "with pool"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        CFODataModel page;
        CFODrawPortsShape* e = CompCopyOwner(CRect(200, 0, 220, 20), CPoint(200, 10));
        CFODrawPortsShape* f = CompCopyOwner(CRect(200, 60, 220, 80), CPoint(200, 70));
        page.AddShape(e);
        page.AddShape(f);
        OwnPortGroup group;
        auto [pGroup, a, pOwnPort] = group;
        pGroup->AddChild(CompCopyOwner(CRect(60, 0, 80, 20), CPoint(60, 10)));
        pGroup->AddChild(CompCopyOwner(CRect(100, 0, 120, 20), CPoint(100, 10)));
        pGroup->AddChild(CompCopyLink(CompCopyPort(a), CompCopyPort(e)));
        pGroup->AddChild(CompCopyLink(CompCopyPort(a), pOwnPort));
        auto* pNested = new CFOCompositeShape;
        CFODrawPortsShape* c = CompCopyOwner(CRect(0, 60, 20, 80), CPoint(10, 60));
        pNested->AddChild(c);
        pNested->AddChild(CompCopyLink(CompCopyPort(c), CompCopyPort(f)));
        pGroup->AddChild(pNested);
        page.AddShape(pGroup);
        const int bWithPool = 0;
        page.PrepareForSave(page.GetShapeList(), &bWithPool);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { forms[i](pGroup, ar); });

        auto* pTarget = new CFOCompositeShape;
        pTarget->AddRef();
        LoadBytes(bytes, [&](CArchive& ar) { forms[i](pTarget, ar); });
        ASSERT_EQ(pTarget->GetChildCount(), 6);
        auto* pReadNested = dynamic_cast<CFOCompositeShape*>(pTarget->GetChildAt(5));
        ASSERT_NE(pReadNested, nullptr);
        ASSERT_EQ(pReadNested->GetChildCount(), 2);
        CFODrawShape* pA = CompCopyPort(pTarget->GetChildAt(0));
        CFODrawShape* pC = CompCopyPort(pReadNested->GetChildAt(0));
        struct Expect {
            CFODrawShape* pLink;
            CFODrawShape* pStart;
        };
        for (const Expect& x : {Expect{pTarget->GetChildAt(3), pA}, Expect{pTarget->GetChildAt(4), pA},
                                Expect{pReadNested->GetChildAt(1), pC}}) {
            FOLinkOps* pLink = FOAsLink(x.pLink);
            ASSERT_NE(pLink, nullptr);
            EXPECT_EQ(pLink->GetStartPort(), x.pStart);
            EXPECT_EQ(pLink->GetEndPort(), nullptr);
        }
        EXPECT_EQ(FOAsPort(pA)->GetLinkCount(), 2);
        EXPECT_EQ(FOAsPort(pC)->GetLinkCount(), 1);
        for (int k : {1, 2})
            EXPECT_EQ(FOAsPort(CompCopyPort(pTarget->GetChildAt(k)))->GetLinkCount(), 0);
        pTarget->Release();
        // The stored group keeps its links.
        EXPECT_EQ(FOAsLink(pGroup->GetChildAt(3))->GetEndPort(), CompCopyPort(e));
        EXPECT_EQ(FOAsPort(CompCopyPort(f))->GetLinkCount(), 1);
    }
}

TEST(CompositeCopy, ToolBoxItemsStoreTheirCompositeInBothForms)
{
    using Run = void (CFOToolBoxItem::*)(CArchive&);
    for (Run run : {static_cast<Run>(&CFOToolBoxItem::Serialize), static_cast<Run>(&CFOToolBoxItem::SerializeItem)}) {
        CFOToolBoxItem source;
        source.SetItemName(CString(u"Pumps"));
        source.SetItemType(1234);
        source.SetAsIsFlag(1);
        CompCopyFill(source.GetComposite());
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { (source.*run)(ar); });

        CFOToolBoxItem target;
        LoadBytes(bytes, [&](CArchive& ar) { (target.*run)(ar); });
        EXPECT_EQ(target.GetItemName(), CString(u"Pumps"));
        EXPECT_EQ(target.GetItemType(), 1234);
        EXPECT_TRUE(target.GetAsIsFlag());
        CompCopyExpectLinked(target.GetComposite());
    }
}

TEST(CompositeCopy, PortsOfShownChildrenAreHitBeforeTheComposites)
{
    CFOCompositeShape* pComposite = CompCopyFixture();
    auto* pOwnPort = new CFOPortShape;
    pOwnPort->Init(40, 40, pComposite);
    pComposite->AddPort(pOwnPort);
    CFODrawShape* a = pComposite->GetChildAt(0);
    struct Case {
        CPoint pt;
        CFODrawShape* pHit;
    };
    const Case cases[] = {{{20, 10}, CompCopyPort(a)}, {{40, 40}, pOwnPort}, {{45, 5}, nullptr}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pt.x);
        EXPECT_EQ(pComposite->HitTestPort(k.pt, FALSE), k.pHit);
        EXPECT_EQ(pComposite->PortAtPoint(k.pt, 0), k.pHit);
    }
    // A hidden child's ports are not found by PortAtPoint.
    const BOOL bHidden = FALSE;
    a->SetVisible(&bHidden);
    EXPECT_EQ(pComposite->PortAtPoint(CPoint(20, 10), 0), nullptr);
    pComposite->Release();
}
