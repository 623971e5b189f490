/*
 * Pins down how property objects are interned and how they are written to archives.
 * PropertyRegistry looks a candidate up by value and hands back its own registered clone, while
 * PropertyPool numbers objects by address for the length of one archive. Storing calls IndexOf for
 * the objects, then Serialize, then writes the indices; loading calls Serialize first and turns
 * each index into a registry object with ResolveIndex. PropertyPoolScope ends either pass by
 * emptying the pool: with FALSE it forgets the stored objects, with TRUE it deletes the loaded
 * ones.
 */
#include "property/foregistry.h"
#include "property/fostdprops.h"
#include "property_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The caller owns the result, which starts with a reference count of 1. The tests wrap it in a
// unique_ptr, which works because neither the registry nor the pool takes ownership of what it is
// handed.
CFOUserProperties* NewRegistryUser(int nId, int nValue)
{
    FOPPropertyValue v;
    v.SetInt(nValue);
    return new CFOUserProperties(nId, v);
}

TEST(PropertyRegistry, EqualCandidatesShareOneRegisteredObject)
{
    PropertyRegistry registry;
    std::unique_ptr<CFOUserProperties> a(NewRegistryUser(1701, 3)), b(NewRegistryUser(1701, 3)), c(NewRegistryUser(1701, 4));
    int ia = -1, ib = -1, ic = -1;
    CFOBaseProperties* ra = registry.FindOrAddIndex(a.get(), ia);
    CFOBaseProperties* rb = registry.FindOrAddIndex(b.get(), ib);
    CFOBaseProperties* rc = registry.FindOrAddIndex(c.get(), ic);
    EXPECT_NE(ra, a.get());  // a registered clone, not the candidate
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(ia, ib);
    EXPECT_NE(rc, ra);
    // The second candidate added nothing, so the third distinct request gets index 1, not 2.
    EXPECT_EQ(ic, 1);
    EXPECT_EQ(a->GetRefCount(), 1);  // the candidate is neither kept nor released
    EXPECT_EQ(registry.GetAt(ic), rc);
    EXPECT_EQ(registry.GetAt(2), nullptr);
    EXPECT_EQ(registry.GetAt(-1), nullptr);
}

// FOPPropertyValue::IsEqual goes by the left value's kind alone, so the flag compared with the
// colour would see TRUE against TRUE and call them equal. The registry therefore has to tell the
// kinds apart itself, or the colour request would return the flag object.
TEST(PropertyRegistry, OneIdUnderTwoKindsIsTwoObjects)
{
    PropertyRegistry registry;
    FOPPropertyValue flag;
    flag.SetBool(TRUE);
    FOPPropertyValue colour;
    colour.SetColor(0x00FF00);  // its flag member is the default TRUE as well
    CFOUserProperties asFlag(1712, flag), asColour(1712, colour);
    CFOBaseProperties* r1 = registry.FindOrAdd(&asFlag);
    CFOBaseProperties* r2 = registry.FindOrAdd(&asColour);
    ASSERT_NE(r1, r2);
    FOPPropertyValue out;
    r2->GetPropValue(out, 1712);
    EXPECT_EQ(out.m_nKind, FOP_KIND_COLOR);
    EXPECT_EQ(out.m_crValue, 0x00FF00u);
}

TEST(PropertyRegistry, ChangedInPlaceIsFoundByItsNewValues)
{
    PropertyRegistry registry;
    std::unique_ptr<CFOUserProperties> a(NewRegistryUser(1701, 3));
    CFOBaseProperties* r = registry.FindOrAdd(a.get());
    FOPPropertyValue v;
    v.SetInt(9);
    // The registered object is edited behind the registry's back. A lookup relying on values noted
    // at insertion would still match 3 to this object and miss it for 9.
    r->SetPropValue(1701, v);
    // No registered object holds 3 any more, so this call adds a second object instead of
    // returning the edited one.
    EXPECT_NE(registry.FindOrAdd(a.get()), r);
    std::unique_ptr<CFOUserProperties> nine(NewRegistryUser(1701, 9));
    EXPECT_EQ(registry.FindOrAdd(nine.get()), r);
}

TEST(PropertyRegistry, EveryCaptionAmongManyFindsItsFirstEqualAndNoOther)
{
    PropertyRegistry registry;
    const auto caption = [](int n) {
        auto p = std::make_unique<CFOCaptionProperties>();
        p->m_strCaption = CString::FromUtf8("Shape " + std::to_string(n));
        return p;
    };
    constexpr int kCaptions = 3000;
    std::vector<int> first;
    for (int i = 0; i < kCaptions; ++i) {
        int nIndex = -1;
        // The temporary caption is destroyed at the end of this statement, so the registry can
        // only go on working if it keeps a clone.
        registry.FindOrAddIndex(caption(i).get(), nIndex);
        first.push_back(nIndex);
    }
    // A name of the same text is an object of its own.
    CFONameProperties name;
    // The text equals that of caption 7, so only the class separates the two objects; a lookup by
    // text alone would return index 7's caption.
    name.m_strObjectName = u"Shape 7";
    int nName = -1;
    registry.FindOrAddIndex(&name, nName);
    EXPECT_EQ(nName, kCaptions);
    EXPECT_EQ(registry.GetCount(), kCaptions + 1);
    // Walking backwards makes the lookup order differ from the insertion order, so a match cannot
    // come from simply following the last index handed out.
    for (int i = kCaptions - 1; i >= 0; --i) {
        int nIndex = -1;
        const auto p = caption(i);
        CFOBaseProperties* pFound = registry.FindOrAddIndex(p.get(), nIndex);
        ASSERT_EQ(nIndex, first[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(static_cast<CFOCaptionProperties*>(pFound)->m_strCaption, p->m_strCaption);
    }
    EXPECT_EQ(registry.GetCount(), kCaptions + 1);
    // After a purge that keeps some, each is still found once, and a new caption is added.
    for (int i = 0; i < kCaptions; i += 3)
        registry.GetAt(first[static_cast<std::size_t>(i)])->AddRef();
    // Captions 0, 3, ... 2997 carry an extra reference, so 1000 objects survive; the other 2000
    // captions and the name go. Purging also renumbers the survivors, which is why the loop below
    // compares captions and no longer uses the indices in first.
    registry.Purge();
    ASSERT_EQ(registry.GetCount(), kCaptions / 3);
    for (int i = 0; i < kCaptions; i += 3) {
        const auto p = caption(i);
        CFOBaseProperties* pFound = registry.FindOrAdd(p.get());
        EXPECT_EQ(static_cast<CFOCaptionProperties*>(pFound)->m_strCaption, p->m_strCaption);
    }
    EXPECT_EQ(registry.GetCount(), kCaptions / 3);
}

TEST(PropertyRegistry, PurgeKeepsHeldObjectsInReverseOrder)
{
    PropertyRegistry registry;
    std::vector<CFOBaseProperties*> reg;
    for (int i = 0; i < 4; ++i) {
        std::unique_ptr<CFOUserProperties> p(NewRegistryUser(1400, i));
        // The stored pointer is the registry's clone, so it outlives p. After the purge only
        // reg[0] and reg[2] are still registered, and the other two pointers must not be used.
        reg.push_back(registry.FindOrAdd(p.get()));
    }
    reg[0]->AddRef();  // held by a shape
    reg[2]->AddRef();
    registry.Purge();
    ASSERT_EQ(registry.GetCount(), 2);
    // Survivors are renumbered from the back: of the held objects 0 and 2, the later one gets
    // index 0 and the earlier one index 1. Any index taken before a purge is stale after it.
    EXPECT_EQ(registry.GetAt(0), reg[2]);
    EXPECT_EQ(registry.GetAt(1), reg[0]);
    // These balance the two AddRef calls above; the registry's own reference remains.
    reg[0]->Release();
    reg[2]->Release();
}

TEST(PropertyRegistry, IndicesStayRightPastTheOldLimit)
{
    PropertyRegistry registry;
    // The run ends at index 65545, past the 65535 that fits in 16 bits. An index cut to 16 bits
    // would turn 65545 into 9 and reach the wrong object.
    const int n = 65536 + 10;
    for (int i = 0; i < n; ++i) {
        CFOUserProperties p(10000 + i, FOPPropertyValue());
        // GetValue gives access to the value inside p, so it must be set before the lookup. Id and
        // number both vary with i, which makes each candidate distinct and forces a new index.
        p.GetValue().SetInt(i);
        int nIndex = -1;
        registry.FindOrAddIndex(&p, nIndex);
        ASSERT_EQ(nIndex, i);
    }
    CFOUserProperties again(10000 + 65535, FOPPropertyValue());
    again.GetValue().SetInt(65535);
    int nIndex = -1;
    CFOBaseProperties* p = registry.FindOrAddIndex(&again, nIndex);
    EXPECT_EQ(nIndex, 65535);
    EXPECT_EQ(registry.GetAt(65535), p);
    FOPPropertyValue out;
    ASSERT_TRUE(registry.GetAt(n - 1)->GetPropValue(out, 10000 + n - 1));
    EXPECT_EQ(out.m_nValue, n - 1);
}

TEST(PropertyPool, IndexOfIsByIdentityAndAppends)
{
    PropertyPool pool;
    std::unique_ptr<CFOUserProperties> a(NewRegistryUser(1701, 3)), b(NewRegistryUser(1701, 3));
    EXPECT_EQ(pool.IndexOf(a.get()), 0);
    EXPECT_EQ(pool.IndexOf(b.get()), 1);  // equal but another object
    EXPECT_EQ(pool.IndexOf(a.get()), 0);
    EXPECT_EQ(pool.GetAt(1), b.get());
    EXPECT_EQ(pool.GetAt(2), nullptr);
    // Clear drops the pointers without deleting the objects; the unique_ptrs still own them and
    // would otherwise delete them a second time.
    pool.Clear();
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST(PropertyPool, IndicesStayRightPastTheOldLimit)
{
    PropertyPool pool;
    const int n = 65536 + 5;
    // All objects stay alive together because the pool goes by address; a freed one could have its
    // address reused and be taken for an object already numbered.
    std::vector<std::unique_ptr<CFOUserProperties>> objects;
    for (int i = 0; i < n; ++i)
        objects.emplace_back(NewRegistryUser(1400, i));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(pool.IndexOf(objects[static_cast<std::size_t>(i)].get()), i);
    EXPECT_EQ(pool.IndexOf(objects[65535].get()), 65535);
    EXPECT_EQ(pool.IndexOf(objects[65536].get()), 65536);
    EXPECT_EQ(pool.GetCount(), n);
    // objects was declared after pool and is destroyed first, so clearing here leaves the pool no
    // pointers to dead objects.
    pool.Clear();
}

// Two shapes sharing one registered object: the archive carries it once, and reading binds
// both indices to one interned object.
TEST(PropertyPool, SharedObjectWrittenOnceAndReboundOnLoad)
{
    PropertyRegistry registry;
    std::unique_ptr<CFOUserProperties> built(NewRegistryUser(1701, 5));
    CFOBaseProperties* shared = registry.FindOrAdd(built.get());
    CFOCaptionProperties caption;
    caption.m_strCaption = u"c";

    PropertyPool pool;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE, pool);
        // Objects must be numbered before Serialize, which writes what the pool holds at that
        // moment. The three calls give 0, 0 and 1.
        const int i1 = pool.IndexOf(shared);    // first shape
        const int i2 = pool.IndexOf(shared);    // second shape, same object
        const int i3 = pool.IndexOf(&caption);  // second shape's caption
        pool.Serialize(ar);
        ar << static_cast<LONG>(i1) << static_cast<LONG>(i2) << static_cast<LONG>(i3);
    });
    EXPECT_EQ(pool.GetCount(), 0);  // emptied after storing, nothing deleted
    // The count of 2 comes first, then the two objects in index order, then the three indices. The
    // shared object appears once although two indices name it.
    const std::vector<BYTE> expected = Bytes()
                                           .i32(2)
                                           .newClass(1, "CFOUserProperties")
                                           .i32(1701)
                                           .i32(8)
                                           .i32(FOP_KIND_INT)
                                           .i32(5)
                                           .newClass(1, "CFOCaptionProperties")
                                           .i32(5000)
                                           .i32(8)
                                           .str(u"c")
                                           .i32(0)
                                           .i32(0)
                                           .i32(1)
                                           .v;
    EXPECT_EQ(bytes, expected);

    PropertyRegistry loadRegistry;
    CFOBaseProperties* bound[3] = {};
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE, pool);
        pool.Serialize(ar);
        // An entry has no registry index until ResolveIndex is first asked for it, so both start
        // at -1.
        EXPECT_EQ(pool.GetRemap(0), -1);
        EXPECT_EQ(pool.GetRemap(1), -1);
        for (CFOBaseProperties*& p : bound) {
            LONG i = 0;
            ar >> i;
            p = pool.ResolveIndex(i, loadRegistry);
            ASSERT_NE(p, nullptr);
            // Each holder takes its own reference. The pointer belongs to loadRegistry, not to the
            // pool, so it stays valid when the scope deletes the objects that were read.
            p->AddRef();
        }
    });
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(bound[0], bound[1]);
    EXPECT_EQ(loadRegistry.GetCount(), 2);
    EXPECT_EQ(bound[0]->GetRefCount(), 3);  // the registry's and two shapes'
    FOPPropertyValue out;
    EXPECT_TRUE(bound[0]->GetPropValue(out, 1701));
    EXPECT_EQ(out.m_nValue, 5);
    for (CFOBaseProperties* p : bound)
        p->Release();
}

TEST(PropertyPool, ReadOnlyClassesAndIndicesPastTheEndGiveNoObject)
{
    CFOFillProperties fill;
    CFOLineProperties line;
    CFOFlatProperties flat;
    PropertyPool pool;
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) {
        PropertyPoolScope scope(FALSE, pool);
        pool.IndexOf(&fill);
        pool.IndexOf(&line);
        // The fill and line objects keep places 0 and 1 even though they resolve to nothing on
        // loading; otherwise the flat object would not be found at index 2.
        pool.IndexOf(&flat);
        pool.Serialize(ar);
    });
    PropertyRegistry registry;
    LoadBytes(bytes, [&](CArchive& ar) {
        PropertyPoolScope scope(TRUE, pool);
        pool.Serialize(ar);
        EXPECT_EQ(pool.ResolveIndex(0, registry), nullptr);
        EXPECT_EQ(pool.ResolveIndex(1, registry), nullptr);
        EXPECT_NE(pool.ResolveIndex(2, registry), nullptr);
        EXPECT_EQ(pool.ResolveIndex(3, registry), nullptr);
        EXPECT_EQ(pool.ResolveIndex(-1, registry), nullptr);
    });
    // The two refused objects and the two bad indices left nothing behind in the registry; just
    // the flat object was added.
    EXPECT_EQ(registry.GetCount(), 1);
}

// A pooled object that is not a property object is refused; the guard deletes what was read.
TEST(PropertyPool, OtherClassInThePoolIsAnArchiveError)
{
    const std::vector<BYTE> bytes =
        Bytes().i32(2).newClass(1, "CFOCaptionProperties").i32(5000).i32(8).str(u"a").newClass(0x8001, "CFOPLayer").v;
    PropertyPool pool;
    try {
        // No scope is used here, so the pool shows what Serialize itself leaves behind when it
        // throws: the caption already read.
        LoadBytes(bytes, [&](CArchive& ar) { pool.Serialize(ar); });
        FAIL() << "no archive error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    EXPECT_EQ(pool.GetCount(), 1);  // the objects read before it stay in the pool
    {
        // The empty body is enough, because the scope's destructor does the deleting and emptying.
        PropertyPoolScope scope(TRUE, pool);
    }
    EXPECT_EQ(pool.GetCount(), 0);

    bool thrown = false;
    try {
        LoadBytes(bytes, [&](CArchive& ar) {
            // Here the scope sits inside the load, so it cleans up while the exception passes
            // through, before the handler runs.
            PropertyPoolScope scope(TRUE, pool);
            pool.Serialize(ar);
        });
    } catch (const CArchiveException&) {
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    EXPECT_EQ(pool.GetCount(), 0);
}

TEST(PropertyPool, StoringGuardEmptiesThePoolAfterAnException)
{
    PropertyPool pool;
    // The caption is declared outside the try block so that it outlives the scope. It lives on the
    // stack, so the storing guard must not delete it.
    CFOCaptionProperties caption;
    try {
        PropertyPoolScope scope(FALSE, pool);
        pool.IndexOf(&caption);
        throw CArchiveException(CArchiveException::genericException);
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_EQ(caption.GetRefCount(), 1);  // forgotten, not deleted
}

TEST(PropertyPool, BadCountsAndDuplicatesAreRefused)
{
    PropertyPool pool;
    EXPECT_THROW(LoadBytes(Bytes().i32(-1).v, [&](CArchive& ar) { pool.Serialize(ar); }), CArchiveException);
    EXPECT_THROW(LoadBytes(Bytes().i32(1000000).v, [&](CArchive& ar) { pool.Serialize(ar); }), CArchiveException);
    // The second entry refers back to the first object.
    const std::vector<BYTE> dup = Bytes().i32(2).newClass(1, "CFOFlatProperties").i32(5013).i32(8).i32(1).u16(2).v;
    {
        PropertyPoolScope scope(TRUE, pool);
        EXPECT_THROW(LoadBytes(dup, [&](CArchive& ar) { pool.Serialize(ar); }), CArchiveException);
    }
    EXPECT_EQ(pool.GetCount(), 0);
}

}  // namespace
