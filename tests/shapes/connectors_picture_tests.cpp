// Pictures of the connector families compared with references: sub-graphs with their buttons,
// the pin marks and the curves, then the orthogonal, turn-corner, curved and thick links, the
// sign marks, the curved band and the liquid link's flow.
#include "../support/reference_image.h"
#include "coll.h"
#include "dc.h"
#include "figures/forectshape.h"
#include "links/foanimatedlinkshape.h"
#include "links/fobandlinkshape.h"
#include "links/fobeziershapes.h"
#include "links/focornerlinkshape.h"
#include "links/foextlinkshape.h"
#include "links/fosignlinkshape.h"
#include "links/foturncornerlinkshape.h"
#include "links/fouprightlinkshape.h"
#include "ports/fopinshape.h"
#include "ports/fosubgraphshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws groups of connector shapes into 480 by 320 image contexts and holds each picture against a
// stored reference. The helpers build a shape, take one reference on it and update it for drawing;
// a test gathers the shapes in a vector, draws them in that order and releases each one at the
// end. The visual proxy is installed before anything is built or drawn, and the context is flushed
// before its image is read. Two tests also check single pixels, so the key colours are stated in
// code as well as in the picture.
const char* const kConnectorRefs = "/tests/data/shapes/connectors";

// Returns the sub-graph with one reference taken, which the caller gives back with Release. The
// child rectangle is handed over by AddChild and gets no reference or release of its own here.
CFOPSubGraphShape* PicSubGraph(const CRect& rc, const CRect& rcChild)
{
    auto* p = new CFOPSubGraphShape;
    p->AddRef();
    p->Create(rc, CString());
    auto* pChild = new CFORectShape;
    pChild->Create(rcChild);
    pChild->SetBkColor(RGB(255, 220, 160));
    p->AddChild(pChild);
    return p;
}

// Builds a link from a fixed route without ports. The layout state goes to 0 before the points are
// set, and the bounds are updated last, when route and arrows are both in place.
template <class T>
T* PicLink(const std::vector<POINT>& pts, int nStartArrow, int nEndArrow)
{
    auto* p = new T;
    p->AddRef();
    p->SetAutoLayoutState(0);
    p->SetPointsAndPorts(pts.data(), static_cast<int>(pts.size()), nullptr, nullptr);
    p->SetStartArrowType(nStartArrow);
    p->SetEndArrowType(nEndArrow);
    p->UpdateBounds();
    return p;
}

template <class T>
T* PicCurve(const std::vector<CPoint>& pts)
{
    auto* p = new T;
    p->AddRef();
    FOPPointList points;
    for (const CPoint& pt : pts)
        points.Add(pt);
    p->CreateFromPointList(points);
    p->SetStartArrowType(3);
    p->SetEndArrowType(5);
    p->UpdateCursor();
    p->UpdateBounds();
    return p;
}

}  // namespace

TEST(ConnectorPictures, SubGraphsPinMarksAndCurvesMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(480, 320);
    dc.FillSolidRect(0, 0, 480, 320, 0xFFFFFF);
    std::vector<CFODrawShape*> shapes;
    shapes.push_back(PicSubGraph(CRect(20, 20, 200, 140), CRect(60, 60, 120, 110)));
    CFOPSubGraphShape* pCollapsed = PicSubGraph(CRect(240, 20, 420, 140), CRect(280, 60, 340, 110));
    pCollapsed->Collapse();
    shapes.push_back(pCollapsed);
    for (int nMark = 1; nMark <= 5; ++nMark) {
        auto* pPin = new CFOPinShape;
        pPin->AddRef();
        // Marks 1 to 5 stand in one column 28 apart: y is 170, 198, 226, 254 and 282. Each is 10
        // high, so the last ends at 292, inside the 320 of the image.
        const int y = 170 + (nMark - 1) * 28;
        pPin->Create(CRect(30, y, 70, y + 10));
        pPin->ApplyStyleIndex(nMark, CString());
        shapes.push_back(pPin);
    }
    shapes.push_back(PicCurve<CFOBezierLineShape>({CPoint(120, 180), CPoint(160, 120), CPoint(220, 300),
                                                   CPoint(270, 200)}));
    shapes.push_back(PicCurve<CFOPExtBezierLineShape>({CPoint(300, 180), CPoint(340, 290), CPoint(400, 200),
                                                       CPoint(450, 290)}));
    for (CFODrawShape* p : shapes)
        p->OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + kConnectorRefs,
                                     "subgraphs_pins_curves.png");
    // The buttons sit at the top-left corners: blue, with a minus when expanded and a plus when
    // collapsed.
    const QImage& img = *dc.GetImage();
    for (CFOPSubGraphShape* p : {static_cast<CFOPSubGraphShape*>(shapes[0]), pCollapsed}) {
        const CRect rc = p->GetButtonRect();
        ASSERT_FALSE(rc.IsRectEmpty());
        const QRgb body = img.pixel(rc.left + 3, rc.top + 3);
        EXPECT_LT(qRed(body), 80);
        EXPECT_GT(qBlue(body), 150);
        // Halfway across and 3 down lies on the upright stroke of a plus, but above the bar of a
        // minus. High red there means a light stroke, so it must appear just when the sub-graph is
        // collapsed.
        const QRgb stroke = img.pixel((rc.left + rc.right) / 2, rc.top + 3);
        EXPECT_EQ(qRed(stroke) > 200, !p->IsExpanded());
    }
    for (CFODrawShape* p : shapes)
        p->Release();
}

TEST(ConnectorPictures, LinkFamiliesMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(480, 320);
    dc.FillSolidRect(0, 0, 480, 320, 0xFFFFFF);
    std::vector<CFODrawShape*> links;
    auto* pUpRight = PicLink<CFOUpRightLinkShape>({{20, 30}, {120, 30}, {120, 120}, {200, 120}}, 0, 3);
    pUpRight->SetPropBool(P_ID_SHOW_UPRIGHTLINK_CORNER_DOT, TRUE);
    pUpRight->SetPropBool(P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW, TRUE);
    pUpRight->SetPropInt(P_ID_LINE_WIDTH, 3);
    links.push_back(pUpRight);
    links.push_back(PicLink<CFOTurnCornerLinkShape>({{260, 30}, {260, 90}, {360, 90}, {360, 140}, {450, 140}}, 3,
                                                    3));
    links.push_back(PicLink<CFOPCurvedLinkShape>({{20, 180}, {100, 180}, {100, 290}, {200, 290}}, 0, 5));
    auto* pThick = PicLink<CFOPExtLinkShape>({{260, 200}, {440, 280}}, 3, 3);
    links.push_back(pThick);
    for (CFODrawShape* p : links)
        p->OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + kConnectorRefs,
                                     "link_families.png");
    for (CFODrawShape* p : links)
        p->Release();
}

TEST(ConnectorPictures, SignMarksCurvedBandAndLiquidFlowMatchTheirReference)
{
    FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy));
    CImageDC dc(480, 320);
    dc.FillSolidRect(0, 0, 480, 320, 0xFFFFFF);
    std::vector<CFODrawShape*> links;
    // Marks 0 to 10, each on an L: two marks on the horizontal leg, one on the vertical.
    for (int nType = 0; nType <= 10; ++nType) {
        // Six signs fill a row, 75 apart. Type 7 lands at x 95, y 110; type 5, the last of the
        // first row, starts at 395 and its leg ends at 445, still inside the image.
        const int x = 20 + (nType % 6) * 75, y = nType < 6 ? 20 : 110;
        auto* pSign = PicLink<CFOSignLinkShape>({{x, y}, {x + 50, y}, {x + 50, y + 40}}, 0, 0);
        pSign->ApplyStyleIndex(nType, CString());
        links.push_back(pSign);
    }
    auto* pBand = PicLink<CFOPNewCurveLinkShape>({{40, 210}, {200, 290}}, 0, 0);
    links.push_back(pBand);
    auto* pLiquid = PicLink<CFOPLiquidLinkShape>({{250, 250}, {460, 250}}, 0, 0);
    pLiquid->SetPropInt(P_ID_LINE_WIDTH, 6);
    pLiquid->SetLineColor(RGB(0, 90, 200));
    pLiquid->StepAnimation();
    // The flow is drawn in a known state: one step has been taken and the phase must read 0 before
    // the picture is made.
    ASSERT_EQ(pLiquid->GetPhase(), 0);
    links.push_back(pLiquid);
    for (CFODrawShape* p : links)
        p->OnDraw(&dc);
    dc.Flush();
    refimage::ExpectMatchesReference(*dc.GetImage(), QString(QV_SOURCE_DIR) + kConnectorRefs,
                                     "signs_band_liquid.png");
    // The horn is filled yellow inside its thick end.
    const QImage& img = *dc.GetImage();
    // Image pixels hold red in the high colour byte, so 0xFFFF00 is yellow once the mask has
    // dropped alpha. The point lies just inside the end that starts at (40, 210).
    EXPECT_EQ(img.pixel(44, 218) & 0xFFFFFF, 0xFFFF00u);
    for (CFODrawShape* p : links)
        p->Release();
}
