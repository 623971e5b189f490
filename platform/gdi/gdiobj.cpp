/*
 * Implements the wrapper classes for pens, brushes, fonts, regions and bitmaps, with the stock
 * objects, system colours and metrics, bitmap resources and face-name mapping that go with them. A
 * wrapper holds a shared pointer to an ObjectData, which a DC's state can hold too, so the data
 * may outlive its wrapper. The create methods check their input, build new data and hand it to
 * SetData last, so a refused call leaves the previous object in place. Code here that reads or
 * writes a bitmap's pixels first flushes the DC the bitmap is selected in.
 */
#include "gdi_p.h"

#include <QBitmap>
#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

using namespace gdi;

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

namespace gdi {

// A null pointer gives a null string. A negative n, the default, reads up to the terminating zero;
// otherwise exactly n UTF-16 units are taken, so the text needs no terminator.
QString ToQ(LPCTSTR s, int n)
{
    if (!s)
        return QString();
    if (n < 0)
        return QString::fromUtf16(s);
    return QString::fromUtf16(s, n);
}

// Passing the length keeps zeros embedded in the text, which a search for the terminator would cut
// off.
QString ToQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }

CString FromQ(const QString& s) { return CString(reinterpret_cast<const char16_t*>(s.utf16()), int(s.size())); }

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are swapped and
// the alpha is set to opaque: 0x000000FF (red) becomes 0xFFFF0000.
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The alpha of the colour is dropped, because a COLORREF has no place for it.
COLORREF FromRgb(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

}  // namespace gdi

// ---------------------------------------------------------------------------------------
// CGdiObject

CGdiObject::CGdiObject() = default;

// Gives up this wrapper's share of the data. A DC state that still holds the same shared pointer
// keeps the object alive, without an owner.
CGdiObject::~CGdiObject() { DeleteObject(); }

// The address of the shared data serves as the handle: null for an empty wrapper, and equal for
// two wrappers that share one object.
HANDLE CGdiObject::GetSafeHandle() const { return m_data.get(); }

// The one place where a wrapper changes its data. It keeps the rule that owner is either null or a
// wrapper holding the data: this wrapper withdraws from the old data before letting go of it,
// since the data may live on in a DC with a pointer to a dead wrapper.
void CGdiObject::SetData(std::shared_ptr<ObjectData> data)
{
    if (m_data && m_data->owner == this)
        m_data->owner = nullptr;
    m_data = std::move(data);
    // The first wrapper to take the data stays its owner; later ones only share it. Stock data is
    // passed over, because its owner is the wrapper in the stock table.
    if (m_data && !m_data->stock && !m_data->owner)
        m_data->owner = this;
}

// Lets go of the data and reports whether there was any, so a second call returns FALSE. For a
// stock object this drops just the reference, as the stock table holds its own.
BOOL CGdiObject::DeleteObject()
{
    if (!m_data)
        return FALSE;
    SetData(nullptr);
    return TRUE;
}

BOOL CGdiObject::IsStockObject() const { return m_data && m_data->stock; }

// Returns 0 for an empty wrapper. Pens are told apart by how they were created: the LOGBRUSH form
// of CreatePen sets extended and gives OBJ_EXTPEN.
UINT CGdiObject::GetObjectType() const
{
    if (!m_data)
        return 0;
    switch (m_data->kind) {
    case Kind::Pen:
        return static_cast<const PenData&>(*m_data).extended ? OBJ_EXTPEN : OBJ_PEN;
    case Kind::Brush:
        return OBJ_BRUSH;
    case Kind::Font:
        return OBJ_FONT;
    case Kind::Region:
        return OBJ_REGION;
    case Kind::Bitmap:
        return OBJ_BITMAP;
    }
    return 0;
}

// Follows the GetObject convention: a null destination asks for the size needed, and a buffer that
// is too small gets nothing and returns 0. A structure is therefore never copied in part.
static int CopyOut(const void* src, int size, int nCount, LPVOID dst)
{
    if (!dst)
        return size;
    if (nCount < size)
        return 0;
    std::memcpy(dst, src, size);
    return size;
}

// Builds the description structure that fits the kind of data and copies it out. The return value
// is the number of bytes written, the size needed when lpObject is null, or 0 on failure.
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    if (!m_data)
        return 0;
    switch (m_data->kind) {
    case Kind::Pen: {
        const auto& p = static_cast<const PenData&>(*m_data);
        if (!p.extended) {
            // The width goes into the x member of a POINT; y has no meaning for a pen and is set
            // to 0.
            LOGPEN lp{p.style, {p.width, 0}, p.color};
            return CopyOut(&lp, sizeof(LOGPEN), nCount, lpObject);
        }
        const int n = int(p.entries.size());
        // The structure ends in a variable list of dash entries. Room for one entry is counted
        // even when there are none, so a solid pen and a pen with one entry report the same size,
        // and three entries add two more DWORDs.
        const int size = int(offsetof(EXTLOGPEN, elpStyleEntry) + sizeof(DWORD) * std::max(n, 1));
        if (!lpObject)
            return size;
        if (nCount < size)
            return 0;
        // Assembled in a zeroed buffer of the full size, because the entries can run past the
        // single one the structure declares.
        std::vector<unsigned char> buf(size);
        auto* e = reinterpret_cast<EXTLOGPEN*>(buf.data());
        e->elpPenStyle = p.style;
        e->elpWidth = DWORD(p.width);
        e->elpBrushStyle = p.brushStyle;
        e->elpColor = p.color;
        e->elpHatch = p.hatch;
        e->elpNumEntries = DWORD(n);
        for (int i = 0; i < n; ++i)
            e->elpStyleEntry[i] = p.entries[i];
        std::memcpy(lpObject, buf.data(), size);
        return size;
    }
    case Kind::Brush: {
        const auto& b = static_cast<const BrushData&>(*m_data);
        // For a pattern brush the hatch is 0: its pixels are held in the pattern image, and no
        // handle to the source bitmap is kept.
        LOGBRUSH lb{b.style, b.color, ULONG_PTR(b.hatch)};
        return CopyOut(&lb, sizeof(LOGBRUSH), nCount, lpObject);
    }
    case Kind::Font: {
        const auto& f = static_cast<const FontData&>(*m_data);
        return CopyOut(&f.lf, sizeof(LOGFONT), nCount, lpObject);
    }
    // Regions have no description structure to copy.
    case Kind::Region:
        return 0;
    case Kind::Bitmap: {
        const auto& b = static_cast<const BitmapData&>(*m_data);
        BITMAP bm{};
        bm.bmWidth = b.image.width();
        bm.bmHeight = b.image.height();
        bm.bmPlanes = 1;
        if (b.dib) {
            bm.bmBitsPixel = b.dibHeader.biBitCount;
            bm.bmWidthBytes = GdiDibRowBytes(bm.bmWidth, bm.bmBitsPixel);
            // The pointer leads into memory the bitmap data owns, so it is valid only as long as
            // that data lives.
            bm.bmBits = b.dibBits.get();
            // A buffer with room for a DIBSECTION gets the larger structure. A smaller buffer, or
            // a size query with a null pointer, is answered with the plain BITMAP below.
            if (nCount >= int(sizeof(DIBSECTION)) && lpObject) {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih = b.dibHeader;
                return CopyOut(&ds, sizeof(DIBSECTION), nCount, lpObject);
            }
        } else {
            bm.bmBitsPixel = b.mono ? 1 : 32;
            // Monochrome rows are padded to 16 bits: 17 pixels take (17 + 15) / 16 = 2 words, or 4
            // bytes. SetBitmapBits and GetBitmapBits use the same row size, so callers can size
            // their buffers from this field.
            bm.bmWidthBytes = b.mono ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
        }
        return CopyOut(&bm, sizeof(BITMAP), nCount, lpObject);
    }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Stock objects

namespace {

// Creates the data of one stock object, or returns null for an index that names none. The
// StockTable constructor calls it once for each index.
std::shared_ptr<ObjectData> MakeStock(int index)
{
    auto brush = [](UINT style, COLORREF c) {
        auto b = std::make_shared<BrushData>();
        b->style = style;
        b->color = c;
        return b;
    };
    auto pen = [](UINT style, COLORREF c) {
        auto p = std::make_shared<PenData>();
        p->style = style;
        p->color = c;
        return p;
    };
    auto font = [](int height, int weight, const char16_t* face, BYTE pitch) {
        auto f = std::make_shared<FontData>();
        f->lf.lfHeight = height;
        f->lf.lfWeight = weight;
        f->lf.lfCharSet = ANSI_CHARSET;
        f->lf.lfPitchAndFamily = pitch;
        std::u16string_view v(face);
        // The LOGFONT starts out zeroed and at most LF_FACESIZE - 1 units are copied, so the name
        // stays terminated.
        std::copy(v.begin(), v.begin() + std::min<std::size_t>(v.size(), LF_FACESIZE - 1), f->lf.lfFaceName);
        return f;
    };
    std::shared_ptr<ObjectData> d;
    switch (index) {
    case WHITE_BRUSH: d = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: d = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: d = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: d = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: d = brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: d = brush(BS_NULL, 0); break;
    case WHITE_PEN: d = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: d = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: d = pen(PS_NULL, 0); break;
    case OEM_FIXED_FONT: d = font(12, FW_NORMAL, u"Terminal", FIXED_PITCH | FF_MODERN); break;
    case ANSI_FIXED_FONT: d = font(12, FW_NORMAL, u"Courier", FIXED_PITCH | FF_MODERN); break;
    case ANSI_VAR_FONT: d = font(12, FW_NORMAL, u"MS Sans Serif", VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FONT: d = font(16, FW_BOLD, u"System", VARIABLE_PITCH | FF_SWISS); break;
    case DEVICE_DEFAULT_FONT: d = font(16, FW_BOLD, u"System", VARIABLE_PITCH | FF_SWISS); break;
    case SYSTEM_FIXED_FONT: d = font(15, FW_NORMAL, u"Fixedsys", FIXED_PITCH | FF_MODERN); break;
    case DEFAULT_GUI_FONT: d = font(-11, FW_NORMAL, u"MS Shell Dlg", VARIABLE_PITCH | FF_SWISS); break;
    // The white set here is what GetObject reports; the flag marks the brush as taking its colour
    // from the DC.
    case DC_BRUSH: {
        auto b = brush(BS_SOLID, RGB(255, 255, 255));
        b->dcBrush = true;
        d = b;
        break;
    }
    case DC_PEN: {
        auto p = pen(PS_SOLID, 0);
        p->dcPen = true;
        d = p;
        break;
    }
    // Indices without an object leave their slot in the table empty.
    default: return nullptr;
    }
    d->stock = true;
    return d;
}

// Pairs the data of each stock object with the wrapper handed out for it. For an index, either
// both entries are set or both are null.
struct StockTable {
    std::shared_ptr<ObjectData> data[DC_PEN + 1];
    std::unique_ptr<CGdiObject> wrappers[DC_PEN + 1];
    StockTable()
    {
        for (int i = 0; i <= DC_PEN; ++i) {
            data[i] = MakeStock(i);
            if (!data[i])
                continue;
            CGdiObject* w = nullptr;
            switch (data[i]->kind) {
            case Kind::Pen: w = new CPen; break;
            case Kind::Brush: w = new CBrush; break;
            case Kind::Font: w = new CFont; break;
            // MakeStock produces only pens, brushes and fonts, so w is set when it is used below.
            // A stock object of another kind needs its own case here.
            default: break;
            }
            wrappers[i].reset(w);
            w->SetData(data[i]);
            // SetData leaves the owner of stock data alone, so the table's wrapper is entered as
            // owner directly.
            data[i]->owner = w;
        }
    }
};

// The table is built at the first call, and the language makes that safe when several threads
// arrive together. As it is never destroyed, pointers to stock objects also hold during the
// shutdown of other statics.
StockTable& Stock()
{
    static StockTable* table = new StockTable;  // lives for the whole process
    return *table;
}

}  // namespace

std::shared_ptr<ObjectData> gdi::StockData(int index)
{
    if (index < 0 || index > DC_PEN)
        return nullptr;
    // May still be null, for an index inside the range that names no stock object.
    return Stock().data[index];
}

// The returned wrapper belongs to the table and is the same one at each call; callers must not
// delete it. An index out of range or without an object gives null.
CGdiObject* GetStockObject(int nIndex)
{
    if (nIndex < 0 || nIndex > DC_PEN)
        return nullptr;
    return Stock().wrappers[nIndex].get();
}

// Makes this wrapper share the table's data instead of copying it. Deleting the object later
// therefore leaves the stock object intact for others.
BOOL CGdiObject::CreateStockObject(int nIndex)
{
    auto d = StockData(nIndex);
    if (!d)
        return FALSE;
    SetData(d);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// CPen

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

// A constructor cannot report failure: with arguments that CreatePen refuses, the pen stays empty
// and GetSafeHandle returns null.
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // Only the dash bits are checked. PS_USERSTYLE lies between PS_INSIDEFRAME and PS_ALTERNATE
    // and is refused, because this form has no parameter for the dash lengths.
    const UINT style = UINT(nPenStyle) & PS_STYLE_MASK;
    if (style > PS_INSIDEFRAME && style != PS_ALTERNATE)
        return FALSE;
    auto p = std::make_shared<PenData>();
    // The full style word is stored, including bits outside the dash mask, and GetObject returns
    // it as given. A negative width is stored as 0.
    p->style = UINT(nPenStyle);
    p->width = std::max(nWidth, 0);
    p->color = crColor;
    SetData(p);
    return TRUE;
}

// The extended form: colour and hatch come from a LOGBRUSH and the dashes may be a list of the
// caller's. The combinations are checked in full before anything is created.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    const UINT style = UINT(nPenStyle);
    const UINT dash = style & PS_STYLE_MASK;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (dash > PS_ALTERNATE)
        return FALSE;
    // A pen that is not geometric is cosmetic and one pixel wide, so it may ask only for a width
    // of 0 or 1; both are stored as 1 below.
    if (!geometric && nWidth != 1 && nWidth != 0)
        return FALSE;
    // User dashes need a list of 1 to 16 entries. With another style the count must be 0, so a
    // list that would go unused is refused.
    if (dash == PS_USERSTYLE) {
        if (nStyleCount <= 0 || nStyleCount > 16 || !lpStyle)
            return FALSE;
    } else if (nStyleCount != 0) {
        return FALSE;
    }
    // The alternate style, which sets every other pixel, exists only for cosmetic pens.
    if (dash == PS_ALTERNATE && geometric)
        return FALSE;
    auto p = std::make_shared<PenData>();
    p->extended = true;
    p->style = style;
    p->width = geometric ? std::max(nWidth, 0) : 1;
    // Without a brush the defaults of PenData stay: solid and black.
    if (pLogBrush) {
        p->brushStyle = pLogBrush->lbStyle;
        p->color = pLogBrush->lbColor;
        p->hatch = pLogBrush->lbHatch;
        if (pLogBrush->lbStyle == BS_NULL) {
            // A null brush draws nothing, so the dash style becomes PS_NULL while the type, cap
            // and join bits stay as they were.
            p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
        }
    }
    // Tests the requested style, not the stored one, so the entries are kept even when a null
    // brush has turned the pen into PS_NULL. They are copied, and the caller's array may go away.
    if (dash == PS_USERSTYLE)
        p->entries.assign(lpStyle, lpStyle + nStyleCount);
    SetData(p);
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    if (!lpLogPen)
        return FALSE;
    // Only the x member of the width counts.
    return CreatePen(int(lpLogPen->lopnStyle), lpLogPen->lopnWidth.x, lpLogPen->lopnColor);
}

// An extended pen needs more room than a LOGPEN offers, so GetObject returns 0 for it and writes
// nothing.
int CPen::GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }

int CPen::GetExtLogPen(EXTLOGPEN* pLogPen) const
{
    if (!m_data || !static_cast<const PenData&>(*m_data).extended)
        return 0;
    // The inner call asks for the size and the outer one copies that many bytes. The caller's
    // buffer must have room for the whole list of entries; GetObject(0, nullptr) tells the size
    // beforehand.
    return GetObject(GetObject(0, nullptr), pLogPen);
}

// ---------------------------------------------------------------------------------------
// CBrush

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
// With an index outside the hatch styles the brush stays empty.
CBrush::CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
CBrush::CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    auto b = std::make_shared<BrushData>();
    b->style = BS_SOLID;
    b->color = crColor;
    SetData(b);
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS)
        return FALSE;
    auto b = std::make_shared<BrushData>();
    b->style = BS_HATCHED;
    b->color = crColor;
    b->hatch = nIndex;
    SetData(b);
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    if (!pBitmap || !pBitmap->GetSafeHandle())
        return FALSE;
    const auto& bd = static_cast<const BitmapData&>(*pBitmap->Data());
    auto b = std::make_shared<BrushData>();
    b->style = BS_PATTERN;
    // Drawing still pending in the DC must reach the image before it is copied, or the brush would
    // show older pixels.
    if (bd.selectedIn)
        bd.selectedIn->Flush();
    // A deep copy: later drawing on the bitmap does not change the brush, and the pixels of a DIB
    // section do not depend on memory that goes away with the bitmap.
    b->pattern = bd.image.copy();
    b->monoPattern = bd.mono;
    SetData(b);
    return TRUE;
}

// Takes a packed DIB, in which header, colour table and pixels follow each other in one block. The
// start of the pixels is worked out from the header.
BOOL CBrush::CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage)
{
    if (!lpPackedDIB)
        return FALSE;
    const auto* bmi = static_cast<const BITMAPINFO*>(lpPackedDIB);
    const BITMAPINFOHEADER& h = bmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return FALSE;
    int colors = int(h.biClrUsed);
    // A count of 0 means a full table for depths up to 8 bits: 1 << 8 = 256 entries for an 8-bit
    // image.
    if (colors == 0 && h.biBitCount <= 8)
        colors = 1 << h.biBitCount;
    if (h.biCompression == BI_BITFIELDS)
        colors = 3;
    // Table entries are 2-byte palette indices with DIB_PAL_COLORS and 4-byte colours otherwise,
    // so a full 8-bit table takes 512 or 1024 bytes after the header.
    const unsigned char* bits =
        static_cast<const unsigned char*>(lpPackedDIB) + h.biSize + colors * (nUsage == DIB_PAL_COLORS ? 2 : 4);
    bool ok = false;
    QImage img = ImageFromDib(bmi, bits, nUsage, &ok);
    if (!ok)
        return FALSE;
    auto b = std::make_shared<BrushData>();
    b->style = BS_DIBPATTERN;
    b->pattern = img;
    SetData(b);
    return TRUE;
}

// Picks the create method by style. The meaning of lbHatch changes with it: a hatch index, a
// pointer to a CBitmap, or a pointer to a packed DIB. Styles not listed are refused.
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (!lpLogBrush)
        return FALSE;
    switch (lpLogBrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lpLogBrush->lbColor);
    case BS_HATCHED:
        return CreateHatchBrush(int(lpLogBrush->lbHatch), lpLogBrush->lbColor);
    case BS_NULL: {
        auto b = std::make_shared<BrushData>();
        b->style = BS_NULL;
        SetData(b);
        return TRUE;
    }
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<CBitmap*>(lpLogBrush->lbHatch));
    case BS_DIBPATTERNPT:
        return CreateDIBPatternBrush(reinterpret_cast<const void*>(lpLogBrush->lbHatch), DIB_RGB_COLORS);
    default:
        return FALSE;
    }
}

// Takes the colour at the time of the call. GetSysColor gives 0 for an unknown index, so the brush
// is then black.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return CreateSolidBrush(GetSysColor(nIndex)); }

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }

// ---------------------------------------------------------------------------------------
// CFont

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont)
        return FALSE;
    auto f = std::make_shared<FontData>();
    f->lf = *lpLogFont;
    // The caller's name may fill the whole field without a terminator. Its last unit is given up
    // so that later readers find the end.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    SetData(f);
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfWidth = nWidth;
    lf.lfEscapement = nEscapement;
    lf.lfOrientation = nOrientation;
    lf.lfWeight = nWeight;
    lf.lfItalic = bItalic;
    lf.lfUnderline = bUnderline;
    lf.lfStrikeOut = cStrikeOut;
    lf.lfCharSet = nCharSet;
    lf.lfOutPrecision = nOutPrecision;
    lf.lfClipPrecision = nClipPrecision;
    lf.lfQuality = nQuality;
    lf.lfPitchAndFamily = nPitchAndFamily;
    if (lpszFacename) {
        std::u16string_view v(lpszFacename);
        // Names are cut to LF_FACESIZE - 1 units, and the zeroed structure supplies the
        // terminator. With a null name the face stays empty.
        std::copy(v.begin(), v.begin() + std::min<std::size_t>(v.size(), LF_FACESIZE - 1), lf.lfFaceName);
    }
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The height field carries tenths of a point for the moment; CreatePointFontIndirect converts
    // it.
    lf.lfHeight = nPointSize;
    if (lpszFaceName) {
        std::u16string_view v(lpszFaceName);
        std::copy(v.begin(), v.begin() + std::min<std::size_t>(v.size(), LF_FACESIZE - 1), lf.lfFaceName);
    }
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    LOGFONT lf = *lpLogFont;
    // Tenths of a point to device pixels, then to logical units of the DC.
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    // An inch has 72 points, or 720 tenths: a size of 120 (12 points) at 96 dpi gives 120 * 96 /
    // 720 = 16 pixels.
    POINT pt{0, MulDiv(lf.lfHeight, dpi, 720)};
    // Converting the origin as well lets the difference below cancel the window and viewport
    // origins, so that only the scale of the mapping remains.
    POINT org{0, 0};
    if (pDC) {
        pDC->DPtoLP(&pt);
        pDC->DPtoLP(&org);
    }
    // A negative height asks for the character height rather than the cell height. In a mapping of
    // two pixels to a logical unit, the 16 pixels above become -8. The absolute value also covers
    // mappings whose y axis points up.
    lf.lfHeight = -std::abs(pt.y - org.y);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }

// ---------------------------------------------------------------------------------------
// CRgn

static RegionData* Rgn(const std::shared_ptr<ObjectData>& d)
{
    // Null for an empty wrapper as well as for data of another kind, so callers need only one
    // test.
    return d && d->kind == Kind::Region ? static_cast<RegionData*>(d.get()) : nullptr;
}

static int RegionType(const QRegion& r)
{
    // Empty must be tested first, since an empty region is neither simple nor complex.
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

static QRect NormRect(int x1, int y1, int x2, int y2)
{
    // Accepts the corners in either order and treats right and bottom as exclusive, while QRect
    // corner points are inclusive. (10, 10, 0, 0) becomes pixels 0 to 9 both ways; equal x or y
    // values give an empty rectangle.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}

// Puts new RegionData into the wrapper, so others sharing the previous data keep the old region.
// SetRectRgn and CombineRgn change existing data in place instead.
static BOOL SetRegion(CRgn* self, QRegion r)
{
    auto d = std::make_shared<RegionData>();
    d->rgn = std::move(r);
    self->SetData(d);
    return TRUE;
}

// A rectangle without area still succeeds and gives a valid, empty region.
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return SetRegion(this, QRegion(NormRect(x1, y1, x2, y2))); }

BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return r && CreateRectRgn(r->left, r->top, r->right, r->bottom); }

// Pixel centres inside the path (the region of what a fill of the path paints).
static QRegion RegionFromPath(const QPainterPath& path, const QRect& bounds)
{
    // The mask is limited to 2^26 pixels, 8192 x 8192 for example, which takes 64 MB. Larger
    // bounds yield an empty region.
    if (bounds.isEmpty() || qint64(bounds.width()) * bounds.height() > (qint64(1) << 26))
        return QRegion();
    // A byte a pixel: the coverage is all that is read back.
    QImage mask(bounds.size(), QImage::Format_Alpha8);
    // A new QImage holds undefined bytes, and the scan below takes each non-zero byte as covered.
    mask.fill(0);
    QPainter p(&mask);
    // With antialiasing, pixels that the outline merely touches would get partial coverage and
    // count as inside.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Moves the path so that the top left of the bounds falls on mask pixel (0, 0); the rectangles
    // below add the offset back.
    p.translate(-bounds.topLeft());
    p.fillPath(path, Qt::black);
    p.end();
    // Rows whose spans repeat the row above extend its band: a rectangle stays one rectangle
    // (a region of one rectangle a pixel row would make every clip of it as long).
    QList<QRect> rects;
    // Spans are pairs of start and exclusive end within a mask row: bytes 0 1 1 0 1 give (1, 3)
    // and (4, 5). band holds the spans of the rows being merged.
    std::vector<std::pair<int, int>> spans, band;
    // Rectangles from this index on belong to the current band and grow together.
    qsizetype nBandStart = 0;
    const int w = mask.width();
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        spans.clear();
        int x = 0;
        while (x < w) {
            while (x < w && line[x] == 0)
                ++x;
            const int x0 = x;
            while (x < w && line[x] != 0)
                ++x;
            if (x > x0)
                spans.emplace_back(x0, x);
        }
        // Extends the band only when the row has the same spans and directly follows it. Ten equal
        // rows of a rectangle thus end as one rectangle of height 10.
        if (!spans.empty() && spans == band && nBandStart < rects.size() && rects.last().bottom() == bounds.top() + y - 1) {
            for (qsizetype i = nBandStart; i < rects.size(); ++i)
                rects[i].setBottom(rects[i].bottom() + 1);
            continue;
        }
        // Starts a new band. An empty row also comes here and leaves band empty, so equal rows on
        // either side of a gap stay separate.
        nBandStart = rects.size();
        band = spans;
        for (const auto& [x0, x1] : spans)
            rects.append(QRect(bounds.left() + x0, bounds.top() + y, x1 - x0, 1));
    }
    QRegion r;
    // setRects expects rectangles that do not overlap, sorted by top and then left, with equal top
    // and height inside a band. The scan order and the merging of whole bands provide this.
    r.setRects(rects.constData(), int(rects.size()));
    return r;
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    const QRect r = NormRect(x1, y1, x2, y2);
    // An empty box is not an error: the result is a valid region without pixels.
    if (r.isEmpty())
        return SetRegion(this, QRegion());
    QPainterPath path;
    path.addEllipse(QRectF(r.left(), r.top(), r.width(), r.height()));
    return SetRegion(this, RegionFromPath(path, r));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) { return r && CreateEllipticRgn(r->left, r->top, r->right, r->bottom); }

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
    // Handled as a list of one polygon, so the rectangle shortcut applies here too.
    INT counts[1] = {nCount};
    return CreatePolyPolygonRgn(lpPoints, counts, 1, nPolyFillMode);
}

// The rectangle of the pixels inside a polygon of 4 corners (5 when it is closed) with sides
// along the axes: the region a fill paints, without drawing it. False for another polygon.
static bool AxisRectangle(const POINT* p, int n, QRect& r)
{
    // With five points the last must repeat the first. The count is tested before p[4] is read.
    if (n == 5 && (p[4].x != p[0].x || p[4].y != p[0].y))
        return false;
    if (n != 4 && n != 5)
        return false;
    // Each side is horizontal or vertical, in turn.
    const bool bFirstAcross = p[0].y == p[1].y;
    // For (0,0), (10,0), (10,5), (0,5) the first side is horizontal, so sides 0 and 2 must keep y
    // and sides 1 and 3 must keep x. The result covers pixels 0 to 9 across and 0 to 4 down.
    for (int i = 0; i < 4; ++i) {
        const POINT& a = p[i];
        const POINT& b = p[(i + 1) % 4];
        const bool bAcross = (i % 2 == 0) == bFirstAcross;
        if (bAcross ? a.y != b.y : a.x != b.x)
            return false;
    }
    // The first and third points are opposite corners, whichever way round the polygon runs.
    r = NormRect(p[0].x, p[0].y, p[2].x, p[2].y);
    return true;
}

// lpPoints holds the points of the polygons one after another and lpPolyCounts the number in each.
// They share one path, so the fill mode decides about overlaps: a square inside another of the
// same direction leaves a hole in alternate mode and none in winding mode.
BOOL CRgn::CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode)
{
    if (!lpPoints || !lpPolyCounts || nCount <= 0)
        return FALSE;
    // A lone rectangle needs no mask, and the fill mode makes no difference to it.
    if (QRect r; nCount == 1 && AxisRectangle(lpPoints, lpPolyCounts[0], r))
        return SetRegion(this, r.isEmpty() ? QRegion() : QRegion(r));
    QPainterPath path;
    path.setFillRule(nPolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    const POINT* p = lpPoints;
    for (int i = 0; i < nCount; ++i) {
        const int n = lpPolyCounts[i];
        // Gives up before SetRegion is reached, so the region this object held stays.
        if (n < 0)
            return FALSE;
        // A polygon of fewer than two points adds nothing, but p must still step past its points
        // to reach the next one.
        if (n >= 2) {
            QPolygonF poly;
            for (int k = 0; k < n; ++k)
                poly << QPointF(p[k].x, p[k].y);
            poly << poly.first();
            path.addPolygon(poly);
        }
        p += n;
    }
    return SetRegion(this, RegionFromPath(path, path.boundingRect().toAlignedRect()));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    const QRect r = NormRect(x1, y1, x2, y2);
    if (r.isEmpty())
        return SetRegion(this, QRegion());
    QPainterPath path;
    // The last two arguments are the full width and height of the corner ellipse, while Qt takes
    // radii: 20 gives a radius of 10.
    path.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height()), std::abs(x3) / 2.0, std::abs(y3) / 2.0);
    return SetRegion(this, RegionFromPath(path, r));
}

// Needs a finished path bracket on the DC and uses it up: the path is cleared, so a second call
// without a new path returns FALSE. The DC's fill mode at this moment decides what counts as
// inside.
BOOL CRgn::CreateFromPath(CDC* pDC)
{
    if (!pDC || !pDC->Impl())
        return FALSE;
    DCImpl* d = pDC->Impl();
    if (!d->pathClosed)
        return FALSE;
    QPainterPath path = d->path;
    path.setFillRule(d->s.fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    d->path = QPainterPath();
    d->pathClosed = false;
    return SetRegion(this, RegionFromPath(path, path.boundingRect().toAlignedRect()));
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    // Changes the existing region in place, so the handle stays the same. An empty wrapper gets a
    // new region instead.
    if (RegionData* d = Rgn(m_data)) {
        d->rgn = QRegion(NormRect(x1, y1, x2, y2));
        return;
    }
    CreateRectRgn(x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT r)
{
    if (r)
        SetRectRgn(r->left, r->top, r->right, r->bottom);
}

// Combines two regions into this one and returns the type of the result. RGN_COPY uses just the
// first operand; the other modes fail with ERROR unless both are regions.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    RegionData* a = pRgn1 ? Rgn(pRgn1->m_data) : nullptr;
    RegionData* b = pRgn2 ? Rgn(pRgn2->m_data) : nullptr;
    if (!a || (nCombineMode != RGN_COPY && !b))
        return ERROR;
    // The result is built apart from the operands, so this object may itself be one of them.
    QRegion r;
    switch (nCombineMode) {
    case RGN_AND: r = a->rgn.intersected(b->rgn); break;
    case RGN_OR: r = a->rgn.united(b->rgn); break;
    case RGN_XOR: r = a->rgn.xored(b->rgn); break;
    case RGN_DIFF: r = a->rgn.subtracted(b->rgn); break;
    case RGN_COPY: r = a->rgn; break;
    default: return ERROR;
    }
    if (RegionData* d = Rgn(m_data))
        d->rgn = r;  // the destination keeps its identity
    else
        SetRegion(this, r);
    return RegionType(r);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }

// An empty wrapper equals nothing, not even another empty one; two regions without pixels are
// equal.
BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    RegionData* a = Rgn(m_data);
    RegionData* b = pRgn ? Rgn(pRgn->m_data) : nullptr;
    return a && b && a->rgn == b->rgn;
}

int CRgn::OffsetRgn(int x, int y)
{
    RegionData* d = Rgn(m_data);
    if (!d)
        return ERROR;
    // Moves the data in place, so whoever shares it sees the moved region.
    d->rgn.translate(x, y);
    return RegionType(d->rgn);
}

int CRgn::OffsetRgn(POINT point) { return OffsetRgn(point.x, point.y); }

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    RegionData* d = Rgn(m_data);
    if (!d || !lpRect)
        return ERROR;
    const QRect b = d->rgn.boundingRect();
    if (d->rgn.isEmpty())
        *lpRect = RECT{0, 0, 0, 0};
    else
        *lpRect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionType(d->rgn);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    RegionData* d = Rgn(m_data);
    // Works on whole pixels: for a region made from (0, 0, 10, 10), the point (9, 9) is inside and
    // (10, 10) is not.
    return d && d->rgn.contains(QPoint(x, y));
}

BOOL CRgn::PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    RegionData* d = Rgn(m_data);
    if (!d || !lpRect)
        return FALSE;
    const QRect r = NormRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    // A rectangle without area touches nothing, wherever it lies.
    return !r.isEmpty() && d->rgn.intersects(r);
}

// ---------------------------------------------------------------------------------------
// CBitmap

static BitmapData* Bmp(const std::shared_ptr<ObjectData>& d)
{
    return d && d->kind == Kind::Bitmap ? static_cast<BitmapData*>(d.get()) : nullptr;
}

static constexpr QRgb kBlack = 0xFF000000u;
static constexpr QRgb kWhite = 0xFFFFFFFFu;

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1 || nBitcount == 0 || nBitcount > 32)
        return FALSE;
    // At most 2^28 pixels, such as 16384 x 16384, which is 1 GB at four bytes a pixel. The product
    // is taken in 64 bits so that it cannot overflow before the test.
    if (qint64(nWidth) * nHeight > (qint64(1) << 28))
        return FALSE;
    auto d = std::make_shared<BitmapData>();
    // A width or height of 0 gives a monochrome bitmap, with the zero side raised to 1 below. The
    // pixels are held in 32 bits whatever the depth asked for; mono marks those limited to black
    // and white.
    d->mono = nBitcount == 1 || nWidth == 0 || nHeight == 0;
    d->image = QImage(std::max(nWidth, 1), std::max(nHeight, 1), QImage::Format_RGB32);
    if (d->image.isNull())
        return FALSE;
    d->image.fill(kBlack);
    // Must come before SetBitmapBits, which works on the data of this wrapper. The largest DWORD
    // as count sets no limit, so the whole image is read from lpBits.
    SetData(d);
    if (lpBits && nWidth > 0 && nHeight > 0)
        SetBitmapBits(DWORD(-1), lpBits);
    return TRUE;
}

BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm)
{
    if (!bm)
        return FALSE;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    bool mono = false;
    // Only a memory DC with a monochrome bitmap selected gives a monochrome result. Other devices,
    // or no DC, give 32 bits.
    if (pDC && pDC->Impl() && pDC->Impl()->IsRaster())
        mono = pDC->Impl()->IsMono();
    if (nWidth == 0 || nHeight == 0)
        return CreateBitmap(1, 1, 1, 1, nullptr);
    return CreateBitmap(nWidth, nHeight, 1, mono ? 1 : 32, nullptr);
}

// Creates a bitmap whose pixels lie in memory that caller and drawing code share. It accepts
// uncompressed images of 24 or 32 bits only, stored in either row order.
BOOL CBitmap::CreateDIBSection(CDC*, const BITMAPINFO* pbmi, UINT, void** ppvBits)
{
    // Cleared first, so the caller holds a null pointer after any failure.
    if (ppvBits)
        *ppvBits = nullptr;
    if (!pbmi)
        return FALSE;
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return FALSE;
    if ((h.biBitCount != 24 && h.biBitCount != 32) || (h.biCompression != BI_RGB))
        return FALSE;
    const int w = h.biWidth;
    const int hh = std::abs(h.biHeight);
    if (qint64(w) * hh > (qint64(1) << 28))
        return FALSE;
    const int stride = GdiDibRowBytes(w, h.biBitCount);
    auto d = std::make_shared<BitmapData>();
    d->dib = true;
    d->dibHeader = h;
    // The stored header is cut to the basic size, as only that part is kept, and gets the real
    // image size even when the caller left it 0.
    d->dibHeader.biSize = sizeof(BITMAPINFOHEADER);
    d->dibHeader.biSizeImage = DWORD(stride) * hh;
    // The trailing parentheses zero the memory, so the bitmap starts black. A failed allocation
    // gives null rather than an exception.
    d->dibBits.reset(new (std::nothrow) unsigned char[std::size_t(stride) * hh]());
    if (!d->dibBits)
        return FALSE;
    const QImage::Format fmt = h.biBitCount == 32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
    unsigned char* first = d->dibBits.get();
    qsizetype bpl = stride;
    if (h.biHeight > 0) {  // bottom-up: the first row of the image is the last in memory
        // With a 12-byte stride and 3 rows, row 0 starts at byte 24 and each step goes back 12
        // bytes, down to byte 0 for the last row.
        first += std::size_t(stride) * (hh - 1);
        bpl = -stride;
    }
    // This constructor wraps the memory without owning it, so image and dibBits must stay together
    // in BitmapData. Giving the image a buffer of its own would cut the link to the caller's
    // pointer.
    d->image = QImage(first, w, hh, bpl, fmt);
    if (d->image.isNull())
        return FALSE;
    SetData(d);
    // The start of the memory, which is the bottom row in a bottom-up image. The bitmap owns it,
    // and the pointer ends with the bitmap data.
    if (ppvBits)
        *ppvBits = d->dibBits.get();
    return TRUE;
}

namespace {
// Images registered by number or by name for LoadBitmap. Both maps are used only with the mutex
// held.
struct Resources {
    std::mutex mutex;
    std::map<UINT, QImage> byId;
    std::map<std::u16string, QImage> byName;
};
Resources& Res()
{
    static Resources* r = new Resources;
    return *r;
}
}  // namespace

BOOL GdiRegisterBitmapResource(UINT nID, const void* pData, std::size_t nSize)
{
    GdiEnsureApplication();
    QImage img;
    // The size limit keeps the cast to int within range. Data that Qt cannot decode is refused,
    // and decoding happens before the lock is taken.
    if (!pData || nSize == 0 || nSize > (std::size_t(1) << 30) ||
        !img.loadFromData(static_cast<const uchar*>(pData), int(nSize)))
        return FALSE;
    std::lock_guard lock(Res().mutex);
    // Registering a number again replaces its image. The RGB32 format carries no alpha, so
    // transparency is lost here.
    Res().byId[nID] = img.convertToFormat(QImage::Format_RGB32);
    return TRUE;
}

BOOL GdiRegisterBitmapResource(UINT nID, const QImage& image)
{
    GdiEnsureApplication();
    if (image.isNull())
        return FALSE;
    std::lock_guard lock(Res().mutex);
    Res().byId[nID] = image.convertToFormat(QImage::Format_RGB32);
    return TRUE;
}

BOOL GdiRegisterBitmapResource(LPCTSTR lpszName, const void* pData, std::size_t nSize)
{
    GdiEnsureApplication();
    QImage img;
    if (!lpszName || !pData || nSize == 0 || nSize > (std::size_t(1) << 30) ||
        !img.loadFromData(static_cast<const uchar*>(pData), int(nSize)))
        return FALSE;
    std::lock_guard lock(Res().mutex);
    // Names are compared exactly, including upper and lower case.
    Res().byName[std::u16string(lpszName)] = img.convertToFormat(QImage::Format_RGB32);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    QImage img;
    {
        // The lock covers only the lookup and a cheap shared copy of the QImage; the bitmap is
        // built after it is released. Qt separates shared pixels at the first write, so drawing on
        // the loaded bitmap leaves the registered image unchanged.
        std::lock_guard lock(Res().mutex);
        auto it = Res().byId.find(nIDResource);
        if (it == Res().byId.end())
            return FALSE;
        img = it->second;
    }
    return CreateFromImage(img);
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    if (!lpszResourceName)
        return FALSE;
    QImage img;
    {
        std::lock_guard lock(Res().mutex);
        auto it = Res().byName.find(std::u16string(lpszResourceName));
        if (it == Res().byName.end())
            return FALSE;
        img = it->second;
    }
    return CreateFromImage(img);
}

BOOL CBitmap::CreateFromImage(const QImage& image)
{
    if (image.isNull())
        return FALSE;
    auto d = std::make_shared<BitmapData>();
    // Images with an alpha channel keep it in ARGB32. The bitmap is never marked monochrome, even
    // when its pixels are just black and white.
    d->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32)
                                       : image.convertToFormat(QImage::Format_RGB32);
    if (d->image.isNull())
        return FALSE;
    SetData(d);
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }

CSize CBitmap::GetBitmapDimension() const
{
    BitmapData* d = Bmp(m_data);
    return d ? d->dimension : CSize(0, 0);
}

// The dimension is a note for the caller: it is stored and returned but does not alter the pixels.
// The previous value is returned.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    BitmapData* d = Bmp(m_data);
    if (!d)
        return CSize(0, 0);
    CSize old = d->dimension;
    d->dimension = CSize(nWidth, nHeight);
    return old;
}

BOOL CBitmap::IsMonochrome() const
{
    BitmapData* d = Bmp(m_data);
    return d && d->mono;
}

// Bits in the device-dependent layout: monochrome rows padded to 16 bits, most significant
// bit first, 1 = white; colour rows as 32-bit BGRX.
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    BitmapData* d = Bmp(m_data);
    // DIB sections are refused: their image may have three bytes a pixel, and the loop below
    // writes four.
    if (!d || !lpBits || d->dib)
        return 0;
    // Pending drawing is finished first, or it could land on top of the new pixels.
    if (d->selectedIn)
        d->selectedIn->Flush();
    // The pixels no longer hold one known colour, so the mark must go before they change.
    d->bKnownFill = false;
    const int w = d->image.width(), h = d->image.height();
    const auto* src = static_cast<const unsigned char*>(lpBits);
    const int rowBytes = d->mono ? ((w + 15) / 16) * 2 : w * 4;
    const qint64 total = qint64(rowBytes) * h;
    const qint64 n = std::min<qint64>(dwCount, total);
    for (int y = 0; y < h; ++y) {
        // Only whole rows are taken: with 4-byte rows and a count of 10, two rows are set and 8 is
        // returned.
        if (qint64(y + 1) * rowBytes > n)
            return DWORD(qint64(y) * rowBytes);
        QRgb* line = reinterpret_cast<QRgb*>(d->image.scanLine(y));
        const unsigned char* row = src + qint64(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: pixel 9 is tested in byte 1 with 0x80 >> 1 =
            // 0x40.
            if (d->mono)
                line[x] = (row[x / 8] & (0x80 >> (x % 8))) ? kWhite : kBlack;
            else
                line[x] = 0xFF000000u | qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        }
    }
    return DWORD(total);
}

// The reverse of SetBitmapBits, in the same row layout, but DIB sections are accepted too and come
// out as 32-bit rows. Returns the bytes written, again in whole rows only.
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    BitmapData* d = Bmp(m_data);
    if (!d || !lpBits)
        return 0;
    if (d->selectedIn)
        d->selectedIn->Flush();
    const int w = d->image.width(), h = d->image.height();
    auto* dst = static_cast<unsigned char*>(lpBits);
    const int rowBytes = d->mono ? ((w + 15) / 16) * 2 : w * 4;
    DWORD written = 0;
    for (int y = 0; y < h; ++y) {
        if (qint64(y + 1) * rowBytes > qint64(dwCount))
            break;
        unsigned char* row = dst + qint64(y) * rowBytes;
        // The monochrome branch only ever sets bits, so black pixels and the padding rely on this
        // clearing.
        std::memset(row, 0, rowBytes);
        for (int x = 0; x < w; ++x) {
            // pixel() copes with the different image formats, including the 24-bit one of a DIB
            // section, and counts rows from the top.
            const QRgb c = d->image.pixel(x, y);
            if (d->mono) {
                // Grey values from 128 up count as white.
                if (qGray(c) >= 128)
                    row[x / 8] |= (0x80 >> (x % 8));
            } else {
                row[x * 4] = qBlue(c);
                row[x * 4 + 1] = qGreen(c);
                row[x * 4 + 2] = qRed(c);
                row[x * 4 + 3] = 0;
            }
        }
        written += rowBytes;
    }
    return written;
}

// Gives direct access to the pixels, which the bitmap continues to own. As the caller may write
// through the pointer, the known fill is forgotten at once.
QImage* CBitmap::GetImage()
{
    BitmapData* d = Bmp(m_data);
    if (!d)
        return nullptr;
    if (d->selectedIn)
        d->selectedIn->Flush();
    d->bKnownFill = false;
    return &d->image;
}

// Goes through the other overload, so it flushes the DC and forgets the known fill as well.
const QImage* CBitmap::GetImage() const { return const_cast<CBitmap*>(this)->GetImage(); }

// ---------------------------------------------------------------------------------------
// System colours and metrics

COLORREF GetSysColor(int nIndex)
{
    // The position in the table is the colour index, so the order must not change.
    static const COLORREF table[] = {
        RGB(192, 192, 192),  // COLOR_SCROLLBAR
        RGB(0, 128, 128),    // COLOR_BACKGROUND
        RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
        RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
        RGB(192, 192, 192),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(0, 0, 0),        // COLOR_WINDOWFRAME
        RGB(0, 0, 0),        // COLOR_MENUTEXT
        RGB(0, 0, 0),        // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
        RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
        RGB(128, 128, 128),  // COLOR_APPWORKSPACE
        RGB(0, 0, 128),      // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192),  // COLOR_BTNFACE
        RGB(128, 128, 128),  // COLOR_BTNSHADOW
        RGB(128, 128, 128),  // COLOR_GRAYTEXT
        RGB(0, 0, 0),        // COLOR_BTNTEXT
        RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),        // COLOR_3DDKSHADOW
        RGB(223, 223, 223),  // COLOR_3DLIGHT
        RGB(0, 0, 0),        // COLOR_INFOTEXT
        RGB(255, 255, 225),  // COLOR_INFOBK
        RGB(180, 180, 180),  // 25
        RGB(0, 0, 255),      // COLOR_HOTLIGHT
        RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
        RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
        RGB(0, 0, 128),      // COLOR_MENUHILIGHT
        RGB(192, 192, 192),  // COLOR_MENUBAR
    };
    // An unknown index gives 0, which cannot be told from the black entries of the table.
    if (nIndex < 0 || nIndex >= int(std::size(table)))
        return 0;
    return table[nIndex];
}

CBrush* GetSysColorBrush(int nIndex)
{
    // Built once, at the first call, and kept for the whole process; the returned pointers belong
    // to this array. Its length of 31 has to match the table in GetSysColor.
    static CBrush* brushes = [] {
        auto* b = new CBrush[31];
        for (int i = 0; i < 31; ++i) {
            b[i].CreateSolidBrush(GetSysColor(i));
            // Set after creation, when SetData has already made each brush the owner of its data.
            // From then on IsStockObject reports TRUE for it.
            b[i].Data()->stock = true;
        }
        return b;
    }();
    if (nIndex < 0 || nIndex >= 31)
        return nullptr;
    return &brushes[nIndex];
}

// Answers with fixed values for one 1920 x 1080 screen, whatever display is attached. An index not
// listed returns 0.
int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: return 1920;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return 1080;
    // 1080 - 40 - 22 = 1018; the 22 equals the SM_CYCAPTION value below.
    case SM_CYFULLSCREEN: return 1080 - 40 - 22;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 22;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_CMONITORS: return 1;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Fonts and the application

CString GdiMapFaceName(LPCTSTR lpszFaceName)
{
    QString face = ToQ(lpszFaceName).trimmed();
    // A leading @ asks for the vertical form of a face on Windows. The same font serves both, so "
    // @SimSun" is looked up as "simsun".
    if (face.startsWith(u'@'))
        face.remove(0, 1);
    struct Entry {
        const char16_t* windows;
        const char* free;
    };
    // The keys must be in lower case, since the name is lowered before it is compared. A hit is
    // returned without checking that the substitute is installed.
    static const Entry table[] = {
        {u"arial", "Liberation Sans"},
        {u"helvetica", "Liberation Sans"},
        {u"arial unicode ms", "Liberation Sans"},
        {u"ms sans serif", "Liberation Sans"},
        {u"microsoft sans serif", "Liberation Sans"},
        {u"ms shell dlg", "Liberation Sans"},
        {u"ms shell dlg 2", "Liberation Sans"},
        {u"segoe ui", "Liberation Sans"},
        {u"calibri", "Liberation Sans"},
        {u"arial narrow", "Liberation Sans Narrow"},
        {u"times new roman", "Liberation Serif"},
        {u"times", "Liberation Serif"},
        {u"ms serif", "Liberation Serif"},
        {u"cambria", "Liberation Serif"},
        {u"georgia", "Liberation Serif"},
        {u"courier new", "Liberation Mono"},
        {u"courier", "Liberation Mono"},
        {u"consolas", "Liberation Mono"},
        {u"lucida console", "Liberation Mono"},
        {u"fixedsys", "Liberation Mono"},
        {u"terminal", "Liberation Mono"},
        {u"tahoma", "DejaVu Sans"},
        {u"verdana", "DejaVu Sans"},
        {u"system", "DejaVu Sans"},
        {u"simsun", "WenQuanYi Zen Hei"},
        {u"nsimsun", "WenQuanYi Zen Hei"},
        {u"simhei", "WenQuanYi Zen Hei"},
        {u"microsoft yahei", "WenQuanYi Zen Hei"},
        {u"microsoft yahei ui", "WenQuanYi Zen Hei"},
        {u"microsoft jhenghei", "WenQuanYi Zen Hei"},
        {u"mingliu", "WenQuanYi Zen Hei"},
        {u"pmingliu", "WenQuanYi Zen Hei"},
        {u"kaiti", "WenQuanYi Zen Hei"},
        {u"fangsong", "WenQuanYi Zen Hei"},
        {u"dfkai-sb", "WenQuanYi Zen Hei"},
        {u"ms gothic", "WenQuanYi Zen Hei"},
        {u"ms mincho", "WenQuanYi Zen Hei"},
        {u"\u5b8b\u4f53", "WenQuanYi Zen Hei"},            // SimSun
        {u"\u65b0\u5b8b\u4f53", "WenQuanYi Zen Hei"},      // NSimSun
        {u"\u9ed1\u4f53", "WenQuanYi Zen Hei"},            // SimHei
        {u"\u5fae\u8f6f\u96c5\u9ed1", "WenQuanYi Zen Hei"},  // Microsoft YaHei
        {u"\u6977\u4f53", "WenQuanYi Zen Hei"},            // KaiTi
        {u"\u4eff\u5b8b", "WenQuanYi Zen Hei"},            // FangSong
        {u"\u7d30\u660e\u9ad4", "WenQuanYi Zen Hei"},      // MingLiU
        {u"\u65b0\u7d30\u660e\u9ad4", "WenQuanYi Zen Hei"},  // PMingLiU
    };
    const QString lower = face.toLower();
    for (const Entry& e : table)
        if (lower == QString::fromUtf16(e.windows))
            return CString(e.free);
    if (face.isEmpty())
        return CString("DejaVu Sans");
    // Asking the font database goes through fontconfig each time: the answers are kept.
    static std::mutex mutex;
    static std::map<QString, bool> installed;
    {
        // The lock is released before the slow query. Two threads may then both ask for the same
        // face, which is harmless: emplace keeps the first answer.
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = installed.find(face); it != installed.end())
            return it->second ? FromQ(face) : CString("DejaVu Sans");
    }
    // The font database can be used only once a QGuiApplication exists.
    GdiEnsureApplication();
    const bool bInstalled = QFontDatabase::hasFamily(face);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Answers are kept for the life of the process, so a font installed later is not noticed
        // for a name already asked.
        installed.emplace(face, bInstalled);
    }
    return bInstalled ? FromQ(face) : CString("DejaVu Sans");
}

// Makes sure a Qt application object exists before images or fonts are used. It may be called any
// number of times and from several threads; the work is done once.
void GdiEnsureApplication()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A program that has its own application object keeps it, and nothing is changed.
        if (QCoreApplication::instance())
            return;
        // Qt reads this variable while the application is constructed, so it must be set before
        // that. The offscreen platform needs no display, and a value already set is respected.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv for as long as it lives, so they must
        // not be plain locals.
        static int argc = 1;
        static char name[] = "qv";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);  // lives for the process
    });
}
