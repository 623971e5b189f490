#include "page/fokitdefaults.h"

#include "gdiobj.h"

namespace FOKitDefaults {

const char16_t kFontFace[] = u"Times New Roman";
const char16_t kDateMask[] = u"####/##/##";
const char16_t kListItems[] = u"List item0\r\nList item1\r\nList item2\r\nList item3";
const char16_t kMenuItems[] = u"Menu item0\r\nMenu item1\r\nMenu item2\r\nMenu item3";
const char16_t kMultiTextLines[] = u"List item0\r\nList item1\r\nBRD_NEW\r\nList item2\r\nList item3";
const char16_t kTelephoneMask[] = u"(###) ####-####";
const char16_t kPostNumberMask[] = u"######";
const char16_t kTabbedSample[] =
    u"Index\tTitle\nFirst\tMicrosoft\r\nSecond\tBorland\r\nThree\tAdobe\r\nFour\tSAP\r\n";
const char16_t kDateFormat[] = u"%m/%d/%Y";
const char16_t kNullText[] = u"<null>";
const char16_t kCaption[] = u"Caption";
const char16_t kRichText[] =
    u"{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang2057{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
    u"Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 System;}}{\\colortbl ;\\red255\\green0\\blue0;\\red51\\green153"
    u"\\blue102;\\red0\\green0\\blue255;}\\viewkind4\\uc1\\pard\\cf1\\i\\f0\\fs24 Inputted\\cf0\\i0  \\cf2\\b "
    u"rich\\cf0\\b0  \\cf3 text\\cf0 !\\b\\f1\\fs20 \\par }";

const CSize kSmallSize(3, 3);
const CSize kMinFrameSize(6, 6);
const CSize kMaxFrameSize(520, 520);
const CRect kDefaultRect(0, 0, 500, 400);

COLORREF ShadowColor()
{
    static const COLORREF cr = GetSysColor(COLOR_BTNSHADOW);
    return cr;
}

COLORREF FaceColor()
{
    static const COLORREF cr = GetSysColor(COLOR_BTNFACE);
    return cr;
}

}  // namespace FOKitDefaults
