#pragma once
// Device contexts: the drawing surface of shapes, pages, previews and print jobs.
//
// Coordinates are logical units mapped to device pixels with the DC's mapping mode in
// integer arithmetic (MulDiv rounding). Rectangles exclude their right and bottom edges.
#include "cstring.h"
#include "gdiobj.h"
#include "gditypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QImage;
class QPainter;
class QPaintDevice;

namespace gdi {
struct DCImpl;
struct PrinterStream;
}

// The public part of a printer's device mode, in the platform's wide-character layout.
struct DEVMODE {
    char16_t dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;  // tenths of a millimetre
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    char16_t dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
constexpr DWORD DM_ORIENTATION = 0x1;
constexpr DWORD DM_PAPERSIZE = 0x2;
constexpr DWORD DM_PAPERLENGTH = 0x4;
constexpr DWORD DM_PAPERWIDTH = 0x8;
constexpr DWORD DM_COPIES = 0x100;
constexpr DWORD DM_DEFAULTSOURCE = 0x200;
constexpr DWORD DM_DUPLEX = 0x1000;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMDUP_SIMPLEX = 1;
constexpr short DMDUP_VERTICAL = 2;    // long edge
constexpr short DMDUP_HORIZONTAL = 3;  // short edge
constexpr short DMPAPER_USER = 256;
// Escapes: QUERYESCSUPPORT takes the escape number (an int) and answers 1 when supported; the
// pass-through ones take a 16-bit little-endian byte count followed by the bytes.
constexpr int QUERYESCSUPPORT = 8;
constexpr int PASSTHROUGH = 19;
constexpr int POSTSCRIPT_PASSTHROUGH = 4115;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory DC drawing into the bitmap selected into it; pDC (may be null) gives the
    // resolution (96 dpi without one). It starts with a 1x1 monochrome bitmap.
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    HANDLE GetSafeHdc() const;

    // The attribute DC answers queries (text measuring, metrics, device capabilities,
    // mapping); the output DC is drawn on. Both are this DC unless another is set: a print
    // preview draws on the screen while it measures on the printer.
    void SetAttribDC(CDC* pDC);
    void ReleaseAttribDC() { SetAttribDC(nullptr); }
    CDC* GetAttribDC();
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL m_bPrinting = FALSE;

    int GetDeviceCaps(int nIndex) const;

    // State stack: pen, brush, font, bitmap, clip region, background mode and colour, text
    // colour and alignment, ROP2, mapping, brush origin, fill mode, current position.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Objects
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    int SelectObject(CRgn* pRgn);
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen();
    CBrush* GetCurrentBrush();
    CFont* GetCurrentFont();
    CBitmap* GetCurrentBitmap();

    // Attributes
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    UINT SetTextAlign(UINT nFlags);
    UINT GetTextAlign() const;
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int nStretchMode);
    int GetStretchBltMode() const;
    int SetArcDirection(int nArcDirection);
    int GetArcDirection() const;
    int SetTextCharacterExtra(int nCharExtra);
    int GetTextCharacterExtra() const;
    // The extra width (logical units) spread over the given number of blanks of each text
    // written or measured afterwards; a count of 0 or less switches it off.
    BOOL SetTextJustification(int nBreakExtra, int nBreakCount);
    // Brush origin in device units.
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point);
    CPoint GetBrushOrg() const;
    COLORREF SetDCPenColor(COLORREF crColor);
    COLORREF SetDCBrushColor(COLORREF crColor);
    COLORREF GetDCPenColor() const;
    COLORREF GetDCBrushColor() const;
    COLORREF GetNearestColor(COLORREF crColor) const;

    // Mapping
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point);
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size);
    CSize GetWindowExt() const;
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point);
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size);
    CSize GetViewportExt() const;
    CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(LPSIZE lpSize) const;
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(LPSIZE lpSize) const;
    void LPtoHIMETRIC(LPSIZE lpSize) const;
    void HIMETRICtoLP(LPSIZE lpSize) const;
    void DPtoHIMETRIC(LPSIZE lpSize) const;
    void HIMETRICtoDP(LPSIZE lpSize) const;

    // Clipping (regions are in device units, rectangles in logical units)
    int GetClipBox(LPRECT lpRect) const;
    int SelectClipRgn(CRgn* pRgn);
    int SelectClipRgn(CRgn* pRgn, int nMode);
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT lpRect);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect);
    int OffsetClipRgn(int x, int y);
    int OffsetClipRgn(SIZE size);
    // 1 and a copy in pRgn when a clip region is set, 0 when there is none.
    int GetClipRgn(CRgn* pRgn) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT point) const;
    BOOL RectVisible(LPCRECT lpRect) const;
    BOOL SelectClipPath(int nMode);

    // Lines and curves
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point);
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point);
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    BOOL ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL ArcTo(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    BOOL Polyline(const POINT* lpPoints, int nCount);
    BOOL PolylineTo(const POINT* lpPoints, int nCount);
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount);
    BOOL PolyBezier(const POINT* lpPoints, int nCount);
    BOOL PolyBezierTo(const POINT* lpPoints, int nCount);
    BOOL PolyDraw(const POINT* lpPoints, const BYTE* lpTypes, int nCount);

    // Filled shapes (outline with the pen, interior with the brush)
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect);
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL RoundRect(LPCRECT lpRect, POINT point);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Chord(LPCRECT lpRect, POINT ptStart, POINT ptEnd);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount);

    // Rectangles and regions filled without the pen
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void InvertRect(LPCRECT lpRect);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void DrawFocusRect(LPCRECT lpRect);
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    BOOL InvertRgn(CRgn* pRgn);
    BOOL PaintRgn(CRgn* pRgn);

    // Pixels
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(POINT point, COLORREF crColor);
    BOOL SetPixelV(int x, int y, COLORREF crColor);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT point) const;

    // Block transfers with ternary raster operations (exact on image DCs; SRCCOPY-like on
    // vector devices).
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT clrTransparent);
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
    // Device-independent bits to the DC; returns the number of scan lines drawn.
    int StretchDIBits(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc, int nSrcWidth,
                      int nSrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD dwRop);
    int SetDIBitsToDevice(int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT uStartScan,
                          UINT cScanLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT fuColorUse);

    // Paths (device units inside)
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL StrokePath();
    BOOL FillPath();
    BOOL StrokeAndFillPath();
    BOOL FlattenPath();
    BOOL WidenPath();
    // Points (logical) and PT_ types of the closed path; with nCount 0 the number of points.
    int GetPath(LPPOINT lpPoints, LPBYTE lpTypes, int nCount) const;

    // Text
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    BOOL TextOut(int x, int y, const CString& str);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, const INT* lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths);
    // Returns the text height; with DT_VCENTER or DT_BOTTOM the offset from the top of the
    // rectangle to the bottom of the text. DT_CALCRECT only measures, into lpRect.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const;
    BOOL GetTextExtentPoint32(LPCTSTR lpszString, int nCount, LPSIZE lpSize) const;
    // How many characters fit in nMaxExtent (logical units) and their cumulative extents.
    BOOL GetTextExtentExPoint(LPCTSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                              LPSIZE lpSize) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const;
    int GetTextFace(CString& rString) const;
    int GetTextFace(int nCount, LPTSTR lpszFacename) const;
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;
    // Per character: A the space before its ink, B the ink width, C the space after it
    // (A + B + C is the advance); measured on the attribute DC.
    BOOL GetCharABCWidths(UINT nFirstChar, UINT nLastChar, ABC* lpabc) const;
    BOOL GetOutputCharABCWidths(UINT nFirstChar, UINT nLastChar, ABC* lpabc) const;
    BOOL GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const;

    // Documents and pages (PDF and printer DCs; no-ops that succeed elsewhere)
    virtual int StartDoc(LPCTSTR lpszDocName);
    virtual int StartDoc(const DOCINFO* lpDocInfo);
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    virtual int AbortDoc();
    // Printer escapes and device-mode changes: printer DCs answer them; elsewhere Escape gives 0
    // (not supported) and ResetDC FALSE.
    virtual int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData);
    virtual BOOL ResetDC(const DEVMODE* lpDevMode);

    // Bounds accumulation in device units: DCB_ENABLE / DCB_DISABLE start and stop it,
    // DCB_RESET empties it, DCB_ACCUMULATE adds lpRect. GetBoundsRect answers DCB_SET or
    // DCB_RESET (nothing drawn) and empties the rectangle with DCB_RESET.
    UINT SetBoundsRect(LPCRECT lpRect, UINT flags);
    UINT GetBoundsRect(LPRECT lpRect, UINT flags);

    // Qt interop. The painter draws in device pixels with no transform; the image is the
    // selected bitmap's (memory and image DCs), null on vector devices.
    QPainter* GetPainter();
    QImage* GetImage();
    BOOL IsRasterDevice() const;
    // Finishes pending drawing so the image can be read or changed directly.
    void Flush();

    gdi::DCImpl* Impl() const { return m_impl.get(); }

protected:
    // Call log of recording DCs: "Name(arg,arg,...)" in logical units.
    void EnableRecording();
    std::vector<CString>* Log() const;

    std::unique_ptr<gdi::DCImpl> m_impl;
    CDC* m_pAttribDC = nullptr;

    friend struct gdi::DCImpl;
};

// A DC on an image of its own: the memory DC of a given size and resolution, and the
// stand-in for screen and client DCs.
class CImageDC : public CDC {
    DECLARE_DYNAMIC(CImageDC)
public:
    // crFill CLR_INVALID: not filled (the pixels undefined), for a caller that paints every
    // pixel itself.
    CImageDC(int nWidth, int nHeight, int nDpi = 96, COLORREF crFill = RGB(255, 255, 255));
    // A DC that draws into the image handed over, its pixels left as they are (32-bit images
    // only); the DC is then the pixels' only owner. crFilled: the colour every pixel holds
    // already (a fill in it then writes nothing), or CLR_INVALID.
    explicit CImageDC(QImage image, int nDpi = 96, COLORREF crFilled = CLR_INVALID);
    CBitmap& GetBitmap() { return m_bitmap; }

private:
    CBitmap m_bitmap;
};

// A DC that writes a PDF file through QPdfWriter; IsPrinting() is TRUE.
class CPdfDC : public CDC {
    DECLARE_DYNAMIC(CPdfDC)
public:
    CPdfDC();
    ~CPdfDC() override;
    // Paper size in tenths of a millimetre; the device resolution in dots per inch.
    BOOL Create(LPCTSTR lpszFileName, int nPaperWidth, int nPaperHeight, int nDpi = 600);
    // Paper of the pages started after this call.
    void SetPaperSize(int nPaperWidth, int nPaperHeight);
    int StartDoc(LPCTSTR lpszDocName) override;
    int StartDoc(const DOCINFO* lpDocInfo) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
};

// A PostScript feature of a printer: a tray (id as in dmDefaultSource) or a duplex mode (id a
// DMDUP_ value), its keyword and the printer's code for it.
struct PrinterFeatureCode {
    int nId = 0;
    CString strKeyword;
    std::string code;
};

// What a streamed job needs to know of its printer.
struct PrinterStreamSetup {
    BOOL bPostScript = FALSE;  // DSC PostScript, else PDF
    int nPaperWidth = 2100;    // tenths of a millimetre
    int nPaperHeight = 2970;
    int nDpi = 300;
    std::vector<PrinterFeatureCode> trays;
    std::vector<PrinterFeatureCode> duplexModes;
};

// A DC on a CUPS printer through QPrinter (or a PDF file when an output file is named), or a
// streamed job: each page's bytes go to the job as the page ends (OpenJob is called once the
// first page is complete, so a job cancelled on its first page never reaches the spooler).
class CPrinterDC : public CDC {
    DECLARE_DYNAMIC(CPrinterDC)
public:
    CPrinterDC();
    ~CPrinterDC() override;
    BOOL Create(LPCTSTR lpszPrinterName, int nPaperWidth, int nPaperHeight, int nDpi = 600,
                LPCTSTR lpszOutputFile = nullptr, int nCopies = 1);
    BOOL CreateStream(const PrinterStreamSetup& setup);
    BOOL IsStreaming() const { return m_pStream != nullptr; }
    BOOL IsPostScript() const;
    int StartDoc(LPCTSTR lpszDocName) override;
    int StartDoc(const DOCINFO* lpDocInfo) override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    int AbortDoc() override;
    // QUERYESCSUPPORT, and on PostScript streams PASSTHROUGH and POSTSCRIPT_PASSTHROUGH: the
    // bytes go into the setup of the page when no drawing precedes them on it (of the next page
    // between pages), else where the drawing stands.
    int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData) override;
    // Paper (code or custom size), orientation and tray of the pages started afterwards, the
    // duplex mode of a document not yet started. FALSE during a page.
    BOOL ResetDC(const DEVMODE* lpDevMode) override;
    // The tray (dmDefaultSource, -1 none) and duplex mode the next page and document get.
    int GetTray() const;
    int GetDuplex() const;
    // The sheet of the pages started afterwards, in tenths of a millimetre, turned for landscape.
    CSize GetPaperSize() const;

protected:
    // The spooler end of a streamed job.
    virtual BOOL OpenJob(const CString& strTitle, int nDuplex, BOOL bPostScript);
    virtual BOOL WriteJob(const char* pData, std::size_t nSize);
    virtual BOOL FinishJob();
    virtual void CancelJob();

private:
    bool StreamBytes(const char* pData, std::size_t nSize);
    bool CommitStream();
    std::unique_ptr<gdi::PrinterStream> m_pStream;
};

// An image DC that also logs every call, for tests.
class CRecordingDC : public CImageDC {
    DECLARE_DYNAMIC(CRecordingDC)
public:
    CRecordingDC(int nWidth = 200, int nHeight = 200, int nDpi = 96);
    const std::vector<CString>& GetCalls() const { return *Log(); }
    void ClearCalls() { Log()->clear(); }
    // Each TextOut entry also names the font's escapement, the text colour and the alignment:
    // "TextOut(x,y,\"s\") esc=E color=RRGGBB align=A".
    // ExtTextOut entries add the font height: "... align=A height=H".
    void SetLogTextState(BOOL bLog);
};

// Win32-style helpers that take the DC.
int GetDIBits(CDC* pDC, CBitmap* pBitmap, UINT uStartScan, UINT cScanLines, LPVOID lpvBits, BITMAPINFO* lpbi,
              UINT uUsage);
int SetDIBits(CDC* pDC, CBitmap* pBitmap, UINT uStartScan, UINT cScanLines, const void* lpvBits,
              const BITMAPINFO* lpbi, UINT fuColorUse);
BOOL GdiFlush();
