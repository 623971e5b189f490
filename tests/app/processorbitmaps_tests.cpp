// The processor's drawn bitmaps: each id loads with its size, is drawn, and keeps white (the
// transparent colour) around its picture; each looks as its reference; the drag image also reads
// as an icon resource.
#include "processorbitmaps.h"

#include "processor_fixture.h"

#include "../support/window_pictures.h"

#include "bitmap/foimageicon.h"
#include "gdiobj.h"
#include "wnd.h"
#include "wnd_p.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The bitmaps and their sizes; a strip's pictures are 32 pixels wide each.
const struct {
    UINT nId;
    int cx, cy;
} kBitmaps[] = {
    {3431, 9 * 32, 24}, {3564, 32, 32}, {143, 16, 16}, {145, 16, 16}, {146, 16, 16}, {151, 14, 12},
    {152, 14, 12},      {153, 16, 16},  {154, 16, 16}, {155, 16, 16}, {156, 16, 16}, {158, 16, 16},
    {159, 16, 16},
};

int PictureWidth(int cx) { return cx == 9 * 32 ? 32 : cx; }

TEST(ProcessorBitmaps, EachIdLoadsDrawnOnWhite)
{
    ui::EnsureApplication();
    RegisterProcessorBitmaps();
    for (const auto& c : kBitmaps) {
        SCOPED_TRACE(c.nId);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(c.nId));
        const QImage* pImage = bitmap.GetImage();
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->size(), QSize(c.cx, c.cy));
        // Every image of a strip is drawn and has white around it.
        const int cx = PictureWidth(c.cx);
        for (int x0 = 0; x0 < pImage->width(); x0 += cx) {
            int nInk = 0;
            for (int y = 0; y < c.cy; ++y)
                for (int x = x0; x < x0 + cx; ++x)
                    nInk += (pImage->pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            EXPECT_GT(nInk, cx * c.cy / 8) << "image at " << x0;
            EXPECT_LT(nInk, cx * c.cy) << "image at " << x0;
            for (int y = 0; y < c.cy; ++y)
                EXPECT_EQ(pImage->pixel(x0, y) & 0xFFFFFF, 0xFFFFFFu) << "left edge at " << x0;
        }
    }
    // The toolbox item reads its image as an icon: the drag image is one too.
    CFOImageIcon icon;
    ASSERT_TRUE(icon.LoadIconResource(3564, RGB(255, 255, 255)));
    EXPECT_EQ(icon.GetWidth(), 32u);
    EXPECT_EQ(icon.GetHeight(), 32u);
}

// The bitmaps one below the other as their reference image, reviewed once (set
// QV_UPDATE_REFERENCES=1 to write it anew). Each picture is compared on its own: channels may
// differ by 2, and at most one pixel in 500 more.
TEST(ProcessorBitmaps, EachLooksAsItsReference)
{
    ui::EnsureApplication();
    RegisterProcessorBitmaps();
    int nHeight = 0;
    for (const auto& c : kBitmaps)
        nHeight += c.cy;
    QImage sheet(9 * 32, nHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        int y = 0;
        for (const auto& c : kBitmaps) {
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.LoadBitmap(c.nId)) << c.nId;
            ASSERT_NE(bitmap.GetImage(), nullptr) << c.nId;
            p.drawImage(0, y, *bitmap.GetImage());
            y += c.cy;
        }
    }
    const QString folder = QString(QV_TEST_DATA_DIR) + "/app";
    const QString path = folder + "/processor_bitmaps.png";
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        QDir().mkpath(folder);
        ASSERT_TRUE(sheet.save(path, "PNG"));
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "missing reference processor_bitmaps.png";
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), sheet.size());
    int y0 = 0;
    for (const auto& c : kBitmaps) {
        const int cx = PictureWidth(c.cx);
        for (int x0 = 0; x0 < c.cx; x0 += cx) {
            int nDiffer = 0;
            for (int y = y0; y < y0 + c.cy; ++y)
                for (int x = x0; x < x0 + cx; ++x) {
                    const QRgb a = sheet.pixel(x, y), b = expected.pixel(x, y);
                    if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                        std::abs(qBlue(a) - qBlue(b)) > 2)
                        ++nDiffer;
                }
            EXPECT_LE(nDiffer, cx * c.cy / 500) << "bitmap " << c.nId << ", picture at " << x0;
        }
        y0 += c.cy;
    }
}

// Every id the processor's windows load, as its start-up leaves the resources: each resolves to
// a picture with ink (the windows' own bitmaps drawn as they open, such as the print preview
// bar's, are not among them).
class ProcessorWindowPictures : public ProcessorInOwnFolders {
protected:
    void SetUp() override { UseOwnFolders(); }
};

TEST_F(ProcessorWindowPictures, EveryIdItsWindowsLoadHasAPicture)
{
    ASSERT_NE(Start(), nullptr);
    using W = WindowPicture;
    const WindowPictureRow rows[] = {
        {W::Icon, 3452, "Quick Help: Home"},
        {W::Icon, 3453, "Quick Help: Forward"},
        {W::Icon, 3454, "Quick Help: Back"},
        {W::Icon, 3411, "Welcome: recent template"},
        {W::Icon, 3413, "Welcome: blank template"},
        {W::Icon, 3414, "Welcome: open template"},
        {W::Icon, 3415, "Welcome: sample template"},
        {W::Icon, 3416, "Welcome: template-based template"},
        {W::Icon, 3475, "Welcome and sample dialog: template list items"},
        {W::Icon, 3472, "sample dialog: category list items"},
        {W::Icon, 3469, "document properties: template tab"},
        {W::Icon, 3471, "document properties: security tab"},
        {W::Icon, 3634, "document properties: comments tab"},
        {W::Icon, 19, "File view: template folder tabs"},
        {W::Icon, 3477, "print and page setup dialogs: OK"},
        {W::Icon, 3478, "print and page setup dialogs: Help"},
        {W::Icon, 3479, "print and page setup dialogs: Cancel"},
        {W::Icon, 28591, "print and page setup dialogs: title bar"},
        {W::Icon, 28422, "image properties and More Colors: eyedropper"},
        {W::Icon, 28423, "image properties and More Colors: eyedropper dragged out"},
        {W::KitIcon, 3480, "File view: template items"},
        {W::KitIcon, 3564, "workflow designer: step items"},
        {W::Bitmap, 3431, "workflow designer: palette"},
        {W::Bitmap, 3564, "workflow designer: drag image"},
        {W::Bitmap, 143, "scheduler: reset"},
        {W::Bitmap, 145, "scheduler: up"},
        {W::Bitmap, 146, "scheduler: copy"},
        {W::Bitmap, 151, "scheduler: queue folder"},
        {W::Bitmap, 152, "scheduler: small folder"},
        {W::Bitmap, 153, "scheduler: open folder"},
        {W::Bitmap, 154, "scheduler: remove"},
        {W::Bitmap, 155, "scheduler: down"},
        {W::Bitmap, 156, "scheduler: edit"},
        {W::Bitmap, 158, "scheduler: run"},
        {W::Bitmap, 159, "scheduler: add"},
        {W::Png, 102, "File view: Info page buttons"},
        {W::Png, 103, "File view: Print page buttons"},
        {W::Png, 104, "File view: Save page buttons"},
        {W::Png, 105, "File view: Help page buttons"},
        {W::Cursor, 28271, "toolbox item dragged"},
        {W::Cursor, 29187, "shapes dragged out of a page"},
        {W::Cursor, 28217, "image properties and More Colors: eyedropper", 1, 30},
        {W::Shaped, 28354, "print preview bar: button hover"},
    };
    for (const WindowPictureRow& row : rows)
        ExpectWindowPicture(row);
}

}  // namespace
