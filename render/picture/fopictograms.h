#pragma once
// The programs' pictograms: flat little drawings in code for command buttons, tools and the
// bitmaps of dialogs and palettes. One picture is a base drawing and, where a command is a
// variant of another, a small badge in its lower right corner.
#include "afxtypes.h"

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QRectF>

class QPainter;

enum class FOPictogram {
    None,
    // Files, pages and printing
    Open, Save, Exit, Page, Records, Preview, Print, Imposition, Labels, Tray, Picture, PictureStack, Web, Mail,
    // Data
    Database, Grid, Filter, Sort, Find, First, Previous, Next, Last, CheckSheet, Dice,
    // Program and windows
    Gear, Tools, Workflow, Clock, Server, Network, PrintQueue, Log, Card, Person, Shapes, Ruler, FitPage, FitWidth,
    FitHeight, TileSideBySide, TileStacked, Cascade, Ribbon, ThemeBlue, ThemeSilver, Speech, Help, Home, Star, Bulb,
    DataPane, Info, Shield,
    // The design canvas's tools
    Pointer, TextBox, Rectangle, RoundRect, Ellipse, Line, Polyline, ArrowLine, Polygon, Bezier, FreeLine, Arc, Pie,
    Chord, Dimension, Caption, RectCallout, CloudCallout, Frame, Port, Link, ElbowLink, Barcode,
};

enum class FOPictogramBadge {
    None, Plus, Cross, Check, Play, Pause, Stop, Pencil, Lock, Clock, Refresh, Gear, Star, Link, Swap, Left, Right, Up,
    Down, Find, Split, Hash,
};

struct FOPictogramSpec {
    FOPictogram kind = FOPictogram::None;
    FOPictogramBadge badge = FOPictogramBadge::None;
};

// Draws the picture in the square (0, 0, n, n) of the painter.
void FODrawPictogram(QPainter& p, const FOPictogramSpec& spec, qreal n);
// The picture at 16 and 32 pixels on a clear ground; null for FOPictogram::None.
QIcon FOPictogramIcon(const FOPictogramSpec& spec);
// The picture n pixels square on the ground colour.
QImage FOPictogramImage(const FOPictogramSpec& spec, int n, const QColor& ground);

// Registers a PNG of the image as the bitmap resource nId, or the image as a group icon of one
// PNG image; either is kept when the program registered one under that id itself.
void FORegisterPictogramBitmap(UINT nId, const QImage& img);
void FORegisterPictogramIcon(UINT nId, const QImage& img);
// The image as PNG bytes, as resources hold pictures.
QByteArray FOPngBytes(const QImage& img);
// Registers the image (or the picture n pixels square on a clear ground) as the icon resource
// AfxLoadIcon reads, and the image as the cursor AfxLoadCursor reads with its hot spot; one the
// program registered first is kept.
void FORegisterWindowIcon(UINT nId, const QImage& img);
void FORegisterWindowIcon(UINT nId, const FOPictogramSpec& spec, int n);
void FORegisterWindowCursor(UINT nId, const QImage& img, const QPoint& hotSpot);

// The palette and the shapes the pictures are made of, for drawings of the programs' own that
// fill a given rectangle.
namespace fopg {
extern const QColor kInk, kPaper, kBlue, kLightBlue, kGreen, kRed, kFolder, kFolderDark, kPurple;
// A round-joined pen.
void Pen(QPainter& p, const QColor& c, qreal w = 1.0);
// A white image of the size.
QImage Canvas(int cx, int cy);
void Cylinder(QPainter& p, const QRectF& r, const QColor& fill);
void Folder(QPainter& p, const QRectF& r, const QColor& fill, bool bOpen);
void Funnel(QPainter& p, const QRectF& r);
// A block arrow pointing up or down.
void BlockArrow(QPainter& p, const QRectF& r, bool bUp, const QColor& fill);
// Bars of growing length beside a down arrow.
void SortBars(QPainter& p, const QRectF& r);
// A sheet with a folded corner and nLines lines of text.
void Sheet(QPainter& p, const QRectF& r, int nLines);
// A sheet holding two by two pages.
void Imposition(QPainter& p, const QRectF& r);
void Printer(QPainter& p, const QRectF& r);
void Gear(QPainter& p, const QRectF& r, const QColor& fill);
void Plus(QPainter& p, const QRectF& r);
void Cross(QPainter& p, const QRectF& r);
// A pencil lying from the lower left to the upper right.
void Pencil(QPainter& p, const QRectF& r);
void Play(QPainter& p, const QRectF& r);
// An arrow going round.
void Reset(QPainter& p, const QRectF& r);
// Two sheets, one over the other.
void Copy(QPainter& p, const QRectF& r);
// An eyedropper with its tip at the lower left corner of the square the rectangle starts with.
void Eyedropper(QPainter& p, const QRectF& r);
}  // namespace fopg
