#pragma once
// The printer choice a page keeps: a page-setup record with its two printer memory blocks, the
// printer's settings (device mode) and its driver, device and port names (device names).
#include "geometry.h"

#include <vector>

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

// A new block with the same bytes, or null for null.
FOPrinterBlock* FOCopyPrinterBlock(const FOPrinterBlock* pBlock);
// Frees the block and nulls the pointer.
void FOFreePrinterBlock(FOPrinterBlock*& pBlock);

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
