// The anchor line with its end mark and label, the stretched one-line texts, text outlines,
// the window-control base and the OLE placeholders that keep their item bytes.
#include "archive_bytes.h"
#include "page_roundtrip.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"

#include "dc.h"
#include "figures/foautofontshape.h"
#include "forms/foautofontfill.h"
#include "forms/foleshapes.h"
#include "forms/fowndcontrolshape.h"
#include "geometry/fopsimplepolygon.h"
#include "kit/fotextoutline.h"
#include "lines/foanchorlineshape.h"
#include "lines/fopathshape.h"
#include "lines/fofontworkshape.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "ports/foportshape.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/visualproxy.h"
#include "shape/foshapehandle.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace anchorole {

struct Releaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
template <class T>
using Ptr = std::unique_ptr<T, Releaser>;
// Held by one reference.
template <class T>
Ptr<T> Own(T* p)
{
    p->AddRef();
    return Ptr<T>(p);
}

COLORREF Pixel(CImageDC& dc, int x, int y)
{
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool Contains(const std::vector<BYTE>& hay, const std::vector<BYTE>& needle)
{
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

Ptr<CFOPNewAnchorLineShape> NewAnchorLine(const CRect& rect)
{
    auto p = Own(new CFOPNewAnchorLineShape);
    p->Create(rect);
    return p;
}

// The text's extent grows with the font: the length times the width, the height's magnitude
// (up to a cap, as a font whose size stops growing), each down to a multiple of the quantum (as
// on a zoomed-out DC), each plus 2 and held in the int range.
CSize FakeExtent(const CString& s, const LOGFONT* f, LONG nCap, LONG nQuantum = 1)
{
    const long long w = f ? std::llabs(f->lfWidth) : 0, h = f ? std::min<long long>(std::llabs(f->lfHeight), nCap) : 0;
    auto held = [](long long v) { return static_cast<LONG>(std::min<long long>(v, INT_MAX)); };
    return CSize(held(s.GetLength() * w / nQuantum * nQuantum + 2), held(h / nQuantum * nQuantum + 2));
}

class FakeFitText : public CFOAutoFontTextShape {
public:
    CSize MeasureTextExtent(CDC*, const CString& s, const LOGFONT* f) override
    {
        ++nCalls;
        return FakeExtent(s, f, nCap, nQuantum);
    }
    int nCalls = 0;
    LONG nCap = 1 << 20;
    LONG nQuantum = 1;
};

class FakeFitFill : public CFOAutoFontFillShape {
public:
    CSize MeasureText(CDC*, const CString& s, const LOGFONT* f) override { return FakeExtent(s, f, nCap); }
    LONG nCap = 1 << 20;
};

LOGFONT StartFont(LONG h, LONG w)
{
    LOGFONT lf{};
    lf.lfHeight = h;
    lf.lfWidth = w;
    return lf;
}

std::string RunPython(const std::string& script, const std::string& arg)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromStdString(script), QString::fromStdString(arg)});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed().toStdString();
}

bool HasPythonModule(const char* name)
{
    return RunPython(std::string("import ") + name + "; print('ok')", "") == "ok";
}

// ---- A small compound file: header, one FAT sector, one directory sector and a 4096-byte
// stream "Contents" in eight sectors of its own.
void Put32(std::vector<BYTE>& b, std::size_t at, DWORD v) { std::memcpy(b.data() + at, &v, 4); }
void Put16(std::vector<BYTE>& b, std::size_t at, WORD v) { std::memcpy(b.data() + at, &v, 2); }

void PutDirEntry(std::vector<BYTE>& b, std::size_t at, const char16_t* name, BYTE type, DWORD child, DWORD start,
                 DWORD size)
{
    std::size_t n = 0;
    for (; name[n]; ++n)
        Put16(b, at + 2 * n, name[n]);
    Put16(b, at + 64, static_cast<WORD>(2 * (n + 1)));
    b[at + 66] = type;
    b[at + 67] = 1;  // black
    Put32(b, at + 68, 0xFFFFFFFF);
    Put32(b, at + 72, 0xFFFFFFFF);
    Put32(b, at + 76, child);
    Put32(b, at + 116, start);
    Put32(b, at + 120, size);
}

std::vector<BYTE> CompoundFile()
{
    constexpr DWORD kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF;
    std::vector<BYTE> b(512 * 11, 0);
    const BYTE sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(b.data(), sig, 8);
    Put16(b, 24, 0x3E);
    Put16(b, 26, 3);
    Put16(b, 28, 0xFFFE);
    Put16(b, 30, 9);
    Put16(b, 32, 6);
    Put32(b, 44, 1);      // FAT sectors
    Put32(b, 48, 1);      // first directory sector
    Put32(b, 56, 4096);   // mini stream cutoff
    Put32(b, 60, kEnd);   // no mini FAT
    Put32(b, 68, kEnd);   // no DIFAT sectors
    Put32(b, 76, 0);      // the FAT is sector 0
    for (std::size_t i = 80; i < 512; i += 4)
        Put32(b, i, kFree);
    const std::size_t fat = 512;
    for (std::size_t i = 0; i < 128; ++i)
        Put32(b, fat + 4 * i, kFree);
    Put32(b, fat, 0xFFFFFFFD);
    Put32(b, fat + 4, kEnd);
    for (DWORD s = 2; s < 9; ++s)
        Put32(b, fat + 4 * s, s + 1);
    Put32(b, fat + 4 * 9, kEnd);
    const std::size_t dir = 1024;
    PutDirEntry(b, dir, u"Root Entry", 5, 1, kEnd, 0);
    PutDirEntry(b, dir + 128, u"Contents", 2, 0xFFFFFFFF, 2, 4096);
    for (std::size_t e = 2; e < 4; ++e) {
        Put32(b, dir + 128 * e + 68, 0xFFFFFFFF);
        Put32(b, dir + 128 * e + 72, 0xFFFFFFFF);
        Put32(b, dir + 128 * e + 76, 0xFFFFFFFF);
    }
    for (std::size_t i = 0; i < 4096; ++i)
        b[512 * 3 + i] = static_cast<BYTE>(i * 7 + 1);
    return b;
}

// An item record around the compound file: three leading scalars, then the length.
std::vector<BYTE> ItemRecord(const std::vector<BYTE>& storage)
{
    std::vector<BYTE> r(16, 0);
    Put32(r, 0, 1);
    Put32(r, 4, 1);
    Put32(r, 8, 0);
    Put32(r, 12, static_cast<DWORD>(storage.size()));
    r.insert(r.end(), storage.begin(), storage.end());
    return r;
}

// An OLE shape at (20, 20, 120, 80) named "Chart 1" with an item read from the record.
Ptr<CFOPOleShape> OleShapeWith(const std::vector<BYTE>& record)
{
    auto p = Own(new CFOPOleShape);
    p->Create(CRect(20, 20, 120, 80), CString(u"Sales"));
    p->SetPropString(P_ID_NAME, CString(u"Chart 1"));
    auto* pItem = new CFOPOleClientItem;
    LoadBytes(record, [&](CArchive& ar) { pItem->Serialize(ar); });
    p->SetItem(pItem);
    return p;
}

std::vector<BYTE> StorePage(CFODrawShape* pShape)
{
    CFODataModel page;
    page.AddShape(pShape->Copy());
    return StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
}

}  // namespace anchorole

using namespace anchorole;

// ---- The anchor line

TEST(AnchorLine, NewLinePlacesAnchorAndLabelAndAngle)
{
    struct Case {
        CRect rect;
        CPoint anchor, label;
        int nAngle;
    };
    const Case cases[] = {
        {CRect(0, 0, 100, 0), CPoint(92, 0), CPoint(92, -40), 0},
        {CRect(0, 0, 0, 100), CPoint(0, 92), CPoint(40, 92), 900},      // downward
        {CRect(0, 100, 0, 0), CPoint(0, 8), CPoint(-40, 8), -900},      // upward
        {CRect(100, 0, 0, 0), CPoint(8, 0), CPoint(8, 40), 1800},       // right to left
        {CRect(100, 100, 0, 0), CPoint(5, 5), CPoint(-23, 33), 2250},   // 45 degrees plus 180
    };
    for (const Case& c : cases) {
        auto line = NewAnchorLine(c.rect);
        EXPECT_EQ(line->GetAnchorPoint(), c.anchor) << c.nAngle;
        CPoint label;
        line->GetLabelCenter(label);
        EXPECT_EQ(label, c.label) << c.nAngle;
        EXPECT_EQ(line->GetLineAngle(), c.nAngle);
        line->SetPropBool(P_ID_WITH_TEXT_ROTATE, FALSE);
        EXPECT_EQ(line->GetLineAngle(), 0);
    }
}

TEST(AnchorLine, MarkKindsDrawAroundTheAnchor)
{
    // A line from (20, 50) to (120, 50): the anchor at (112, 50). (106, 53) lies inside the
    // triangle (and the circles), (112, 56) inside the circles only. -1: not looked at.
    struct Case {
        int nKind;
        int nTriangle, nCircle;
    };
    const Case cases[] = {{0, 1, 0}, {1, -1, 1}, {3, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        auto line = NewAnchorLine(CRect(20, 50, 120, 50));
        line->SetPropInt(P_ID_SIGN_LINK_MARK_TYPE, c.nKind);
        CImageDC dc(160, 100);
        line->OnDraw(&dc);
        EXPECT_EQ(Pixel(dc, 60, 50), COLORREF(0)) << c.nKind;  // the line itself
        if (c.nTriangle >= 0) {
            EXPECT_EQ(Pixel(dc, 106, 53) == 0, c.nTriangle == 1) << c.nKind;
        }
        EXPECT_EQ(Pixel(dc, 112, 56) == 0, c.nCircle == 1) << c.nKind;
    }
}

TEST(AnchorLine, TriangleTurnsWithTheLineUnlessTextRotationIsOff)
{
    // Downward from (50, 20) to (50, 120): turned, the triangle points down from y 104 to 120.
    for (BOOL bRotate : {TRUE, FALSE}) {
        auto line = NewAnchorLine(CRect(50, 20, 50, 120));
        line->SetPropBool(P_ID_WITH_TEXT_ROTATE, bRotate);
        CImageDC dc(100, 140);
        line->OnDraw(&dc);
        EXPECT_EQ(Pixel(dc, 53, 106) == 0, bRotate == TRUE);
        EXPECT_EQ(Pixel(dc, 45, 112) == 0, bRotate == FALSE);  // the unturned one reaches left of the line
    }
}

TEST(AnchorLine, LabelBoxOnlyWithText)
{
    for (const char16_t* text : {u"", u"Out"}) {
        auto line = NewAnchorLine(CRect(20, 80, 180, 80));
        line->SetCaption(CString(text));
        line->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0));
        line->SetPropInt(P_ID_BURSHTYPE, 1);
        CImageDC dc(200, 120);
        line->OnDraw(&dc);
        // The label centre is 40 above the anchor (172, 80); the box is filled behind the text.
        const CRect rc = line->CalcLabelBox(&dc, CString(text));
        EXPECT_NEAR((rc.left + rc.right) / 2, 172, 1);
        EXPECT_NEAR((rc.top + rc.bottom) / 2, 40, 1);
        if (*text) {
            EXPECT_GT(rc.Width(), 10);
            EXPECT_EQ(Pixel(dc, rc.left + 1, rc.top + 1), RGB(255, 0, 0));
        } else {
            EXPECT_EQ(Pixel(dc, 172, 40), RGB(255, 255, 255));
        }
    }
}

TEST(AnchorLine, DraggedAnchorStaysOnTheLineAndSnapsToTheEnds)
{
    struct Case {
        int dx, dy;
        CPoint expected;
    };
    const Case cases[] = {{20, 5, CPoint(100, 0)}, {-200, -3, CPoint(0, 0)}, {-40, 7, CPoint(52, 0)}};
    for (const Case& c : cases) {
        auto line = NewAnchorLine(CRect(0, 0, 100, 0));
        line->MoveAnchor(c.dx, c.dy);
        EXPECT_EQ(line->GetAnchorPoint(), c.expected) << c.dx;
    }
}

TEST(AnchorLine, PortsStayOnTheEndsAfterMoveAndScale)
{
    const BOOL bAllow = FOGetPortKitOptions().bAllowPorts;
    FOGetPortKitOptions().bAllowPorts = TRUE;
    auto line = NewAnchorLine(CRect(10, 20, 110, 70));
    FOGetPortKitOptions().bAllowPorts = bAllow;
    ASSERT_EQ(line->GetPortCount(), 2);
    auto ends = [&](const CPoint& a, const CPoint& b) {
        auto* p0 = dynamic_cast<CFOPortShape*>(line->PortFromNumber(0));
        auto* p1 = dynamic_cast<CFOPortShape*>(line->PortFromNumber(1));
        ASSERT_TRUE(p0 && p1);
        EXPECT_EQ(p0->GetPortPoint(), a);
        EXPECT_EQ(p1->GetPortPoint(), b);
    };
    ends(CPoint(10, 20), CPoint(110, 70));
    line->OffsetPosition(5, -10);
    ends(CPoint(15, 10), CPoint(115, 60));
    line->Scale(2.0, 1.0, 15, 10);
    ends(CPoint(15, 10), CPoint(215, 60));
}

TEST(AnchorLine, RecordRoundTrip)
{
    auto line = NewAnchorLine(CRect(0, 0, 100, 0));
    line->MoveAnchor(-42, 0);  // the anchor at (50, 0)
    // The base anchor, then no start arrow and no end arrow.
    const std::vector<BYTE> tail = {0x32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<BYTE> bytes = StorePage(line.get());
    EXPECT_TRUE(Contains(bytes, tail));

    line->SetEndArrowType(1);
    const std::vector<BYTE> withArrow = StorePage(line.get());
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOPNewAnchorLineShape*>(page.StoreAndRead(line.get()));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetAnchorPoint(), CPoint(50, 0));
    EXPECT_NE(pRead->GetEndArrow(), nullptr);
    EXPECT_EQ(pRead->GetStartArrow(), nullptr);
    EXPECT_EQ(StorePage(pRead), withArrow);
}

TEST(AnchorLine, CopyKeepsFreshArrowsAndConversionFollowsTheOption)
{
    auto line = NewAnchorLine(CRect(0, 0, 90, 0));
    line->SetEndArrowType(4);
    line->MoveAnchor(-40, 0);
    // A copy makes its own arrows from the styles, and so does an assignment.
    Ptr<CFODrawShape> copy(line->Copy());
    copy->AddRef();
    auto* pCopy = dynamic_cast<CFOPNewAnchorLineShape*>(copy.get());
    ASSERT_NE(pCopy, nullptr);
    auto assigned = NewAnchorLine(CRect(0, 0, 50, 50));
    *assigned = *line;
    for (CFOPNewAnchorLineShape* p : {pCopy, assigned.get()}) {
        EXPECT_EQ(p->GetAnchorPoint(), CPoint(42, 0));
        ASSERT_NE(p->GetEndArrow(), nullptr);
        EXPECT_NE(p->GetEndArrow(), line->GetEndArrow());
        EXPECT_EQ(p->GetStartArrow(), nullptr);
    }
    // Removing an arrow puts its style back to 0.
    line->RemoveEndArrow();
    int nStyle = -1;
    line->GetPropInt(nStyle, P_ID_ENDARROW);
    EXPECT_EQ(line->GetEndArrow(), nullptr);
    EXPECT_EQ(nStyle, 0);

    // Handles: a vertex at each end and the anchor; no frame.
    CFOShapeHandleList handles;
    line->AddResizeHandles(&handles);
    line->AddFrameHandles(&handles);
    line->AddExtraHandles(&handles);
    ASSERT_EQ(handles.GetHandleCount(), 3);
    const int types[] = {9, 9, 14};
    const CPoint at[] = {CPoint(0, 0), CPoint(90, 0), CPoint(42, 0)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(handles.GetHandle(i)->GetType(), types[i]) << i;
        EXPECT_EQ(handles.GetHandle(i)->GetPoint(), at[i]) << i;
    }

    // Converted to a path: a curve with the option, the straight line without.
    struct Case {
        BOOL bOption;
        const char* expected;
    } cases[] = {{TRUE, "(0,0)0(30,0)2(60,0)2(90,0)0"}, {FALSE, "(0,0)0(90,0)0"}};
    for (const Case& c : cases) {
        Ptr<CFODrawShape> path(line->ConvertToPathShape(nullptr, &c.bOption));
        ASSERT_NE(path, nullptr);
        path->AddRef();
        auto* pPath = dynamic_cast<CFOPathShape*>(path.get());
        ASSERT_NE(pPath, nullptr);
        const FOPSimplePolygon& polygon = *pPath->GetPathOutline().GetObject(0);
        std::string s;
        for (LONG i = 0; i < polygon.GetPointCount(); ++i)
            s += "(" + std::to_string(polygon.GetPoint(i).x) + "," + std::to_string(polygon.GetPoint(i).y) + ")" +
                 std::to_string(polygon.GetFlag(i));
        EXPECT_EQ(s, c.expected) << c.bOption;
    }
}

// ---- Stretched texts

TEST(AutoFont, WidthAndHeightFitSeparately)
{
    struct Case {
        const char16_t* text;
        RECT box;
        LONG nWidth, nHeight;
    };
    const Case cases[] = {
        {u"abcd", {0, 0, 100, 40}, 24, -38},
        {u"a", {0, 0, 200, 40}, 198, -38},          // one wide character
        {u"abcdefghij", {0, 0, 50, 8}, 4, -6},      // both shrink
    };
    for (const Case& c : cases) {
        FakeFitText shape;
        const LOGFONT start = StartFont(-12, 12);
        LOGFONT out{};
        shape.FitFontToBox(&out, nullptr, CString(c.text), &start, &c.box);
        EXPECT_EQ(out.lfWidth, c.nWidth) << CString(c.text).ToUtf8();
        EXPECT_EQ(out.lfHeight, c.nHeight) << CString(c.text).ToUtf8();
        EXPECT_EQ(shape.GetFittedHeight(), c.nHeight);
    }
}

TEST(AutoFont, FillShapeSearchesBySixthsAndTerminates)
{
    struct Case {
        const char16_t* text;
        RECT box;
        LONG nStartHeight;
        LONG nWidth, nHeight;
        LONG nCap = 1 << 20;
    };
    const Case cases[] = {
        {u"ab", {0, 0, 100, 40}, -12, 48, -36},
        {u"abcdefghij", {0, 0, 50, 40}, -12, 10, -36},  // too long: one correction of 2
        {u"ab", {0, 0, 100, 100000}, -5, 48, -5},       // a sixth of -5 is 0: the search stops
        {u"ab", {0, 0, 100, 100000}, 0, 48, 0},
        {u"ab", {0, 0, 100, 10}, -12, 48, -10},  // too high: one sixth toward zero
        {u"ab", {0, 0, 100, 10}, 12, 48, 14},    // a positive height steps the other way
        // A text that grows without end in a box as tall as the int range: the height stops at
        // -INT_MAX, and the one step back lands a sixth of it inside.
        {u"ab", {0, 0, 100, 0x7FFFFFF0}, -12, 48, -1789569706, INT_MAX},
    };
    for (const Case& c : cases) {
        FakeFitFill shape;
        shape.nCap = c.nCap;
        const LOGFONT start = StartFont(c.nStartHeight, 12);
        LOGFONT out{};
        shape.FitFont(&out, nullptr, CString(c.text), &start, &c.box);
        EXPECT_EQ(out.lfWidth, c.nWidth) << c.nStartHeight;
        EXPECT_EQ(out.lfHeight, c.nHeight) << c.nStartHeight;
    }
}

TEST(AutoFont, FillShapeStartsFromItsOwnFontAndWidensAtMost101Times)
{
    struct Case {
        const char16_t* text;
        bool bStart;  // the caller's start font (-12, 12), else the shape's own
        RECT box;
        LONG nWidth, nHeight, nFitted;
    };
    const Case cases[] = {
        {u"", false, {0, 0, 100, 40}, 12, -12, 0},                    // the shape's font at -12 / 12
        {u"ab", true, {0, 0, 0, 0}, 0, 0, 0},                          // an all-zero box
        {u"a", true, {0, 0, 100000, 40}, 12 + 2 * 101, -36, -36},      // still narrower after 101 steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.right);
        FakeFitFill shape;
        shape.Create(CRect(0, 0, 104, 44));
        const LOGFONT start = StartFont(-12, 12);
        LOGFONT out{};
        shape.FitFont(&out, nullptr, CString(c.text), c.bStart ? &start : nullptr, &c.box);
        EXPECT_EQ(out.lfWidth, c.nWidth);
        EXPECT_EQ(out.lfHeight, c.nHeight);
        EXPECT_EQ(shape.GetFitFontHeight(), c.nFitted);
    }
}

TEST(AutoFont, FillShapeStretchesARealFontOverItsBox)
{
    struct Case {
        const char16_t* text;
        CRect rect;
        bool bStretched;  // else too long: one narrowing of 2 from the start width
    } cases[] = {{u"W", CRect(0, 0, 204, 44), true}, {u"a long long text that cannot fit", CRect(0, 0, 44, 44), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        auto shape = Own(new CFOAutoFontFillShape);
        shape->Create(c.rect);
        shape->SetValueText(CString(c.text));
        shape->SetPropColor(P_ID_BK_COLOR, RGB(255, 255, 255));
        shape->SetPropBool(P_ID_FLAT, TRUE);
        CImageDC dc(220, 60);
        shape->OnDraw(&dc);
        const LOGFONT& lf = shape->GetFitFont();
        if (!c.bStretched) {
            EXPECT_EQ(lf.lfWidth, 10);
            continue;
        }
        // One character far wider than high, from one side of the box to the other.
        EXPECT_GT(lf.lfWidth, 3 * std::abs(lf.lfHeight));
        EXPECT_GT(std::abs(lf.lfHeight), 25);
        dc.Flush();
        int nLeft = 1000, nRight = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 220; ++x)
                if (qGray(dc.GetImage()->pixel(x, y)) < 128) {
                    nLeft = std::min(nLeft, x);
                    nRight = std::max(nRight, x);
                }
        EXPECT_LT(nLeft, 30);
        EXPECT_GT(nRight, 170);
    }
}

TEST(AutoFont, TallBoxEndsWhenTheExtentStopsGrowing)
{
    FakeFitText shape;
    shape.nCap = 100;  // the font's height stops growing at 100
    const LOGFONT start = StartFont(-12, 12);
    const RECT box{0, 0, 100, 100000};
    LOGFONT out{};
    shape.FitFontToBox(&out, nullptr, CString(u"ab"), &start, &box);
    EXPECT_LE(std::abs(out.lfHeight), 100 + kFontFitPlateau);
    EXPECT_GE(std::abs(out.lfHeight), 100);
}

TEST(AutoFont, ShrinkingGoesOnThroughStepsThatLeaveTheExtentAsItWas)
{
    // Twenty steps in a row give one extent; shrinking ends only inside the box.
    FakeFitText shape;
    shape.nQuantum = 20;
    const LOGFONT start = StartFont(-400, 400);
    const RECT box{0, 0, 100, 40};
    LOGFONT out{};
    shape.FitFontToBox(&out, nullptr, CString(u"a"), &start, &box);
    EXPECT_EQ(out.lfWidth, 99);
    EXPECT_EQ(out.lfHeight, -39);
}

TEST(AutoFont, ZoomedOutCanvasFitsTheTextToTheBoxAsAtFullSize)
{
    // On a zoomed-out DC a step of 1 can stay inside one pixel for several steps in a row; the
    // width fitted at the start height is far wider than the font's own.
    for (const int nZoom : {100, 50, 25, 10}) {
        SCOPED_TRACE(nZoom);
        auto shape = Own(new CFOAutoFontTextShape);
        shape->Create(CRect(0, 0, 504, 104));
        shape->SetCaption(CString(u"ab"));
        CImageDC dc(600, 200);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(nZoom, nZoom);
        shape->OnDraw(&dc);
        LOGFONT lf = shape->GetFittedFont();
        const CSize fit = shape->MeasureTextExtent(&dc, CString(u"ab"), &lf);
        EXPECT_LE(fit.cx, 500);
        EXPECT_LE(fit.cy, 100);
        // Short of the box by no more than two pixels a character.
        const int nPixel = 100 / nZoom;
        EXPECT_GE(fit.cx, 500 - 2 * nPixel * 2);
        EXPECT_GE(fit.cy, 100 - 2 * nPixel);
    }
}

TEST(AutoFont, SameTextAndBoxMeasureNothingAgain)
{
    auto shape = Own(new FakeFitText);
    shape->Create(CRect(10, 10, 114, 54));
    shape->SetCaption(CString(u"abcd"));
    CImageDC dc(140, 80);
    shape->OnDraw(&dc);
    const int nFirst = shape->nCalls;
    EXPECT_GT(nFirst, 0);
    shape->OnDraw(&dc);
    EXPECT_EQ(shape->nCalls, nFirst);
    shape->SetCaption(CString(u"abcde"));
    shape->OnDraw(&dc);
    EXPECT_GT(shape->nCalls, nFirst);

    // The fitted height reaches P_ID_FONT_HEIGHT when the area is built.
    shape->UpdateBounds();
    int nHeight = 0;
    EXPECT_TRUE(shape->GetPropInt(nHeight, P_ID_FONT_HEIGHT));
    EXPECT_EQ(nHeight, shape->GetFittedHeight());
    EXPECT_LT(nHeight, 0);
}

TEST(AutoFont, EmptyTextDrawsOnlyTheFill)
{
    auto text = Own(new FakeFitText);
    auto fill = Own(new FakeFitFill);
    for (CFODrawShape* p : {static_cast<CFODrawShape*>(text.get()), static_cast<CFODrawShape*>(fill.get())}) {
        p->Create(CRect(10, 10, 110, 50));
        p->SetCaption(CString());
        p->SetValueText(CString());
        p->SetPropColor(P_ID_BK_COLOR, RGB(0, 128, 0));
        p->SetPropInt(P_ID_BURSHTYPE, 1);
        p->SetPropBool(P_ID_FLAT, TRUE);
        CImageDC dc(130, 70);
        p->OnDraw(&dc);
        for (const CPoint& pt : {CPoint(60, 30), CPoint(20, 30), CPoint(100, 30)})
            EXPECT_EQ(Pixel(dc, pt.x, pt.y), RGB(0, 128, 0)) << p->GetShapeType();
    }
    EXPECT_EQ(text->nCalls, 0);
    EXPECT_EQ(text->GetFittedHeight(), 0);
}

// ---- Text outlines

TEST(Fontwork, LetterOutlineMatchesTheFontsBounds)
{
    if (!HasPythonModule("fontTools"))
        GTEST_SKIP() << "python3-fonttools is not installed";
    QProcess match;
    match.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("Liberation Sans")});
    match.waitForFinished(10000);
    const std::string path = match.readAllStandardOutput().toStdString();
    ASSERT_FALSE(path.empty());
    const std::string bounds = RunPython(
        "import sys\nfrom fontTools.ttLib import TTFont\nfrom fontTools.pens.boundsPen import BoundsPen\n"
        "f = TTFont(sys.argv[1]); gs = f.getGlyphSet(); pen = BoundsPen(gs)\n"
        "gs[f.getBestCmap()[ord('A')]].draw(pen); u = f['head'].unitsPerEm\n"
        "print(' '.join('%.3f' % (v * 200.0 / u) for v in pen.bounds))",
        path);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    ASSERT_EQ(std::sscanf(bounds.c_str(), "%lf %lf %lf %lf", &xMin, &yMin, &xMax, &yMax), 4) << bounds;

    CImageDC dc(8, 8);
    FOPSimpleCompositePolygon outline;
    const int nHeight = -200;
    const BOOL bBold = FALSE;
    const BYTE nItalic = 0;
    ASSERT_EQ(FOTextToPolygons(&dc, CString(u"A"), outline, &nHeight, CString(u"Liberation Sans"), &bBold, &nItalic), 1);
    ASSERT_GT(outline.GetCount(), 0);
    for (LONG i = 0; i < outline.GetCount(); ++i) {
        const FOPSimplePolygon* p = outline.GetObject(i);
        ASSERT_GT(p->GetPointCount(), 2);
        EXPECT_EQ(p->GetPoint(0), p->GetPoint(p->GetPointCount() - 1));  // closed
    }
    const FOPRect rc = outline.GetBoundRect();
    EXPECT_NEAR(rc.left, xMin, 1.0);
    EXPECT_NEAR(rc.right, xMax, 1.0);
    EXPECT_NEAR(rc.top, -yMax, 1.0);   // y points down
    EXPECT_NEAR(rc.bottom, -yMin, 1.0);

    // The outline becomes a closed fontwork path that reloads unchanged.
    auto shape = Own(new CFOPFontworkShape);
    EXPECT_EQ(shape->ReplacePolygon(outline), 1);
    EXPECT_TRUE(shape->IsClosed());
    auto* pSettings = shape->GetFontworkSettings();
    ASSERT_NE(pSettings, nullptr);
    auto* pNew = static_cast<CFOFontworkExtProp*>(pSettings->Clone());
    pNew->m_strLabel = CString(u"A");
    pNew->m_strFaceName = CString(u"Liberation Sans");
    pNew->m_nSize = 200;
    shape->SetProperty(pNew);
    const std::vector<BYTE> bytes = StorePage(shape.get());
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOPFontworkShape*>(page.StoreAndRead(shape.get()));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetPathOutline().GetCount(), outline.GetCount());
    ASSERT_NE(pRead->GetFontworkSettings(), nullptr);
    EXPECT_EQ(pRead->GetFontworkSettings()->m_strLabel, CString(u"A"));
    EXPECT_EQ(StorePage(pRead), bytes);
}

TEST(Fontwork, NewShapeDefaults)
{
    auto shape = Own(new CFOPFontworkShape);
    EXPECT_EQ(shape->GetShapeType(), 214);
    EXPECT_EQ(shape->GetBkColor(), RGB(0, 204, 255));
    EXPECT_EQ(shape->GetPathKind(), 10);
    auto* pSettings = shape->GetFontworkSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_TRUE(pSettings->m_bBold);
    EXPECT_TRUE(pSettings->m_bItalic);
    EXPECT_EQ(pSettings->m_nSize, 0);
}

TEST(Fontwork, CopiesAndThePageFactoryGiveFontworkWithItsSettings)
{
    FORegisterLineShapes();
    auto made = Own(FONewShapeOfType(214));
    auto* pMade = dynamic_cast<CFOPFontworkShape*>(made.get());
    ASSERT_NE(pMade, nullptr);
    ASSERT_NE(pMade->GetFontworkSettings(), nullptr);
    EXPECT_EQ(pMade->GetFontworkSettings()->GetObjectId(), 5004);

    FOPSimpleCompositePolygon ring;
    const POINT square[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}};
    ring.AddPolygon(square, 5);
    pMade->ReplacePolygon(ring);
    auto* pNew = static_cast<CFOFontworkExtProp*>(pMade->GetFontworkSettings()->Clone());
    pNew->m_strLabel = CString(u"Q");
    pMade->SetProperty(pNew);
    auto copy = Own(pMade->Copy());
    auto* pCopy = dynamic_cast<CFOPFontworkShape*>(copy.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetShapeType(), 214);
    EXPECT_TRUE(pCopy->GetPathOutline() == pMade->GetPathOutline());
    ASSERT_NE(pCopy->GetFontworkSettings(), nullptr);
    EXPECT_EQ(pCopy->GetFontworkSettings()->m_strLabel, CString(u"Q"));

    // The outline is replaced alone: the points stay for the geometry action to rebuild.
    const int nPoints = pCopy->GetPointCount();
    FOPSimpleCompositePolygon two;
    const POINT small[] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    two.AddPolygon(small, 4);
    two.AddPolygon(small, 4);
    pCopy->SetTextPolygon(two);
    EXPECT_TRUE(pCopy->GetPathOutline() == two);
    EXPECT_EQ(pCopy->GetPointCount(), nPoints);

    // A fontwork shape of no text has no outline, draws nothing and stores as such.
    auto empty = Own(new CFOPFontworkShape);
    empty->ReplacePolygon(FOPSimpleCompositePolygon());
    empty->UpdateBounds();
    CImageDC dc(40, 40);
    empty->OnDraw(&dc);
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOPFontworkShape*>(page.StoreAndRead(empty.get()));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetPathOutline().GetCount(), 0);
    EXPECT_EQ(pRead->GetPointCount(), 0);
    // Other shapes have no fontwork settings.
    auto path = Own(new CFOPathShape);
    EXPECT_EQ(path->GetFontworkProperties(), nullptr);
}

// ---- Window controls (the real windows are tried on an X server by the canvas tests)

TEST(WndControl, ValuesAndKindRoundTripAndCopy)
{
    auto shape = Own(new CFOWndControlShape(7));
    shape->Create(CRect(0, 0, 100, 60));
    for (int i = 0; i < 4; ++i)
        shape->SetControlValue(i, (i + 1) * 1000 - 3);
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOWndControlShape*>(page.StoreAndRead(shape.get()));
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetControlKind(), 7);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pRead->GetControlValue(i), (i + 1) * 1000 - 3);
    auto copy = Own(pRead->Copy());
    auto* pCopy = dynamic_cast<CFOWndControlShape*>(copy.get());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetControlKind(), 7);
    EXPECT_EQ(pCopy->GetControlValue(3), 3997);
    EXPECT_EQ(pCopy->GetControlWindow(), nullptr);
    // The base makes no window and draws a filled figure.
    EXPECT_FALSE(pCopy->CreateControlWindow(nullptr));
    pCopy->SetPropColor(P_ID_BK_COLOR, RGB(0, 0, 255));
    pCopy->SetPropInt(P_ID_BURSHTYPE, 1);
    CImageDC dc(120, 80);
    pCopy->OnDraw(&dc);
    EXPECT_EQ(Pixel(dc, 50, 30), RGB(0, 0, 255));
}

// ---- OLE placeholders

TEST(OleShape, CompoundFixtureIsReadByOlefile)
{
    if (!HasPythonModule("olefile"))
        GTEST_SKIP() << "python3-olefile is not installed";
    TempFolder folder;
    const std::string path = folder / "item.cfb";
    const std::vector<BYTE> cfb = CompoundFile();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(cfb.data()), cfb.size());
    EXPECT_EQ(RunPython("import sys, olefile\no = olefile.OleFileIO(sys.argv[1])\n"
                        "d = o.openstream('Contents').read()\n"
                        "print(o.listdir(), len(d), d[0], d[4095])",
                        path),
              "[['Contents']] 4096 1 250");
}

TEST(OleShape, ItemBytesComeBackByteForByte)
{
    const std::vector<BYTE> record = ItemRecord(CompoundFile());
    auto shape = OleShapeWith(record);
    EXPECT_EQ(shape->GetItem()->GetShape(), shape.get());
    EXPECT_EQ(shape->GetItem()->GetLeadingBytes().size(), 16u);

    const std::vector<BYTE> bytes = StorePage(shape.get());
    EXPECT_TRUE(Contains(bytes, record));
    // The shape's own part: the extent, then the item's class record (schema 0) and its bytes.
    shape->SetExtent(CSize(3, -2));
    const std::vector<BYTE> own = StoreBytes([&](CArchive& ar) { shape->Serialize(ar); });
    const std::vector<BYTE> base = StoreBytes([&](CArchive& ar) { shape->CFODrawShape::Serialize(ar); });
    std::vector<BYTE> expected = {3, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 17, 0};
    for (const char ch : std::string("CFOPOleClientItem"))
        expected.push_back(static_cast<BYTE>(ch));
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(std::vector<BYTE>(own.begin() + std::min(own.size(), base.size()), own.end()), expected);
    shape->SetExtent(CSize(0, 0));
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOPOleShape*>(page.StoreAndRead(shape.get()));
    ASSERT_NE(pRead, nullptr);
    ASSERT_NE(pRead->GetItem(), nullptr);
    EXPECT_EQ(pRead->GetItem()->GetShape(), pRead);
    EXPECT_EQ(StorePage(pRead), bytes);

    // A copy owns an item of its own with the same bytes.
    auto copy = Own(shape->Copy());
    auto* pCopy = dynamic_cast<CFOPOleShape*>(copy.get());
    ASSERT_NE(pCopy, nullptr);
    ASSERT_NE(pCopy->GetItem(), nullptr);
    EXPECT_NE(pCopy->GetItem(), shape->GetItem());
    EXPECT_EQ(pCopy->GetItem()->GetShape(), pCopy);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { pCopy->GetItem()->Serialize(ar); }), record);

    // The control shape keeps its item the same way.
    auto control = Own(new CFOPNewOleShape);
    control->Create(CRect(0, 0, 50, 50));
    auto* pItem = new CFOPNewOleClientItem;
    LoadBytes(record, [&](CArchive& ar) { pItem->Serialize(ar); });
    control->SetItem(pItem);
    RoundTripPage controlPage;
    auto* pControl = dynamic_cast<CFOPNewOleShape*>(controlPage.StoreAndRead(control.get()));
    ASSERT_NE(pControl, nullptr);
    ASSERT_NE(pControl->GetItem(), nullptr);
    EXPECT_EQ(pControl->GetItem()->GetStorageBytes(), CompoundFile());
    const std::string strClass = "CFOPNewOleClientItem";
    EXPECT_TRUE(Contains(StorePage(control.get()), std::vector<BYTE>(strClass.begin(), strClass.end())));
}

TEST(OleShape, BrokenItemRecordsAreArchiveErrorsNamingTheShape)
{
    const std::vector<BYTE> cfb = CompoundFile();
    const std::vector<BYTE> good = StorePage(OleShapeWith(ItemRecord(cfb)).get());
    const std::vector<BYTE> record = ItemRecord(cfb);
    const auto at = std::search(good.begin(), good.end(), record.begin(), record.end()) - good.begin();
    ASSERT_GT(at, 0);

    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut", std::vector<BYTE>(good.begin(), good.begin() + at + 16 + 1000)});
    std::vector<BYTE> past = good;
    Put32(past, at + 12, 0x7FFFFFF0);
    cases.push_back({"length past the end", past});
    std::vector<BYTE> badSig = good;
    badSig[at + 16 + 3] ^= 0xFF;
    cases.push_back({"bad signature", badSig});
    std::vector<BYTE> shortLength = good;
    Put32(shortLength, at + 12, 4);
    cases.push_back({"length short of the signature", shortLength});
    for (const Case& c : cases) {
        CFODataModel page;
        try {
            LoadBytes(c.bytes, [&](CArchive& ar) { page.Serialize(ar); });
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CArchiveException& e) {
            EXPECT_NE(e.GetMessage().Find(u"Chart 1"), -1) << c.name << ": " << e.what();
        }
    }
}

TEST(OleShape, PlaceholderFramesTheObjectAndOpensNothing)
{
    auto shape = OleShapeWith(ItemRecord(CompoundFile()));
    CImageDC dc(140, 100);
    shape->OnDraw(&dc);
    for (const CPoint& pt : {CPoint(20, 50), CPoint(119, 50), CPoint(70, 20), CPoint(70, 79)})
        EXPECT_EQ(Pixel(dc, pt.x, pt.y), COLORREF(0)) << pt.x << "," << pt.y;
    EXPECT_EQ(Pixel(dc, 10, 10), RGB(255, 255, 255));
    // "OLE object" at the top, the caption in the middle.
    auto inked = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 22; x < 118; ++x)
                if (Pixel(dc, x, y) != RGB(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(22, 36));
    EXPECT_TRUE(inked(42, 58));

    // Printing draws no placeholder, and a shape without an item draws nothing.
    CImageDC paper(140, 100);
    paper.m_bPrinting = TRUE;
    shape->OnDraw(&paper);
    EXPECT_EQ(Pixel(paper, 20, 50), RGB(255, 255, 255));
    auto empty = Own(new CFOPOleShape);
    empty->Create(CRect(20, 20, 120, 80));
    CImageDC blank(140, 100);
    empty->OnDraw(&blank);
    EXPECT_EQ(Pixel(blank, 20, 50), RGB(255, 255, 255));

    static std::vector<CString> shown;
    shown.clear();
    ScopedRestore<AfxMessageBoxHook> boxHook(&AfxGetMessageBoxHook, &AfxSetMessageBoxHook, [](LPCTSTR text, UINT) {
        shown.push_back(CString(text));
        return IDOK;
    });
    EXPECT_EQ(shape->OnLButtonDblClk(0, CPoint(50, 50)), nullptr);
    EXPECT_EQ(shape->ShowObjectProperties(), 0);
    AfxSetMessageBoxHook(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], CFOPOleBaseShape::CannotOpenText());
}

TEST(OleShape, DeletedShapeTakesItsItemAndADeletedItemLeavesTheShape)
{
    auto shape = OleShapeWith(ItemRecord(CompoundFile()));
    delete shape->GetItem();
    EXPECT_EQ(shape->GetItem(), nullptr);
    CImageDC dc(140, 100);
    shape->OnDraw(&dc);
    EXPECT_EQ(Pixel(dc, 20, 50), RGB(255, 255, 255));
    // The destructor deletes the item (the sanitizer build reports a leak or a stale owner).
    auto other = OleShapeWith(ItemRecord(CompoundFile()));
    other.reset();
}

TEST(OleShape, CreatedAtItsCornersAndStoredWithoutAnItem)
{
    for (const int nKind : {CFOPOleShape::kTypeId, CFOPNewOleShape::kTypeId}) {
        auto p = Own(nKind == CFOPOleShape::kTypeId ? static_cast<CFOPOleBaseShape*>(new CFOPOleShape)
                                                    : new CFOPNewOleShape);
        p->Create(CRect(20, 20, 300, 300), CString(u"Cap"));
        ASSERT_EQ(p->GetPointCount(), 4) << nKind;
        const POINT* pts = p->GetPointArray();
        const CPoint corners[] = {CPoint(20, 20), CPoint(300, 20), CPoint(300, 300), CPoint(20, 300)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(CPoint(pts[i]), corners[i]) << nKind << " corner " << i;
        EXPECT_EQ(p->GetCaptionText(), CString(u"Cap"));
        p->OffsetPosition(10, 5);
        EXPECT_EQ(p->GetBoundRect(), CRect(30, 25, 310, 305)) << nKind;
        p->SetExtent(CSize(2540, -1270));
        // After the draw shape's record: cx, then cy, raw, then the null reference.
        const std::vector<BYTE> own = StoreBytes([&](CArchive& ar) { p->Serialize(ar); });
        const std::vector<BYTE> base = StoreBytes([&](CArchive& ar) { p->CFODrawShape::Serialize(ar); });
        EXPECT_EQ(std::vector<BYTE>(own.begin() + std::min(own.size(), base.size()), own.end()),
                  (std::vector<BYTE>{0xEC, 0x09, 0, 0, 0x0A, 0xFB, 0xFF, 0xFF, 0, 0}))
            << nKind;
        // A copy keeps the extent; a shape without an item is stored with a null reference.
        auto copy = Own(p->Copy());
        auto* pCopy = dynamic_cast<CFOPOleBaseShape*>(copy.get());
        ASSERT_NE(pCopy, nullptr);
        EXPECT_EQ(pCopy->GetExtent(), CSize(2540, -1270));
        EXPECT_EQ(pCopy->GetItem(), nullptr);
        RoundTripPage page;
        auto* pRead = dynamic_cast<CFOPOleBaseShape*>(page.StoreAndRead(p.get()));
        ASSERT_NE(pRead, nullptr) << nKind;
        EXPECT_EQ(pRead->GetShapeType(), nKind);
        EXPECT_EQ(pRead->GetItem(), nullptr);
        EXPECT_EQ(pRead->GetExtent(), CSize(2540, -1270));
        EXPECT_EQ(pRead->GetBoundRect(), CRect(30, 25, 310, 305));
    }
}

TEST(OleShape, ObjectsOfOneClassOnAPageAndAShapeFileKeepTheirItems)
{
    const std::vector<BYTE> record = ItemRecord(CompoundFile());
    CFODataModel page;
    for (int i = 0; i < 2; ++i)
        page.AddShape(OleShapeWith(record)->Copy());
    auto control = Own(new CFOPNewOleShape);
    control->Create(CRect(0, 0, 50, 50));
    auto* pItem = new CFOPNewOleClientItem;
    LoadBytes(record, [&](CArchive& ar) { pItem->Serialize(ar); });
    control->SetItem(pItem);
    for (int i = 0; i < 2; ++i)
        page.AddShape(control->Copy());
    // The second item of a class refers back to the class record of the first.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
    CFODataModel back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetShapeCount(), 4);
    for (int i = 0; i < 4; ++i) {
        auto* p = dynamic_cast<CFOPOleBaseShape*>(back.GetShapeAt(i));
        ASSERT_NE(p, nullptr) << i;
        ASSERT_NE(p->GetItem(), nullptr) << i;
        EXPECT_EQ(p->GetItem()->GetShape(), p) << i;
        EXPECT_EQ(p->GetItem()->GetStorageBytes(), CompoundFile()) << i;
    }
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { back.Serialize(ar); }), bytes);

    TempFolder folder;
    const CString strPath((folder / "object.sid").c_str());
    auto shape = OleShapeWith(record);
    shape->SetExtent(CSize(7, 9));
    ASSERT_TRUE(shape->SaveToFile(strPath));
    auto loaded = Own(new CFOPOleShape);
    ASSERT_TRUE(loaded->LoadFromFile(strPath));
    ASSERT_NE(loaded->GetItem(), nullptr);
    EXPECT_EQ(loaded->GetItem()->GetShape(), loaded.get());
    EXPECT_EQ(loaded->GetExtent(), CSize(7, 9));
    EXPECT_EQ(loaded->GetItem()->GetStorageBytes(), CompoundFile());
}

