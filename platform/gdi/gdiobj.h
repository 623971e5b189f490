#pragma once
// Drawing objects: pens, brushes, fonts, regions and bitmaps, selected into a CDC.
#include "gditypes.h"
#include "cstring.h"
#include "object.h"

#include <cstddef>
#include <memory>

class CDC;
class CBitmap;
class QImage;

namespace gdi {
struct ObjectData;
}

// Base of every drawing object. The object's description is shared with the device
// contexts it is selected into, so destroying a selected object never leaves a DC with a
// dangling object.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject();
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Non-null while the object holds a created object (the handle of the interface).
    HANDLE GetSafeHandle() const;
    BOOL DeleteObject();
    // Copies the object's description (LOGPEN, EXTLOGPEN, LOGBRUSH, LOGFONT, BITMAP or
    // DIBSECTION) into the buffer; returns the bytes written, or the bytes needed when the
    // buffer is null; 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const;
    // OBJ_PEN, OBJ_EXTPEN, OBJ_BRUSH, OBJ_FONT, OBJ_REGION, OBJ_BITMAP; 0 when empty.
    UINT GetObjectType() const;
    // Makes this object share a process-wide stock object (WHITE_BRUSH ... DC_PEN).
    BOOL CreateStockObject(int nIndex);
    BOOL UnrealizeObject() { return GetSafeHandle() != nullptr; }
    BOOL IsStockObject() const;

    // Internal: the shared description.
    const std::shared_ptr<gdi::ObjectData>& Data() const { return m_data; }
    void SetData(std::shared_ptr<gdi::ObjectData> data);

protected:
    std::shared_ptr<gdi::ObjectData> m_data;
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);

    // Styles PS_SOLID ... PS_INSIDEFRAME; width in logical units, 0 for one device pixel.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    // The extended pen: PS_COSMETIC or PS_GEOMETRIC with caps, joins and PS_USERSTYLE dashes
    // (in logical units for geometric pens, device pixels for cosmetic ones).
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                   const DWORD* lpStyle = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const;
    int GetExtLogPen(EXTLOGPEN* pLogPen) const;
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);
    CBrush(int nIndex, COLORREF crColor);
    explicit CBrush(CBitmap* pBitmap);

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    // A brush of the bitmap's pixels; an 8x8 monochrome bitmap draws its clear bits in the
    // DC's text colour and its set bits in the background colour.
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // A packed DIB (BITMAPINFO followed by the bits).
    BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage);
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) const;
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // Size in tenths of a point, converted with the DC's mapping (the screen's 96 dpi without one).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() = default;
    // Regions are sets of device pixels; right and bottom edges are excluded.
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect);
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode);
    BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    // The DC's closed path (in device units); the path is discarded.
    BOOL CreateFromPath(CDC* pDC);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    void SetRectRgn(LPCRECT lpRect);
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY; NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    BOOL EqualRgn(const CRgn* pRgn) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT point);
    int GetRgnBox(LPRECT lpRect) const;
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT point) const;
    BOOL RectInRegion(LPCRECT lpRect) const;
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;
    // Device-dependent bitmap: 1 bit per pixel is monochrome, anything else 32-bit colour.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(const BITMAP* lpBitmap);
    // Same format as the bitmap selected into the DC (a new memory DC holds a 1x1
    // monochrome bitmap, as the interface does); colour for image, PDF and printer DCs.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) { return CreateCompatibleBitmap(pDC, nWidth, nHeight); }
    // A DIB section of 1, 4, 8, 24 or 32 bits; *ppvBits receives the pixel memory in DIB
    // layout (bottom-up unless the height is negative), which drawing updates directly.
    BOOL CreateDIBSection(CDC* pDC, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits);
    // A bitmap registered by id or name with GdiRegisterBitmapResource.
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return LoadBitmap(nIDBitmap); }

    int GetBitmap(BITMAP* pBitMap) const;
    CSize GetBitmapDimension() const;
    CSize SetBitmapDimension(int nWidth, int nHeight);
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
    BOOL IsMonochrome() const;

    // Qt interop for image outputs and windows: the pixels (Format_RGB32 or Format_ARGB32).
    QImage* GetImage();
    const QImage* GetImage() const;
    BOOL CreateFromImage(const QImage& image);
};

// A bitmap resource for LoadBitmap: encoded picture bytes (BMP, PNG, ...); FALSE when they
// cannot be decoded.
BOOL GdiRegisterBitmapResource(UINT nID, const void* pData, std::size_t nSize);
BOOL GdiRegisterBitmapResource(LPCTSTR lpszName, const void* pData, std::size_t nSize);
// The same for a picture drawn by code; FALSE for an empty one.
BOOL GdiRegisterBitmapResource(UINT nID, const QImage& image);

// Process-wide stock objects; never deleted.
CGdiObject* GetStockObject(int nIndex);

// Fixed classic system colours and metrics: output never depends on the desktop theme.
COLORREF GetSysColor(int nIndex);
CBrush* GetSysColorBrush(int nIndex);
int GetSystemMetrics(int nIndex);

// The installed free font that stands in for a Windows face name ("Liberation Sans" for
// "Arial"); a leading "@" of vertical faces is dropped.
CString GdiMapFaceName(LPCTSTR lpszFaceName);

// Creates the QGuiApplication (offscreen platform unless one is chosen) that Qt needs for
// fonts and images; does nothing when an application exists.
void GdiEnsureApplication();
