/*
 * Implements the device context on top of QPainter. The attributes live in the state s of DCImpl,
 * and setters merely change that state; drawing code asks P() for a painter, which starts one if
 * needed and brings its clip up to date. Where an attribute DC is set, the setters built on BOTH
 * pass the call on to it and the getters built on ATTR read from it. SaveDC and RestoreDC copy s
 * as a whole. A memory DC draws into its selected bitmap, so the painter must be ended before that
 * bitmap is exchanged or its image is handed out.
 */
#include "gdi_p.h"

#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

using namespace gdi;

IMPLEMENT_DYNAMIC(CDC, CObject)

// ---------------------------------------------------------------------------------------
// DCImpl

void gdi::SetPainterClipRegion(QPainter& painter, const QRegion& region)
{
    const QPaintEngine* pEngine = painter.paintEngine();
    // Limited to raster painters. setClipRegion turns clipping on by itself, so another engine
    // gets no extra state change to write out.
    if (!painter.hasClipping() && pEngine && pEngine->type() == QPaintEngine::Raster)
        painter.setClipping(true);
    painter.setClipRegion(region);
}

DCImpl::DCImpl(CDC* owner) : dc(owner)
{
    // A new DC starts with stock objects, so the three slots are filled from the beginning. The
    // casts are unchecked, and each stock index must therefore name an object of the slot's type.
    // There is no bitmap until a memory DC is created.
    s.pen = std::static_pointer_cast<PenData>(StockData(BLACK_PEN));
    s.brush = std::static_pointer_cast<BrushData>(StockData(WHITE_BRUSH));
    s.font = std::static_pointer_cast<FontData>(StockData(SYSTEM_FONT));
}

DCImpl::~DCImpl()
{
    // The painter has to end while the bitmap it paints on is still held by s.
    if (painter.isActive())
        painter.end();
    // Without this the bitmap would stay marked as selected into a DC that is gone, and other DCs
    // would refuse it.
    if (s.bitmap && s.bitmap->selectedIn == dc)
        s.bitmap->selectedIn = nullptr;
}

QRect DCImpl::DeviceBounds() const
{
    // A memory DC is as large as its bitmap, so the bounds change with each bitmap selected.
    if (type == DeviceType::Memory)
        return s.bitmap ? s.bitmap->image.rect() : QRect();
    if (type == DeviceType::Pdf || type == DeviceType::Printer)
        return pageRect;
    return QRect();
}

QPainter* DCImpl::P()
{
    // The extent noted for this drawing applies to it alone.
    std::optional<QRect> extent;
    // Taken out before any return, so an extent noted for a drawing that cannot happen does not
    // leak into the next one.
    extent.swap(nextBounds);
    if (type == DeviceType::Memory) {
        if (!s.bitmap || s.bitmap->image.isNull())
            return nullptr;
        QPaintDevice* dev = &s.bitmap->image;
        // The caller is about to draw, so the image can no longer be taken as a known uniform
        // fill.
        s.bitmap->bKnownFill = false;
        // One painter is kept across calls and begun again when it was ended or the device is
        // another one.
        if (!painter.isActive() || painterDevice != dev) {
            if (painter.isActive())
                painter.end();
            if (!painter.begin(dev))
                return nullptr;
            painterDevice = dev;
            // A freshly begun painter has no clip, and -1 forces the comparison below to set it.
            appliedClip = -1;
        }
    } else if (type == DeviceType::Pdf || type == DeviceType::Printer) {
        // The painter of a document is not begun here. Outside a started page there is nothing to
        // draw on, and callers get nullptr.
        if (!painter.isActive() || !pageStarted)
            return nullptr;
    } else {
        return nullptr;
    }
    // Without a noted extent the whole device counts as touched, which is too large rather than
    // too small.
    if (accumBounds)
        bounds |= extent ? *extent : DeviceBounds();
    ++painterUses;
    // Only what differs is set: a vector engine writes out each change of its state.
    if (!painter.transform().isIdentity() || painter.viewTransformEnabled())
        painter.resetTransform();
    if (painter.testRenderHint(QPainter::Antialiasing))
        painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // The painter keeps the clip last set on it (drawing that narrows it restores it): a
    // clip changed back to that one is not set again.
    if (appliedClip != clipVersion) {
        // A new version number alone does not cause a change. After SaveDC, IntersectClipRect and
        // RestoreDC with no drawing between them, the version has moved but the region equals the
        // applied one, and the painter is left alone.
        if (appliedClip < 0 || s.hasClip != appliedHasClip || (s.hasClip && s.clip != appliedRegion)) {
            if (s.hasClip)
                SetPainterClipRegion(painter, s.clip);
            else
                painter.setClipping(false);
            appliedHasClip = s.hasClip;
            appliedRegion = s.hasClip ? s.clip : QRegion();
        }
        // Noted even when nothing was set, so the regions are not compared again on the next call.
        appliedClip = clipVersion;
    }
    return &painter;
}

void DCImpl::EndPainter()
{
    // Pdf and printer painters are left running, as ending one would finish the document. For a
    // memory DC the next P() begins a new painter.
    if (type == DeviceType::Memory && painter.isActive()) {
        painter.end();
        painterDevice = nullptr;
    }
}

QRect DCImpl::RectToD(int l, int t, int r, int b) const
{
    // Device coordinates far beyond any device are held where a QRect can hold them.
    const auto held = [](int v) { return std::clamp(v, -(1 << 29), 1 << 29); };
    // The corners are sorted after the conversion, because a mapping can flip an axis. In
    // MM_LOENGLISH at 100 dpi with both origins at 0, (0, 0, 100, 50) maps to y 0 and -50 and
    // gives a QRect at (0, -50) of 100 by 50.
    const QPoint a = ToD(l, t), c = ToD(r, b);
    const int x0 = held(std::min(a.x(), c.x())), x1 = held(std::max(a.x(), c.x()));
    const int y0 = held(std::min(a.y(), c.y())), y1 = held(std::max(a.y(), c.y()));
    // With each edge within 2^29 of zero, the differences are at most 2^30 and fit an int.
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

void DCImpl::SetExtentsFor(int mode)
{
    Mapping& m = s.map;
    // units is the number of logical units in an inch, and the viewport extent is the number of
    // pixels in an inch. At 96 dpi MM_LOMETRIC maps 254 units of 0.1 mm to 96 pixels. The negative
    // height makes y grow upward.
    auto fixed = [&](int units) {
        m.wExt = CSize(units, units);
        m.vExt = CSize(dpiX, -dpiY);
    };
    switch (mode) {
    case MM_TEXT:
        m.wExt = CSize(1, 1);
        m.vExt = CSize(1, 1);
        break;
    case MM_LOMETRIC: fixed(254); break;
    case MM_HIMETRIC: fixed(2540); break;
    case MM_LOENGLISH: fixed(100); break;
    case MM_HIENGLISH: fixed(1000); break;
    case MM_TWIPS: fixed(1440); break;
    // Starts from the extents of the previous mode and only evens out the scales.
    case MM_ISOTROPIC:
        AdjustIsotropic();
        break;
    // MM_ANISOTROPIC ends here and keeps the previous extents until the caller sets new ones.
    default:
        break;
    }
}

void DCImpl::AdjustIsotropic()
{
    // Makes both scales equal by shrinking the viewport extent on the axis with the larger scale,
    // so the picture stays inside the requested area. A window of 100 by 100 with a viewport of
    // 200 by 50 ends with a viewport of 50 by 50.
    Mapping& m = s.map;
    if (m.mode != MM_ISOTROPIC)
        return;
    const long long vx = std::abs(m.vExt.cx), vy = std::abs(m.vExt.cy);
    const long long wx = std::abs(m.wExt.cx), wy = std::abs(m.wExt.cy);
    if (wx == 0 || wy == 0 || vx == 0 || vy == 0)
        return;
    // Compares vx/wx with vy/wy without dividing. The products are long long, as two large extents
    // would overflow an int.
    if (vx * wy < vy * wx) {
        const int ny = MulDiv(int(vx), int(wy), int(wx));
        // The sign is the direction of the axis and must survive the change of size.
        m.vExt.cy = m.vExt.cy < 0 ? -ny : ny;
    } else if (vx * wy > vy * wx) {
        const int nx = MulDiv(int(vy), int(wx), int(wy));
        m.vExt.cx = m.vExt.cx < 0 ? -nx : nx;
    }
}

QColor DCImpl::Color(COLORREF c) const
{
    // Drops the top byte, which is not part of the colour.
    c &= 0x00FFFFFF;
    // A monochrome bitmap takes black or white by brightness: pure red has a grey value of 87 and
    // turns black, yellow has 215 and turns white.
    if (IsMono())
        return qGray(ToRgb(c)) >= 128 ? QColor(Qt::white) : QColor(Qt::black);
    return QColor(ToRgb(c));
}

CGdiObject* DCImpl::Wrap(const std::shared_ptr<ObjectData>& data)
{
    if (!data)
        return nullptr;
    // Data that already has a wrapper gives the same object again, so callers can compare the
    // pointers they get back.
    if (data->owner)
        return data->owner;
    std::unique_ptr<CGdiObject> w;
    switch (data->kind) {
    case Kind::Pen: w = std::make_unique<CPen>(); break;
    case Kind::Brush: w = std::make_unique<CBrush>(); break;
    case Kind::Font: w = std::make_unique<CFont>(); break;
    case Kind::Region: w = std::make_unique<CRgn>(); break;
    case Kind::Bitmap: w = std::make_unique<CBitmap>(); break;
    }
    w->SetData(data);
    data->owner = w.get();
    // temps owns the wrapper made here, so callers must not delete it. It goes at the latest with
    // this DCImpl, for instance in DeleteDC.
    temps.push_back(std::move(w));
    return temps.back().get();
}

// ---------------------------------------------------------------------------------------
// CDC: creation and attributes

CDC::CDC() : m_impl(std::make_unique<DCImpl>(this)) {}

CDC::~CDC()
{
    if (m_impl)
        m_impl->EndPainter();
}

// The handle is the address of the DCImpl. It is null without a device and changes when DeleteDC
// replaces the DCImpl.
HANDLE CDC::GetSafeHdc() const { return m_impl->type == DeviceType::None ? nullptr : m_impl.get(); }

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    GdiEnsureApplication();
    DCImpl& d = *m_impl;
    // A DC that already has a device must go through DeleteDC first.
    if (d.type != DeviceType::None)
        return FALSE;
    d.type = DeviceType::Memory;
    // Takes over the resolution, so that mapping modes in physical units give the same scale on
    // both DCs. Without a source DC the defaults stay.
    if (pDC && pDC->GetSafeHdc()) {
        d.dpiX = pDC->GetDeviceCaps(LOGPIXELSX);
        d.dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    }
    CBitmap initial;
    // As in GDI, a new memory DC holds a monochrome bitmap of one pixel until the caller selects
    // another.
    initial.CreateBitmap(1, 1, 1, 1, nullptr);
    d.s.bitmap = std::static_pointer_cast<BitmapData>(initial.Data());
    d.s.bitmap->selectedIn = this;
    // The state keeps the data alive from here on. The local wrapper is detached, so it no longer
    // refers to the data when it goes out of scope.
    initial.SetData(nullptr);
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    DCImpl& d = *m_impl;
    if (d.type == DeviceType::None)
        return FALSE;
    // The document is aborted while the old DCImpl with its painter still exists.
    if (d.docStarted)
        AbortDoc();
    d.EndPainter();
    // Frees the bitmap, so it can be selected into another DC.
    if (d.s.bitmap && d.s.bitmap->selectedIn == this)
        d.s.bitmap->selectedIn = nullptr;
    // The log outlives the device: it is moved out before the old DCImpl is destroyed and goes
    // into the new one, which otherwise starts with defaults.
    auto log = std::move(d.log);
    m_impl = std::make_unique<DCImpl>(this);
    m_impl->log = std::move(log);
    return TRUE;
}

// The DC itself is stored as null. A pointer to itself would make each forwarded setter call
// itself without end.
void CDC::SetAttribDC(CDC* pDC) { m_pAttribDC = pDC == this ? nullptr : pDC; }

CDC* CDC::GetAttribDC() { return m_pAttribDC ? m_pAttribDC : this; }

void CDC::EnableRecording()
{
    // A second call keeps the lines recorded so far.
    if (!m_impl->log)
        m_impl->log = std::make_unique<std::vector<CString>>();
}

std::vector<CString>* CDC::Log() const { return m_impl->log.get(); }

// The DC that answers queries.
#define ATTR (m_pAttribDC ? *m_pAttribDC->m_impl : *m_impl)
// Passes a call on to the attribute DC and drops its result. The caller then makes the same change
// to its own state, which keeps the two in step.
#define BOTH(call)                 \
    do {                           \
        if (m_pAttribDC)           \
            (void)m_pAttribDC->call; \
    } while (0)

int CDC::GetDeviceCaps(int nIndex) const
{
    // Size and resolution come from the attribute DC where one is set, which lets one device be
    // measured while another is drawn on.
    const DCImpl& d = ATTR;
    const QRect b = d.DeviceBounds();
    const bool print = d.type == DeviceType::Pdf || d.type == DeviceType::Printer;
    switch (nIndex) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return print ? DT_RASPRINTER : DT_RASDISPLAY;
    // Width in millimetres, from 25.4 mm per inch: 960 pixels at 96 dpi give 960 * 254 / 960 =
    // 254.
    case HORZSIZE: return MulDiv(b.width(), 254, d.dpiX * 10);
    case VERTSIZE: return MulDiv(b.height(), 254, d.dpiY * 10);
    case HORZRES: return b.width();
    case VERTRES: return b.height();
    // As in GDI, a memory DC answers for the device it is compatible with, not its bitmap.
    case BITSPIXEL: return print ? 24 : 32;
    case PLANES: return 1;
    case NUMBRUSHES: case NUMPENS: case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7FFF;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB | (print ? 0 : RC_FLOODFILL);
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return d.dpiX;
    case LOGPIXELSY: return d.dpiY;
    case SIZEPALETTE: case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return print ? d.paperRect.width() : 0;
    case PHYSICALHEIGHT: return print ? d.paperRect.height() : 0;
    // paperRect is given relative to the device origin, so its left edge is zero or negative when
    // the printable area begins inside the paper: -50 gives an offset of 50.
    case PHYSICALOFFSETX: return print ? -d.paperRect.left() : 0;
    case PHYSICALOFFSETY: return print ? -d.paperRect.top() : 0;
    case SCALINGFACTORX: case SCALINGFACTORY: return 0;
    case VREFRESH: return print ? 0 : 60;
    case DESKTOPHORZRES: return print ? 0 : GetSystemMetrics(SM_CXSCREEN);
    case DESKTOPVERTRES: return print ? 0 : GetSystemMetrics(SM_CYSCREEN);
    case BLTALIGNMENT: return 0;
    case SHADEBLENDCAPS: return SB_CONST_ALPHA | SB_PIXEL_ALPHA;
    default: return 0;
    }
}

int CDC::SaveDC()
{
    // The attribute DC is saved along with this one, so that RestoreDC can use the same number for
    // both.
    if (m_pAttribDC)
        m_pAttribDC->SaveDC();
    // Copies the whole state. Selected objects are shared through their pointers, which keeps them
    // alive while they are saved.
    m_impl->saved.push_back(m_impl->s);
    return int(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    if (m_pAttribDC)
        m_pAttribDC->RestoreDC(nSavedDC);
    DCImpl& d = *m_impl;
    const int n = int(d.saved.size());
    // A positive number is the level SaveDC returned, a negative one counts back from the newest.
    // With three levels saved, -1 gives index 2 and 2 gives index 1.
    const int index = nSavedDC < 0 ? n + nSavedDC : nSavedDC - 1;
    if (nSavedDC == 0 || index < 0 || index >= n)
        return FALSE;
    // Copied before the resize, which discards this level and those saved after it.
    DCState st = d.saved[index];
    d.saved.resize(index);
    // The painter works on the old bitmap and must end before the exchange. The selection marks
    // then follow the bitmap that is current again.
    if (d.s.bitmap != st.bitmap) {
        d.EndPainter();
        if (d.s.bitmap && d.s.bitmap->selectedIn == this)
            d.s.bitmap->selectedIn = nullptr;
        if (st.bitmap)
            st.bitmap->selectedIn = this;
    }
    d.s = std::move(st);
    // The restored clip may differ from the one on the painter; the next P() compares them.
    d.ClipChanged();
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Object selection

template <class T, class D>
static T* SelectInto(CDC* self, DCImpl& d, std::shared_ptr<D>& slot, CGdiObject* obj, Kind kind)
{
    // The kind check is what makes the static casts below valid. A refused object leaves the slot
    // as it was.
    if (!obj || !obj->Data() || obj->Data()->kind != kind)
        return nullptr;
    // The old object is wrapped while the slot still holds it, since replacing the slot could drop
    // the last reference to its data.
    CGdiObject* old = d.Wrap(slot);
    slot = std::static_pointer_cast<D>(obj->Data());
    (void)self;
    return static_cast<T*>(old);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // The attribute DC gets the same pen, so that measuring and drawing agree.
    BOTH(SelectObject(pPen));
    if (m_impl->Recording() && pPen)
        m_impl->Record(u"SelectObject(pen)");
    return SelectInto<CPen>(this, *m_impl, m_impl->s.pen, pPen, Kind::Pen);
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    BOTH(SelectObject(pBrush));
    if (m_impl->Recording() && pBrush)
        m_impl->Record(u"SelectObject(brush)");
    return SelectInto<CBrush>(this, *m_impl, m_impl->s.brush, pBrush, Kind::Brush);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    BOTH(SelectObject(pFont));
    if (m_impl->Recording() && pFont)
        m_impl->Record(u"SelectObject(font)");
    return SelectInto<CFont>(this, *m_impl, m_impl->s.font, pFont, Kind::Font);
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    DCImpl& d = *m_impl;
    // Bitmaps are accepted by memory DCs alone, and the selection is not passed on to the
    // attribute DC.
    if (d.type != DeviceType::Memory || !pBitmap || !pBitmap->Data() || pBitmap->Data()->kind != Kind::Bitmap)
        return nullptr;
    auto bd = std::static_pointer_cast<BitmapData>(pBitmap->Data());
    if (bd->selectedIn && bd->selectedIn != this)
        return nullptr;  // a bitmap is selected into one DC at a time
    // The painter still targets the old image; the next P() begins one on the new image.
    d.EndPainter();
    CGdiObject* old = d.Wrap(d.s.bitmap);
    // Clearing comes before setting, so selecting the current bitmap again still ends with it
    // marked as held by this DC.
    if (d.s.bitmap)
        d.s.bitmap->selectedIn = nullptr;
    d.s.bitmap = bd;
    bd->selectedIn = this;
    d.ClipChanged();
    return static_cast<CBitmap*>(old);
}

int CDC::SelectObject(CRgn* pRgn) { return SelectClipRgn(pRgn); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject || !pObject->Data())
        return nullptr;
    switch (pObject->Data()->kind) {
    case Kind::Pen: return SelectObject(static_cast<CPen*>(pObject));
    case Kind::Brush: return SelectObject(static_cast<CBrush*>(pObject));
    case Kind::Font: return SelectObject(static_cast<CFont*>(pObject));
    case Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(pObject));
    // A region becomes the clip, and there is no earlier object to hand back. nullptr is no sign
    // of failure here.
    case Kind::Region: SelectClipRgn(static_cast<CRgn*>(pObject)); return nullptr;
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex) { return SelectObject(::GetStockObject(nIndex)); }

// Goes through Wrap, so a pen selected by the program comes back as the program's own object and a
// bare one gets a wrapper held by this DC.
CPen* CDC::GetCurrentPen() { return static_cast<CPen*>(m_impl->Wrap(m_impl->s.pen)); }
CBrush* CDC::GetCurrentBrush() { return static_cast<CBrush*>(m_impl->Wrap(m_impl->s.brush)); }
CFont* CDC::GetCurrentFont() { return static_cast<CFont*>(m_impl->Wrap(m_impl->s.font)); }
CBitmap* CDC::GetCurrentBitmap() { return static_cast<CBitmap*>(m_impl->Wrap(m_impl->s.bitmap)); }

// ---------------------------------------------------------------------------------------
// Attributes

#define SETTER(Type, Name, field)        \
    Type CDC::Set##Name(Type v)          \
    {                                    \
        BOTH(Set##Name(v));              \
        Type old = m_impl->s.field;      \
        m_impl->s.field = v;             \
        return old;                      \
    }                                    \
    Type CDC::Get##Name() const { return ATTR.s.field; }

// Each SETTER line defines a Set and Get pair. The setter forwards the value, stores it unchecked
// and returns the old value of this DC, while the getter reads from the attribute DC if there is
// one.
SETTER(COLORREF, BkColor, bkColor)
SETTER(COLORREF, TextColor, textColor)
SETTER(UINT, TextAlign, textAlign)
SETTER(int, StretchBltMode, stretchMode)
SETTER(int, TextCharacterExtra, charExtra)
#undef SETTER

BOOL CDC::SetTextJustification(int nBreakExtra, int nBreakCount)
{
    BOTH(SetTextJustification(nBreakExtra, nBreakCount));
    // Without breaks there is nothing to spread the extra over, so a count of zero or less turns
    // justification off.
    m_impl->s.breakExtra = nBreakCount > 0 ? nBreakExtra : 0;
    m_impl->s.breakCount = nBreakCount > 0 ? nBreakCount : 0;
    return TRUE;
}

int CDC::SetBkMode(int nBkMode)
{
    // An unknown mode is refused before the call is forwarded, so both DCs keep their old mode.
    // The other setters with a checked range work the same way.
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    BOTH(SetBkMode(nBkMode));
    int old = m_impl->s.bkMode;
    m_impl->s.bkMode = nBkMode;
    return old;
}
int CDC::GetBkMode() const { return ATTR.s.bkMode; }

int CDC::SetROP2(int nDrawMode)
{
    if (nDrawMode < R2_BLACK || nDrawMode > R2_WHITE)
        return 0;
    BOTH(SetROP2(nDrawMode));
    int old = m_impl->s.rop2;
    m_impl->s.rop2 = nDrawMode;
    return old;
}
int CDC::GetROP2() const { return ATTR.s.rop2; }

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    if (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING)
        return 0;
    BOTH(SetPolyFillMode(nPolyFillMode));
    int old = m_impl->s.fillMode;
    m_impl->s.fillMode = nPolyFillMode;
    return old;
}
int CDC::GetPolyFillMode() const { return ATTR.s.fillMode; }

int CDC::SetArcDirection(int nArcDirection)
{
    if (nArcDirection != AD_COUNTERCLOCKWISE && nArcDirection != AD_CLOCKWISE)
        return 0;
    BOTH(SetArcDirection(nArcDirection));
    int old = m_impl->s.arcDirection;
    m_impl->s.arcDirection = nArcDirection;
    return old;
}
int CDC::GetArcDirection() const { return ATTR.s.arcDirection; }

CPoint CDC::SetBrushOrg(int x, int y)
{
    BOTH(SetBrushOrg(x, y));
    CPoint old = m_impl->s.brushOrg;
    m_impl->s.brushOrg = CPoint(x, y);
    return old;
}
CPoint CDC::SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }
CPoint CDC::GetBrushOrg() const { return m_impl->s.brushOrg; }

COLORREF CDC::SetDCPenColor(COLORREF c)
{
    BOTH(SetDCPenColor(c));
    COLORREF old = m_impl->s.dcPenColor;
    m_impl->s.dcPenColor = c;
    return old;
}
COLORREF CDC::SetDCBrushColor(COLORREF c)
{
    BOTH(SetDCBrushColor(c));
    COLORREF old = m_impl->s.dcBrushColor;
    m_impl->s.dcBrushColor = c;
    return old;
}
COLORREF CDC::GetDCPenColor() const { return ATTR.s.dcPenColor; }
COLORREF CDC::GetDCBrushColor() const { return ATTR.s.dcBrushColor; }

COLORREF CDC::GetNearestColor(COLORREF c) const
{
    const DCImpl& d = ATTR;
    if (d.IsMono())
        return qGray(ToRgb(c)) >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return c & 0x00FFFFFF;
}

// ---------------------------------------------------------------------------------------
// Mapping

int CDC::SetMapMode(int nMapMode)
{
    if (nMapMode < MM_TEXT || nMapMode > MM_ANISOTROPIC)
        return 0;
    BOTH(SetMapMode(nMapMode));
    DCImpl& d = *m_impl;
    const int old = d.s.map.mode;
    // The mode has to be stored before the extents are set, because AdjustIsotropic reads it and
    // does nothing in other modes.
    d.s.map.mode = nMapMode;
    d.SetExtentsFor(nMapMode);
    Rec(d, u"SetMapMode(%d)", nMapMode);
    return old;
}
int CDC::GetMapMode() const { return ATTR.s.map.mode; }

CPoint CDC::SetWindowOrg(int x, int y)
{
    BOTH(SetWindowOrg(x, y));
    CPoint old = m_impl->s.map.wOrg;
    m_impl->s.map.wOrg = CPoint(x, y);
    return old;
}
CPoint CDC::SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
CPoint CDC::GetWindowOrg() const { return ATTR.s.map.wOrg; }
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    CPoint o = m_impl->s.map.wOrg;
    // Moves this DC's own origin and sets the result as an absolute value, so an attribute DC gets
    // the same origin rather than a shift of its own.
    return SetWindowOrg(o.x + nWidth, o.y + nHeight);
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    BOTH(SetViewportOrg(x, y));
    CPoint old = m_impl->s.map.vOrg;
    m_impl->s.map.vOrg = CPoint(x, y);
    return old;
}
CPoint CDC::SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
CPoint CDC::GetViewportOrg() const { return ATTR.s.map.vOrg; }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    CPoint o = m_impl->s.map.vOrg;
    return SetViewportOrg(o.x + nWidth, o.y + nHeight);
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    BOTH(SetWindowExt(cx, cy));
    Mapping& m = m_impl->s.map;
    CSize old = m.wExt;
    // In MM_TEXT and the physical modes the extents are fixed, and the call changes nothing but
    // still returns the current ones.
    if (m.mode != MM_ISOTROPIC && m.mode != MM_ANISOTROPIC)
        return old;
    // An extent of zero would become a divisor in the conversions. It is refused with (0, 0), and
    // the old extent stays.
    if (cx == 0 || cy == 0)
        return CSize(0, 0);
    m.wExt = CSize(cx, cy);
    m_impl->AdjustIsotropic();
    return old;
}
CSize CDC::SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
CSize CDC::GetWindowExt() const { return ATTR.s.map.wExt; }

CSize CDC::SetViewportExt(int cx, int cy)
{
    BOTH(SetViewportExt(cx, cy));
    Mapping& m = m_impl->s.map;
    CSize old = m.vExt;
    if (m.mode != MM_ISOTROPIC && m.mode != MM_ANISOTROPIC)
        return old;
    if (cx == 0 || cy == 0)
        return CSize(0, 0);
    m.vExt = CSize(cx, cy);
    // In MM_ISOTROPIC the window extent should be set before the viewport extent, since the
    // adjustment shrinks the stored viewport and the requested one is not kept. A viewport of 200
    // by 100 set on a window of 1 by 1 becomes 100 by 100, and a later window of 200 by 100 turns
    // it into 100 by 50. In the other order 200 by 100 remains.
    m_impl->AdjustIsotropic();
    return old;
}
CSize CDC::SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
CSize CDC::GetViewportExt() const { return ATTR.s.map.vExt; }

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    const Mapping& m = m_impl->s.map;
    // A zero denominator leaves the extent alone and returns it.
    if (xDenom == 0 || yDenom == 0)
        return m.wExt;
    return SetWindowExt(MulDiv(m.wExt.cx, xNum, xDenom), MulDiv(m.wExt.cy, yNum, yDenom));
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    const Mapping& m = m_impl->s.map;
    if (xDenom == 0 || yDenom == 0)
        return m.vExt;
    return SetViewportExt(MulDiv(m.vExt.cx, xNum, xDenom), MulDiv(m.vExt.cy, yNum, yDenom));
}

void CDC::LPtoDP(LPPOINT pts, int n) const
{
    const Mapping& m = ATTR.s.map;
    // A null array is skipped rather than read.
    for (int i = 0; pts && i < n; ++i)
        pts[i] = POINT{m.XtoD(pts[i].x), m.YtoD(pts[i].y)};
}

// Treats the rectangle as its two corners, which relies on the field order of RECT. The corners
// are not sorted, so with y growing upward top can end up greater than bottom.
void CDC::LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }

void CDC::LPtoDP(LPSIZE s) const
{
    const Mapping& m = ATTR.s.map;
    // A size has no position or direction, so the origins are left out and the extents are taken
    // without sign: 254 units in MM_LOMETRIC at 96 dpi give 96 pixels.
    s->cx = MulDiv(s->cx, std::abs(m.vExt.cx), std::abs(m.wExt.cx));
    s->cy = MulDiv(s->cy, std::abs(m.vExt.cy), std::abs(m.wExt.cy));
}

void CDC::DPtoLP(LPPOINT pts, int n) const
{
    const Mapping& m = ATTR.s.map;
    for (int i = 0; pts && i < n; ++i)
        pts[i] = POINT{m.XtoL(pts[i].x), m.YtoL(pts[i].y)};
}

void CDC::DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }

void CDC::DPtoLP(LPSIZE s) const
{
    const Mapping& m = ATTR.s.map;
    s->cx = MulDiv(s->cx, std::abs(m.wExt.cx), std::abs(m.vExt.cx));
    s->cy = MulDiv(s->cy, std::abs(m.wExt.cy), std::abs(m.vExt.cy));
}

void CDC::DPtoHIMETRIC(LPSIZE s) const
{
    const DCImpl& d = ATTR;
    // An inch has 2540 units of 0.01 mm, so 96 pixels at 96 dpi give 2540. The mapping mode plays
    // no part, as the input is in pixels.
    s->cx = MulDiv(s->cx, 2540, d.dpiX);
    s->cy = MulDiv(s->cy, 2540, d.dpiY);
}

void CDC::HIMETRICtoDP(LPSIZE s) const
{
    const DCImpl& d = ATTR;
    s->cx = MulDiv(s->cx, d.dpiX, 2540);
    s->cy = MulDiv(s->cy, d.dpiY, 2540);
}

void CDC::LPtoHIMETRIC(LPSIZE s) const
{
    // Goes by way of whole pixels, so the result is rounded twice and converting back may not give
    // the exact input.
    LPtoDP(s);
    DPtoHIMETRIC(s);
}

void CDC::HIMETRICtoLP(LPSIZE s) const
{
    HIMETRICtoDP(s);
    DPtoLP(s);
}

// ---------------------------------------------------------------------------------------
// Clipping

static int TypeOf(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    const DCImpl& d = ATTR;
    // Without a clip the whole device is the clip box.
    QRect b = d.s.hasClip ? d.s.clip.boundingRect() : d.DeviceBounds();
    if (d.s.hasClip && d.s.clip.isEmpty())
        b = QRect();
    if (lpRect) {
        if (b.isEmpty()) {
            *lpRect = RECT{0, 0, 0, 0};
        } else {
            // QRect names its last column and row, while RECT names the first ones outside, hence
            // the + 1: a width of 100 from 0 has right() 99 and gives 100.
            POINT p[2] = {{b.left(), b.top()}, {b.right() + 1, b.bottom() + 1}};
            // The box is returned in logical units, although clips are kept in device pixels.
            DPtoLP(p, 2);
            *lpRect = RECT{p[0].x, p[0].y, p[1].x, p[1].y};
        }
    }
    if (!d.s.hasClip)
        return b.isEmpty() ? NULLREGION : SIMPLEREGION;
    return TypeOf(d.s.clip);
}

int CDC::SelectClipRgn(CRgn* pRgn) { return SelectClipRgn(pRgn, RGN_COPY); }

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    BOTH(SelectClipRgn(pRgn, nMode));
    DCImpl& d = *m_impl;
    const RegionData* r = pRgn && pRgn->Data() && pRgn->Data()->kind == Kind::Region
                              ? static_cast<const RegionData*>(pRgn->Data().get())
                              : nullptr;
    // Without a region, RGN_COPY removes the clip. The combining modes have nothing to combine
    // with and report ERROR.
    if (!r) {
        if (nMode != RGN_COPY)
            return ERROR;
        d.s.hasClip = false;
        d.s.clip = QRegion();
        d.ClipChanged();
        return SIMPLEREGION;
    }
    // With no clip set, the device area is the starting point, so RGN_DIFF cuts a hole into the
    // whole surface. The region's coordinates are taken as device pixels and are not mapped.
    const QRegion cur = d.s.hasClip ? d.s.clip : QRegion(d.DeviceBounds());
    QRegion res;
    switch (nMode) {
    case RGN_AND: res = cur.intersected(r->rgn); break;
    case RGN_OR: res = cur.united(r->rgn); break;
    case RGN_XOR: res = cur.xored(r->rgn); break;
    case RGN_DIFF: res = cur.subtracted(r->rgn); break;
    case RGN_COPY: res = r->rgn; break;
    // Returns before anything is stored, so this DC keeps its clip.
    default: return ERROR;
    }
    d.s.hasClip = true;
    d.s.clip = res;
    d.ClipChanged();
    return TypeOf(res);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    BOTH(IntersectClipRect(x1, y1, x2, y2));
    DCImpl& d = *m_impl;
    const QRegion cur = d.s.hasClip ? d.s.clip : QRegion(d.DeviceBounds());
    d.s.clip = cur.intersected(d.RectToD(x1, y1, x2, y2));
    // Set even if the intersection is empty: hasClip with an empty region hides everything, while
    // a cleared hasClip means no limit at all.
    d.s.hasClip = true;
    d.ClipChanged();
    return TypeOf(d.s.clip);
}
int CDC::IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    BOTH(ExcludeClipRect(x1, y1, x2, y2));
    DCImpl& d = *m_impl;
    // Without a clip, the rectangle is cut out of the device area, which makes the rest an
    // explicit clip.
    const QRegion cur = d.s.hasClip ? d.s.clip : QRegion(d.DeviceBounds());
    d.s.clip = cur.subtracted(d.RectToD(x1, y1, x2, y2));
    d.s.hasClip = true;
    d.ClipChanged();
    return TypeOf(d.s.clip);
}
int CDC::ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }

int CDC::OffsetClipRgn(int x, int y)
{
    BOTH(OffsetClipRgn(x, y));
    DCImpl& d = *m_impl;
    // With no clip there is nothing to move, and the whole device stays visible.
    if (!d.s.hasClip)
        return SIMPLEREGION;
    // The offset is given in logical units and converted as a length, without the origins. On an
    // axis with a negative scale its sign is turned.
    d.s.clip.translate(d.s.map.LenXtoD(x) * (d.s.map.ScaleX() < 0 ? -1 : 1),
                       d.s.map.LenYtoD(y) * (d.s.map.ScaleY() < 0 ? -1 : 1));
    d.ClipChanged();
    return TypeOf(d.s.clip);
}
int CDC::OffsetClipRgn(SIZE s) { return OffsetClipRgn(s.cx, s.cy); }

int CDC::GetClipRgn(CRgn* pRgn) const
{
    const DCImpl& d = *m_impl;
    if (!pRgn)
        return -1;
    // 0 says that no clip is set and leaves pRgn as it was, while -1 stands for a missing pRgn.
    if (!d.s.hasClip)
        return 0;
    auto r = std::make_shared<RegionData>();
    // The caller gets a copy in device pixels; changing it does not affect this DC.
    r->rgn = d.s.clip;
    pRgn->SetData(r);
    return 1;
}

BOOL CDC::PtVisible(int x, int y) const
{
    const DCImpl& d = *m_impl;
    // The point is logical and is mapped first, since both the clip and the bounds are in device
    // pixels.
    const QPoint p = d.ToD(x, y);
    if (d.s.hasClip)
        return d.s.clip.contains(p);
    return d.DeviceBounds().contains(p);
}
BOOL CDC::PtVisible(POINT p) const { return PtVisible(p.x, p.y); }

BOOL CDC::RectVisible(LPCRECT r) const
{
    const DCImpl& d = *m_impl;
    // RectToD sorts the corners, so a rectangle with swapped edges is tested by the area it
    // covers. One without area is never visible.
    const QRect rr = d.RectToD(r->left, r->top, r->right, r->bottom);
    if (rr.isEmpty())
        return FALSE;
    if (d.s.hasClip)
        return d.s.clip.intersects(rr);
    return d.DeviceBounds().intersects(rr);
}

// ---------------------------------------------------------------------------------------
// Documents (base: nothing to do)

int CDC::StartDoc(LPCTSTR) { return m_impl->type == DeviceType::None ? -1 : 1; }
// A null di starts a document without a name. The base versions of these calls answer 1 with a
// device and -1 without.
int CDC::StartDoc(const DOCINFO* di) { return StartDoc(di ? di->lpszDocName : nullptr); }
int CDC::StartPage() { return m_impl->type == DeviceType::None ? -1 : 1; }
int CDC::EndPage() { return m_impl->type == DeviceType::None ? -1 : 1; }
int CDC::EndDoc() { return m_impl->type == DeviceType::None ? -1 : 1; }
int CDC::AbortDoc() { return m_impl->type == DeviceType::None ? -1 : 1; }

// ---------------------------------------------------------------------------------------
// Qt interop

QPainter* CDC::GetPainter() { return m_impl->P(); }

QImage* CDC::GetImage()
{
    // The painter has to let go of the image before the caller works on it directly. As the caller
    // may change pixels, the known fill no longer holds either.
    m_impl->EndPainter();
    if (m_impl->s.bitmap)
        m_impl->s.bitmap->bKnownFill = false;
    return m_impl->Image();
}

UINT CDC::SetBoundsRect(LPCRECT lpRect, UINT flags)
{
    DCImpl& d = *m_impl;
    // The old state is worked out first, as the flags below change it.
    const UINT old = (d.bounds.isEmpty() ? DCB_RESET : DCB_SET) | (d.accumBounds ? DCB_ENABLE : DCB_DISABLE);
    // Reset comes before accumulate, so both flags together replace the bounds with the given
    // rectangle.
    if (flags & DCB_RESET)
        d.bounds = QRect();
    // The corners passed to QRect are inclusive, hence the - 1: (0, 0, 10, 10) covers pixels 0 to
    // 9. The coordinates are taken as device pixels.
    if ((flags & DCB_ACCUMULATE) && lpRect)
        d.bounds |= QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    if (flags & DCB_ENABLE)
        d.accumBounds = true;
    else if (flags & DCB_DISABLE)
        d.accumBounds = false;
    return old;
}

UINT CDC::GetBoundsRect(LPRECT lpRect, UINT flags)
{
    DCImpl& d = *m_impl;
    // Limited to the device, since accumulated extents may reach beyond it.
    const QRect b = d.bounds & d.DeviceBounds();
    if (lpRect) {
        lpRect->left = b.isEmpty() ? 0 : b.left();
        lpRect->top = b.isEmpty() ? 0 : b.top();
        lpRect->right = b.isEmpty() ? 0 : b.right() + 1;
        lpRect->bottom = b.isEmpty() ? 0 : b.bottom() + 1;
    }
    // The reset comes after the answer has been taken from the old bounds.
    if (flags & DCB_RESET)
        d.bounds = QRect();
    return b.isEmpty() ? DCB_RESET : DCB_SET;
}

BOOL CDC::IsRasterDevice() const { return m_impl->IsRaster(); }

// Ends the painter of a memory DC, so its drawing is complete in the bitmap. On a pdf or printer
// DC this does nothing.
void CDC::Flush() { m_impl->EndPainter(); }

BOOL GdiFlush() { return TRUE; }

#undef ATTR
#undef BOTH
