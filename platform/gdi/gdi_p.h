#pragma once
// Internals of the drawing layer: object descriptions and the DC implementation.
#include "dc.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QRegion>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

class QPdfWriter;
class QPrinter;

namespace gdi {

enum class Kind { Pen, Brush, Font, Region, Bitmap };

struct ObjectData {
    explicit ObjectData(Kind k) : kind(k) {}
    virtual ~ObjectData() = default;
    Kind kind;
    CGdiObject* owner = nullptr;  // the wrapper that answers for this object
    bool stock = false;
};

struct PenData : ObjectData {
    PenData() : ObjectData(Kind::Pen) {}
    UINT style = PS_SOLID;  // full style word: type, caps, joins, dash style
    int width = 0;
    COLORREF color = 0;
    bool extended = false;
    UINT brushStyle = BS_SOLID;
    ULONG_PTR hatch = 0;
    std::vector<DWORD> entries;
    bool dcPen = false;  // DC_PEN: colour from the DC
};

struct BrushData : ObjectData {
    BrushData() : ObjectData(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    QImage pattern;       // BS_PATTERN / BS_DIBPATTERN pixels
    bool monoPattern = false;
    bool dcBrush = false;  // DC_BRUSH: colour from the DC
};

struct FontData : ObjectData {
    FontData() : ObjectData(Kind::Font) {}
    LOGFONT lf{};
};

struct RegionData : ObjectData {
    RegionData() : ObjectData(Kind::Region) {}
    QRegion rgn;
};

struct BitmapData : ObjectData {
    BitmapData() : ObjectData(Kind::Bitmap) {}
    QImage image;          // Format_RGB32 (or ARGB32 for images with alpha)
    bool mono = false;     // only black and white pixels
    CSize dimension;       // SetBitmapDimension, 0.1 mm
    bool dib = false;
    BITMAPINFOHEADER dibHeader{};
    std::unique_ptr<unsigned char[]> dibBits;  // DIB section memory the image wraps
    CDC* selectedIn = nullptr;
    // Every pixel holds knownFill (nothing drawn since the pixels were handed over so).
    bool bKnownFill = false;
    QRgb knownFill = 0;
};

// The mapping of one DC: logical to device in integer arithmetic.
struct Mapping {
    int mode = MM_TEXT;
    CPoint wOrg, vOrg;
    CSize wExt{1, 1}, vExt{1, 1};

    int XtoD(int x) const { return Map(x, wOrg.x, vExt.cx, wExt.cx, vOrg.x); }
    int YtoD(int y) const { return Map(y, wOrg.y, vExt.cy, wExt.cy, vOrg.y); }
    int XtoL(int x) const { return Map(x, vOrg.x, wExt.cx, vExt.cx, wOrg.x); }
    int YtoL(int y) const { return Map(y, vOrg.y, wExt.cy, vExt.cy, wOrg.y); }
    // (v - from) * num / den + to, the steps saturating at the int range.
    static int Map(int v, int from, int num, int den, int to)
    {
        const auto sat = [](long long n) { return static_cast<int>(n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : n); };
        return sat(static_cast<long long>(MulDiv(sat(static_cast<long long>(v) - from), num, den)) + to);
    }
    // Lengths (magnitudes) along x and y.
    int LenXtoD(int v) const { return MulDiv(v, std::abs(vExt.cx), std::abs(wExt.cx)); }
    int LenYtoD(int v) const { return MulDiv(v, std::abs(vExt.cy), std::abs(wExt.cy)); }
    int LenXtoL(int v) const { return MulDiv(v, std::abs(wExt.cx), std::abs(vExt.cx)); }
    int LenYtoL(int v) const { return MulDiv(v, std::abs(wExt.cy), std::abs(vExt.cy)); }
    double ScaleX() const { return double(vExt.cx) / wExt.cx; }
    double ScaleY() const { return double(vExt.cy) / wExt.cy; }
};

struct DCState {
    std::shared_ptr<PenData> pen;
    std::shared_ptr<BrushData> brush;
    std::shared_ptr<FontData> font;
    std::shared_ptr<BitmapData> bitmap;
    bool hasClip = false;
    QRegion clip;  // device pixels
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    UINT textAlign = TA_LEFT | TA_TOP;
    int rop2 = R2_COPYPEN;
    Mapping map;
    CPoint brushOrg;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int charExtra = 0;
    int breakExtra = 0;  // SetTextJustification: logical units over breakCount blanks
    int breakCount = 0;
    COLORREF dcPenColor = RGB(0, 0, 0);
    COLORREF dcBrushColor = RGB(255, 255, 255);
    CPoint curPos;  // logical
};

enum class DeviceType { None, Memory, Pdf, Printer };

// A realised font: the Qt font for the DC's current mapping and its metrics in device pixels.
struct RealFont {
    bool valid = false;
    LOGFONT lf{};
    double scale = 0, scaleX = 0;
    int dpiY = 0;
    bool mono = false;
    qreal stretch = 1.0;
    QFont qfont;
    std::vector<QRawFont> raw;  // the face, then fallbacks for characters it lacks
    bool vertical = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int em = 0;
    int ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0, aveWidth = 0, maxWidth = 0;
    // Glyphs of the ASCII characters as first looked up (font -1: not yet).
    struct Known {
        int font = -1;
        quint32 index = 0;
        qreal advance = 0;
    };
    Known ascii[128];
};

struct DCImpl {
    explicit DCImpl(CDC* owner);
    ~DCImpl();

    CDC* dc;
    DeviceType type = DeviceType::None;
    DCState s;
    std::vector<DCState> saved;
    int dpiX = 96, dpiY = 96;

    // Vector devices
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    QString outputPath;
    QString partPath;               // where an output file is written until its document ends
    int paperW = 0, paperH = 0;     // 0.1 mm
    QRect pageRect;                 // printable area in device pixels (origin 0, 0)
    QRect paperRect;                // whole paper relative to the printable origin
    bool docStarted = false;
    bool pageStarted = false;
    int pagesDone = 0;

    QPainter painter;
    QPaintDevice* painterDevice = nullptr;
    // Bounds accumulation (SetBoundsRect): device pixels that drawing may have touched since
    // the last reset. Drawing of unknown extent counts the whole device.
    bool accumBounds = false;
    QRect bounds;
    std::optional<QRect> nextBounds;  // extent of the drawing about to start, when known
    void NoteBounds(const QPainterPath& path, int penWidth)
    {
        if (accumBounds)
            nextBounds = path.controlPointRect().toAlignedRect().adjusted(-penWidth - 2, -penWidth - 2,
                                                                          penWidth + 2, penWidth + 2);
    }
    int appliedClip = -1;     // the clip version the painter holds, -1 when unknown
    int clipVersion = 0;
    bool appliedHasClip = false;
    QRegion appliedRegion;
    unsigned painterUses = 0;  // calls of P(): a Graphics on this DC keeps its clip while unchanged

    // Path bracket
    bool pathOpen = false;
    bool pathClosed = false;
    QPainterPath path;

    RealFont rf;
    std::vector<std::unique_ptr<CGdiObject>> temps;
    std::unique_ptr<std::vector<CString>> log;
    bool logTextState = false;

    // Device
    bool IsRaster() const { return type == DeviceType::Memory; }
    bool IsMono() const { return IsRaster() && s.bitmap && s.bitmap->mono; }
    QImage* Image() const { return IsRaster() && s.bitmap ? &s.bitmap->image : nullptr; }
    QRect DeviceBounds() const;
    // The painter for the device (null when there is nothing to draw on); clip applied.
    QPainter* P();
    void EndPainter();
    void ClipChanged() { ++clipVersion; }

    // Mapping
    QPoint ToD(int x, int y) const { return QPoint(s.map.XtoD(x), s.map.YtoD(y)); }
    QPoint ToD(POINT p) const { return ToD(p.x, p.y); }
    QRect RectToD(int l, int t, int r, int b) const;  // normalised, exclusive edges
    void SetExtentsFor(int mode);
    void AdjustIsotropic();

    // Colours and objects
    QColor Color(COLORREF c) const;  // mapped to black or white on monochrome bitmaps
    // Pen for the device; false when the pen draws nothing. widthD receives the width.
    bool MakePen(QPen& pen, int* widthD = nullptr, bool* dashed = nullptr) const;
    bool MakeBrush(QBrush& brush) const;
    bool MakeBrush(const BrushData& b, QBrush& brush) const;
    void SetRop(QPainter* p) const;
    bool RopSkips() const { return s.rop2 == R2_NOP; }

    // Output of outlines and shapes in device units.
    void Stroke(const QPainterPath& path, bool indexCoords = false);
    // Lines light the pixels their integer points name and fills sample pixel centres;
    // curved figures built from bounding boxes (index coordinates) are drawn half a pixel
    // further so that they fill their boxes evenly.
    void Fill(const QPainterPath& path, const QBrush& brush, bool indexCoords = false);
    void StrokeAndFill(const QPainterPath& path, bool fill, bool indexCoords = false);
    // Adds a figure to the open path or draws it.
    bool EmitLines(const QPainterPath& figure, bool indexCoords = false);
    bool EmitClosed(const QPainterPath& figure, bool fill, bool indexCoords = false);

    // Fonts
    const RealFont& Font();
    RealFont MakeFont(const LOGFONT& lf, double scale, double scaleX, bool mono) const;
    // Glyph layout without kerning or ligatures, as the interface measures text.
    struct Glyph {
        int source;  // index of the first UTF-16 unit of the character
        int font;
        quint32 index;
        qreal advance;
        bool upright;  // a wide character of a vertical face, turned to stand upright
    };
    std::vector<Glyph> Layout(const QString& text);
    int TextWidthD(const QString& text);
    // The device pixels SetTextJustification adds after the blank at source index i of the text.
    int BreakExtraD(const QString& text, int i);
    void DrawTextD(QPoint ref, const QString& text, const std::vector<int>* dx, UINT align, bool opaque,
                   const QRect* clip);

    // Object wrappers for returning the previous selection.
    CGdiObject* Wrap(const std::shared_ptr<ObjectData>& data);

    void Record(const CString& call) const
    {
        if (log)
            log->push_back(call);
    }
    bool Recording() const { return log != nullptr; }
};

// Appends a formatted call to the log of a recording DC.
template <typename... A>
void Rec(const DCImpl& d, const char16_t* fmt, const A&... a)
{
    if (d.Recording()) {
        CString s;
        s.Format(fmt, a...);
        d.Record(s);
    }
}

// Helpers shared by the implementation files.
// Sets the painter's clip to the region. Qt's raster engine leaves a region of several
// rectangles unapplied when it is set while clipping is switched off, so clipping is switched
// on first there.
void SetPainterClipRegion(QPainter& painter, const QRegion& region);
QString ToQ(LPCTSTR s, int n = -1);
QString ToQ(const CString& s);
CString FromQ(const QString& s);
QRgb ToRgb(COLORREF c);
COLORREF FromRgb(QRgb c);
std::shared_ptr<ObjectData> StockData(int index);
void ApplyRop3(QImage& dst, const QImage& src, const QImage& pat, DWORD rop);
// Pixels up to which a transient conversion reuses the caller's buffer.
constexpr qint64 kGdiReusedDibPixels = qint64(1) << 24;
// reuse: a buffer to write into when it fits and nothing else shares it.
QImage ImageFromDib(const BITMAPINFO* bmi, const void* bits, UINT usage, bool* ok = nullptr,
                    QImage* reuse = nullptr);
inline bool RopNeedsSource(DWORD rop)
{
    const unsigned c = (rop >> 16) & 0xFF;
    return ((c >> 2) & 0x33) != (c & 0x33);
}
inline bool RopNeedsPattern(DWORD rop)
{
    const unsigned c = (rop >> 16) & 0xFF;
    return ((c >> 4) & 0x0F) != (c & 0x0F);
}

}  // namespace gdi
