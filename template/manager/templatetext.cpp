#include "templatetext.h"

#include "coll.h"

#include <climits>
#include <random>

int SplitString(const CString& strText, CStringArray& arParts, const CString& strSeparator)
{
    arParts.RemoveAll();
    if (strText.IsEmpty())
        return 0;
    if (strSeparator.IsEmpty()) {
        arParts.Add(strText);
        return 1;
    }
    int nStart = 0;
    for (;;) {
        const int nFound = strText.Find(strSeparator, nStart);
        if (nFound < 0)
            break;
        arParts.Add(strText.Mid(nStart, nFound - nStart));
        nStart = nFound + strSeparator.GetLength();
    }
    arParts.Add(strText.Mid(nStart));
    return static_cast<int>(arParts.GetSize());
}

namespace {

// Position of the "." of a record-offset suffix, or -1.
int OffsetSuffixAt(const CString& strName)
{
    const int nDot = strName.ReverseFind(u'.');
    if (nDot < 0 || strName.ReverseFind(u'#') != nDot + 1)
        return -1;
    return nDot;
}

}  // namespace

CString StripRecordOffset(const CString& strName)
{
    const int nDot = OffsetSuffixAt(strName);
    return nDot < 0 ? strName : strName.Left(nDot);
}

int ParseRecordOffset(const CString& strName)
{
    const int nDot = OffsetSuffixAt(strName);
    if (nDot < 0)
        return 0;
    int i = nDot + 2;
    const int nLength = strName.GetLength();
    bool bNegative = false;
    if (i < nLength && (strName[i] == u'+' || strName[i] == u'-')) {
        bNegative = strName[i] == u'-';
        ++i;
    }
    long long nValue = 0;
    for (; i < nLength && strName[i] >= u'0' && strName[i] <= u'9'; ++i) {
        nValue = nValue * 10 + (strName[i] - u'0');
        if (nValue > static_cast<long long>(INT_MAX) + 1)
            nValue = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative)
        nValue = -nValue;
    if (nValue > INT_MAX)
        nValue = INT_MAX;
    return static_cast<int>(nValue);
}

CString NewUuidString()
{
    static thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    unsigned char bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const unsigned long long v = engine();
        for (int k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static const char16_t kHex[] = u"0123456789abcdef";
    CString str;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            str += u'-';
        str += kHex[bytes[i] >> 4];
        str += kHex[bytes[i] & 0x0F];
    }
    return str;
}

CString& TheShareKeySeparator()
{
    static CString strSeparator(u".#");
    return strSeparator;
}
