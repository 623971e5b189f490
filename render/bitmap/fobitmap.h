#pragma once
// The drawing kit's device-independent bitmap: the pixels of one picture in DIB layout (rows
// bottom-up, 4-byte aligned), with the 40-byte information header and the colour table beside
// them. Its archive form is a complete BMP file image.
#include "object.h"

#include <cstddef>
#include <memory>
#include <vector>

class CArchive;
class CBitmap;
class CDC;
class CFile;
class CString;
struct BITMAPINFO;
struct BITMAPINFOHEADER;
struct RGBQUAD;

// One entry of the logical palette built from the colour table.
struct FOPaletteEntry {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

class CFOBitmap : public CObject {
    DECLARE_SERIAL(CFOBitmap)
public:
    CFOBitmap();
    ~CFOBitmap() override;
    CFOBitmap(const CFOBitmap&) = delete;
    CFOBitmap& operator=(const CFOBitmap&) = delete;

    // Largest pixel block any bitmap holds; bigger images are refused.
    static constexpr std::size_t nMaxPixelBytes = std::size_t(256) << 20;

    // Row sizes in bytes for a depth and width (0 when the row would not fit in 32 bits).
    static std::size_t AlignedRowSize(int nBits, DWORD nWidth);
    static std::size_t PackedRowSize(int nBits, DWORD nWidth);

    // Content
    // An empty image of the size; with bRoundBits the depth becomes 1, 4, 8 or 24. The colour
    // table is zeroed; the caller fills rows and table and calls CompleteImage.
    BOOL Create(DWORD nWidth, DWORD nHeight, int nBits, BOOL bRoundBits = TRUE);
    void Clear();
    BOOL CopyFrom(const CFOBitmap& other);
    BOOL TakeOver(CFOBitmap& other);
    BOOL IsEmpty() const { return m_bits.empty() || m_info.empty() || !m_nWidth || !m_nHeight; }

    DWORD GetWidth() const { return m_nWidth; }
    DWORD GetHeight() const { return m_nHeight; }
    int GetBitCount() const;
    // 2, 16 or 256 by the header's depth, else 0.
    int GetPaletteSize() const;
    // width x height x bits / 8, without row padding.
    DWORD GetBitsSize() const;
    // The size at 96 dots per inch from the resolution in pixels per metre.
    int GetDisplayWidth() const;
    int GetDisplayHeight() const;
    LONG GetXResolution() const { return m_nXRes; }
    LONG GetYResolution() const { return m_nYRes; }
    void SetResolution(LONG nXRes, LONG nYRes) { m_nXRes = nXRes, m_nYRes = nYRes; }

    // The pixel block (null when empty) and its allocated size, the info block (header and
    // colour table; null when empty) and the colour table of images up to 8 bits.
    BYTE* GetBits() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const BYTE* GetBits() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    std::size_t GetBitsAllocated() const { return m_bits.size(); }
    BITMAPINFO* GetBitmapInfo();
    const BITMAPINFO* GetBitmapInfo() const;
    BITMAPINFOHEADER* GetInfoHeader();
    const BITMAPINFOHEADER* GetInfoHeader() const;
    RGBQUAD* GetColorTable();
    const RGBQUAD* GetColorTable() const;
    // The logical palette; empty for images without a colour table.
    const std::vector<FOPaletteEntry>& GetPalette() const { return m_palette; }
    BOOL HasPalette() const { return !m_palette.empty(); }
    BOOL IsAligned() const { return m_bAligned; }
    BOOL IsHalftone() const { return m_bHalftone; }

    // Decoder side
    // Row addresses, top row first (entry i is the row i rows below the top).
    void GetRowPointers(std::vector<BYTE*>& rows);
    BOOL AlignRows();
    BOOL PackRows();
    BOOL CompleteImage();
    virtual BOOL UpdateImageInfo();
    virtual BOOL CreateImagePalette();

    // Files and archives
    // BMP files; ".emf" and ".wmf" go to LoadMetaFile. A failed load keeps the picture held.
    virtual BOOL LoadImageFile(LPCTSTR lpszPath);
    // A BMP image from the file's current position.
    virtual BOOL ReadBMP(CFile& file);
    virtual BOOL SaveBMPFile(LPCTSTR lpszPath);
    // A baseline JPEG file at quality 80.
    BOOL SaveJPEGFile(LPCTSTR lpszPath);
    // An enhanced metafile, or a Windows metafile with the placeable header, drawn on white at
    // its screen pixel size. FALSE (picture kept) for other files.
    virtual BOOL LoadMetaFile(LPCTSTR lpszPath);
    // The archive form: a complete BMP file image. Loading a record that is not a valid BMP
    // image throws CArchiveException and keeps the picture held.
    void Serialize(CArchive& ar) override;
    // The archive form alone in a file of its own.
    virtual BOOL SaveToFile(LPCTSTR lpszPath);
    virtual BOOL LoadFromFile(LPCTSTR lpszPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // The BMP file image in memory (what SaveBMPFile and the archive form write).
    BOOL GetBMPBytes(std::vector<BYTE>& bytes);
    // Reads a BMP file image from memory; FALSE (picture kept) when it is not a valid one.
    // bUseResolution takes the header's resolution (the archive form) instead of none.
    BOOL SetBMPBytes(const BYTE* pData, std::size_t nSize, BOOL bUseResolution = TRUE);

    // Device contexts
    BOOL CreateFromHBitmap(CDC* pDC, CBitmap* pBitmap);
    // A new device bitmap compatible with the DC holding the image; the caller deletes it.
    CBitmap* CreateDDB(CDC* pDC);
    // Scan lines drawn.
    virtual int DrawStretched(CDC* pDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                              int nSrcWidth, int nSrcHeight, DWORD dwRop);
    // Asks the visual proxy to draw the source rectangle into (x, y, x + width, y + height),
    // opaque, turned upside down when the DC's y axis points up.
    virtual void DrawThroughProxy(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth,
                                  int nSrcHeight);

    // Pixels (x from the left, y counted from the first row in memory: the bottom row); a
    // 16-bit pixel holds 5 bits each of red, green and blue.
    BYTE GetPixelIndex(long x, long y) const;
    void SetPixelIndex(long x, long y, BYTE index);
    COLORREF GetPixelColor(long x, long y) const;
    void SetPixelColor(long x, long y, COLORREF color);
    BYTE FindNearestColor(COLORREF color) const;

    // Transforms
    BOOL ConvertTo24Bit();
    BOOL AdjustColors(short nBright, short nContrast, short nRed, short nGreen, short nBlue, double dGamma,
                      BOOL bInvert = FALSE);
    // 1 mirrors horizontally, 2 flips vertically.
    BOOL Flip(int nFlags);
    BOOL MirrorHorizontal();
    BOOL FlipVertical();
    BOOL RotateQuarter(BOOL bClockwise);
    // Angle in tenths of a degree; uncovered pixels get the background colour (for 8-bit images
    // a colour index in its low byte).
    BOOL Rotate(int nAngle, const COLORREF& crBackground);

protected:
    void FreeAll();
    void ResetMembers();
    // Frees the blocks and palette and zeroes the size values and flags.
    void ResetImage();
    std::size_t RowSize() const { return AlignedRowSize(m_nBits, m_nWidth); }
    // Opens the current file object on the path.
    CFile* OpenFile(LPCTSTR lpszPath, UINT nFlags);
    // Takes a BMP image from memory; bUseResolution as in SetBMPBytes. Throws nothing.
    BOOL ParseBMP(const BYTE* pHeader, const BYTE* pInfo, std::size_t nInfo, const BYTE* pBits, std::size_t nBits,
                  BOOL bUseResolution);
    // Replaces the pixel block by one of the image's size (rows in DIB layout).
    void ReplacePixels(std::vector<BYTE>&& bits, DWORD nWidth, DWORD nHeight);

    std::vector<BYTE> m_bits;  // pixel block
    std::vector<BYTE> m_info;  // header and colour table
    std::vector<FOPaletteEntry> m_palette;
    LONG m_nXRes = 0;
    LONG m_nYRes = 0;
    BOOL m_bHalftone = FALSE;
    int m_nBits = 0;
    DWORD m_nWidth = 0;
    DWORD m_nHeight = 0;
    int m_nScreenBits = 0;
    BOOL m_bAligned = FALSE;
    WORD m_nColors = 0;
    WORD m_nScreenColors = 0;
    WORD m_nScreenPlanes = 1;
    std::unique_ptr<CFile> m_pFile;  // current file object
};

// A new info block: the 40-byte header of the image followed by a zeroed colour table of
// 2^bits entries for depths up to 8.
std::vector<BYTE> FOAllocBitmapInfo(int nBits, DWORD nWidth, DWORD nHeight, DWORD nCompression = 0);
