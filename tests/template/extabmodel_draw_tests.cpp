/*
 * Draws template pages into memory images and checks the pixels, or the positions at which
 * recording shapes were drawn. The first tests follow the background picture: from the page
 * settings, through a switch that must be on, into the background band, which takes the file when
 * it is set, when the page is loaded, or at the latest when it is drawn. Pages saved to a
 * temporary folder show how a picture is found again beside its template. The last test covers the
 * header and footer bands, which are moved for the time of the drawing only.
 */
#include "band/zelbackshape.h"
#include "dc.h"
#include "page/extabmodel.h"
#include "page/fobandshape.h"
#include "page/fomodelobserver.h"
#include "page/foformprops.h"
#include "page_test_support.h"

#include "../support/scoped_restore.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A shape that notes where it stood each time it was drawn.
class WhereShape : public CFODrawShape {
public:
    // Notes the position at the time of the call, because the bands are moved only while they
    // draw. The number of entries also tells how often the shape was drawn.
    void OnDraw(CDC*) override { tops.push_back(GetNormalRect().top); }
    std::vector<LONG> tops;
};

// An observer that answers a page rectangle for printing.
class PrintRectObserver : public FOModelObserver {
public:
    void OnModelNotify(CObject*, int, LPARAM) override {}
    BOOL GetPrintPageRect(CRect& rect) override
    {
        // The top of 50 is the distance that returns in the header check below.
        rect = CRect(30, 50, 700, 1000);
        return TRUE;
    }
};

class ExtTabDrawTest : public DataRootTest {
protected:
    // A red picture file of the size below the test's root.
    CString RedPicture(int cx, int cy, const std::string& relative = "back.png")
    {
        QImage image(cx, cy, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        const std::string path = m_root + "/" + relative;
        // The relative name may contain folders that do not exist yet, and saving an image does
        // not create them.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return U(path.c_str());
    }
    WhereShape* AddTo(CFOBandShape& band, const CRect& rc)
    {
        // The local reference ends with this function and the band's own remains. The returned
        // pointer is therefore good only as long as a band holds the shape.
        ShapeRef ref(NewShape<WhereShape>(2, rc));
        band.AddShape(ref.get());
        return static_cast<WhereShape*>(ref.get());
    }
};

TEST_F(ExtTabDrawTest, PagesCarryTheProgramBackgroundBand)
{
    CExtTabModel page;
    ASSERT_NE(dynamic_cast<CZelBackShape*>(page.GetMasterShape()), nullptr);
    EXPECT_EQ(page.GetMasterShape()->GetModel(), &page);
    CExtTabModel copy(page);
    ASSERT_NE(dynamic_cast<CZelBackShape*>(copy.GetMasterShape()), nullptr);
    // The copy needs a band that points to the copy. A band still tied to the first page would
    // work with the wrong settings.
    EXPECT_EQ(copy.GetMasterShape()->GetModel(), &copy);

    // A kit band that got in is replaced; its shapes go over as they are.
    auto* pKit = new CFOBackShape(&page);
    page.SetMasterShape(pKit);
    WhereShape* pShape = AddTo(*pKit, CRect(10, 10, 50, 50));
    // From here on pKit must not be used, since the page has put another band in its place.
    page.InstallBackgroundBand();
    auto* pBand = dynamic_cast<CZelBackShape*>(page.GetMasterShape());
    ASSERT_NE(pBand, nullptr);
    ASSERT_EQ(pBand->GetShapeCount(), 1);
    EXPECT_EQ(pBand->GetShapeAt(0), pShape);
    // A count of 1 means that the new band is the only holder: the shape itself was handed over,
    // not a copy, and the old band has let go of it.
    EXPECT_EQ(pShape->GetRefCount(), 1);
}

TEST_F(ExtTabDrawTest, BackgroundFileReachesTheBandOnlyWhileThePictureIsOn)
{
    const CString strFile = RedPicture(40, 20);
    CExtTabModel page;
    auto* pBand = static_cast<CZelBackShape*>(page.GetMasterShape());
    // With the switch off the call changes nothing at all; not even the file name is kept for
    // later.
    page.ChangeBackgroundFile(strFile);
    EXPECT_TRUE(page.GetPageProperty().m_strBackgroundFile.IsEmpty());
    EXPECT_FALSE(pBand->HasPicture());

    page.GetPageProperty().m_bBackgroundPicture = 1;
    page.ChangeBackgroundFile(strFile);
    EXPECT_EQ(page.GetPageProperty().m_strBackgroundFile, strFile);
    ASSERT_TRUE(pBand->IsPictureValid());
    EXPECT_EQ(pBand->GetPictureWidth(), 40.0f);

    FOPageBackgroundSettings settings;
    page.GetBackgroundSettings(settings);
    EXPECT_EQ(settings.bShown, 1);
    EXPECT_EQ(settings.bPrinted, 1);
    EXPECT_EQ(settings.nLayout, 2);
    EXPECT_EQ(settings.nHAlign, 1);
    EXPECT_EQ(settings.nVAlign, 1);
    EXPECT_EQ(settings.strFile, strFile);
}

TEST_F(ExtTabDrawTest, DrawingTheBandLoadsAPictureSetWithoutIt)
{
    CExtTabModel page;
    page.SetCanvasSize(CRect(0, 0, 200, 100));
    // The grid would draw lines over the background and could hit the pixel that is checked.
    page.GetFormProperties()->m_bWithGrid = FALSE;
    // As after reading a page: the settings hold a file the band has not seen.
    page.GetPageProperty().m_bBackgroundPicture = 1;
    // Writes the setting directly and goes around ChangeBackgroundFile, so the band learns of the
    // file only when it is drawn.
    page.GetPageProperty().m_strBackgroundFile = RedPicture(20, 10);
    auto* pBand = static_cast<CZelBackShape*>(page.GetMasterShape());
    ASSERT_FALSE(pBand->HasPicture());

    CImageDC screen(200, 100);
    page.DrawMasterBand(&screen, CRect(0, 0, 200, 100));
    EXPECT_TRUE(pBand->IsPictureValid());
    // The middle of the canvas is covered whether the picture is stretched or centred in its own
    // size, where it would reach from 90 to 110 across and from 45 to 55 down.
    EXPECT_EQ(screen.GetPixel(100, 50), RGB(255, 0, 0));
}

TEST_F(ExtTabDrawTest, ReadPageFindsItsBackgroundPictureBesideTheTemplate)
{
    // Stored on another machine; the file now lies in a picture folder beside the template.
    const CString strStored = U("/no/such/machine/art/back.png");
    // Each row gives where the picture lies, whether the switch is on, and whether the picture
    // should be found. The second folder name is outside ASCII and given as UTF-8 bytes. With the
    // switch off, a picture that is there must still not be loaded.
    const struct {
        const char* picture;  // below the template's folder; null: none
        int bSwitch;
        bool bFound;
    } cases[] = {
        {"Images/back.png", 1, true},
        {"\xe5\x9b\xbe\xe7\x89\x87/back.png", 1, true},
        {"back.png", 1, true},
        {"Images/back.png", 0, false},
        {nullptr, 1, false},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : "none");
        // A folder for each case, so that a picture left by an earlier row cannot be found by a
        // later one.
        const std::string folder = "t" + std::to_string(nCase++);
        std::filesystem::create_directories(m_root + "/" + folder);
        if (c.picture)
            RedPicture(20, 10, folder + "/" + c.picture);
        CExtTabModel page;
        page.GetPageProperty().m_bBackgroundPicture = c.bSwitch;
        page.GetPageProperty().m_strBackgroundFile = strStored;
        const CString strPage = U((m_root + "/" + folder + "/page.kbp").c_str());
        ASSERT_TRUE(page.SaveToFile(strPage));

        CExtTabModel read;
        ASSERT_TRUE(read.LoadFromFile(strPage));
        read.SetCanvasSize(CRect(0, 0, 200, 100));
        read.GetFormProperties()->m_bWithGrid = FALSE;
        auto* pBand = static_cast<CZelBackShape*>(read.GetMasterShape());
        // Checked before anything is drawn: loading the page already does the search.
        EXPECT_EQ(pBand->IsPictureValid() != 0, c.bFound);
        // The template still names the stored file.
        EXPECT_EQ(read.GetPageProperty().m_strBackgroundFile, strStored);
        CImageDC screen(200, 100);
        read.DrawMasterBand(&screen, CRect(0, 0, 200, 100));
        // Drawing must agree with loading: it keeps a picture that was found and does not make one
        // appear in the rows without.
        EXPECT_EQ(screen.GetPixel(100, 50) == RGB(255, 0, 0), c.bFound);
    }
}

// A picture named without a folder is found beside the template; the first drawing keeps it,
// also when the program runs in a folder that holds another picture of that name.
TEST_F(ExtTabDrawTest, AFoundBackgroundStaysWhenTheWorkingFolderHoldsAPictureOfItsName)
{
    RedPicture(20, 10, "template/back.png");
    std::filesystem::create_directories(m_root + "/work");
    QImage blue(20, 10, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blue.save(QString::fromStdString(m_root + "/work/back.png"), "PNG"));
    CExtTabModel page;
    page.GetPageProperty().m_bBackgroundPicture = 1;
    page.GetPageProperty().m_strBackgroundFile = U("back.png");
    const CString strPage = U((m_root + "/template/page.kbp").c_str());
    ASSERT_TRUE(page.SaveToFile(strPage));

    // The working folder belongs to the whole process, so the guard puts the old one back at the
    // end of the test, also when an ASSERT leaves early.
    ScopedRestore<std::filesystem::path> folder([] { return std::filesystem::current_path(); },
                                                [](const std::filesystem::path& p) { std::filesystem::current_path(p); },
                                                std::filesystem::path(m_root + "/work"));
    CExtTabModel read;
    ASSERT_TRUE(read.LoadFromFile(strPage));
    read.SetCanvasSize(CRect(0, 0, 200, 100));
    read.GetFormProperties()->m_bWithGrid = FALSE;
    CImageDC screen(200, 100);
    read.DrawMasterBand(&screen, CRect(0, 0, 200, 100));
    // Blue here would mean that the drawing had looked up the bare name again, this time in the
    // working folder, and replaced the picture found on loading.
    EXPECT_EQ(screen.GetPixel(100, 50), RGB(255, 0, 0));
}

TEST_F(ExtTabDrawTest, HeaderAndFooterDrawAtTheSheetEdgesOnScreenInPageLayout)
{
    CExtTabModel page;
    PrintRectObserver observer;
    page.AddObserver(&observer);
    page.SetCanvasSize(CRect(0, 0, 800, 1100));
    page.SetPageLayoutMode(1);
    page.GetPageProperty().m_bHeaderBand = 1;
    page.GetPageProperty().m_bFooterBand = 1;
    WhereShape* pHead = AddTo(*page.GetHeaderShape(), CRect(10, 10, 100, 40));
    WhereShape* pFoot = AddTo(*page.GetFooterShape(), CRect(10, 960, 100, 990));

    CImageDC screen(800, 1100);
    page.DrawAfterShapes(&screen, CRect(0, 0, 800, 1100));
    // The header shape is drawn 50 higher, by the top of the print rectangle, and so at -40. The
    // footer shape is drawn 1100 lower, a distance equal to the height of the canvas.
    EXPECT_EQ(pHead->tops, std::vector<LONG>{10 - 50});
    EXPECT_EQ(pFoot->tops, std::vector<LONG>{960 + 1100});
    // Both shapes are back at their own places after the drawing. Otherwise each repaint would
    // push them further, and a save would store the moved positions.
    EXPECT_EQ(pHead->GetNormalRect().top, 10);
    EXPECT_EQ(pFoot->GetNormalRect().top, 960);

    // Not on paper, not outside page layout, not for a band the page does not use.
    CImageDC printer(800, 1100);
    printer.m_bPrinting = TRUE;
    page.DrawAfterShapes(&printer, CRect(0, 0, 800, 1100));
    page.SetPageLayoutMode(0);
    page.DrawAfterShapes(&screen, CRect(0, 0, 800, 1100));
    page.SetPageLayoutMode(1);
    page.GetPageProperty().m_bHeaderBand = 0;
    page.DrawAfterShapes(&screen, CRect(0, 0, 800, 1100));
    // Of the four drawings the header appears only in the first. The footer appears in the first
    // and the last, since switching off the header band does not affect it.
    EXPECT_EQ(pHead->tops.size(), 1u);
    EXPECT_EQ(pFoot->tops.size(), 2u);
    // The observer lives on the stack and is destroyed before the page, so it has to be taken off
    // the page first.
    page.RemoveObserver(&observer);
}

}  // namespace
