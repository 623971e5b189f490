// The looks of the edit box on an image DC: the flat look's border lines, the sunken 3-D frame,
// printing without borders, bullets, and whole looks against reference images made by this
// code (QV_UPDATE_REFERENCES=1 writes them anew).
#include "forms_support.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// COLORREF keeps red in the low byte, so 0xE9FEFF reads as red 0xFF, green 0xFE, blue 0xE9. The
// fill is near enough to white that the tests compare exact values to tell the two apart.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kFill = 0xE9FEFF;  // the new edit box's back colour

// A box at (10, 10, 110, 40) drawn on a white image, with no text in the way.
EditBoxPtr FlatBox()
{
    // Each call builds its own box, so the properties one test case sets cannot reach the next.
    EditBoxPtr box = NewEditBox();
    box->SetPropBool(P_ID_FLAT, TRUE);
    box->SetValueText(CString());
    return box;
}

}  // namespace

TEST(FormDraw, FlatLookDrawsOnlyTheBottomLine)
{
    EditBoxPtr box = FlatBox();
    // The image reaches 20 pixels past the box's right and bottom edges, so x = 110 and y = 40 can
    // be read, and so can a line drawn too far.
    CImageDC dc(130, 60);
    box->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 10, 40), COLORREF(0));
    EXPECT_EQ(PixelAt(dc, 109, 40), COLORREF(0));  // to (r - 1, b): the end point is not painted
    EXPECT_EQ(PixelAt(dc, 110, 40), kWhite);
    EXPECT_EQ(PixelAt(dc, 60, 10), kFill);  // no top line
    EXPECT_EQ(PixelAt(dc, 10, 25), kFill);  // no left line
    EXPECT_EQ(PixelAt(dc, 110, 25), kWhite);  // no right line; the fill stops before it
}

TEST(FormDraw, BorderFlagsChooseTheLines)
{
    // The flags are ints because the value 2 has to reach the property unchanged; a bool member
    // would turn it into 1.
    struct Case {
        int nLeft, nTop, nRight, nBottom;
        bool bLeft, bTop, bRight, bBottom;
    };
    // The {2, 0, 0, 2} row also switches off the bottom line that a flat box has without any flags
    // set, so its four probes must all find no black.
    const Case cases[] = {
        {1, 1, 1, 1, true, true, true, true},
        {2, 0, 0, 2, false, false, false, false},  // only 1 means a line
        {1, 0, 1, 0, true, false, true, false},
    };
    for (const Case& c : cases) {
        EditBoxPtr box = FlatBox();
        box->SetPropBool(P_ID_EXT_LEFTBORDER, c.nLeft);
        box->SetPropBool(P_ID_EXT_TOPBORDER, c.nTop);
        box->SetPropBool(P_ID_EXT_RIGHTBORDER, c.nRight);
        box->SetPropBool(P_ID_EXT_BOTTOMBORDER, c.nBottom);
        CImageDC dc(130, 60);
        box->OnDraw(&dc);
        // The probes sit halfway along each edge, for example y = 25 between 10 and 40. At a
        // corner two lines meet, and a neighbour's line could pass for the one under test.
        EXPECT_EQ(PixelAt(dc, 10, 25) == 0, c.bLeft) << c.nLeft;
        EXPECT_EQ(PixelAt(dc, 60, 10) == 0, c.bTop) << c.nTop;
        EXPECT_EQ(PixelAt(dc, 110, 25) == 0, c.bRight) << c.nRight;
        EXPECT_EQ(PixelAt(dc, 60, 40) == 0, c.bBottom) << c.nBottom;
    }
}

TEST(FormDraw, PrintingWithoutBorderKeepsTheFill)
{
    for (BOOL bFlat : {TRUE, FALSE}) {
        EditBoxPtr box = FlatBox();
        // This overrides the TRUE set by FlatBox, so the second round runs the same checks on the
        // sunken look.
        box->SetPropBool(P_ID_FLAT, bFlat);
        box->SetPrintWithBorder(FALSE);
        CImageDC paper(130, 60);
        // The borders go when two things meet: the box's print setting and a DC that is printing.
        // The second half keeps the setting, draws on a DC that is not printing, and finds the
        // lines again.
        paper.m_bPrinting = TRUE;
        box->OnDraw(&paper);
        // (60, 40) is where the flat look would have its bottom line and (10, 10) is where the
        // sunken look would have its outer frame, so between them the two probes cover both
        // rounds.
        EXPECT_EQ(PixelAt(paper, 60, 40), kWhite) << bFlat;  // no bottom line
        EXPECT_EQ(PixelAt(paper, 10, 10), kFill) << bFlat;   // no frame
        EXPECT_EQ(PixelAt(paper, 60, 25), kFill) << bFlat;

        // On screen the same box has its lines.
        CImageDC screen(130, 60);
        box->OnDraw(&screen);
        // Each look is probed where it surely draws: the black bottom line when flat, the grey top
        // left corner when sunken.
        const CPoint pt = bFlat ? CPoint(60, 40) : CPoint(10, 10);
        EXPECT_EQ(PixelAt(screen, pt.x, pt.y), bFlat ? COLORREF(0) : COLORREF(0x808080));
    }
}

TEST(FormDraw, SunkenFrameOfTheThreeDLook)
{
    // The flat property is left alone here, so this also pins the sunken frame as the look a new
    // box starts with.
    EditBoxPtr box = NewEditBox();
    box->SetValueText(CString());
    CImageDC dc(130, 60);
    box->OnDraw(&dc);
    EXPECT_EQ(PixelAt(dc, 10, 10), COLORREF(0x808080));  // (l, t)
    // The frame is two nested rings. The outer one is grey at the top left and white at the right,
    // the inner one black at the top left and button face at the bottom right. White at x = 109
    // tells the frame from the fill, not from the bare image, which is white too.
    EXPECT_EQ(PixelAt(dc, 109, 10), kWhite);             // (r - 1, t)
    EXPECT_EQ(PixelAt(dc, 11, 11), COLORREF(0));         // (l + 1, t + 1)
    // This is (r - 2, b - 2). The expected colour is looked up rather than written as a number, so
    // the test does not depend on what the button face happens to be.
    EXPECT_EQ(PixelAt(dc, 108, 38), FOGetGlobalResources().GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(dc, 60, 25), kFill);
}

TEST(FormDraw, DiamondBulletsInTheirBoxes)
{
    EditBoxPtr box = NewEditBox();
    CImageDC dc(20, 20);
    box->DrawBullet(&dc, CRect(0, 0, 12, 12), 7, CString());
    // The top diamond (4, 3), (6, 5), (8, 3), (6, 1) and the three others around the centre.
    for (const CPoint pt : {CPoint(6, 3), CPoint(5, 3), CPoint(7, 3), CPoint(6, 2), CPoint(6, 4), CPoint(3, 6),
                            CPoint(6, 9), CPoint(9, 6)})
        EXPECT_EQ(PixelAt(dc, pt.x, pt.y), COLORREF(0)) << pt.x << "," << pt.y;
    // These points must stay bare: the centre (6, 6) between the four diamonds, two outer corners,
    // the gaps at (3, 3) and (9, 3) beside the top diamond, and (6, 0), one pixel above its tip at
    // (6, 1).
    for (const CPoint pt : {CPoint(6, 6), CPoint(1, 1), CPoint(10, 10), CPoint(3, 3), CPoint(9, 3), CPoint(6, 0)})
        EXPECT_EQ(PixelAt(dc, pt.x, pt.y), kWhite) << pt.x << "," << pt.y;
}

TEST(FormDraw, BulletTypesOutsideTheRangeAndTheTextlessLastOneDrawNothing)
{
    EditBoxPtr box = NewEditBox();
    // Type 8 is in this list because the text passed is empty; the end of the test draws the same
    // type with a text and finds ink.
    for (int nType : {0, 8, 9, -1}) {
        CImageDC dc(20, 20);
        box->DrawBullet(&dc, CRect(0, 0, 12, 12), nType, CString());
        // All 400 pixels are counted, not just the 12 by 12 bullet box, so ink that strays outside
        // it fails as well.
        int nInk = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                nInk += PixelAt(dc, x, y) != kWhite ? 1 : 0;
        EXPECT_EQ(nInk, 0) << nType;
    }
    CImageDC dc(20, 20);
    // A colour other than black shows that the ink at (3, 3) takes the bullet colour property.
    box->SetPropColor(P_ID_BULLET_COLOR, RGB(200, 0, 0));
    box->DrawBullet(&dc, CRect(0, 0, 12, 12), 8, u"x");
    EXPECT_EQ(PixelAt(dc, 3, 3), COLORREF(RGB(200, 0, 0)));
}

TEST(FormDraw, BulletsFollowAChangedColourOrType)
{
    // The bullet's pen and brush are kept between drawings and made again when either changes.
    struct Step {
        COLORREF crBullet;
        int nType;
        CPoint ptInk;  // in the bullet's box (0, 0, 20, 20)
    };
    // Each step changes either the colour or the type, never both, so a pen or brush that was
    // wrongly kept shows up. The last step returns to type 2, which was last drawn in red: a brush
    // left from then would give red instead of green.
    const Step steps[] = {
        {RGB(0, 0, 200), 2, CPoint(5, 5)},
        {RGB(200, 0, 0), 2, CPoint(5, 5)},
        {RGB(200, 0, 0), 4, CPoint(0, 10)},  // the hollow square's pen
        {RGB(0, 150, 0), 4, CPoint(0, 10)},
        {RGB(0, 150, 0), 2, CPoint(5, 5)},
    };
    // One box serves all the steps on purpose. A new box for each step would have nothing kept
    // from the drawing before, and the test would prove nothing.
    EditBoxPtr box = NewEditBox();
    for (const Step& s : steps) {
        box->SetPropColor(P_ID_BULLET_COLOR, s.crBullet);
        box->SetPropInt(P_ID_BULLET_TYPE, s.nType);
        // The image is new for each step, so ink from an earlier step cannot satisfy the check.
        CImageDC dc(30, 30);
        box->DrawBullet(&dc, CRect(0, 0, 20, 20), s.nType, CString());
        EXPECT_EQ(PixelAt(dc, s.ptInk.x, s.ptInk.y), s.crBullet) << s.nType << " " << std::hex << s.crBullet;
    }
}

TEST(FormDraw, LooksEqualTheirReferences)
{
    // nBullet works as a switch: 0 draws one box without setting a bullet type, anything else
    // draws eight boxes with the types 1 to 8.
    struct Look {
        const char* name;
        BOOL bFlat;
        int nBullet;
        int nHorz;
        BOOL bMultiLine;
    };
    const Look looks[] = {
        {"flat_left.png", TRUE, 0, 0, TRUE},
        {"sunken_center.png", FALSE, 0, 1, TRUE},
        {"single_right.png", FALSE, 0, 2, FALSE},
        {"bullets.png", TRUE, 1, 0, TRUE},
    };
    for (const Look& look : looks) {
        CImageDC dc(180, 150);
        for (int i = 0; i < (look.nBullet ? 8 : 1); ++i) {
            // The boxes stand in two columns and four rows with 4 pixels between them. The last
            // one, i = 7, gets x = 4 + 88 = 92 and y = 4 + 3 * 36 = 112, so it ends at (176, 144),
            // inside the 180 by 150 image.
            const int x = 4 + (i % 2) * 88, y = 4 + (i / 2) * 36;
            EditBoxPtr box = NewEditBox(CRect(x, y, x + 84, y + 32));
            box->SetPropBool(P_ID_FLAT, look.bFlat);
            box->SetPropInt(P_ID_TEXT_HORZ, look.nHorz);
            box->SetPropBool(P_ID_TEXT_MULTILINE, look.bMultiLine);
            // The face is named because the compared pixels include text, which changes with the
            // font.
            box->SetPropString(P_ID_FONT_FACENAME, u"Arial");
            if (look.nBullet)
                box->SetPropInt(P_ID_BULLET_TYPE, i + 1);
            box->SetValueText(u"one two three four\r\nfive");
            box->OnDraw(&dc);
        }
        // The comparison comes after the inner loop, so all eight bullet boxes share one reference
        // image.
        ExpectMatchesReference(dc, look.name);
    }
}

TEST(FormDraw, PaperShowsTheSameLooksAsTheScreen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    // The directory and the files in it are removed when dir is destroyed, also when an assertion
    // leaves the test early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("boxes.pdf"));
    // One lambda draws on both devices, so a difference between the pixels comes from the device
    // and not from the boxes.
    auto drawBoxes = [](CDC& dc) {
        EditBoxPtr sunken = NewEditBox(CRect(10, 10, 110, 40));
        sunken->SetValueText(CString());
        sunken->OnDraw(&dc);
        EditBoxPtr flat = FlatBox();
        flat->SetPosition(CRect(10, 60, 110, 90));
        flat->SetPropBool(P_ID_EXT_LEFTBORDER, TRUE);
        flat->OnDraw(&dc);
    };
    {
        // The inner scope destroys the PDF DC before the tool starts, so nothing still holds the
        // file when it is read.
        CPdfDC paper;
        // At 96 dots per inch 40 mm is about 151 pixels, which covers the 150 by 150 screen image.
        // The same 96 goes to the tool below, so one page pixel stands for one drawing unit.
        ASSERT_TRUE(paper.Create(CString::FromUtf8(pdf.toStdString()), 400, 400, 96));  // 40 mm square
        paper.StartDoc(u"boxes");
        paper.StartPage();
        drawBoxes(paper);
        paper.EndPage();
        paper.EndDoc();
    }
    QProcess tool;
    // Smoothing is off for text and for vectors, since a blended edge would never equal the exact
    // screen colour. With -singlefile the output is page.png, without a page number in its name.
    tool.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-aa"),
                                            QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                            dir.filePath(QStringLiteral("page"))});
    // This is false when the tool cannot start or takes longer than 20 seconds. A run that ends
    // without writing the picture is caught by the null check on the image.
    ASSERT_TRUE(tool.waitForFinished(20000));
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    CImageDC screen(150, 150);
    drawBoxes(screen);
    // The first four points lie on the sunken box: its frame and its middle. The next four lie on
    // the flat box: left line, bottom line, middle, and the top edge without a line. (120, 50) is
    // bare paper.
    for (const CPoint pt : {CPoint(10, 10), CPoint(109, 10), CPoint(11, 11), CPoint(60, 25), CPoint(10, 75),
                            CPoint(60, 90), CPoint(60, 75), CPoint(60, 60), CPoint(120, 50)}) {
        // QRgb holds red in the higher byte and COLORREF in the lowest, so the colour is rebuilt
        // channel by channel before comparing.
        const QRgb c = page.pixel(pt.x, pt.y);
        EXPECT_EQ(RGB(qRed(c), qGreen(c), qBlue(c)), PixelAt(screen, pt.x, pt.y)) << pt.x << "," << pt.y;
    }
}
