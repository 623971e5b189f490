/*
 * Builds a list of the image encoders the platform reports as available and finds an encoder's
 * class identifier by its format name. FOGetImageEncoders fills the list that FOFindEncoderClsid
 * searches, so it has to run first.
 */
#include "picture/foimagecodecinfo.h"

#include "imagecodec.h"

#include <algorithm>
#include <iterator>

bool FOCodecClsid::operator==(const FOCodecClsid& o) const
{
    return Data1 == o.Data1 && Data2 == o.Data2 && Data3 == o.Data3 && std::equal(Data4, Data4 + 8, o.Data4);
}

// A null identifier is how FOFindEncoderClsid reports that no format matched.
bool FOCodecClsid::IsNull() const { return *this == FOCodecClsid{}; }

CFOImageCodecInfo::CFOImageCodecInfo(const CString& strFormat, const CString& strExtensions, const FOCodecClsid& clsid)
    : m_strFormat(strFormat), m_strExtensions(strExtensions), m_clsid(clsid)
{
    m_strExtensions.MakeLower();
    // The list "*.JPG;*.JPEG;*.JPE;*.JFIF" is cut to "*.jpg" and ends as "jpg"; a list without a
    // semicolon is used whole.
    const int nEnd = m_strExtensions.Find(u';');
    m_strDefaultExt = nEnd < 0 ? m_strExtensions : m_strExtensions.Left(nEnd);
    m_strDefaultExt.Remove(u'*');
    m_strDefaultExt.Remove(u'.');
}

void FOGetImageEncoders(std::vector<std::unique_ptr<CFOImageCodecInfo>>& list)
{
    struct Row {
        const char16_t* pszFormat;
        const char16_t* pszExtensions;
        const char16_t* pszMime;
        DWORD nData1;
    };
    // The encoders' well-known class identifiers share all but the first field.
    static const Row kEncoders[] = {
        {u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", 0x557CF400},
        {u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", 0x557CF401},
        {u"GIF", u"*.GIF", u"image/gif", 0x557CF402},
        {u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", 0x557CF405},
        {u"PNG", u"*.PNG", u"image/png", 0x557CF406},
    };
    // Records are appended without clearing the list, so a second call on the same list adds them
    // again.
    for (const Row& row : kEncoders) {
        if (!GdiIsEncoderAvailable(row.pszMime))
            continue;
        FOCodecClsid clsid;
        clsid.Data1 = row.nData1;
        clsid.Data2 = 0x1A04;
        clsid.Data3 = 0x11D3;
        const BYTE tail[8] = {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E};
        std::copy(std::begin(tail), std::end(tail), clsid.Data4);
        list.push_back(std::make_unique<CFOImageCodecInfo>(row.pszFormat, row.pszExtensions, clsid));
    }
}

FOCodecClsid FOFindEncoderClsid(const std::vector<std::unique_ptr<CFOImageCodecInfo>>& list, const CString& strFormat)
{
    // Null entries are skipped, and the first match wins.
    for (const auto& p : list)
        if (p && p->GetFormatName().CompareNoCase(strFormat.GetString()) == 0)
            return p->GetClsid();
    return FOCodecClsid{};
}
