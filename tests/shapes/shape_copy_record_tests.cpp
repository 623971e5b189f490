// Copies of every kind the factory makes: a copy of a shape whose anchors were moved writes the
// record its source writes.
#include "archive_bytes.h"
#include "page/fofactory.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

struct Released {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};

TEST(ShapeCopies, EveryKindWithMovedAnchorsCopiesIntoTheRecordOfItsSource)
{
    // Kinds whose copy writes a record of its own, and why.
    const struct {
        int nType;
        const char* pszWhy;
    } own[] = {
        {244, "the copy holds data of its own, under its own key"},
        {285, "the copy makes its end arrow anew, which writes a record of its own"},
    };
    int nKinds = 0;
    const FOShapeTypeInfo* pKinds = FOGetShapeTypeTable(&nKinds);
    // With an empty table the loop below would pass without having tested anything.
    ASSERT_GT(nKinds, 0);
    for (int nKind = 0; nKind < nKinds; ++nKind) {
        const int nType = pKinds[nKind].nType;
        if (std::any_of(std::begin(own), std::end(own), [&](const auto& o) { return o.nType == nType; }))
            continue;
        CFODrawShape* pMade = FONewShapeOfType(nType);
        // A listed type for which the factory gives no shape is passed over, not counted as a
        // failure.
        if (!pMade)
            continue;
        SCOPED_TRACE(testing::Message() << "type " << nType);
        pMade->AddRef();
        std::unique_ptr<CFODrawShape, Released> source(pMade);
        source->Create(CRect(100, 100, 260, 200), CString(u"Copied"));
        // Each anchor gets a place of its own: family 1, index 2 goes to (140, 128). An anchor
        // that the copy drops or puts in another slot therefore changes the bytes.
        for (int f = 0; f < CFODrawShape::kAnchorCount; ++f)
            for (int i = 0; i < 3; ++i)
                source->SetAnchor(static_cast<CFODrawShape::AnchorFamily>(f), i, CPoint(131 + 7 * f + i, 117 + 5 * f + 3 * i));
        CFODrawShape* pCopied = source->Copy();
        ASSERT_NE(pCopied, nullptr);
        // The copy needs its first reference just as the source did, before the holder may release
        // it.
        pCopied->AddRef();
        std::unique_ptr<CFODrawShape, Released> copy(pCopied);
        const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { source->Serialize(ar); });
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both byte lists; the trace
        // above names the type.
        EXPECT_TRUE(StoreBytes([&](CArchive& ar) { copy->Serialize(ar); }) == bytes);
    }
}

}  // namespace
