// Pins: creation with anchors and the one port by direction and end, the logic marks, the
// record and the port that stays.
#include "archive_bytes.h"
#include "dc.h"
#include "geometry/foarea.h"
#include "page/fofactory.h"
#include "page/foportlinks.h"
#include "ports/fopinshape.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "proxy/visualproxy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Ports may be made while the object lives.
struct PinAllowPorts {
    // The earlier setting is remembered and put back by the destructor, so tests that run later
    // find the shared options unchanged even when an ASSERT leaves the test early.
    PinAllowPorts() : bOld(FOGetPortKitOptions().bAllowPorts) { FOGetPortKitOptions().bAllowPorts = TRUE; }
    ~PinAllowPorts() { FOGetPortKitOptions().bAllowPorts = bOld; }
    BOOL bOld;
};

// Writes points as (40,-1)(52,5), which lets a whole polygon be compared with one literal and
// makes a mismatch readable. No points give an empty string.
std::string PinText(const std::vector<POINT>& points)
{
    std::string s;
    for (const POINT& p : points)
        s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

}  // namespace

TEST(PortsPin, CreationPlacesTheAnchorsAndThePortByDirectionAndEnd)
{
    // Create makes the port only while this switch is on; without it the count checked below would
    // be 0.
    PinAllowPorts allow;
    struct Case {
        BOOL bHorz;
        BOOL bInvert;
        BOOL bLine;
        CPoint ptAnchor;
        CPoint ptExt;
        double dRatioX;
        double dRatioY;
        int nAngle;
    };
    // The extended anchor lies 26 beyond the 40 by 10 body: at x = 66 or -26 for a horizontal pin,
    // at y = -26 or 36 for a vertical one, with the invert flag choosing the end. Hiding the line
    // leaves both anchors alone but moves the port to the opposite end, so ratio 0 becomes 1 and 1
    // becomes 0. The text angle depends on direction and invert flag only.
    for (const Case& c : {Case{TRUE, TRUE, TRUE, {20, -3}, {66, 5}, 0.0, 0.5, 0},
                          Case{TRUE, TRUE, FALSE, {20, -3}, {66, 5}, 1.0, 0.5, 0},
                          Case{TRUE, FALSE, TRUE, {20, -3}, {-26, 5}, 1.0, 0.5, 0},
                          Case{FALSE, TRUE, TRUE, {12, 5}, {20, -26}, 0.5, 1.0, 900},
                          Case{FALSE, FALSE, TRUE, {12, 5}, {20, 36}, 0.5, 0.0, -900},
                          Case{TRUE, FALSE, FALSE, {20, -3}, {-26, 5}, 0.0, 0.5, 0},
                          Case{FALSE, TRUE, FALSE, {12, 5}, {20, -26}, 0.5, 0.0, 900},
                          Case{FALSE, FALSE, FALSE, {12, 5}, {20, 36}, 0.5, 1.0, -900}}) {
        SCOPED_TRACE(testing::Message() << c.bHorz << c.bInvert << c.bLine);
        CFOPinShape pin;
        // The properties have to be in place before Create, which lays out the pin by them.
        pin.SetPropBool(P_ID_PIN_HORZ, c.bHorz);
        pin.SetPropBool(P_ID_PIN_INVERT, c.bInvert);
        pin.SetPropBool(P_ID_LINE_SHOW, c.bLine);
        pin.Create(CRect(0, 0, 40, 10));
        EXPECT_EQ(pin.GetAnchor(CFODrawShape::kAnchorFirst, 0), c.ptAnchor);
        EXPECT_EQ(pin.GetAnchor(CFODrawShape::kAnchorExt, 0), c.ptExt);
        ASSERT_EQ(pin.GetPortCount(), 1);
        auto* pPort = dynamic_cast<CFOPortShape*>(pin.PortFromNumber(0));
        ASSERT_TRUE(pPort);
        EXPECT_DOUBLE_EQ(pPort->GetRatioX(), c.dRatioX);
        EXPECT_DOUBLE_EQ(pPort->GetRatioY(), c.dRatioY);
        EXPECT_EQ(pPort->GetOwnerPin(), &pin);
        int nAngle = 0;
        pin.GetPropInt(nAngle, P_ID_FONT_INT_ROTATE_ANGLE);
        EXPECT_EQ(nAngle, c.nAngle);
    }
}

TEST(PortsPin, WithoutAllowPortsNoPortIsMadeAndOnlyOneIsAdded)
{
    // The switch governs only the port that Create makes by itself: here it makes none, yet a port
    // passed to AddPort is still taken.
    CFOPinShape pin;
    pin.Create(CRect(0, 0, 40, 10));
    EXPECT_EQ(pin.GetPortCount(), 0);
    auto* pFirst = new CFOPortShape;
    pFirst->Init(0, 5, &pin);
    pin.AddPort(pFirst);
    auto* pSecond = new CFOPortShape;
    // This port will be refused, so the test keeps its own reference and releases it afterwards;
    // the first one is left to the pin.
    pSecond->AddRef();
    pSecond->Init(40, 5, &pin);
    pin.AddPort(pSecond);
    EXPECT_EQ(pin.GetPortCount(), 1);
    // A pin does not give up its port through RemovePort either, so the count stays at 1.
    EXPECT_FALSE(pin.RemovePort(pFirst));
    EXPECT_EQ(pin.GetPortCount(), 1);
    pSecond->Release();
    CFOPortShape loose;
    EXPECT_EQ(loose.GetOwnerPin(), nullptr);
}

// A pin holding its port refuses every further one: the placing calls answer null, a new port
// is gone and a given one stays its caller's, without owner.
TEST(PortsPin, PortsAddedBeyondTheFirstAreRefused)
{
    PinAllowPorts allow;
    // Held by the test throughout, as one case offers it to a pin. After the refusal its count
    // must be back at exactly 1, or the pin has kept or dropped a reference.
    auto* pGiven = new CFOPortShape;
    pGiven->AddRef();
    const struct {
        const char* what;
        std::function<CFODrawShape*(CFOPinShape&)> add;
    } cases[] = {
        {"new by ratio", [](CFOPinShape& pin) { return pin.AddPortAtRatio(nullptr, 1, 0.5); }},
        {"given by ratio", [pGiven](CFOPinShape& pin) { return pin.AddPortAtRatio(pGiven, 1, 0.5); }},
        {"new at a point", [](CFOPinShape& pin) { return pin.AddPortAtPoint(nullptr, CPoint(40, 5)); }},
        {"created by ratio", [](CFOPinShape& pin) { return pin.CreatePortAtRatio(0.5, 0.5); }},
        {"created at a side", [](CFOPinShape& pin) { return pin.CreatePortAtSide(4); }},
    };
    // Each call gets a fresh pin whose single place Create has already filled, so no case depends
    // on the one before.
    for (const auto& c : cases) {
        CFOPinShape pin;
        pin.Create(CRect(0, 0, 40, 10));
        ASSERT_EQ(pin.GetPortCount(), 1) << c.what;
        // Remembered because a count of 1 alone would not show that the held port had been
        // exchanged for the new one.
        CFODrawShape* pHeld = pin.GetPortAt(0);
        EXPECT_EQ(c.add(pin), nullptr) << c.what;
        ASSERT_EQ(pin.GetPortCount(), 1) << c.what;
        EXPECT_EQ(pin.GetPortAt(0), pHeld) << c.what;
        EXPECT_EQ(FOAsPort(pHeld)->GetOwner(), &pin) << c.what;
    }
    EXPECT_EQ(pGiven->GetRefCount(), 1);
    EXPECT_EQ(pGiven->GetOwner(), nullptr);
    pGiven->Release();
}

TEST(PortsPin, LogicMarksOnTheBody)
{
    CFOPinShape pin;
    pin.Create(CRect(0, 0, 40, 10));
    struct Case {
        int nMark;
        CRect rcDot;
        std::string polygon;
    };
    // The dot box is 12 by 12, ends at the body's right edge x = 40 and is centred on the middle
    // line y = 5. Mark 3 adds a triangle outside that edge with its tip at (52,5), while 4 and 5
    // have a triangle inside the body and no dot. The triangles repeat their first point, and 0, 6
    // and -1 give no geometry at all.
    for (const Case& c : {Case{3, CRect(28, -1, 40, 11), "(40,-1)(40,11)(52,5)(40,-1)"},
                          Case{1, CRect(28, -1, 40, 11), ""},
                          Case{4, CRect(), "(28,-1)(40,5)(28,5)(28,-1)"},
                          Case{5, CRect(), "(28,5)(40,-1)(40,5)(28,5)"}, Case{0, CRect(), ""},
                          Case{6, CRect(), ""}, Case{-1, CRect(), ""}}) {
        SCOPED_TRACE(c.nMark);
        // Fresh outputs for each mark, so nothing left from an earlier one can pass for a result.
        CRect rcDot;
        std::vector<POINT> polygon;
        pin.GetPinMarkGeometry(c.nMark, rcDot, polygon);
        EXPECT_EQ(rcDot, c.rcDot);
        EXPECT_EQ(PinText(polygon), c.polygon);
    }
    pin.ApplyStyleIndex(2, CString(u"Clock"));
    // The index becomes the mark type, and the text given with it goes into the state property.
    EXPECT_EQ(pin.GetMarkType(), 2);
    CString str;
    pin.GetPropString(str, P_ID_STATE_VALUE);
    EXPECT_EQ(str, CString(u"Clock"));
}

// Drawn, flat or not: the body line through the middle along the pin, then its mark; with the
// line hidden, neither.
TEST(PortsPin, TheBodyLineAndTheMarkOnlyWhenTheLineIsShown)
{
    struct Case {
        BOOL bHorz;
        BOOL bLine;
        std::vector<CString> calls;
    };
    // The ellipse is the dot and the polygon of four points the closed triangle. On the vertical
    // pin the line runs down x = 20, and the 12 unit dot is centred on it, starting at the top
    // edge.
    const Case cases[] = {
        {TRUE, TRUE, {u"MoveTo(0,5)", u"LineTo(40,5)", u"Ellipse(28,-1,40,11)", u"Polygon(4)"}},
        {FALSE, TRUE, {u"MoveTo(20,0)", u"LineTo(20,10)", u"Ellipse(14,0,26,12)", u"Polygon(4)"}},
        {TRUE, FALSE, {}},
        {FALSE, FALSE, {}},
    };
    for (const Case& c : cases)
        for (BOOL bFlat : {FALSE, TRUE}) {
            SCOPED_TRACE(testing::Message() << c.bHorz << c.bLine << bFlat);
            CFOPinShape pin;
            pin.SetPropBool(P_ID_PIN_HORZ, c.bHorz);
            pin.SetPropBool(P_ID_LINE_SHOW, c.bLine);
            pin.Create(CRect(0, 0, 40, 10));
            pin.ApplyStyleIndex(CFOPinShape::kMarkDotClock, CString(u"Dot-Clock"));
            CRecordingDC dc(100, 100);
            // Drops calls recorded before the drawing, since the whole list is compared.
            dc.ClearCalls();
            if (bFlat)
                pin.OnDrawFlat(&dc);
            else
                pin.OnDraw3d(&dc);
            EXPECT_EQ(dc.GetCalls(), c.calls);
        }
}

// The label box lies at the anchor, the caption box is centred on the extended anchor; a caption
// wider than the pin stays on one line.
TEST(PortsPin, LabelBoxAtTheAnchorAndCaptionBoxAroundTheExtendedAnchor)
{
    for (BOOL bHorz : {TRUE, FALSE}) {
        SCOPED_TRACE(bHorz);
        CFOPinShape pin;
        pin.SetPropBool(P_ID_PIN_HORZ, bHorz);
        pin.Create(CRect(0, 0, 40, 10), CString(u"AB"));
        CFOArea area;
        pin.BuildExtraArea(&area);
        const CPoint ptAnchor = pin.GetAnchor(CFODrawShape::kAnchorFirst, 0);
        // The label box turns with the pin: 42 by 20 lying, 20 by 42 standing.
        EXPECT_EQ(area.GetBoundRect(), CRect(ptAnchor, bHorz ? CSize(42, 20) : CSize(20, 42)));
        CImageDC dc(100, 100);
        CRect rc;
        int nFlag = 1;
        pin.GetTextBoxRect(rc, &dc, nFlag);
        const CPoint ptExt = pin.GetAnchor(CFODrawShape::kAnchorExt, 0);
        EXPECT_GT(rc.Width(), 4);
        EXPECT_LT(rc.Width(), 40);
        // One unit of play allows for halving an odd width or height.
        EXPECT_LE(std::abs(rc.CenterPoint().x - ptExt.x), 1);
        EXPECT_LE(std::abs(rc.CenterPoint().y - ptExt.y), 1);
        CFOPinShape wide;
        wide.SetPropBool(P_ID_PIN_HORZ, bHorz);
        wide.Create(CRect(0, 0, 40, 10), CString(u"Clock enable input"));
        CRect rcWide;
        wide.GetTextBoxRect(rcWide, &dc, nFlag);
        EXPECT_GT(rcWide.Width(), 40);
        // The same height as the short caption shows that the long one was not wrapped.
        EXPECT_EQ(rcWide.Height(), rc.Height());
    }
}

TEST(PortsPin, TheRecordKeepsBothAnchors)
{
    PinAllowPorts allow;
    CFOPinShape pin;
    pin.SetPropBool(P_ID_PIN_HORZ, FALSE);
    pin.Create(CRect(10, 10, 20, 60));
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { pin.Serialize(ar); });
    CFOPinShape loaded;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    for (CFODrawShape::AnchorFamily nAnchor : {CFODrawShape::kAnchorFirst, CFODrawShape::kAnchorExt})
        EXPECT_EQ(loaded.GetAnchor(nAnchor, 0), pin.GetAnchor(nAnchor, 0));
    // Exactly one: the stored port comes back, and no second one is made beside it although ports
    // are allowed here.
    EXPECT_EQ(loaded.GetPortCount(), 1);
    CFODrawShape* pMade = FONewShapeOfType(CFOPinShape::kTypeId);
    EXPECT_TRUE(dynamic_cast<CFOPinShape*>(pMade));
    // No reference was taken on this shape, so it is deleted directly instead of released.
    delete pMade;
}
