#pragma once
// Pictures compared with reference images made by this code and reviewed once. Set
// QV_UPDATE_REFERENCES=1 to write the references anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace refimage {

// Channels may differ by 2; at most one pixel in 500 may differ more. A strip of pictures side
// by side (nCellWidth wide each) is compared picture by picture, each with its own allowance.
inline void ExpectMatchesReference(const QImage& actual, const QString& folder, const char* name, int nCellWidth = 0)
{
    const QString path = folder + "/" + name;
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        QDir().mkpath(folder);
        ASSERT_TRUE(actual.save(path, "PNG")) << name;
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "missing reference " << name;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    const QImage got = actual.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(got.size(), expected.size()) << name;
    const int nCell = nCellWidth > 0 ? nCellWidth : got.width();
    for (int x0 = 0; x0 < got.width(); x0 += nCell) {
        const int x1 = std::min(got.width(), x0 + nCell);
        long long nDiffer = 0;
        for (int y = 0; y < got.height(); ++y) {
            for (int x = x0; x < x1; ++x) {
                const QRgb a = got.pixel(x, y), b = expected.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                    std::abs(qBlue(a) - qBlue(b)) > 2)
                    ++nDiffer;
            }
        }
        EXPECT_LE(nDiffer, static_cast<long long>(x1 - x0) * got.height() / 500) << name << " at x " << x0;
    }
}

}  // namespace refimage
