#pragma once
// The kit's record of one image encoder: its format description ("BMP", "JPEG", ...), its file
// extensions, its class identifier and its default extension; and the encoders available.
#include "cstring.h"

#include <memory>
#include <vector>

struct FOCodecClsid {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
    bool operator==(const FOCodecClsid& o) const;
    bool IsNull() const;
};

class CFOImageCodecInfo {
public:
    // The extension list is kept in lower case; the default extension is the list up to its
    // first ";" without "*" and ".".
    CFOImageCodecInfo(const CString& strFormat, const CString& strExtensions, const FOCodecClsid& clsid);

    CString GetFormatName() const { return m_strFormat; }
    const CString& GetExtensions() const { return m_strExtensions; }
    const FOCodecClsid& GetClsid() const { return m_clsid; }
    const CString& GetDefaultExtension() const { return m_strDefaultExt; }

private:
    CString m_strFormat;
    CString m_strExtensions;
    FOCodecClsid m_clsid;
    CString m_strDefaultExt;
};

// One record per image encoder the platform writes, in the order BMP, JPEG, GIF, TIFF, PNG.
void FOGetImageEncoders(std::vector<std::unique_ptr<CFOImageCodecInfo>>& list);
// The class identifier of the encoder with the description (any case); all zeros for none.
FOCodecClsid FOFindEncoderClsid(const std::vector<std::unique_ptr<CFOImageCodecInfo>>& list,
                                const CString& strFormat);
