// The rich-text shape: its RTF read and written back, data fields merged and lines cleaned, the
// hostile parts of RTF skipped, the selection formatting of its editor, and its drawing.
#include "../model/drawshape_fakes.h"
#include "page/fodatamodel.h"
#include "page_roundtrip.h"
#include "coll.h"
#include "dc.h"
#include "property/fopropids.h"
#include "../support/tempfolder.h"
#include "text/foprichshape.h"
#include "text/fortf.h"
#include "wnd_p.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The pointer owns one reference, not the object: letting go calls Release, so a shape that
// something else still references lives on.
struct RichReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using RichPtr = std::unique_ptr<CFOPRichEditShape, RichReleaser>;

// The reference is taken before the shape is built, and it is the one RichReleaser gives back. The
// null parent means that no window stands behind the shape, so the tests that use this run without
// an editor.
RichPtr NewRich(const CString& strValue, const CRect& rc = CRect(0, 0, 200, 100))
{
    auto* p = new CFOPRichEditShape;
    p->AddRef();
    p->CreateInView(rc, nullptr, strValue);
    return RichPtr(p);
}

// Qt's plain text has '\n' both for the end of a paragraph and for a soft line break, so expected
// strings written with '\n' cannot tell the two apart.
QString PlainOf(const QTextDocument& doc) { return doc.toPlainText(); }

// The editor is a widget: the widget application must come before any other Qt application.
class WidgetApplicationEnvironment : public ::testing::Environment {
public:
    // Environments are set up once, before the first test of the program, and googletest deletes
    // them. The pointer below exists only so that its initialiser registers this one before main
    // runs.
    void SetUp() override { ui::EnsureApplication(); }
};
::testing::Environment* const kWidgetApplication =
    ::testing::AddGlobalTestEnvironment(new WidgetApplicationEnvironment);

class RichTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cast also fails when the running application is a core or GUI one without widgets;
        // building a QTextEdit there would abort the whole run, so the test is skipped instead.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            GTEST_SKIP() << "needs the widget application";
    }
    // A new page for each test, with its own values and modes. Shapes made in a test body are
    // destroyed before it, so the page given to SetModel outlives them.
    FakePage page;
};

}  // namespace

TEST_F(RichTextTest, DataFieldsAreMergedOnlyInDataMode)
{
    page.m_values[CString(u"Name")] = CString(u"Ann");
    page.m_values[CString(u"City")] = CString(u"Brno");
    struct Case {
        const char16_t* pszValue;
        const char16_t* pszExpected;
    };
    // An empty pair of brackets is no field and stays as it is. A name the page does not know
    // becomes empty text, which leaves the two spaces around it side by side. A name broken by a
    // line end or without its closing bracket stays literal, and a value that is not RTF is merged
    // too.
    const Case cases[] = {
        {u"{\\rtf1\\ansi Dear {\\b [Name]} of [City].}", u"Dear Ann of Brno."},
        {u"{\\rtf1 [] stays, [Missing] empties}", u"[] stays,  empties"},
        {u"{\\rtf1 [Na\\line me] [Name]}", u"[Na\nme] Ann"},
        {u"plain [Name]", u"plain Ann"},
        {u"{\\rtf1 [Name", u"[Name"},
    };
    for (const Case& c : cases) {
        auto pShape = NewRich(CString(c.pszValue));
        pShape->SetModel(&page);
        ASSERT_TRUE(pShape->PrepareRenderDocument());
        EXPECT_EQ(PlainOf(*pShape->GetRenderDocument()), QString::fromUtf16(c.pszExpected));
    }
    // Design mode shows the tokens again.
    auto pShape = NewRich(CString(u"{\\rtf1 [Name]}"));
    pShape->SetModel(&page);
    pShape->PrepareRenderDocument();
    // The shape has already built a merged document here. For the token to come back, the second
    // preparation must start from the stored value and not from the merged text.
    page.m_nSubstitution = 0;
    pShape->PrepareRenderDocument();
    EXPECT_EQ(PlainOf(*pShape->GetRenderDocument()), QStringLiteral("[Name]"));
}

TEST_F(RichTextTest, FieldNamesAreListedInOrderWithoutAWindow)
{
    // Names come in text order and repeats are kept, hence A, B, A. The empty brackets give no
    // name, and neither does the pair whose brackets lie in different paragraphs.
    auto pShape = NewRich(CString(u"{\\rtf1 [A] and [B]\\par [] [A] [x\\par y]}"));
    CStringArray names;
    pShape->GetCaptionLines(names);
    EXPECT_EQ(names.GetSize(), 0) << "on no page";
    pShape->SetModel(&page);
    pShape->GetCaptionLines(names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[0], CString(u"A"));
    EXPECT_EQ(names[1], CString(u"B"));
    EXPECT_EQ(names[2], CString(u"A"));
}

TEST_F(RichTextTest, BlankLinesAndLeadingSpacesAreCleanedAfterMerging)
{
    page.m_values[CString(u"Empty")] = CString();
    page.m_values[CString(u"Word")] = CString(u"   Word");
    // 1030 spaces and then one letter: a check that looked only at the beginning of the line would
    // take it for blank.
    page.m_values[CString(u"Long")] = CString((std::u16string(1030, u' ') + u"x").c_str());
    struct Case {
        const char16_t* pszValue;
        BOOL bDrop, bTrim;
        const char16_t* pszExpected;
    };
    // Lines: "A", "" (merged), "   Word", "" (the last, merged).
    const char16_t* const pszParagraphs = u"{\\rtf1 A\\par [Empty]\\par [Word]\\par [Empty]}";
    // Soft line breaks end lines too: "Ann", "", "   Word", "" in one paragraph, then "B".
    const char16_t* const pszSoft = u"{\\rtf1 Ann\\line [Empty]\\line [Word]\\line [Empty]\\par B}";
    // A line longer than any line buffer, its content far behind the spaces.
    const char16_t* const pszLong = u"{\\rtf1 A\\par [Long]\\par B}";
    // The table below keeps only the character pointer, so this string has to be a named object
    // that lives as long as the table.
    const std::u16string strLong = u"A\n" + std::u16string(1030, u' ') + u"x\nB";
    // A blank line is dropped together with the break after it. "A", "", "   Word", "" thus
    // becomes "A\n   Word\n": the second line goes, but the last has no break after it and stays.
    // In the soft-break text the fourth line is followed by a paragraph, so there both blank lines
    // go. Trimming alone removes no line.
    const Case cases[] = {
        {pszParagraphs, FALSE, FALSE, u"A\n\n   Word\n"},
        {pszParagraphs, TRUE, FALSE, u"A\n   Word\n"},
        {pszParagraphs, FALSE, TRUE, u"A\n\nWord\n"},
        {pszParagraphs, TRUE, TRUE, u"A\nWord\n"},
        {pszSoft, TRUE, FALSE, u"Ann\n   Word\nB"},
        {pszSoft, FALSE, TRUE, u"Ann\n\nWord\n\nB"},
        {pszSoft, TRUE, TRUE, u"Ann\nWord\nB"},
        {u"{\\rtf1 A\\line [Empty]}", TRUE, FALSE, u"A\n"},
        // A blank first paragraph goes with the break after it.
        {u"{\\rtf1 [Empty]\\par B}", TRUE, FALSE, u"B"},
        {pszLong, TRUE, FALSE, strLong.c_str()},
        {pszLong, FALSE, TRUE, u"A\nx\nB"},
    };
    for (const Case& c : cases) {
        auto pShape = NewRich(CString(c.pszValue));
        pShape->SetModel(&page);
        // Both options are set before the document is prepared, since cleaning is part of that
        // step and works on the merged text: [Empty] only becomes a blank line once its value is
        // in.
        pShape->SetPropBool(CFOPRichEditShape::kDropBlankLinesId, c.bDrop);
        pShape->SetPropBool(CFOPRichEditShape::kTrimLeadingSpacesId, c.bTrim);
        ASSERT_TRUE(pShape->PrepareRenderDocument());
        EXPECT_EQ(PlainOf(*pShape->GetRenderDocument()), QString::fromUtf16(c.pszExpected))
            << FOToQString(CString(c.pszValue)).toStdString() << " " << c.bDrop << " " << c.bTrim;
    }
}

TEST_F(RichTextTest, OwnRtfReadsBackEqual)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(10.5);
    bold.setFontFamilies({QStringLiteral("DejaVu Sans")});
    // The braces and the backslash are RTF syntax, so they survive the round trip only if the
    // writer escapes them.
    c.insertText(QStringLiteral("Bold {x} \\ "), bold);
    QTextCharFormat red;
    red.setForeground(QColor(200, 10, 20));
    red.setFontItalic(true);
    red.setFontUnderline(true);
    red.setFontStrikeOut(true);
    red.setFontPointSize(12);
    c.insertText(QString::fromUtf16(u"\u017dlu\u0165 \u6f22\t"), red);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centre);
    c.insertText(QStringLiteral("second"), bold);

    const CString strRtf = FOWriteRtf(doc);
    EXPECT_TRUE(FOIsRtfText(strRtf));
    // RTF gives font sizes in half points, so 10.5 is written as 21.
    EXPECT_GE(FOToQString(strRtf).indexOf(u"\\fs21"), 0);
    QTextDocument back;
    FOReadRtf(strRtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // Equal plain text would not show a lost colour, underline or strike-out. Writing the read
    // document again and getting the same string covers what the writer puts out.
    EXPECT_EQ(FOWriteRtf(back), strRtf);
    const QTextBlock first = back.begin();
    QTextCursor at(first);
    // A cursor without a selection reports the format of the character before it, so it must stand
    // one past the paragraph's start to report on the first letter.
    at.setPosition(first.position() + 1);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().fontPointSize(), 10.5);
    EXPECT_EQ(first.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // unrtf, a reader of its own, finds the same words.
    TempFolder folder;
    const std::string path = folder / "text.rtf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // command reads it.
    std::ofstream(path) << FOToQString(strRtf).toStdString();
    const std::string cmd = "unrtf --text '" + path + "' 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[512];
    // The output is read to its end before the pipe is closed; otherwise the program could still
    // be writing and end with an error status.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    // pclose returns the status of the shell, which is also non-zero when the program is not
    // found.
    ASSERT_EQ(::pclose(pipe), 0) << "unrtf is installed by scripts/install-deps.sh";
    EXPECT_NE(out.find("Bold {x}"), std::string::npos) << out;
    EXPECT_NE(out.find("second"), std::string::npos) << out;
}

TEST_F(RichTextTest, HostileRtfShowsOnlyFieldResults)
{
    std::u16string rtf = u"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}"
                         u"A{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0105000002}}"
                         u"{\\field{\\*\\fldinst INCLUDEPICTURE \"http://127.0.0.1:9/x.png\" \\\\d}{\\fldrslt R}}"
                         u"{\\pict\\pngblip 89504e470d0a}{\\*\\unknown hidden}\\'e9\\u8364?Z";
    // Text this deep is not shown, yet the braces must still be matched: only then does " end"
    // count as text of the outermost group. A reader calling itself for each group could run out
    // of stack here.
    for (int i = 0; i < 10000; ++i)
        rtf += u"{";
    rtf += u"deep";
    for (int i = 0; i < 10000; ++i)
        rtf += u"}";
    rtf += u" end}";
    QTextDocument doc;
    FOReadRtf(CString(rtf.c_str()), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf16(u"AR\u00e9\u20acZ end"));

    // Damaged RTF keeps what was read.
    FOReadRtf(CString(u"{\\rtf1 half {\\b bold"), doc);
    // Neither group is closed, and the text of both is kept. The document still held the earlier
    // text, so this also shows that a read replaces the contents and does not append.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("half bold"));
}

// No widget is made here, so the test does without the fixture and its skip.
TEST(RtfCodePages, HexBytesDecodeInTheDeclaredCodePage)
{
    struct Case {
        const char16_t* rtf;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}", u"\u3042\u3044"},
        {u"{\\rtf1\\ansi\\ansicpg936 \\'c4\\'e3\\'ba\\'c3}", u"\u4f60\u597d"},
        {u"{\\rtf1\\ansi\\ansicpg950 \\'a7\\'41}", u"\u4f60"},
        {u"{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}", u"\ud55c"},
        {u"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"\u0410\u0431"},
        // A line break inside the pair, the pair split by nothing else.
        {u"{\\rtf1\\ansi\\ansicpg932 a\\'82\r\n\\'a0b}", u"a\u3042b"},
        // \\u with its one stand-in skipped when no \\uc says how many.
        {u"{\\rtf1\\ansi \\u12354?x}", u"\u3042x"},
        // \\u with its two-byte stand-in skipped.
        {u"{\\rtf1\\ansi\\ansicpg932\\uc2 \\u12354\\'82\\'a0x}", u"\u3042x"},
        // A lead byte cut off by the group's end reads as one unknown character.
        {u"{\\rtf1\\ansi\\ansicpg932 {\\'82}z}", u"\ufffdz"},
        // A formatting word between two bytes ends the run.
        {u"{\\rtf1\\ansi\\ansicpg1252 \\'e9\\b\\'e8}", u"\u00e9\u00e8"},
        // A font's character set decides over the document's code page, in its group only; the
        // default font's applies before any font is chosen and again after \plain.
        {u"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}"
         u"\\'e9{\\f1 \\'c0\\'e1}\\'e9}",
         u"\u00e9\u0410\u0431\u00e9"},
        {u"{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 Arial Greek;}}"
         u"\\'e1\\f0\\'e1\\plain\\'e1}",
         u"\u03b1\u00e1\u03b1"},
        {u"{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'82\\'a0}", u"\u3042"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        FOReadRtf(CString(c.rtf), doc);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf16(c.text)) << QString::fromUtf16(c.rtf).toStdString();
    }
}

namespace {

// The shape is its own editor: GetRichEditControl returns the object itself, so the selection
// calls work on the text edit held here. Clearing bWindow leaves the editor interface in place but
// without a text edit behind it.
class EditedRichShape : public CFOPRichEditShape, public FORichTextEditor {
public:
    QTextEdit edit;
    bool bWindow = true;
    FORichTextEditor* GetRichEditControl() override { return this; }
    QTextEdit* GetTextEdit() override { return bWindow ? &edit : nullptr; }
};

}  // namespace

TEST_F(RichTextTest, SelectionFormattingActsOnTheEditor)
{
    EditedRichShape shape;
    // The shape lives on the stack, so its scope ends it. The reference taken here is held to the
    // end, so a matched AddRef and Release inside a call cannot bring the count down to zero.
    shape.AddRef();
    QTextCursor c(shape.edit.document());
    QTextCharFormat a;
    a.setFontPointSize(8);
    a.setFontFamilies({QStringLiteral("DejaVu Sans")});
    c.insertText(QStringLiteral("abc"), a);
    QTextCharFormat b;
    b.setFontPointSize(14);
    b.setFontFamilies({QStringLiteral("Liberation Serif")});
    c.insertText(QStringLiteral("def"), b);
    c.select(QTextCursor::Document);
    shape.edit.setTextCursor(c);
    // 8 and 14 points have no common size, and the answer is then 9, the same value that the shape
    // gives below when it has no text edit. A mixed face gives an empty name.
    EXPECT_EQ(shape.GetSelFontSize(), 9) << "mixed sizes";
    EXPECT_EQ(shape.GetSelFontName(), CString()) << "mixed faces";

    shape.SetSelFontSize(10.5);
    shape.SetSelFontName(CString(u"DejaVu Sans"));
    shape.SetSelEffect(FO_CFE_BOLD, 1);
    shape.SetSelColor(RGB(0, 128, 255));
    // Alignment 3 is centred, as the \qc in the written RTF shows further down.
    shape.SetSelAlignment(3);
    EXPECT_EQ(shape.GetSelFontSize(), 10.5);
    EXPECT_EQ(shape.GetSelFontName(), CString(u"DejaVu Sans"));
    // A set effect comes back as its own mask bit and not as 1; an unset one comes back as 0.
    EXPECT_EQ(shape.GetSelEffect(FO_CFE_BOLD), FO_CFE_BOLD);
    EXPECT_EQ(shape.GetSelEffect(FO_CFE_ITALIC), 0u);
    EXPECT_EQ(shape.GetSelColor(), RGB(0, 128, 255));
    EXPECT_EQ(shape.GetSelAlignment(), 3);
    const QString rtf = FOToQString(FOWriteRtf(*shape.edit.document()));
    EXPECT_GE(rtf.indexOf(u"\\fs21"), 0) << rtf.toStdString();
    EXPECT_GE(rtf.indexOf(u"\\qc"), 0);

    // The selection's own characters count, whichever end the caret is at.
    QTextCursor sel(shape.edit.document());
    // Only "def" is selected, first with the caret after it and then before it. With the caret at
    // 3, the character before it is the "c" of "abc", still bold and in the old colour, so asking
    // at the caret would give the wrong answer; the format must come from inside the selection.
    sel.setPosition(3);
    sel.setPosition(6, QTextCursor::KeepAnchor);
    shape.edit.setTextCursor(sel);
    shape.SetSelEffect(FO_CFE_BOLD, 0);
    shape.SetSelColor(RGB(200, 0, 0));
    sel.setPosition(6);
    sel.setPosition(3, QTextCursor::KeepAnchor);
    shape.edit.setTextCursor(sel);
    EXPECT_EQ(shape.GetSelEffect(FO_CFE_BOLD), 0u);
    EXPECT_EQ(shape.GetSelColor(), RGB(200, 0, 0));

    // Without a text edit the getters fall back to fixed answers: size 9, alignment 1, no effect
    // and an empty face name.
    shape.bWindow = false;
    EXPECT_EQ(shape.GetSelFontSize(), 9);
    EXPECT_EQ(shape.GetSelAlignment(), 1);
    EXPECT_EQ(shape.GetSelEffect(FO_CFE_BOLD), 0u);
    EXPECT_EQ(shape.GetSelFontName(), CString());
}

TEST_F(RichTextTest, DrawsItsTextWithoutACanvas)
{
    struct Case {
        const char16_t* pszValue;
        CRect rect;
        bool bInk;
    };
    // The third box is one pixel wide, which leaves no room for a letter: nothing may be drawn,
    // not even beside the box.
    const Case cases[] = {
        {u"{\\rtf1\\fs40 WWWW}", CRect(10, 10, 150, 60), true},
        {u"", CRect(10, 10, 150, 60), false},
        {u"{\\rtf1\\fs40 WWWW}", CRect(10, 10, 11, 60), false},
    };
    for (const Case& c : cases) {
        auto pShape = NewRich(CString(c.pszValue), c.rect);
        CImageDC dc(200, 100);
        pShape->OnDraw(&dc);
        // The pixels are read directly from the image, so pending drawing has to reach it first.
        dc.Flush();
        int nDark = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(dc.GetImage()->pixel(x, y)) < 128) {
                    // Each dark pixel must also lie inside the shape's box, so text spilling over
                    // the edge fails here even where ink is expected.
                    ++nDark;
                    EXPECT_TRUE(c.rect.PtInRect(CPoint(x, y))) << x << "," << y;
                }
        EXPECT_EQ(nDark > 0, c.bInk) << FOToQString(CString(c.pszValue)).toStdString();
    }
}

// The box is filled by its brush type with the back colour (none for brush type 0, the default),
// and text without a colour of its own takes the shape's font colour.
TEST_F(RichTextTest, FillsByItsBrushAndColoursPlainTextByTheFontColour)
{
    // COLORREF has red in the low byte: 0x0000FF is a red fill, and 0x123456 is the colour the
    // page is painted with before the shape is drawn. With brush type 0 the corner must still show
    // the page.
    const struct {
        int nBrush;
        COLORREF crCorner;
    } cases[] = {{1, 0x0000FF}, {0, 0x123456}};
    for (const auto& c : cases) {
        auto pShape = NewRich(CString(u"{\\rtf1\\fs40 WWW}"), CRect(10, 10, 110, 60));
        // Transparency is switched off for both cases, so the brush type alone decides whether the
        // box is filled.
        pShape->SetPropBool(P_ID_TRANSPARENT, FALSE);
        pShape->SetPropInt(P_ID_BURSHTYPE, c.nBrush);
        pShape->SetPropColor(P_ID_BK_COLOR, 0x0000FF);
        // The pattern colour differs from the other colours, so a fill that took it by mistake
        // would show at the corner.
        pShape->SetPropColor(P_ID_PATTERNCOLOR, 0x00FF00);
        pShape->SetPropColor(P_ID_FONT_COLOR, 0xFF0000);
        CImageDC dc(200, 100);
        dc.FillSolidRect(CRect(0, 0, 200, 100), 0x123456);
        pShape->OnDraw(&dc);
        dc.Flush();
        // QImage gives pixels with red in the high colour byte; rebuilding them with RGB makes
        // them comparable with COLORREF values.
        auto pixel = [&](int x, int y) {
            const QRgb q = dc.GetImage()->pixel(x, y);
            return RGB(qRed(q), qGreen(q), qBlue(q));
        };
        EXPECT_EQ(pixel(105, 55), c.crCorner) << c.nBrush;
        // Only pixels of exactly the font colour count. Smoothed letter edges are blends with the
        // background, so the test asks for more than none and not for a fixed number.
        int nText = 0;
        for (int y = 10; y < 60; ++y)
            for (int x = 10; x < 110; ++x)
                nText += pixel(x, y) == 0xFF0000u ? 1 : 0;
        EXPECT_GT(nText, 0) << c.nBrush;
    }
}

TEST_F(RichTextTest, StoredFormKeepsTheValueText)
{
    // The token is part of the value: the RTF must come back from storage with [Name] unmerged.
    const CString strValue(u"{\\rtf1 Hello [Name]}");
    auto pShape = NewRich(strValue);
    RoundTripPage page;
    auto* pRead = dynamic_cast<CFOPRichEditShape*>(page.StoreAndRead(pShape.get()));
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetValueText(), strValue);
    RichPtr pCopy(static_cast<CFOPRichEditShape*>(pShape->Copy()));
    // The pointer releases one reference at the end, so the copy is given one here, as NewRich
    // does for a new shape.
    pCopy->AddRef();
    EXPECT_EQ(pCopy->GetValueText(), strValue);
    EXPECT_EQ(pCopy->GetRenderDocument(), nullptr);
}

TEST_F(RichTextTest, PageMakesTheShapeWithTheDefaultRichText)
{
    CFODataModel model;
    auto* pShape = dynamic_cast<CFOPRichEditShape*>(model.CreateRichEditShape(211, CRect(10, 10, 300, 120)));
    ASSERT_TRUE(pShape);
    // No AddShape call is needed: the page already counts the shape it has just made.
    EXPECT_EQ(model.GetShapeCount(), 1);
    EXPECT_TRUE(FOIsRtfText(pShape->GetValueText()));
    model.SetSubstitutionOn(0);
    ASSERT_TRUE(pShape->PrepareRenderDocument());
    QTextDocument* pDoc = pShape->GetRenderDocument();
    // The trailing '\n' stands for an empty last paragraph after the sentence.
    EXPECT_EQ(pDoc->toPlainText(), QStringLiteral("Inputted rich text!\n"));
    QTextCursor at(pDoc);
    at.setPosition(1);
    EXPECT_TRUE(at.charFormat().fontItalic());
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    // Position 11 reports on the character at index 10. "Inputted " takes indexes 0 to 8, so this
    // is the "i" of "rich", while position 1 above reports on the "I" of the first word.
    at.setPosition(11);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(51, 153, 102));
}

namespace {

// Tops of the bands of rows with ink, in pixels.
std::vector<int> InkLineTops(const QImage& img)
{
    std::vector<int> tops;
    bool bInBand = false;
    // A band starts at an inked row that follows a blank one: ink in rows 5 to 9 and 14 to 18
    // gives 5 and 14. Text lines are counted apart only if a blank row lies between them.
    for (int y = 0; y < img.height(); ++y) {
        bool bInk = false;
        for (int x = 0; x < img.width() && !bInk; ++x)
            bInk = qGray(img.pixel(x, y)) < 160;
        if (bInk && !bInBand)
            tops.push_back(y);
        // Updated after the test above, which needs the state of the previous row.
        bInBand = bInk;
    }
    return tops;
}

}  // namespace

TEST_F(RichTextTest, ScreenAndPrinterBreakLinesAlike)
{
    const CString strText(u"{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 alpha beta gamma delta epsilon zeta eta "
                          u"theta iota kappa\\par lambda mu}");
    const CRect rc(20, 20, 260, 200);
    auto pShape = NewRich(strText, rc);

    CImageDC image(300, 220);
    pShape->OnDraw(&image);
    image.Flush();
    const std::vector<int> tops = InkLineTops(*image.GetImage());
    // The text has two paragraphs, so three bands mean that the first one was wrapped at least
    // once. Without a wrap there would be no line break to compare.
    ASSERT_GE(tops.size(), 3u);

    TempFolder folder;
    const std::string pdf = folder / "rich.pdf";
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.Create(CString(pdf.c_str()), 2100, 2970, 600));
        ASSERT_GT(dc.StartDoc(u"rich"), 0);
        dc.StartPage();
        // Logical units are screen pixels, as when a page prints.
        dc.SetMapMode(MM_ANISOTROPIC);
        // As in Windows GDI, the extents take effect only in a mapping mode that lets them be set,
        // so the mode comes first. 96 units on 600 pixels make one logical unit 6.25 device
        // pixels.
        dc.SetWindowExt(96, 96);
        dc.SetViewportExt(600, 600);
        pShape->OnDraw(&dc);
        dc.EndPage();
        dc.EndDoc();
    }
    // The device context above is gone by now, so the file is finished. With -bbox the tool lists
    // each word with its box, measured in points.
    const std::string cmd = "pdftotext -bbox '" + pdf + "' - 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    ASSERT_EQ(::pclose(pipe), 0);
    // Each word's top in points; a new line starts where the top moves down.
    std::vector<double> lineTops;
    std::vector<std::string> firstWords;
    for (std::size_t p = out.find("<word"); p != std::string::npos; p = out.find("<word", p + 1)) {
        const std::size_t y = out.find("yMin=\"", p);
        const std::size_t gt = out.find('>', p);
        const std::size_t end = out.find("</word>", gt);
        // The offset of 6 skips the text yMin=" itself, and stod stops at the closing quote.
        const double dTop = std::stod(out.substr(y + 6));
        // Words of one line may differ a little in their tops; only a top more than 3 points below
        // the current line's starts a new line, and that word is kept as its first.
        if (lineTops.empty() || dTop > lineTops.back() + 3) {
            lineTops.push_back(dTop);
            firstWords.push_back(out.substr(gt + 1, end - gt - 1));
        }
    }
    ASSERT_EQ(lineTops.size(), tops.size()) << out;
    // Word boxes start at the font's ascent, ink a little lower: compare the first line
    // loosely and the line spacing closely.
    EXPECT_NEAR(lineTops[0] * 96.0 / 72.0, tops[0], 6.0);
    // 72 points and 96 pixels are both one inch, hence the factor. Subtracting the first line
    // removes the fixed distance between word box and ink, which allows the tighter limit.
    for (std::size_t i = 1; i < tops.size(); ++i)
        EXPECT_NEAR((lineTops[i] - lineTops[0]) * 96.0 / 72.0, tops[i] - tops[0], 2.0) << "line " << i;
    EXPECT_EQ(firstWords.front(), "alpha");
    // The second paragraph must begin the last line, so the forced break has to fall in the same
    // place as well.
    EXPECT_EQ(firstWords.back(), "lambda");
}

TEST_F(RichTextTest, PagesAtOtherResolutionsBreakLinesAsTheScreen)
{
    const CString strText(u"{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 alpha beta gamma delta epsilon zeta eta "
                          u"theta iota kappa\\par lambda mu}");
    const CRect rc(20, 20, 260, 200);
    auto pShape = NewRich(strText, rc);
    CImageDC screen(300, 220);
    pShape->OnDraw(&screen);
    screen.Flush();
    const std::vector<int> tops = InkLineTops(*screen.GetImage());
    ASSERT_GE(tops.size(), 3u);

    // A page image at twice the resolution, its mapping turning screen pixels into its own.
    CImageDC image(600, 440, 192);
    image.SetMapMode(MM_ANISOTROPIC);
    // 96 units on 192 pixels double each coordinate, so the same box covers twice as many pixels
    // in each direction.
    image.SetWindowExt(96, 96);
    image.SetViewportExt(192, 192);
    pShape->OnDraw(&image);
    image.Flush();
    const std::vector<int> doubled = InkLineTops(*image.GetImage());
    // An equal number of bands means as many lines as on the screen; text wrapped anew for the
    // finer resolution could give more or fewer.
    ASSERT_EQ(doubled.size(), tops.size());
    for (std::size_t i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(doubled[i], 2 * tops[i], 3) << "line " << i;
}

TEST_F(RichTextTest, APrintedTileShowsTheTextWhereItsMappingPutsIt)
{
    const CString strText(u"{\\rtf1{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs28 alpha beta}");
    // The shape lies on the second tile of a page printed in pieces.
    const CRect rc(420, 130, 660, 230);
    auto pShape = NewRich(strText, rc);
    TempFolder folder;
    const std::string pdf = folder / "tile.pdf";
    {
        CPdfDC dc;
        ASSERT_TRUE(dc.Create(CString(pdf.c_str()), 2100, 2970, 300));
        ASSERT_GT(dc.StartDoc(u"tile"), 0);
        dc.StartPage();
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(96, 96);
        dc.SetViewportExt(300, 300);
        // The origin moves the tile's corner to the page's: the shape's (420, 130) lands at (20,
        // 30) in logical units, which is 62.5 by 93.75 device pixels at 300 to 96.
        dc.SetWindowOrg(400, 100);
        pShape->OnDraw(&dc);
        dc.EndPage();
        dc.EndDoc();
    }
    const std::string cmd = "pdftotext -bbox '" + pdf + "' - 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    ASSERT_EQ(::pclose(pipe), 0);
    const std::size_t p = out.find("<word");
    ASSERT_NE(p, std::string::npos) << out;
    // The search starts at the first word, "alpha", whose left edge marks the start of the text.
    // An expected left of 20 pixels is 15 points in the file.
    const double dLeft = std::stod(out.substr(out.find("xMin=\"", p) + 6));
    const double dTop = std::stod(out.substr(out.find("yMin=\"", p) + 6));
    // Points back to screen pixels of the tile: (420 - 400, 130 - 100).
    EXPECT_NEAR(dLeft * 96.0 / 72.0, 20.0, 3.0) << out;
    EXPECT_NEAR(dTop * 96.0 / 72.0, 30.0, 6.0) << out;
    // The word must be there whole; a tile that placed the text correctly but lost some of its
    // letters would fail here.
    EXPECT_NE(out.find(">alpha</word>"), std::string::npos) << out;
}
