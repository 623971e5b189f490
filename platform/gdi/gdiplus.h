/*
 * Declares a GDI+ style drawing API on top of Qt: images hold a QImage, paths a QPainterPath, and
 * Graphics draws through a QPainter. A caller builds pens, brushes and paths, then passes them to
 * a Graphics made over a DC or an image, which turns them into Qt's. Transform, clip, page unit
 * and quality settings stay in the Graphics and carry over to later calls. Objects that can fail
 * to load or be found keep a Status from construction for GetLastStatus. Pointers from Clone and
 * from factories such as FromFile belong to the caller.
 */
#pragma once
// GDI+ equivalents: anti-aliased drawing with alpha on a DC or a bitmap, ARGB pens and
// brushes (solid, hatch, texture, linear and path gradients), paths, matrices and bitmaps
// with resolution. Failures are reported as Status values, never thrown.
#include "afxtypes.h"
#include "cstring.h"

#include <memory>
#include <vector>

class CDC;
class CBitmap;
struct BITMAPINFO;
// The Qt classes are only named here, so users of this header need no Qt headers. In return, the
// classes below that hold one in a unique_ptr declare their destructors without a body: the body
// must stand where the Qt type is complete.
class QImage;
class QPainter;
class QPainterPath;

namespace Gdiplus {

using ARGB = DWORD;
using REAL = float;

// Ok is zero, so a Status used as a condition is true on failure; comparing with Ok is clearer.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// One inch is 72 points, 300 document units or 25.4 millimetres. At 96 dpi, 36 points are half an
// inch and so 48 pixels.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4, UnitDocument = 5, UnitMillimeter = 6 };
enum SmoothingMode {
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};
enum CompositingQuality { CompositingQualityDefault = 0, CompositingQualityHighSpeed = 1, CompositingQualityHighQuality = 2 };
enum CompositingMode { CompositingModeSourceOver = 0, CompositingModeSourceCopy = 1 };
enum InterpolationMode {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};
enum TextRenderingHint { TextRenderingHintSystemDefault = 0, TextRenderingHintSingleBitPerPixel = 2, TextRenderingHintAntiAlias = 4 };
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum DashStyle { DashStyleSolid = 0, DashStyleDash = 1, DashStyleDot = 2, DashStyleDashDot = 3, DashStyleDashDotDot = 4, DashStyleCustom = 5 };
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
// The low two bits count the clockwise quarter turns and bit 4 asks for the mirroring. Code 7 is 3
// + 4: three quarter turns, then left to right. Code 6 is 2 + 4: a half turn and then a mirror,
// which amounts to turning the picture upside down.
enum RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
};
// Tile repeats the pattern beyond its edge, the flip modes mirror every other copy, and Clamp does
// not repeat it. FlipXY is the two flip bits together, 1 | 2 = 3.
enum WrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};
// The order decides the result, because points are row vectors and the leftmost factor acts first.
// Take a matrix that moves by (10, 0) and add a scale of 2: prepended, the point (1, 0) is scaled
// to (2, 0) and then moved to (12, 0); appended, it is moved to (11, 0) and then scaled to (22,
// 0).
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// These are bits to be combined, with BoldItalic being 1 | 2. Bold and underlined is 1 | 4 = 5,
// which has no enumerator, so styles are passed around as INT rather than as this type.
enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleBoldItalic = 3, FontStyleUnderline = 4, FontStyleStrikeout = 8 };
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
// Separate bits, joined with OR: no wrapping and no clipping together are 0x5000. StringFormat
// therefore keeps them in an INT.
enum StringFormatFlags { StringFormatFlagsNoWrap = 0x1000, StringFormatFlagsNoClip = 0x4000, StringFormatFlagsLineLimit = 0x2000 };
// Also separate bits, so the flags argument of DrawDriverString is an INT that can carry several
// of them.
enum DriverStringOptions {
    DriverStringOptionsCmapLookup = 1,
    DriverStringOptionsVertical = 2,
    DriverStringOptionsRealizedAdvance = 4,
    DriverStringOptionsLimitSubpixel = 8,
};
enum BrushType { BrushTypeSolidColor = 0, BrushTypeHatchFill = 1, BrushTypeTextureFill = 2, BrushTypePathGradient = 3, BrushTypeLinearGradient = 4 };
// Intersect, Union and Xor give the same area whichever operand comes first. Exclude does not: it
// takes the new area out of the existing one.
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2, CombineModeXor = 3, CombineModeExclude = 4 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0 };
// The 53 hatch styles, from HatchStyleHorizontal (0) to HatchStyleSolidDiamond (52).
enum HatchStyle {
    // Only the first value is written out and the rest count up from it, so the order of the names
    // is their numbering. A name inserted in the middle would renumber the ones after it.
    HatchStyleHorizontal = 0, HatchStyleVertical, HatchStyleForwardDiagonal, HatchStyleBackwardDiagonal, HatchStyleCross,
    HatchStyleDiagonalCross, HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent, HatchStyle25Percent,
    HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent, HatchStyle70Percent,
    HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent, HatchStyleLightDownwardDiagonal,
    HatchStyleLightUpwardDiagonal, HatchStyleDarkDownwardDiagonal, HatchStyleDarkUpwardDiagonal,
    HatchStyleWideDownwardDiagonal, HatchStyleWideUpwardDiagonal, HatchStyleLightVertical, HatchStyleLightHorizontal,
    HatchStyleNarrowVertical, HatchStyleNarrowHorizontal, HatchStyleDarkVertical, HatchStyleDarkHorizontal,
    HatchStyleDashedDownwardDiagonal, HatchStyleDashedUpwardDiagonal, HatchStyleDashedHorizontal,
    HatchStyleDashedVertical, HatchStyleSmallConfetti, HatchStyleLargeConfetti, HatchStyleZigZag, HatchStyleWave,
    HatchStyleDiagonalBrick, HatchStyleHorizontalBrick, HatchStyleWeave, HatchStylePlaid, HatchStyleDivot,
    HatchStyleDottedGrid, HatchStyleDottedDiamond, HatchStyleShingle, HatchStyleTrellis, HatchStyleSphere,
    HatchStyleSmallGrid, HatchStyleSmallCheckerBoard, HatchStyleLargeCheckerBoard, HatchStyleOutlinedDiamond,
    // HatchStyleTotal comes out as 53, one past the last style. It is a count for bounds checks
    // and not a style to draw with.
    HatchStyleSolidDiamond, HatchStyleTotal
};
// Bits 8 to 15 hold the bits per pixel: 0x00021808 has 0x18 there, which is 24, and 0x0026200A has
// 0x20, which is 32.
enum PixelFormat : int {
    PixelFormat1bppIndexed = 0x00030101,
    PixelFormat8bppIndexed = 0x00030803,
    PixelFormat24bppRGB = 0x00021808,
    PixelFormat32bppRGB = 0x00022009,
    PixelFormat32bppARGB = 0x0026200A,
    PixelFormat32bppPARGB = 0x000E200B,
};

// One 32-bit value laid out as 0xAARRGGBB. Red and blue stand the other way round than in a
// COLORREF, so the two must be converted with FromCOLORREF and ToCOLORREF and not copied as
// numbers.
class Color {
public:
    // The default is opaque black, not transparent. This matters wherever a Color is left to its
    // default argument, as in HatchBrush.
    Color() : m_argb(0xFF000000u) {}
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    // Explicit, so that a plain number does not turn into a colour unnoticed. A COLORREF passed
    // here would have red and blue swapped and, its top byte being 0, an alpha of 0.
    explicit Color(ARGB argb) : m_argb(argb) {}
    // The bytes are widened to ARGB before the shift, since a BYTE would otherwise become a signed
    // int and an alpha of 128 or more would reach its sign bit. MakeARGB(128, 255, 0, 16) gives
    // 0x80FF0010.
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) { return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | b; }
    // A GDI colour (0x00BBGGRR) with an alpha.
    static Color FromCOLORREF(COLORREF c, BYTE alpha = 255) { return Color(alpha, GetRValue(c), GetGValue(c), GetBValue(c)); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    BYTE GetA() const { return BYTE(m_argb >> 24); }
    BYTE GetR() const { return BYTE(m_argb >> 16); }
    BYTE GetG() const { return BYTE(m_argb >> 8); }
    BYTE GetB() const { return BYTE(m_argb); }
    BYTE GetAlpha() const { return GetA(); }
    // The alpha is lost, so a round trip gives an opaque colour: 0x80FF0000 becomes RGB(255, 0,
    // 0), and FromCOLORREF with its default alpha makes that 0xFFFF0000.
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }
    bool operator==(const Color& o) const { return m_argb == o.m_argb; }

private:
    ARGB m_argb;
};

struct PointF {
    REAL X = 0, Y = 0;
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    // An exact comparison without tolerance. Two points that reach the same place through
    // different float calculations may still compare as different.
    bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
};

struct Point {
    INT X = 0, Y = 0;
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
};

struct SizeF {
    REAL Width = 0, Height = 0;
    SizeF() = default;
    SizeF(REAL w, REAL h) : Width(w), Height(h) {}
};

struct RectF {
    REAL X = 0, Y = 0, Width = 0, Height = 0;
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    // Negative sizes count as empty as well as zero ones; nothing in this struct normalises them.
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    // The left and top edges are inside, the right and bottom edges outside. A rectangle at 0 with
    // width 10 contains x = 0 but not x = 10, so a neighbour starting at 10 takes that point and
    // no point is counted twice. An empty rectangle contains nothing.
    bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    bool Contains(const PointF& p) const { return Contains(p.X, p.Y); }
    // Moves both sides of each axis, hence the doubled change in size. Negative amounts shrink,
    // and may go past zero: a width of 10 inflated by -6 becomes -2, which IsEmptyArea reports as
    // empty.
    void Inflate(REAL dx, REAL dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    void Offset(REAL dx, REAL dy) { X += dx; Y += dy; }
    bool Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    // Intersection into c; false when empty.
    static bool Intersect(RectF& c, const RectF& a, const RectF& b);
    static bool Union(RectF& c, const RectF& a, const RectF& b);
};

struct Rect {
    INT X = 0, Y = 0, Width = 0, Height = 0;
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
};

// Affine matrix: [m11 m12; m21 m22; dx dy], points are row vectors.
class Matrix {
public:
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m{m11, m12, m21, m22, dx, dy} {}
    // Maps the rectangle onto the parallelogram of three points (top-left, top-right, bottom-left).
    Matrix(const RectF& rect, const PointF* dstplg);
    // Allocates with new, so the caller has to delete the copy.
    Matrix* Clone() const { return new Matrix(*this); }
    Status GetElements(REAL* e) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const { return m[4]; }
    REAL OffsetY() const { return m[5]; }
    Status Reset();
    Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL x, REAL y, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    // Degrees, clockwise on a y-down surface.
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(PointF* pts, INT count = 1) const;
    // Vectors are directions and lengths, so the translation in dx and dy does not apply to them.
    // Under a pure move, a point changes and a vector stays as it is.
    Status TransformVectors(PointF* pts, INT count = 1) const;
    BOOL IsInvertible() const;
    BOOL IsIdentity() const;
    BOOL Equals(const Matrix* other) const;

private:
    // Starts as the identity. Elements 0 to 3 are m11, m12, m21, m22 and elements 4 and 5 the
    // offset, so x' = x * m[0] + y * m[2] + m[4] and y' = x * m[1] + y * m[3] + m[5]. Kept in
    // double although the interface is float, so that long chains of Multiply, Rotate and Scale
    // gather less rounding error.
    double m[6] = {1, 0, 0, 1, 0, 0};
};

class FontFamily;
class StringFormat;

// Owns its QPainterPath through a unique_ptr, which cannot be copied, so the copy constructor and
// the assignment are declared and have to duplicate the path itself. Clone relies on that copy
// constructor.
class GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    GraphicsPath(const GraphicsPath& other);
    GraphicsPath& operator=(const GraphicsPath& other);
    ~GraphicsPath();
    GraphicsPath* Clone() const { return new GraphicsPath(*this); }

    Status Reset();
    Status SetFillMode(FillMode mode);
    FillMode GetFillMode() const;
    Status StartFigure();
    Status CloseFigure();
    Status CloseAllFigures();
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
    Status AddLines(const PointF* pts, INT count);
    Status AddLines(const Point* pts, INT count);
    Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4);
    // 3n + 1 points: a start and n cubic segments.
    Status AddBeziers(const PointF* pts, INT count);
    Status AddBeziers(const Point* pts, INT count);
    Status AddRectangle(const RectF& rect);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return AddEllipse(RectF(x, y, w, h)); }
    // Degrees, clockwise from the x axis on a y-down surface.
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPolygon(const PointF* pts, INT count);
    Status AddPolygon(const Point* pts, INT count);
    Status AddPath(const GraphicsPath* path, BOOL connect);
    // The glyph outlines of the text laid out in the rectangle as DrawString lays it out (lines
    // wrapped unless the format says no-wrap, aligned by the format); emSize is in world units.
    // A rectangle of zero width and height does not bound the text.
    Status AddString(LPCTSTR text, INT length, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layoutRect, const StringFormat* format);
    Status Transform(const Matrix* matrix);
    Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr) const;
    INT GetPointCount() const;
    BOOL IsVisible(REAL x, REAL y) const;
    Status Flatten(const Matrix* matrix = nullptr, REAL flatness = 0.25f);

    const QPainterPath& Path() const { return *m_path; }
    // Gives write access to the Qt path itself. Changes made through it do not touch m_newFigure,
    // so code that adds or ends figures this way must not expect the next Add call to know of it.
    QPainterPath& Path() { return *m_path; }

private:
    void LineOrMove(REAL x, REAL y);
    std::unique_ptr<QPainterPath> m_path;
    // True from construction, because an empty QPainterPath has its current position at (0, 0) and
    // a plain lineTo would draw a stray line from there.
    bool m_newFigure = true;
};

class Image;

// Common base of the brushes, handled by pointer. The type tag lets code that has just a Brush
// pointer find out the concrete class, and Clone copies a brush whose class the caller does not
// know, as Pen needs for the brush it owns.
class Brush {
public:
    // Virtual because brushes are deleted through a Brush pointer, for one by the unique_ptr in
    // Pen.
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    BrushType GetType() const { return m_type; }
    Status GetLastStatus() const { return m_status; }

protected:
    // Each derived class has to pass the tag that matches it; there is no setter, and a wrong tag
    // would lead to a cast to the wrong class.
    explicit Brush(BrushType t) : m_type(t) {}
    BrushType m_type;
    Status m_status = Ok;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& c) : Brush(BrushTypeSolidColor), m_color(c) {}
    Brush* Clone() const override { return new SolidBrush(*this); }
    // Getters of this form write through the pointer without testing it, so it must point to a
    // real object.
    Status GetColor(Color* c) const { *c = m_color; return Ok; }
    Status SetColor(const Color& c) { m_color = c; return Ok; }
    const Color& GetColorValue() const { return m_color; }

private:
    Color m_color;
};

class HatchBrush : public Brush {
public:
    // With no background given, the gaps of the pattern are opaque black, the value of a default
    // Color. For gaps that let the surface show through, pass a background whose alpha is 0.
    HatchBrush(HatchStyle style, const Color& fore, const Color& back = Color());
    Brush* Clone() const override { return new HatchBrush(*this); }
    HatchStyle GetHatchStyle() const { return m_style; }
    Status GetForegroundColor(Color* c) const { *c = m_fore; return Ok; }
    Status GetBackgroundColor(Color* c) const { *c = m_back; return Ok; }
    // The 8x8 pattern, one byte per row, most significant bit leftmost; 1 = foreground.
    static const BYTE* Pattern(HatchStyle style);

private:
    friend class Graphics;
    HatchStyle m_style;
    Color m_fore, m_back;
};

// Holds a QImage object of its own, deleted with the brush. Copying is by constructor, which Clone
// uses; assignment is not available because of the unique_ptr member.
class TextureBrush : public Brush {
public:
    explicit TextureBrush(const Image* image, WrapMode wrap = WrapModeTile);
    TextureBrush(const TextureBrush& other);
    ~TextureBrush() override;
    Brush* Clone() const override { return new TextureBrush(*this); }
    // Copies the matrix, so later changes to the caller's object do not reach the brush. The
    // pointer is dereferenced at once and must not be null. TranslateTransform adds to this
    // matrix, whereas this call replaces it.
    Status SetTransform(const Matrix* m) { m_matrix = *m; return Ok; }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder o = MatrixOrderPrepend) { return m_matrix.Translate(dx, dy, o); }
    WrapMode GetWrapMode() const { return m_wrap; }
    Status SetWrapMode(WrapMode w) { m_wrap = w; return Ok; }

private:
    // Graphics needs the access: the image and the matrix have no public getter.
    friend class Graphics;
    std::unique_ptr<QImage> m_image;
    WrapMode m_wrap;
    Matrix m_matrix;
};

class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2);
    LinearGradientBrush(const RectF& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& c1, const Color& c2, LinearGradientMode mode);
    Brush* Clone() const override { return new LinearGradientBrush(*this); }
    // Factors (0 = first colour, 1 = second) at positions 0..1.
    Status SetBlend(const REAL* factors, const REAL* positions, INT count);
    // Describes a blend that rises to the second colour at the focus and falls back to the first.
    // A focus of 0.5 with scale 1 corresponds to the factors 0, 1, 0 at the positions 0, 0.5, 1.
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);
    Status SetInterpolationColors(const Color* colors, const REAL* positions, INT count);
    Status SetWrapMode(WrapMode w) { m_wrap = w; return Ok; }
    WrapMode GetWrapMode() const { return m_wrap; }
    Status SetGammaCorrection(BOOL on) { m_gamma = on; return Ok; }
    // The array must have room for two colours, the first at index 0 and the second at index 1.
    Status GetLinearColors(Color* colors) const { colors[0] = m_c1; colors[1] = m_c2; return Ok; }
    Status GetRectangle(RectF* r) const { *r = m_rect; return Ok; }
    PointF StartPoint() const { return m_p1; }
    PointF EndPoint() const { return m_p2; }

private:
    friend class Graphics;
    PointF m_p1, m_p2;
    RectF m_rect;
    Color m_c1, m_c2;
    // A factor is the share of the second colour: from red to blue, 0.25 at position 0.5 means
    // that the middle of the line is still three quarters red. Factors and positions go in pairs,
    // so both lists must have the same length.
    std::vector<REAL> m_factors, m_positions;
    std::vector<Color> m_presetColors;
    WrapMode m_wrap = WrapModeTile;
    BOOL m_gamma = FALSE;
};

// Blends from one centre colour to colours along a boundary path. It owns that path, so it can be
// copied by constructor and by Clone but not assigned.
class PathGradientBrush : public Brush {
public:
    PathGradientBrush(const PointF* pts, INT count, WrapMode wrap = WrapModeClamp);
    PathGradientBrush(const Point* pts, INT count, WrapMode wrap = WrapModeClamp);
    explicit PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush(const PathGradientBrush& other);
    ~PathGradientBrush() override;
    Brush* Clone() const override { return new PathGradientBrush(*this); }
    Status SetCenterColor(const Color& c) { m_center = c; return Ok; }
    Status GetCenterColor(Color* c) const { *c = m_center; return Ok; }
    Status SetCenterPoint(const PointF& p) { m_centerPoint = p; return Ok; }
    Status GetCenterPoint(PointF* p) const { *p = m_centerPoint; return Ok; }
    // One colour per boundary point (fewer repeat the last); *count receives the number used.
    Status SetSurroundColors(const Color* colors, INT* count);
    INT GetSurroundColorCount() const { return INT(m_surround.size()); }
    Status SetGammaCorrection(BOOL on) { m_gamma = on; return Ok; }
    Status SetWrapMode(WrapMode w) { m_wrap = w; return Ok; }
    Status GetRectangle(RectF* r) const;

private:
    friend class Graphics;
    std::unique_ptr<GraphicsPath> m_path;
    // Opaque white until SetCenterColor is called. The four values are alpha, red, green and blue,
    // in this order.
    Color m_center{255, 255, 255, 255};
    PointF m_centerPoint;
    std::vector<Color> m_surround;
    WrapMode m_wrap = WrapModeClamp;
    BOOL m_gamma = FALSE;
};

// Strokes with a plain colour or with a brush that the pen owns. The brush is an abstract type, so
// a copy of the pen can duplicate it only through Brush::Clone; a memberwise copy is ruled out by
// the unique_ptr.
class Pen {
public:
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    Pen(const Pen& other);
    ~Pen();
    Pen* Clone() const { return new Pen(*this); }
    Status SetColor(const Color& c) { m_color = c; return Ok; }
    Status GetColor(Color* c) const { *c = m_color; return Ok; }
    Status SetWidth(REAL w) { m_width = w; return Ok; }
    REAL GetWidth() const { return m_width; }
    Status SetDashStyle(DashStyle s) { m_dash = s; return Ok; }
    DashStyle GetDashStyle() const { return m_dash; }
    // Lengths in multiples of the width, dash and gap alternating.
    Status SetDashPattern(const REAL* pattern, INT count);
    Status SetDashOffset(REAL offset) { m_dashOffset = offset; return Ok; }
    Status SetLineJoin(LineJoin j) { m_join = j; return Ok; }
    LineJoin GetLineJoin() const { return m_join; }
    Status SetStartCap(LineCap c) { m_startCap = c; return Ok; }
    Status SetEndCap(LineCap c) { m_endCap = c; return Ok; }
    // Sets both end caps in one call. The third argument, the dash cap in GDI+, is accepted for
    // the sake of the call's form and not used.
    Status SetLineCap(LineCap start, LineCap end, int) { m_startCap = start; m_endCap = end; return Ok; }
    Status SetMiterLimit(REAL l) { m_miter = l; return Ok; }
    // Constant, as a pen keeps no status: the inline setters store what they are given without
    // checking it.
    Status GetLastStatus() const { return Ok; }

private:
    friend class Graphics;
    Color m_color;
    REAL m_width;
    DashStyle m_dash = DashStyleSolid;
    // Alternates dash and gap, starting with a dash. With the pattern {3, 1} and a width of 2, the
    // line is drawn for 6 units and left out for 2.
    std::vector<REAL> m_pattern;
    REAL m_dashOffset = 0;
    LineJoin m_join = LineJoinMiter;
    LineCap m_startCap = LineCapFlat, m_endCap = LineCapFlat;
    // Taken as the ratio of mitre length to line width, which is 1 / sin(angle / 2), the limit of
    // 10 is reached at a corner of about 11.5 degrees. Wider corners keep their full point.
    REAL m_miter = 10;
    std::unique_ptr<Brush> m_brush;
};

// Keeps the name that was asked for apart from the family that stands in for it, so a substitution
// can be noticed by comparing GetName with GetMapped.
class FontFamily {
public:
    FontFamily() = default;
    explicit FontFamily(LPCTSTR name);
    Status GetLastStatus() const { return m_status; }
    const CString& GetName() const { return m_name; }
    // The installed family that draws for the name.
    const CString& GetMapped() const { return m_mapped; }
    BOOL IsAvailable() const { return m_status == Ok; }

private:
    CString m_name, m_mapped;
    // Starts as not found, so a default-constructed family reports itself as unavailable.
    Status m_status = FontFamilyNotFound;
};

// Holds the family by value, so the FontFamily passed to the constructor may go away while the
// font is still in use.
class Font {
public:
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(LPCTSTR familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Status GetLastStatus() const { return m_status; }
    REAL GetSize() const { return m_size; }
    INT GetStyle() const { return m_style; }
    Unit GetUnit() const { return m_unit; }
    const CString& GetFamilyName() const { return m_family.GetName(); }
    // Line spacing in the font's unit.
    REAL GetHeight(REAL dpi) const;

private:
    friend class Graphics;
    FontFamily m_family;
    // The size means nothing without m_unit: 12 in points is 16 pixels at 96 dpi, but 12 in
    // UnitPixel stays 12. This and the next three fields have no initialiser, so a constructor has
    // to set them on every path, failures included.
    REAL m_size;
    INT m_style;
    Unit m_unit;
    Status m_status;
};

class StringFormat {
public:
    explicit StringFormat(INT flags = 0) : m_flags(flags) {}
    // Both generic formats are shared objects, not to be deleted by the caller. They are const, so
    // to change the alignment or flags of one, copy it into a StringFormat of your own first.
    static const StringFormat* GenericDefault();
    static const StringFormat* GenericTypographic();
    Status SetAlignment(StringAlignment a) { m_align = a; return Ok; }
    // Places the lines as a block between the top and bottom of the layout rectangle, whereas
    // SetAlignment places the text along the line.
    Status SetLineAlignment(StringAlignment a) { m_lineAlign = a; return Ok; }
    StringAlignment GetAlignment() const { return m_align; }
    StringAlignment GetLineAlignment() const { return m_lineAlign; }
    // Replaces the whole set of flags. To add one, pass GetFormatFlags() | flag.
    Status SetFormatFlags(INT f) { m_flags = f; return Ok; }
    INT GetFormatFlags() const { return m_flags; }

private:
    StringAlignment m_align = StringAlignmentNear, m_lineAlign = StringAlignmentNear;
    INT m_flags;
};

class ColorMatrix {
public:
    REAL m[5][5] = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
};

class ImageAttributes {
public:
    // Pixels whose channels all lie in [low, high] become transparent.
    Status SetColorKey(const Color& low, const Color& high, ColorAdjustType = ColorAdjustTypeDefault);
    // The adjust type is ignored here and in the other clearing calls: there is one key and one
    // matrix, shared by the adjust types.
    Status ClearColorKey(ColorAdjustType = ColorAdjustTypeDefault) { m_key = false; return Ok; }
    Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags = ColorMatrixFlagsDefault,
                          ColorAdjustType = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType = ColorAdjustTypeDefault) { m_hasMatrix = false; return Ok; }
    // Turns off both steps through their flags; the stored colours and matrix values stay as they
    // were.
    Status Reset(ColorAdjustType = ColorAdjustTypeDefault) { m_key = m_hasMatrix = false; return Ok; }
    // Applies the key and the matrix to an ARGB32 image.
    void Apply(QImage& img) const;

private:
    bool m_key = false;
    // Both ends of the range belong to it, so equal low and high colours select exactly one
    // colour.
    Color m_low, m_high;
    bool m_hasMatrix = false;
    ColorMatrix m_matrix;
};

// Owns its pixels and cannot be copied by constructor or assignment; a copy has to be asked for
// with Clone.
class Image {
public:
    Image();
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Loads a file of any supported format (BMP, PNG, JPEG, GIF, TIFF, ...); check GetLastStatus.
    static Image* FromFile(LPCTSTR fileName);
    // Decodes an encoded picture held in memory; check GetLastStatus.
    static Image* FromData(const void* data, UINT size);
    // A copy with all frames and the resolution.
    Image* Clone() const;
    // Turns the current frame clockwise by 0, 90, 180 or 270 degrees; codes 4-7 then mirror it
    // left to right.
    Status RotateFlip(RotateFlipType type);
    Status GetLastStatus() const { return m_status; }
    UINT GetWidth() const;
    UINT GetHeight() const;
    REAL GetHorizontalResolution() const { return m_dpiX; }
    REAL GetVerticalResolution() const { return m_dpiY; }
    INT GetPixelFormat() const;
    // Frames of multi-page TIFF and animated GIF pictures.
    UINT GetFrameCount() const;
    Status SelectActiveFrame(UINT index);
    // Saves by MIME type ("image/png", "image/jpeg", "image/bmp", "image/tiff", "image/gif")
    // or, when the type is null, by the file's extension. quality is 0-100 for JPEG, -1 default.
    Status Save(LPCTSTR fileName, LPCTSTR mimeType = nullptr, int quality = -1) const;
    // The pixels (ARGB32).
    QImage& Pixels() { return *m_image; }
    // Both forms dereference m_image without a check, so ask GetLastStatus first on an image that
    // was loaded or decoded.
    const QImage& Pixels() const { return *m_image; }

protected:
    // The first of the decoded frames becomes the picture, with its resolution.
    void TakeFirstFrame();

    std::unique_ptr<QImage> m_image;
    // A vector of a type that is still incomplete is allowed here, provided QImage is complete
    // where the constructors and the destructor have their bodies.
    std::vector<QImage> m_frames;
    // 96 dpi is assumed until a file or SetResolution supplies something else.
    REAL m_dpiX = 96, m_dpiY = 96;
    Status m_status = Ok;
};

// Adds ways to create and edit pixels but no fields: its constructors fill the members inherited
// from Image, and deleting one through an Image pointer works because that destructor is virtual.
class Bitmap : public Image {
public:
    Bitmap(INT width, INT height, INT format = PixelFormat32bppARGB);
    explicit Bitmap(LPCTSTR fileName);
    // A copy of a GDI bitmap's pixels.
    explicit Bitmap(CBitmap* bitmap);
    // From a DIB (header, colour table and bits).
    Bitmap(const ::BITMAPINFO* info, const void* bits);
    explicit Bitmap(const QImage& image);
    static Bitmap* FromHBITMAP(CBitmap* bitmap) { return new Bitmap(bitmap); }
    Status SetResolution(REAL dpiX, REAL dpiY);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    // Hides Image::Clone() for callers that hold a Bitmap. To copy the whole picture with its
    // frames, call Image::Clone by its qualified name. The caller deletes the result.
    Bitmap* Clone(const RectF& rect) const;
};

// An area that may be the whole plane. No path can outline that, so it is recorded in m_infinite,
// and code that reads m_path has to look at the flag first.
class Region {
public:
    Region();
    explicit Region(const RectF& rect);
    explicit Region(const GraphicsPath* path);
    Region(const Region& other);
    ~Region();
    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Union(const RectF& rect);
    Status Exclude(const RectF& rect);
    BOOL IsVisible(REAL x, REAL y) const;
    BOOL IsInfinite() const { return m_infinite; }

private:
    friend class Graphics;
    std::unique_ptr<GraphicsPath> m_path;
    // A new region without arguments covers everything, so intersecting it with a rectangle leaves
    // that rectangle.
    bool m_infinite = true;
};

// Drawing surface over a DC (in the DC's logical units and clip) or over an image.
class Graphics {
public:
    explicit Graphics(CDC* pDC);
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    // The Graphics keeps a plain pointer to the image, so the image must outlive it, and the
    // caller must delete the Graphics before the image.
    static Graphics* FromImage(Image* image) { return new Graphics(image); }
    Status GetLastStatus() const { return m_status; }

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status SetPageUnit(Unit unit);
    Unit GetPageUnit() const { return m_unit; }
    // Multiplies the page unit. With UnitMillimeter and a scale of 2, a length of 10 is 20 mm,
    // about 75.6 pixels at 96 dpi.
    Status SetPageScale(REAL scale);
    Status SetCompositingQuality(CompositingQuality q) { m_compositingQuality = q; return Ok; }
    // Like its inline neighbours, it just stores the value, so it affects later drawing and not
    // what is already on the surface.
    Status SetCompositingMode(CompositingMode m) { m_compositing = m; return Ok; }
    Status SetInterpolationMode(InterpolationMode m) { m_interpolation = m; return Ok; }
    Status SetTextRenderingHint(TextRenderingHint h) { m_textHint = h; return Ok; }
    // Accepted and ignored: no offset is stored, and the result is Ok whatever is passed.
    Status SetPixelOffsetMode(int) { return Ok; }
    REAL GetDpiX() const { return m_dpiX; }
    REAL GetDpiY() const { return m_dpiY; }

    // Replaces the world transform, while the calls below combine with it. They prepend by
    // default, so the transform set last acts on the coordinates first.
    Status SetTransform(const Matrix* m);
    Status GetTransform(Matrix* m) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* m, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);

    Status SetClip(const RectF& rect, CombineMode mode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
    Status ResetClip();
    // The clip in world units (infinite without one), to be put back with SetClip(region).
    Status GetClip(Region* region);
    Status IntersectClip(const RectF& rect) { return SetClip(rect, CombineModeIntersect); }

    Status Clear(const Color& color);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
    Status DrawLines(const Pen* pen, const PointF* pts, INT count);
    Status DrawLines(const Pen* pen, const Point* pts, INT count);
    Status DrawBeziers(const Pen* pen, const PointF* pts, INT count);
    Status DrawBeziers(const Pen* pen, const Point* pts, INT count);
    Status DrawPolygon(const Pen* pen, const PointF* pts, INT count);
    Status DrawPolygon(const Pen* pen, const Point* pts, INT count);
    Status FillPolygon(const Brush* brush, const PointF* pts, INT count, FillMode mode = FillModeAlternate);
    Status FillPolygon(const Brush* brush, const Point* pts, INT count, FillMode mode = FillModeAlternate);
    Status DrawRectangle(const Pen* pen, const RectF& r);
    Status FillRectangle(const Brush* brush, const RectF& r);
    Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
    Status DrawEllipse(const Pen* pen, const RectF& r);
    Status FillEllipse(const Brush* brush, const RectF& r);
    Status DrawArc(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const RectF& dest);
    // The source rectangle (in the unit, pixels) into the destination with the attributes.
    Status DrawImage(Image* image, const RectF& dest, REAL srcx, REAL srcy, REAL srcw, REAL srch, Unit srcUnit,
                     const ImageAttributes* attributes = nullptr);
    Status DrawString(LPCTSTR text, INT length, const Font* font, const RectF& layout, const StringFormat* format,
                      const Brush* brush);
    Status DrawString(LPCTSTR text, INT length, const Font* font, const PointF& origin, const Brush* brush);
    // Each character with its baseline origin at its own position (with RealizedAdvance only the
    // first position counts and the rest follow by their advances); the matrix, when given,
    // transforms the positions.
    Status DrawDriverString(LPCTSTR text, INT length, const Font* font, const Brush* brush, const PointF* positions,
                            INT flags, const Matrix* matrix);
    Status MeasureString(LPCTSTR text, INT length, const Font* font, const RectF& layout,
                         const StringFormat* format, RectF* bounds) const;
    // Does nothing and reports success.
    Status Flush() { return Ok; }

    QPainter* Painter() { return m_painter; }

private:
    // Defined with the implementation, which lets its contents change without touching this
    // header. The destructor of Graphics must be defined where State is complete.
    struct State;
    void Prepare();
    // Solid antialiased fills of axis-aligned rectangles on a raster surface, with exact edge
    // coverage; false (nothing drawn) where the path fill must draw them.
    bool FillAlignedRects(const Brush* brush, const RectF* rects, INT count);
    // Solid opaque aliased fills of axis-aligned rectangles on a raster surface, pixel for pixel
    // as the path fill takes them; false (nothing drawn) elsewhere.
    bool FillPixelRects(const Brush* brush, const RectF* rects, INT count);
    // The result goes through an untyped pointer, so that Qt's brush and pen types need not be
    // named here. The compiler cannot check it: caller and function must agree on the type, and
    // the object must already exist.
    bool ToQBrush(const Brush* brush, const RectF& bounds, void* out) const;
    bool ToQPen(const Pen* pen, void* out) const;
    Status StrokePath(const Pen* pen, const QPainterPath& p);
    Status FillQPath(const Brush* brush, const QPainterPath& p);

    // The painter in use, which may belong to someone else. One created by this object is also
    // held in m_own, which deletes it, so this pointer must never be deleted directly.
    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_own;
    std::unique_ptr<State> m_state;
    // Neither the DC nor the image is owned; both must stay alive as long as this object.
    CDC* m_dc = nullptr;
    Image* m_image = nullptr;
    Status m_status = Ok;
    SmoothingMode m_smoothing = SmoothingModeDefault;
    CompositingQuality m_compositingQuality = CompositingQualityDefault;
    CompositingMode m_compositing = CompositingModeSourceOver;
    InterpolationMode m_interpolation = InterpolationModeDefault;
    TextRenderingHint m_textHint = TextRenderingHintSystemDefault;
    Unit m_unit = UnitDisplay;
    REAL m_pageScale = 1.0f;
    REAL m_dpiX = 96, m_dpiY = 96;
    // The identity at first, so world and page coordinates agree until a transform is set.
    Matrix m_world;
    bool m_clipSet = false;    // the painter holds our clip
    unsigned m_nDcUses = 0;    // the DC's painter uses when it was set
};

}  // namespace Gdiplus
