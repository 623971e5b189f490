// Style commands and value scripts of a shape; the SVG text of shapes and pages, its preview
// page and the page bitmap.
#include "dc.h"
#include "drawshape_fakes.h"
#include "gdiobj.h"
#include "page/fodatamodel.h"
#include "page/foformprops.h"
#include "page_test_support.h"
#include "property/fopropids.h"
#include "shape/focompositeshape.h"
#include "shellopen.h"
#include "../support/scoped_env.h"
#include "../support/tempfolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Converting to UTF-8 lets expected texts be plain string literals and makes a failing comparison
// print readable text instead of raw characters.
std::string SvgU8(const CString& s) { return s.ToUtf8(); }

// A canvas that records the values it is asked to move value-driven shapes by.
class SvgMoveCanvas : public FakeCanvas {
public:
    // Both overrides log and do nothing else, so the shape itself is not moved. A null pointer is
    // logged as -1 rather than dereferenced.
    void ApplyShapeValue(CFODrawShape*, const double* pdValue) override { m_moves.push_back(pdValue ? *pdValue : -1); }
    void OnShapeValueChanged(CFODrawShape*, const double* pdValue) override { m_notified.push_back(pdValue ? *pdValue : -1); }
    // Values passed to ApplyShapeValue, the call that a value script or a clamp is expected to
    // make.
    std::vector<double> m_moves;
    // Values passed to OnShapeValueChanged, the call that SetValue is expected to make. It is kept
    // apart from m_moves so that a test can demand one call and rule out the other.
    std::vector<double> m_notified;
};

// Reports itself open whatever its points are. Given the same rectangle as a closed shape, it
// differs in the answer of IsClosed alone, which isolates what the SVG writer makes of that
// answer.
class SvgOpenShape : public CFODrawShape {
public:
    BOOL IsClosed() override { return FALSE; }
};

// Holds one captioned shape attached to a fake page and a recording canvas. The table-driven tests
// call Fresh for each row, because a property set by one row would otherwise be the starting state
// of the next.
class StyleScript : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        Fresh();
    }
    void TearDown() override
    {
        // Drops the reference that Fresh took, before the base fixture and the page and canvas the
        // shape points to go away.
        m_pShape->Release();
        DrawShapeTest::TearDown();
    }
    // A new rectangle captioned "Hello" on the fake page and canvas, nothing recorded yet.
    void Fresh()
    {
        // The call from SetUp finds a null pointer here. Later calls give up the previous shape
        // first, so the fixture holds one reference at a time.
        if (m_pShape)
            m_pShape->Release();
        m_pShape = NewRectShape(CRect(0, 0, 40, 20), u"Hello");
        // This is the fixture's own reference. It is balanced by the Release at the top of the
        // next Fresh or by the one in TearDown.
        m_pShape->AddRef();
        m_pShape->SetModel(&m_page);
        m_pShape->SetView(&m_canvas);
        // The recorders are cleared last, because creating and attaching the shape may already
        // have reported something that is not part of the case.
        m_canvas.m_changedIds.clear();
        m_canvas.m_moves.clear();
        m_canvas.m_notified.clear();
        m_page.m_nBoundsChanged = 0;
    }
    COLORREF Colour(int nPropId)
    {
        // A marker colour that no row expects. If GetPropColor leaves its argument alone, the
        // marker comes back and a comparison with an expected colour fails.
        COLORREF cr = 0xABCDEF;
        m_pShape->GetPropColor(cr, nPropId);
        return cr;
    }
    int Int(int nPropId)
    {
        // Works like the marker in Colour: -99 is no expected value, so a property that cannot be
        // read does not pass for 0 or 1.
        int n = -99;
        m_pShape->GetPropInt(n, nPropId);
        return n;
    }

    FakePage m_page;
    SvgMoveCanvas m_canvas;
    CFODrawShape* m_pShape = nullptr;
};

// The argument of these commands is the third comma-separated field; the second is ignored, as
// "C_C,anything,00FF00" shows. Command names are case sensitive. Colours are read as red, green,
// blue pairs up to the first bad character, so "12zz56" gives red 0x12 and zero for the rest.
// Numbers are cut toward zero (2.9 to 2, -1.5 to -1), and text that is no number counts as 0.
TEST_F(StyleScript, StyleCommandsSetOneProperty)
{
    struct Case {
        const char16_t* command;
        int nPropId;  // 0: nothing may change
        bool bColour;
        // Wide enough for both a COLORREF and a signed int; bColour decides how it is compared.
        long long expected;
    } cases[] = {
        {u"C_C", 0, false, 0},
        {u"C_C,,", 0, false, 0},
        {u"C_C,x", 0, false, 0},
        {u"", 0, false, 0},
        {u"c_c,,FF0000", 0, false, 0},
        {u"Q_Q,,FF0000", 0, false, 0},
        {u"C_C,anything,00FF00", P_ID_BK_COLOR, true, RGB(0, 255, 0)},
        {u"C_C,,12", P_ID_BK_COLOR, true, RGB(0x12, 0, 0)},
        {u"C_C,,12zz56", P_ID_BK_COLOR, true, RGB(0x12, 0, 0)},
        {u"L_C,,0000FF", P_ID_LINE_COLOR, true, RGB(0, 0, 255)},
        {u"L_F,,FF0000", P_ID_FONT_COLOR, true, RGB(255, 0, 0)},
        {u"C_P,,123456", P_ID_PATTERNCOLOR, true, RGB(0x12, 0x34, 0x56)},
        {u"F_T,,2.9", P_ID_BURSHTYPE, false, 2},
        {u"F_T,,-1.5", P_ID_BURSHTYPE, false, -1},
        {u"F_T,,abc", P_ID_BURSHTYPE, false, 0},
        {u"L_W,,3", P_ID_LINE_WIDTH, false, 3},
        {u"L_W,,1e10", P_ID_LINE_WIDTH, false, kFOMaxLineWidth},  // beyond the widths a page draws
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SvgU8(c.command));
        Fresh();
        // Read before the command so that a row with property 0 can prove the fill stayed as it
        // was, whatever the default fill is.
        const COLORREF crFill = Colour(P_ID_BK_COLOR);
        m_pShape->ApplyStyleString(c.command);
        if (c.nPropId == 0) {
            // Two proofs are needed that a command was refused: the canvas heard of no changed
            // property, and the fill still has its earlier colour.
            EXPECT_TRUE(m_canvas.m_changedIds.empty());
            EXPECT_EQ(Colour(P_ID_BK_COLOR), crFill);
        } else if (c.bColour) {
            EXPECT_EQ(Colour(c.nPropId), static_cast<COLORREF>(c.expected));
        } else {
            EXPECT_EQ(Int(c.nPropId), c.expected);
        }
    }
}

// Here the text is the second field, not the third as with the colour and number commands, and
// later fields are dropped: "L_S,off,more" stores "off". The word None empties the caption, while
// "W_T" with no field at all leaves it alone. Setting the text that is already there must not
// report a change.
TEST_F(StyleScript, StateAndCaptionCommandsChangeOnlyANewText)
{
    struct Case {
        // An empty string stands for no preparation. "L_S,on" here puts the state in place so that
        // the command can repeat or replace it.
        const char16_t* first;  // applied before the command, not recorded
        const char16_t* command;
        const char16_t* state;
        const char16_t* caption;
        bool bChanged;
    } cases[] = {
        {u"", u"W_T,None", u"", u"", true},
        {u"", u"W_T,Hello", u"", u"Hello", false},
        {u"", u"W_T,World", u"", u"World", true},
        {u"", u"W_T", u"", u"Hello", false},
        {u"", u"L_S,on", u"on", u"Hello", true},
        {u"L_S,on", u"L_S,on", u"on", u"Hello", false},
        {u"L_S,on", u"L_S,off,more", u"off", u"Hello", true},
        {u"", u"L_S,", u"", u"Hello", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SvgU8(c.first) + " then " + SvgU8(c.command));
        Fresh();
        m_pShape->ApplyStyleString(c.first);
        // Discards what the preparing command reported, so that bChanged judges the second command
        // alone.
        m_canvas.m_changedIds.clear();
        m_pShape->ApplyStyleString(c.command);
        EXPECT_EQ(SvgU8(m_pShape->GetStateString()), SvgU8(c.state));
        EXPECT_EQ(SvgU8(m_pShape->GetCaptionText()), SvgU8(c.caption));
        EXPECT_EQ(!m_canvas.m_changedIds.empty(), c.bChanged);
    }
}

// A script is a list of items separated by "@", each a range, a "$" and commands separated by "#".
// Both ends of a range belong to it, so 10 fits "0,10" as well as "10,20"; the first item wins,
// giving red and width 3 rather than blue. For 25 and -1 no item fits and the shape keeps its
// white fill and width 1.
TEST_F(StyleScript, ValueScriptAppliesTheFirstMatchingRangeAndAlwaysMoves)
{
    struct Case {
        const char16_t* script;
        double value;
        COLORREF fill;
        int width;
        bool bApplied;
    } cases[] = {
        {u"0,10$C_C,,FF0000#L_W,,3@10,20$C_C,,0000FF", 10, RGB(255, 0, 0), 3, true},
        {u"0,10$C_C,,FF0000#L_W,,3@10,20$C_C,,0000FF", 0, RGB(255, 0, 0), 3, true},
        {u"0,10$C_C,,FF0000#L_W,,3@10,20$C_C,,0000FF", 15, RGB(0, 0, 255), 1, true},
        {u"0,10$C_C,,FF0000#L_W,,3@10,20$C_C,,0000FF", 25, RGB(255, 255, 255), 1, false},
        {u"0,10$C_C,,FF0000#L_W,,3@10,20$C_C,,0000FF", -1, RGB(255, 255, 255), 1, false},
        // An empty command list is no match; the search goes on.
        {u"0,10$@0,10$L_W,,4", 5, RGB(255, 255, 255), 4, true},
        // Empty commands between separators are skipped.
        {u"0,10$##L_W,,5#", 5, RGB(255, 255, 255), 5, true},
        // An item without "$" is range and commands at once: it applies for 0 only.
        {u"C_C,,FF0000", 0, RGB(255, 0, 0), 1, true},
        {u"C_C,,FF0000", 1, RGB(255, 255, 255), 1, false},
        {u"", 5, RGB(255, 255, 255), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SvgU8(c.script) + " @ " + std::to_string(c.value));
        Fresh();
        // The row with an empty script leaves the property unset, because the assertion below
        // demands that the set call succeeds.
        if (*c.script) {
            ASSERT_TRUE(m_pShape->SetPropString(P_ID_VALUECHANGE_SCRIPT, c.script));
        }
        // Storing the script is itself a property change. Without clearing here, rows where
        // nothing applies would still find a recorded id.
        m_canvas.m_changedIds.clear();
        m_page.m_nBoundsChanged = 0;
        double v = c.value;
        m_pShape->ParseValueText(&v);
        EXPECT_EQ(Colour(P_ID_BK_COLOR), c.fill);
        EXPECT_EQ(Int(P_ID_LINE_WIDTH), c.width);
        EXPECT_EQ(!m_canvas.m_changedIds.empty(), c.bApplied);
        // The page hears of new bounds once for the whole script, not once per command: the first
        // row runs both a fill and a width command and still counts 1.
        EXPECT_EQ(m_page.m_nBoundsChanged, c.bApplied ? 1 : 0);
        // The canvas is asked to move the shape even when no range fits, as in the rows for 25 and
        // -1, and it gets the value exactly as given.
        EXPECT_EQ(m_canvas.m_moves, std::vector<double>{c.value});
    }
}

TEST_F(StyleScript, ClampValueStoresTheClampedValueAndScriptsTheGivenOne)
{
    // The ranges tell the two candidate values apart. No limits are set on this shape, so 150 is
    // expected to be stored as 100. A script run on the stored 100 would paint red, while one run
    // on the given 150 falls into 100.5 to 200 and paints green.
    ASSERT_TRUE(m_pShape->SetPropString(P_ID_VALUECHANGE_SCRIPT, u"0,100$C_C,,FF0000@100.5,200$C_C,,00FF00"));
    double v = 150;
    m_pShape->ClampValue(&v);
    EXPECT_EQ(m_pShape->GetValue(), 100.0);
    // The caller's variable must not be overwritten with the clamped value.
    EXPECT_EQ(v, 150.0);
    EXPECT_EQ(Colour(P_ID_BK_COLOR), RGB(0, 255, 0));
    EXPECT_EQ(m_canvas.m_moves, std::vector<double>{150.0});
}

// SetValue is the quiet counterpart of ClampValue: it stores and notifies but runs no script and
// asks for no move. With the limits crossed at 60 and 40, the value 70 exceeds the maximum and
// becomes 40, although that is below the minimum; 30 does not exceed the maximum, so the minimum
// lifts it to 60.
TEST_F(StyleScript, SetValueClampsAndNotifiesOnlyAChange)
{
    struct Case {
        double min, max, first, value;
        double stored;
        bool bNotified;
    } cases[] = {
        {0, 100, 50, 50, 50, false},
        {0, 100, 50, 150, 100, true},
        {0, 100, 50, -5, 0, true},
        {0, 100, 50, 70, 70, true},
        {60, 40, 0, 70, 40, true},  // above max: max wins over min
        {60, 40, 0, 30, 60, true},   // below both: min
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.value));
        Fresh();
        // The range covers each stored value in the table, so a script run on the stored value
        // would leave a recorded change and fail the check below.
        ASSERT_TRUE(m_pShape->SetPropString(P_ID_VALUECHANGE_SCRIPT, u"0,1000$C_C,,FF0000"));
        ASSERT_TRUE(m_pShape->AddUserPropDouble(P_ID_EXT_MINVALUE, c.min, u"min"));
        ASSERT_TRUE(m_pShape->AddUserPropDouble(P_ID_EXT_MAXVALUE, c.max, u"max"));
        double first = c.first;
        m_pShape->SetValue(&first);
        // The first SetValue and the added limit properties may have been recorded too; from here
        // on the lists show the second call alone.
        m_canvas.m_notified.clear();
        m_canvas.m_changedIds.clear();
        double v = c.value;
        m_pShape->SetValue(&v);
        EXPECT_EQ(m_pShape->GetValue(), c.stored);
        // The notification carries the value after clamping: 150 against a maximum of 100 is
        // announced as 100.
        EXPECT_EQ(m_canvas.m_notified, c.bNotified ? std::vector<double>{c.stored} : std::vector<double>{});
        EXPECT_TRUE(m_canvas.m_changedIds.empty());  // no script runs
        EXPECT_TRUE(m_canvas.m_moves.empty());
    }
}

// Items are separated by "@" and split into name and value at the first "$", so "x$y$z" yields the
// value "y$z". An item without "$" serves as both name and value. A leading "@" yields an empty
// pair, while a trailing one adds nothing.
TEST_F(StyleScript, ChoiceListsSplitItemsAtTheFirstDollar)
{
    struct Case {
        const char16_t* text;
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {u"a$1@b@", {{"a", "1"}, {"b", "b"}}},
        {u"x$y$z", {{"x", "y$z"}}},
        {u"@a$", {{"", ""}, {"a", ""}}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SvgU8(c.text));
        // The same text goes through two entry points, the value script read by
        // FillChoiceListFromText and the state list read by FillChoiceListByType, and both must
        // split it alike.
        for (int nProp : {P_ID_VALUECHANGE_SCRIPT, P_ID_STATE_STRING}) {
            Fresh();
            // When the shape refuses to set the property, the text is added as a user property
            // instead. The assertion fails only if both ways fail.
            ASSERT_TRUE(m_pShape->SetPropString(nProp, c.text) || m_pShape->AddUserPropString(nProp, c.text, u"list"));
            // The stale entry proves that filling replaces the list instead of extending it; for
            // the empty text the result must be an empty list.
            IdTextArray list{FOPNameValue{u"old", u"old"}};
            if (nProp == P_ID_VALUECHANGE_SCRIPT)
                m_pShape->FillChoiceListFromText(list);
            else
                m_pShape->FillChoiceListByType(list);
            // Copied into pairs of plain strings, which can be compared with the table and are
            // printed readably on failure.
            std::vector<std::pair<std::string, std::string>> got;
            for (const FOPNameValue& nv : list)
                got.emplace_back(SvgU8(nv.strName), SvgU8(nv.strValue));
            EXPECT_EQ(got, c.pairs) << nProp;
        }
    }
}

// ---- SVG text of shapes

class ShapeSvg : public DrawShapeTest {
protected:
    void TearDown() override
    {
        // Make and the composite case put one reference per shape into this list, and each is
        // dropped once here.
        for (CFODrawShape* p : m_owned)
            p->Release();
        DrawShapeTest::TearDown();
    }
    template <class T = CFODrawShape>
    T* Make(const CRect& rc)
    {
        auto* p = new T;
        MakeRect(*p, rc);
        // The reference belongs to m_owned, so a test may use the returned pointer freely and must
        // not release it.
        p->AddRef();
        m_owned.push_back(p);
        return p;
    }
    static CString Element(CFODrawShape* p)
    {
        // The text already in the string must survive, which shows that GetSvgElement appends.
        // This is what lets a page collect its shapes in one string.
        CString s(u"<before>");
        p->GetSvgElement(s);
        return s;
    }
    std::vector<CFODrawShape*> m_owned;
};

// A filled shape gets its colour, opacity and fill rule on the group. An unfilled one has
// fill="none" on the group and again on the path, and no fill opacity or rule.
TEST_F(ShapeSvg, ElementsOfFilledUnfilledAndOpenShapes)
{
    CFODrawShape* pRed = Make(CRect(10, 20, 110, 70));
    ASSERT_TRUE(pRed->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0)));
    // The path visits the four corners of the rectangle, returns to the first point 10 20 and then
    // closes with Z. Only closed shapes get that Z.
    EXPECT_EQ(SvgU8(Element(pRed)),
              "<before>\n<g id=\"Poly_\" fill=\"rgb(255,0,0)\" fill-opacity=\"1\" fill-rule=\"evenodd\" "
              "stroke=\"rgb(0,0,0)\" stroke-opacity=\"1\" stroke-width=\"1\" stroke-linecap=\"butt\" "
              "stroke-linejoin=\"miter\" stroke-miterlimit=\"10\">\n"
              "<path d=\"M 10 20 L 110 20 110 70 10 70 10 20 Z \"/>\n</g>\n");

    CFODrawShape* pNone = Make(CRect(0, 0, 5, 5));
    // Fill type 0 is the unfilled case. The outline must still be written, here in its own colour.
    ASSERT_TRUE(pNone->SetPropInt(P_ID_BURSHTYPE, 0));
    ASSERT_TRUE(pNone->SetPropColor(P_ID_LINE_COLOR, RGB(1, 2, 3)));
    EXPECT_EQ(SvgU8(Element(pNone)),
              "<before>\n<g id=\"Poly_\" fill=\"none\" stroke=\"rgb(1,2,3)\" stroke-opacity=\"1\" stroke-width=\"1\" "
              "stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-miterlimit=\"10\">\n"
              "<path d=\"M 0 0 L 5 0 5 5 0 5 0 0 Z \" fill=\"none\"/>\n</g>\n");

    // Open: no fill whatever the fill type, and no closing of the path.
    auto* pOpen = Make<SvgOpenShape>(CRect(0, 0, 5, 5));
    // A strong fill colour is set on purpose: if the writer looked at the fill properties and not
    // at IsClosed, the red would appear in the text.
    ASSERT_TRUE(pOpen->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0)));
    EXPECT_EQ(SvgU8(Element(pOpen)),
              "<before>\n<g id=\"Poly_\" fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-opacity=\"1\" stroke-width=\"1\" "
              "stroke-linecap=\"butt\" stroke-linejoin=\"miter\" stroke-miterlimit=\"10\">\n"
              "<path d=\"M 0 0 L 5 0 5 5 0 5 0 0 \" fill=\"none\"/>\n</g>\n");

    // Built by hand rather than through Make, so it has neither a rectangle nor children. Nothing
    // at all may be appended for it, not even an empty group.
    auto* pComposite = new CFOCompositeShape;
    pComposite->AddRef();
    m_owned.push_back(pComposite);
    EXPECT_EQ(SvgU8(Element(pComposite)), "<before>");
}

// Types 1, 42 and 62 use the background colour, while 2, 5, 41 and -3 use the pattern colour. The
// rows at 1 and 2 and at 41 and 42 pin both edges where the choice switches.
TEST_F(ShapeSvg, FillColourByFillTypeAndScaledFill)
{
    struct Case {
        int type;
        const char* fill;
    } cases[] = {
        {1, "rgb(10,20,30)"}, {2, "rgb(40,50,60)"}, {5, "rgb(40,50,60)"}, {41, "rgb(40,50,60)"},
        {42, "rgb(10,20,30)"}, {62, "rgb(10,20,30)"}, {-3, "rgb(40,50,60)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CFODrawShape* p = Make(CRect(0, 0, 5, 5));
        ASSERT_TRUE(p->SetPropColor(P_ID_BK_COLOR, RGB(10, 20, 30)));
        ASSERT_TRUE(p->SetPropColor(P_ID_PATTERNCOLOR, RGB(40, 50, 60)));
        p->SetPropInt(P_ID_BURSHTYPE, c.type);
        // The search starts at the group tag and runs on into fill-opacity, so it matches the
        // group's own fill and nothing that happens to contain the same colour elsewhere.
        const std::string group = std::string("<g id=\"Poly_\" fill=\"") + c.fill + "\" fill-opacity";
        EXPECT_NE(SvgU8(Element(p)).find(group), std::string::npos);
    }
    // Without colour properties: white for a plain fill, black (the pattern colour) for a hatch.
    CFODrawShape* pPlain = Make(CRect(0, 0, 5, 5));
    EXPECT_NE(SvgU8(Element(pPlain)).find("fill=\"rgb(255,255,255)\""), std::string::npos);
    ASSERT_TRUE(pPlain->SetPropInt(P_ID_BURSHTYPE, 5));
    EXPECT_NE(SvgU8(Element(pPlain)).find("fill=\"rgb(0,0,0)\""), std::string::npos);
    // The second argument scales each channel in percent and drops the fraction: at 50, 200
    // becomes 100, 101 becomes 50 and 3 becomes 1.
    EXPECT_EQ(SvgU8(pPlain->GetSvgFill(RGB(200, 101, 3), 50)),
              "fill=\"rgb(100,50,1)\" fill-opacity=\"1\" fill-rule=\"evenodd\"");
}

// Dash lengths are multiples of the line width. Style 3 is dash 3, gap 1, dot 1, gap 1, so width 3
// gives "9, 3, 3, 3". Styles outside 1 to 4, such as 7 and -1, are written as a solid line with no
// dash attribute.
TEST_F(ShapeSvg, DashesFollowPenStyleAndWidth)
{
    struct Case {
        int width;
        int style;
        // The text spans both neighbouring attributes, so a dash list that should not be there
        // breaks the match just as a wrong one does.
        const char* between;  // from stroke-width to stroke-linecap
    } cases[] = {
        {1, 0, "stroke-width=\"1\" stroke-linecap"},
        {1, 1, "stroke-width=\"1\" stroke-dasharray=\"3, 1\" stroke-linecap"},
        {2, 2, "stroke-width=\"2\" stroke-dasharray=\"2, 2\" stroke-linecap"},
        {3, 3, "stroke-width=\"3\" stroke-dasharray=\"9, 3, 3, 3\" stroke-linecap"},
        {1, 4, "stroke-width=\"1\" stroke-dasharray=\"3, 1, 1, 1, 1, 1\" stroke-linecap"},
        {3, 7, "stroke-width=\"3\" stroke-linecap"},
        {2, -1, "stroke-width=\"2\" stroke-linecap"},
        {-2, 1, "stroke-width=\"0\" stroke-dasharray=\"0, 0\" stroke-linecap"},  // no width below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " / " + std::to_string(c.style));
        CFODrawShape* p = Make(CRect(0, 0, 5, 5));
        p->SetPropInt(P_ID_LINE_WIDTH, c.width);
        p->SetPropInt(P_ID_PEN_STYLE, c.style);
        EXPECT_NE(SvgU8(Element(p)).find(c.between), std::string::npos) << SvgU8(Element(p));
    }
}

// A pattern id is built from the background colour, the pattern colour and the hatch number, each
// colour followed by FF, so shapes with the same three values share an id. The rectangle takes the
// pattern colour and the lines take the background colour.
TEST_F(ShapeSvg, HatchPatternDefinitions)
{
    CFODrawShape* p = Make(CRect(0, 0, 5, 5));
    CString defs(u"<d>");
    // With nothing set, the id shows the defaults: white background, black pattern colour and
    // hatch 3. The reference is returned, while the definition goes into the string passed in.
    EXPECT_EQ(SvgU8(p->GetSvgPattern(defs)), "url(#_HatchFFFFFFFF000000FF3_)");
    EXPECT_EQ(SvgU8(defs), "<d><pattern id=\"_HatchFFFFFFFF000000FF3_\" patternUnits=\"userSpaceOnUse\" width=\"8\" "
                        "height=\"8\" viewBox=\"0 0 8 8\">\n"
                        "  <rect width=\"8\" height=\"8\" fill=\"rgb(0,0,0)\" fill-opacity=\"1\"/>\n"
                        "  <line y1=\"8\" x2=\"8\" stroke-width=\"0.5\" stroke=\"rgb(255,255,255)\" stroke-opacity=\"1\"/>\n"
                        "</pattern>\n");

    ASSERT_TRUE(p->SetPropColor(P_ID_BK_COLOR, RGB(0x12, 0xAB, 0)));
    ASSERT_TRUE(p->SetPropColor(P_ID_PATTERNCOLOR, RGB(1, 2, 3)));
    // Hatch 4 draws two lines. The id holds the colour in hexadecimal, the line in decimal: 12AB00
    // is rgb(18,171,0).
    ASSERT_TRUE(p->SetPropInt(P_ID_BRUSHHATCH, 4));
    defs.Empty();
    EXPECT_EQ(SvgU8(p->GetSvgPattern(defs)), "url(#_Hatch12AB00FF010203FF4_)");
    EXPECT_EQ(SvgU8(defs), "<pattern id=\"_Hatch12AB00FF010203FF4_\" patternUnits=\"userSpaceOnUse\" width=\"8\" "
                        "height=\"8\" viewBox=\"0 0 8 8\">\n"
                        "  <rect width=\"8\" height=\"8\" fill=\"rgb(1,2,3)\" fill-opacity=\"1\"/>\n"
                        "  <line x2=\"8\" stroke-width=\"2\" stroke=\"rgb(18,171,0)\" stroke-opacity=\"1\"/>\n"
                        "  <line x1=\"8\" x2=\"8\" y2=\"8\" stroke-width=\"2\" stroke=\"rgb(18,171,0)\" stroke-opacity=\"1\"/>\n"
                        "</pattern>\n");

    // The other hatches on the default colours: the rectangle black, the lines white.
    struct Hatch {
        int hatch;
        // Coordinates with the value 0 are left out, since SVG takes a missing one as 0. A line
        // with x2 alone runs from 0,0 to 8,0 along the top edge, and one with x2 and y2 is a
        // diagonal.
        const char* lines;
    } hatches[] = {
        {0, "  <line x2=\"8\" stroke-width=\"2\" stroke=\"rgb(255,255,255)\" stroke-opacity=\"1\"/>\n"},
        {1, "  <line y2=\"8\" stroke-width=\"2\" stroke=\"rgb(255,255,255)\" stroke-opacity=\"1\"/>\n"},
        {2, "  <line x2=\"8\" y2=\"8\" stroke-width=\"0.5\" stroke=\"rgb(255,255,255)\" stroke-opacity=\"1\"/>\n"},
        {5, "  <line x2=\"8\" y2=\"8\" stroke-width=\"0.5\" stroke=\"rgb(255,255,255)\" stroke-opacity=\"1\"/>\n"
            "  <line y1=\"8\" x2=\"8\" stroke-width=\"0.5\" stroke=\"rgb(255,255,255)\" stroke-opacity=\"1\"/>\n"},
    };
    for (const Hatch& h : hatches) {
        SCOPED_TRACE(h.hatch);
        // A new shape for each hatch, because p already carries its own colours and would change
        // both the id and the lines.
        CFODrawShape* pPlain = Make(CRect(0, 0, 5, 5));
        ASSERT_TRUE(pPlain->SetPropInt(P_ID_BRUSHHATCH, h.hatch));
        const std::string id = "_HatchFFFFFFFF000000FF" + std::to_string(h.hatch) + "_";
        defs.Empty();
        EXPECT_EQ(SvgU8(pPlain->GetSvgPattern(defs)), "url(#" + id + ")");
        EXPECT_EQ(SvgU8(defs), "<pattern id=\"" + id +
                                   "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\" viewBox=\"0 0 8 8\">\n"
                                   "  <rect width=\"8\" height=\"8\" fill=\"rgb(0,0,0)\" fill-opacity=\"1\"/>\n" +
                                   h.lines + "</pattern>\n");
    }

    // For a hatch number without lines of its own, the reference is still returned but no
    // definition is added, so the string keeps just its marker.
    ASSERT_TRUE(p->SetPropInt(P_ID_BRUSHHATCH, 6));
    defs = u"<d>";
    EXPECT_EQ(SvgU8(p->GetSvgPattern(defs)), "url(#_Hatch12AB00FF010203FF6_)");
    EXPECT_EQ(SvgU8(defs), "<d>");
}

// A marker is drawn in its view box and sized to the box times the width argument: kind 20 at
// width 3 turns 2 by 1.6 into 6 by 4.80. The reference point is x 0 for a start marker and the
// full box width for an end marker, which puts the tip on the end of the line.
TEST_F(ShapeSvg, ArrowHeadMarkers)
{
    struct Case {
        // End 0 means the start of the line. Any other value is named as the end, but definitions
        // are expected for 0 and 1 only, so the rows with 2 and -1 get a reference and no
        // definition. An unknown kind such as 5 puts its number into the name.
        int end, kind, width;
        const char* reference;
        // For kind 241 the bar's thickness depends on the width argument. At width 2 it runs from
        // 0.90 to 1.40, half a box unit that is scaled by 2; at width 1 it runs from 0.65 to 1.65,
        // a full unit scaled by 1. Either way the bar comes out one stroke wide.
        const char* definition;
    } cases[] = {
        {0, 19, 2, "url(#_Start-Dimond2_)",
         "<marker id=\"_Start-Dimond2_\" viewBox=\"0 0 3 2\" refX=\"0\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 3 1.25 L 2 2 L 0 1 L 2 0 L 3 0.75 z\" />\n</marker>\n"},
        {1, 20, 3, "url(#_End-Arrow3_)",
         "<marker id=\"_End-Arrow3_\" viewBox=\"0 0 2 1.6\" refX=\"2\" refY=\"0.8\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4.80\" orient=\"auto\">\n"
         "   <path d=\"M 0 0 L 2 0.8 L 0 1.6 z\" />\n</marker>\n"},
        {0, 17, 1, "url(#_Start-Square1_)",
         "<marker id=\"_Start-Square1_\" viewBox=\"0 0 2 2\" refX=\"0\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"2\" markerHeight=\"2\" orient=\"auto\">\n"
         "   <rect x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>\n</marker>\n"},
        {1, 18, 1, "url(#_End-Round1_)",
         "<marker id=\"_End-Round1_\" viewBox=\"0 0 2 2\" refX=\"2\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"2\" markerHeight=\"2\" orient=\"auto\">\n"
         "   <circle cx=\"1\" cy=\"1\" r=\"1\"/>\n</marker>\n"},
        {1, 243, 2, "url(#_End-UpStealth2_)",
         "<marker id=\"_End-UpStealth2_\" viewBox=\"0 0 3 2\" refX=\"3\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 1 0.75 L 1 1.25 L 0 2 L 3 1 z\" />\n</marker>\n"},
        {0, 244, 2, "url(#_Start-LowStealth2_)",
         "<marker id=\"_Start-LowStealth2_\" viewBox=\"0 0 3 2\" refX=\"0\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 2 0.75 L 2 1.25 L 3 2 L 0 1 z\" />\n</marker>\n"},
        {1, 19, 2, "url(#_End-Dimond2_)",
         "<marker id=\"_End-Dimond2_\" viewBox=\"0 0 3 2\" refX=\"3\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 0 1.25 L 1 2 L 3 1 L 1 0 L 0 0.75 z\" />\n</marker>\n"},
        {0, 242, 2, "url(#_Start-Stealth2_)",
         "<marker id=\"_Start-Stealth2_\" viewBox=\"0 0 3 2\" refX=\"0\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 2 1.25 L 3 2 L 0 1 L 3 0 L 2 0.75 z\" />\n</marker>\n"},
        {1, 242, 2, "url(#_End-Stealth2_)",
         "<marker id=\"_End-Stealth2_\" viewBox=\"0 0 3 2\" refX=\"3\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 1 1.25 L 0 2 L 3 1 L 0 0 L 1 0.75 z\" />\n</marker>\n"},
        {0, 243, 2, "url(#_Start-UpStealth2_)",
         "<marker id=\"_Start-UpStealth2_\" viewBox=\"0 0 3 2\" refX=\"0\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 2 1.25 L 2 0.75 L 3 0 L 0 1 z\" />\n</marker>\n"},
        {1, 244, 2, "url(#_End-LowStealth2_)",
         "<marker id=\"_End-LowStealth2_\" viewBox=\"0 0 3 2\" refX=\"3\" refY=\"1\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"6\" markerHeight=\"4\" orient=\"auto\">\n"
         "   <path d=\"M 1 1.25 L 1 0.75 L 0 0 L 3 1 z\" />\n</marker>\n"},
        {0, 241, 2, "url(#_Start-Open2_)",
         "<marker id=\"_Start-Open2_\" viewBox=\"0 0 2 2.31\" refX=\"0\" refY=\"1.15\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"4\" markerHeight=\"4.62\" orient=\"auto\">\n"
         "   <path d=\"M 2 1.40 L 1.30 1.40 L 2 1.93 L 2 2.31 L 0 1.15 L 2 0 L 2 0.38 L 1.30 0.90 L 2 0.90 z\" />\n"
         "</marker>\n"},
        {1, 241, 2, "url(#_End-Open2_)",
         "<marker id=\"_End-Open2_\" viewBox=\"0 0 2 2.31\" refX=\"2\" refY=\"1.15\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"4\" markerHeight=\"4.62\" orient=\"auto\">\n"
         "   <path d=\"M 0 1.40 L 0.70 1.40 L 0 1.93 L 0 2.31 L 2 1.15 L 0 0 L 0 0.38 L 0.70 0.90 L 0 0.90 z\" />\n"
         "</marker>\n"},
        // A negative value is written without decimals.
        {1, 241, 1, "url(#_End-Open1_)",
         "<marker id=\"_End-Open1_\" viewBox=\"0 0 2 2.31\" refX=\"2\" refY=\"1.15\"\n"
         "   markerUnits=\"strokeWidth\" markerWidth=\"2\" markerHeight=\"2.31\" orient=\"auto\">\n"
         "   <path d=\"M 0 1.65 L -1 1.65 L 0 1.56 L 0 2.31 L 2 1.15 L 0 0 L 0 0.75 L -1 0.65 L 0 0.65 z\" />\n"
         "</marker>\n"},
        {0, 5, 5, "url(#_Start-5_)", ""},
        {2, 20, 3, "url(#_End-Arrow3_)", ""},
        {-1, 242, 1, "url(#_End-Stealth1_)", ""},
    };
    // One shape serves all rows, since end, kind and width arrive as arguments and no row changes
    // the shape.
    CFODrawShape* p = Make(CRect(0, 0, 5, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        CString defs(u"<d>");
        EXPECT_EQ(SvgU8(p->GetSvgMarkers(c.end, c.kind, c.width, defs)), c.reference);
        // An empty definition in the table means the string must still hold its marker and nothing
        // else.
        EXPECT_EQ(SvgU8(defs), std::string("<d>") + c.definition);
    }
}

// ---- Pages

std::vector<CString> g_svgMessages;
// Takes the place of the message box, so a reported failure neither blocks the run nor gets lost.
// The returned 1 is the answer given to the caller.
int RecordSvgMessage(const CString& strText, UINT)
{
    g_svgMessages.push_back(strText);
    return 1;
}

// Writing a page touches the user's cache folder, a message box and the program that opens the
// preview. The fixture redirects all three: the cache goes into a temporary folder, and messages
// and open requests go into lists.
class PageSvg : public DrawShapeTest {
protected:
    void SetUp() override
    {
        DrawShapeTest::SetUp();
        const char* cache = std::getenv("XDG_CACHE_HOME");
        m_savedCache = cache ? cache : "";
        // Remembered apart from the text, because an unset variable and an empty one both save as
        // an empty string but must be restored differently.
        m_bHadCache = cache != nullptr;
        ::setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
        g_svgMessages.clear();
        FOGetShapeUIHooks().pfnMessageBox = &RecordSvgMessage;
        // The handler captures this, so it must be removed before the fixture goes away; TearDown
        // does that first. Each request is stored as file, bar, parameters, and one without
        // parameters ends in the bar.
        SetShellOpenHandler([this](const CString& strFile, const CString& strParameters) {
            m_opened.push_back(SvgU8(strFile) + "|" + SvgU8(strParameters));
            return TRUE;
        });
        // This size is what the expected empty document and the preview carry as 200 by 100.
        m_page.SetCanvasSize(CRect(0, 0, 200, 100));
    }
    void TearDown() override
    {
        SetShellOpenHandler(nullptr);
        if (m_bHadCache)
            ::setenv("XDG_CACHE_HOME", m_savedCache.c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        for (CFODrawShape* p : m_owned)
            p->Release();
        DrawShapeTest::TearDown();
    }
    template <class T = CFODrawShape>
    T* Add(const CRect& rc)
    {
        auto* p = new T;
        MakeRect(*p, rc);
        // This reference is for m_owned and is dropped in TearDown. The page's list receives the
        // shape separately through AddRefAppend.
        p->AddRef();
        m_owned.push_back(p);
        p->SetModel(&m_page);
        m_page.GetShapeList()->AddRefAppend(p);
        return p;
    }
    std::string Preview() const { return m_dir / "cache/Corvane Software/SvgPreview/SVG_Preview.html"; }
    // Returns the permission bits without the file type, or -1 when the path does not exist, so
    // the same helper also checks that no file was made.
    static int Mode(const std::string& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
    }
    // Output is discarded and the raw status of the shell is returned; callers rely on nothing but
    // 0 meaning success. Paths inside the command must be quoted by the caller.
    static int Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

    TempFolder m_dir;
    CFODataModel m_page;
    std::vector<CFODrawShape*> m_owned;
    std::vector<std::string> m_opened;
    std::string m_savedCache;
    bool m_bHadCache = false;
};

// The text has no newline after the closing tag. Shapes belong directly before the final
// "\n</svg>", which is where a later test inserts them.
const char kSvgEmptyPage[] =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.0//EN\" \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\">\n"
    "<!-- Generated by Pellarion v1.0 -->\n"
    "\n"
    "<svg width=\"200\" height=\"100\" shape-rendering=\"geometricPrecision\" "
    "xmlns:a=\"http://ns.adobe.com/AdobeSVGViewerExtensions/3.0/\">\n"
    "\n</svg>";

TEST_F(PageSvg, EmptyPageAndItsPrivatePreview)
{
    // The folder name holds a space and an ampersand to exercise both escapes in the preview: the
    // space becomes %20 as in a URL and the ampersand becomes &amp; as in HTML.
    const std::string folder = m_dir / "a b&c";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/page.svg";
    EXPECT_EQ(SvgU8(m_page.GetSvgDocumentText()), kSvgEmptyPage);
    CString strError;
    ASSERT_TRUE(m_page.WriteSvgDocument(CString::FromUtf8(path), &strError)) << SvgU8(strError);
    EXPECT_EQ(ReadText(path), kSvgEmptyPage);
    EXPECT_TRUE(g_svgMessages.empty());
    EXPECT_EQ(ReadText(Preview()),
              "<EMBED SRC=\"file://" + m_dir.path() + "/a%20b&amp;c/page.svg\" WIDTH=\"200\" HEIGHT=\"100\">");
    // The preview names a file of the user, so the file and its folder must be open to the owner
    // alone, whatever default permissions apply.
    EXPECT_EQ(Mode(Preview()), 0600);
    EXPECT_EQ(Mode(m_dir / "cache/Corvane Software/SvgPreview"), 0700);
    // Exactly one open request, for the preview page rather than the SVG file, and with no
    // parameters after the bar.
    EXPECT_EQ(m_opened, std::vector<std::string>{Preview() + "|"});

    // A page size in fractions is rounded, halves away from zero; the file is replaced whole.
    const double w = 10.5, h = 20.4;
    // The width 10.5 becomes 11 and the height 20.4 becomes 20, in the document as well as in the
    // preview.
    m_page.SetPageExtents(&w, &h);
    ASSERT_TRUE(m_page.WriteSvgDocument(CString::FromUtf8(path)));
    EXPECT_NE(ReadText(path).find("<svg width=\"11\" height=\"20\" "), std::string::npos);
    EXPECT_NE(ReadText(Preview()).find("WIDTH=\"11\" HEIGHT=\"20\">"), std::string::npos);
}

// The text checks come first and need no tools. The rest hands the file to an XML parser and a
// renderer, so it tests what a reader makes of the document and not just its wording.
TEST_F(PageSvg, DocumentPassesXmllintAndRendersItsFills)
{
    CFODrawShape* pRed = Add(CRect(10, 10, 90, 60));
    ASSERT_TRUE(pRed->SetPropColor(P_ID_BK_COLOR, RGB(255, 0, 0)));
    CFODrawShape* pHatch = Add(CRect(110, 10, 190, 60));
    // Type 7 lies among the types that take the pattern colour, so this shape is expected to
    // render as plain blue.
    ASSERT_TRUE(pHatch->SetPropInt(P_ID_BURSHTYPE, 7));
    ASSERT_TRUE(pHatch->SetPropColor(P_ID_PATTERNCOLOR, RGB(0, 0, 255)));
    CFODrawShape* pDashed = Add(CRect(20, 70, 180, 90));
    pDashed->SetPropInt(P_ID_PEN_STYLE, 3);
    pDashed->SetPropInt(P_ID_LINE_WIDTH, 2);
    // It is added last and spans nearly the whole page. If it were filled, it would cover the red
    // and the blue shape as well.
    Add<SvgOpenShape>(CRect(5, 5, 195, 95));
    // A null entry in the list must be skipped without harming the document.
    m_page.GetShapeList()->Append(nullptr);
    const std::string path = m_dir / "page.svg";
    ASSERT_TRUE(m_page.WriteSvgDocument(CString::FromUtf8(path)));
    const std::string text = ReadText(path);
    // The XML declaration is 21 characters long and has to be the very first thing in the file, or
    // a parser rejects it.
    EXPECT_EQ(text.compare(0, 21, "<?xml version=\"1.0\"?>"), 0);
    EXPECT_EQ(text.find('\r'), std::string::npos);

    // Where a tool is absent the test is marked as skipped at this point, after the checks above
    // have already counted.
    if (Run("command -v xmllint") != 0 || Run("command -v rsvg-convert") != 0)
        GTEST_SKIP() << "xmllint or rsvg-convert is not installed";
    EXPECT_EQ(Run("xmllint --noout '" + path + "'"), 0);
    const std::string png = m_dir / "page.png";
    // The white background makes unpainted parts compare as white instead of transparent.
    ASSERT_EQ(Run("rsvg-convert -b white -o '" + png + "' '" + path + "'"), 0);
    QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(200, 100));
    // This format has no transparency, so pixel values can be compared directly with qRgb.
    image = image.convertToFormat(QImage::Format_RGB32);
    // The two points are the centres of the red and the blue rectangle, well away from outlines
    // and their smoothing.
    EXPECT_EQ(image.pixel(50, 35), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(150, 35), qRgb(0, 0, 255));
    // The open shape is not filled: the page shows through inside it.
    EXPECT_EQ(image.pixel(100, 65), qRgb(255, 255, 255));

    // The definitions a shape offers are well-formed in a document of their own.
    CString defs;
    pHatch->GetSvgPattern(defs);
    for (int kind : {17, 18, 19, 20, 241, 242, 243, 244})
        for (int end : {0, 1})
            pRed->GetSvgMarkers(end, kind, 3, defs);
    const std::string defsPath = m_dir / "defs.svg";
    // The definitions are loose fragments, and a document needs a single root, so they are wrapped
    // in one before parsing.
    WriteText(defsPath, "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs>" + SvgU8(defs) + "</defs></svg>");
    EXPECT_EQ(Run("xmllint --noout '" + defsPath + "'"), 0);
}

// A shape whose text carries a character of the common CJK block.
class SvgCaptionShape : public CFODrawShape {
public:
    // U+4E2D must come out as the three bytes E4 B8 AD, which the next test looks for; a writer
    // using another encoding would fail there.
    void GetSvgElement(CString& strSvg) override { strSvg += u"\n<text>\u4e2d</text>\n"; }
};

TEST_F(PageSvg, ShapesFollowInOrderAndARelativeFileIsNamedInFull)
{
    CFODrawShape* pFirst = Add(CRect(10, 10, 20, 20));
    // The null entry sits between two shapes, so the second one shows that the walk goes on after
    // it.
    m_page.GetShapeList()->Append(nullptr);
    Add<SvgCaptionShape>(CRect(30, 10, 40, 20));
    CString strFirst;
    pFirst->GetSvgElement(strFirst);
    std::string expected = kSvgEmptyPage;
    // The insertion point is found by counting back over the closing tag, which places the shapes
    // in list order between the header and the end.
    expected.insert(expected.size() - std::string("\n</svg>").size(),
                    SvgU8(strFirst) + "\n<text>\xe4\xb8\xad</text>\n");

    // A bare file name lands in the current folder; the preview names it in full.
    struct Cwd {
        // The old folder is read when cwd is created, before the change below, and the destructor
        // goes back to it even when an assertion leaves the test early.
        std::string old = std::filesystem::current_path().string();
        ~Cwd() { std::filesystem::current_path(old); }
    } cwd;
    std::filesystem::current_path(m_dir.path());
    ASSERT_TRUE(m_page.WriteSvgDocument(CString(u"page.svg")));
    EXPECT_EQ(ReadText(m_dir / "page.svg"), expected);
    EXPECT_EQ(ReadText(Preview()), "<EMBED SRC=\"file://" + m_dir.path() + "/page.svg\" WIDTH=\"200\" HEIGHT=\"100\">");
}

TEST_F(PageSvg, AFailedWriteIsReportedAndOpensNoPreview)
{
    WriteText(m_dir / "plain", "x");
    // Three ways to fail for any user: a parent that is an ordinary file, a parent that does not
    // exist, and an empty path.
    std::vector<std::string> paths = {m_dir / "plain/page.svg", m_dir / "missing/page.svg", ""};
    const std::string readOnly = m_dir / "ro";
    // Mode 0500 lets the folder be read and entered but not written to.
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0500), 0);
    if (::geteuid() != 0)  // the superuser writes into any folder
        paths.push_back(readOnly + "/page.svg");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        g_svgMessages.clear();
        CString strError;
        EXPECT_FALSE(m_page.WriteSvgDocument(CString::FromUtf8(path), &strError));
        ASSERT_EQ(g_svgMessages.size(), 1u);
        // The message shown and the text handed back to the caller must be the same, and there
        // must be just one message.
        EXPECT_EQ(g_svgMessages[0], strError);
        // The path is quoted in the report as given, so an empty path leaves nothing before the
        // colon. The reason after the colon is not checked, as it differs from case to case.
        EXPECT_NE(SvgU8(strError).find("Cannot write the SVG file " + path + ": "), std::string::npos)
            << SvgU8(strError);
        // The list is not cleared between rows, so an open request from any earlier row would also
        // show up here.
        EXPECT_TRUE(m_opened.empty());
        EXPECT_EQ(Mode(Preview()), -1);
    }
    ::chmod(readOnly.c_str(), 0700);
}

// The file is written and kept when its preview cannot be: the report names the preview meant,
// and nothing is opened.
TEST_F(PageSvg, APreviewThatCannotBeWrittenIsReportedAndTheFileStays)
{
    // An ordinary file takes the place of the cache folder, so no folder for the preview can be
    // created below it.
    WriteText(m_dir / "plain", "x");
    const struct {
        const char* cache;  // XDG_CACHE_HOME; HOME is relative, so no other cache is found
        std::string preview;
    } cases[] = {
        {"plain", m_dir / "plain/Corvane Software/SvgPreview/SVG_Preview.html"},
        {nullptr, "SVG_Preview.html"},
    };
    const ScopedEnv home("HOME", "relative");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preview);
        if (c.cache)
            ::setenv("XDG_CACHE_HOME", (m_dir / c.cache).c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
        g_svgMessages.clear();
        const std::string path = m_dir / "page.svg";
        CString strError;
        // The call succeeds because the SVG file itself was written, yet the error text is filled
        // in. A caller cannot take a non-empty text as a sign that the file is missing.
        EXPECT_TRUE(m_page.WriteSvgDocument(CString::FromUtf8(path), &strError));
        EXPECT_EQ(ReadText(path), kSvgEmptyPage);
        ASSERT_EQ(g_svgMessages.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message and leaves the reason after it open.
        EXPECT_EQ(SvgU8(strError).rfind("Cannot write the SVG preview " + c.preview + ": ", 0), 0u)
            << SvgU8(strError);
        EXPECT_TRUE(m_opened.empty());
    }
}

// ---- The page bitmap

// A page that records which form properties it announced.
class SvgAnnouncingPage : public CFODataModel {
public:
    // Records the id in order of arrival, which lets the test see that properties were switched
    // and switched back.
    void OnFormPropertyChanged(const int* pnPropId, CFOBaseProperties*) override { m_announced.push_back(*pnPropId); }
    std::vector<int> m_announced;
};

// A shape that paints its rectangle and notes what the page and kit showed while it drew.
class SvgNotingShape : public CFODrawShape {
public:
    void OnDraw(CDC* pDC) override
    {
        const CRect rc = GetNormalRect();
        pDC->FillSolidRect(&rc, RGB(0, 160, 0));
        auto* pPage = static_cast<CFODataModel*>(m_pPage);
        // Both start as TRUE, so a property that could not be read would show up as on and fail
        // the expected FALSE.
        BOOL bGrid = TRUE, bMargin = TRUE;
        pPage->GetModelPropBool(bGrid, P_ID_FORM_GRID);
        pPage->GetModelPropBool(bMargin, P_ID_FORM_MARGIN);
        // One row per drawing call: grid, margin, display option, page option and the global flag
        // for bitmap output. The number of rows therefore also tells how often the shape was
        // drawn.
        seen.push_back({bGrid, bMargin, pPage->GetDisplayOptionA(), pPage->GetPageOptionA(),
                        FOGetGlobalResources().m_bRenderToBitmap});
    }
    // Set by the test, since the drawing code needs the page as a CFODataModel to ask for its
    // properties.
    CFODataModel* m_pPage = nullptr;
    std::vector<std::vector<int>> seen;
};

TEST_F(PageSvg, BitmapDrawsAsOnPaperStretchedAndRestoresThePage)
{
    SvgAnnouncingPage page;
    page.SetCanvasSize(CRect(0, 0, 100, 50));
    // Both start as FALSE so that the assertions prove the page has grid and margin switched on;
    // otherwise switching them off while drawing would show nothing.
    BOOL bGrid = FALSE, bMargin = FALSE;
    ASSERT_TRUE(page.GetModelPropBool(bGrid, P_ID_FORM_GRID));
    ASSERT_TRUE(page.GetModelPropBool(bMargin, P_ID_FORM_MARGIN));
    ASSERT_TRUE(bGrid && bMargin);
    auto* pShape = new SvgNotingShape;
    MakeRect(*pShape, CRect(20, 10, 60, 40));
    pShape->m_pPage = &page;
    pShape->SetModel(&page);
    page.GetShapeList()->AddRefAppend(pShape);
    auto* pHidden = new SvgNotingShape;
    MakeRect(*pHidden, CRect(0, 0, 100, 50));
    pHidden->m_pPage = &page;
    // The hidden shape covers the whole canvas. It must not be drawn, which its empty list of rows
    // confirms.
    const BOOL bHide = FALSE;
    pHidden->SetVisible(&bHide);
    page.GetShapeList()->AddRefAppend(pHidden);
    const int nOptionA = page.GetDisplayOptionA(), nPorts = page.GetPageOptionA();

    struct Case {
        // The page area drawn is 110 by 60, the canvas of 100 by 50 and a band of 10. A bitmap of
        // 110 by 60 shows it unscaled. One of 220 by 30 doubles x and halves y, so the point 80,12
        // shows page point 40,24 inside the shape, and 215,28 lies in the band.
        int cx, cy;
        CPoint inside, band;
    } cases[] = {{110, 60, CPoint(40, 25), CPoint(105, 55)}, {220, 30, CPoint(80, 12), CPoint(215, 28)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cx);
        page.m_announced.clear();
        pShape->seen.clear();
        CBitmap bitmap;
        ASSERT_TRUE(page.RenderToBitmap(&bitmap, c.cx, c.cy, RGB(0, 0, 255)));
        BITMAP bm{};
        bitmap.GetBitmap(&bm);
        EXPECT_EQ(bm.bmWidth, c.cx);
        EXPECT_EQ(bm.bmHeight, c.cy);
        CImageDC screen(1, 1);
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        // The bitmap must be selected into a device context before its pixels can be read, and
        // taken out again before it is destroyed, so the old one is kept.
        CBitmap* pOld = memory.SelectObject(&bitmap);
        EXPECT_EQ(memory.GetPixel(c.inside.x, c.inside.y), RGB(0, 160, 0));
        EXPECT_EQ(memory.GetPixel(c.band.x, c.band.y), RGB(0, 0, 255));
        memory.SelectObject(pOld);

        // Drawn once, with grid and margin off, both options at 0 and the bitmap flag on.
        EXPECT_EQ(pShape->seen, (std::vector<std::vector<int>>{{FALSE, FALSE, 0, 0, TRUE}}));
        EXPECT_TRUE(pHidden->seen.empty());
        // Each property is announced twice, first when switched off and then when restored, with
        // the grid before the margin both times.
        const std::vector<int> announced{P_ID_FORM_GRID, P_ID_FORM_MARGIN, P_ID_FORM_GRID, P_ID_FORM_MARGIN};
        EXPECT_EQ(page.m_announced, announced);
        // Reset to FALSE so that values left from the check before the loop cannot pass for
        // restored ones.
        bGrid = bMargin = FALSE;
        page.GetModelPropBool(bGrid, P_ID_FORM_GRID);
        page.GetModelPropBool(bMargin, P_ID_FORM_MARGIN);
        EXPECT_TRUE(bGrid && bMargin);
        EXPECT_EQ(page.GetDisplayOptionA(), nOptionA);
        EXPECT_EQ(page.GetPageOptionA(), nPorts);
        EXPECT_FALSE(FOGetGlobalResources().m_bRenderToBitmap);
        EXPECT_EQ(CRect(page.GetCollectRect()), CRect(0, 0, 110, 60));
    }
    CBitmap none;
    // A bitmap with a side of 0 is refused.
    EXPECT_FALSE(page.RenderToBitmap(&none, 0, 10, RGB(0, 0, 0)));
    const double zero = 0;
    page.SetPageExtents(&zero, nullptr);
    // The bitmap size is valid here, so the refusal comes from the page width of 0.
    EXPECT_FALSE(page.RenderToBitmap(&none, 10, 10, RGB(0, 0, 0)));
}

// A page read with a canvas at the end of the coordinates still gets its thumbnail: the band
// around it stops at the largest coordinate.
TEST_F(PageSvg, BitmapOfACanvasAtTheEndOfTheCoordinates)
{
    // The width is far beyond the largest int, 2147483647. The height still fits, but with 10
    // added it would be 3 too large. Both sides of the area must stop at 2147483647 instead of
    // wrapping to a negative number.
    const double w = 1e12, h = 2147483640.0;
    m_page.SetPageExtents(&w, &h);
    Add(CRect(0, 0, 1000, 1000));
    CBitmap bitmap;
    ASSERT_TRUE(m_page.RenderToBitmap(&bitmap, 20, 10, RGB(0, 0, 255)));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(CRect(m_page.GetCollectRect()), CRect(0, 0, 2147483647, 2147483647));
}

}  // namespace
