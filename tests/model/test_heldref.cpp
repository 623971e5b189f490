// Pointer members holding counted references, and the shape's tooltip text.
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "shape/foheldref.h"
#include "support/foglobals.h"
#include "support/fopcontainer.h"

#include <gtest/gtest.h>

namespace {

// Counts the deletions of its objects.
class HeldRefObject : public FOIUnknown {
public:
    explicit HeldRefObject(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~HeldRefObject() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

}  // namespace

TEST(HeldRef, AssignAndRelease)
{
    int nDeleted = 0;
    auto* pA = new HeldRefObject(&nDeleted);
    auto* pB = new HeldRefObject(&nDeleted);
    pA->AddRef();  // the test's own reference
    pB->AddRef();
    HeldRefObject* pHeld = nullptr;

    FOAssignHeldRef(&pHeld, pA);  // null to object
    EXPECT_EQ(pHeld, pA);
    EXPECT_EQ(pA->GetRefCount(), 2);

    FOAssignHeldRef(&pHeld, pA);  // the object already held
    EXPECT_EQ(pA->GetRefCount(), 2);
    EXPECT_EQ(nDeleted, 0);

    pA->Release();  // only the member holds A now
    FOAssignHeldRef(&pHeld, pB);  // object to another: A goes
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(pHeld, pB);
    EXPECT_EQ(pB->GetRefCount(), 2);

    FOAssignHeldRef(&pHeld, static_cast<HeldRefObject*>(nullptr));  // object to null
    EXPECT_EQ(pHeld, nullptr);
    EXPECT_EQ(pB->GetRefCount(), 1);
    EXPECT_EQ(nDeleted, 1);

    FOReleaseHeldRef(&pHeld);  // release of null
    EXPECT_EQ(nDeleted, 1);

    // Releasing as a destructor: the last reference goes, the pointer keeps its value.
    pHeld = pB;
    FOReleaseHeldRef(&pHeld);
    EXPECT_EQ(nDeleted, 2);
    EXPECT_EQ(pHeld, pB);
}

TEST(HeldRef, AssignHeldObjectAsLastReferenceKeepsItAlive)
{
    int nDeleted = 0;
    HeldRefObject* pHeld = nullptr;
    FOAssignHeldRef(&pHeld, new HeldRefObject(&nDeleted));
    ASSERT_EQ(pHeld->GetRefCount(), 1);
    FOAssignHeldRef(&pHeld, pHeld);  // drop before add would delete it here
    EXPECT_EQ(nDeleted, 0);
    EXPECT_EQ(pHeld->GetRefCount(), 1);
    FOReleaseHeldRef(&pHeld);
    EXPECT_EQ(nDeleted, 1);
}

TEST(HeldRef, DeleteOwnedObjectAndClearContainer)
{
    int nDeleted = 0;
    CObject* pOwned = new HeldRefObject(&nDeleted);
    FODeleteOwnedObject(pOwned);
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(pOwned, nullptr);
    FODeleteOwnedObject(pOwned);  // null stays null
    EXPECT_EQ(nDeleted, 1);

    // Clearing frees the storage only: the entries' objects stay.
    HeldRefObject entry(&nDeleted);
    FOPContainer list;
    for (int i = 0; i < 40; ++i)
        list.Append(&entry);
    FOClearContainer(list);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(nDeleted, 1);
    list.Append(&entry);
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST(HeldRef, ShapeToolTipFromPropertyElseSharedDefault)
{
    FOGlobalResources& res = FOGetGlobalResources();
    const CString strOld = res.m_strToolTipDefault;
    CFODrawShape shape;
    EXPECT_EQ(FOGetShapeToolTip(&shape), strOld);
    res.m_strToolTipDefault = u"shared tip";
    EXPECT_EQ(FOGetShapeToolTip(&shape), CString(u"shared tip"));
    shape.SetPropString(P_ID_TOOPTIP, u"Price of the item");
    EXPECT_EQ(FOGetShapeToolTip(&shape), CString(u"Price of the item"));
    EXPECT_EQ(FOGetShapeToolTip(nullptr), CString(u"shared tip"));
    res.m_strToolTipDefault = strOld;
}
