// Thick dashed links: the middle line's dash description from the properties, the shadow,
// the label with its record value, the stored arrow-shadow flag and the corner routing of the
// corner form.
#include "archive_bytes.h"
#include "dc.h"
#include "figures/fobaseendobject.h"
#include "links/foextlinkshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fodefstyle.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes the line styles and polygons of the middle-line passes.
class ExtNotingProxy : public CFOPVisualProxy {
    // Needed because the fixture installs the proxy by its runtime class.
    DECLARE_DYNCREATE(ExtNotingProxy)
public:
    void DrawFOPPolygonPass(CDC* pDC, const FOPPolygon& polygon, const FOPLineInfo& line) override
    {
        // The line description and the polygon are noted in the same call, so entries with the
        // same index in the two lists belong to the same pass.
        s_lines.push_back(line);
        std::vector<POINT> pts;
        for (LONG i = 0; i < polygon.GetSize(); ++i)
            pts.push_back(polygon.GetPoint(i));
        s_polygons.push_back(pts);
        CFOPVisualProxy::DrawFOPPolygonPass(pDC, polygon, line);
    }
    // The notes are static because the tests have no pointer to the installed proxy object. They
    // last from one test to the next until someone clears them.
    static inline std::vector<FOPLineInfo> s_lines;
    static inline std::vector<std::vector<POINT>> s_polygons;
};
IMPLEMENT_DYNCREATE(ExtNotingProxy, CFOPVisualProxy)

struct ExtRelease {
    // Gives back one reference and does not delete, so it fits only pointers on which AddRef was
    // called first.
    void operator()(CFODrawShape* p) const { p->Release(); }
};

// Makes a link owned through one reference. Automatic layout is switched off before the points go
// in, so that the link keeps the path as given, and both port arguments are null because nothing
// is attached.
template <class T>
std::unique_ptr<T, ExtRelease> ExtNew(const std::vector<POINT>& pts)
{
    auto* p = new T;
    p->AddRef();
    p->SetAutoLayoutState(0);
    p->SetPointsAndPorts(pts.data(), static_cast<int>(pts.size()), nullptr, nullptr);
    return std::unique_ptr<T, ExtRelease>(p);
}

class ExtLinkDraw : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FOSetVisualProxy(RUNTIME_CLASS(ExtNotingProxy)));
        // The lists are static and may still hold the passes of an earlier test.
        ExtNotingProxy::s_lines.clear();
        ExtNotingProxy::s_polygons.clear();
    }
    // TearDown also runs after a failed ASSERT, so the plain proxy class is back for the tests
    // that follow.
    void TearDown() override { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
};

// A page whose record gives one value.
class ExtValuePage : public CFODataModel {
public:
    // The record knows the name "Amount" and answers any other name with an empty text.
    void GetVariableText(CString& strText, const CString& strName) override
    {
        strText = strName == CString(u"Amount") ? CString(u"12,345,678.90 EUR") : CString();
    }
};

}  // namespace

TEST_F(ExtLinkDraw, WithoutDashPropertiesTheMiddleLineIsADotADashAndGapsOfTwenty)
{
    for (int nType : {230, 231}) {
        SCOPED_TRACE(nType);
        CFODrawShape* pMade = FONewShapeOfType(nType);
        // Both type numbers must give a CFOPExtLinkShape or a class derived from it; the cast
        // yields null for anything else.
        auto* pLink = dynamic_cast<CFOPExtLinkShape*>(pMade);
        ASSERT_NE(pLink, nullptr);
        // The reference is taken before the smart pointer is made, because its deleter gives one
        // back.
        pLink->AddRef();
        std::unique_ptr<CFOPExtLinkShape, ExtRelease> link(pLink);
        const POINT pts[2] = {{10, 50}, {190, 50}};
        link->SetAutoLayoutState(0);
        link->SetPointsAndPorts(pts, 2, nullptr, nullptr);
        EXPECT_EQ(link->GetLineWidth(), 10);
        EXPECT_EQ(link->GetLineColor(), RGB(0, 128, 255));
        // Cleared within the loop, so that index 0 below is the pass of this type and not of the
        // one before.
        ExtNotingProxy::s_lines.clear();
        ExtNotingProxy::s_polygons.clear();
        CRecordingDC dc(200, 100);
        link->OnDrawFlat(&dc);
        ASSERT_EQ(ExtNotingProxy::s_lines.size(), 1u);
        const FOPLineInfo& line = ExtNotingProxy::s_lines[0];
        // The defaults describe one dot, one dash 100 long and gaps of 20. The dots property feeds
        // m_nShort1 and the dash length feeds m_nSize2, as the test with those properties set
        // shows.
        EXPECT_EQ(line.m_nShort1, 1);
        EXPECT_EQ(line.m_nSize1, 20);
        EXPECT_EQ(line.m_nShort2, 1);
        EXPECT_EQ(line.m_nSize2, 100);
        EXPECT_EQ(line.m_nSize3, 20);
        EXPECT_EQ(line.m_nFlag3, 2);
        // The colour of the middle line travels in a general number field and is cast back for the
        // comparison. It is not the link's own colour, RGB(0, 128, 255), checked above.
        EXPECT_EQ(static_cast<COLORREF>(line.m_nValue4), RGB(255, 128, 0));
        // No arrows: the middle line runs to the very end points.
        const std::vector<POINT>& poly = ExtNotingProxy::s_polygons[0];
        ASSERT_EQ(poly.size(), 2u);
        EXPECT_EQ(CPoint(poly[0]), CPoint(10, 50));
        EXPECT_EQ(CPoint(poly[1]), CPoint(190, 50));
    }
}

TEST_F(ExtLinkDraw, DashPropertiesAndArrowsShapeTheMiddleLine)
{
    auto link = ExtNew<CFOPExtLinkShape>({{10, 50}, {190, 50}});
    // Two dots and a dash of 40 replace the defaults of 1 and 100, each in its own field.
    link->SetPropInt(ID_FOP_DOTS, 2);
    link->SetPropInt(ID_FOP_DASHLENGTH, 40);
    link->SetStartArrowType(3);
    link->UpdateBounds();
    CRecordingDC dc(200, 100);
    link->OnDrawFlat(&dc);
    ASSERT_EQ(ExtNotingProxy::s_lines.size(), 1u);
    EXPECT_EQ(ExtNotingProxy::s_lines[0].m_nShort1, 2);
    EXPECT_EQ(ExtNotingProxy::s_lines[0].m_nSize2, 40);
    // The band's outline polygon starts at the start arrow's base.
    ASSERT_NE(link->GetStartArrow(), nullptr);
    // Without an arrow the line would start at x 10. With one it starts further along by the
    // arrow's length, at 10 + m_nLength, on the same y.
    EXPECT_EQ(CPoint(ExtNotingProxy::s_polygons[0][0]), CPoint(10 + link->GetStartArrow()->m_nLength, 50));
}

TEST_F(ExtLinkDraw, TheShadowIsSolidAndLeavesThePoints)
{
    // The flag decides about the arrow's shadow; the pass for the line must come out the same with
    // it on or off.
    for (BOOL bArrowShadow : {TRUE, FALSE}) {
        auto link = ExtNew<CFOPExtLinkShape>({{10, 50}, {100, 50}, {100, 90}});
        link->SetStartArrowType(3);
        link->SetArrowShadow(bArrowShadow);
        ExtNotingProxy::s_lines.clear();
        ExtNotingProxy::s_polygons.clear();
        CRecordingDC dc(200, 100);
        link->OnDrawShadow(&dc);
        ASSERT_EQ(ExtNotingProxy::s_lines.size(), 1u);
        // No dots and no dashes make the line solid.
        EXPECT_EQ(ExtNotingProxy::s_lines[0].m_nShort1, 0);
        EXPECT_EQ(ExtNotingProxy::s_lines[0].m_nShort2, 0);
        // The shadow lies 4 to the right and 4 down, so (10,50) becomes (14,54). The two checks
        // after it read the link's own points, which must not carry that shift once the shadow is
        // drawn.
        EXPECT_EQ(CPoint(ExtNotingProxy::s_polygons[0][0]), CPoint(14, 54));
        EXPECT_EQ(CPoint(link->GetPoint(0)), CPoint(10, 50));
        EXPECT_EQ(CPoint(link->GetPoint(2)), CPoint(100, 90));
    }
}

TEST(ExtLinkRecord, TheFileEndsWithTheArrowShadowFlag)
{
    auto link = ExtNew<CFOPExtLinkShape>({{10, 50}, {190, 50}});
    link->SetArrowShadow(FALSE);
    // A plain link with the same two points gives the length of the shared record; the flag adds
    // four bytes to it.
    auto plain = ExtNew<CFOLinkShape>({{10, 50}, {190, 50}});
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { link->Serialize(ar); });
    ASSERT_EQ(bytes.size(), StoreBytes([&](CArchive& ar) { plain->Serialize(ar); }).size() + 4);
    auto back = std::make_unique<CFOPExtLinkShape>();
    // The flag is on in a new link, so finding it off after loading can only come from the record.
    EXPECT_TRUE(back->GetArrowShadow());
    // The odd starting value shows that the reader ran, and 0 at the end means that it consumed
    // the record to its last byte.
    ULONGLONG nLeft = 99;
    LoadBytes(bytes, [&](CArchive& ar) {
        back->Serialize(ar);
        nLeft = ar.GetRemaining();
    });
    EXPECT_EQ(nLeft, 0u);
    EXPECT_FALSE(back->GetArrowShadow());
    CFODrawShape* pCopy = link->Copy();
    pCopy->AddRef();
    EXPECT_FALSE(dynamic_cast<CFOPExtLinkShape*>(pCopy)->GetArrowShadow());
    pCopy->Release();
}

TEST(ExtLinkRecord, TheCornerFormRoutesInFourPoints)
{
    auto link = ExtNew<CFOPExtCornerLinkShape>({{0, 0}, {120, 80}});
    EXPECT_EQ(link->GetCornerSize(), 20);
    EXPECT_FALSE(link->GetPointEditing());
    // The link was built with layout off and just its two ends. With layout on, the re-route puts
    // two corner points between them, which makes four, and the first and last points keep their
    // places.
    link->SetAutoLayoutState(1);
    link->RecalcRoute();
    EXPECT_EQ(link->GetPointCount(), 4);
    EXPECT_EQ(CPoint(link->GetPoint(0)), CPoint(0, 0));
    EXPECT_EQ(CPoint(link->GetPoint(3)), CPoint(120, 80));
}

// The label shows the record's value in a box sized to it, and the text stands in that box at
// the middle of the path, also where the path bends far from the centre of its bounds.
TEST(ExtLinkLabel, TheShownValueStandsInItsBoxAtTheMiddleOfThePath)
{
    for (int nType : {230, 231}) {
        SCOPED_TRACE(nType);
        ExtValuePage page;
        auto* pLink = dynamic_cast<CFOPExtLinkShape*>(FONewShapeOfType(nType));
        ASSERT_NE(pLink, nullptr);
        pLink->SetAutoLayoutState(0);
        // The path is 190 + 200 = 390 long, so its middle is at 195: the 190 to the corner and 5
        // further down, at (200,55). The centre of the bounds would be (105,150), far enough away
        // to tell the two apart.
        const POINT pts[3] = {{10, 50}, {200, 50}, {200, 250}};
        pLink->SetPointsAndPorts(pts, 3, nullptr, nullptr);
        page.AddShape(pLink);
        pLink->SetCaption(CString(u"[Amount]"));
        pLink->SetWithLabel(TRUE);
        CImageDC dc(300, 300);
        // The label frame and the noted text positions are read after this draw, which lays the
        // text out.
        pLink->OnDraw(&dc);
        const CRect frame = pLink->GetLabelFrame();
        EXPECT_EQ(frame.CenterPoint(), CPoint(200, 55));
        CRect box;
        int nWrap = 1;
        // The box is measured on the same DC as the drawing, so both use the same text
        // measurements.
        pLink->GetTextBoxRect(box, &dc, nWrap);
        EXPECT_EQ(frame, box);
        ASSERT_EQ(pLink->GetDrawnLineText().size(), 1u);
        // What was drawn is the record's value, not the caption "[Amount]" that names it.
        EXPECT_EQ(pLink->GetDrawnLineText()[0], CString(u"12,345,678.90 EUR"));
        const CPoint origin(static_cast<int>(pLink->GetDrawnLineX()[0]), static_cast<int>(pLink->GetDrawnLineY()[0]));
        EXPECT_TRUE(frame.PtInRect(origin)) << origin.x << "," << origin.y;
    }
}
