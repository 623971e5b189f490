#include "fohtmlcss.h"

#include <string>

CString FOColorToHex(COLORREF crColor)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    const BYTE parts[3] = {GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)};
    char16_t text[7];
    for (int i = 0; i < 3; ++i) {
        text[2 * i] = kDigits[parts[i] >> 4];
        text[2 * i + 1] = kDigits[parts[i] & 0xF];
    }
    text[6] = 0;
    return CString(text);
}

CString FOCssBorderStyle(int nPenStyle)
{
    switch (nPenStyle) {
    case 1:
        return CString(u"dashed");
    case 2:
        return CString(u"dotted");
    default:
        return CString(u"solid");
    }
}

CString FOCssTextAlign(int nAlign)
{
    switch (nAlign) {
    case 1:
        return CString(u"center");
    case 2:
        return CString(u"right");
    default:
        return CString(u"left");
    }
}

CString FOCssFontStyle(int nItalic) { return CString(nItalic == 1 ? u"italic" : u"normal"); }

int FOAlignOffset(int a, int b, int nSize, int nKind)
{
    switch (nKind) {
    case 0:
        return 0;
    case 1:
        return (b - a - nSize) / 2;
    case 2:
        return b - a - nSize;
    default:
        return a;
    }
}

CString FOHtmlEscapeText(const CString& strText)
{
    std::u16string out;
    out.reserve(static_cast<size_t>(strText.GetLength()));
    for (const char16_t c : strText.str()) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        default: out += c; break;
        }
    }
    return CString(std::move(out));
}

CString FOHtmlEscapeAttribute(const CString& strValue)
{
    std::u16string out;
    out.reserve(static_cast<size_t>(strValue.GetLength()));
    for (const char16_t c : strValue.str()) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'"': out += u"&quot;"; break;
        case u'\'': out += u"&#39;"; break;
        default: out += c; break;
        }
    }
    return CString(std::move(out));
}

CString FOCssEscapeString(const CString& strValue)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    for (const char16_t c : strValue.str()) {
        if (c == u'\\' || c == u'\'' || c == u'"' || c < 0x20 || c == 0x7F) {
            // "\HH " with the space that ends the escape.
            out += u'\\';
            if (c >= 0x10)
                out += kDigits[(c >> 4) & 0xF];
            out += kDigits[c & 0xF];
            out += u' ';
        } else {
            out += c;
        }
    }
    return CString(std::move(out));
}

CString FOUrlEncodePath(const CString& strPath)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string out;
    for (const char ch : strPath.ToUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        const bool bKeep = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
                           b == '.' || b == '_' || b == '~' || b == '/';
        if (bKeep) {
            out += static_cast<char16_t>(b);
        } else {
            out += u'%';
            out += kDigits[b >> 4];
            out += kDigits[b & 0xF];
        }
    }
    return CString(std::move(out));
}
