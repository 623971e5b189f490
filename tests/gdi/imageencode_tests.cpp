// Pictures written in bulk: the PNG form the pixels allow, read back pixel for pixel, whatever
// number of threads encode them; TIFF pages and BMP files in the same forms, JPEG in grey.
#include "imagecodec.h"
#include "imageencode.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FormCase {
    const char* name;
    int w, h;
    QImage::Format format;
    std::function<QRgb(int, int)> pixel;  // unpremultiplied
    int colourType;                       // of the PNG header
    int bits;
};

const std::vector<FormCase>& FormCases()
{
    static const std::vector<FormCase> cases = {
        {"two_colours_one_bit_in_bands", 1001, 800, QImage::Format_RGB32,
         [](int x, int y) { return (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }, 3, 1},
        {"four_colours_two_bits", 13, 70, QImage::Format_RGB32,
         [](int x, int y) { return qRgb(60 * ((x * y) % 4), 10, 200); }, 3, 2},
        {"sixteen_colours_four_bits", 9, 65, QImage::Format_RGB32,
         [](int x, int y) { return qRgb(16 * ((x + 3 * y) % 16), 255, 0); }, 3, 4},
        {"few_greys_as_a_palette", 11, 40, QImage::Format_RGB32,
         [](int x, int) { return qRgb(x * 20, x * 20, x * 20); }, 3, 4},
        {"many_greys", 256, 80, QImage::Format_RGB32, [](int x, int) { return qRgb(x, x, x); }, 0, 8},
        {"colours_up_to_256_in_bands", 1024, 900, QImage::Format_ARGB32,
         [](int x, int) { return qRgb(x, 255 - x, 7); }, 3, 8},
        {"many_colours_in_bands", 700, 1600, QImage::Format_RGB32,
         [](int x, int y) { return qRgb(x & 255, y & 255, (x * y) & 255); }, 2, 8},
        {"transparency_in_a_palette", 30, 64, QImage::Format_ARGB32,
         [](int x, int) { return x < 10 ? qRgba(0, 0, 0, 0) : x < 20 ? qRgba(200, 10, 10, 128) : qRgb(1, 2, 3); }, 3, 2},
        {"rows_repeated_in_bands", 900, 700, QImage::Format_RGB32,
         [](int x, int y) { return qRgb(x & 255, (x >> 8) * 60, (y / 50) * 9); }, 2, 8},
        {"runs_within_rows", 1000, 600, QImage::Format_RGB32,
         [](int x, int y) { return x < 500 || (x > 700 && x < 704) ? qRgb(255, 255, 255) : qRgb(x & 255, y & 255, 3); }, 2, 8},
        {"many_colours_with_alpha_in_bands", 800, 700, QImage::Format_ARGB32,
         [](int x, int y) { return qRgba(x & 255, 40, y, (x * 7) & 255); }, 6, 8},
        // Held with an alpha channel, every pixel opaque: stored without one.
        {"many_opaque_colours_with_alpha_room", 300, 40, QImage::Format_ARGB32,
         [](int x, int y) { return qRgb(x & 255, y * 6, (x * y) & 255); }, 2, 8},
        {"premultiplied_converted", 70, 50, QImage::Format_ARGB32_Premultiplied,
         [](int x, int) { return x < 35 ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 255, 255); }, 3, 1},
        {"one_pixel", 1, 1, QImage::Format_RGB32, [](int, int) { return qRgb(9, 8, 7); }, 3, 1},
        // A pixel after two of one colour, whose value is that colour's shifted by one bit: a pair
        // compared as 64 bits must not take it for the colour again.
        {"a_pixel_like_a_shifted_pair", 3, 1, QImage::Format_ARGB32,
         [](int x, int) { return x < 2 ? qRgba(0x10, 0x20, 0x30, 0x40) : qRgba(0x20, 0x40, 0x60, 0x80); }, 3, 1},
    };
    return cases;
}

QImage Draw(const FormCase& c)
{
    QImage image(c.w, c.h, QImage::Format_ARGB32);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            image.setPixel(x, y, c.pixel(x, y));
    image.setDotsPerMeterX(11811);  // 300 dpi
    image.setDotsPerMeterY(5906);
    return image.convertToFormat(c.format);
}

// Equal pixels as drawn (premultiplied, so that a reader that premultiplies is not told apart),
// each channel within the tolerance.
void ExpectSamePixels(const QImage& want, const QImage& got, int nTolerance = 0)
{
    ASSERT_EQ(got.size(), want.size());
    const QImage a = want.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 b = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int nDiffer = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            nDiffer += std::abs(qRed(p) - qRed(q)) > nTolerance || std::abs(qGreen(p) - qGreen(q)) > nTolerance ||
                       std::abs(qBlue(p) - qBlue(q)) > nTolerance || qAlpha(p) != qAlpha(q);
        }
    EXPECT_EQ(nDiffer, 0);
}

void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class PngForm : public ::testing::TestWithParam<FormCase> {
protected:
    void TearDown() override { GdiSetEncoderThreads(0); }
};

TEST_P(PngForm, SmallestExactFormReadBackWhole)
{
    const FormCase& c = GetParam();
    const QImage image = Draw(c);
    for (int nThreads : {1, 3, 16}) {
        GdiSetEncoderThreads(nThreads);
        std::string png;
        ASSERT_TRUE(GdiEncodePng(image, png));
        ASSERT_GT(png.size(), 33u);
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(png[25])), c.colourType) << nThreads << " threads";
        EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(png[24])), c.bits) << nThreads << " threads";
        QImage back;
        ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"))
            << nThreads << " threads";
        ExpectSamePixels(image, back);
        EXPECT_EQ(back.dotsPerMeterX(), 11811);
        EXPECT_EQ(back.dotsPerMeterY(), 5906);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PngForm, ::testing::ValuesIn(FormCases()),
                         [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

// A picture of many bands (a few million pixels, many colours and a palette one) gives the
// same bytes whatever the number of threads that encode it.
TEST(PngForm, TheBytesDoNotDependOnTheThreads)
{
    QImage many(2000, 1500, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < many.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(many.scanLine(y));
        for (int x = 0; x < many.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = qRgb(x & 0xFF, y & 0xFF, (seed >> 24) & 0x0F);
        }
    }
    QImage few(2000, 1500, QImage::Format_RGB32);
    few.fill(Qt::white);
    QPainter(&few).fillRect(300, 200, 900, 1100, Qt::blue);
    for (const QImage* pImage : {&many, &few}) {
        std::string one;
        ASSERT_TRUE(GdiEncodePng(*pImage, one, 1));
        for (int nThreads : {2, 3, 16}) {
            std::string more;
            ASSERT_TRUE(GdiEncodePng(*pImage, more, nThreads));
            EXPECT_TRUE(more == one) << nThreads << " threads: " << more.size() << " bytes, one thread " << one.size();
        }
        QImage back;
        ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(one.data()), static_cast<int>(one.size()), "PNG"));
        ExpectSamePixels(*pImage, back);
    }
}

// An image gives the same bytes (and reads back whole) whatever kind of image was encoded
// before it: many colours opaque, with alpha and in a picture with an alpha channel that is all
// opaque, a few colours and grey levels, each in bands with rows that repeat the one above.
TEST(PngForm, TheBytesDoNotDependOnTheImageBefore)
{
    auto page = [](QImage::Format format, const std::function<QRgb(int, int)>& pixel) {
        QImage image(640, 900, QImage::Format_ARGB32);
        image.fill(Qt::white);
        for (int y = 100; y < 800; ++y)
            if (y % 100 < 40)
                for (int x = 50; x < 600; ++x)
                    image.setPixel(x, y, pixel(x, y));
        return image.convertToFormat(format);
    };
    const std::vector<QImage> images = {
        page(QImage::Format_RGB32, [](int x, int y) { return qRgb(x & 255, y & 255, 9); }),
        page(QImage::Format_ARGB32, [](int x, int y) { return qRgba(x & 255, y & 255, 9, x < 400 ? 255 : 128); }),
        page(QImage::Format_ARGB32, [](int x, int y) { return qRgb(x & 255, 7, y & 255); }),
        page(QImage::Format_RGB32, [](int x, int) { return x < 300 ? qRgb(0, 0, 255) : qRgb(200, 0, 0); }),
        page(QImage::Format_RGB32, [](int x, int) { return qRgb(x & 255, x & 255, x & 255); }),
    };
    std::vector<std::string> first(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Those before: many colours opaque, with alpha, a few colours.
        for (std::size_t before : {0, 1, 3}) {
            std::string png;
            ASSERT_TRUE(GdiEncodePng(images[before], png, 3));
            ASSERT_TRUE(GdiEncodePng(images[i], png, 3));
            if (before == 0)
                first[i] = png;
            EXPECT_TRUE(png == first[i]) << "image " << i << " after image " << before;
        }
        QImage back;
        ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(first[i].data()), static_cast<int>(first[i].size()), "PNG"));
        SCOPED_TRACE(i);
        ExpectSamePixels(images[i], back);
    }
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(first[1][25])), 6);
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(first[2][25])), 2);
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(first[3][25])), 3);
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(first[4][25])), 0);
}

// With no count set, the encoders use the cores the process may run on: a program started under
// taskset on one core encodes on one thread.
TEST(PngForm, TheDefaultThreadCountFollowsTheAffinityMask)
{
    GdiSetEncoderThreads(0);
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(GdiEncoderThreads(), CPU_COUNT(&all));
    int nFirst = 0;
    while (!CPU_ISSET(nFirst, &all))
        ++nFirst;
    int nOne = 0;
    std::thread([&] {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        CPU_SET(nFirst, &mask);
        if (::sched_setaffinity(0, sizeof(mask), &mask) == 0)
            nOne = GdiEncoderThreads();
    }).join();
    EXPECT_EQ(nOne, 1);
    GdiSetEncoderThreads(3);
    EXPECT_EQ(GdiEncoderThreads(), 3);
    GdiSetEncoderThreads(0);
}

// The encoders' threads, kept from job to job, whose number each job asks anew: a job runs its
// parts on as many threads as it asks for (not more than it has parts), never more at once
// although more were kept from a job before, and every part runs once. So does a job asked for
// while another one holds the kept threads (it runs on threads of its own).
TEST(EncoderThreads, AJobRunsOnTheThreadsItAsksForAndNoMore)
{
    struct Row {
        int nParts, nThreads;
        bool bBesideAnother;
    } const rows[] = {{8, 4, false}, {8, 2, false}, {6, 3, false}, {1, 4, false}, {5, 1, false},
                      {3, 6, false}, {9, 4, false}, {8, 4, true},  {5, 2, true},  {3, 6, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.nParts << " parts on " << row.nThreads << " threads"
                                        << (row.bBesideAnother ? ", beside another job" : ""));
        const int nAtOnce = std::min(row.nParts, row.nThreads);
        std::mutex mutex;
        std::condition_variable all;
        int nEntered = 0, nRunning = 0, nMost = 0;
        std::set<std::thread::id> threads;
        std::vector<int> runs(static_cast<std::size_t>(row.nParts), 0);
        const auto job = [&] {
            GdiRunParts(row.nParts, row.nThreads, [&](int part) {
                std::unique_lock<std::mutex> lock(mutex);
                ++runs[static_cast<std::size_t>(part)];
                threads.insert(std::this_thread::get_id());
                nMost = std::max(nMost, ++nRunning);
                // The first parts wait for each other: each is on a thread of its own then.
                if (++nEntered <= nAtOnce) {
                    all.notify_all();
                    all.wait_for(lock, std::chrono::seconds(10), [&] { return nEntered >= nAtOnce; });
                }
                --nRunning;
            });
        };
        if (row.bBesideAnother)
            GdiRunParts(2, 2, [&](int part) {
                if (part == 0)
                    std::thread(job).join();
            });
        else
            job();
        EXPECT_EQ(runs, std::vector<int>(static_cast<std::size_t>(row.nParts), 1));
        EXPECT_EQ(nMost, nAtOnce);
        EXPECT_EQ(static_cast<int>(threads.size()), nAtOnce);
    }
}

TEST(PngForm, TextKeysAndNullImage)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setText("Title", "Page 1");
    std::string png;
    ASSERT_TRUE(GdiEncodePng(image, png));
    QImage back;
    ASSERT_TRUE(back.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(back.text("Title"), "Page 1");
    EXPECT_FALSE(GdiEncodePng(QImage(), png));
}

TEST(PngForm, FilesOfTheLosslessKindsReadBackWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const FormCase& c : FormCases()) {
        const QImage image = Draw(c);
        for (const char* ext : {"png", "tif", "bmp"}) {
            const QString file = dir.filePath(QString::fromLatin1(c.name) + "." + ext);
            ASSERT_TRUE(GdiSaveImageFile(image, CString::FromUtf8(file.toStdString()).GetString())) << c.name << ext;
            std::vector<QImage> frames;
            ASSERT_TRUE(GdiLoadImageFrames(CString::FromUtf8(file.toStdString()).GetString(), frames)) << c.name << ext;
            ASSERT_EQ(frames.size(), 1u);
            SCOPED_TRACE(std::string(c.name) + "." + ext);
            // BMP files keep no alpha; the TIFF reader premultiplies partly transparent pixels itself.
            const std::string kind = ext;
            ExpectSamePixels(kind == "bmp" ? image.convertToFormat(QImage::Format_RGB32) : image, frames[0],
                             kind == "tif" ? 1 : 0);
        }
    }
}

TEST(PngForm, GreyPagesMakeGreyJpegFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage grey(40, 30, QImage::Format_RGB32), colour(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            grey.setPixel(x, y, qRgb(x * 6, x * 6, x * 6));
            colour.setPixel(x, y, qRgb(x * 6, 200, 10));
        }
    for (const auto& [image, bGrey] : {std::pair{grey, true}, std::pair{colour, false}}) {
        const QString file = dir.filePath(bGrey ? "grey.jpg" : "colour.jpg");
        ASSERT_TRUE(GdiSaveImageFile(image, CString::FromUtf8(file.toStdString()).GetString()));
        QImage back(file);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.isGrayscale(), bGrey);
        EXPECT_NEAR(qRed(back.pixel(20, 15)), 120, 8);
    }
}

}  // namespace
