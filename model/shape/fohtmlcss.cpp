#include "fohtmlcss.h"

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
