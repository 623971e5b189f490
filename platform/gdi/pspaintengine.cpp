// The PostScript paint device and its engine.
#include "pspaintengine.h"

#include <QBrush>
#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace gdi {

namespace {

// Turns QPainter calls into PostScript operators and frames them with the page and document
// structure that a writer callback receives. The engine copies the painter's pen, brush, transform
// and clip as they change, maps shapes to device pixels and hands the operators to the device's
// Emit. The device holds back a page's head until the first Emit or the page's end, buffers the
// bytes and passes them on in Flush. The page serial ties the two together: when it changes, the
// engine sends its clip again. BeginDocument must come first, since its prolog defines the short
// operators and fonts used by the pages; then BeginPage, drawing and EndPage repeat until
// EndDocument writes the page count.
constexpr int kPsEngineType = QPaintEngine::User + 17;
// Page bytes are handed on at least this often, so a page of images stays bounded.
constexpr qsizetype kPsFlushBytes = 1 << 18;
// Fills with patterns or gradients are drawn as images of at most this many pixels.
constexpr double kPsMaxRasterPixels = 4.0e6;

void PsNum(QByteArray& out, double v)
{
    // Values that would round to zero become a plain 0; otherwise -0.0004 would come out as "-0".
    if (std::fabs(v) < 0.0005)
        v = 0;
    char buf[32];
    int n = std::snprintf(buf, sizeof buf, "%.3f", v);
    while (n > 0 && buf[n - 1] == '0')
        --n;
    if (n > 0 && buf[n - 1] == '.')
        --n;
    out.append(buf, n);
    out.append(' ');
}

void PsColor(QByteArray& out, const QColor& c)
{
    PsNum(out, c.redF());
    PsNum(out, c.greenF());
    PsNum(out, c.blueF());
    out.append("rg\n");
}

// Qt's row-vector matrix has the same element order as PostScript's [a b c d tx ty], so the six
// values go out unchanged. The operator is concat, which adds to the current matrix, so callers
// wrap it in gsave and grestore; the page head uses it once for the whole page.
void PsMatrix(QByteArray& out, const QTransform& t)
{
    out.append('[');
    PsNum(out, t.m11());
    PsNum(out, t.m12());
    PsNum(out, t.m21());
    PsNum(out, t.m22());
    PsNum(out, t.dx());
    PsNum(out, t.dy());
    out.append("] concat\n");
}

// A PostScript string of Latin-1 bytes, 7-bit clean.
void PsString(QByteArray& out, const QByteArray& bytes)
{
    out.append('(');
    for (const char ch : bytes) {
        // The unsigned copy matters where char is signed: bytes from 0x80 up would otherwise be
        // negative and fail the range test below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')' || c == '\\') {
            out.append('\\');
            out.append(ch);
        } else if (c < 0x20 || c >= 0x7F) {
            // Always three octal digits, so a digit that follows in the text is not read as part
            // of the escape: byte 0xE9 followed by "1" gives "\3511".
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out.append(buf);
        } else {
            out.append(ch);
        }
    }
    out.append(')');
}

// Writes the path with the prolog's m, l, c and h operators and leaves painting or clipping to the
// caller. QPainterPath has no close element, only a line back to the start, so a figure whose last
// point equals its first gets an explicit "h"; without it a stroked rectangle would show two line
// caps at its corner instead of a join.
void PsPath(QByteArray& out, const QPainterPath& path)
{
    QPointF start, last;
    // Counts the elements of the current figure, the move included; a figure of 1 is a bare move
    // and is never closed.
    int inFigure = 0;
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (inFigure > 1 && last == start)
                out.append("h\n");
            start = last = QPointF(e.x, e.y);
            PsNum(out, e.x);
            PsNum(out, e.y);
            out.append("m\n");
            inFigure = 1;
            break;
        case QPainterPath::LineToElement:
            last = QPointF(e.x, e.y);
            PsNum(out, e.x);
            PsNum(out, e.y);
            out.append("l\n");
            ++inFigure;
            break;
        case QPainterPath::CurveToElement:
            // A cubic curve takes three elements: this one is the first control point, the next
            // two are the second control point and the end point. The index skips those two, so
            // the data case below does nothing.
            if (i + 2 < n) {
                const QPainterPath::Element& b = path.elementAt(i + 1);
                const QPainterPath::Element& c = path.elementAt(i + 2);
                PsNum(out, e.x);
                PsNum(out, e.y);
                PsNum(out, b.x);
                PsNum(out, b.y);
                PsNum(out, c.x);
                PsNum(out, c.y);
                out.append("c\n");
                last = QPointF(c.x, c.y);
                i += 2;
                ++inFigure;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (inFigure > 1 && last == start)
        out.append("h\n");
}

// The printer's standard face for a font family: Helvetica, Times or Courier.
QByteArray PsFaceFor(const QString& family, int weight, bool italic)
{
    const QString fam = family.toLower();
    const bool bold = weight >= QFont::DemiBold;
    // Monospace is tested first so that a name like "DejaVu Sans Mono" gives Courier. A name
    // holding both "sans" and "serif" is not taken for a serif face and, unless another test
    // matches, ends at Helvetica.
    if (fam.contains(u"mono") || fam.contains(u"courier")) {
        return bold ? (italic ? "Courier-BoldOblique" : "Courier-Bold") : (italic ? "Courier-Oblique" : "Courier");
    }
    if ((fam.contains(u"serif") && !fam.contains(u"sans")) || fam.contains(u"times") || fam.contains(u"roman")) {
        return bold ? (italic ? "Times-BoldItalic" : "Times-Bold") : (italic ? "Times-Italic" : "Times-Roman");
    }
    return bold ? (italic ? "Helvetica-BoldOblique" : "Helvetica-Bold") : (italic ? "Helvetica-Oblique" : "Helvetica");
}

// Sets the face at a pixel size, upright in the page's downward y.
void PsSetFont(QByteArray& out, const QByteArray& face, double px)
{
    out.append('/');
    out.append(face);
    // The "-L1" names exist only after BeginDocument has defined them. The font matrix is [px 0 0
    // -px 0 0]: the page matrix flips y, and the negative height flips the letters back upright.
    out.append("-L1 findfont [");
    PsNum(out, px);
    out.append("0 0 ");
    PsNum(out, -px);
    out.append("0 0] makefont setfont\n");
}

// BeginDocument makes an "-L1" copy of each of these. Every name PsFaceFor can return has to be in
// this list, or findfont would be asked for a face the document never defined.
const char* const kPsFaces[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                                "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
                                "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};

}  // namespace

// ---------------------------------------------------------------------------------------
// The engine: paths and images in device pixels (the page's matrix turns them into points),
// text through the standard faces.

class PsPaintEngine : public QPaintEngine {
public:
    // Declares that the engine transforms shapes, patterns and pixmaps itself, so coordinates
    // arrive untransformed and the drawing methods below apply m_tx.
    explicit PsPaintEngine(PsPaintDevice* pDevice)
        : QPaintEngine(PrimitiveTransform | PatternTransform | PixmapTransform | PainterPaths | AlphaBlend |
                       Antialiasing | ConstantOpacity | PaintOutsidePaintEvent),
          m_pDevice(pDevice)
    {
    }

    // Writes nothing: pages and the document are opened and closed through the device, not by a
    // painter starting or ending.
    bool begin(QPaintDevice*) override
    {
        setActive(true);
        return true;
    }
    bool end() override
    {
        setActive(false);
        return true;
    }
    // PsNoteGlyphText recognises this engine by the value returned here before it casts to it.
    Type type() const override { return static_cast<Type>(kPsEngineType); }

    void updateState(const QPaintEngineState& st) override
    {
        const DirtyFlags f = st.state();
        if (f & DirtyPen)
            m_pen = st.pen();
        if (f & DirtyBrush)
            m_brush = st.brush();
        if (f & DirtyBrushOrigin)
            m_brushOrigin = st.brushOrigin();
        // The transform is taken before the clips below, because they are mapped with m_tx as they
        // arrive. Stored in device pixels, a clip stays where it was when the transform changes
        // later.
        if (f & DirtyTransform)
            m_tx = st.transform();
        if (f & DirtyClipEnabled)
            m_clipEnabled = st.isClipEnabled();
        if (f & DirtyClipRegion) {
            QPainterPath p;
            p.addRegion(st.clipRegion());
            SetClip(m_tx.map(p), st.clipOperation());
        }
        if (f & DirtyClipPath)
            SetClip(m_tx.map(st.clipPath()), st.clipOperation());
        // Only marks the clip as stale; the operators are written by EnsureClip at the next
        // drawing, so several clip changes in a row cost one output.
        if (f & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath))
            m_clipSerial = -1;
    }

    void drawPath(const QPainterPath& path) override { Draw(path, true, true); }

    void drawPolygon(const QPointF* pts, int n, PolygonDrawMode mode) override
    {
        if (n <= 0)
            return;
        QPainterPath path;
        path.moveTo(pts[0]);
        for (int i = 1; i < n; ++i)
            path.lineTo(pts[i]);
        // An open polyline is neither closed nor filled; the other modes are both.
        if (mode != PolylineMode)
            path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        Draw(path, mode != PolylineMode, true);
    }

    void drawRects(const QRectF* rects, int n) override
    {
        // Each rectangle is drawn as its own path. QPainterPath fills odd-even by default, so two
        // overlapping rectangles in one path would leave their common part empty.
        for (int i = 0; i < n; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            Draw(path, true, true);
        }
    }

    void drawLines(const QLineF* lines, int n) override
    {
        QPainterPath path;
        for (int i = 0; i < n; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        Draw(path, false, true);
    }

    void drawEllipse(const QRectF& r) override
    {
        QPainterPath path;
        path.addEllipse(r);
        Draw(path, true, true);
    }

    void drawPoints(const QPointF* pts, int n) override
    {
        if (m_pen.style() == Qt::NoPen)
            return;
        // A point becomes a filled square of the pen's width centred on it, at least 1 unit wide
        // so that a zero-width pen still leaves a mark.
        const double w = std::max(1.0, m_pen.widthF());
        QPainterPath path;
        for (int i = 0; i < n; ++i)
            path.addRect(QRectF(pts[i].x() - w / 2, pts[i].y() - w / 2, w, w));
        // Draw fills with m_brush, so the pen's brush takes its place for this call and the
        // painter's own is put back afterwards.
        const QBrush saved = m_brush;
        m_brush = m_pen.brush();
        Draw(path, true, false);
        m_brush = saved;
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        DrawImageAt(r, pm.toImage(), sr, m_tx);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr, Qt::ImageConversionFlags) override
    {
        DrawImageAt(r, image, sr, m_tx);
    }

    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        if (m_hasPendingText) {
            // Cleared before use, so a noted run serves one text item at most, even when
            // ShowPending turns it down and the text goes on to the other ways of drawing it.
            m_hasPendingText = false;
            if (ShowPending(p))
                return;
        }
        if (ShowLaidOut(p, ti))
            return;
        QPaintEngine::drawTextItem(p, ti);
    }

    // Keeps one run for the next drawTextItem; a second call before that replaces the first. The
    // characters must match the run's glyphs one to one, which ShowPending checks by count.
    void SetPendingText(const QGlyphRun& run, const std::vector<char32_t>& chars)
    {
        m_pendingRun = run;
        m_pendingChars = chars;
        m_hasPendingText = true;
    }

private:
    void SetClip(const QPainterPath& p, Qt::ClipOperation op)
    {
        switch (op) {
        case Qt::NoClip:
            m_hasClip = false;
            m_clip = QPainterPath();
            break;
        case Qt::ReplaceClip:
            m_hasClip = true;
            m_clip = p;
            break;
        case Qt::IntersectClip:
            // m_hasClip is read before it is set: intersecting while no clip exists takes the new
            // path whole instead of intersecting with an empty one, which would hide everything.
            m_clip = m_hasClip ? m_clip.intersected(p) : p;
            m_hasClip = true;
            break;
        }
    }

    // The clip of this drawing, set anew when it changed or the page did.
    void EnsureClip()
    {
        // Equal serials mean the page already has this clip. A clip change sets -1 and BeginPage
        // raises the device's serial, and either leads to a new output.
        if (m_clipSerial == m_pDevice->PageSerial())
            return;
        m_clipSerial = m_pDevice->PageSerial();
        // A PostScript clip can only shrink, so the old one is dropped by returning to the state
        // saved at the end of the page head, which is saved again at once for the next change. The
        // newpath below is needed because clip leaves its path current and the next drawing would
        // add to it.
        QByteArray ops("grestore gsave\n");
        if (m_clipEnabled && m_hasClip) {
            PsPath(ops, m_clip);
            ops.append(m_clip.fillRule() == Qt::OddEvenFill ? "eoclip newpath\n" : "clip newpath\n");
        }
        m_pDevice->Emit(ops);
    }

    double PenWidthD() const
    {
        // Paths are already in device pixels when stroked, so the matrix does not scale the pen;
        // the width is scaled here. A cosmetic pen keeps its width. Others use the square root of
        // the determinant, a mean of both directions: scaling by 2 and 8 gives a determinant of 16
        // and a factor of 4, so a pen of 1.5 becomes 6.
        if (m_pen.isCosmetic())
            return m_pen.widthF();
        const double scale = std::sqrt(std::fabs(m_tx.determinant()));
        return m_pen.widthF() * scale;
    }

    void StrokeOps(QByteArray& ops) const
    {
        const double w = PenWidthD();
        PsNum(ops, w);
        ops.append("setlinewidth ");
        ops.append(m_pen.capStyle() == Qt::RoundCap ? "1" : m_pen.capStyle() == Qt::SquareCap ? "2" : "0");
        ops.append(" setlinecap ");
        ops.append(m_pen.joinStyle() == Qt::RoundJoin ? "1" : m_pen.joinStyle() == Qt::BevelJoin ? "2" : "0");
        ops.append(" setlinejoin ");
        // Qt measures the miter limit from the join point, PostScript over the whole miter length,
        // hence the doubling: Qt's default of 2 becomes 4. Values below 1 are an error in
        // PostScript, so 1 is the floor.
        PsNum(ops, std::max(1.0, m_pen.miterLimit() * 2));
        ops.append("setmiterlimit\n");
        if (m_pen.style() != Qt::SolidLine) {
            // Qt gives dash lengths in pen widths. A width below 1 counts as 1, so the dashes of a
            // hairline do not shrink to nothing: pattern 4, 2 gives 4 and 2 pixels at width 0, and
            // 12 and 6 at width 3.
            const double unit = std::max(w, 1.0);
            ops.append('[');
            for (qreal d : m_pen.dashPattern())
                PsNum(ops, d * unit);
            ops.append("] ");
            PsNum(ops, m_pen.dashOffset() * unit);
            ops.append("setdash\n");
        }
        PsColor(ops, m_pen.color());
    }

    // The common end of all shape drawing: maps the path to device pixels, sets the clip and then
    // fills and strokes. The stroke comes second so that the outline lies on top of the fill.
    void Draw(const QPainterPath& userPath, bool fill, bool stroke)
    {
        if (!m_pDevice->InPage() || userPath.isEmpty())
            return;
        const QPainterPath path = m_tx.map(userPath);
        const bool doFill = fill && m_brush.style() != Qt::NoBrush && m_brush.color().alpha() > 0;
        const bool doStroke = stroke && m_pen.style() != Qt::NoPen && m_pen.color().alpha() > 0;
        // Tested before EnsureClip, so a drawing that leaves no mark writes neither a clip nor,
        // through Emit, the page head; printer code can then still enter the page setup.
        if (!doFill && !doStroke)
            return;
        EnsureClip();
        if (doFill) {
            if (m_brush.style() == Qt::SolidPattern) {
                QByteArray ops;
                PsColor(ops, m_brush.color());
                PsPath(ops, path);
                ops.append(path.fillRule() == Qt::OddEvenFill ? "ef\n" : "f\n");
                m_pDevice->Emit(ops);
            } else {
                FillRaster(path);
            }
        }
        if (doStroke) {
            QByteArray ops;
            StrokeOps(ops);
            PsPath(ops, path);
            ops.append("s\n");
            m_pDevice->Emit(ops);
        }
    }

    // A pattern or gradient: the fill drawn into an image, clipped to the path.
    void FillRaster(const QPainterPath& path)
    {
        QRectF br = path.boundingRect();
        if (br.isEmpty())
            return;
        const double area = br.width() * br.height();
        // The limit applies to the area, so each side shrinks by the square root of the ratio:
        // 4000 by 4000 pixels is 16 million, s is 0.5 and the image is drawn at 2000 by 2000.
        const double s = area > kPsMaxRasterPixels ? std::sqrt(kPsMaxRasterPixels / area) : 1.0;
        const QSize size(std::max(1, int(std::ceil(br.width() * s))), std::max(1, int(std::ceil(br.height() * s))));
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter ip(&img);
            ip.scale(s, s);
            ip.translate(-br.topLeft());
            QBrush b = m_brush;
            // The path is already in device pixels but the brush is not, so the brush gets its own
            // transform, then the brush origin, then the painter's transform. The image painter
            // adds only the scale s and the shift to the bounding box.
            b.setTransform(b.transform() * QTransform::fromTranslate(m_brushOrigin.x(), m_brushOrigin.y()) * m_tx);
            ip.fillPath(path, b);
        }
        // This gsave holds the path's clip for the image alone and pairs with the grestore after
        // it. The image is drawn with clip false: Draw has already called EnsureClip, whose
        // "grestore gsave" would throw away the path's clip at this point.
        QByteArray ops("gsave\n");
        PsPath(ops, path);
        ops.append(path.fillRule() == Qt::OddEvenFill ? "eoclip newpath\n" : "clip newpath\n");
        m_pDevice->Emit(ops);
        // The target size comes from the rounded-up image size, not from the bounding box, so the
        // pixels are not squeezed: a box 10.4 wide at scale 1 has 11 pixels and is drawn 11 wide.
        DrawImageAt(QRectF(br.topLeft(), QSizeF(size.width() / s, size.height() / s)), img,
                    QRectF(0, 0, size.width(), size.height()), QTransform(), false);
        m_pDevice->Emit("grestore\n");
    }

    void DrawImageAt(const QRectF& r, const QImage& image, const QRectF& sr, const QTransform& tx,
                     bool clip = true)
    {
        if (!m_pDevice->InPage() || image.isNull() || r.isEmpty())
            return;
        if (clip)
            EnsureClip();
        const QRect src = sr.toAlignedRect().intersected(image.rect());
        if (src.isEmpty())
            return;
        // The unpremultiplied format gives each pixel its full colour, which the blend on white
        // below multiplies by alpha itself.
        QImage img = image.copy(src).convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        // Transparent pixels become a key colour the image masks out; partly transparent ones
        // are laid on white.
        bool masked = false;
        const QRgb key = qRgb(255, 254, 255);
        QByteArray hex;
        // Six hex digits for each pixel, a line break for each row and two bytes for the end mark.
        // The width is widened to qsizetype first, so the product does not overflow an int.
        hex.reserve(qsizetype(w) * h * 6 + h + 2);
        static const char digits[] = "0123456789abcdef";
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                QRgb px = line[x];
                const int a = qAlpha(px);
                if (a == 0) {
                    masked = true;
                    px = key;
                } else if (a < 255) {
                    // Source over white in whole numbers: a level of 100 at alpha 128 gives (12800
                    // + 32385) / 255 = 177.
                    auto over = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
                    px = qRgb(over(qRed(px)), over(qGreen(px)), over(qBlue(px)));
                    // A visible pixel that happens to have the key colour would vanish with the
                    // mask, so it becomes pure white, one green level away. The same is done for
                    // opaque pixels below.
                    if (px == key)
                        px = qRgb(255, 255, 255);
                } else if (px == key) {
                    px = qRgb(255, 255, 255);
                }
                const unsigned char c[3] = {static_cast<unsigned char>(qRed(px)), static_cast<unsigned char>(qGreen(px)),
                                            static_cast<unsigned char>(qBlue(px))};
                for (unsigned char v : c) {
                    hex.append(digits[v >> 4]);
                    hex.append(digits[v & 15]);
                }
            }
            hex.append('\n');
        }
        hex.append(">\n");
        QByteArray ops("gsave\n");
        PsMatrix(ops, tx);
        PsNum(ops, r.x());
        PsNum(ops, r.y());
        ops.append("translate ");
        PsNum(ops, r.width());
        PsNum(ops, r.height());
        ops.append("scale\n/DeviceRGB setcolorspace\n<< /ImageType ");
        // MaskColor holds a lowest and a highest value for each component, here exactly the key
        // colour 255, 254, 255. Masked images (type 4) need LanguageLevel 3, which the document
        // header declares; images without transparent pixels use plain type 1.
        ops.append(masked ? "4 /MaskColor [255 255 254 254 255 255]" : "1");
        ops.append(" /Width ");
        ops.append(QByteArray::number(w));
        ops.append(" /Height ");
        ops.append(QByteArray::number(h));
        // The image is painted into the unit square, which the translate and scale above stretch
        // over the target rectangle. This matrix puts the first row at y 0, the top edge in the
        // page's downward y.
        ops.append(" /BitsPerComponent 8 /Decode [0 1 0 1 0 1] /ImageMatrix [");
        ops.append(QByteArray::number(w));
        ops.append(" 0 0 ");
        ops.append(QByteArray::number(h));
        // The data source is the document itself, read from just after this line. The hex must
        // therefore be the very next thing emitted, and its ">" ends the data so that the
        // interpreter goes on with the grestore.
        ops.append(" 0 0] /DataSource currentfile /ASCIIHexDecode filter >> image\n");
        m_pDevice->Emit(ops);
        m_pDevice->Emit(hex);
        m_pDevice->Emit("grestore\n");
    }

    // Text QPainter laid out itself (drawText) as a string fitted to its width, when all of
    // it is Latin-1.
    bool ShowLaidOut(const QPointF& origin, const QTextItem& ti)
    {
        const QString text = ti.text();
        if (text.isEmpty() || ti.width() <= 0)
            return false;
        QByteArray bytes;
        for (const QChar ch : text) {
            // One character outside printable Latin-1 rejects the whole item before anything is
            // written, so the caller can still draw it another way without doubling text.
            if (ch.unicode() < 0x20 || ch.unicode() > 0xFF)
                return false;
            bytes.append(static_cast<char>(ch.unicode()));
        }
        // True here means the item is dealt with: there is nothing to show, and false would send
        // it to the fallback.
        if (!m_pDevice->InPage() || m_pen.style() == Qt::NoPen || m_pen.color().alpha() == 0)
            return true;
        const QFont f = ti.font();
        // A font sized in points reports a pixel size of -1, so the size is worked out from the
        // resolution: 12 points at 300 dpi is 50 pixels.
        const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * m_pDevice->Dpi() / 72.0;
        EnsureClip();
        QByteArray ops("gsave\n");
        PsMatrix(ops, m_tx);
        PsColor(ops, m_pen.color());
        PsSetFont(ops, PsFaceFor(f.family(), f.weight(), f.italic()), px);
        PsNum(ops, origin.x());
        PsNum(ops, origin.y());
        ops.append("m ");
        PsString(ops, bytes);
        ops.append(' ');
        PsNum(ops, ti.width());
        ops.append("qvsh\ngrestore\n");
        m_pDevice->Emit(ops);
        return true;
    }

    // The noted run as text: Latin-1 characters through the standard faces, the others as
    // the glyphs' outlines.
    bool ShowPending(const QPointF& origin)
    {
        const QList<quint32> idx = m_pendingRun.glyphIndexes();
        const QList<QPointF> pos = m_pendingRun.positions();
        // Without one character and one position for each glyph the text can't be matched to the
        // run; false lets drawTextItem try the laid-out text instead.
        if (idx.size() != pos.size() || std::size_t(idx.size()) != m_pendingChars.size())
            return false;
        if (!m_pDevice->InPage())
            return true;
        if (m_pen.style() == Qt::NoPen || m_pen.color().alpha() == 0)
            return true;
        const QRawFont raw = m_pendingRun.rawFont();
        const double px = raw.pixelSize();
        const qsizetype n = idx.size();
        QList<QPointF> adv = raw.advancesForGlyphIndexes(idx, QRawFont::SeparateAdvances);
        // Makes the list as long as the run whatever the font returned, since the loops below
        // index it by glyph.
        adv.resize(n);
        // Glyphs at the font's own advances are shown as a string fitted to the run's width
        // (the printer's face may be narrower or wider); other placements glyph by glyph.
        bool natural = true;
        // A run is natural when each next glyph lies within 1 pixel of where the advance puts it,
        // and less than half a pixel up or down. A single glyph always is.
        for (qsizetype j = 0; j + 1 < n && natural; ++j)
            natural = std::fabs(pos[j].x() + adv[j].x() - pos[j + 1].x()) <= 1.0 && std::fabs(pos[j + 1].y() - pos[j].y()) < 0.5;
        EnsureClip();
        QByteArray ops("gsave\n");
        // Glyph positions count from the run's origin, so the shift is applied first and the
        // painter's transform after it; the positions and outlines below go out as they are.
        PsMatrix(ops, QTransform::fromTranslate(origin.x(), origin.y()) * m_tx);
        PsColor(ops, m_pen.color());
        QByteArray font;
        PsSetFont(font, PsFaceFor(raw.familyName(), raw.weight(), raw.style() != QFont::StyleNormal), px);
        QPainterPath outlines;
        qsizetype i = 0;
        auto latin = [this](qsizetype j) { return m_pendingChars[j] >= 0x20 && m_pendingChars[j] <= 0xFF; };
        while (i < n) {
            if (!latin(i)) {
                // A glyph noted with a control character is left out altogether, neither shown as
                // text nor as an outline.
                if (m_pendingChars[i] >= 0x20)
                    outlines.addPath(raw.pathForGlyph(idx[i]).translated(pos[i]));
                ++i;
                continue;
            }
            // Collects the longest stretch of Latin-1 characters from i. Outlined glyphs split a
            // run, so "ab", a Greek letter and "cd" give two strings and one outline.
            qsizetype e = i;
            QByteArray bytes;
            while (e < n && latin(e)) {
                bytes.append(static_cast<char>(m_pendingChars[e]));
                ++e;
            }
            // The font is set again for each stretch, because qvsh leaves its stretched copy as
            // the current font and a second stretch would be scaled twice.
            ops.append(font);
            PsNum(ops, pos[i].x());
            PsNum(ops, pos[i].y());
            ops.append("m ");
            PsString(ops, bytes);
            if (natural) {
                ops.append(' ');
                // The width from the first glyph's position to the end of the last one's advance:
                // positions 0, 10 and 22 with a last advance of 11 give 33.
                PsNum(ops, pos[e - 1].x() + adv[e - 1].x() - pos[i].x());
                ops.append("qvsh\n");
            } else {
                ops.append(" [");
                // xyshow takes an x and y displacement for each character and ignores the printer
                // font's own widths. Each pair is the step to the next glyph; the last of the
                // stretch uses its advance.
                for (qsizetype j = i; j < e; ++j) {
                    const QPointF next = j + 1 < e ? pos[j + 1] : pos[j] + adv[j];
                    PsNum(ops, next.x() - pos[j].x());
                    PsNum(ops, next.y() - pos[j].y());
                }
                ops.append("] xyshow\n");
            }
            i = e;
        }
        // All outlines of the run are filled in one go, inside the same gsave, so they share the
        // text's matrix and colour.
        if (!outlines.isEmpty()) {
            PsPath(ops, outlines);
            ops.append("f\n");
        }
        ops.append("grestore\n");
        m_pDevice->Emit(ops);
        return true;
    }

    PsPaintDevice* m_pDevice;
    QPen m_pen;
    QBrush m_brush;
    QPointF m_brushOrigin;
    QTransform m_tx;
    bool m_clipEnabled = false;
    bool m_hasClip = false;
    // In device pixels, and meaningful only while m_hasClip is set.
    QPainterPath m_clip;
    // The page whose output holds the current clip. Page serials start at 1, so -1 matches none
    // and forces the clip out.
    int m_clipSerial = -1;
    bool m_hasPendingText = false;
    QGlyphRun m_pendingRun;
    std::vector<char32_t> m_pendingChars;
};

// ---------------------------------------------------------------------------------------
// The device: the document's structure

PsPaintDevice::PsPaintDevice(int nDpi, Writer writer)
    : m_nDpi(nDpi > 0 ? nDpi : 300), m_writer(std::move(writer)), m_pEngine(std::make_unique<PsPaintEngine>(this))
{
}

// Defined here because the unique_ptr can delete the engine only where PsPaintEngine is a complete
// type; the header merely declares it.
PsPaintDevice::~PsPaintDevice() = default;

QPaintEngine* PsPaintDevice::paintEngine() const { return m_pEngine.get(); }

int PsPaintDevice::metric(PaintDeviceMetric metric) const
{
    // Without a page size the device still reports 1 by 1 pixel, so it never appears empty to a
    // painter.
    const int w = std::max(m_page.nWidthPx, 1), h = std::max(m_page.nHeightPx, 1);
    switch (metric) {
    case PdmWidth: return w;
    case PdmHeight: return h;
    // Millimetres from pixels: 2480 at 300 dpi is 209.97, rounded to 210.
    case PdmWidthMM: return qRound(w * 25.4 / m_nDpi);
    case PdmHeightMM: return qRound(h * 25.4 / m_nDpi);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_nDpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
    }
}

// Hands the buffer to the writer and empties it in every case. After the first failure the writer
// is not called again and m_bFailed stays set, but the buffer is still cleared, so continued
// drawing does not pile up memory.
void PsPaintDevice::Flush()
{
    if (m_out.isEmpty())
        return;
    if (!m_bFailed && m_writer && !m_writer(m_out))
        m_bFailed = true;
    m_out.clear();
}

bool PsPaintDevice::BeginDocument(const QString& strTitle, int nDuplex, const QByteArray& duplexKeyword,
                                  const QByteArray& duplexCode)
{
    QByteArray title = strTitle.toLatin1();
    // Line breaks become spaces first; PsString would otherwise write them as octal escapes in the
    // title.
    title.replace('\n', ' ').replace('\r', ' ');
    m_out.append("%!PS-Adobe-3.0\n%%Creator: Quorvantis\n%%Title: ");
    PsString(m_out, title);
    m_out.append("\n%%Pages: (atend)\n%%LanguageLevel: 3\n%%DocumentData: Clean8Bit\n%%EndComments\n");
    // qvsh takes a string and a width, divides the width by the string's own width and shows it in
    // a copy of the font stretched sideways by that factor: 120 wanted over 100 measured gives
    // 1.2. A string of zero width uses 1 and avoids a division by zero. qvre takes a new and an
    // existing font name and defines a copy with the Latin-1 encoding, so that bytes above 0x7F
    // select the characters PsString was given; FID is left out because a copied font must get its
    // own.
    m_out.append("%%BeginProlog\n"
                 "/m { moveto } bind def /l { lineto } bind def /c { curveto } bind def\n"
                 "/h { closepath } bind def /f { fill } bind def /ef { eofill } bind def\n"
                 "/s { stroke } bind def /rg { setrgbcolor } bind def\n"
                 "/qvsh { 1 index stringwidth pop dup 0 gt { div } { pop pop 1 } ifelse\n"
                 "  matrix dup 0 4 -1 roll put currentfont exch makefont setfont show } bind def\n"
                 "/qvre { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
                 "  /Encoding ISOLatin1Encoding def currentdict end definefont pop } bind def\n"
                 "%%EndProlog\n%%BeginSetup\n");
    for (const char* face : kPsFaces) {
        m_out.append('/');
        m_out.append(face);
        m_out.append("-L1 /");
        m_out.append(face);
        m_out.append(" qvre\n");
    }
    // Only 2 and 3 mean two-sided; any other value is written as simplex. The printer's own code,
    // when given, is used instead of this generic form.
    const bool duplex = nDuplex == 2 || nDuplex == 3;
    if (!duplexCode.isEmpty()) {
        m_out.append("%%BeginFeature: *Duplex ");
        m_out.append(duplexKeyword);
        m_out.append('\n');
        m_out.append(duplexCode);
        m_out.append("\n%%EndFeature\n");
    } else {
        m_out.append(duplex ? (nDuplex == 3 ? "<< /Duplex true /Tumble true >> setpagedevice\n"
                                            : "<< /Duplex true /Tumble false >> setpagedevice\n")
                            : "<< /Duplex false >> setpagedevice\n");
    }
    m_out.append("%%EndSetup\n");
    Flush();
    return !m_bFailed;
}

// Records the page but writes nothing yet, which leaves room for PassThrough to add to its setup.
// The raised page count is also the new serial that makes the engine send its clip again. Fails
// while another page is open.
bool PsPaintDevice::BeginPage(const PsPageSetup& setup)
{
    if (m_bInPage)
        return false;
    m_page = setup;
    m_bInPage = true;
    m_bHeadDone = false;
    ++m_nPages;
    return !m_bFailed;
}

void PsPaintDevice::WritePageHead()
{
    m_bHeadDone = true;
    const QByteArray n = QByteArray::number(m_nPages);
    m_out.append("%%Page: " + n + ' ' + n + '\n');
    m_out.append(m_page.bLandscape ? "%%PageOrientation: Landscape\n" : "%%PageOrientation: Portrait\n");
    m_out.append("%%BeginPageSetup\n");
    if (!m_page.trayCode.isEmpty()) {
        m_out.append("%%BeginFeature: *InputSlot " + m_page.trayKeyword + '\n');
        m_out.append(m_page.trayCode);
        m_out.append("\n%%EndFeature\n");
    }
    // Pixels to points: 2480 pixels at 300 dpi make 595.2 points.
    const double wPt = m_page.nWidthPx * 72.0 / m_nDpi, hPt = m_page.nHeightPx * 72.0 / m_nDpi;
    m_out.append("<< /PageSize [");
    PsNum(m_out, wPt);
    PsNum(m_out, hPt);
    m_out.append("] >> setpagedevice\n");
    // Printer code follows setpagedevice because that operator resets the graphics state. It also
    // precedes the save below, so the restore at the page's end does not undo it.
    if (!m_pending.isEmpty()) {
        m_out.append(m_pending);
        if (!m_pending.endsWith('\n'))
            m_out.append('\n');
        m_pending.clear();
    }
    m_out.append("/qvsave save def\n%%EndPageSetup\n");
    // Maps pixels with y down to points with y up. At 300 dpi the factor is 0.24; pixel row 0
    // lands at the page height hPt and the bottom row's edge at 0.
    const double k = 72.0 / m_nDpi;
    PsMatrix(m_out, QTransform(k, 0, 0, -k, 0, hPt));
    // The state EnsureClip returns to: the page matrix is set and no clip is added yet. EndPage
    // closes it.
    m_out.append("gsave\n");
}

// Operators sent outside a page are dropped. The first ones on a page bring out its head, which
// puts the page matrix and the outer gsave before any drawing.
void PsPaintDevice::Emit(const QByteArray& ops)
{
    if (!m_bInPage)
        return;
    if (!m_bHeadDone)
        WritePageHead();
    m_out.append(ops);
    if (m_out.size() >= kPsFlushBytes)
        Flush();
}

void PsPaintDevice::PassThrough(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    // Until the head is written, code waits in m_pending for WritePageHead; between pages that is
    // the next page's head. Each piece ends with a line break so that it cannot run into the next
    // one.
    if (!m_bInPage || !m_bHeadDone) {
        m_pending.append(text);
        if (!text.endsWith('\n'))
            m_pending.append('\n');
        return;
    }
    QByteArray ops = text;
    if (!ops.endsWith('\n'))
        ops.append('\n');
    Emit(ops);
}

bool PsPaintDevice::EndPage()
{
    if (!m_bInPage)
        return false;
    // A page without drawing still gets its head, so it comes out blank and the page numbering
    // stays whole.
    if (!m_bHeadDone)
        WritePageHead();
    // The grestore matches the gsave of the page head or the one EnsureClip put in its place. The
    // restore undoes the page's changes to memory and graphics state but leaves its marks, which
    // showpage then prints.
    m_out.append("grestore\nqvsave restore\nshowpage\n%%PageTrailer\n");
    m_bInPage = false;
    Flush();
    return !m_bFailed;
}

bool PsPaintDevice::EndDocument()
{
    // A page left open is finished first, so that its showpage precedes the trailer.
    if (m_bInPage)
        EndPage();
    if (!m_pending.isEmpty()) {
        m_out.append(m_pending);
        m_pending.clear();
    }
    // Supplies the count that the header announced as "(atend)".
    m_out.append("%%Trailer\n%%Pages: " + QByteArray::number(m_nPages) + "\n%%EOF\n");
    Flush();
    return !m_bFailed;
}

void PsNoteGlyphText(QPainter* p, const QGlyphRun& run, const std::vector<char32_t>& chars)
{
    // A null painter, or one that is not active, has no engine, and the call does nothing. The
    // type is compared before the cast, since the engine may belong to another kind of device.
    QPaintEngine* e = p ? p->paintEngine() : nullptr;
    if (e && e->type() == static_cast<QPaintEngine::Type>(kPsEngineType))
        static_cast<PsPaintEngine*>(e)->SetPendingText(run, chars);
}

}  // namespace gdi
