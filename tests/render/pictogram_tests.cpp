// The pictograms: each kind and each badge as its reference image, reviewed once (set
// QV_UPDATE_REFERENCES=1 to write it anew), and those of symmetric things their own mirror image.
#include "picture/fopictograms.h"
#include "picture/foresource.h"
#include "gdiobj.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A paint device that writes down what is drawn on it, in device coordinates, with the pen,
// brush, clip and antialiasing each drawing is made with.
class CRecordingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating transforms, clips or brushes itself.
    // Shapes therefore arrive as the drawing code gave them, in its own coordinates, and Pt has to
    // map them.
    CRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // One entry for each shape, in drawing order, so a change of stacking order shows as well.
    QStringList lines;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Nothing is kept from state changes: Add asks the painter for its state at the moment of each
    // drawing.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath& path) override
    {
        QString s;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            // A curve is one CurveTo element followed by two data elements, which get a plain
            // space. It comes out as " C1.00,2.00 3.00,4.00 5.00,6.00": two control points, then
            // the end point.
            s += e.isMoveTo() ? " M" : e.isLineTo() ? " L" : e.isCurveTo() ? " C" : " ";
            s += Pt(QPointF(e.x, e.y));
        }
        Add("path" + QString(path.fillRule() == Qt::WindingFill ? " winding" : "") + s);
    }
    // The odd-even and convex modes both come out as plain "polygon"; a polyline is named apart
    // because it is neither closed nor filled.
    void drawPolygon(const QPointF* pts, int n, PolygonDrawMode mode) override
    {
        QString s = mode == PolylineMode ? "polyline" : mode == WindingMode ? "polygon winding" : "polygon";
        for (int i = 0; i < n; ++i)
            s += " " + Pt(pts[i]);
        Add(s);
    }
    void drawRects(const QRectF* rects, int n) override
    {
        // Each rectangle gets its own line, so three drawn in one call read the same as three
        // drawn one by one. Lines and points are split up likewise.
        for (int i = 0; i < n; ++i)
            Add("rect " + Rect(rects[i]));
    }
    void drawEllipse(const QRectF& r) override { Add("ellipse " + Rect(r)); }
    void drawLines(const QLineF* lines, int n) override
    {
        for (int i = 0; i < n; ++i)
            Add("line " + Pt(lines[i].p1()) + " " + Pt(lines[i].p2()));
    }
    void drawPoints(const QPointF* pts, int n) override
    {
        for (int i = 0; i < n; ++i)
            Add("point " + Pt(pts[i]));
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override
    {
        // The pixmap's size and the place it lands on are written, not its pixels or the part
        // taken from it. Images are treated the same way.
        Add(QString("pixmap %1x%2 ").arg(pm.width()).arg(pm.height()) + Rect(r));
    }
    void drawImage(const QRectF& r, const QImage& img, const QRectF&, Qt::ImageConversionFlags) override
    {
        Add(QString("image %1x%2 ").arg(img.width()).arg(img.height()) + Rect(r));
    }

private:
    // Tiny values are set to zero first, since -0.003 would otherwise print as "-0.00" and differ
    // from "0.00" through mere rounding.
    static QString Num(qreal v) { return QString::number(std::abs(v) < 0.005 ? 0.0 : v, 'f', 2); }
    QString Pt(const QPointF& p) const
    {
        // The combined transform includes window and viewport as well as the world transform. The
        // painter is there only while painting is active, so this must run inside a drawing call.
        const QPointF q = painter()->combinedTransform().map(p);
        return Num(q.x()) + "," + Num(q.y());
    }
    // Writes four corners, because two would not describe a turned rectangle. Unturned, the
    // rectangle at 2,3 of 26 by 24 gives 2.00,3.00 28.00,3.00 28.00,27.00 2.00,27.00.
    QString Rect(const QRectF& r) const
    {
        return Pt(r.topLeft()) + " " + Pt(r.topRight()) + " " + Pt(r.bottomRight()) + " " + Pt(r.bottomLeft());
    }
    // The alpha comes first, as in #80ff0000, so a change of transparency alone still changes the
    // text.
    static QString Colour(const QColor& c) { return c.name(QColor::HexArgb); }
    // Puts the painter's current state behind the shape, in the fixed order pen, brush, clip,
    // opacity, aliasing. The reference text and the outline pen test both read this layout, so
    // changing it means changing them too.
    void Add(const QString& what)
    {
        const QPainter* p = painter();
        const QPen pen = p->pen();
        const QBrush brush = p->brush();
        QString s = what + " | pen ";
        // Without a pen its colour and width have no effect, so they are left out and cannot cause
        // a difference.
        if (pen.style() == Qt::NoPen)
            s += "none";
        else
            s += Colour(pen.color()) + " " + Num(pen.widthF()) + QString(" s%1 c%2 j%3")
                                                             .arg(int(pen.style()))
                                                             .arg(int(pen.capStyle()))
                                                             .arg(int(pen.joinStyle()));
        s += " | brush ";
        s += brush.style() == Qt::NoBrush ? QString("none") : QString("s%1 ").arg(int(brush.style())) + Colour(brush.color());
        // The clip is given by its bounding box in the painter's own coordinates, unlike the
        // shapes, which are mapped to the device.
        if (p->hasClipping())
            s += " | clip " + Num(p->clipBoundingRect().x()) + "," + Num(p->clipBoundingRect().y()) + " " +
                 Num(p->clipBoundingRect().width()) + "x" + Num(p->clipBoundingRect().height());
        if (p->opacity() != 1.0)
            s += " | opacity " + Num(p->opacity());
        // Smooth drawing is the usual case and goes unmentioned; its absence is what gets marked.
        if (!p->testRenderHint(QPainter::Antialiasing))
            s += " | aliased";
        lines << s;
    }
};

// A square device that holds its own recorder. As the engine belongs to the device and not to the
// painter, the lines are still there after the painter has ended.
class CRecordingDevice : public QPaintDevice {
public:
    explicit CRecordingDevice(int n) : m_n(n) {}
    ~CRecordingDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList& Lines() { return m_engine.lines; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return m_n;
        case PdmWidthMM:
        // Pixels to millimetres at 96 dots per inch, 25.4 / 96 scaled by ten to stay in integers:
        // 32 * 254 / 960 is 8.
        case PdmHeightMM: return m_n * 254 / 960;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // Qt divides this value by the same scale to get the fractional ratio, so returning the
        // scale itself means a ratio of 1.0.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }

private:
    int m_n;
    // Mutable because paintEngine() is const in QPaintDevice yet has to hand out a pointer through
    // which the engine is changed.
    mutable CRecordingEngine m_engine;
};

// Runs one drawing on a fresh device and returns a copy of its lines, so nothing carries over from
// one drawing to the next.
QStringList Recorded(int n, const std::function<void(QPainter&)>& draw)
{
    CRecordingDevice device(n);
    {
        // The block ends the painter before the lines are read and before the device goes; a
        // painter must not outlive its device.
        QPainter p(&device);
        draw(p);
    }
    return device.Lines();
}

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
        // RGB32 gives each pixel a full alpha, so the comparison with qRgb's opaque white below is
        // exact.
        const QImage img = FOPictogramImage({row.kind}, n, Qt::white).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), QSize(n, n));
        const QImage mirror = img.mirrored(true, false);
        int nInk = 0, nApart = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const QRgb a = img.pixel(x, y), b = mirror.pixel(x, y);
                if (a != qRgb(255, 255, 255))
                    ++nInk;
                // The three channels' differences are added up, so a pixel counts as apart when,
                // say, each channel is off by 21, or one alone by 61.
                const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                if (d > 60)
                    ++nApart;
            }
        // Guards against a blank picture, which would be a perfect mirror image of itself: more
        // than 64 * 64 / 10 = 409 pixels must be inked.
        EXPECT_GT(nInk, n * n / 10);
        EXPECT_LE(nApart, nInk / 100) << nInk << " pixels of ink";
    }
}

// Every kind, then every badge on a page, 32 pixels each, in rows of 10. Each cell is compared on
// its own: channels may differ by 2, and at most 2 of its pixels more.
TEST(Pictograms, EachKindAndBadgeLooksAsItsReference)
{
    constexpr int n = 32, nColumns = 10;
    std::vector<FOPictogramSpec> specs;
    // Counts on the enum's values running without gaps up to Barcode; a kind placed after Barcode
    // would not be drawn here. A kind put in between moves the cells behind it, so the reference
    // has to be written anew.
    for (int k = 1; k <= int(FOPictogram::Barcode); ++k)
        specs.push_back({FOPictogram(k)});
    for (int b = 1; b <= int(FOPictogramBadge::Hash); ++b)
        specs.push_back({FOPictogram::Page, FOPictogramBadge(b)});
    // Rounds up, so a partly filled last row still gets its place: 41 pictures make (41 + 9) / 10
    // = 5 rows, 40 make 49 / 10 = 4.
    const int nRows = (int(specs.size()) + nColumns - 1) / nColumns;
    QImage sheet(nColumns * n, nRows * n, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter p(&sheet);
        // Picture 23 goes to column 3 of row 2, at 96,64. The comparison below finds its cells by
        // the same sum, so the two must stay in step.
        for (std::size_t i = 0; i < specs.size(); ++i)
            p.drawImage(int(i % nColumns) * n, int(i / nColumns) * n, FOPictogramImage(specs[i], n, Qt::white));
    }
    const QString folder = QString(QV_TEST_DATA_DIR) + "/render";
    const QString path = folder + "/pictograms.png";
    // Being set is what counts, so a value of 0 also writes the image. Such a run compares nothing
    // here.
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        QDir().mkpath(folder);
        ASSERT_TRUE(sheet.save(path, "PNG"));
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "missing reference pictograms.png";
    expected = expected.convertToFormat(QImage::Format_RGB32);
    // Keeps the loops below inside both images. A picture added to a partly filled last row leaves
    // the size as it was; its cell is then compared with white in the old reference and fails
    // there.
    ASSERT_EQ(expected.size(), sheet.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const int x0 = int(i % nColumns) * n, y0 = int(i / nColumns) * n;
        int nDiffer = 0;
        for (int y = y0; y < y0 + n; ++y)
            for (int x = x0; x < x0 + n; ++x) {
                const QRgb a = sheet.pixel(x, y), b = expected.pixel(x, y);
                // One channel off by 3 is enough to count the pixel, however close the other two
                // are.
                if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                    std::abs(qBlue(a) - qBlue(b)) > 2)
                    ++nDiffer;
            }
        // 32 * 32 / 500 gives the 2 pixels allowed. Counting by cell keeps the slack of one
        // picture from hiding a fault in another.
        EXPECT_LE(nDiffer, n * n / 500) << "kind " << int(specs[i].kind) << ", badge " << int(specs[i].badge);
    }
}

// Every kind and badge at both icon sides, and the shared drawings, as the shapes, pens and
// brushes they are drawn with: the reference's text, written once by this code and reviewed (set
// QV_UPDATE_REFERENCES=1 to write it anew). Unlike pixels, this shows a colour one step off.
TEST(Pictograms, EachIsDrawnWithItsReferenceShapesAndColours)
{
    // Names paired with functions that draw later, once a recording device exists for each.
    std::vector<std::pair<QString, std::function<void(QPainter&)>>> drawings;
    for (const int n : {16, 32}) {
        // k and n are captured by value, because the functions run after these loops have ended.
        for (int k = 1; k <= int(FOPictogram::Barcode); ++k)
            drawings.emplace_back(QString("kind %1, %2").arg(k).arg(n),
                                  [k, n](QPainter& p) { FODrawPictogram(p, {FOPictogram(k)}, n); });
        for (int b = 1; b <= int(FOPictogramBadge::Hash); ++b)
            drawings.emplace_back(QString("badge %1, %2").arg(b).arg(n), [b, n](QPainter& p) {
                FODrawPictogram(p, {FOPictogram::Page, FOPictogramBadge(b)}, n);
            });
    }
    // The corner is off zero and the sides differ, so a drawing that ignored its position or
    // swapped width and height would give other numbers.
    const QRectF r(2, 3, 26, 24);
    const std::pair<const char*, std::function<void(QPainter&)>> shared[] = {
        {"cylinder", [r](QPainter& p) { fopg::Cylinder(p, r, fopg::kGreen); }},
        {"open folder", [r](QPainter& p) { fopg::Folder(p, r, fopg::kFolder, true); }},
        {"closed folder", [r](QPainter& p) { fopg::Folder(p, r, fopg::kFolder, false); }},
        {"funnel", [r](QPainter& p) { fopg::Funnel(p, r); }},
        {"arrow up", [r](QPainter& p) { fopg::BlockArrow(p, r, true, fopg::kBlue); }},
        {"arrow down", [r](QPainter& p) { fopg::BlockArrow(p, r, false, fopg::kRed); }},
        {"sort bars", [r](QPainter& p) { fopg::SortBars(p, r); }},
        {"sheet", [r](QPainter& p) { fopg::Sheet(p, r, 3); }},
        {"imposition", [r](QPainter& p) { fopg::Imposition(p, r); }},
        {"printer", [r](QPainter& p) { fopg::Printer(p, r); }},
        {"gear", [r](QPainter& p) { fopg::Gear(p, r, fopg::kPurple); }},
        {"plus", [r](QPainter& p) { fopg::Plus(p, r); }},
        {"cross", [r](QPainter& p) { fopg::Cross(p, r); }},
        {"pencil", [r](QPainter& p) { fopg::Pencil(p, r); }},
        {"play", [r](QPainter& p) { fopg::Play(p, r); }},
        {"reset", [r](QPainter& p) { fopg::Reset(p, r); }},
        {"copy", [r](QPainter& p) { fopg::Copy(p, r); }},
        {"eyedropper", [r](QPainter& p) { fopg::Eyedropper(p, r); }},
    };
    for (const auto& d : shared)
        drawings.emplace_back(d.first, d.second);

    QString got;
    // The device's side is 32 for the drawings of 16 as well; their size reaches them through the
    // captured n. The "== " before the name is what the splitting below looks for.
    for (const auto& d : drawings)
        got += "== " + d.first + "\n" + Recorded(32, d.second).join('\n') + "\n";
    const QString path = QString(QV_TEST_DATA_DIR) + "/render/pictogram_drawings.txt";
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        QFile out(path);
        // Opened without text mode, so line ends stay a single newline on any platform. The
        // reading side does the same.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(got.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing reference pictogram_drawings.txt";
    // Drawing by drawing: its name, then the first line apart.
    const auto blocks = [](const QString& text) {
        std::vector<QStringList> out;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            // A block starts at each name. The check for an empty list covers text that begins
            // without one, where back() would have no element to return.
            if (line.startsWith("== ") || out.empty())
                out.emplace_back();
            out.back() << line;
        }
        return out;
    };
    // The fresh text goes through the same splitting as the file, so blank lines are dropped from
    // both alike.
    const std::vector<QStringList> drawn = blocks(got), expected = blocks(QString::fromUtf8(in.readAll()));
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // Each block holds at least the line that opened it, so element 0 exists.
        SCOPED_TRACE(drawn[i][0].toStdString());
        for (qsizetype k = 0; k < std::max(drawn[i].size(), expected[i].size()); ++k) {
            const QString a = k < drawn[i].size() ? drawn[i][k] : "(nothing)";
            const QString b = k < expected[i].size() ? expected[i][k] : "(nothing)";
            if (a != b) {
                ADD_FAILURE() << "line " << k << "\n  drawn:    " << a.toStdString()
                              << "\n  expected: " << b.toStdString();
                // After one added shape the lines behind it would be out of step and differ as
                // well, so the first is reported and the next drawing follows.
                break;
            }
        }
    }
}

// The light parts of a picture are drawn, not left to the ground: on a dark ground (a toolbar's, or
// an icon's clear one) they stay light.
TEST(Pictograms, TheirLightPartsAreDrawnOverAnyGround)
{
    const struct {
        const char* name;
        FOPictogramSpec spec;
        double x, y;  // of the square's side
    } rows[] = {
        {"the clock's dial", {FOPictogram::Clock}, 0.29, 0.63},
    };
    for (const auto& row : rows)
        for (const int n : {16, 32}) {
            SCOPED_TRACE(testing::Message() << row.name << ", " << n << " pixels");
            const QImage img = FOPictogramImage(row.spec, n, QColor(40, 40, 40));
            // The fractions are cut to whole pixels: 0.29 and 0.63 give pixel 4,10 at 16 and 9,20
            // at 32. The match is exact, so the spot has to lie clear of smoothed edges.
            EXPECT_EQ(img.pixel(int(row.x * n), int(row.y * n)), qRgb(255, 255, 255));
        }
}

// A picture sets every pen and brush it draws with: one the caller's painter holds shows nowhere.
TEST(Pictograms, NoneTakesThePenOrBrushOfTheCallersPainter)
{
    std::vector<FOPictogramSpec> specs;
    for (int k = 1; k <= int(FOPictogram::Barcode); ++k)
        specs.push_back({FOPictogram(k)});
    for (int b = 1; b <= int(FOPictogramBadge::Hash); ++b)
        specs.push_back({FOPictogram::Page, FOPictogramBadge(b)});
    // Gathers each mismatch as kind/badge@side, so a single failure lists them together.
    QString differ;
    for (const int n : {16, 32})
        for (const FOPictogramSpec& spec : specs) {
            QImage plain(n, n, QImage::Format_RGB32);
            plain.fill(Qt::white);
            // Copied while still blank, so both images start from the same ground.
            QImage dressed = plain;
            {
                QPainter p(&plain);
                FODrawPictogram(p, spec, n);
            }
            {
                QPainter p(&dressed);
                // A wide magenta pen and a cyan brush: a shape drawn before setting its own would
                // take them on and make the images differ.
                p.setPen(QPen(QColor(255, 0, 255), 3));
                p.setBrush(QColor(0, 255, 255));
                FODrawPictogram(p, spec, n);
            }
            if (plain != dressed)
                differ += QString(" %1/%2@%3").arg(int(spec.kind)).arg(int(spec.badge)).arg(n);
        }
    EXPECT_EQ(differ, "");
}

// A picture's icon holds it at 16 and 32 pixels, each its drawing on a clear ground; there is no
// icon of no picture.
TEST(Pictograms, AnIconHoldsThePictureAtBothSizes)
{
    EXPECT_TRUE(FOPictogramIcon({}).isNull());
    // The kind alone decides: a badge without a picture under it makes no icon either.
    EXPECT_TRUE(FOPictogramIcon({FOPictogram::None, FOPictogramBadge::Plus}).isNull());
    const FOPictogramSpec specs[] = {{FOPictogram::Print}, {FOPictogram::Page, FOPictogramBadge::Pencil}};
    for (const FOPictogramSpec& spec : specs) {
        SCOPED_TRACE(int(spec.kind));
        const QIcon icon = FOPictogramIcon(spec);
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        for (const int n : {16, 32}) {
            QImage want(n, n, QImage::Format_ARGB32_Premultiplied);
            want.fill(Qt::transparent);
            QPainter p(&want);
            FODrawPictogram(p, spec, n);
            // Ends the painter by hand, since the image is compared while the painter is still in
            // scope.
            p.end();
            // Images of different formats never compare equal, so the icon's is brought to the
            // format of the wanted one.
            EXPECT_EQ(icon.pixmap(n).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), want) << n;
        }
    }
}

// The drawings that turn the painter give it back as they found it, the caller's own saved
// state included: what the caller draws next lands where it would have.
TEST(Pictograms, TheDrawingsThatTurnThePainterLeaveItAsTheyFoundIt)
{
    const struct {
        const char* name;
        std::function<void(QPainter&)> draw;
    } rows[] = {
        {"pencil", [](QPainter& p) { fopg::Pencil(p, QRectF(2, 2, 28, 28)); }},
        {"eyedropper", [](QPainter& p) { fopg::Eyedropper(p, QRectF(2, 2, 28, 28)); }},
        {"the tools' spanner", [](QPainter& p) { FODrawPictogram(p, {FOPictogram::Tools}, 32); }},
        {"a pencil badge", [](QPainter& p) { FODrawPictogram(p, {FOPictogram::Page, FOPictogramBadge::Pencil}, 32); }},
        {"an arrow badge", [](QPainter& p) { FODrawPictogram(p, {FOPictogram::Page, FOPictogramBadge::Left}, 32); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // Stands for the caller's saved state. A drawing that restored once too often would pop it
        // and lose the shift, which the first check sees.
        p.save();
        p.translate(16, 8);
        row.draw(p);
        const QTransform after = p.worldTransform();
        // The comparison is exact, so turning back by the opposite angle instead of restoring may
        // fail through rounding.
        EXPECT_EQ(after, QTransform::fromTranslate(16, 8))
            << after.m11() << " " << after.m12() << " " << after.m21() << " " << after.m22() << " " << after.dx()
            << " " << after.dy();
        p.restore();
        // Catches a save left open: the restore above would then pop the drawing's state instead
        // of the caller's, and the shift by 16,8 would remain.
        EXPECT_TRUE(p.worldTransform().isIdentity());
    }
}

// A picture registered as an icon: the group's header is an icon directory's (reserved word 0,
// type 1, one entry) and its entry gives the image's side, bits per pixel (as the stored PNG's
// header has them) and byte count and names it, as icon directories do. A picture of noise
// stores more than 64 KiB, so its count needs both words.
TEST(Pictograms, ARegisteredIconGroupDescribesItsImage)
{
    QImage plain(20, 20, QImage::Format_ARGB32);
    plain.fill(Qt::red);
    QImage noise(160, 160, QImage::Format_ARGB32);
    // A fixed seed gives the same noise on each run; the unsigned product simply wraps around at
    // 32 bits.
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top byte is forced to full alpha, so the noise is in the colours alone: 160 *
            // 160 * 3 = 76800 bytes before packing.
            noise.setPixel(x, y, seed | 0xFF000000u);
        }
    const struct {
        const char* name;
        QImage img;
        UINT nId;
    } rows[] = {
        {"a plain picture", plain, 48713},
        {"a picture of noise", noise, 48714},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One call makes two resources under the same id, the group and the icon it describes;
        // both are looked up next and both are taken out at the end.
        FORegisterPictogramIcon(row.nId, row.img);
        const BYTE* pGroup = nullptr;
        const BYTE* pIcon = nullptr;
        std::size_t nGroup = 0, nIcon = 0;
        ASSERT_TRUE(FOFindResource(FO_RT_GROUP_ICON, row.nId, pGroup, nGroup));
        ASSERT_TRUE(FOFindResource(FO_RT_ICON, row.nId, pIcon, nIcon));
        ASSERT_EQ(nGroup, 6u + 14u);
        // Reads a little-endian number of nBytes bytes: 34 12 in hexadecimal gives 0x1234. Offsets
        // count from the start of the group, whose entry begins at 6.
        auto le = [pGroup](std::size_t at, int nBytes) {
            std::uint32_t v = 0;
            for (int i = 0; i < nBytes; ++i)
                v |= std::uint32_t(pGroup[at + std::size_t(i)]) << (8 * i);
            return v;
        };
        EXPECT_EQ(le(0, 2), 0u);
        EXPECT_EQ(le(2, 2), 1u);
        EXPECT_EQ(le(4, 2), 1u);
        // An entry has one byte for each side, which is why both pictures stay below 256.
        EXPECT_EQ(pGroup[6], row.img.width());
        EXPECT_EQ(pGroup[7], row.img.height());
        // The PNG's bit depth and colour type, bytes 24 and 25 of its header chunk.
        ASSERT_GT(nIcon, 25u);
        // Channels by PNG colour type: grey 1, RGB 3, palette 1, grey with alpha 2, RGBA 4. Types
        // 1 and 5 do not exist and hold 0. At depth 8, type 6 gives 8 * 4 = 32 bits per pixel.
        const int nChannels[] = {1, 0, 3, 1, 2, 0, 4};
        // Keeps the colour type within the seven entries before it is used as an index.
        ASSERT_LT(pIcon[25], 7);
        EXPECT_EQ(le(6 + 6, 2), std::uint32_t(pIcon[24] * nChannels[pIcon[25]]));
        EXPECT_EQ(le(6 + 8, 4), nIcon);
        EXPECT_EQ(le(6 + 12, 2), row.nId);
        FOUnregisterResource(FO_RT_GROUP_ICON, FOResourceName(row.nId));
        FOUnregisterResource(FO_RT_ICON, FOResourceName(row.nId));
    }
    // Confirms that the noise packs to more than 16 bits can count; otherwise the row above would
    // not test the upper word.
    EXPECT_GT(FOPngBytes(noise).size(), 0xFFFF);
}

// The window pictures registered from code read back whole: an icon as its image, or as its
// picture drawn on a clear ground; a cursor as its image, its hot spot named in its text.
TEST(Pictograms, RegisteredWindowPicturesReadBackWhole)
{
    // Goes the way window code does, through find, load and lock, then lets QImage decode the
    // bytes. A resource not found gives a null image, which the loop below reports.
    const auto read = [](LPCTSTR type, UINT nId) {
        HRSRC h = FindResource(nullptr, MAKEINTRESOURCE(nId), type);
        if (!h)
            return QImage();
        const auto* p = static_cast<const uchar*>(LockResource(LoadResource(nullptr, h)));
        return QImage::fromData(p, int(SizeofResource(nullptr, h)));
    };
    // The sides differ and the marked pixels are the hot spot and the last corner, the latter half
    // transparent, so swapped sides, a cut edge or lost alpha would show.
    QImage art(12, 10, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    art.setPixel(3, 4, qRgba(200, 10, 20, 255));
    art.setPixel(11, 9, qRgba(0, 90, 40, 128));
    QImage drawn(24, 24, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter p(&drawn);
        FODrawPictogram(p, {FOPictogram::Print}, 24);
    }
    constexpr UINT kIcon = 48720, kDrawnIcon = 48721, kCursor = 48722;
    FORegisterWindowIcon(kIcon, art);
    FORegisterWindowIcon(kDrawnIcon, {FOPictogram::Print}, 24);
    FORegisterWindowCursor(kCursor, art, QPoint(3, 4));
    // The icons are looked up under a type named by a string, the cursor under RT_CURSOR, so the
    // type each is registered with is tested too.
    const struct {
        const char* name;
        LPCTSTR type;
        UINT nId;
        QImage want;
        QString hotSpot;
    } rows[] = {
        {"an icon", u"ICON", kIcon, art, ""},
        {"a drawn icon", u"ICON", kDrawnIcon, drawn, ""},
        {"a cursor", RT_CURSOR, kCursor, art, "3,4"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QImage img = read(row.type, row.nId);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.convertToFormat(QImage::Format_ARGB32), row.want);
        // The hot spot travels in the image's own text under this key, x before y: QPoint(3, 4)
        // reads back as "3,4".
        EXPECT_EQ(img.text(QStringLiteral("HotSpot")).toStdString(), row.hotSpot.toStdString());
    }
}

// A picture registered as a bitmap loads as that picture; registering another under its id
// keeps the first.
TEST(Pictograms, ARegisteredBitmapLoadsAsItsPictureAndTheFirstStays)
{
    QImage first(6, 5, QImage::Format_RGB32);
    first.fill(QColor(200, 30, 40));
    // One odd pixel off the middle shows the picture's orientation: upside down it would be at
    // 2,1, mirrored at 3,3.
    first.setPixel(2, 3, qRgb(0, 90, 40));
    QImage second(6, 5, QImage::Format_RGB32);
    second.fill(Qt::blue);
    constexpr UINT nId = 48730;
    FORegisterPictogramBitmap(nId, first);
    // Has the first picture's size but another colour, so the pixels tell which of the two was
    // kept.
    FORegisterPictogramBitmap(nId, second);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(nId));
    ASSERT_NE(bitmap.GetImage(), nullptr);
    EXPECT_EQ(bitmap.GetImage()->convertToFormat(QImage::Format_RGB32), first);
}

// The outline pen grows with the size: one pixel up to 16, one and a half above it.
TEST(Pictograms, TheOutlinePenIsOnePixelUpTo16AndOneAndAHalfAbove)
{
    const struct {
        // 17 is the first size above the step, so a limit shifted by one would show.
        int n;
        const char* width;
    } rows[] = {{16, "1.00"}, {17, "1.50"}, {32, "1.50"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        const QStringList lines =
            Recorded(row.n, [&row](QPainter& p) { FODrawPictogram(p, {FOPictogram::Rectangle}, row.n); });
        ASSERT_EQ(lines.size(), 1);
        // Takes what follows " | pen " in the recorded line, where the colour is word 0 and the
        // width word 1. A missing pen would put the next separator there and fail the comparison.
        const QStringList pen = lines[0].section(" | pen ", 1).split(' ');
        ASSERT_GE(pen.size(), 2);
        EXPECT_EQ(pen[1].toStdString(), row.width) << lines[0].toStdString();
    }
}

}  // namespace
