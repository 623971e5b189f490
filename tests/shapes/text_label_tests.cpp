// Value labels (the value text with its pattern's prefix and suffix, the seven-segment display,
// the stored form) and the in-place label editor's messages to its host.
#include "../model/drawshape_fakes.h"
#include "archive_bytes.h"
#include "page_roundtrip.h"
#include "dc.h"
#include "dialog.h"
#include "forms_support.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "text/folabeledit.h"
#include "text/folabelshapes.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct LabelReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
template <class T>
using LabelPtr = std::unique_ptr<T, LabelReleaser>;

template <class T>
LabelPtr<T> NewLabel(const CRect& rc = CRect(0, 0, 200, 60))
{
    auto* p = new T;
    p->AddRef();
    p->Create(rc, CString());
    return LabelPtr<T>(p);
}

struct Segment {
    CPoint from, to;
    bool operator==(const Segment& o) const { return from == o.from && to == o.to; }
};

// The lines a draw made: each MoveTo with the LineTo after it.
std::vector<Segment> DrawnSegments(CFODrawShape& shape)
{
    CRecordingDC dc(300, 120);
    shape.OnDraw(&dc);
    std::vector<Segment> out;
    CPoint from;
    bool bHaveFrom = false;
    for (const CString& call : dc.GetCalls()) {
        int x = 0, y = 0;
        const std::string text = call.ToUtf8();
        if (std::sscanf(text.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
            from = CPoint(x, y);
            bHaveFrom = true;
        } else if (bHaveFrom && std::sscanf(text.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
            out.push_back({from, CPoint(x, y)});
            bHaveFrom = false;
        }
    }
    return out;
}

bool HasSegment(const std::vector<Segment>& segments, CPoint from, CPoint to)
{
    for (const Segment& s : segments)
        if (s.from == from && s.to == to)
            return true;
    return false;
}

}  // namespace

TEST(ValueLabel, PatternGivesPrefixAndSuffix)
{
    struct Case {
        const char16_t* pszPattern;
        const char16_t* pszShown;
        const char16_t* pszPrefix;
        const char16_t* pszSuffix;
    };
    const Case cases[] = {
        {u"Temp: ####.## C", u"Temp: 21.50 C", u"Temp: ", u" C"},
        {u"##%", u"21.50%", u"", u"%"},
        {u"kg", u"21.50", u"", u""},
        {u"$ ####", u"$ 21.50", u"$ ", u""},
        // One '#': neither prefix nor suffix; the '#'s between the first and the last are dropped.
        {u"#", u"21.50", u"", u""},
        {u"x#y#z", u"x21.50z", u"x", u"z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszPattern).ToUtf8());
        auto label = NewLabel<CFOPSimpleLabelShape>();
        label->SetPropString(P_ID_EXT_CHOICELIST, CString(c.pszPattern));
        double dValue = 21.5;
        label->ClampValue(&dValue);
        EXPECT_EQ(label->GetDrawText(), CString(c.pszShown));
        EXPECT_EQ(label->GetPatternPrefix(), CString(c.pszPrefix));
        EXPECT_EQ(label->GetPatternSuffix(), CString(c.pszSuffix));
    }
}

TEST(ValueLabel, DesignModeShowsThePatternAndAnEmptyPatternKeepsTheCut)
{
    FakePage page;
    auto label = NewLabel<CFOPSimpleLabelShape>();
    label->SetModel(&page);
    EXPECT_EQ(label->GetDrawText(), CString(u"0.00"));
    page.m_bDesignMode = TRUE;
    EXPECT_EQ(label->GetDrawText(), CString(u"####.##"));
    page.m_bDesignMode = FALSE;

    // The seven-segment label shows its value text as it stands.
    auto segments = NewLabel<CFOPHMILabelShape>();
    segments->SetModel(&page);
    segments->SetPropString(P_ID_EXT_CHOICELIST, CString(u"T ##C"));
    segments->SetValueText(CString(u"4.5"));
    EXPECT_EQ(segments->GetDrawText(), CString(u"4.5"));
    page.m_bDesignMode = TRUE;
    EXPECT_EQ(segments->GetDrawText(), CString(u"T ##C"));
    page.m_bDesignMode = FALSE;
    segments->SetModel(nullptr);

    // An emptied pattern shows the prefix and suffix of the last cut.
    label->SetPropString(P_ID_EXT_CHOICELIST, CString(u"= ##!"));
    EXPECT_EQ(label->FormatValueText(), CString(u"= 0.00!"));
    label->SetPropString(P_ID_EXT_CHOICELIST, CString());
    EXPECT_EQ(label->FormatValueText(), CString(u"= 0.00!"));
    label->SetModel(nullptr);
}

// Labels put on a page by its factory, as the designer puts them: the boxed label fills its box
// black and shows its text green, the pattern while the page is in design mode; the
// seven-segment label draws its value in green segments of width 3 and nothing else.
TEST(ValueLabel, NewLabelsOnAPageDrawTheirLook)
{
    struct Case {
        int nType;
        BOOL bDesignMode;
        const char16_t* pszText;  // the caption drawn, null for none
    };
    const Case cases[] = {
        {CFOPSimpleLabelShape::kTypeId, FALSE, u"0.00"},
        {CFOPSimpleLabelShape::kTypeId, TRUE, u"####.##"},
        {CFOPHMILabelShape::kTypeId, FALSE, nullptr},
        {CFOPHMILabelShape::kTypeId, TRUE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nType << " design " << c.bDesignMode);
        CFODataModel page;
        page.SetDesignMode(c.bDesignMode);
        CFODrawShape* pLabel = page.CreateShapeByType(c.nType, CRect(10, 10, 190, 50));
        ASSERT_TRUE(pLabel);
        page.AddShape(pLabel);
        pLabel->Release();

        CRecordingDC rec(200, 60);
        rec.SetLogTextState(TRUE);
        pLabel->OnDraw(&rec);
        std::vector<std::string> texts;
        bool bFilled = false;
        for (const CString& call : rec.GetCalls()) {
            const std::string s = call.ToUtf8();
            if (s.rfind("TextOut(", 0) == 0)
                texts.push_back(s.substr(s.find('"') + 1));
            bFilled = bFilled || s.rfind("Polygon(", 0) == 0 || s.rfind("FillSolidRect(", 0) == 0;
        }
        CImageDC dc(200, 60);
        dc.FillSolidRect(CRect(0, 0, 200, 60), 0xFFFFFF);
        pLabel->OnDraw(&dc);
        if (c.pszText) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], CString(c.pszText).ToUtf8() + "\") esc=0 color=00FF00 align=0");
            EXPECT_EQ(PixelAt(dc, 14, 14), COLORREF(0));
            continue;
        }
        // Box (12, 12)-(188, 48): the first '0' of "0.00" has its top segment at y0 + 1 = 17.
        EXPECT_TRUE(texts.empty());
        EXPECT_FALSE(bFilled);
        for (int y = 16; y <= 18; ++y)
            EXPECT_EQ(PixelAt(dc, 23, y), COLORREF(0x00FF00)) << y;
        EXPECT_EQ(PixelAt(dc, 23, 14), COLORREF(0xFFFFFF));
        EXPECT_EQ(PixelAt(dc, 23, 19), COLORREF(0xFFFFFF));
        EXPECT_EQ(PixelAt(dc, 150, 40), COLORREF(0xFFFFFF));
    }
}

// What the designer puts down from a type id: the look each label starts with, kept by a copy.
TEST(ValueLabel, NewLabelsStartWithTheirLookAndCopiesKeepIt)
{
    struct Prop {
        int nId;
        int nValue;  // a colour, a flag or an integer
    };
    struct Case {
        int nType;
        std::vector<Prop> props;
        BOOL bFrameHandles;
        BOOL bLabelShown;
    };
    const Case cases[] = {
        {CFOPSimpleLabelShape::kTypeId,
         {{P_ID_TEXT_HORZ, 1}, {P_ID_TEXT_VERT, 1}, {P_ID_LABEL_EDITING, FALSE}, {P_ID_TRANSPARENT, TRUE},
          {P_ID_AUTO_RESIZE, FALSE}, {P_ID_TEXT_MULTILINE, FALSE}, {P_ID_BK_COLOR, 0}, {P_ID_LINE_COLOR, 0x00FF00},
          {P_ID_FONT_COLOR, 0x00FF00}, {P_ID_FONT_WEIGHT, 700}},
         TRUE, TRUE},
        {CFOPHMILabelShape::kTypeId,
         {{P_ID_BK_COLOR, 0}, {P_ID_LINE_COLOR, 0x00FF00}, {P_ID_LINE_WIDTH, 3}, {P_ID_ROTATEPROTECT, TRUE},
          {P_ID_TEXT_MULTILINE, FALSE}, {P_ID_AUTO_RESIZE, FALSE}},
         FALSE, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nType);
        CFODataModel page;
        CFODrawShape* pMade = page.CreateShapeByType(c.nType, CRect(0, 0, 200, 60));
        ASSERT_TRUE(pMade);
        LabelPtr<CFODrawShape> label(pMade);
        LabelPtr<CFODrawShape> copy(label->Copy());
        copy->AddRef();
        for (CFODrawShape* p : {label.get(), copy.get()}) {
            for (const Prop& prop : c.props) {
                int nValue = -1;
                if (prop.nId == P_ID_BK_COLOR || prop.nId == P_ID_LINE_COLOR || prop.nId == P_ID_FONT_COLOR) {
                    COLORREF cr = 0x123456;
                    EXPECT_TRUE(p->GetPropColor(cr, prop.nId));
                    nValue = static_cast<int>(cr);
                } else if (prop.nId == P_ID_TEXT_HORZ || prop.nId == P_ID_TEXT_VERT || prop.nId == P_ID_FONT_WEIGHT ||
                           prop.nId == P_ID_LINE_WIDTH) {
                    EXPECT_TRUE(p->GetPropInt(nValue, prop.nId));
                } else {
                    BOOL b = 7;
                    EXPECT_TRUE(p->GetPropBool(b, prop.nId));
                    nValue = b;
                }
                EXPECT_EQ(nValue, prop.nValue) << prop.nId;
            }
            float fSize = 0.0f;
            EXPECT_TRUE(p->GetPropFloat(fSize, P_ID_FONT_POINTSIZE));
            EXPECT_EQ(fSize, 12.0f);
            EXPECT_EQ(p->HasFrameHandles(), c.bFrameHandles);
            EXPECT_EQ(p->GetPropLabelShow(), c.bLabelShown);
            EXPECT_EQ(p->GetShapeType(), c.nType);
            CString strPattern;
            p->GetPropString(strPattern, P_ID_EXT_CHOICELIST);
            EXPECT_EQ(strPattern, CString(u"####.##"));
        }
    }
}

TEST(ValueLabel, ValueTextReadsAsTheCLibraryDoes)
{
    struct Case {
        const char16_t* pszText;
        double dValue;
    };
    const Case cases[] = {{u"12.5abc", 12.5}, {u"abc", 0.0}, {u"", 0.0}, {u"-3e2", -300.0}, {u" 7", 7.0}};
    auto label = NewLabel<CFOPHMILabelShape>();
    for (const Case& c : cases) {
        label->SetValueText(CString(c.pszText));
        EXPECT_DOUBLE_EQ(label->GetValue(), c.dValue) << CString(c.pszText).ToUtf8();
    }
    double d = -0.004;
    label->ClampValue(&d);
    EXPECT_EQ(label->GetValueText(), CString(u"-0.00"));
    d = 1234.567;
    label->ClampValue(&d);
    EXPECT_EQ(label->GetValueText(), CString(u"1234.57"));
}

TEST(ValueLabel, BoundsEndOneUnitLargerWithoutAMinimum)
{
    // The seven-segment label shows no caption: its bounds are the outline's, one unit larger.
    auto label = NewLabel<CFOPHMILabelShape>(CRect(10, 20, 110, 20));
    EXPECT_EQ(label->GetBoundRect(), CRect(10, 20, 110, 20));
    EXPECT_EQ(label->GetPositionRect(), CRect(10, 20, 111, 21));
}

TEST(ValueLabel, SevenSegmentColonSpacing)
{
    // Box (2, 2)-(198, 58): cells start at x0 = 6 + offset, y0 = 6; L = 12 (the point size), d = 1.
    auto label = NewLabel<CFOPHMILabelShape>();
    label->SetValueText(CString(u"12:30"));
    const std::vector<Segment> segments = DrawnSegments(*label);
    // '1' two lines, '2' five, ':' two, '3' five, '0' six.
    EXPECT_EQ(segments.size(), 20u);
    // '1' at 0: upper right from (x0 + L + d, y0 + 2d).
    EXPECT_TRUE(HasSegment(segments, CPoint(19, 8), CPoint(19, 20)));
    // ':' at 16 + d + L = 29: two short lines from x0 + 4d to x0 + 2d + L / 2.
    EXPECT_TRUE(HasSegment(segments, CPoint(39, 18), CPoint(43, 18)));
    EXPECT_TRUE(HasSegment(segments, CPoint(39, 31), CPoint(43, 31)));
    // '3' at 29 + L + 1 = 42, '0' at 42 + L + 4d = 58: their top segments.
    EXPECT_TRUE(HasSegment(segments, CPoint(50, 7), CPoint(60, 7)));
    EXPECT_TRUE(HasSegment(segments, CPoint(66, 7), CPoint(76, 7)));
}

TEST(ValueLabel, MinimumDigitsPadWithBlankCells)
{
    struct Case {
        const char16_t* pszText;
        int nMinDigits;
        int nLastCell;  // x offset of the last character
        size_t nLines;
    };
    const Case cases[] = {
        {u"5", 3, 32, 5},     // two blank cells first
        {u"7.5", 3, 32, 9},   // three characters: no blanks
        {u"5", 0, 0, 5},      // no minimum
        {u"-1", 4, 48, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszText).ToUtf8());
        auto label = NewLabel<CFOPHMILabelShape>();
        label->SetValueText(CString(c.pszText));
        label->SetMinDigits(c.nMinDigits);
        const std::vector<Segment> segments = DrawnSegments(*label);
        EXPECT_EQ(segments.size(), c.nLines);
        // The last character's lower-right segment ('5' and '1' both have it).
        const int x0 = 6 + c.nLastCell;
        EXPECT_TRUE(HasSegment(segments, CPoint(x0 + 13, 6 + 16), CPoint(x0 + 13, 6 + 27)));
    }
}

TEST(ValueLabel, EveryCharacterDrawsItsSegments)
{
    // Box (2, 2)-(198, 58): the one cell at x0 = 6, y0 = 6; L = 12, d = 1.
    const int x0 = 6, y0 = 6, L = 12, d = 1;
    struct Line {
        int bit;
        CPoint from, to;
    };
    const Line lines[] = {
        {0x80, {x0 + 2 * d, y0 + d}, {x0 + L, y0 + d}},
        {0x40, {x0 + L + d, y0 + 2 * d}, {x0 + L + d, y0 + L + 2 * d}},
        {0x20, {x0 + L + d, y0 + L + 4 * d}, {x0 + L + d, y0 + 2 * L + 3 * d}},
        {0x10, {x0 + 2 * d, y0 + 2 * L + 4 * d}, {x0 + L, y0 + 2 * L + 4 * d}},
        {0x08, {x0 + d, y0 + L + 4 * d}, {x0 + d, y0 + 2 * L + 3 * d}},
        {0x04, {x0 + d, y0 + 2 * d}, {x0 + d, y0 + L + 2 * d}},
        {0x02, {x0 + 2 * d, y0 + L + 3 * d}, {x0 + L, y0 + L + 3 * d}},
    };
    struct Case {
        const char16_t* pszText;
        int nMask;
    };
    const Case cases[] = {{u"0", 0xFC}, {u"1", 0x60}, {u"2", 0xDA}, {u"3", 0xF2}, {u"4", 0x66}, {u"5", 0xB6},
                          {u"6", 0xBE}, {u"7", 0xE0}, {u"8", 0xFE}, {u"9", 0xF6}, {u"-", 0x02}, {u"a", 0},
                          {u" ", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pszText).ToUtf8());
        auto label = NewLabel<CFOPHMILabelShape>();
        label->SetMinDigits(0);
        label->SetValueText(CString(c.pszText));
        std::vector<Segment> expected;
        for (const Line& l : lines)
            if (c.nMask & l.bit)
                expected.push_back({l.from, l.to});
        EXPECT_EQ(DrawnSegments(*label), expected);
    }
    // The decimal point: one short line on the bottom.
    auto label = NewLabel<CFOPHMILabelShape>();
    label->SetMinDigits(0);
    label->SetValueText(CString(u"."));
    EXPECT_EQ(DrawnSegments(*label),
              std::vector<Segment>({{CPoint(x0 + 2 * d, y0 + 2 * L + 4 * d), CPoint(x0 + L / 2, y0 + 2 * L + 4 * d)}}));
    // At most 40 blank cells go before a short value.
    label->SetMinDigits(100);
    label->SetValueText(CString(u"1"));
    const int x = x0 + 40 * (L + 4 * d);
    EXPECT_EQ(DrawnSegments(*label),
              std::vector<Segment>({{CPoint(x + L + d, y0 + 2 * d), CPoint(x + L + d, y0 + L + 2 * d)},
                                    {CPoint(x + L + d, y0 + L + 4 * d), CPoint(x + L + d, y0 + 2 * L + 3 * d)}}));
}

TEST(ValueLabel, SevenSegmentCellsStayInTheIntRange)
{
    // A stored font size or outline near the ends of the int range: the cells saturate there.
    struct Case {
        const char* what;
        CRect rc;
        float fPointSize;
        const char16_t* pszText;
    };
    const Case cases[] = {
        {"a huge font", CRect(0, 0, 200, 60), 5.0e8f, u"8.8:8-"},
        {"an outline at the right end", CRect(INT_MAX - 100, 0, INT_MAX - 10, 60), 12.0f, u"88888888"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = NewLabel<CFOPHMILabelShape>(c.rc);
        label->SetPropFloat(P_ID_FONT_POINTSIZE, c.fPointSize);
        label->SetValueText(CString(c.pszText));
        label->UpdateBounds();
        const std::vector<Segment> segments = DrawnSegments(*label);
        ASSERT_FALSE(segments.empty());
        for (const Segment& s : segments) {
            EXPECT_GE(std::min(s.from.x, s.to.x), c.rc.left);
            EXPECT_GE(std::min(s.from.y, s.to.y), c.rc.top);
        }
    }
}

TEST(ValueLabel, CopyDrawsWithTheSourceSegments)
{
    auto label = NewLabel<CFOPHMILabelShape>();
    label->SetValueText(CString(u"8"));
    label->SetSegmentSize(20, 2);
    label->SetMinDigits(1);
    const std::vector<Segment> source = DrawnSegments(*label);
    LabelPtr<CFOPHMILabelShape> copy(static_cast<CFOPHMILabelShape*>(label->Copy()));
    copy->AddRef();
    EXPECT_EQ(copy->GetSegmentLength(), 20);
    EXPECT_EQ(copy->GetMinDigits(), 1);
    EXPECT_EQ(DrawnSegments(*copy), source);
    // A rebuilt outline measures again from the font.
    copy->UpdateBounds();
    EXPECT_FALSE(copy->IsSegmentsMeasured());
}

TEST(ValueLabel, StoredFormKeepsTheValueText)
{
    auto label = NewLabel<CFOPSimpleLabelShape>();
    label->SetPropString(P_ID_EXT_CHOICELIST, CString(u"T ##C"));
    label->SetValueText(CString(u"3.25"));
    label->FormatValueText();
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOPSimpleLabelShape*>(page.StoreAndRead(label.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetValueText(), CString(u"3.25"));
    page.pBack->SetDesignMode(TRUE);
    EXPECT_EQ(pRead->GetDrawText(), CString(u"T ##C"));
    page.pBack->SetDesignMode(FALSE);
    EXPECT_EQ(pRead->GetDrawText(), CString(u"T 3.25C"));
    EXPECT_EQ(pRead->GetPatternPrefix(), CString(u"T "));
    EXPECT_EQ(pRead->GetShapeType(), CFOPSimpleLabelShape::kTypeId);

    // The value text is the last field; a cut one is an archive error.
    const std::vector<BYTE> bytes = StoreBytes([&](CArchive& ar) { label->Serialize(ar); });
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(bytes[bytes.size() - 9], 4);  // the length of "3.25", then its UTF-16 characters
    auto pPlain = NewLabel<CFOPSimpleLabelShape>();
    LoadBytes(bytes, [&](CArchive& ar) { pPlain->Serialize(ar); });
    EXPECT_EQ(pPlain->GetValueText(), CString(u"3.25"));
    EXPECT_TRUE(pPlain->GetPatternPrefix().IsEmpty());
    const std::vector<BYTE> cut(bytes.begin(), bytes.end() - 3);
    auto pCut = NewLabel<CFOPSimpleLabelShape>();
    EXPECT_ANY_THROW(LoadBytes(cut, [&](CArchive& ar) { pCut->Serialize(ar); }));
}

// ---------------------------------------------------------------------------------------
// The label editor

namespace {

// A host that ends the edit as the system's hosts do: reads the text, destroys the editor
// (which loses the focus and reports once more) and ignores an end while it is ending.
class EditHost : public CWnd {
public:
    EditHost() { CreateEx(0, nullptr, u"host", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_FOP_LABELEDIT_END || message == WM_FOP_LABELEDIT_CANCEL) {
            messages.push_back(message);
            if (bEndEdits)
                EndEdit(message == WM_FOP_LABELEDIT_END);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void EndEdit(BOOL bTake)
    {
        if (bEnding || !pEdit)
            return;
        bEnding = TRUE;
        CString strText;
        pEdit->GetWindowText(strText);
        std::unique_ptr<CFOLabelEdit> pGone = std::move(pEdit);
        pGone->SendMessage(WM_KILLFOCUS);  // the focus leaves the window being destroyed
        pGone->DestroyWindow();
        if (bTake)
            taken.push_back(strText);
        bEnding = FALSE;
    }

    std::vector<UINT> messages;
    std::vector<CString> taken;
    std::unique_ptr<CFOLabelEdit> pEdit;
    BOOL bEndEdits = FALSE;
    BOOL bEnding = FALSE;
};

class LabelEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "needs the widget application";
    }
};

constexpr UINT kEditDialog = 30633;

class EditDialog : public CDialog {
public:
    EditDialog() : CDialog(kEditDialog) {}
    void OnOK() override { ++nOk; }
    void OnCancel() override { ++nCancel; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_FOP_LABELEDIT_END || message == WM_FOP_LABELEDIT_CANCEL) {
            messages.push_back(message);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
    int nOk = 0, nCancel = 0;
    std::vector<UINT> messages;
};

}  // namespace

TEST_F(LabelEditTest, KeysAndFocusLossTellTheHost)
{
    struct Case {
        Qt::Key key;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {Qt::Key_Return, {WM_FOP_LABELEDIT_END}},
        {Qt::Key_Enter, {WM_FOP_LABELEDIT_END}},
        {Qt::Key_Escape, {WM_FOP_LABELEDIT_CANCEL}},
        {Qt::Key_A, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        EditHost host;
        CFOLabelEdit edit(&host, CRect(5, 5, 150, 25), WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
        ASSERT_TRUE(edit.GetSafeHwnd());
        EXPECT_EQ(edit.GetDlgCtrlID(), 23633);
        EXPECT_EQ(edit.GetParent(), &host);
        QTest::keyClick(edit.GetWidget(), c.key);  // press and release
        EXPECT_EQ(host.messages, c.expected);
    }
    EditHost host;
    CFOLabelEdit edit(&host, CRect(5, 5, 150, 25), WS_VISIBLE);
    edit.SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(host.messages, std::vector<UINT>{WM_FOP_LABELEDIT_END});
    // Key-ups alone say nothing; every key is wanted in a dialog.
    QTest::keyRelease(edit.GetWidget(), Qt::Key_Return);
    QTest::keyRelease(edit.GetWidget(), Qt::Key_Escape);
    edit.SendMessage(WM_KEYUP, VK_RETURN);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(edit.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS);
}

TEST_F(LabelEditTest, KeyDownsThatSkipPreTranslation)
{
    EditHost host;
    CFOLabelEdit single(&host, CRect(5, 5, 150, 25), WS_VISIBLE);
    CFOLabelEdit multi(&host, CRect(5, 30, 150, 80), WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN);
    single.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(host.messages, std::vector<UINT>{WM_FOP_LABELEDIT_CANCEL});
    host.messages.clear();
    AfxSetKeyState(VK_CONTROL, TRUE);
    multi.SendMessage(WM_KEYDOWN, VK_RETURN);  // Ctrl+Enter in a want-return edit: a new line
    single.SendMessage(WM_KEYDOWN, VK_RETURN);
    AfxSetKeyState(VK_CONTROL, FALSE);
    EXPECT_EQ(host.messages, std::vector<UINT>{WM_FOP_LABELEDIT_END});
    multi.SendMessage(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(LabelEditTest, InADialogEnterAndEscapeReachTheEditor)
{
    AFX_DIALOG_TEMPLATE tmpl;
    tmpl.strCaption = u"Rename";
    tmpl.rect = CRect(0, 0, 160, 60);
    tmpl.items = {{u"BUTTON", IDOK, u"OK", 0, CRect(10, 36, 60, 50), BS_DEFPUSHBUTTON | WS_TABSTOP},
                  {u"BUTTON", IDCANCEL, u"Cancel", 0, CRect(70, 36, 120, 50), WS_TABSTOP}};
    AfxRegisterDialogTemplate(kEditDialog, tmpl);
    EditDialog dlg;
    ASSERT_TRUE(dlg.Create(kEditDialog));
    CFOLabelEdit edit(&dlg, CRect(5, 5, 150, 25), WS_VISIBLE | WS_BORDER);
    ASSERT_TRUE(edit.GetSafeHwnd());
    // Tab stays in the editor: the focus does not move on to the buttons.
    dlg.ShowWindow(SW_SHOW);
    edit.SetFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(CWnd::GetFocus(), &edit);
    QTest::keyClick(edit.GetWidget(), Qt::Key_Tab);
    QTest::keyClick(edit.GetWidget(), Qt::Key_Backtab);
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    QTest::keyClick(edit.GetWidget(), Qt::Key_Return);
    QTest::keyClick(edit.GetWidget(), Qt::Key_Escape);
    EXPECT_EQ(dlg.messages, (std::vector<UINT>{WM_FOP_LABELEDIT_END, WM_FOP_LABELEDIT_CANCEL}));
    EXPECT_EQ(dlg.nOk, 0);
    EXPECT_EQ(dlg.nCancel, 0);
    edit.DestroyWindow();
    dlg.DestroyWindow();
}

// The host ends the edit inside the editor's report, of a key or of the focus moving to
// another control, and deletes the editor there.
TEST_F(LabelEditTest, HostIgnoresTheEndThatFollowsItsOwnEnding)
{
    struct Case {
        Qt::Key key;  // none: the focus moves to another control
        std::vector<CString> taken;
    };
    const Case cases[] = {
        {Qt::Key_Return, {CString(u"Renamed")}}, {Qt::Key_Escape, {}}, {Qt::Key_unknown, {CString(u"Renamed")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        EditHost host;
        host.ShowWindow(SW_SHOW);
        CEdit other;
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(5, 40, 150, 60), &host, 1));
        host.bEndEdits = TRUE;
        host.pEdit = std::make_unique<CFOLabelEdit>(&host, CRect(5, 5, 150, 25), WS_VISIBLE);
        host.pEdit->SetWindowText(u"Renamed");
        host.pEdit->SetFocus();
        QCoreApplication::processEvents();
        QWidget* pWidget = host.pEdit->GetWidget();
        if (c.key == Qt::Key_unknown)
            other.SetFocus();
        else
            QTest::keyPress(pWidget, c.key);
        EXPECT_FALSE(host.pEdit);
        EXPECT_EQ(host.taken, c.taken);
        // The end that the lost focus sent while ending arrived and changed nothing.
        EXPECT_EQ(host.messages.size(), 2u);
    }
}
