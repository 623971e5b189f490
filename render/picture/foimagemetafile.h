#pragma once
// A vector picture: a Windows metafile (with or without the 22-byte placeable header) held as
// enhanced metafile bytes and played into the target rectangle at every draw.
#include "geometry.h"
#include "object.h"

#include <cstddef>
#include <memory>
#include <vector>

class CArchive;
class CDC;
class CFile;

// The placeable header as read from the file, little-endian, followed by 2 zero bytes.
struct FOPlaceableHeader {
    static constexpr DWORD nKey = 0x9AC6CDD7u;
    BYTE bytes[24] = {};

    DWORD Key() const;
    short Left() const;
    short Top() const;
    short Right() const;
    short Bottom() const;
    WORD UnitsPerInch() const;
};

class CFOImageMetaFile : public CObject {
    DECLARE_SERIAL(CFOImageMetaFile)
public:
    CFOImageMetaFile();
    ~CFOImageMetaFile() override;
    CFOImageMetaFile(const CFOImageMetaFile&) = delete;
    CFOImageMetaFile& operator=(const CFOImageMetaFile&) = delete;

    // FALSE when the file cannot be opened or read; a file that cannot be opened is shown to
    // the user through the shapes' message box.
    BOOL LoadFile(LPCTSTR lpszPath);
    // A .wmf file from its start; FALSE (picture kept) for a short file or a type other than
    // memory (1) or disk (2).
    BOOL ReadFromFile(CFile& file);
    // Screen pixels: from the placeable header when dwKey is its key, else the screen size.
    void ComputeDisplaySize(DWORD dwKey);
    void Draw(CDC* pDC, const CRect& rect, int nAlignment);
    BOOL IsEmpty() const { return m_emf.empty(); }
    // Takes enhanced metafile bytes (the header block stays); FALSE and the picture kept when
    // they do not pass FOIsEnhMetaFile.
    BOOL SetEnhMetaFileBits(std::vector<BYTE> bits);
    // An .emf file; FALSE (picture kept) when it cannot be read or is not an enhanced metafile.
    BOOL LoadEnhMetaFile(LPCTSTR lpszPath);
    // TRUE when the player can draw the picture held (parsed once).
    BOOL IsPlayable() const { return GetPlayer() != nullptr; }
    void Serialize(CArchive& ar) override;
    // Reads the stored form as Serialize does, but bits that are no enhanced metafile, read
    // whole, give FALSE with the picture kept; an archive that ends early still throws.
    BOOL ReadStored(CArchive& ar);

    // Modes 1-9: top/middle/bottom by left/centre/right, clipped to the rectangle; 10 stretch;
    // 11 fit keeping the aspect ratio, centred; others leave the rectangle.
    static CRect AlignRect(const CRect& rect, CSize size, int nMode);

    const FOPlaceableHeader& GetPlaceableHeader() const { return m_header; }
    const std::vector<BYTE>& GetEnhMetaFileBits() const { return m_emf; }
    int GetDisplayWidth() const { return m_nDisplayWidth; }
    int GetDisplayHeight() const { return m_nDisplayHeight; }

private:
    struct Player;
    Player* GetPlayer() const;
    BOOL ReadMetaFile(CFile& file, ULONGLONG metaStart, BOOL bPlaceable);

    FOPlaceableHeader m_header;
    std::vector<BYTE> m_emf;
    int m_nDisplayWidth = 0;
    int m_nDisplayHeight = 0;
    mutable std::unique_ptr<Player> m_player;  // parsed once per picture
};

// Windows metafile bytes (from the METAHEADER on) as enhanced metafile bytes. pHeader (may be
// null) gives the bounding box and units per inch. Supported records: window origin and extent,
// pens, brushes, fonts, object selection and deletion, background and fill modes, text colour,
// background colour and alignment, rectangles, rounded rectangles, ellipses, arcs, pies, chords,
// polygons, poly-polygons, polylines, move-to, line-to and text (code page 1252); others are
// skipped (the objects they create still take their slots). FALSE when the records run past the
// bytes given.
BOOL FOWinMetaFileToEnh(const BYTE* pData, std::size_t nSize, const FOPlaceableHeader* pHeader,
                        std::vector<BYTE>& emf);
// TRUE when the bytes start with an enhanced metafile header whose byte count lies within
// nSize and whose records, walked to that count, are each at least 8 bytes, a multiple of 4
// and within it.
BOOL FOIsEnhMetaFile(const BYTE* pData, std::size_t nSize);
// Plays enhanced metafile bytes into the logical rectangle; FALSE when they cannot be played.
BOOL FOPlayEnhMetaFile(CDC* pDC, const std::vector<BYTE>& emf, const CRect& rect);
// The picture's pixel size on the screen from the header's frame (0.01 mm).
BOOL FOGetEnhMetafilePixelSize(const std::vector<BYTE>& emf, CSize& size);
