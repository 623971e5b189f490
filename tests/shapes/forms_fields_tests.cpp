// Number, button, drop-menu, calculator, spin, password, masked, post-number and date fields and
// the month calendar: formatted texts, minimum sizes, the editors they ask for, records and
// their cuts, date reading and the dividers of the three-section date field.
#include "exception.h"
#include "file.h"
#include "forms/foformedits.h"
#include "forms/foyueobj.h"
#include "forms_support.h"
#include "shape/foinplacebutton.h"
#include "geometry/fomatrix.h"
#include "imagelist.h"
#include "page/fofactory.h"
#include "property/foregistry.h"
#include "uiscript.h"
#include "wnd.h"
#include "../support/scoped_restore.h"
#include "../support/tempfolder.h"
#include "../support/decimal_comma_locale.h"
#include "controls.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

// A namespace of its own: the test files are compiled together in batches.
namespace form_fields {

// Owns one reference to a shape and gives it up through ShapeReleaser instead of calling delete.
// AddRef must therefore have been called on the raw shape by the time the Ptr goes out of scope,
// which is why an AddRef stands beside every place here that wraps a new or copied shape.
template <class T>
using Ptr = std::unique_ptr<T, ShapeReleaser>;

// Builds a placed shape that is ready for a test: the reference is taken first, then Create gives
// it its rectangle and an empty CString, and the Ptr takes over that one reference. The default
// rectangle is 200 wide and 30 high, above the 60 x 24 to which several fields grow.
template <class T>
Ptr<T> Make(const CRect& rc = CRect(10, 10, 210, 40))
{
    auto* p = new T;
    p->AddRef();
    p->Create(rc, CString());
    return Ptr<T>(p);
}

struct DrawnText {
    CString strText;
    CRect rc;
};

// Records the texts a field draws as labels, with their rectangles.
template <class T>
class Captured : public T {
public:
    // Grows with each drawing and is not cleared in between, so a test that draws the same shape
    // twice finds the second drawing's texts behind the first's.
    std::vector<DrawnText> texts;
    // Records instead of drawing: the base class is not called, so a captured field leaves no
    // label ink in the image and a pixel test on it sees fills and frames only. A null rectangle
    // is recorded as an empty one.
    void DrawLabelText(CDC*, const CString& strText, CRect* pRect, UINT) override
    {
        texts.push_back({strText, pRect ? *pRect : CRect()});
    }
    // Reads the third point of an anchor family. TrackAnchor moves this point while GetAnchorPoint
    // keeps its value, so a test can tell tracking from a real move.
    CPoint TrackPoint(int nFamily) const { return this->m_anchors[nFamily][2]; }
};

// Edit boxes also lay their text out in lines.
template <class T>
class CapturedEdit : public Captured<T> {
public:
    // The same recording for text laid out in lines. Both overrides feed one list, so its order is
    // the order of drawing, whichever of the two calls the field uses.
    void LayoutTextLines(CDC*, const CString& strText, const CRect& rect, const COLORREF*, UINT) override
    {
        // The base is a template that depends on T, so the member is found only through this->.
        this->texts.push_back({strText, rect});
    }
};

// Picks the recorder by the field's base class. The branch not taken is discarded at compile time,
// which lets the auto return type differ between edit boxes and other shapes; with a plain if the
// two return types would conflict.
template <class T>
auto MakeCaptured(const CRect& rc = CRect(10, 10, 210, 40))
{
    if constexpr (std::is_base_of_v<CFOEditBoxShape, T>)
        return Make<CapturedEdit<T>>(rc);
    else
        return Make<Captured<T>>(rc);
}

// Normalizes the rectangle first, so the expected values can be written as left, top, right,
// bottom whichever way round the shape holds its edges.
CRect Bounds(CFODrawShape* p)
{
    CRect rc = p->GetNormalBoundRect();
    rc.NormalizeRect();
    return rc;
}

// ---- A stand-in for the window layer's editors: it records what the fields ask of it.

struct EditorLog {
    std::string strClass;
    DWORD dwStyle = 0;
    UINT nId = 0;
    int nFormatCalls = 0;
    // The counters start at 0 and these values at -1, so "was not told" can be told apart from a
    // real 0, such as a field with no decimals or one that forbids the minus sign.
    int nDecimals = -1;
    int nAllowNegative = -1;
    // 0 is a proper bound, so the call counter and not the two values shows whether a range
    // arrived at all.
    int nMin = 0, nMax = 0, nRangeCalls = 0;
    CString strMask, strPrompt;
    int nMaskLength = -1;
    double dCalculator = -1.0;
    // Serves as the text buffer of the open editor: SetEditText writes it and GetEditText reads
    // it. A test can read what a field put into the editor or plant what a user would have typed.
    CString strText;
    std::vector<std::string> offered;  // every class asked for, in order
};
EditorLog g_log;
const char* g_pszKnown = nullptr;  // the one class the stand-in makes besides the plain editor

// An editor without a window: Create just notes style and id and reports success. All its state
// lives in g_log, so the test can inspect it without holding the editor itself.
class FakeEditor : public CFOInplaceControl {
public:
    using CFOInplaceControl::CFOInplaceControl;
    BOOL Create(CWnd*, DWORD dwStyle, const CRect&, UINT nId) override
    {
        g_log.dwStyle = dwStyle;
        g_log.nId = nId;
        return TRUE;
    }
    void GetEditText(CString& strText) override { strText = g_log.strText; }
    void SetEditText(const CString& strText) override { g_log.strText = strText; }
    // The first argument, the value, is dropped; the tests compare the number of decimals, the
    // minus permission and how often the call came.
    void SetNumberFormat(double, int nDecimals, int nAllowNegative) override
    {
        ++g_log.nFormatCalls;
        g_log.nDecimals = nDecimals;
        g_log.nAllowNegative = nAllowNegative;
    }
    void SetRange(int nMin, int nMax) override
    {
        ++g_log.nRangeCalls;
        g_log.nMin = nMin;
        g_log.nMax = nMax;
    }
    void SetMask(const CString& strMask, const CString& strPrompt, int nLength) override
    {
        g_log.strMask = strMask;
        g_log.strPrompt = strPrompt;
        g_log.nMaskLength = nLength;
    }
    BOOL OpenCalculator(double dValue) override
    {
        g_log.dCalculator = dValue;
        return TRUE;
    }
};

// Answers the field's request for an editor by class name. A null answer for an unknown name makes
// the field ask again for the plain "CFOInplaceEdit", so a number field that finds no editor of
// its own leaves two entries in g_log.offered.
CFOInplaceControl* MakeFakeEditor(const char* pszClass, CFODrawShape* pShape)
{
    // Logged before the name is judged, so that refused classes show up too; strClass below is set
    // just for the class that was made.
    g_log.offered.push_back(pszClass);
    // Copied into a std::string so that the comparisons look at the characters; comparing two
    // const char pointers would compare addresses.
    const std::string strClass(pszClass);
    if (strClass != "CFOInplaceEdit" && !(g_pszKnown && strClass == g_pszKnown))
        return nullptr;
    g_log.strClass = strClass;
    return new FakeEditor(pShape);
}

// A scope guard that puts MakeFakeEditor into the shape library's editor hook. It must stand
// before BeginInplaceEdit, and the tests call EndInplaceEdit while it is still alive, so an edit
// begins and ends under the same hook.
class FakeEditors {
public:
    explicit FakeEditors(const char* pszKnown = nullptr)
    {
        g_log = EditorLog();
        g_pszKnown = pszKnown;
        m_pOld = FOGetShapeUIHooks().pfnCreateInplaceControl;
        FOGetShapeUIHooks().pfnCreateInplaceControl = &MakeFakeEditor;
    }
    ~FakeEditors() { FOGetShapeUIHooks().pfnCreateInplaceControl = m_pOld; }

private:
    CFOInplaceControl* (*m_pOld)(const char*, CFODrawShape*);
};

// ---- Records

std::vector<BYTE> Store(CFODrawShape* pShape) { return StoreFormShape(pShape); }

template <class T>
Ptr<T> Load(const std::vector<BYTE>& bytes)
{
    return LoadFormShape<T>(bytes);
}

// Turns each pair of hex digits into one byte; a single digit left over at the end is ignored. The
// calls pass several literals side by side, which the compiler joins, so each literal can show one
// field: "03000000" is the int 3, low byte first.
std::vector<BYTE> FromHex(const std::string& hex)
{
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The last n bytes of a record, where a derived class writes its own fields behind those of its
// bases. n must not exceed the size of the record.
std::vector<BYTE> Tail(const std::vector<BYTE>& bytes, std::size_t n)
{
    return std::vector<BYTE>(bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end());
}

// The record of the shape at its draw-shape format written back as nFormat; the random key
// marks where the format stands.
std::vector<BYTE> WithFormat(std::vector<BYTE> bytes, BYTE nFormat)
{
    // The bytes are 29 (0x1D) as a four-byte int followed by the key 0xA1B2C3D4, low byte first.
    // The record must come from a shape that was given exactly this key with SetShapeKey,
    // otherwise the search finds nothing.
    const std::vector<BYTE> mark = FromHex("1D000000D4C3B2A1");
    auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
    // EXPECT_NE reports the failure but lets the function run on, so the following test is still
    // needed to keep the write off the end of the vector. Replacing the first byte is enough,
    // because the other three of the format are zero.
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end())
        *at = nFormat;
    return bytes;
}

// Stores the shape and reads back every proper prefix of the record, from the empty one up to one
// byte short. Each must end in a CArchiveException; a field read without noticing the end of the
// data would let its cut pass. The work grows with the square of the record length.
template <class T>
void ExpectEveryCutFails(CFODrawShape* pShape)
{
    const std::vector<BYTE> bytes = Store(pShape);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Load<T>(cut), CArchiveException) << "cut at " << n << " of " << bytes.size();
    }
}

// A fixed "today" for everything that asks the date clock, so expected texts and pictures do not
// depend on the day of the run.
COleDateTime March7() { return COleDateTime(2024, 3, 7, 9, 30, 0); }

// Must be constructed before the shapes of a test, since a new date field or calendar takes
// today's date as it is made. The destructor takes March7 out of the clock again.
class DateClock {
public:
    DateClock() { FOSetDateClock(&March7); }
    ~DateClock() { FOSetDateClock(nullptr); }
};


// ---- Number field

TEST(FormNumberEdit, FormatsTheValueText)
{
    // Each row holds the whole format, the text and the expected result. For -1234567.891 with
    // grouping and "$", the value is rounded to 1234567.89, grouped to 1,234,567.89, and the sign
    // goes before the symbol. A symbol of one space adds nothing in front, and whatever reads as
    // zero gives an empty text.
    struct Case {
        int nDecimals;
        int bGroup;
        const char16_t* pszSymbol;
        int bPercent;
        const char16_t* pszValue;
        const char16_t* pszShown;
    };
    // Expected digits as python3 gives them: format(-1234567.891, ",.2f") is "-1,234,567.89".
    const Case cases[] = {
        {2, 0, u"", 0, u"1234.5", u"1234.50"},
        {2, 0, u"", 0, u"12abc", u"12.00"},
        {2, 1, u"$", 0, u"-1234567.891", u"-$1,234,567.89"},
        {2, 1, u"$", 0, u"999", u"$999.00"},
        {2, 1, u" ", 0, u"1234", u"1,234.00"},
        {2, 0, u"EUR ", 0, u"-12", u"-EUR 12.00"},
        {0, 0, u"", 0, u"12.25", u"12"},
        // The percentage is taken of the value, then cut to two decimals.
        {2, 0, u"", 1, u"0.1234", u"12.34%"},
        // Correctly grouped digits are one number; a broken group ends it.
        {2, 0, u"", 0, u"1,234.50", u"1234.50"},
        {2, 0, u"", 0, u"1,23", u"1.00"},
        {2, 0, u"", 0, u"0", u""},
        {2, 0, u"", 0, u"0.000", u""},
        {2, 0, u"", 0, u"", u""},
        {2, 0, u"", 0, u"abc", u""},
    };
    // One shape serves all rows, so every row has to set all four format members; one left out
    // would carry over from the row before.
    auto shape = Make<CFONumberEditShape>();
    for (const Case& c : cases) {
        shape->m_nDecimals = c.nDecimals;
        shape->m_bGroupDigits = c.bGroup;
        shape->m_strSymbol = c.pszSymbol;
        shape->m_bPercent = c.bPercent;
        EXPECT_EQ(shape->GetFormattedText(c.pszValue), CString(c.pszShown)) << CString(c.pszValue).ToUtf8();
    }
}

TEST(FormNumberEdit, FlatLookFormatsAndGrowsWhileTheThreeDLookDrawsTheRawText)
{
    // The box is 40 x 10, below the smallest size of 60 x 24. The flat look widens it to 10 + 60 =
    // 70 and 10 + 24 = 34 at its far edges and formats the number; the 3-D look leaves both size
    // and text alone.
    for (const BOOL bFlat : {TRUE, FALSE}) {
        auto shape = MakeCaptured<CFONumberEditShape>(CRect(10, 10, 50, 20));
        shape->SetPropBool(P_ID_FLAT, bFlat);
        shape->SetValueText(u"1234.5");
        CImageDC dc(120, 60);
        shape->OnDraw(&dc);
        // An ASSERT, because the next line indexes the list; going on with an empty list would
        // read past its end.
        ASSERT_EQ(shape->texts.size(), 1u) << bFlat;
        EXPECT_EQ(shape->texts[0].strText, CString(bFlat ? u"1234.50" : u"1234.5"));
        EXPECT_EQ(Bounds(shape.get()), bFlat ? CRect(10, 10, 70, 34) : CRect(10, 10, 50, 20));
    }
    // A new field reads "Text" as 0 and shows an empty box.
    auto fresh = MakeCaptured<CFONumberEditShape>();
    // The default value "Text" has no leading digits and so counts as 0, and zero is formatted as
    // an empty text, for which no draw call is made at all.
    fresh->SetPropBool(P_ID_FLAT, TRUE);
    CImageDC dc(240, 60);
    fresh->OnDraw(&dc);
    EXPECT_TRUE(fresh->texts.empty());
}

TEST(FormNumberEdit, AsksForTheNumberEditorWithItsFormat)
{
    // One line whatever the line mode; left (the field's own default), right, else centred.
    struct Case {
        int nHorz;
        BOOL bMultiLine;
        DWORD dwAlign;
    };
    const Case cases[] = {
        {2, FALSE, ES_RIGHT}, {0, FALSE, ES_LEFT}, {0, TRUE, ES_LEFT}, {1, FALSE, ES_CENTER}, {3, FALSE, ES_CENTER},
    };
    // Every row gets a new guard, canvas and shape, so the logged list and counters describe a
    // single edit. The exact lists and counts below depend on that.
    for (const Case& c : cases) {
        FakeEditors editors;
        RecordingCanvas canvas;
        auto shape = Make<CFONumberEditShape>();
        shape->m_nDecimals = 3;
        shape->m_bAllowNegative = 0;
        shape->SetPropInt(P_ID_TEXT_HORZ, c.nHorz);
        shape->SetPropBool(P_ID_TEXT_MULTILINE, c.bMultiLine);
        ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
        // No number editor yet: the plain one stands in and still hears the format.
        EXPECT_EQ(g_log.offered, (std::vector<std::string>{"CFONumberInplaceEdit", "CFOInplaceEdit"}));
        EXPECT_EQ(g_log.nId, FO_ID_NUMBER_EDITOR);
        EXPECT_EQ(g_log.dwStyle, WS_CHILD | WS_CLIPSIBLINGS | c.dwAlign) << c.nHorz << c.bMultiLine;
        // The format must arrive although the plain editor was given: the field sends it to
        // whichever editor it received, without looking at the class.
        EXPECT_EQ(g_log.nFormatCalls, 1);
        EXPECT_EQ(g_log.nDecimals, 3);
        EXPECT_EQ(g_log.nAllowNegative, 0);
        // The editor gets the raw value text, not the formatted one, which would be empty for
        // "Text".
        EXPECT_EQ(g_log.strText, CString(u"Text"));
        shape->EndInplaceEdit();
    }
}



// The shown number keeps its '.' in a decimal-comma locale (the programs run in the user's
// locale), the percentage too.
TEST(FormNumberEdit, FormatsWithADecimalPointUnderADecimalCommaLocale)
{
    // Has to stay alive through all the formatting below, as the locale counts at the moment of
    // the conversion. Where no suitable locale is installed the test is skipped, since it would
    // prove nothing.
    const ScopedDecimalCommaLocale comma;
    if (!comma.IsSet())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    struct Case {
        int bGroup;
        const char16_t* pszSymbol;
        int bPercent;
        const char16_t* pszValue;
        const char16_t* pszShown;
    };
    // The percentage form leaves out grouping and symbol even when both are set: -12345.6 times
    // 100 gives "-1234560.00%" without "$" or commas. 1e400 is beyond the range of a double,
    // becomes infinity and is shown as "inf%".
    const Case cases[] = {
        {0, u"", 0, u"1234.5", u"1234.50"},
        {1, u"$", 0, u"-1234567.891", u"-$1,234,567.89"},
        {0, u"", 1, u"0.1234", u"12.34%"},
        {1, u"$", 1, u"-12345.6", u"-1234560.00%"},
        {0, u"", 1, u"1e400", u"inf%"},
    };
    auto shape = Make<CFONumberEditShape>();
    for (const Case& c : cases) {
        shape->m_bGroupDigits = c.bGroup;
        shape->m_strSymbol = c.pszSymbol;
        shape->m_bPercent = c.bPercent;
        EXPECT_EQ(shape->GetFormattedText(c.pszValue), CString(c.pszShown)) << CString(c.pszValue).ToUtf8();
    }
}

TEST(FormNumberEdit, CopiesTakeTheFormatMembers)
{
    // Grouping and percent are 0 in a new field, so a copy that missed one of them would show it.
    // Both ways of copying, Copy and assignment, must carry all six members.
    auto shape = Make<CFONumberEditShape>();
    shape->m_chReserved = u'Z';
    shape->m_bGroupDigits = 1;
    shape->m_bPercent = 1;
    shape->m_strSymbol = u"$";
    shape->m_nDecimals = 4;
    shape->m_bAllowNegative = 0;
    // Copy returns a raw pointer of the base type; the Ptr takes it and the AddRef on the next
    // line supplies the reference that the Ptr will later release.
    Ptr<CFONumberEditShape> copy(static_cast<CFONumberEditShape*>(shape->Copy()));
    copy->AddRef();
    auto assigned = Make<CFONumberEditShape>();
    *assigned = *shape;
    for (CFONumberEditShape* p : {copy.get(), assigned.get()}) {
        EXPECT_EQ(p->m_chReserved, u'Z');
        EXPECT_EQ(p->m_bGroupDigits, 1);
        EXPECT_EQ(p->m_bPercent, 1);
        EXPECT_EQ(p->m_strSymbol, CString(u"$"));
        EXPECT_EQ(p->m_nDecimals, 4);
        EXPECT_EQ(p->m_bAllowNegative, 0);
    }
}

// Records the colour of the drawn value and where the open editor is laid.
class ColourCapturedNumberEdit : public CFONumberEditShape {
public:
    std::vector<COLORREF> colours;
    std::vector<CRect> editors;
    // Takes the place of the text drawing and keeps just the colour. A missing colour pointer is
    // kept as CLR_INVALID, which cannot be mistaken for black, the expected default.
    void LayoutTextLines(CDC*, const CString&, const CRect&, const COLORREF* pcrText, UINT) override
    {
        colours.push_back(pcrText ? *pcrText : CLR_INVALID);
    }
    void DrawInplaceControl(CDC*, const CRect& rect) override { editors.push_back(rect); }
};

// The value is drawn in the font colour (black without one; a disabled field keeps it); an open
// editor is drawn in place of the value.
TEST(FormNumberEdit, DrawsTheValueInTheFontColourOrTheOpenEditor)
{
    struct Case {
        bool bColour, bDisabled;
        COLORREF crShown;
    };
    // The first row sets no colour and expects black. The last shows that disabling this field
    // does not grey its value, unlike the button field, whose disabled text turns to the shadow
    // colour.
    const Case cases[] = {
        {false, false, RGB(0, 0, 0)},
        {true, false, RGB(200, 10, 20)},
        {true, true, RGB(200, 10, 20)},
    };
    for (const Case& c : cases) {
        auto shape = Make<ColourCapturedNumberEdit>();
        shape->SetPropBool(P_ID_FLAT, TRUE);
        shape->SetValueText(u"5");
        if (c.bColour)
            shape->SetPropColor(P_ID_FONT_COLOR, RGB(200, 10, 20));
        shape->SetPropBool(P_ID_DISABLED, c.bDisabled);
        CImageDC dc(240, 60);
        shape->OnDraw(&dc);
        // Comparing with a list of one colour also checks that the value is laid out exactly once
        // per drawing.
        EXPECT_EQ(shape->colours, std::vector<COLORREF>{c.crShown}) << c.bColour << c.bDisabled;
        EXPECT_TRUE(shape->editors.empty());
    }
    // From here an editor is open. The two lists of the recorder now swap roles: no value colour
    // may arrive, and one editor rectangle must.
    FakeEditors editors;
    RecordingCanvas canvas;
    auto shape = Make<ColourCapturedNumberEdit>();
    shape->SetPropBool(P_ID_FLAT, TRUE);
    shape->SetValueText(u"5");
    ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
    CImageDC dc(240, 60);
    shape->OnDraw(&dc);
    EXPECT_TRUE(shape->colours.empty());
    // The bounds (10, 10, 210, 40) less 1, then less 1, 2, 1 and 1.
    EXPECT_EQ(shape->editors, std::vector<CRect>{CRect(12, 13, 208, 38)});
    shape->EndInplaceEdit();
}

// ---- Button and drop-menu fields

TEST(FormButtonEdit, SplitFirstLineTakesEachBreakOnce)
{
    struct Case {
        const char16_t* pszText;
        std::vector<std::u16string> lines;
    };
    // "\r\n" is one break, while "\n\r" is two: "a\n\rb" splits at "\n" into "a" and the rest
    // "\rb", which gives an empty line and then "b". A break at the very end opens no further
    // empty line, because the rest is empty by then.
    const Case cases[] = {
        {u"one", {u"one"}},
        {u"a\r\nb", {u"a", u"b"}},
        {u"a\rb\nc", {u"a", u"b", u"c"}},
        {u"a\r\n", {u"a"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\n\rb", {u"a", u"", u"b"}},
        {u"\nb", {u"", u"b"}},
    };
    for (const Case& c : cases) {
        CString strRest(c.pszText);
        std::vector<std::u16string> lines;
        // SplitFirstLine shortens strRest by the line and its break on every call, which is what
        // makes the loop end. The line is stored before the result is tested, since -1 still
        // delivers the last line.
        while (!strRest.IsEmpty()) {
            CString strLine;
            const int nBreak = CFODropMenuEditShape::SplitFirstLine(strRest, strLine);
            lines.push_back(strLine.str());
            if (nBreak < 0)
                break;
        }
        EXPECT_EQ(lines, c.lines) << CString(c.pszText).ToUtf8();
    }
    CString strRest(u"xy\r\nz"), strLine;
    // The result is the index of the break: 2 in "xy\r\nz". The second call finds no break in "z",
    // returns -1 and leaves the rest empty.
    EXPECT_EQ(CFODropMenuEditShape::SplitFirstLine(strRest, strLine), 2);
    EXPECT_EQ(CFODropMenuEditShape::SplitFirstLine(strRest, strLine), -1);
    EXPECT_TRUE(strRest.IsEmpty());
}

TEST(FormButtonEdit, MenuOffersTheLinesAndTheChoiceReachesOnlyTheEditor)
{
    FakeEditors editors("CFOButtonInplaceEdit");
    RecordingCanvas canvas;
    CWnd owner;
    canvas.pWnd = &owner;
    auto shape = Make<CFODropMenuEditShape>();
    shape->SetView(&canvas);
    ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
    EXPECT_EQ(g_log.strClass, "CFOButtonInplaceEdit");
    EXPECT_EQ(g_log.nId, FO_ID_BUTTON_EDITOR);
    // Unlike the plain edit box's editor, Return is not taken into the text.
    EXPECT_EQ(g_log.dwStyle & FO_ES_WANTRETURN, 0u);

    // A step handed to this callback counts as a failure, so a menu for which no choice was
    // scripted does not go by unnoticed.
    CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
    QStringList shown;
    // Prepares the answer to the next menu: the handler notes the item texts and returns the
    // chosen id. It runs after choose has returned, so the pick is captured by value, while shown
    // outlives it and can be taken by reference.
    auto choose = [&](UINT nPick) {
        script.ChooseMenu([&, nPick](QMenu& menu) -> UINT {
            shown.clear();
            for (QAction* a : menu.actions())
                shown << a->text();
            return nPick;
        });
    };
    // The id less 31050 is the index of the line, so 31052 picks the third one, "Menu item2".
    choose(31052);
    shape->OnDropDown();
    EXPECT_EQ(shown, (QStringList{"Menu item0", "Menu item1", "Menu item2", "Menu item3"}));
    EXPECT_EQ(g_log.strText, CString(u"Menu item2"));
    // The value changes when the edit ends, not on the choice.
    EXPECT_EQ(shape->GetValueText(), CString(u"Text"));

    // An empty list offers "<None>", which changes nothing.
    shape->SetPropString(P_ID_EXT_CHOICELIST, CString());
    choose(31050);
    shape->OnDropDown();
    EXPECT_EQ(shown, (QStringList{"<None>"}));
    EXPECT_EQ(g_log.strText, CString(u"Menu item2"));
    // An id past the lines changes nothing either; the answer is always FALSE.
    shape->SetPropString(P_ID_EXT_CHOICELIST, u"x\ny");
    // With the two lines "x" and "y" the valid ids are 31050 and 31051. 31057 would be index 7 and
    // is ignored, while 31051 below writes "y". Both calls return FALSE, so the result does not
    // tell whether the text changed.
    EXPECT_FALSE(shape->OnMenuCommand(31057, &owner));
    EXPECT_EQ(g_log.strText, CString(u"Menu item2"));
    EXPECT_FALSE(shape->OnMenuCommand(31051, &owner));
    EXPECT_EQ(g_log.strText, CString(u"y"));
    shape->EndInplaceEdit();
}

// A press of the editor's ".." button reaches the canvas's form-state hook once, as -1; the
// drop-menu field also opens its menu first.
TEST(FormButtonEdit, EditorButtonPressReachesTheFormStateHook)
{
    // Copies the int behind the pointer during the call, so the list stays valid whatever becomes
    // of the pointer afterwards.
    struct StateCanvas : RecordingCanvas {
        std::vector<int> states;
        void OnFormStateChanged(CFODrawShape*, const int* pnState) override { states.push_back(*pnState); }
    };
    struct Case {
        const char* pszWhat;
        std::function<CFOEditBoxShape*()> make;
        bool bMenu;
    };
    const Case cases[] = {
        {"button field", [] { return new CFOEditWithButtonShape; }, false},
        {"drop-menu field", [] { return new CFODropMenuEditShape; }, true},
    };
    for (const Case& c : cases) {
        FakeEditors editors("CFOButtonInplaceEdit");
        StateCanvas canvas;
        CWnd owner;
        canvas.pWnd = &owner;
        Ptr<CFOEditBoxShape> shape(c.make());
        shape->AddRef();
        shape->Create(CRect(10, 10, 210, 40), CString());
        shape->SetView(&canvas);
        ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20)) << c.pszWhat;
        CUiScript script([](const CString& strStep) { ADD_FAILURE() << strStep.ToUtf8(); });
        bool bShown = false;
        // The menu is scripted for the drop-menu field alone. Its handler returns 0, which is not
        // the id of any line, so the menu closes without a choice and the press can be followed
        // through to the hook.
        if (c.bMenu)
            script.ChooseMenu([&](QMenu&) -> UINT {
                bShown = true;
                return 0;
            });
        // Built around the editor that the shape has open, so it must come after BeginInplaceEdit.
        // The press and the release both fall inside its rectangle, at x = 200 between 189 and
        // 210.
        CFOInplaceTextButton button(shape->GetInplaceControl());
        button.SetRect(CRect(189, 0, 210, 30));
        button.OnLButtonDown(0, CPoint(200, 15));
        button.OnLButtonUp(0, CPoint(200, 15));
        // A list of exactly one -1 rules out a second report, for instance one for the press and
        // another for the release.
        EXPECT_EQ(canvas.states, std::vector<int>{-1}) << c.pszWhat;
        EXPECT_EQ(bShown, c.bMenu) << c.pszWhat;
        shape->EndInplaceEdit();
    }
}

TEST(FormButtonEdit, ButtonsGrowTheBoxAndAreNotPrinted)
{
    for (const BOOL bFlat : {TRUE, FALSE}) {
        // At 50 x 20 the box is too small in both directions and grows to 60 x 24, in the flat and
        // in the 3-D look.
        auto shape = MakeCaptured<CFOEditWithButtonShape>(CRect(10, 10, 60, 30));
        shape->SetPropBool(P_ID_FLAT, bFlat);
        CImageDC dc(120, 60);
        shape->OnDraw(&dc);
        EXPECT_EQ(Bounds(shape.get()), CRect(10, 10, 70, 34)) << bFlat;
        // The face of the ".." button: its text comes after the value text.
        ASSERT_EQ(shape->texts.size(), 2u);
        // The value text starts 5 right of and 2 below the grown box's corner and ends 22 short of
        // its right edge: 70 - 22 = 48. The button stands in the strip that is left.
        EXPECT_EQ(shape->texts[0].rc, CRect(15, 12, 48, 32));
        EXPECT_EQ(shape->texts[1].strText, CString(u".."));
        // The point lies in the button strip, right of 48. Since the ".." label is recorded and
        // not drawn, its ink cannot change this pixel.
        EXPECT_EQ(PixelAt(dc, 52, 14), FOGetGlobalResources().GetSysColor(COLOR_BTNFACE));
    }
    // Already 60 x 24, so this box does not grow and its coordinates can be compared with those of
    // the screen drawing.
    auto printed = MakeCaptured<CFOEditWithButtonShape>(CRect(10, 10, 70, 34));
    CImageDC dc(120, 60);
    dc.m_bPrinting = TRUE;
    printed->OnDraw(&dc);
    ASSERT_EQ(printed->texts.size(), 1u);
    // On paper the button is gone, but its strip stays free: the text area ends at 48 just as on
    // the screen, so the text is laid out alike in both.
    EXPECT_EQ(printed->texts[0].rc.right, 48);
    EXPECT_NE(PixelAt(dc, 52, 14), FOGetGlobalResources().GetSysColor(COLOR_BTNFACE));
    // Printed in 3-D, the sunken frame stands only when the field prints with its border.
    for (const BOOL bBorder : {TRUE, FALSE}) {
        auto shape = Make<CFODropMenuEditShape>(CRect(10, 10, 110, 40));
        shape->SetPropBool(P_ID_FLAT, FALSE);
        shape->SetPropBool(P_ID_EXT_PRINTWITHBORDER, bBorder);
        CImageDC page(130, 60);
        page.m_bPrinting = TRUE;
        shape->OnDraw(&page);
        // The sunken frame has two lines on the left, grey at x = 10 and black at x = 11.
        // Comparing "is this colour" with the flag checks both directions in one statement; bool()
        // turns the int flag into the type of the comparison.
        EXPECT_EQ(PixelAt(page, 10, 20) == COLORREF(0x808080), bool(bBorder)) << bBorder;
        EXPECT_EQ(PixelAt(page, 11, 20) == COLORREF(0), bool(bBorder)) << bBorder;
    }
}

// Records where a button field lays its open editor.
template <class T>
class EditorPlaced : public CapturedEdit<T> {
public:
    std::vector<CRect> editors;
    // Records the rectangle and draws nothing, so the image holds just what the field itself
    // paints while its editor is open.
    void DrawInplaceControl(CDC*, const CRect& rect) override { editors.push_back(rect); }
};

// While the editor is open it stands over the text area left of the button and brings its own
// button: the field draws neither text nor button.
TEST(FormButtonEdit, AnOpenEditorTakesTheTextAreaAlone)
{
    for (const BOOL bFlat : {TRUE, FALSE}) {
        FakeEditors editors("CFOButtonInplaceEdit");
        RecordingCanvas canvas;
        auto shape = Make<EditorPlaced<CFODropMenuEditShape>>(CRect(10, 10, 110, 40));
        shape->SetPropBool(P_ID_FLAT, bFlat);
        ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
        CImageDC dc(130, 60);
        shape->OnDraw(&dc);
        // The editor's right edge is 110 - 22 = 88, the same strip that is kept free when the
        // field draws its own text. The two looks must agree on it.
        EXPECT_EQ(shape->editors, std::vector<CRect>{CRect(12, 12, 88, 40)}) << bFlat;
        EXPECT_TRUE(shape->texts.empty()) << bFlat;
        // The button's rectangle is still known while the button is not drawn: 2 right of the
        // editor's edge and 2 inside the box on the other three sides.
        EXPECT_EQ(shape->GetButtonRect(), CRect(90, 12, 108, 38)) << bFlat;
        EXPECT_NE(PixelAt(dc, 99, 25), FOGetGlobalResources().GetSysColor(COLOR_BTNFACE)) << bFlat;
        shape->EndInplaceEdit();
    }
}

TEST(FormButtonEdit, DisabledTextTakesTheShadowColour)
{
    // A plain shape and not a recorder, because this test needs real ink in the image.
    auto shape = Make<CFOEditWithButtonShape>(CRect(10, 10, 110, 40));
    shape->SetPropBool(P_ID_FLAT, TRUE);
    shape->SetPropBool(P_ID_DISABLED, TRUE);
    shape->SetValueText(u"WWWW");
    CImageDC dc(130, 60);
    shape->OnDraw(&dc);
    // Finishes the pending painting; the image is read directly afterwards.
    dc.Flush();
    const QImage* img = dc.GetImage();
    const COLORREF crShadow = FOGetGlobalResources().GetSysColor(COLOR_BTNSHADOW);
    bool bShadow = false, bBlack = false;
    // The scan stays inside the text area, right of the frame and left of the button, so that no
    // border line or label of the button counts as text.
    for (int y = 12; y < 38; ++y)
        for (int x = 15; x < 85; ++x) {
            // A QRgb and a COLORREF keep red and blue in opposite places, so the pixel is rebuilt
            // with RGB before it is compared.
            const QRgb c = img->pixel(x, y);
            bShadow |= RGB(qRed(c), qGreen(c), qBlue(c)) == crShadow;
            bBlack |= RGB(qRed(c), qGreen(c), qBlue(c)) == 0;
        }
    EXPECT_TRUE(bShadow);
    EXPECT_FALSE(bBlack);
}

// ---- Calculator field and keys

TEST(FormCalcEdit, ShowsMoneyAndTheEditorKeepsItsOwnFormat)
{
    struct Case {
        char16_t chSymbol;
        int nDecimals;
        const char16_t* pszValue;
        const char16_t* pszShown;
    };
    // Digits are grouped without any switch, and the sign goes before the symbol: -1234.5 gives
    // "-$1,234.50". Unlike in the number field, a text without a number shows as a zero amount and
    // not as an empty box.
    const Case cases[] = {
        {u'$', 2, u"Text", u"$0.00"},
        {u'$', 2, u"-1234.5", u"-$1,234.50"},
        {u'$', 2, u"1234567.5", u"$1,234,567.50"},
        {u' ', 2, u"999", u"999.00"},
        {u'$', 3, u"1.5", u"$1.500"},
        // Only digits make a number: words, infinities and hexadecimal read as 0.
        {u'$', 2, u"Info", u"$0.00"},
        {u'$', 2, u"NaN", u"$0.00"},
        {u'$', 2, u"-infinity", u"$0.00"},
        {u'$', 2, u"0x1A", u"$0.00"},
    };
    auto shape = Make<CFOPCalcEditShape>();
    for (const Case& c : cases) {
        shape->m_chSymbol = c.chSymbol;
        shape->m_nDecimals = c.nDecimals;
        EXPECT_EQ(shape->GetFormattedText(c.pszValue), CString(c.pszShown)) << CString(c.pszValue).ToUtf8();
    }

    FakeEditors editors("CFOCalcInplaceEdit");
    RecordingCanvas canvas;
    shape->SetView(&canvas);
    // The stored value that OnDropDown must hand to the calculator. The editor's text is set to
    // "7" below, so taking the wrong source would show. 42.5 has an exact binary form, which makes
    // the plain comparison of doubles reliable.
    shape->SetValueText(u"42.5");
    ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
    EXPECT_EQ(g_log.strClass, "CFOCalcInplaceEdit");
    EXPECT_EQ(g_log.nId, FO_ID_BUTTON_EDITOR);
    EXPECT_EQ(g_log.nFormatCalls, 0);  // the shape's three decimals are not passed on
    // The calculator opens with the stored value, whatever is typed.
    g_log.strText = u"7";
    shape->OnDropDown();
    EXPECT_EQ(g_log.dCalculator, 42.5);
    shape->EndInplaceEdit();
}

// Made smaller than 60 x 24 after it was placed (its matrix scales it now), a field grows where
// it stands at its next drawing, and a size given afterwards is taken to the unit.
TEST(FormCalcEdit, AFieldGrownAfterAShrinkTakesTheNextSizeExactly)
{
    struct Case {
        const char* pszWhat;
        std::function<CFOEditBoxShape*()> make;
        BOOL bFlat;
    };
    const Case cases[] = {
        {"calculator, flat", [] { return new CFOPCalcEditShape; }, TRUE},
        {"calculator, 3-D", [] { return new CFOPCalcEditShape; }, FALSE},
        {"button field", [] { return new CFOEditWithButtonShape; }, TRUE},
    };
    for (const Case& c : cases) {
        Ptr<CFOEditBoxShape> shape(c.make());
        shape->AddRef();
        shape->Create(CRect(342, 471, 486, 495));
        shape->SetPropBool(P_ID_FLAT, c.bFlat);
        // Shrinks the placed field from 144 x 24 to 30 x 10. The growth comes with the drawing
        // that follows: the corner stays at (40, 420) and the far edges go to 40 + 60 = 100 and
        // 420 + 24 = 444.
        shape->SetPosition(CRect(40, 420, 70, 430));
        CImageDC dc(600, 600);
        shape->OnDraw(&dc);
        EXPECT_EQ(Bounds(shape.get()), CRect(40, 420, 100, 444)) << c.pszWhat;
        const CRect rcNext(100, 100, 300, 200);
        // 200 x 100 is above the smallest size, so the next drawing has no reason to alter it. A
        // scale left over from the shrink would make the result miss the given rectangle.
        shape->SetPosition(rcNext);
        shape->OnDraw(&dc);
        EXPECT_EQ(Bounds(shape.get()), rcNext) << c.pszWhat;
    }
}

TEST(FormCalcEdit, FlatFillLeavesTheBorderLinesStanding)
{
    auto shape = Make<CFOPCalcEditShape>(CRect(10, 10, 110, 40));
    shape->SetPropBool(P_ID_FLAT, TRUE);
    shape->SetBottomBorder(TRUE);
    CImageDC dc(130, 60);
    shape->OnDraw(&dc);
    // The bottom line runs at y = 40, the lower edge of the box. The yellowish fill, checked at y
    // = 20, must stop before it or be painted earlier.
    EXPECT_EQ(PixelAt(dc, 40, 40), COLORREF(0));
    EXPECT_EQ(PixelAt(dc, 40, 20), COLORREF(RGB(255, 254, 233)));
}

TEST(FormCalcKey, AssignKeepsThePressedBitAndKeysAnswerLowerCase)
{
    CFOCalcKey key;
    // Bit 0 is the pressed state and bit 1 marks a key that opens a new row. Assigning a key keeps
    // bit 0 and sets bit 1 from the last argument: 3 with FALSE gives 1, and with TRUE it is 3
    // again.
    key.m_nState = 3;
    const CFOCalcKeyStyle style(0, RGB(128, 0, 0), nullptr, nullptr);
    ASSERT_TRUE(key.SetKeyChar(style, 7, u"Exp", u'E', 1, FALSE));
    EXPECT_EQ(key.m_nState, 1);
    // The key stores its answer in lower case and compares it as given, so callers have to pass
    // lower case: "e" matches and "E" does not. With SetKeyChar the character 'E' is the answer,
    // not the label "Exp"; with SetKey it is the label itself.
    EXPECT_TRUE(key.HasText(u"e"));
    EXPECT_FALSE(key.HasText(u"E"));
    EXPECT_EQ(key.m_style.m_crText, COLORREF(RGB(128, 0, 0)));
    ASSERT_TRUE(key.SetKey(style, 8, u"MC", 2, TRUE));
    EXPECT_EQ(key.m_nState, 3);
    EXPECT_TRUE(key.HasText(u"mc"));
    EXPECT_EQ(key.m_nColumnSpan, 2);
}

TEST(FormCalcKey, DrawsFrameFaceImageAndLabel)
{
    const RECT rc{10, 10, 60, 40};
    auto draw = [&](CFOCalcKey& key, CImageList* pImages) {
        auto dc = std::make_unique<CImageDC>(80, 50);
        // Painted green first, a colour that none of the checks below expects, so a place the key
        // leaves unpainted cannot pass for a painted one.
        dc->FillSolidRect(CRect(0, 0, 80, 50), RGB(0, 255, 0));
        key.SetRect(&rc);
        key.Draw(dc.get(), pImages);
        return dc;
    };
    CFOCalcKey plain;
    auto dc = draw(plain, nullptr);
    EXPECT_EQ(PixelAt(*dc, 10, 20), COLORREF(RGB(10, 36, 106)));
    EXPECT_EQ(PixelAt(*dc, 35, 25), COLORREF(RGB(249, 248, 247)));
    // The pressed bit alone changes the face colour; rectangle and text are the same as before.
    plain.m_nState = 1;
    dc = draw(plain, nullptr);
    EXPECT_EQ(PixelAt(*dc, 35, 25), COLORREF(RGB(182, 189, 210)));

    // A 10 x 10 red image: centred without a label, 5 in from the face's left with one.
    CBitmap bitmap;
    // In a 32-bit bitmap 0x00FF0000 is red, whereas the same number read as a COLORREF would be
    // blue.
    std::vector<DWORD> red(100, 0x00FF0000);
    ASSERT_TRUE(bitmap.CreateBitmap(10, 10, 1, 32, red.data()));
    CImageList images;
    ASSERT_TRUE(images.Create(10, 10, ILC_COLOR32, 1, 1));
    ASSERT_GE(images.Add(&bitmap, RGB(1, 2, 3)), 0);
    // The style takes the address of a bitmap pointer, so this variable has to outlive the key
    // that is drawn with it.
    CBitmap* pImage = &bitmap;
    CFOCalcKey key;
    key.SetKey(CFOCalcKeyStyle(0, 0, nullptr, &pImage), 1, u"", 1, FALSE);
    dc = draw(key, &images);
    EXPECT_EQ(PixelAt(*dc, 30, 20), COLORREF(RGB(255, 0, 0)));  // x = 12 + (58 - 10 - 12) / 2
    // The neighbouring pixel must not be red, which pins the image's left edge to exactly x = 30.
    // The pair 17 and 16 below does the same for a key with a label, at 12 + 5 = 17.
    EXPECT_NE(PixelAt(*dc, 29, 20), COLORREF(RGB(255, 0, 0)));
    key.SetKey(CFOCalcKeyStyle(0, 0, nullptr, &pImage), 1, u"=", 1, FALSE);
    dc = draw(key, &images);
    EXPECT_EQ(PixelAt(*dc, 17, 20), COLORREF(RGB(255, 0, 0)));
    EXPECT_NE(PixelAt(*dc, 16, 20), COLORREF(RGB(255, 0, 0)));
}

// The label is centred in the face: pushed 2 right and down while pressed, and right of an
// image, which takes at most what is left of the face.
TEST(FormCalcKey, TheLabelTakesTheFacePushedWhenPressedAndRightOfTheImage)
{
    CBitmap small, wide;
    // One buffer of 1000 pixels feeds both bitmaps: the small one reads the first 100, the wide
    // one all of them.
    std::vector<DWORD> px(100 * 10, 0x00FF0000);
    ASSERT_TRUE(small.CreateBitmap(10, 10, 1, 32, px.data()));
    ASSERT_TRUE(wide.CreateBitmap(100, 10, 1, 32, px.data()));
    CBitmap* pSmall = &small;
    CBitmap* pWide = &wide;
    // The face is the key's rectangle less 2 on each side: 12, 12, 58, 38. Pressing moves just the
    // left and top by 2. The wide image may use no more than 58 - 17 = 41 of its 100 units, which
    // puts the label at 17 + 41 - 5 = 53.
    const struct {
        const char* pszWhat;
        CBitmap* const* ppImage;
        int nState;
        const char* pszDrawText;
    } cases[] = {
        {"plain", nullptr, 0, "DrawText(\"7\",12,12,58,38,825)"},
        {"pressed", nullptr, 1, "DrawText(\"7\",14,14,58,38,825)"},
        {"pressed, new row", nullptr, 3, "DrawText(\"7\",14,14,58,38,825)"},
        // The image 5 in from the face's left (17): the label from 17 + 10 - 5 = 22.
        {"image", &pSmall, 0, "DrawText(\"7\",22,12,58,38,825)"},
        // Wider than the face: the label keeps the 5 units right of the face's end.
        {"wide image", &pWide, 0, "DrawText(\"7\",53,12,58,38,825)"},
    };
    const RECT rc{10, 10, 60, 40};
    for (const auto& c : cases) {
        CFOCalcKey key;
        key.SetKey(CFOCalcKeyStyle(0, RGB(128, 0, 0), nullptr, c.ppImage), 1, u"7", 1, FALSE);
        key.m_nState = c.nState;
        key.SetRect(&rc);
        CRecordingDC dc(80, 50);
        // Drawn without an image list. The label's place still follows the image, because the
        // width comes from the bitmap named in the style.
        key.Draw(&dc, nullptr);
        std::string strDrawn;
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"DrawText(") == 0)
                strDrawn = call.ToUtf8();
        EXPECT_EQ(strDrawn, c.pszDrawText) << c.pszWhat;
        // The state left on the device context after drawing: the key's text colour stays
        // selected, while the background mode is OPAQUE.
        EXPECT_EQ(dc.GetTextColor(), COLORREF(RGB(128, 0, 0))) << c.pszWhat;
        EXPECT_EQ(dc.GetBkMode(), OPAQUE) << c.pszWhat;
    }
}

// ---- Spin and password fields

TEST(FormSpinEdit, ButtonsOnScreenTextLeftOfThemAndTheRangeAsStored)
{
    // Starts at 40 x 20 and grows to 60 x 24, like the other fields with a button.
    auto shape = MakeCaptured<CFOSpinEditShape>(CRect(10, 10, 50, 30));
    shape->SetPropBool(P_ID_FLAT, TRUE);
    shape->SetValueText(u"5");
    CImageDC dc(120, 60);
    shape->OnDraw(&dc);
    EXPECT_EQ(Bounds(shape.get()), CRect(10, 10, 70, 34));
    ASSERT_FALSE(shape->texts.empty());
    // The text area ends at 47, which leaves the right 23 units of the box to the two spin
    // buttons.
    EXPECT_EQ(shape->texts.back().rc, CRect(13, 10, 47, 34));
    // Face of the upper button, inside its two rings.
    EXPECT_EQ(PixelAt(dc, 51, 14), FOGetGlobalResources().GetSysColor(COLOR_BTNFACE));

    CImageDC paper(120, 60);
    paper.m_bPrinting = TRUE;
    shape->OnDraw(&paper);
    EXPECT_NE(PixelAt(paper, 51, 14), FOGetGlobalResources().GetSysColor(COLOR_BTNFACE));

    FakeEditors editors;
    RecordingCanvas canvas;
    // The bounds are doubles in the properties and ints in the editor. Both are cut toward zero,
    // 2.9 to 2 and -0.5 to 0, and they are passed on in their stored order even though the lower
    // bound is then above the upper one.
    shape->SetPropDouble(P_ID_EXT_MINVALUE, 2.9);
    shape->SetPropDouble(P_ID_EXT_MAXVALUE, -0.5);
    ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
    EXPECT_EQ(g_log.offered.front(), "CFOSpinInplaceEdit");
    EXPECT_EQ(g_log.nId, FO_ID_SPIN_EDITOR);
    EXPECT_EQ(g_log.dwStyle & (WS_CHILD | WS_TABSTOP), WS_CHILD | WS_TABSTOP);
    EXPECT_EQ(g_log.nRangeCalls, 1);
    EXPECT_EQ(g_log.nMin, 2);
    EXPECT_EQ(g_log.nMax, 0);
    shape->EndInplaceEdit();
}

TEST(FormPasswordEdit, ShowsAsterisksOnlyAndMarksItsValueSecret)
{
    // The 3-D look grows this field as well: 30 x 10 becomes 60 x 24.
    auto shape = MakeCaptured<CFOPasswordShape>(CRect(10, 10, 40, 20));
    shape->SetValueText(u"abcde");
    CImageDC dc(120, 60);
    shape->OnDraw(&dc);
    EXPECT_EQ(Bounds(shape.get()), CRect(10, 10, 70, 34));
    // Only the asterisks are drawn, in the flat and the 3-D look.
    ASSERT_EQ(shape->texts.size(), 1u);
    EXPECT_EQ(shape->texts[0].strText, CString(u"*****"));
    shape->SetPropBool(P_ID_FLAT, TRUE);
    shape->OnDraw(&dc);
    // Two entries, because the recorder still holds the one from the 3-D drawing; index 1 is the
    // flat one.
    ASSERT_EQ(shape->texts.size(), 2u);
    EXPECT_EQ(shape->texts[1].strText, CString(u"*****"));
    CString strQueried;
    // Asking the shape for its text gives the asterisks too, so code that reads texts through
    // QueryText does not get the value.
    EXPECT_TRUE(shape->QueryText(strQueried));
    EXPECT_EQ(strQueried, CString(u"*****"));
    EXPECT_TRUE(shape->IsSecretValue());
    EXPECT_FALSE(Make<CFOSpinEditShape>()->IsSecretValue());
    // One asterisk stands for each character, so an empty value masks to an empty text.
    EXPECT_EQ(CFOPasswordShape::MaskText(CString()), CString());

    FakeEditors editors;
    RecordingCanvas canvas;
    ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
    EXPECT_EQ(g_log.offered, (std::vector<std::string>{"CFOPasswordInplaceEdit", "CFOInplaceEdit"}));
    // The style is compared whole. ES_PASSWORD has to be part of it, as it is what hides the
    // typing when the plain editor stands in for the password editor.
    EXPECT_EQ(g_log.dwStyle, WS_CHILD | WS_CLIPSIBLINGS | ES_LEFT | ES_PASSWORD);
    EXPECT_EQ(g_log.nId, FO_ID_NUMBER_EDITOR);
    shape->EndInplaceEdit();
    // A disabled field opens nothing.
    shape->SetPropBool(P_ID_DISABLED, TRUE);
    g_log.offered.clear();
    // TRUE does not mean that an editor is open: a disabled field takes the call and opens
    // nothing. Callers have to look at GetInplaceControl.
    EXPECT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
    EXPECT_TRUE(g_log.offered.empty());
    EXPECT_EQ(shape->GetInplaceControl(), nullptr);
}

// ---- Masked and post-number fields

TEST(FormMaskEdit, AlwaysOneTextLineHighAndAtLeastFiftyWide)
{
    CFont big;
    ASSERT_TRUE(big.CreateFont(30, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"));
    struct Case {
        CRect rc;
        bool bBig;
    };
    // The large font on a box 20 wide and 200 high gives a height of 30 + 5 = 35 and the smallest
    // width of 50, thus (10, 10, 60, 45). The small font needs less than 24, so that floor
    // applies, and the width of 100 stays.
    for (const Case& c : {Case{CRect(10, 10, 30, 210), true}, Case{CRect(10, 10, 110, 210), false}}) {
        auto shape = Make<CFOMaskEditShape>(c.rc);
        CImageDC dc(160, 260);
        CFont small;
        small.CreateFont(8, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial");
        CGdiObject* pOld = dc.SelectObject(c.bBig ? &big : &small);
        const int h = dc.GetTextExtent(u"X", 1).cy;
        // OnDrawFlat is called directly, with the font already selected, since the selected font
        // decides the height. The old font goes back right after it, before the local fonts are
        // destroyed.
        shape->OnDrawFlat(&dc);
        dc.SelectObject(pOld);
        if (c.bBig) {
            EXPECT_EQ(h, 30);
            EXPECT_EQ(Bounds(shape.get()), CRect(10, 10, 60, 45));
        } else {
            EXPECT_EQ(Bounds(shape.get()), CRect(10, 10, 110, 34));
        }
    }
}

TEST(FormMaskEdit, EditorsTakeTheMaskOfTheChoiceList)
{
    struct Case {
        std::function<CFOPEFormBaseShape*()> make;
        const char16_t* pszMask;
        const char* pszEditor;
    };
    const Case cases[] = {
        {[] { return new CFOMaskEditShape; }, u"(###) ####-####", "CFOMaskInplaceEdit"},
        {[] { return new CFOPostNumberShape; }, u"######", "CFOMaskInplaceEdit"},
        {[] { return new CFODateTimeShape; }, u"####/##/##", "CFODateInplaceEdit"},
    };
    for (const Case& c : cases) {
        // A guard for each row that knows just the editor this field should ask for. With any
        // other name the field would end up with the plain editor and the class check below would
        // fail.
        FakeEditors editors(c.pszEditor);
        RecordingCanvas canvas;
        Ptr<CFOPEFormBaseShape> shape(c.make());
        shape->AddRef();
        shape->Create(CRect(10, 10, 200, 40));
        ASSERT_TRUE(shape->BeginInplaceEdit(&canvas, 20, 20));
        EXPECT_EQ(g_log.strClass, c.pszEditor);
        EXPECT_EQ(g_log.nId, FO_ID_MASK_EDITOR);
        EXPECT_EQ(g_log.strMask, CString(c.pszMask));
        EXPECT_EQ(g_log.strPrompt, CString(u"_"));
        // The length passed along is that of the mask with its fixed characters: "####/##/##"
        // counts 10, not the 8 digits.
        EXPECT_EQ(g_log.nMaskLength, CString(c.pszMask).GetLength());
        shape->EndInplaceEdit();
    }
}

TEST(FormPostNumber, BoxesAndGapsFillTheWidth)
{
    // A width of 300 gives gaps of 300 / 30 = 10. Five gaps leave 250 for six boxes, 41.67 rounded
    // to 42, so box 1 starts at 42 + 10 = 52.
    auto shape = Make<CFOPostNumberShape>(CRect(0, 0, 300, 40));
    int x0 = 0, x1 = 0;
    shape->GetBoxEdges(Bounds(shape.get()), 1, x0, x1);
    EXPECT_EQ(x0, 52);  // boxes 42 wide (250 / 6 rounded), gaps 10 (300 / 30)
    EXPECT_EQ(x1, 94);
    // Without gaps a box is 300 / 6 = 50 wide, and each starts where the one before it ends.
    shape->m_bBoxGaps = 0;
    shape->GetBoxEdges(Bounds(shape.get()), 1, x0, x1);
    EXPECT_EQ(x0, 50);
    EXPECT_EQ(x1, 100);
}

TEST(FormPostNumber, OneCharacterPerBoxAndNoMore)
{
    // Ink inside each box, above the red underline.
    auto inked = [](const CString& strValue) {
        auto shape = Make<CFOPostNumberShape>(CRect(0, 0, 300, 40));
        shape->SetValueText(strValue);
        CImageDC dc(310, 50);
        shape->OnDraw(&dc);
        dc.Flush();
        std::vector<bool> boxes;
        for (int i = 0; i < 6; ++i) {
            int x0 = 0, x1 = 0;
            shape->GetBoxEdges(CRect(0, 0, 300, 40), i, x0, x1);
            bool bInk = false;
            // The rows end above the underline, and the columns skip both edges of the box, so
            // that box lines do not count as characters. A red channel below 100 means dark ink;
            // red lines keep a high value there.
            for (int y = 2; y < 36; ++y)
                for (int x = x0 + 1; x < x1; ++x)
                    bInk |= qRed(dc.GetImage()->pixel(x, y)) < 100;
            boxes.push_back(bInk);
        }
        return boxes;
    };
    EXPECT_EQ(inked(u"1234"), (std::vector<bool>{true, true, true, true, false, false}));
    // Eight characters for six boxes: the last two are dropped rather than squeezed in or drawn
    // past the end.
    EXPECT_EQ(inked(u"12345678"), std::vector<bool>(6, true));
}

// Each character at the centre of its box less half the width of "X", in the font colour or,
// disabled, in the button-shadow colour.
TEST(FormPostNumber, CharactersSitAtTheirBoxCentresInTheirColour)
{
    // The centres follow from the box layout: with gaps 42 / 2 = 21 and then steps of 52, without
    // gaps 50 / 2 = 25 and then steps of 50.
    const struct {
        int bGaps;
        BOOL bDisabled;
        const char16_t* pszValue;
        std::vector<int> centres;  // of the boxes with a character
        const char* pszColor;
    } rows[] = {
        {1, FALSE, u"12345678", {21, 73, 125, 177, 229, 281}, "color=000000"},  // boxes 42, gaps 10
        {0, TRUE, u"1234", {25, 75, 125, 175}, "color=808080"},                // boxes 50
    };
    // Half the width of "X" is not known beforehand, so the first character sets it and all later
    // ones, in both rows, must give the same distance. -1 means not yet measured.
    int nHalfX = -1;
    for (const auto& r : rows) {
        auto shape = Make<CFOPostNumberShape>(CRect(0, 0, 300, 40));
        shape->m_bBoxGaps = r.bGaps;
        shape->SetPropBool(P_ID_DISABLED, r.bDisabled);
        shape->SetValueText(r.pszValue);
        CRecordingDC dc(320, 60);
        // Makes the recorded text calls carry the text state, including the "color=" part that is
        // searched for below.
        dc.SetLogTextState(TRUE);
        shape->OnDraw(&dc);
        std::vector<CString> outs;
        for (const CString& call : dc.GetCalls())
            if (call.Find(u"TextOut(") == 0)
                outs.push_back(call);
        ASSERT_EQ(outs.size(), r.centres.size()) << r.bGaps;
        for (std::size_t i = 0; i < outs.size(); ++i) {
            // "TextOut(" has 8 characters, so the x coordinate starts at index 8; atoi stops at
            // the comma after it.
            const int x = std::atoi(outs[i].Mid(8).ToUtf8().c_str());
            if (nHalfX < 0)
                nHalfX = r.centres[i] - x;
            EXPECT_EQ(r.centres[i] - x, nHalfX) << r.bGaps << " box " << i;
            CString strChar;
            strChar.Format(u"\"%c\"", r.pszValue[i]);
            EXPECT_GE(outs[i].Find(strChar), 0) << outs[i].ToUtf8();
            EXPECT_GE(outs[i].Find(CString(r.pszColor)), 0) << outs[i].ToUtf8();
        }
    }
    // A positive distance means that the characters start left of the centre; with zero, equal
    // distances alone would also accept text that begins at the centre.
    EXPECT_GT(nHalfX, 0);
}

// On paper without the print-with-border flag the fields print their text only: no frame, no
// border lines, no boxes.
TEST(FormMaskEdit, PrintedWithoutBorderShowsOnlyTheText)
{
    const struct {
        std::function<CFOPEFormBaseShape*()> make;
        BOOL bFlat;
        BOOL bPrintBorder;
        bool bFrame;
    } rows[] = {
        {[] { return new CFOMaskEditShape; }, TRUE, FALSE, false},
        {[] { return new CFOMaskEditShape; }, FALSE, FALSE, false},
        {[] { return new CFOMaskEditShape; }, FALSE, TRUE, true},
        {[] { return new CFOPostNumberShape; }, TRUE, FALSE, false},
        {[] { return new CFOPostNumberShape; }, FALSE, FALSE, false},
        {[] { return new CFOPostNumberShape; }, TRUE, TRUE, true},
        {[] { return new CFOPostNumberShape; }, FALSE, TRUE, true},
        {[] { return new CFOPCalcEditShape; }, TRUE, FALSE, false},
        {[] { return new CFOPCalcEditShape; }, FALSE, FALSE, false},
        {[] { return new CFOPCalcEditShape; }, FALSE, TRUE, true},
        {[] { return new CFOPCalcEditShape; }, TRUE, TRUE, true},
    };
    for (const auto& r : rows) {
        Ptr<CFOPEFormBaseShape> shape(r.make());
        shape->AddRef();
        shape->Create(CRect(10, 10, 310, 50), CString());
        shape->SetPropBool(P_ID_FLAT, r.bFlat);
        // The row's flag decides about the frame. On paper, the border lines switched on below
        // must follow it too, as any LineTo counts as a frame.
        shape->SetPrintWithBorder(r.bPrintBorder);
        shape->SetValueText(u"1234");
        // Border lines too, which the flat look draws on the screen.
        shape->SetBottomBorder(TRUE);
        shape->SetLeftBorder(TRUE);
        CRecordingDC dc(330, 70);
        dc.m_bPrinting = TRUE;
        shape->OnDraw(&dc);
        bool bFrame = false, bText = false;
        // Works on the recorded calls, not on pixels, so any grey fill, rectangle or line is found
        // wherever on the page it falls.
        for (const CString& call : dc.GetCalls()) {
            // The sunken frame's grey sides, the boxes and the border lines.
            bFrame |= (call.Find(u"FillSolidRect") == 0 && call.Find(u",808080)") >= 0) || call.Find(u"Rectangle") == 0 ||
                      call.Find(u"LineTo") == 0;
            bText |= call.Find(u"Text") >= 0 && call.Find(u"1") >= 0;
        }
        const std::string what = std::string(shape->GetRuntimeClass()->m_lpszClassName) + (r.bFlat ? " flat" : " 3d") +
                                 (r.bPrintBorder ? " with border" : "");
        EXPECT_EQ(bFrame, r.bFrame) << what;
        EXPECT_TRUE(bText) << what;
    }
}

// ---- Date fields and the calendar

TEST(FormDate, ReadsYearMonthDayTheSameUnderEveryLocale)
{
    // What date(1) makes of the text, in each locale the program may run under.
    const QString date = QStandardPaths::findExecutable(QStringLiteral("date"));
    for (const char* pszLocale : {"C", "en_GB.UTF-8", "de_DE.UTF-8"}) {
        qputenv("LC_ALL", pszLocale);
        const COleDateTime d = FOParseDateText(u"2024/03/07");
        ASSERT_EQ(d.GetStatus(), COleDateTime::valid) << pszLocale;
        EXPECT_EQ(d.GetYear(), 2024);
        EXPECT_EQ(d.GetMonth(), 3);
        EXPECT_EQ(d.GetDay(), 7);
        if (!date.isEmpty()) {
            QProcess p;
            p.start(date, {QStringLiteral("-d"), QStringLiteral("2024/03/07"), QStringLiteral("+%Y %m %d")});
            ASSERT_TRUE(p.waitForFinished());
            EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("2024 03 07")) << pszLocale;
        }
    }
    qunsetenv("LC_ALL");
    // Month 13, 30 February (even the leap year 2024 stops at 29), a word and an empty text must
    // all give a status other than valid, not a date moved to the nearest fit.
    for (const char16_t* pszBad : {u"2024/13/07", u"2024/02/30", u"tomorrow", u""})
        EXPECT_NE(FOParseDateText(pszBad).GetStatus(), COleDateTime::valid) << CString(pszBad).ToUtf8();
}

TEST(FormDate, ValueTextFollowsTheDateAndResetsAfterReading)
{
    DateClock clock;
    auto shape = Make<CFODateTimeShape>();
    EXPECT_EQ(shape->GetValueText(), CString(u"2024/03/07"));
    EXPECT_EQ(shape->GetResetValue(), CString(u"2024/03/07"));
    // Setting a date rewrites the value text as yyyy/mm/dd with padded month and day, and
    // GetDateValue returns the same date again.
    shape->SetDateValue(COleDateTime(2023, 12, 1, 0, 0, 0));
    EXPECT_EQ(shape->GetValueText(), CString(u"2023/12/01"));
    EXPECT_EQ(shape->GetDateValue(), COleDateTime(2023, 12, 1, 0, 0, 0));
    // An invalid date empties the text; the zero date too.
    COleDateTime bad;
    bad.SetStatus(COleDateTime::invalid);
    shape->SetDateValue(bad);
    EXPECT_TRUE(shape->GetValueText().IsEmpty());
    shape->SetDateValue(COleDateTime(0.0));
    EXPECT_TRUE(shape->GetValueText().IsEmpty());

    // Value and reset value are set apart on purpose of the reload: the loaded field starts with
    // the reset value, so 2001/01/01 does not survive the record.
    shape->SetValueText(u"2001/01/01");
    shape->SetResetValue(u"1999/09/09");
    auto back = Load<CFODateTimeShape>(Store(shape.get()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetValueText(), CString(u"1999/09/09"));
}

TEST(FormDate, OneTextLineHighAndAtLeastFiftyWide)
{
    struct Case {
        int nFontHeight;
        CRect rc;
        CRect expected;
    };
    // The height is the text line plus 5, but at least 24: 19 + 5 = 24, 30 + 5 = 35, and 12 + 5 =
    // 17 is raised to 24. The last row also widens 30 to 50.
    const Case cases[] = {
        {19, CRect(0, 0, 200, 100), CRect(0, 0, 200, 24)},
        {30, CRect(0, 0, 200, 100), CRect(0, 0, 200, 35)},
        {12, CRect(0, 0, 30, 10), CRect(0, 0, 50, 24)},
    };
    for (const Case& c : cases) {
        auto shape = Make<CFODateTimeShape>(c.rc);
        CImageDC dc(240, 120);
        CFont font;
        ASSERT_TRUE(font.CreateFont(c.nFontHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, u"Arial"));
        CGdiObject* pOld = dc.SelectObject(&font);
        const int h = dc.GetTextExtent(u"X", 1).cy;
        // The expected heights are built on the font's real line height, so the test stops here if
        // the font was not created as asked.
        ASSERT_EQ(h, c.nFontHeight);
        shape->OnDrawFlat(&dc);
        dc.SelectObject(pOld);
        EXPECT_EQ(Bounds(shape.get()), c.nFontHeight == 19 ? CRect(0, 0, 200, 24) : c.expected) << c.nFontHeight;
    }
}

TEST(FormDate, NewStyleSectionsAndDividerClamps)
{
    DateClock clock;
    auto shape = MakeCaptured<CFONewStyleDataTimeShape>(CRect(0, 0, 200, 30));
    EXPECT_EQ(shape->GetAnchorPoint().x, 80);
    EXPECT_EQ(shape->GetExtAnchorPoint().x, 140);
    CImageDC dc(220, 60);
    shape->OnDraw(&dc);
    std::vector<std::u16string> shown;
    for (const auto& text : shape->texts)
        shown.push_back(text.strText.str());
    // Five separate texts in drawing order, with month and day unpadded, although the value text
    // itself is written with leading zeros. The indexes used further down rely on this order.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"2024", u"/", u"3", u"/", u"7"}));

    struct Move {
        bool bSecond;
        int dx;
        int nExpected;
    };
    // The first stays 20 from the left edge and the second; the second 20 from the first and
    // 40 from the right edge.
    const Move moves[] = {{false, -200, 20}, {false, 300, 120}, {true, -100, 140},
                          {false, -100, 20}, {true, -100, 40},  {true, 300, 160}};
    // Each move starts where the last one ended. From 80 and 140: the first goes to 20, then to
    // 140 - 20 = 120; the second is held at 120 + 20 = 140; the first returns to 20, the second
    // reaches 40, and finally 200 - 40 = 160.
    for (const Move& m : moves) {
        if (m.bSecond)
            shape->MoveExtAnchor(m.dx, 5);
        else
            shape->MoveAnchor(m.dx, 5);
        EXPECT_EQ((m.bSecond ? shape->GetExtAnchorPoint() : shape->GetAnchorPoint()).x, m.nExpected) << m.dx;
    }
    // The moves also asked for 5 downward; the dividers slide sideways only, so y stays at half
    // the height.
    EXPECT_EQ(shape->GetAnchorPoint().y, 15);
    // The sections follow the dividers as drawn, through the shape's matrix.
    auto scaled = MakeCaptured<CFONewStyleDataTimeShape>(CRect(0, 0, 200, 30));
    // Doubling the width takes the dividers from 80 to 160 and from 140 to 280. The month starts 8
    // right of the first and the day 8 right of the second, so positions taken before the matrix
    // would be wrong here.
    scaled->Scale(2.0, 1.0, 0, 0);
    scaled->OnDraw(&dc);
    ASSERT_EQ(scaled->texts.size(), 5u);
    EXPECT_EQ(scaled->texts[2].rc.left, scaled->GetAnchorPoint().x + 8);
    EXPECT_EQ(scaled->texts[4].rc.left, scaled->GetExtAnchorPoint().x + 8);
    // Each slash sits on its own divider.
    for (const auto& [nText, x] : {std::pair{1, scaled->GetAnchorPoint().x}, std::pair{3, scaled->GetExtAnchorPoint().x}}) {
        EXPECT_EQ(scaled->texts[nText].rc.left, x - 7) << nText;
        EXPECT_EQ(scaled->texts[nText].rc.right, x + 7) << nText;
    }
    EXPECT_EQ(scaled->GetAnchorPoint().x, 160);

    // Tracking leaves the divider where it is.
    shape->TrackAnchor(30, 0);
    // The first divider stood at 20 after the moves. Tracking by 30 puts the tracked point at 50
    // and leaves the stored divider untouched until a real move.
    EXPECT_EQ(shape->GetAnchorPoint().x, 20);
    EXPECT_EQ(shape->TrackPoint(CFODrawShape::kAnchorFirst).x, 50);
}

TEST(FormDate, DividersStoredAtTheEdgesOfTheIntRangeDraw)
{
    DateClock clock;
    auto shape = Make<CFONewStyleDataTimeShape>(CRect(0, 0, 200, 30));
    std::vector<BYTE> bytes = Store(shape.get());
    // The two divider points close the record: (2^31 - 1, 15) and (-2^31, 15).
    const std::vector<BYTE> edges = FromHex("FFFFFF7F" "0F000000" "00000080" "0F000000");
    // Overwrites the last 16 bytes, four ints of four bytes, with x and y of both dividers. The
    // values reach the shape through its normal reading, as from a file.
    std::copy(edges.begin(), edges.end(), bytes.end() - 16);
    auto back = Load<CFONewStyleDataTimeShape>(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetAnchorPoint().x, INT_MAX);
    ASSERT_EQ(back->GetExtAnchorPoint().x, INT_MIN);
    CImageDC dc(220, 60);
    // No picture is expected from these three calls; they must get through coordinates where a
    // plain int addition or subtraction would overflow.
    back->OnDraw(&dc);
    back->TrackAnchor(0, 0);
    back->DrawTrackPolygon(&dc);
    // The clamps, taken at the edge of the range: the first divider's upper bound (20 before
    // the second) wins; the second stays 20 past the first.
    back->MoveAnchor(0, 0);
    EXPECT_EQ(back->GetAnchorPoint().x, INT_MIN);
    back->MoveExtAnchor(0, 0);
    // With the first divider at INT_MIN, 20 before the second cannot be represented and stays at
    // INT_MIN, whereas 20 past the first can, which gives INT_MIN + 20.
    EXPECT_EQ(back->GetExtAnchorPoint().x, INT_MIN + 20);
    back->OnDraw(&dc);
}

struct DropLog {
    int nOpened = 0;
    int nDeleted = 0;
    CPoint ptAt;
    COleDateTime date;
};
DropLog g_drop;

// A drop-down without a window. It reports itself as open and counts its own destruction, which is
// how the test sees that the shape closed it by deleting it.
class FakeDropWindow : public FODateDropWindow {
public:
    ~FakeDropWindow() override { ++g_drop.nDeleted; }
    BOOL Open(CWnd*, const CPoint& ptScreen, const COleDateTime& date) override
    {
        ++g_drop.nOpened;
        g_drop.ptAt = ptScreen;
        g_drop.date = date;
        return TRUE;
    }
    BOOL IsWindow() override { return TRUE; }
};

// Hands out a raw pointer; the shape that asked for the window owns it from then on.
FODateDropWindow* MakeFakeDropWindow(CFODateTimeShape*) { return new FakeDropWindow; }

TEST(FormDate, DropDownTogglesAndCalendarPicksWriteTheDate)
{
    DateClock clock;
    g_drop = DropLog();
    ScopedRestore<FODateDropWindow* (*)(CFODateTimeShape*)> dropFactory(&FOSetDateDropFactory, &MakeFakeDropWindow, nullptr);
    RecordingCanvas canvas;
    CWnd owner;
    canvas.pWnd = &owner;
    auto shape = Make<CFODateTimeShape>(CRect(10, 10, 210, 34));
    shape->SetView(&canvas);
    shape->SetValueText(u"not a date");
    shape->OnDropDown();
    ASSERT_TRUE(shape->IsDropDownOpen());
    EXPECT_EQ(g_drop.ptAt, CPoint(10, 34));  // the shape's bottom-left corner
    EXPECT_EQ(g_drop.date.GetDay(), 7);  // an unreadable value preselects today
    // The same call closes an open drop-down. nDeleted then shows that the window is really gone
    // and not just hidden.
    shape->OnDropDown();
    EXPECT_FALSE(shape->IsDropDownOpen());
    EXPECT_EQ(g_drop.nDeleted, 1);

    shape->OnDropDown();
    // The header is passed by address, but the date stands in the enclosing structure, so the
    // header has to be a member of a FOMonthSelChange.
    FOMonthSelChange change;
    change.hdr.idFrom = 4;
    change.hdr.code = FO_MCN_SELCHANGE;
    change.dtStart = COleDateTime(2023, 5, 9, 0, 0, 0);
    EXPECT_FALSE(shape->OnDateTimeNotify(0, &change.hdr, nullptr));  // another control
    change.hdr.idFrom = FO_ID_DROP_CALENDAR;
    EXPECT_TRUE(shape->OnDateTimeNotify(0, &change.hdr, nullptr));
    EXPECT_EQ(shape->GetValueText(), CString(u"2023/05/09"));
    // FO_MCN_SELCHANGE writes the date and keeps the calendar open, as when moving through the
    // days; FO_MCN_SELECT writes it and closes the calendar.
    EXPECT_TRUE(shape->IsDropDownOpen());
    change.hdr.code = FO_MCN_SELECT;
    change.dtStart = COleDateTime(2023, 5, 10, 0, 0, 0);
    EXPECT_TRUE(shape->OnDateTimeNotify(0, &change.hdr, nullptr));
    EXPECT_EQ(shape->GetValueText(), CString(u"2023/05/10"));
    EXPECT_FALSE(shape->IsDropDownOpen());
    // Nothing is taken while no drop-down is open.
    EXPECT_FALSE(shape->OnDateTimeNotify(0, &change.hdr, nullptr));
}

TEST(FormCalendar, MonthGridFollowsTheCalendar)
{
    struct Case {
        int nYear, nMonth;
        int nFirstColumn, nDays, nRows;
    };
    const Case cases[] = {
        {2024, 9, 0, 30, 5},   // 1 September 2024 is a Sunday
        {2024, 6, 6, 30, 6},   // 1 June 2024 is a Saturday
        {2000, 2, 2, 29, 5},   // a leap February
        {1900, 2, 4, 28, 5},   // no leap year
        {1582, 10, 1, 31, 5},  // 1 October 1582, still Julian: a Monday
    };
    for (const Case& c : cases) {
        CFOYueObj month(c.nYear, c.nMonth, 1);
        month.m_rcDraw = RECT{0, 0, 288, 168};
        // Despite its name, the call leaves the month filled with one cell per day. It has to come
        // after m_rcDraw is set, as the cell rectangles are worked out from it.
        month.RemoveAllCells();
        ASSERT_EQ(month.GetCellCount(), c.nDays) << c.nYear << "-" << c.nMonth;
        EXPECT_EQ(month.GetCell(0)->m_nColumn, c.nFirstColumn);
        EXPECT_EQ(month.GetCell(0)->m_strText, CString(u" 1"));
        const CFODayObj* pLast = month.GetCell(c.nDays - 1);
        // Eight rows share the height less 8: the title, the weekday names and up to six rows of
        // days. Here (168 - 8) / 8 = 20.
        const int h = (168 - 8) / 8;
        // The days start at 2 * 20 + 4 = 44. With five rows the last stands at 44 + 4 * 20 = 124,
        // with six, as in June 2024, at 144.
        EXPECT_EQ(pLast->m_rect.top, 2 * h + 4 + (c.nRows - 1) * h) << c.nYear << "-" << c.nMonth;
    }
}

// The month sheet against the system's calendar program: the weekday of the first and the
// number of days.
TEST(FormCalendar, MonthsAgreeWithNcal)
{
    if (std::system("command -v ncal > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ncal is not installed";
    struct Case {
        int nYear, nMonth;
        bool bCountDays;
    };
    const Case cases[] = {{2000, 2, true}, {1900, 2, true}, {2024, 6, true}, {2026, 12, true},
                          {1582, 10, false}, {1583, 1, true}, {1600, 2, true}};
    for (const Case& c : cases) {
        // The vertical layout: a row per weekday from Sunday, a column of three per week.
        const std::string strCommand = "ncal -h -s IT " + std::to_string(c.nMonth) + " " + std::to_string(c.nYear);
        FILE* pOut = popen(strCommand.c_str(), "r");
        ASSERT_TRUE(pOut);
        std::vector<std::string> lines;
        char szLine[256];
        while (std::fgets(szLine, sizeof szLine, pOut))
            lines.emplace_back(szLine);
        pclose(pOut);
        // A heading and seven weekday rows are read below, so fewer than eight lines would index
        // past the end.
        ASSERT_GE(lines.size(), 8u) << strCommand;
        int nFirst = -1, nDays = 0;
        for (int nRow = 0; nRow < 7; ++nRow) {
            const std::string& strRow = lines[static_cast<size_t>(nRow) + 1];
            // The weekday name takes the first two characters and the first week the next three.
            // The row in which that column reads 1 is the weekday of the first, counted from
            // Sunday as 0.
            if (strRow.size() >= 5 && std::atoi(strRow.substr(2, 3).c_str()) == 1)
                nFirst = nRow;
            // Skips the weekday name, which would stop the number reading at once, and then counts
            // the day numbers in the row until the stream runs out.
            std::istringstream in(strRow.size() > 2 ? strRow.substr(2) : std::string());
            int n = 0;
            while (in >> n)
                ++nDays;
        }
        CFOYueObj month(c.nYear, c.nMonth, 1);
        month.m_rcDraw = RECT{0, 0, 288, 168};
        month.RemoveAllCells();
        EXPECT_EQ(month.GetFirstWeekday(), nFirst) << strCommand;
        // October 1582 is compared by its first weekday alone: the system's calendar leaves out
        // the days dropped in the change to the Gregorian calendar, while the month sheet has all
        // 31.
        if (c.bCountDays) {
            EXPECT_EQ(month.GetCellCount(), nDays) << strCommand;
        }
    }
    // A 31-day month from a Saturday reaches the sixth day row.
    CFOYueObj month(2026, 8, 1);
    month.m_rcDraw = RECT{0, 0, 288, 168};
    month.RemoveAllCells();
    ASSERT_EQ(month.GetFirstWeekday(), 6);
    const int h = (168 - 8) / 8;
    // Day 31 is 6 + 30 = 36 places from the start of the grid, and 36 / 7 = 5 full rows lie above
    // it, so its top is 44 + 5 * 20 = 144.
    EXPECT_EQ(month.GetCell(30)->m_rect.top, 2 * h + 4 + 5 * h);
}

// The day cells of a month drawn off the origin: the first row starts at its weekday, later rows
// at the left, each row one row height lower with the parity flipped.
TEST(FormCalendar, DayCellsStandInTheirColumnsAndRows)
{
    CFOYueObj month(2024, 6, 1);  // 1 June 2024 is a Saturday
    month.m_rcDraw = RECT{10, 20, 298, 188};
    month.RemoveAllCells();
    ASSERT_EQ(month.m_nRowHeight, 20);
    // Seven columns share the width less 8: (288 - 8) / 7 = 40.
    ASSERT_EQ(month.m_nColumnWidth, 40);
    ASSERT_EQ(month.GetCellCount(), 30);
    // Day 12 is place 6 + 11 = 17, so row 2 and column 3: left 10 + 4 + 3 * 40 = 134, top 20 + 44
    // + 2 * 20 = 104. A cell is 16 high, 4 less than its row. The parity starts at 1 and flips
    // with each row, so row 5 with day 30 has 0.
    const struct {
        int nDay;
        CRect rc;
        int nColumn, nParity;
        const char16_t* pszText;
    } cells[] = {
        {1, {254, 64, 294, 80}, 6, 1, u" 1"},
        {2, {14, 84, 54, 100}, 0, 0, u" 2"},
        {9, {14, 104, 54, 120}, 0, 1, u" 9"},
        {12, {134, 104, 174, 120}, 3, 1, u"12"},
        {30, {14, 164, 54, 180}, 0, 0, u"30"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.nDay);
        const CFODayObj* pDay = month.GetCell(c.nDay - 1);
        EXPECT_EQ(CRect(pDay->m_rect), c.rc);
        EXPECT_EQ(pDay->m_nColumn, c.nColumn);
        EXPECT_EQ(pDay->m_nRowParity, c.nParity);
        EXPECT_EQ(pDay->m_strText, CString(c.pszText));
        EXPECT_EQ(pDay->m_nDay, c.nDay);
        EXPECT_EQ(pDay->m_nMonth, 6);
        EXPECT_EQ(pDay->m_nYear, 2024);
    }
}

// Only the title is drawn in the UI font: the weekday names follow the font the owner chose.
TEST(FormCalendar, WeekdaysAreInTheOwnersFontAndTheTitleInTheUiFont)
{
    // Draws the same month with an owner font of the given size and returns the pixels of one
    // band, so that two sizes can be compared band by band.
    auto pixels = [](int nPointSize, const CRect& rcBand) {
        CFOYueObj month(2024, 9, 1);
        month.m_rcDraw = RECT{0, 0, 400, 240};
        month.RemoveAllCells();
        CImageDC dc(400, 240);
        CFont font;
        // CreatePointFont counts in tenths of a point, so 60 and 160 are 6 and 16 points.
        font.CreatePointFont(nPointSize, u"Arial");
        CGdiObject* pOld = dc.SelectObject(&font);
        month.Draw(&dc);
        dc.SelectObject(pOld);
        dc.Flush();
        std::vector<QRgb> out;
        for (int y = rcBand.top; y < rcBand.bottom; ++y)
            for (int x = rcBand.left; x < rcBand.right; ++x)
                out.push_back(dc.GetImage()->pixel(x, y));
        return out;
    };
    // Rows 29 high: the title band from 1, the weekday row below it.
    const CRect rcTitle(1, 1, 399, 29), rcWeekdays(1, 30, 399, 59);
    // The weekday band must change with the owner's font and the title band must not. The first
    // check also shows that the font reaches the drawing at all; without it the second could pass
    // for nothing.
    EXPECT_NE(pixels(60, rcWeekdays), pixels(160, rcWeekdays));
    EXPECT_EQ(pixels(60, rcTitle), pixels(160, rcTitle));
}

TEST(FormCalendar, MonthFileHoldsNothingOfItsOwnAndAMissingFolderFails)
{
    TempFolder dir;
    CFOYueObj month(2024, 3, 1);
    const CString strPath = CString::FromUtf8(dir / "month.bin");
    ASSERT_TRUE(month.SaveToFile(strPath));
    EXPECT_TRUE(std::filesystem::exists(dir / "month.bin"));
    // Saving creates the file but writes no bytes into it, and loading that empty file still
    // succeeds. The result tells whether the file could be opened, not whether it held a month.
    EXPECT_EQ(ReadText(dir / "month.bin"), std::string());
    EXPECT_TRUE(month.LoadFromFile(strPath));
    EXPECT_FALSE(month.SaveToFile(CString::FromUtf8(dir / "no/such/month.bin")));
    EXPECT_FALSE(month.LoadFromFile(CString::FromUtf8(dir / "missing.bin")));
}

TEST(FormCalendar, RecordKeepsItsIntsAndShowsTodaysMonth)
{
    DateClock clock;
    auto shape = Make<CFOCalendarShape>(CRect(0, 0, 280, 170));
    EXPECT_EQ(shape->GetMonth()->m_nYear, 2024);
    EXPECT_EQ(shape->GetMonth()->m_nMonth, 2);
    const std::vector<BYTE> bytes = Store(shape.get());
    // The record ends in three ints, low byte first: E8070000 is 0x7E8 = 2024, followed by 1 and
    // 1.
    EXPECT_EQ(Tail(bytes, 12), FromHex("E8070000" "01000000" "01000000"));
    // Changed after the record was stored, so the 9 shows up in the copy but not in the shape
    // loaded from the bytes.
    shape->GetMonth()->m_nSetting2 = 9;
    auto copy = Ptr<CFOCalendarShape>(static_cast<CFOCalendarShape*>(shape->Copy()));
    copy->AddRef();
    EXPECT_EQ(copy->GetMonth()->m_nSetting2, 9);
    auto back = Load<CFOCalendarShape>(bytes);
    ASSERT_NE(back, nullptr);
    // Storing the loaded shape again must give the same bytes, which covers every field of the
    // record and not just the three ints.
    EXPECT_EQ(Store(back.get()), bytes);
    // Drawn in its colours: the title band, then the month's days.
    CImageDC dc(300, 190);
    back->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 5, 5), FOGetGlobalResources().GetSysColor(COLOR_ACTIVECAPTION));
}

TEST(FormFieldLooks, FlatAndThreeDLooksMatchTheirReferences)
{
    // The date fields and the calendar would otherwise show the day of the run, and the pictures
    // could not match their references.
    DateClock clock;
    struct Field {
        std::function<CFOPEFormBaseShape*()> make;
        const char16_t* pszValue;
    };
    const Field fields[] = {
        {[] { return new CFONumberEditShape; }, u"1234.5"},
        {[] { return new CFOEditWithButtonShape; }, u"abc"},
        {[] { return new CFODropMenuEditShape; }, u"Menu item1"},
        {[] { return new CFOPCalcEditShape; }, u"-1234.5"},
        {[] { return new CFOSpinEditShape; }, u"5"},
        {[] { return new CFOPasswordShape; }, u"abc"},
        {[] { return new CFOMaskEditShape; }, u"(012) 3456-7890"},
        {[] { return new CFOPostNumberShape; }, u"1234"},
        {[] { return new CFODateTimeShape; }, u"2024/03/07"},
        {[] { return new CFONewStyleDataTimeShape; }, u"2024/03/07"},
    };
    for (const BOOL bFlat : {TRUE, FALSE}) {
        CImageDC dc(440, 420);
        dc.FillSolidRect(CRect(0, 0, 440, 420), RGB(255, 255, 255));
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            // Two columns 220 apart and rows 44 apart: field 5 stands at x = 4 + 220 = 224 and y =
            // 4 + 2 * 44 = 92. Ten fields end at y = 210, above the calendar at 228. A longer list
            // would run into it.
            const int x = 4 + static_cast<int>(i % 2) * 220, y = 4 + static_cast<int>(i / 2) * 44;
            Ptr<CFOPEFormBaseShape> shape(fields[i].make());
            shape->AddRef();
            shape->Create(CRect(x, y, x + 200, y + 30));
            shape->SetPropString(P_ID_FONT_FACENAME, u"Arial");
            shape->SetPropBool(P_ID_FLAT, bFlat);
            shape->SetValueText(fields[i].pszValue);
            shape->OnDraw(&dc);
        }
        auto calendar = Make<CFOCalendarShape>(CRect(4, 228, 284, 408));
        calendar->OnDraw(&dc);
        ExpectMatchesReference(dc, bFlat ? "fields_flat.png" : "fields_sunken.png");
    }
}

// ---- Records of the fields

TEST(FormFieldRecord, NumberFieldsReadTheirFieldsByFormat)
{
    auto shape = Make<CFONumberEditShape>();
    // The fixed key is what WithFormat searches for further down; it has to be set before the
    // record is stored.
    shape->SetShapeKey(0xA1B2C3D4);
    shape->m_chReserved = u'Q';
    shape->m_bGroupDigits = 1;
    shape->m_bPercent = 1;
    shape->m_nDecimals = 3;
    shape->m_bAllowNegative = 0;
    const std::vector<BYTE> bytes = Store(shape.get());
    // Reserved, grouping, percent, an empty symbol, decimals, minus permission.
    const std::vector<BYTE> tail = FromHex("51000000" "01000000" "01000000" "FFFEFF00" "03000000" "00000000");
    // Six fields of four bytes make the 24-byte tail. The offsets from the end used below, 20 and
    // 8, hold just as long as the symbol is empty, since a longer one would lengthen the record.
    ASSERT_EQ(Tail(bytes, tail.size()), tail);
    auto back = Load<CFONumberEditShape>(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_chReserved, u'Q');
    EXPECT_EQ(back->m_bPercent, 1);
    EXPECT_EQ(Store(back.get()), bytes);

    // Format 28: fields 1, 5 and 6 only; grouping, percent and symbol keep their defaults.
    std::vector<BYTE> old = WithFormat(bytes, 0x1C);
    // Removes the bytes from 20 to 8 before the end: grouping, percent and the symbol. The
    // reserved character ahead of them and the two ints behind them stay, which is all that format
    // 28 holds.
    old.erase(old.end() - 20, old.end() - 8);
    back = Load<CFONumberEditShape>(old);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_bGroupDigits, 0);
    EXPECT_EQ(back->m_bPercent, 0);
    EXPECT_EQ(back->m_nDecimals, 3);
    EXPECT_EQ(back->m_bAllowNegative, 0);
    EXPECT_EQ(back->m_chReserved, u'Q');

    // A decimal count of a million is read as 15.
    std::vector<BYTE> huge = bytes;
    const std::vector<BYTE> million = FromHex("40420F00");
    // The decimal count starts 8 bytes before the end, followed by the minus permission. 40420F00
    // is 0x0F4240 = 1,000,000, and reading limits it to 15 instead of rejecting the record.
    std::copy(million.begin(), million.end(), huge.end() - 8);
    back = Load<CFONumberEditShape>(huge);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nDecimals, 15);
    ExpectEveryCutFails<CFONumberEditShape>(shape.get());
}

TEST(FormFieldRecord, EachFieldAppendsItsOwnTail)
{
    DateClock clock;
    struct Case {
        const char* pszName;
        std::function<CFODrawShape*()> make;
        std::string tail;  // what follows the base record
    };
    const Case cases[] = {
        {"calculator at format 28",
         [] {
             auto* p = new CFOPCalcEditShape;
             p->m_chSymbol = u'E';
             p->m_nDecimals = 4;
             p->m_bSpareFlag = 0;
             return p;
         },
         "45000000" "04000000" "00000000"},
        {"post number without gaps",
         [] {
             auto* p = new CFOPostNumberShape;
             p->m_bBoxGaps = 0;
             return p;
         },
         "00000000"},
        {"new-style date", [] { return new CFONewStyleDataTimeShape; }, "50000000" "0F000000" "8C000000" "0F000000"},
    };
    for (const Case& c : cases) {
        Ptr<CFODrawShape> shape(c.make());
        shape->AddRef();
        // The size matters for the new-style date: on a width of 200 its dividers stand at 80 and
        // 140 with y = 15, the 50, 0F, 8C and 0F of the expected tail.
        shape->Create(CRect(0, 0, 200, 30));
        shape->SetShapeKey(0xA1B2C3D4);
        std::vector<BYTE> bytes = Store(shape.get());
        const std::vector<BYTE> tail = FromHex(c.tail);
        ASSERT_EQ(Tail(bytes, tail.size()), tail) << c.pszName;
        // The calculator reads its three fields whatever the base format.
        if (std::string(c.pszName).find("28") != std::string::npos)
            bytes = WithFormat(bytes, 0x1C);
        // Loaded through the base type: the class to create comes from the record itself, so one
        // loop can serve fields of different classes.
        auto back = Load<CFODrawShape>(bytes);
        ASSERT_NE(back, nullptr) << c.pszName;
        EXPECT_EQ(Tail(Store(back.get()), tail.size()), tail) << c.pszName;
        // A copy carries the fields too.
        Ptr<CFODrawShape> copy(shape->Copy());
        copy->AddRef();
        EXPECT_EQ(Tail(Store(copy.get()), tail.size()), tail) << c.pszName;
        // One missing byte at the end must already fail, so no class may treat its last field as
        // optional.
        EXPECT_THROW(Load<CFODrawShape>(std::vector<BYTE>(bytes.begin(), bytes.end() - 1)), CArchiveException)
            << c.pszName;
    }
    ExpectEveryCutFails<CFOPostNumberShape>(Make<CFOPostNumberShape>().get());
    ExpectEveryCutFails<CFONewStyleDataTimeShape>(Make<CFONewStyleDataTimeShape>().get());
}

TEST(FormFieldRecord, FieldsComeFromTheirTypeIds)
{
    struct Case {
        int nType;
        const char* pszClass;
    };
    const Case cases[] = {{206, "CFONumberEditShape"},   {21, "CFOEditWithButtonShape"},
                          {82, "CFODropMenuEditShape"},  {216, "CFOPCalcEditShape"},
                          {12, "CFOSpinEditShape"},      {44, "CFOPasswordShape"},
                          {43, "CFOMaskEditShape"},      {219, "CFOPostNumberShape"},
                          {46, "CFODateTimeShape"},      {245, "CFONewStyleDataTimeShape"},
                          {17, "CFOCalendarShape"}};
    // The shapes have to be registered before FONewShapeOfType can find them by their type number.
    FORegisterFormShapes();
    for (const Case& c : cases) {
        CFODrawShape* p = FONewShapeOfType(c.nType);
        ASSERT_NE(p, nullptr) << c.nType;
        EXPECT_STREQ(p->GetRuntimeClass()->m_lpszClassName, c.pszClass);
        EXPECT_EQ(p->GetShapeType(), c.nType);
        // Plain delete fits here, as no reference was taken and no Ptr holds the shape.
        delete p;
    }
}

}  // namespace form_fields

