// Pictograms of things that are the same on both sides are drawn so: each is its own mirror
// image, but for a few pixels of smoothing. A coordinate taken from the wrong side shows.
#include "picture/fopictograms.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

namespace {

// Draws each listed kind on white in a 64 pixel square, flips the image left to right and counts
// the pixels that differ from the flip. Two counts decide: the ink, which shows that something was
// drawn at all, and the pixels apart, which may be one in a hundred of the ink. The row's name is
// traced, so a failure tells which picture it came from.
TEST(Pictograms, ThoseOfSymmetricThingsAreTheirOwnMirrorImage)
{
    using K = FOPictogram;
    const struct {
        const char* name;
        FOPictogram kind;
    } rows[] = {
        {"Save", K::Save},       {"Labels", K::Labels},   {"Tray", K::Tray},
        {"Web", K::Web},         {"Mail", K::Mail},       {"Database", K::Database},
        {"Grid", K::Grid},       {"Gear", K::Gear},       {"Server", K::Server},
        {"Network", K::Network}, {"Person", K::Person},   {"FitPage", K::FitPage},
        {"FitWidth", K::FitWidth}, {"FitHeight", K::FitHeight}, {"TileSideBySide", K::TileSideBySide},
        {"TileStacked", K::TileStacked}, {"Home", K::Home}, {"Star", K::Star},
        {"Bulb", K::Bulb},       {"Info", K::Info},       {"Rectangle", K::Rectangle},
        {"RoundRect", K::RoundRect}, {"Ellipse", K::Ellipse}, {"Frame", K::Frame},
    };
    constexpr int n = 64;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage img = FOPictogramImage({row.kind}, n, Qt::white).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), QSize(n, n));
        const QImage mirror = img.mirrored(true, false);
        int nInk = 0, nApart = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const QRgb a = img.pixel(x, y), b = mirror.pixel(x, y);
                if (a != qRgb(255, 255, 255))
                    ++nInk;
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                if (d > 60)
                    ++nApart;
            }
        EXPECT_GT(nInk, n * n / 10);
        // Pixels x and 63 - x are compared twice, once from each side, so one uneven pair counts
        // as 2. With 450 pixels of ink, 450 / 100 allows 4, which is two pairs.
        EXPECT_LE(nApart, nInk / 100) << nInk << " pixels of ink";
    }
}

}  // namespace
