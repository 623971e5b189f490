#pragma once
// The printer choice a page keeps: a page-setup record with its two printer memory blocks, the
// printer's settings (device mode) and its driver, device and port names (device names).
#include "geometry.h"

#include "cstring.h"

#include <vector>

class QPageSize;

// A movable memory block of the printer settings; the page owns the ones it holds and hands
// out copies only.
class FOPrinterBlock {
public:
    FOPrinterBlock() = default;
    explicit FOPrinterBlock(std::vector<BYTE> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<BYTE>& GetBytes() const { return m_bytes; }
    std::vector<BYTE>& GetBytes() { return m_bytes; }
    std::size_t GetSize() const { return m_bytes.size(); }

private:
    std::vector<BYTE> m_bytes;
};

// Field bits of the device mode.
constexpr DWORD FO_DM_ORIENTATION = 0x1;
constexpr DWORD FO_DM_PAPERSIZE = 0x2;
constexpr DWORD FO_DM_PAPERLENGTH = 0x4;
constexpr DWORD FO_DM_PAPERWIDTH = 0x8;
constexpr DWORD FO_DM_COPIES = 0x100;
constexpr DWORD FO_DM_DEFAULTSOURCE = 0x200;
constexpr DWORD FO_DM_DUPLEX = 0x1000;
constexpr short FO_DMPAPER_USER = 256;
constexpr short FO_DMORIENT_PORTRAIT = 1;
constexpr short FO_DMORIENT_LANDSCAPE = 2;
constexpr short FO_DMDUP_SIMPLEX = 1;

// Typed access to a device-mode block in the platform's wide-character layout. The block keeps
// every byte it was given (public part and driver part, whatever their sizes); a field that
// lies beyond the block reads as 0 and is not written.
class FODevMode {
public:
    // Public part of the layout, in bytes.
    static constexpr std::size_t kPublicSize = 220;
    static constexpr std::size_t kFieldsOffset = 72;

    explicit FODevMode(FOPrinterBlock* pBlock) : m_pBlock(pBlock) {}
    // A zeroed block of the public size with the device name, the size and the version set.
    static FOPrinterBlock* Create(const CString& strDevice);

    BOOL IsValid() const { return m_pBlock && m_pBlock->GetSize() >= kFieldsOffset + 4; }
    CString GetDeviceName() const;
    DWORD GetFields() const;
    void SetFields(DWORD dwFields);
    short GetOrientation() const { return GetShort(76); }
    short GetPaperSize() const { return GetShort(78); }
    short GetPaperLength() const { return GetShort(80); }
    short GetPaperWidth() const { return GetShort(82); }
    short GetCopies() const { return GetShort(86); }
    short GetDefaultSource() const { return GetShort(88); }
    short GetDuplex() const { return GetShort(94); }
    // Each setter marks its field valid and keeps the other field bits.
    void SetOrientation(short n) { SetShort(76, n, FO_DM_ORIENTATION); }
    void SetPaperSize(short n) { SetShort(78, n, FO_DM_PAPERSIZE); }
    void SetPaperLength(short n) { SetShort(80, n, FO_DM_PAPERLENGTH); }
    void SetPaperWidth(short n) { SetShort(82, n, FO_DM_PAPERWIDTH); }
    void SetCopies(short n) { SetShort(86, n, FO_DM_COPIES); }
    void SetDefaultSource(short n) { SetShort(88, n, FO_DM_DEFAULTSOURCE); }
    void SetDuplex(short n) { SetShort(94, n, FO_DM_DUPLEX); }

    short GetShort(std::size_t nOffset) const;
    void SetShort(std::size_t nOffset, short nValue, DWORD dwFieldBit);

private:
    FOPrinterBlock* m_pBlock;
};

// The driver, device and port names block: four 16-bit character offsets, then the names.
class FODevNames {
public:
    explicit FODevNames(const FOPrinterBlock* pBlock) : m_pBlock(pBlock) {}
    static FOPrinterBlock* Create(const CString& strDriver, const CString& strDevice, const CString& strOutput);
    // The name at the offset of slot 0 (driver), 1 (device) or 2 (output); empty when the
    // block is missing or the offset lies outside it.
    CString GetName(int nSlot) const;

private:
    const FOPrinterBlock* m_pBlock;
};

// A paper code with its size; unit is FO_PSD_INTHOUSANDTHSOFINCHES or
// FO_PSD_INHUNDREDTHSOFMILLIMETERS.
struct FOPaperEntry {
    short nCode;
    int nWidth;
    int nHeight;
    DWORD nUnit;
};
// The table entry of the code, or null for an unknown code.
const FOPaperEntry* FOFindPaper(int nCode);
// The paper of a code as a Qt page size (portrait); a custom size in millimetres for codes
// Qt has no name for, an invalid size for an unknown code.
QPageSize FOPaperCodeToPageSize(int nCode);
// The paper size of a device mode (measures in the unit it answers): the custom length and
// width when both are valid, else the paper code; orientation 2 swaps width and height.
BOOL FOPaperSizeFromDevMode(const FOPrinterBlock* pDevMode, DWORD& nUnit, POINT& size);

// A new block with the same bytes, or null for null.
FOPrinterBlock* FOCopyPrinterBlock(const FOPrinterBlock* pBlock);
// Frees the block and nulls the pointer.
void FOFreePrinterBlock(FOPrinterBlock*& pBlock);
// The value -1 a device-mode handle may hold in place of a block.
bool FOIsPlaceholderBlock(const FOPrinterBlock* pBlock);

// Flag bits of the page-setup record.
constexpr DWORD FO_PSD_MINMARGINS = 0x1;
constexpr DWORD FO_PSD_MARGINS = 0x2;
constexpr DWORD FO_PSD_INTHOUSANDTHSOFINCHES = 0x4;
constexpr DWORD FO_PSD_INHUNDREDTHSOFMILLIMETERS = 0x8;

// The page-setup record in the layout of the platform's page-setup dialog record.
struct FOPageSetupRecord {
    DWORD lStructSize = 0;
    void* hwndOwner = nullptr;
    FOPrinterBlock* hDevMode = nullptr;
    FOPrinterBlock* hDevNames = nullptr;
    DWORD Flags = 0;
    POINT ptPaperSize{0, 0};
    RECT rtMinMargin{0, 0, 0, 0};
    RECT rtMargin{0, 0, 0, 0};
    void* hInstance = nullptr;
    LPARAM lCustData = 0;
    void* lpfnPageSetupHook = nullptr;
    void* lpfnPagePaintHook = nullptr;
    const TCHAR* lpPageSetupTemplateName = nullptr;
    void* hPageSetupTemplate = nullptr;

    // The size the platform's record has.
    static constexpr DWORD kStructSize = 84;
};

// A measure of the page-setup record from one unit flag into another (8 hundredths of a
// millimetre, else thousandths of an inch), truncated toward zero.
int ConvertPageSetupMeasure(int nValue, DWORD nFrom, DWORD nTo);

// What a printer context answers about its device, in device pixels.
struct FOPrinterCaps {
    int nLogPixelsX = 0;
    int nLogPixelsY = 0;
    int nPhysicalWidth = 0;
    int nPhysicalHeight = 0;
    int nPhysicalOffsetX = 0;
    int nPhysicalOffsetY = 0;
    int nHorzRes = 0;
    int nVertRes = 0;
};

// The application's printer as pages see it. The print subsystem installs its own; this one
// keeps the printer it was given and answers for a printer from the settings blocks alone: the
// paper of the device mode (a letter sheet without one) at 600 dpi, all of it printable.
class FOAppPrinter {
public:
    FOAppPrinter() = default;
    virtual ~FOAppPrinter();
    FOAppPrinter(const FOAppPrinter&) = delete;
    FOAppPrinter& operator=(const FOAppPrinter&) = delete;

    // Copies of the default printer's blocks for the caller; FALSE, both null, without one.
    virtual BOOL GetPrinterDeviceDefaults(FOPrinterBlock*& pDevNames, FOPrinterBlock*& pDevMode);
    // The blocks become the application's printer (it owns them); the former ones are freed.
    virtual void SelectPrinter(FOPrinterBlock* pDevNames, FOPrinterBlock* pDevMode);
    // The figures of a printer context for the printer the blocks name; FALSE when no context
    // can be made (no names block, or the printer does not exist).
    virtual BOOL GetPrinterCaps(const FOPrinterBlock* pDevNames, const FOPrinterBlock* pDevMode,
                                FOPrinterCaps& caps);

protected:
    FOPrinterBlock* m_pDevNames = nullptr;  // owned
    FOPrinterBlock* m_pDevMode = nullptr;   // owned
};

// The installed application printer; the built-in one while none is installed. The caller
// keeps ownership of what it installs and installs null before destroying it.
FOAppPrinter& FOGetAppPrinter();
void FOSetAppPrinter(FOAppPrinter* pPrinter);

// The unprintable border of the printer the blocks name (empty when no context can be made):
// device pixels, or thousandths of an inch (units 4) or hundredths of a millimetre (units 8).
void FOGetPrinterMargins(FOAppPrinter& app, const FOPrinterBlock* pDevNames, const FOPrinterBlock* pDevMode,
                         RECT& rect, DWORD nUnits);
