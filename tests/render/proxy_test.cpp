/*
 * Tests the visual proxy: how the shared instance is made, replaced and destroyed, how its caches
 * keep bitmaps and image lists, and how its drawing methods call one another. The instance tests
 * work on the one object behind FOGetVisualProxy, so those that depend on its state destroy it
 * first. The cache, dash, gradient and drawing tests build a proxy of their own on the stack and
 * leave the shared one alone. Two helper classes derive from the proxy: one counts live objects,
 * the other records the names of the virtual calls that reach it before passing them on to the
 * base.
 */
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "geometry/foppolygon.h"
#include "geometry/fopsimplepolygon.h"
#include "imagelist.h"
#include "property/fodefstyle.h"
#include "property/fostdprops.h"
#include "proxy/folinejoin.h"
#include "proxy/proxycache.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QBuffer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts its live objects, and the most that were alive when one was made.
class CCountingProxy : public CFOPVisualProxy {
    // Dynamic creation is needed here because FOSetVisualProxy is given only a runtime class and
    // has to make the object from it.
    DECLARE_DYNCREATE(CCountingProxy)
public:
    // The count goes up before the comparison, so the new object is included. A proxy made while
    // another still lives records 2, one made alone records 1.
    CCountingProxy() { mostAtBirth = std::max(mostAtBirth, ++live); }
    // The destructor overrides a virtual one, so the count also falls when the object is deleted
    // through a CFOPVisualProxy pointer. The high mark is left as it was.
    ~CCountingProxy() override { --live; }
    static int live;
    // This only rises, and it is shared by the whole process, so a test that reads it must set it
    // back to 0 first.
    static int mostAtBirth;
};
int CCountingProxy::live = 0;
int CCountingProxy::mostAtBirth = 0;
IMPLEMENT_DYNCREATE(CCountingProxy, CFOPVisualProxy)

// A class that derives from the proxy but cannot be created.
class CAbstractProxy : public CFOPVisualProxy {
    // The dynamic macro gives the class a runtime class and its base link, but no way to create an
    // object. It therefore passes a derivation check and fails at creation, which is the case the
    // refusal test needs.
    DECLARE_DYNAMIC(CAbstractProxy)
};
IMPLEMENT_DYNAMIC(CAbstractProxy, CFOPVisualProxy)

TEST(VisualProxyInstance, MadeOnFirstUseAndAfterDestroy)
{
    // Another test in the same process may have left a proxy behind, and then the next call would
    // not be a first use.
    FODestroyVisualProxy();
    CFOPVisualProxy* pFirst = FOGetVisualProxy();
    ASSERT_NE(pFirst, nullptr);
    // Comparing the runtime classes for equality demands the base class itself. A test with
    // IsKindOf would also accept a derived proxy.
    EXPECT_EQ(pFirst->GetRuntimeClass(), RUNTIME_CLASS(CFOPVisualProxy));
    EXPECT_EQ(FOGetVisualProxy(), pFirst);
    EXPECT_FALSE(pFirst->IsGdiPlus());
    FODestroyVisualProxy();
    // Only non-null is checked after the destroy. The new object may get the address of the old
    // one, so comparing the two pointers would prove nothing.
    ASSERT_NE(FOGetVisualProxy(), nullptr);
    FODestroyVisualProxy();
}

TEST(VisualProxyInstance, ReplacingLeavesOneLiveProxy)
{
    FODestroyVisualProxy();
    // Destroying first takes the live count down to 0, and the reset drops any mark an earlier
    // test left, so the numbers below belong to this test alone.
    CCountingProxy::mostAtBirth = 0;
    ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(CCountingProxy)));
    CFOPVisualProxy* pFirst = FOGetVisualProxy();
    // The second call is for the same class on purpose: live and mostAtBirth then see the old
    // object and the new one. Making the new proxy before deleting the old would still end with
    // live at 1, but would leave mostAtBirth at 2.
    ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(CCountingProxy)));
    EXPECT_EQ(CCountingProxy::live, 1);
    // The old proxy went before the new one was made.
    EXPECT_EQ(CCountingProxy::mostAtBirth, 1);
    EXPECT_EQ(FOGetVisualProxy()->GetRuntimeClass(), RUNTIME_CLASS(CCountingProxy));
    (void)pFirst;
    FODestroyVisualProxy();
    // With no proxy installed the count must return to 0; a leaked object would keep it above
    // that.
    EXPECT_EQ(CCountingProxy::live, 0);
}

TEST(VisualProxyInstance, RefusedClassesKeepOrClearTheProxy)
{
    FODestroyVisualProxy();
    // A counting proxy is installed rather than the default one, so that its survival or its end
    // can be read from the live count as well as from the pointer.
    ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(CCountingProxy)));
    CFOPVisualProxy* pKept = FOGetVisualProxy();
    // Not derived from the proxy: nothing changes.
    EXPECT_FALSE(FOSetVisualProxy(RUNTIME_CLASS(CObject)));
    // A null class is refused in the same way as an unrelated one, with a FALSE result and the
    // installed proxy untouched.
    EXPECT_FALSE(FOSetVisualProxy(nullptr));
    // The pointer shows that the same object is still installed, and the count of 1 that no second
    // one was made along the way.
    EXPECT_EQ(FOGetVisualProxy(), pKept);
    EXPECT_EQ(CCountingProxy::live, 1);
    // Derived but not creatable: the old proxy is gone and none is installed until the next use.
    EXPECT_FALSE(FOSetVisualProxy(RUNTIME_CLASS(CAbstractProxy)));
    EXPECT_EQ(CCountingProxy::live, 0);
    // The next use falls back to the default class. Neither the refused class nor the earlier
    // counting one is remembered.
    EXPECT_EQ(FOGetVisualProxy()->GetRuntimeClass(), RUNTIME_CLASS(CFOPVisualProxy));
    FODestroyVisualProxy();
}

TEST(VisualProxyInstance, ASecondObjectGoingAwayKeepsTheInstalledOne)
{
    FODestroyVisualProxy();
    CFOPVisualProxy* pInstalled = FOGetVisualProxy();
    {
        // The inner block ends the life of this object while the installed one is still in use.
        // Its destructor must not clear the shared pointer merely because a proxy is going away.
        CFOPVisualProxy other;
        EXPECT_EQ(FOGetVisualProxy(), pInstalled);
    }
    // If the destructor had cleared the shared pointer, this call would have to make a new proxy.
    // The installed object is still alive, so the new one would have a different address.
    EXPECT_EQ(FOGetVisualProxy(), pInstalled);
    FODestroyVisualProxy();
}

TEST(ProxyItemTable, GrowsByTenAndAnswersNullOutside)
{
    FOPProxyItemTable table;
    // An empty table has no storage at all, so even index 0 lies outside it and must answer null.
    EXPECT_EQ(table.GetCapacity(), 0);
    EXPECT_EQ(table.GetAt(0), nullptr);
    struct Item : CObject {};
    // The vector gets its full size at once, so the addresses handed to the table stay valid. The
    // table borrows them: the vector destroys the items itself at the end of the test.
    std::vector<Item> objects(21);
    for (int i = 0; i < 21; ++i) {
        // Add returns the index of the new entry, which equals the number of entries added before
        // it.
        EXPECT_EQ(table.Add(&objects[static_cast<std::size_t>(i)], i, nullptr), i);
        // The capacity steps up only when the table is full: entries 0 to 9 fit in 10, entry 10
        // raises it to 20 and entry 20 to 30. For i = 20 the formula gives (2 + 1) * 10 = 30.
        EXPECT_EQ(table.GetCapacity(), (i / 10 + 1) * 10) << i;
    }
    // After 21 additions the capacity is 30, which gives three different places to ask for: the
    // last used entry 20, the unused entry 21 and index 30 just past the storage.
    EXPECT_EQ(table.GetAt(20), &objects[20]);
    EXPECT_EQ(table.GetAt(21), nullptr);  // free entry
    EXPECT_EQ(table.GetAt(30), nullptr);  // at the capacity
    EXPECT_EQ(table.GetAt(-1), nullptr);
    // Freeing drops the storage as well as the entries, so the capacity returns to 0 and not to
    // the first step of 10.
    table.FreeAll();
    EXPECT_EQ(table.GetCapacity(), 0);
}

// Encodes a one-colour picture as PNG in memory, so the tests need no image files. The caller
// chooses the size, because the cache tests compare it with what comes back out.
QByteArray PngOf(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes into the byte array through its pointer. It is declared after the array
    // and so is destroyed before it, and it must be open for writing before the image is saved.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(VisualProxyBitmapCache, SameIdSameBitmapAndMissingResourcesStayCached)
{
    const QByteArray png = PngOf(3, 2, qRgb(1, 2, 3));
    ASSERT_TRUE(GdiRegisterBitmapResource(41001, png.constData(), static_cast<std::size_t>(png.size())));
    // A local proxy starts with empty caches and takes them with it at the end of the test, so
    // entries of the shared proxy cannot influence the result.
    CFOPVisualProxy proxy;
    CBitmap* pBitmap = proxy.GetBitmapById(41001);
    ASSERT_NE(pBitmap, nullptr);
    // Pointer equality shows that the second request was answered from the cache. A bitmap loaded
    // again would be a second object with the same size.
    EXPECT_EQ(proxy.GetBitmapById(41001), pBitmap);
    BITMAP bm{};
    ASSERT_TRUE(pBitmap->GetObject(sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    // The high 16 bits are not part of the resource number but do tell entries apart.
    CBitmap* pHigh = proxy.GetBitmapById(0x10000 | 41001);
    EXPECT_NE(pHigh, pBitmap);
    EXPECT_NE(pHigh->GetSafeHandle(), nullptr);

    // No resource is registered under this number. The entry and its bitmap object exist all the
    // same, and only the null handle shows the failure, so callers have to test the handle and not
    // the pointer.
    FOProxyBitmapEntry* pMissing = proxy.GetBitmapEntryById(41999);
    ASSERT_NE(pMissing, nullptr);
    EXPECT_EQ(pMissing->GetBitmap()->GetSafeHandle(), nullptr);
    // The failed lookup is kept like a successful one: asking again gives the same entry instead
    // of adding another.
    EXPECT_EQ(proxy.GetBitmapEntryById(41999), pMissing);

    ASSERT_TRUE(GdiRegisterBitmapResource(u"IDB_TEST", png.constData(), static_cast<std::size_t>(png.size())));
    CBitmap* pNamed = proxy.GetBitmapByName(u"IDB_TEST");
    EXPECT_EQ(proxy.GetBitmapByName(u"IDB_TEST"), pNamed);
    // Only the case of the letters differs. A comparison that ignored it would find the entry made
    // above and return pNamed.
    EXPECT_NE(proxy.GetBitmapByName(u"idb_test"), pNamed);  // names compare exactly
}

TEST(VisualProxyImageListCache, OneListPerBitmapIdForTheProxysLifetime)
{
    // The picture is 15 pixels wide, so cells of 5 give 15 / 5 = 3 images of 5 by 4.
    const QByteArray png = PngOf(15, 4, qRgb(9, 8, 7));
    ASSERT_TRUE(GdiRegisterBitmapResource(41011, png.constData(), static_cast<std::size_t>(png.size())));
    CFOPVisualProxy proxy;
    CImageList* pList = proxy.GetCachedImageList(41011, 5, RGB(255, 255, 255));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetImageCount(), 3);
    EXPECT_EQ(pList->GetImageSize(), CSize(5, 4));
    // The id alone finds the entry; the first cell width and mask stay.
    EXPECT_EQ(proxy.GetCachedImageList(41011, 3, RGB(0, 0, 0)), pList);
    EXPECT_EQ(pList->GetImageCount(), 3);
    // A missing resource gives an empty list, kept like the others.
    CImageList* pMissing = proxy.GetCachedImageList(41998, 5, RGB(255, 255, 255));
    // As with the bitmaps, a missing resource is seen in the content and not in the pointer: the
    // list exists and holds no images.
    ASSERT_NE(pMissing, nullptr);
    EXPECT_EQ(pMissing->GetImageCount(), 0);
    EXPECT_EQ(proxy.GetCachedImageList(41998, 5, RGB(255, 255, 255)), pMissing);
    // Many lists outgrow the cache's first table without losing any.
    std::vector<CImageList*> lists;
    // The 25 new ids join the two already cached, which makes 27 entries. The resources are not
    // registered here, since only the identity of the lists matters.
    for (UINT id = 42000; id < 42025; ++id)
        lists.push_back(proxy.GetCachedImageList(id, 5, RGB(255, 255, 255)));
    // The second pass starts after the last insertion, so each pointer has lived through the
    // growth that came after it. The list objects must stay where they are while the table that
    // refers to them grows.
    for (UINT id = 42000; id < 42025; ++id)
        EXPECT_EQ(proxy.GetCachedImageList(id, 5, RGB(255, 255, 255)), lists[id - 42000]);
}

TEST(VisualProxyHooks, GradientRectExFillsDeviceUnitsAndCaptionsStay)
{
    CImageDC dc(40, 20, 96, RGB(255, 255, 255));
    // A mapping that would move logical drawing far away.
    dc.SetWindowOrg(500, 500);
    CFOPVisualProxy proxy;
    const COLORREF crA = RGB(255, 0, 0), crB = RGB(0, 0, 255);
    // The two colours are passed by address, which is why they are named constants instead of RGB
    // values written in the call.
    proxy.FillGradientRectEx(&dc, CRect(0, 0, 40, 20), FALSE, 2, &crA, &crB, 0, nullptr, nullptr);
    // Pending drawing must reach the image before its pixels are read directly.
    dc.Flush();
    const QImage* pImg = dc.GetImage();
    // The samples lie near the left and right ends of the middle row. Both must have been painted,
    // and they must differ, since a plain fill would pass the first two checks.
    EXPECT_NE(pImg->pixel(2, 10), qRgb(255, 255, 255));
    EXPECT_NE(pImg->pixel(37, 10), qRgb(255, 255, 255));
    EXPECT_NE(pImg->pixel(2, 10), pImg->pixel(37, 10));
    // The fill has to work around the mapping to use device units, and the caller must find the
    // window origin as it was.
    EXPECT_EQ(dc.GetWindowOrg(), CPoint(500, 500));
    CString strText(u"Hatch4");
    // The base versions of these three hooks leave the caption alone. They run in turn on one
    // string, so a change made by any of them would still show in the single comparison at the
    // end.
    proxy.GetHatchCaption(4, &strText);
    proxy.GetGradientCaption(4, &strText);
    proxy.GetTextureCaption(4, &strText);
    EXPECT_EQ(strText, CString(u"Hatch4"));
}

// The dash array of a line style.
struct DashCase {
    const char* name;
    // With style 1 the lengths are percentages of the width, with style 0 they are absolute. The
    // width also sets the unit that replaces a zero or negative length.
    int style, dots, dotLength, dashes, dashLength, distance, width;
    std::vector<int> expected;  // empty: no array (solid)
};

TEST(VisualProxyDashArray, BuiltFromTheLineStyle)
{
    // The array lists the dots and then the dashes, each followed by a gap, and a 0 closes it, so
    // two dots and one dash need 2 * 3 + 1 = 7 entries. In the first case a dot is 20 percent of
    // 8, cut from 1.6 to 1, and a dash is 100 percent, so 8. The unit is half the width: 3 for
    // width 6, 2 for width 4. A negative distance becomes a gap of 0.
    const DashCase cases[] = {
        {"relative", 1, 1, 20, 1, 100, 20, 8, {1, 1, 8, 1, 0}},
        {"absolute dots and dash", 0, 2, 20, 1, 100, 20, 1, {20, 20, 20, 20, 100, 20, 0}},
        {"zero lengths take the unit", 0, 1, 0, 1, 0, 5, 6, {3, 5, 3, 5, 0}},
        {"hairline unit is 30", 1, 1, 0, 0, 0, 0, 0, {30, 0, 0}},
        {"relative lengths scaling to 0", 1, 1, 20, 0, 0, 20, 2, {1, 0, 0}},
        {"dots only, no gap", 0, 3, 4, 0, 9, 0, 1, {4, 0, 4, 0, 4, 0, 0}},
        {"no elements", 0, 0, 20, 0, 20, 20, 4, {}},
        {"negative counts count as none", 0, -2, 20, -1, 20, 20, 4, {}},
        {"negative lengths take the unit", 0, 1, -7, 0, 0, -3, 4, {2, 0, 0}},
    };
    // One proxy serves all the cases, so each build has to replace the previous array. The cases
    // without elements come after others that left an array behind, and would show a stale one.
    CFOPVisualProxy proxy;
    for (const DashCase& c : cases) {
        FOPLineInfo line(nullptr, static_cast<SHORT>(c.dots), c.dotLength, static_cast<SHORT>(c.dashes), c.dashLength,
                         c.distance);
        // The style and the width are not set through the constructor call above. They are written
        // to these two fields before the array is built.
        line.m_nValue2 = c.style;
        line.m_nFlag3 = c.width;
        proxy.BuildCustomDashArray(line);
        if (c.expected.empty()) {
            // A line without elements has no array at all: null and 0, not an array holding only
            // the closing 0.
            EXPECT_EQ(proxy.GetDashArray(), nullptr) << c.name;
            EXPECT_EQ(proxy.GetDashArrayCount(), 0) << c.name;
            continue;
        }
        ASSERT_NE(proxy.GetDashArray(), nullptr) << c.name;
        // The count includes the closing 0. It is asserted before the copy below, which reads that
        // many values through the pointer.
        ASSERT_EQ(proxy.GetDashArrayCount(), c.expected.size()) << c.name;
        EXPECT_EQ(std::vector<int>(proxy.GetDashArray(), proxy.GetDashArray() + proxy.GetDashArrayCount()), c.expected)
            << c.name;
    }
}

TEST(VisualProxyDashArray, DashDotLengthsScaleWithTheWidth)
{
    CFOPVisualProxy proxy;
    DWORD lengths[10] = {};
    int count = 0;
    // The three lengths are 10, 5 and 20 times the 4 passed in. The count comes back by reference,
    // and only that many of the ten slots are compared.
    proxy.GetDashDotLengths(4, 9, lengths, count);
    EXPECT_EQ(std::vector<DWORD>(lengths, lengths + count), (std::vector<DWORD>{40, 20, 80}));
}

TEST(VisualProxyCustomGradient, SharedAndChangedByTheCustomPreset)
{
    CFOPVisualProxy proxy;
    EXPECT_EQ(proxy.GetCustomGradient().GetStyle(), 0);
    FOPGradient g(2);
    g.SetAngle(450);
    // The result is a reference to the gradient held by the proxy. It has the same data as g but
    // is a separate object, as the last check of the test shows.
    FOPGradient& kept = proxy.SetCustomGradient(g);
    EXPECT_TRUE(kept.IsSameData(g));
    // Preset 18 draws the custom gradient with the fill's colours, changing the proxy's copy only.
    CImageDC dc(20, 20);
    // The proxy's own gradient is passed in as the one to draw. That is how the fill comes to
    // change the stored object.
    proxy.FillPresetGradientRect(&dc, RECT{0, 0, 20, 20}, 1, 18, RGB(255, 0, 0), RGB(0, 0, 255), TRUE, nullptr,
                                 &proxy.GetCustomGradient());
    EXPECT_EQ(proxy.GetCustomGradient().GetStartColor(), RGB(255, 0, 0));
    EXPECT_EQ(proxy.GetCustomGradient().GetStepCount(), 255);
    // The fill replaces the start colour and the step count, while the angle set before must
    // survive.
    EXPECT_EQ(proxy.GetCustomGradient().GetAngle(), 450);
    // The caller's gradient still has its black start colour, so neither storing it nor drawing
    // with the stored copy wrote back to it.
    EXPECT_EQ(g.GetStartColor(), RGB(0, 0, 0));
}

TEST(VisualProxyArcs, EllipseArcFromTheAngles)
{
    CRecordingDC dc(20, 20);
    CFOPVisualProxy proxy;
    // Width 100 and height 50 around (0, 0) give the box from (-50, -25) to (50, 25). Angle 0 is
    // the point (50, 0). Angle 90 is (0, -25), because y grows downwards and the angles run
    // counterclockwise on screen.
    proxy.DrawEllipseArc(&dc, POINT{0, 0}, 100, 50, 0, 90);
    proxy.DrawEllipseArcShape(&dc, POINT{0, 0}, 100, 50, 0, 90);
    const std::vector<CString> expected = {u"Arc(-50,-25,50,25,50,0,0,-25)", u"Arc(-50,-25,50,25,50,0,0,-25)"};
    EXPECT_EQ(dc.GetCalls(), expected);
}

// Names the inner operations a variant may replace as the outer ones call them.
class CRoutingProxy : public CFOPVisualProxy {
public:
    // Names are added in call order. An entry is the bare name or the name, a space and a detail,
    // and the routing test relies on that space when it matches.
    std::vector<std::string> calls;

    BOOL FillPolyDraw(CDC* pDC, const RECT& rc, int n, const POINT* p, const BYTE* f, COLORREF c1, COLORREF c2,
                      UINT t, CBrush* b) override
    {
        // The name is recorded before the base runs, so an outer operation appears ahead of the
        // inner ones it calls. The qualified call does the real drawing without coming back to
        // this override, while virtual calls made inside the base still do.
        calls.push_back("FillPolyDraw");
        return CFOPVisualProxy::FillPolyDraw(pDC, rc, n, p, f, c1, c2, t, b);
    }
    void FillPolygon(CDC* pDC, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        // The first point is recorded too, so that a shift applied before this call can be seen.
        // The caller must pass at least one point.
        calls.push_back("FillPolygon " + std::to_string(p[0].x) + "," + std::to_string(p[0].y));
        CFOPVisualProxy::FillPolygon(pDC, p, n, c1, c2, t, b);
    }
    void FillSimplePolygon(CDC* pDC, const RECT& rc, const FOPSimplePolygon& p, COLORREF c1, COLORREF c2, UINT t,
                           CBrush* b) override
    {
        calls.push_back("FillSimplePolygon");
        CFOPVisualProxy::FillSimplePolygon(pDC, rc, p, c1, c2, t, b);
    }
    void DrawArc(CDC* pDC, const RECT& rc, const POINT& a, const POINT& b) override
    {
        calls.push_back("DrawArc");
        CFOPVisualProxy::DrawArc(pDC, rc, a, b);
    }
    void DrawEllipseArcShape(CDC* pDC, const POINT& c, double w, double h, double a, double b) override
    {
        calls.push_back("DrawEllipseArcShape");
        CFOPVisualProxy::DrawEllipseArcShape(pDC, c, w, h, a, b);
    }
    void DrawLine(CDC* pDC, const POINT& a, const POINT& b) override
    {
        calls.push_back("DrawLine");
        CFOPVisualProxy::DrawLine(pDC, a, b);
    }
    void DrawLinePolygon(CDC* pDC, const FOPPolygon& p, BOOL bClosed, const FOPLineInfo& line) override
    {
        // The flag is part of the entry, because several outer operations differ only in whether
        // they close the outline.
        calls.push_back(bClosed ? "DrawLinePolygon closed" : "DrawLinePolygon open");
        CFOPVisualProxy::DrawLinePolygon(pDC, p, bClosed, line);
    }
    BOOL FillPolyPolyDraw(CDC* pDC, const RECT& rc, int n, const int* counts, const POINT* const* pp,
                          const BYTE* const* pf, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        calls.push_back("FillPolyPolyDraw");
        return CFOPVisualProxy::FillPolyPolyDraw(pDC, rc, n, counts, pp, pf, c1, c2, t, b);
    }
    void FillClosedBezier(CDC* pDC, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        calls.push_back("FillClosedBezier " + std::to_string(p[0].x) + "," + std::to_string(p[0].y));
        CFOPVisualProxy::FillClosedBezier(pDC, p, n, c1, c2, t, b);
    }
    void FillBezierArea(CDC* pDC, const POINT* p, int n, COLORREF c1, COLORREF c2, UINT t, CBrush* b) override
    {
        calls.push_back("FillBezierArea " + std::to_string(p[0].x) + "," + std::to_string(p[0].y));
        CFOPVisualProxy::FillBezierArea(pDC, p, n, c1, c2, t, b);
    }
    void FillPolyPolygon(CDC* pDC, const POINT* p, const int* counts, int n, const RECT& rc, COLORREF c1,
                         COLORREF c2, UINT t, CBrush* b) override
    {
        calls.push_back("FillPolyPolygon " + std::to_string(p[0].x) + "," + std::to_string(p[0].y));
        CFOPVisualProxy::FillPolyPolygon(pDC, p, counts, n, rc, c1, c2, t, b);
    }
    BOOL DrawTextureBitmap(CDC* pDC, int l, int t, int r, int b, BOOL bTile, int nTexture) override
    {
        calls.push_back("DrawTextureBitmap");
        return CFOPVisualProxy::DrawTextureBitmap(pDC, l, t, r, b, bTile, nTexture);
    }
    void DrawEllipseArc(CDC* pDC, const POINT& c, double w, double h, double a, double b) override
    {
        calls.push_back("DrawEllipseArc");
        CFOPVisualProxy::DrawEllipseArc(pDC, c, w, h, a, b);
    }
    void DrawPolyline(CDC* pDC, const POINT* p, int n) override
    {
        calls.push_back("DrawPolyline");
        CFOPVisualProxy::DrawPolyline(pDC, p, n);
    }
    void DrawThinLineSegment(CDC* pDC, const POINT& a, const POINT& b, FOLineJoinState& state) override
    {
        // The join state goes on by reference, so whatever the base changes in it reaches the
        // caller and is there for the next segment.
        calls.push_back("DrawThinLineSegment");
        CFOPVisualProxy::DrawThinLineSegment(pDC, a, b, state);
    }
    CFOShapeHandle* CreateHandle(int nIndex, const RECT& rc) override
    {
        // The handle made by the base is returned unchanged; recording must not alter what the
        // caller puts in its list.
        calls.push_back("CreateHandle");
        return CFOPVisualProxy::CreateHandle(nIndex, rc);
    }
    void DrawGripDots(CDC* pDC, const RECT& rc) override
    {
        calls.push_back("DrawGripDots");
        CFOPVisualProxy::DrawGripDots(pDC, rc);
    }
};

TEST(VisualProxyRouting, OuterOperationsGoThroughTheInnerOnes)
{
    // The first points matter for the shadow cases: with a shift of (5, 6), (10, 10) becomes (15,
    // 16) and the curve's (0, 0) becomes (5, 6).
    const POINT tri[3] = {{10, 10}, {50, 10}, {30, 40}};
    const POINT bend[3] = {{10, 10}, {60, 10}, {60, 60}};
    const POINT curve[4] = {{0, 0}, {10, 20}, {30, 20}, {40, 0}};
    const POINT square[4] = {{10, 10}, {40, 10}, {40, 40}, {10, 40}};
    const RECT rcSquare{10, 10, 40, 40};
    const FOPSimplePolygon simple(square, nullptr, 4, TRUE);
    const POINT a{10, 50}, b{50, 10}, c{90, 50};
    const BOOL bNotDirect = FALSE, bOpen = FALSE, bClosed = TRUE;
    const int nArc = 1;
    // Without dots or dashes and with width 0 this line is drawn as a solid hairline. The dotted
    // one below has one dot of 10 with a gap of 10.
    FOPLineInfo solid(nullptr, 0, 0, 0, 0, 0);
    solid.m_nFlag3 = 0;
    FOPLineInfo dotted(nullptr, 1, 10, 0, 0, 10);
    dotted.m_nFlag3 = -1;
    // Each case pairs an outer operation with one inner call it must make. The lambdas capture the
    // points and lines above by reference, which works because those outlive the table.
    const struct {
        const char* name;
        std::function<void(CRoutingProxy&, CDC*)> draw;
        std::string inner;
    } cases[] = {
        {"ellipse fill", [](CRoutingProxy& p, CDC* d) { p.FillEllipse(d, RECT{10, 10, 50, 40}, 0, 0, 1, nullptr); },
         "FillPolyDraw"},
        {"rounded rectangle fill",
         [](CRoutingProxy& p, CDC* d) { p.FillRoundRect(d, RECT{10, 10, 50, 40}, SIZE{5, 5}, 0, 0, 1, nullptr); },
         "FillPolyDraw"},
        {"shadow fill, moved",
         [&](CRoutingProxy& p, CDC* d) {
             // The points are copied so that the shared triangle stays as it is for later cases,
             // whatever the call does with its array.
             POINT pts[3] = {tri[0], tri[1], tri[2]};
             p.FillPolygonOffset(d, pts, 3, 0, 0, 1, 5, 6, nullptr);
         },
         "FillPolygon 15,16"},
        {"simple polygon fill",
         [&](CRoutingProxy& p, CDC* d) { p.FillSimplePolygon(d, rcSquare, simple, 0, 1, 1, nullptr); },
         "FillPolyDraw"},
        {"composite of one straight part",
         [&](CRoutingProxy& p, CDC* d) {
             // A single part without curve flags takes the route of a plain polygon. The next case
             // adds a second part and must take the route for several polygons.
             p.FillCompositePolygon(d, rcSquare, 1, FOPSimpleCompositePolygon(simple), 0, 1, 1, nullptr);
         },
         "FillPolygon"},
        {"composite of two parts",
         [&](CRoutingProxy& p, CDC* d) {
             FOPSimpleCompositePolygon parts(simple);
             parts.Insert(FOPSimplePolygon(tri, nullptr, 3, TRUE));
             p.FillCompositePolygon(d, rcSquare, 2, parts, 0, 1, 1, nullptr);
         },
         "FillPolyPolyDraw"},
        {"texture rectangle",
         [&](CRoutingProxy& p, CDC* d) { p.FillTextureRect(d, rcSquare, TRUE, 3, nullptr); }, "DrawTextureBitmap"},
        {"closed Bezier shadow, moved",
         [&](CRoutingProxy& p, CDC* d) {
             POINT pts[4] = {curve[0], curve[1], curve[2], curve[3]};
             p.FillClosedBezierOffset(d, pts, 4, 0, 1, 1, 5, 6, nullptr);
         },
         "FillClosedBezier 5,6"},
        {"Bezier area shadow, moved",
         [&](CRoutingProxy& p, CDC* d) {
             POINT pts[4] = {curve[0], curve[1], curve[2], curve[3]};
             p.FillBezierAreaOffset(d, pts, 4, 0, 1, 1, 5, 6, nullptr);
         },
         "FillBezierArea 5,6"},
        {"polygons shadow, moved",
         [&](CRoutingProxy& p, CDC* d) {
             POINT pts[3] = {tri[0], tri[1], tri[2]};
             const int counts[1] = {3};
             p.FillPolyPolygonOffset(d, pts, counts, 1, rcSquare, 0, 1, 1, 5, 6, nullptr);
         },
         "FillPolyPolygon 15,16"},
        {"arc through three points", [&](CRoutingProxy& p, CDC* d) { p.DrawArc3Points(d, a, b, c, bNotDirect); },
         "DrawArc"},
        {"arc through points by angles", [&](CRoutingProxy& p, CDC* d) { p.DrawArcThroughPoints(d, a, b, c); },
         "DrawEllipseArcShape"},
        {"rounded polyline of GDI arcs", [&](CRoutingProxy& p, CDC* d) { p.DrawRoundedPolyline(d, bend, 3, 10.0); },
         "DrawEllipseArc"},
        {"reversed arc", [&](CRoutingProxy& p, CDC* d) { p.DrawArc3PointsReverse(d, a, b, c, bNotDirect); }, "DrawArc"},
        {"arc by angles", [](CRoutingProxy& p, CDC* d) { p.DrawEllipseArcShape(d, POINT{50, 50}, 40, 30, 0, 90); },
         "DrawArc"},
        {"rounded polyline arcs", [&](CRoutingProxy& p, CDC* d) { p.DrawRoundedPolylineEx(d, bend, 3, 10.0); },
         "DrawEllipseArcShape"},
        {"rounded polyline lines", [&](CRoutingProxy& p, CDC* d) { p.DrawRoundedPolylineEx(d, bend, 3, 10.0); },
         "DrawLine"},
        {"pie through three points",
         [&](CRoutingProxy& p, CDC* d) { p.DrawPie3Points(d, a, b, c, 0, 0, 1, nullptr, bNotDirect); },
         "FillSimplePolygon"},
        {"star mark", [](CRoutingProxy& p, CDC* d) { p.DrawCheckBoxMark(d, RECT{0, 0, 20, 20}, 2, 2.0, 0); },
         "FillPolygon"},
        {"range bar", [](CRoutingProxy& p, CDC* d) { p.DrawRangeBar(d, 0.2, 0.6, RECT{10, 10, 90, 90}, 5.0); },
         "FillPolygon"},
        {"resize handles",
         [](CRoutingProxy& p, CDC*) {
             CFOShapeHandleList handles;
             p.AddResizeHandles(&handles, RECT{10, 10, 50, 50}, 1, FALSE, FALSE);
         },
         "CreateHandle"},
        {"toolbox caption",
         [](CRoutingProxy& p, CDC* d) {
             const BOOL bActive = TRUE;
             p.DrawToolBoxCaption(d, RECT{0, 0, 100, 20}, bActive, 0, 0);
         },
         "DrawGripDots"},
        {"rectangle in a line style",
         [&](CRoutingProxy& p, CDC* d) { p.DrawRectShape(d, RECT{10, 10, 50, 40}, solid, TRUE); },
         "DrawLinePolygon closed"},
        {"Bezier points in a line style",
         [&](CRoutingProxy& p, CDC* d) { p.DrawBezierPointsShape(d, curve, 4, solid, bOpen); },
         "DrawLinePolygon open"},
        {"thin dashes",
         [&](CRoutingProxy& p, CDC* d) {
             // The dash array is kept in the proxy and not in the line, so it has to be built for
             // this line before the line is drawn.
             p.BuildCustomDashArray(dotted);
             p.DrawLineShape(d, POINT{0, 5}, POINT{50, 5}, dotted);
         },
         "DrawLine"},
        {"thin dash segments",
         [&](CRoutingProxy& p, CDC* d) {
             // The same drawing as in the case before, checked for another inner call: a thin dash
             // passes through both DrawThinLineSegment and DrawLine.
             p.BuildCustomDashArray(dotted);
             p.DrawLineShape(d, POINT{0, 5}, POINT{50, 5}, dotted);
         },
         "DrawThinLineSegment"},
        {"hairline", [&](CRoutingProxy& p, CDC* d) { p.DrawLineShape(d, POINT{0, 5}, POINT{50, 5}, solid); },
         "DrawPolyline"},
        {"closed points in a line style", [&](CRoutingProxy& p, CDC* d) { p.DrawClosedPointsShape(d, tri, 3, solid); },
         "DrawLinePolygon closed"},
        {"points in a line style", [&](CRoutingProxy& p, CDC* d) { p.DrawPointsShape(d, tri, 3, solid, bOpen); },
         "DrawLinePolygon open"},
        {"rounded rectangle in a line style",
         [&](CRoutingProxy& p, CDC* d) { p.DrawRoundRectShape(d, rcSquare, 5, 5, solid, bClosed); },
         "DrawLinePolygon"},
        {"arc in a line style",
         [&](CRoutingProxy& p, CDC* d) {
             // The two points are the middles of the right and left sides of the square, so the
             // arc covers half of the inscribed circle.
             p.DrawArcShape(d, rcSquare, POINT{40, 25}, POINT{10, 25}, solid, nArc, bOpen);
         },
         "DrawLinePolygon"},
        {"simple polygon in a line style",
         [&](CRoutingProxy& p, CDC* d) { p.DrawSimplePolygonShape(d, simple, solid, bClosed); }, "DrawLinePolygon"},
        {"composite in a line style",
         [&](CRoutingProxy& p, CDC* d) { p.DrawCompositePolygonShape(d, FOPSimpleCompositePolygon(simple), solid); },
         "DrawLinePolygon closed"},
        {"polygon list in a line style",
         [&](CRoutingProxy& p, CDC* d) {
             FOPPolyPolygon list;
             list.Insert(FOPPolygon(3, tri));
             p.DrawPolygonListShape(d, list, solid);
         },
         "DrawLinePolygon closed"},
        {"polygon by reference in a line style",
         [&](CRoutingProxy& p, CDC* d) { p.DrawFOPPolygonRef(d, FOPPolygon(3, tri), solid, bClosed); },
         "DrawLinePolygon closed"},
    };
    for (const auto& k : cases) {
        // A new proxy for each case starts with an empty record, so a call made by an earlier case
        // cannot satisfy a later one.
        CImageDC dc(120, 120);
        CRoutingProxy proxy;
        k.draw(proxy, &dc);
        // The operation's name alone, or followed by its details.
        const auto named = [&](const std::string& call) { return call == k.inner || call.rfind(k.inner + " ", 0) == 0; };
        // One matching entry is enough; other calls and their order are not checked. An outer
        // operation that is itself overridden appears in the record as well. The space in the
        // match keeps DrawEllipseArcShape from counting as DrawEllipseArc, while a plain
        // DrawLinePolygon accepts both the open and the closed entry.
        EXPECT_TRUE(std::any_of(proxy.calls.begin(), proxy.calls.end(), named)) << k.name;
    }
}

TEST(VisualProxyInstance, EnvironmentAsksTheProxyForPropertyDescriptions)
{
    // Nothing in this test sets the hook, so it must already have been installed by the time the
    // test runs.
    ASSERT_NE(FOGetVisualProxyHooks().pfnDescribePropertyIds, nullptr);
}

// Once the render services are installed a picture fill paints its picture: the fill's brush is
// the picture's pattern, not its ground colour.
TEST(RenderServices, APictureFillPaintsItsPictureOnceInstalled)
{
    // The guard removes the bitmap maker on every way out, including the early return of a failed
    // ASSERT. It is declared first and so destroyed last, after the brush, the fill and the
    // picture.
    struct MakerGuard {
        ~MakerGuard() { FOSetPictureBitmapMaker(nullptr); }
    } guard;
    FOInstallRenderServices();
    CFOBitmap picture;
    ASSERT_TRUE(picture.Create(4, 4, 24));
    for (long y = 0; y < 4; ++y)
        for (long x = 0; x < 4; ++x)
            picture.SetPixelColor(x, y, RGB(200, 30, 40));
    CFOFillProperties fill;
    fill.m_nBrushType = 92;
    // The ground is blue and the picture red, so one pixel is enough to tell which of them the
    // brush was made from.
    fill.m_crBkColor = RGB(0, 0, 255);
    fill.SetPicture(&picture);
    CImageDC dc(20, 20);
    // The caller owns the brush that CreateBrush returns, and the unique_ptr deletes it.
    const std::unique_ptr<CBrush> brush(fill.CreateBrush(&dc));
    ASSERT_TRUE(brush);
    const RECT all{0, 0, 20, 20};
    dc.FillRect(&all, brush.get());
    // The pixel lies beyond the first 4 by 4 copy of the picture, in the third tile across and
    // down, so the picture must also be repeated over the area.
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(200, 30, 40));
}

}  // namespace
