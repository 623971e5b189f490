/*
 * Provides the drawing, text and resource services that callers reach through one process-wide
 * proxy object, with neutral defaults for the hooks. FOGetVisualProxy creates that object on first
 * use, and FOSetVisualProxy replaces it with an instance of a derived class. Bitmaps and image
 * lists are loaded on first request and kept in two FOPProxyItemTable caches, which the proxy's
 * destructor empties, so pointers handed out by the cache getters end with the proxy. Unit and
 * menu texts come from string resources, with built-in defaults behind them.
 * FOInstallRenderServices registers its callbacks without needing a proxy.
 */
#include "proxy/visualproxy.h"

#include "bitmap/fobitmap.h"
#include "bitmap/fobitmaphelper.h"
#include "imagelist.h"

#include "datetime.h"
#include "dc.h"
#include "geom/fogeom.h"
#include "geometry/foppolygon.h"
#include "picture/fomenuicons.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/gdipluscache.h"
#include "proxy/proxycache.h"

#include "support/foglobals.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

// Supplies the runtime class and creation function that FOSetVisualProxy works with. A derived
// proxy needs its own IMPLEMENT_DYNCREATE: with IMPLEMENT_DYNAMIC alone m_pfnCreateObject is null,
// and the switch fails after the old proxy has already been destroyed.
IMPLEMENT_DYNCREATE(CFOPVisualProxy, CObject)

namespace {
// The installed proxy, null until one is created and again after FODestroyVisualProxy. It is
// released with delete, so a proxy that becomes installed, even by its own constructor, has to
// come from new.
CFOPVisualProxy* g_pVisualProxy = nullptr;

// The environment asks the installed proxy for the property descriptions.
const bool kHooksInstalled = [] {
    // Runs during static initialisation and just stores the callback. The proxy is looked up when
    // the callback is called, so start-up creates none and a proxy installed later is the one that
    // answers.
    FOGetVisualProxyHooks().pfnDescribePropertyIds = [](std::vector<FOIdText>& list) {
        FOGetVisualProxy()->DescribePropertyIds(list);
    };
    return true;
}();

// The number at the start of the text as atof reads it in the "C" locale: with a '.' whatever
// the process locale is.
double ReadLeadingNumber(const CString& strText)
{
    // from_chars ignores the locale, but it skips no blanks and takes no leading '+', so both are
    // handled by hand. Reading stops at the first character that does not fit: " -2.5kg" gives
    // -2.5.
    const std::string s = strText.ToUtf8();
    const char* p = s.c_str();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const bool bMinus = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    double d = 0.0;
    // A second sign is refused because from_chars would accept a '-' of its own, and "--5" would
    // turn into 5. Text without a number leaves d at zero.
    if (*p != '+' && *p != '-')
        std::from_chars(p, s.c_str() + s.size(), d);
    return bMinus ? -d : d;
}

CString ResourceText(UINT nId, const char16_t* pszDefault)
{
    // A string found in the resources wins, so a translation can replace the built-in text;
    // pszDefault serves when the lookup fails.
    CString text;
    if (!AfxLookupStringResource(nId, text))
        text = pszDefault;
    return text;
}
}  // namespace

void FOInstallRenderServices()
{
    // The picture code gets its device bitmaps through this callback; a null picture yields a null
    // bitmap. The two calls below register the cleanups of the bitmap helper and the GDI+ cache.
    FOSetPictureBitmapMaker([](CFOBitmap* pPicture, CDC* pDC) { return pPicture ? pPicture->CreateDDB(pDC) : nullptr; });
    FOInstallBitmapHelperCleanup();
    FOInstallGdiPlusCacheCleanup();
}

// Process-wide instance

CFOPVisualProxy* FOGetVisualProxy()
{
    // The constructor already stores the new object in g_pVisualProxy when that is null, so the
    // assignment here repeats the same pointer. After FODestroyVisualProxy the next call builds a
    // plain CFOPVisualProxy again.
    if (!g_pVisualProxy) {
        auto* pProxy = new CFOPVisualProxy;
        g_pVisualProxy = pProxy;
    }
    return g_pVisualProxy;
}

BOOL FOSetVisualProxy(const CRuntimeClass* pClass)
{
    // Checked before anything is destroyed: with a null or unrelated class the current proxy stays
    // installed.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CFOPVisualProxy)))
        return FALSE;
    // The old proxy goes first, so the new object's constructor finds the pointer null. Pointers
    // taken from the old proxy's caches are dead from here on. If creation fails below, no proxy
    // is installed and the next FOGetVisualProxy makes a default one.
    FODestroyVisualProxy();
    CObject* pObject = pClass->m_pfnCreateObject ? pClass->CreateObject() : nullptr;
    auto* pProxy = dynamic_cast<CFOPVisualProxy*>(pObject);
    if (!pProxy) {
        delete pObject;
        return FALSE;
    }
    g_pVisualProxy = pProxy;
    return TRUE;
}

void FODestroyVisualProxy()
{
    // The global is cleared before the delete, so code that runs during destruction does not get
    // hold of the dying object.
    CFOPVisualProxy* pProxy = g_pVisualProxy;
    g_pVisualProxy = nullptr;
    delete pProxy;
}

// Construction

CFOPVisualProxy::CFOPVisualProxy()
    : m_pBitmapCache(std::make_unique<FOPProxyItemTable>()), m_pImageListCache(std::make_unique<FOPProxyItemTable>())
{
    // The first proxy built while none is installed installs itself, whoever creates it. A second
    // one built beside it leaves the installed one in place.
    if (!g_pVisualProxy)
        g_pVisualProxy = this;
}

CFOPVisualProxy::~CFOPVisualProxy()
{
    m_pDashArray.reset();
    m_nDashArrayCount = 0;
    // The tables hold plain pointers and FreeAll drops just the slots, so the cached entries have
    // to be deleted here first. GetAt gives null for a free slot, and deleting null does nothing.
    for (FOPProxyItemTable* pTable : {m_pBitmapCache.get(), m_pImageListCache.get()}) {
        for (int i = 0; i < pTable->GetCapacity(); ++i)
            delete pTable->GetAt(i);
        pTable->FreeAll();
    }
    // Only the installed proxy is forgotten: a second object going away must not leave the
    // installed one unreachable.
    if (g_pVisualProxy == this)
        g_pVisualProxy = nullptr;
}

void CFOPVisualProxy::Serialize(CArchive&) {}
void CFOPVisualProxy::AssertValid() const {}

// Per-call settings

void CFOPVisualProxy::SetDrawAlpha(const BYTE*) {}

FOPGradient& CFOPVisualProxy::SetCustomGradient(const FOPGradient& gradient)
{
    // The proxy keeps its own copy, and the returned reference points at that member. The next
    // call overwrites it, so a caller that needs the gradient for longer must copy it.
    m_customGradient = gradient;
    return m_customGradient;
}

BOOL CFOPVisualProxy::IsGdiPlus() { return FALSE; }

// Hooks

void CFOPVisualProxy::FillPortMark(CDC*, const POINT&, const SIZE&, const SIZE&, COLORREF, COLORREF, UINT, CBrush*) {}
// The defaults from here to HasCustomLinkEnd draw nothing and leave strings and lists as the
// caller passed them; those with a BOOL result answer FALSE. A caller that wants a fallback text
// can therefore put it in the string before the call.
void CFOPVisualProxy::DrawPortTrack(CDC*, const POINT*, const POINT&, const POINT&) {}
void CFOPVisualProxy::ReservedTextHook1(int, CString&) {}
void CFOPVisualProxy::GetArrowItemText(int, CString&) {}
void CFOPVisualProxy::GetColorItemText(int, CString&) {}
void CFOPVisualProxy::GetLineTypeItemText(int, CString&) {}
void CFOPVisualProxy::GetLineWidthItemText(int, CString&) {}
void CFOPVisualProxy::ReservedTextHook2(int, CString&) {}
void CFOPVisualProxy::GetBrushTypeItemText(int, CString&) {}
void CFOPVisualProxy::GetGradientItemText(int, CString&) {}
void CFOPVisualProxy::GetTextureItemText(int, CString&) {}
void CFOPVisualProxy::ShowHelp(UINT) {}
void CFOPVisualProxy::GetChoiceList(CString&, const CString&, int) {}
void CFOPVisualProxy::AdjustStateText(CString&, const CString&) {}
void CFOPVisualProxy::ReservedHook3(int) {}
BOOL CFOPVisualProxy::LoadImageFile(const CString&, CFOBitmap*, int, int, int) { return FALSE; }
void CFOPVisualProxy::DrawCellDecoration(CDC*, const RECT&, const int&, const int&) {}
void CFOPVisualProxy::DrawSignLinkMark(CDC*, const RECT&, const int&, int) {}
void CFOPVisualProxy::AddCustomDefaultValues(std::vector<FOPCustomValue>*) {}
void CFOPVisualProxy::ReservedHook4(int, int) {}
BOOL CFOPVisualProxy::HasCenterPortArea(CFODrawShape*) { return FALSE; }
BOOL CFOPVisualProxy::HasCustomLinkStart(CFODrawShape*) { return FALSE; }
BOOL CFOPVisualProxy::HasCustomLinkEnd(CFODrawShape*) { return FALSE; }

// The point comes back twice, in ptResult and as the return value. The default is the origin,
// which goes with HasCustomLinkStart answering FALSE; GetCustomLinkEnd follows the same pattern.
POINT CFOPVisualProxy::GetCustomLinkStart(POINT& ptResult, CFODrawShape*)
{
    ptResult = POINT{0, 0};
    return ptResult;
}

POINT CFOPVisualProxy::GetCustomLinkEnd(POINT& ptResult, CFODrawShape*)
{
    ptResult = POINT{0, 0};
    return ptResult;
}

// Small texts

CString CFOPVisualProxy::FormatPixelSize(UINT nPixels)
{
    CString text;
    // The resource text is used as the format string, so a translation must keep exactly one %u
    // for the pixel count.
    text.Format(ResourceText(29372, u"%u Pixels"), nPixels);
    return text;
}

void CFOPVisualProxy::FormatDateText(CString& strText, const COleDateTime& date)
{
    // An invalid date leaves strText as it was, while the zero date further down empties it. A
    // caller can tell the two apart.
    if (date.GetStatus() != COleDateTime::valid)
        return;
    CString month, day;
    month.Format(u"%u", static_cast<UINT>(date.GetMonth()));
    day.Format(u"%u", static_cast<UINT>(date.GetDay()));
    // Month and day are padded to two digits by hand, so 5 March 2024 becomes "2024/03/05" and
    // fits the mask from GetDateMask.
    if (month.GetLength() == 1)
        month = CString(u"0") + month;
    if (day.GetLength() == 1)
        day = CString(u"0") + day;
    strText.Empty();
    // A DATE of 0.0 is 30 December 1899 at midnight, the value of a date that was not set. It is
    // shown as empty text instead of as a real day.
    if (static_cast<DATE>(date) != 0.0)
        strText.Format(u"%u/%s/%s", static_cast<UINT>(date.GetYear()), month, day);
}

void CFOPVisualProxy::GetDateMask(CString& strMask) { strMask = u"####/##/##"; }

void CFOPVisualProxy::GetDefaultHandleSize(int& nSize) { nSize = 4; }

void CFOPVisualProxy::FormatSignedNumber(int nValue, CString& strText)
{
    // The magnitude is taken in unsigned arithmetic because negating the smallest int would
    // overflow. For -2147483648 the subtraction gives 2147483648, which still fits a UINT.
    const UINT nMagnitude = nValue < 0 ? 0u - static_cast<UINT>(nValue) : static_cast<UINT>(nValue);
    strText.Format(u"%u", nMagnitude);
    if (nValue < 0)
        strText = CString(u"-") + strText;
}

CString CFOPVisualProxy::FormatValueText(const CString& strSymbol, const CString& strText, BOOL bThousands,
                                         BOOL bPercent)
{
    CString result;
    // Percent mode comes first and ignores the symbol and the thousands switch: "0.256" becomes
    // "25.60%". Both switches are compared with 1, so another non-zero value counts as off.
    if (bPercent == 1) {
        result.Format(u"%.2f", ReadLeadingNumber(strText) * 100.0);
        result += u"%";
        return result;
    }
    result = strText;
    // The text is edited as text from here on and not parsed, so the digits after the point stay
    // exactly as given.
    const BOOL bMinus = result.Find(u'-') >= 0;
    if (bThousands == 1) {
        // Grouping starts at the decimal point, or at the end of the text when there is none.
        int p = result.Find(u'.');
        if (p < 0)
            p = result.GetLength();
        // The smallest p that still needs a comma: four digits, or a minus and four digits. With 4
        // for negative numbers too, "-123456" would become "-,123,456".
        const int b = bMinus ? 5 : 4;
        while (p >= b) {
            // Commas go in from right to left, so an insertion does not shift the places still to
            // come. In "1234567.5" p runs 7, 4, 1, which gives "1,234,567.5".
            p -= 3;
            result.Insert(p, u',');
        }
    }
    // A single blank stands for no symbol.
    if (strSymbol != CString(u" ")) {
        // The symbol goes behind the minus, so "$" with "-1,234" gives "-$1,234". Without a minus
        // it goes to the front.
        const int nAt = bMinus ? result.Find(u'-') + 1 : 0;
        result.Insert(nAt, strSymbol.GetString());
    }
    return result;
}

// Looks the unit up by its position in the table and lets a string resource override the built-in
// name. A number outside the table empties the text.
void CFOPVisualProxy::GetUnitName(const int& nUnit, CString& strText)
{
    struct Row {
        UINT nId;
        const char16_t* pszText;
    };
    // The row position is the unit number, so rows must not be reordered and new ones belong at
    // the end. The resource ids do not follow that order: unit 2 is "mm" with 29367, unit 6 is
    // "yd" with 29365.
    static const Row kUnits[] = {{29363, u"in"}, {29364, u"ft"}, {29367, u"mm"},      {29368, u"cm"},
                                 {29369, u"m"},  {29370, u"km"}, {29365, u"yd"},      {29366, u"mile(s)"},
                                 {29371, u"pt"}, {29351, u"twip"}, {29350, u"pixel"}};
    if (nUnit < 0 || nUnit >= static_cast<int>(sizeof(kUnits) / sizeof(kUnits[0]))) {
        strText.Empty();
        return;
    }
    strText = ResourceText(kUnits[nUnit].nId, kUnits[nUnit].pszText);
}

void CFOPVisualProxy::GetUnitLabel(const int& nUnit, CString& strText) { GetUnitName(nUnit, strText); }

// Small text drawings

void CFOPVisualProxy::DrawLabelBox(CDC* pDC, const RECT& rect, const COLORREF* pcrFill, const CString& strText)
{
    // A null colour pointer means a white box.
    pDC->FillSolidRect(&rect, pcrFill ? *pcrFill : RGB(255, 255, 255));
    // DrawText takes a rectangle it may write to, so it gets a copy. DT_VCENTER works only
    // together with DT_SINGLELINE, which also means that line breaks in the text do not start a
    // new line.
    RECT rc = rect;
    pDC->DrawText(strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CFOPVisualProxy::DrawTextAt(CDC* pDC, const POINT& pt, const CString& strText, int nCount)
{
    // TextOut reads as many characters as it is told to, so the count is held between 0 and the
    // text length. A negative count draws nothing; it does not mean the whole text.
    const int n = nCount < 0 ? 0 : (nCount > strText.GetLength() ? strText.GetLength() : nCount);
    pDC->TextOut(pt.x, pt.y, strText.GetString(), n);
}

void CFOPVisualProxy::DrawNumberLabel(CDC* pDC, const POINT& pt, int nNumber, int, int)
{
    // The old text colour is kept and put back at the end, so text the caller draws afterwards
    // does not turn red.
    const COLORREF crOld = pDC->SetTextColor(RGB(255, 0, 0));
    CString text;
    text.Format(u"%u", static_cast<UINT>(nNumber));
    pDC->TextOut(pt.x, pt.y, text);
    pDC->SetTextColor(crOld);
}

// Small fills and rectangles

void CFOPVisualProxy::FillSolidRect(CDC* pDC, const RECT& rect, int, const COLORREF& crColor)
{
    pDC->FillSolidRect(&rect, crColor);
}

RECT& CFOPVisualProxy::GetInnerRect(RECT& rcResult, int, const RECT& rect)
{
    // The inset is fixed at 30 units a side. A rectangle narrower than 60 comes out reversed: 0 to
    // 50 gives left 30 and right 20.
    rcResult = RECT{rect.left + 30, rect.top + 30, rect.right - 30, rect.bottom - 30};
    return rcResult;
}

void CFOPVisualProxy::DrawFrameBands(CDC* pDC, const RECT& r, int t, const COLORREF& crColor)
{
    // The four bands lie inside the rectangle and overlap at the corners, which does not show
    // because they share one solid colour. With r = 0, 0, 100, 50 and t = 3 the right band covers
    // x from 97 to 100 and the bottom band y from 47 to 50.
    const RECT bands[4] = {{r.left, r.top, r.right, r.top + t},
                           {r.left, r.bottom - t, r.right, r.bottom},
                           {r.left, r.top, r.left + t, r.bottom},
                           {r.right - t, r.top, r.right, r.bottom}};
    for (const RECT& band : bands)
        pDC->FillSolidRect(&band, crColor);
}

RECT& CFOPVisualProxy::GetLabelRect(RECT& rcResult, int, const RECT& rc, const int& nPosition, const SIZE& sz)
{
    // The difference is taken in 64 bits because right - left can overflow for rectangles with
    // extreme coordinates. The midpoint lies between the two edges and fits an int again.
    const int cx = static_cast<int>(rc.left + (std::int64_t(rc.right) - rc.left) / 2);
    const int cy = static_cast<int>(rc.top + (std::int64_t(rc.bottom) - rc.top) / 2);
    switch (nPosition) {
    case 0:
        // The far edge is the near edge plus the full size, not the centre plus half the size, so
        // odd sizes keep their width: with cx = 50 and a width of 5 the box runs from 48 to 53.
        rcResult = RECT{cx - sz.cx / 2, cy - sz.cy / 2, cx - sz.cx / 2 + sz.cx, cy - sz.cy / 2 + sz.cy};
        break;
    case 1:
        rcResult = RECT{cx - sz.cx / 2, rc.top - sz.cy, cx - sz.cx / 2 + sz.cx, rc.top};
        break;
    case 3:
        rcResult = RECT{rc.left - sz.cx, cy - sz.cy / 2, rc.left, cy - sz.cy / 2 + sz.cy};
        break;
    case 4:
        rcResult = RECT{rc.right, cy - sz.cy / 2, rc.right + sz.cx, cy - sz.cy / 2 + sz.cy};
        break;
    default:
        // Position 2 and unknown values put the label below the rectangle. The outer positions
        // touch the edge without a gap, unlike those of GetCaptionRect.
        rcResult = RECT{cx - sz.cx / 2, rc.bottom, cx - sz.cx / 2 + sz.cx, rc.bottom + sz.cy};
        break;
    }
    return rcResult;
}

// The caller owns the returned pen and has to delete it, after selecting it out of the device
// context. A null width pointer gives a pen of width 1.
CPen* CFOPVisualProxy::CreateHighlightPen(const int* pnWidth)
{
    return new CPen(PS_SOLID, pnWidth ? *pnWidth : 1, RGB(255, 0, 0));
}

// Fills in three lengths that grow with the pen width, so pLengths must have room for three
// values. Width 2 gives 20, 10, 40. A null array is answered with a count of 0, and a negative
// width is treated as 0.
void CFOPVisualProxy::GetDashDotLengths(int nWidth, int, DWORD* pLengths, int& nCount)
{
    nCount = 0;
    if (!pLengths)
        return;
    const DWORD w = static_cast<DWORD>(nWidth < 0 ? 0 : nWidth);
    static const DWORD kBase[3] = {10, 5, 20};
    for (int i = 0; i < 3; ++i)
        pLengths[i] = kBase[i] == 1 ? 1 : kBase[i] * w;
    nCount = 3;
}

// Context-menu commands that shapes add: text and icon

namespace {
// One menu command: its number, the string resource with the default text behind it, and the icon
// resource.
struct MenuCommand {
    UINT nCommand;
    UINT nStringId;
    const char16_t* pszText;
    UINT nIconId;
};

// Searched from the top by command number, so a number must appear once; a second row with it
// would not be reached. Text and icon ids may repeat: 30999 and 31016 share the text 28518.
const MenuCommand kMenuCommands[] = {
    {800, 28517, u"&State...", 29203},
    {30999, 28518, u"&Key Values...", 29200},
    {31000, 28519, u"&Line...", 29203},
    {31001, 28520, u"&Fill...", 29201},
    {31002, 28521, u"&Text...", 29204},
    {31003, 28522, u"&Protect...", 29200},
    {31004, 28523, u"Po&rt...", 29200},
    {31005, 28525, u"&Insert row before", 29273},
    {31006, 28526, u"Insert &row after", 29274},
    {31007, 28527, u"Insert colume &before", 29275},
    {31008, 28528, u"Insert column &after", 29276},
    {31009, 28529, u"De&lete row", 29277},
    {31010, 28530, u"&Delete column", 29278},
    {31011, 28531, u"Merge &cells", 29279},
    {31012, 28532, u"&Split c&ell", 29270},
    {31013, 28533, u"Cell file &style...", 29201},
    {31014, 28215, u"&Font setting...", 29204},
    {31015, 28534, u"Das&h line...", 29200},
    {31016, 28518, u"&Key Values...", 29200},
    {31020, 28535, u"Cell bor&der style...", 29200},
};
// The answer for a command that is not in the table. Its own number 0 is not compared with
// anything.
const MenuCommand kOtherCommand = {0, 28524, u"&Other...", 29200};

const MenuCommand& FindMenuCommand(UINT nCommand)
{
    // The search ends in a row in either case, so callers use the result without a check. The
    // reference points into static data and stays valid.
    for (const MenuCommand& c : kMenuCommands)
        if (c.nCommand == nCommand)
            return c;
    return kOtherCommand;
}
}  // namespace

UINT FOGetMenuItemIconId(UINT nCommand) { return FindMenuCommand(nCommand).nIconId; }

void CFOPVisualProxy::GetMenuItemText(CString& strText, const UINT& nCommand)
{
    const MenuCommand& c = FindMenuCommand(nCommand);
    strText = ResourceText(c.nStringId, c.pszText);
}

void CFOPVisualProxy::DrawMenuItemImage(CDC* pDC, const POINT& pt, const UINT* pnCommand)
{
    // A null device context or a null command pointer draws nothing.
    if (!pDC || !pnCommand)
        return;
    // Comes before the drawing because the icon is looked up by id in the next call.
    FORegisterMenuIcons();
    // Command 800 is drawn at 12 and the others at 16. It shares icon 29203 with command 31000, so
    // the size hangs on the command and not on the icon.
    FODrawIconResource(pDC, pt, FindMenuCommand(*pnCommand).nIconId, *pnCommand == 800 ? 12 : 16);
}

// The property-id catalogue: "NAME: description : type", in the kit's order.

namespace {
// A property id with its description; the text is turned into a CString when the list is built.
struct PropertyIdText {
    int nId;
    const char16_t* pszText;
};

// The table order is the order of the finished list, so a new row shows up where it is put. The
// name at the front of the text is typed by hand and has to be changed together with the id beside
// it.
const PropertyIdText kPropertyIdTexts[] = {
    {P_ID_NAME, u"P_ID_NAME: Shape Name : CString"},
    {P_ID_CAPTION, u"P_ID_CAPTION: caption : CString"},
    {P_ID_ID1, u"P_ID_ID1: id1 : CString"},
    {P_ID_ID2, u"P_ID_ID2: id2 : CString"},
    {P_ID_ID3, u"P_ID_ID3: id3 : CString"},
    {P_ID_HOTSPOT, u"P_ID_HOTSPOT: With HotSpot style or not : BOOL"},
    {P_ID_ALLOW_HIT_CHILD, u"P_ID_ALLOW_HIT_CHILD: allow hit child : BOOL"},
    {P_ID_PIN_HORZ, u"P_ID_PIN_HORZ: pin horz : BOOL"},
    {P_ID_PIN_LABEL, u"P_ID_PIN_LABEL: pin label : CString"},
    {P_ID_PIN_INVERT, u"P_ID_PIN_INVERT: pin invert : BOOL"},
    {P_ID_LINE_SHOW, u"P_ID_LINE_SHOW: line show : BOOL"},
    {P_ID_EXT_CHOICELIST, u"P_ID_EXT_CHOICELIST: ext choicelist : CString"},
    {P_ID_EXT_LEFTBORDER, u"P_ID_EXT_LEFTBORDER: ext leftborder : BOOL"},
    {P_ID_EXT_TOPBORDER, u"P_ID_EXT_TOPBORDER: ext topborder : BOOL"},
    {P_ID_EXT_RIGHTBORDER, u"P_ID_EXT_RIGHTBORDER: ext rightborder : BOOL"},
    {P_ID_EXT_BOTTOMBORDER, u"P_ID_EXT_BOTTOMBORDER: ext bottomborder : BOOL"},
    {P_ID_EXT_MINVALUE, u"P_ID_EXT_MINVALUE: ext minvalue : INT"},
    {P_ID_EXT_MAXVALUE, u"P_ID_EXT_MAXVALUE: ext maxvalue : INT"},
    {P_ID_EXT_PRINTWITHBORDER, u"P_ID_EXT_PRINTWITHBORDER: ext printwithborder : BOOL"},
    {P_ID_EXT_BIND_DATA, u"P_ID_EXT_BIND_DATA: ext bind data : INT"},
    {P_ID_EXT_DBNAME, u"P_ID_EXT_DBNAME: ext dbname : CString"},
    {P_ID_CHECKBOX_BUTTONRIGHT, u"P_ID_CHECKBOX_BUTTONRIGHT: checkbox buttonright : BOOL"},
    {P_ID_CHECKBOX_SIZE, u"P_ID_CHECKBOX_SIZE: checkbox size : INT"},
    {P_ID_CHECKBOX_STYLE, u"P_ID_CHECKBOX_STYLE: checkbox style : INT"},
    {P_ID_COMPOSITE_ALLOWLABEL_SELECT, u"P_ID_COMPOSITE_ALLOWLABEL_SELECT: composite allowlabel select : BOOL"},
    {P_ID_COMPOSITE_HITLABEL_VISIBLE, u"P_ID_COMPOSITE_HITLABEL_VISIBLE: composite hitlabel visible : BOOL"},
    {P_ID_CORNER_LINK_CORNER_SIZE, u"P_ID_CORNER_LINK_CORNER_SIZE: corner link corner size : INT"},
    {P_ID_PORTWIDTH, u"P_ID_PORTWIDTH: portwidth : INT"},
    {P_ID_PORTHEIGHT, u"P_ID_PORTHEIGHT: portheight : INT"},
    {P_ID_PORTTYPE, u"P_ID_PORTTYPE: port style, it is from -1 to 9, -1 not show, 0 rect, 1 ellipse,etc: INT"},
    {P_ID_PORTSIDE, u"P_ID_PORTSIDE: port connect side, FOPCenter = 1,\tFOPTopSide,\tFOPRightSide,\tFOPBottomSide,\tFOPLeftSide: INT"},
    {P_ID_RESIZEPROTECT, u"P_ID_RESIZEPROTECT: resizeprotect : BOOL"},
    {P_ID_SELECTPROTECT, u"P_ID_SELECTPROTECT: selectprotect : BOOL"},
    {P_ID_MOVEPROTECT, u"P_ID_MOVEPROTECT: moveprotect : BOOL"},
    {P_ID_ROTATEPROTECT, u"P_ID_ROTATEPROTECT: rotateprotect : BOOL"},
    {P_ID_PRINTPROTECT, u"P_ID_PRINTPROTECT: printprotect : BOOL"},
    {P_ID_COPYPROTECT, u"P_ID_COPYPROTECT: copyprotect : BOOL"},
    {P_ID_DELETEPROTECT, u"P_ID_DELETEPROTECT: deleteprotect : BOOL"},
    {P_ID_ASPECTRATIO, u"P_ID_ASPECTRATIO: aspectratio : BOOL"},
    {P_ID_EXPANDEDITCENTER, u"P_ID_EXPANDEDITCENTER: expandeditcenter : BOOL"},
    {P_ID_VISIBLE, u"P_ID_VISIBLE: visible : BOOL"},
    {P_ID_LOCK, u"P_ID_LOCK: lock : BOOL"},
    {P_ID_TABORDERPROTECT, u"P_ID_TABORDERPROTECT: taborderprotect : BOOL"},
    {P_ID_XPOSPROTECT, u"P_ID_XPOSPROTECT: xposprotect : BOOL"},
    {P_ID_YPOSPROTECT, u"P_ID_YPOSPROTECT: yposprotect : BOOL"},
    {P_ID_WIDTHPROTECT, u"P_ID_WIDTHPROTECT: widthprotect : BOOL"},
    {P_ID_HEIGHTPROTECT, u"P_ID_HEIGHTPROTECT: heightprotect : BOOL"},
    {P_ID_AUTO_RESIZE, u"P_ID_AUTO_RESIZE: auto resize : BOOL"},
    {P_ID_WITH_TEXT_ROTATE, u"P_ID_WITH_TEXT_ROTATE: with text rotate : BOOL"},
    {P_ID_FONT_INT_ROTATE_ANGLE, u"P_ID_FONT_INT_ROTATE_ANGLE: font int rotate angle : INT"},
    {P_ID_PATHSHAPE_SMOOTHEDIT, u"P_ID_PATHSHAPE_SMOOTHEDIT: pathshape smoothedit : BOOL"},
    {P_ID_SUBGRAPH_CONSIDER_CHILD, u"P_ID_SUBGRAPH_CONSIDER_CHILD: subgraph consider child : BOOL"},
    {P_ID_SUBGRAPH_SCALEALL, u"P_ID_SUBGRAPH_SCALEALL: subgraph scaleall : BOOL"},
    {P_ID_SHOW_CENTERLINE, u"P_ID_SHOW_CENTERLINE: show centerline : BOOL"},
    {P_ID_DIM_SHOW_INSIDE, u"P_ID_DIM_SHOW_INSIDE: dim show inside : BOOL"},
    {P_ID_LINE_UPRIGHT_MODE, u"P_ID_LINE_UPRIGHT_MODE: line upright mode : BOOL"},
    {P_ID_LINK_LOCK_START, u"P_ID_LINK_LOCK_START: link lock start : BOOL"},
    {P_ID_LINK_LOCK_END, u"P_ID_LINK_LOCK_END: link lock end : BOOL"},
    {P_ID_LINK_WITH_LABEL_BORDER, u"P_ID_LINK_WITH_LABEL_BORDER: link with label border : BOOL"},
    {P_ID_LINK_WITH_BRIDGE, u"P_ID_LINK_WITH_BRIDGE: link with bridge : BOOL"},
    {P_ID_RADIO_HORIZ_SHOW, u"P_ID_RADIO_HORIZ_SHOW: radio horiz show : BOOL"},
    {P_ID_RADIO_BUTTON_RIGHT, u"P_ID_RADIO_BUTTON_RIGHT: radio button right : BOOL"},
    {P_ID_LABEL_EDITING, u"P_ID_LABEL_EDITING: label editing : BOOL"},
    {P_ID_LABEL_POSITION, u"P_ID_LABEL_POSITION: default label position, from 0 - 4, center, top, bottom, left, right : INT"},
    {P_ID_CLICK_SCRIPT, u"P_ID_CLICK_SCRIPT: click script : CString"},
    {P_ID_LD_SCRIPT, u"P_ID_LD_SCRIPT: ld script : CString"},
    {P_ID_LU_SCRIPT, u"P_ID_LU_SCRIPT: lu script : CString"},
    {P_ID_WITH_TWO_STATUS, u"P_ID_WITH_TWO_STATUS: with two status : BOOL"},
    {P_ID_HIGH_SHAPE_STYLE, u"P_ID_HIGH_SHAPE_STYLE: high shape style : INT"},
    {P_ID_STARTARROW, u"P_ID_STARTARROW: startarrow : INT"},
    {P_ID_ENDARROW, u"P_ID_ENDARROW: endarrow : INT"},
    {P_ID_STARTARROWWIDTH, u"P_ID_STARTARROWWIDTH: startarrowwidth : INT"},
    {P_ID_ENDARROWWIDTH, u"P_ID_ENDARROWWIDTH: endarrowwidth : INT"},
    {P_ID_STARTARROWLENGTH, u"P_ID_STARTARROWLENGTH: startarrowlength : INT"},
    {P_ID_ENDARROWLENGTH, u"P_ID_ENDARROWLENGTH: endarrowlength : INT"},
    {P_ID_TEXT_HORZ, u"P_ID_TEXT_HORZ: text horz : INT"},
    {P_ID_TEXT_VERT, u"P_ID_TEXT_VERT: text vert : INT"},
    {P_ID_TEXT_MULTILINE, u"P_ID_TEXT_MULTILINE: text multiline : BOOL"},
    {P_ID_FONT_FACENAME, u"P_ID_FONT_FACENAME: font facename : CString"},
    {P_ID_FONT_VERTICAL, u"P_ID_FONT_VERTICAL: font vertical : BOOL"},
    {P_ID_FONT_POINTSIZE, u"P_ID_FONT_POINTSIZE: font point size : FLOAT"},
    {P_ID_FONT_HEIGHT, u"P_ID_FONT_HEIGHT: font height : INT"},
    {P_ID_FONT_COLOR, u"P_ID_FONT_COLOR: font color : Color"},
    {P_ID_FONT_WEIGHT, u"P_ID_FONT_WEIGHT: font weight : INT"},
    {P_ID_FONT_ITALIC, u"P_ID_FONT_ITALIC: font italic : BOOL"},
    {P_ID_FONT_UNDERLINE, u"P_ID_FONT_UNDERLINE: font underline : BOOL"},
    {P_ID_FONT_STRIKEOUT, u"P_ID_FONT_STRIKEOUT: font strikeout : BOOL"},
    {P_ID_BULLET_COLOR, u"P_ID_BULLET_COLOR: bullet color : Color"},
    {P_ID_BULLET_TYPE, u"P_ID_BULLET_TYPE: bullet type : INT"},
    {P_ID_WITH_TWO_BUTTONCLICK, u"P_ID_WITH_TWO_BUTTONCLICK: with two buttonclick : BOOL"},
    {P_ID_WITH_CYCLE_ANIMATE, u"P_ID_WITH_CYCLE_ANIMATE: with cycle animate : BOOL"},
    {P_ID_ENABLE_GAUGE_STEP, u"P_ID_ENABLE_GAUGE_STEP: enable gauge step : BOOL"},
    {P_ID_GAUGE_STEP_VALUE, u"P_ID_GAUGE_STEP_VALUE: guage shape step values : Double"},
    {ID_FOP_PROP_BLUE, u"ID_FOP_PROP_BLUE: blue : INT"},
    {ID_FOP_PROP_RED, u"ID_FOP_PROP_RED: red : INT"},
    {ID_FOP_PROP_GREEN, u"ID_FOP_PROP_GREEN: green : INT"},
    {ID_FOP_PROP_BRIGHT, u"ID_FOP_PROP_BRIGHT: bright : INT"},
    {ID_FOP_PROP_CONT, u"ID_FOP_PROP_CONT: cont : INT"},
    {ID_FOP_PROP_GAMMA, u"ID_FOP_PROP_GAMMA: gamma : INT"},
    {P_ID_PIPE_LINE_WIDTH, u"P_ID_PIPE_LINE_WIDTH: pipe line width : INT"},
    {FO_PIPE_OPEN_END, u"FO_PIPE_OPEN_END: pipe open end : BOOL"},
    {FO_PIPE_COLOR, u"FO_PIPE_COLOR: pipe color : Color"},
    {FO_WITH_ANIMATE, u"FO_WITH_ANIMATE: with animate : BOOL"},
    {P_ID_FLAT, u"P_ID_FLAT: flat : BOOL"},
    {P_ID_LINE_WIDTH, u"P_ID_LINE_WIDTH: line width : INT"},
    {P_ID_LINE_COLOR, u"P_ID_LINE_COLOR: line color : Color"},
    {P_ID_PEN_STYLE, u"P_ID_PEN_STYLE: line style, PS_SOLID,PS_DOT...etc: INT"},
    {P_ID_NULL_PEN, u"P_ID_NULL_PEN: null pen : BOOL"},
    {P_ID_SHADOW_COLOR, u"P_ID_SHADOW_COLOR: shadow color : Color"},
    {P_ID_SHADOW_PATTERN_COLOR, u"P_ID_SHADOW_PATTERN_COLOR: shadow pattern color : Color"},
    {P_ID_SHADOW_OFFSETX, u"P_ID_SHADOW_OFFSETX: shadow offsetx : INT"},
    {P_ID_SHADOW_OFFSETY, u"P_ID_SHADOW_OFFSETY: shadow offsety : INT"},
    {P_ID_SHADOW_BRUSHTYPE, u"P_ID_SHADOW_BRUSHTYPE: shadow fill style, 0 -- Null.1 -- fill color. 2 -- fill pattern color. 3-41 -- hatch pattern. 42 - 61 gradient. 62- 91 bitmap: INT"},
    {P_ID_SHADOW_BRUSHHATCH, u"P_ID_SHADOW_BRUSHHATCH: shadow brushhatch : INT"},
    {P_ID_SHADOW, u"P_ID_SHADOW: shadow : BOOL"},
    {P_ID_BK_COLOR, u"P_ID_BK_COLOR: bk color : Color"},
    {P_ID_PATTERNCOLOR, u"P_ID_PATTERNCOLOR: patterncolor : Color"},
    {P_ID_TRANSPARENT, u"P_ID_TRANSPARENT: transparent : BOOL"},
    {P_ID_BURSHTYPE, u"P_ID_BURSHTYPE: fill brush type, 0 -- Null.1 -- fill color. 2 -- fill pattern color. 3-41 -- hatch pattern. 42 - 61 gradient. 62- 91 bitmap: INT"},
    {P_ID_BRUSHHATCH, u"P_ID_BRUSHHATCH: brushhatch : INT"},
    {P_ID_TRANSPARENTVALUE, u"P_ID_TRANSPARENTVALUE: transparentvalue : INT"},
    {P_ID_LAYER_ID, u"P_ID_LAYER_ID: layer id : INT"},
    {P_ID_LABEL_SHOW, u"P_ID_LABEL_SHOW: label show : BOOL"},
    {P_ID_GRADIENT_TYPE, u"P_ID_GRADIENT_TYPE: gradient type : INT"},
    {P_ID_GRADIENT_ANGLE, u"P_ID_GRADIENT_ANGLE: gradient angle : INT"},
    {P_ID_GRADIENT_BORDER, u"P_ID_GRADIENT_BORDER: gradient border : INT"},
    {P_ID_GRADIENT_CENTERX, u"P_ID_GRADIENT_CENTERX: gradient centerx : INT"},
    {P_ID_GRADIENT_CENTERY, u"P_ID_GRADIENT_CENTERY: gradient centery : INT"},
    {P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW, u"P_ID_SHOW_UPRIGHTLINK_CENTER_ARROW: show uprightlink center arrow : BOOL"},
    {P_ID_SHOW_UPRIGHTLINK_CORNER_DOT, u"P_ID_SHOW_UPRIGHTLINK_CORNER_DOT: show uprightlink corner dot : BOOL"},
    {P_ID_BORDER_TYPE, u"P_ID_BORDER_TYPE: border type : INT"},
    {P_ID_DISABLED, u"P_ID_DISABLED: disabled : BOOL"},
    {P_ID_PAN_SHOW, u"P_ID_PAN_SHOW: pan show : BOOL"},
    {P_ID_LABEL, u"P_ID_LABEL: label : CString"},
    {P_ID_FACENAME, u"P_ID_FACENAME: facename : CString"},
    {P_ID_FONTSIZE, u"P_ID_FONTSIZE: fontsize : INT"},
    {P_ID_BOLD, u"P_ID_BOLD: bold : BOOL"},
    {P_ID_ITALIC, u"P_ID_ITALIC: italic : BOOL"},
    {P_ID_EVENT_TYPE, u"P_ID_EVENT_TYPE: event type : INT"},
    {P_ID_CURSOR_TYPE, u"P_ID_CURSOR_TYPE: cursor type : INT"},
    {P_ID_EVENT_STRING, u"P_ID_EVENT_STRING: event string : CString"},
    {P_ID_TOOPTIP, u"P_ID_TOOPTIP: tooptip : CString"},
    {P_ID_VALUECHANGE_SCRIPT, u"P_ID_VALUECHANGE_SCRIPT: valuechange script : CString"},
    {P_ID_VISIBLE_CONDITION, u"P_ID_VISIBLE_CONDITION: visible condition : CString"},
    {P_ID_WITH_VISIBLE_SET, u"P_ID_WITH_VISIBLE_SET: with visible set : BOOL"},
    {P_ID_BLINK_CONDITION, u"P_ID_BLINK_CONDITION: blink condition : CString"},
    {P_ID_WITH_BLINK_SET, u"P_ID_WITH_BLINK_SET: with blink set : BOOL"},
    {P_ID_WITH_VALUE_SET, u"P_ID_WITH_VALUE_SET: with value set : BOOL"},
    {P_ID_BLINK_COLOR, u"P_ID_BLINK_COLOR: blink color : Color"},
    {P_ID_VALUE_CONDITION, u"P_ID_VALUE_CONDITION: value condition : CString"},
    {P_ID_ENABLE_DRAG, u"P_ID_ENABLE_DRAG: enable drag : BOOL"},
    {P_ID_SCALE_TYPE, u"P_ID_SCALE_TYPE: INT Scale vertical or horizontal or all, 0 -- scale with height, 1 -- scale with width, 2 -- scale both width and height. : INT"},
    {P_ID_SCALE_ORIGIN, u"P_ID_SCALE_ORIGIN: scale origin : INT"},
    {P_ID_GAUGE_MAJOR_TICK_WIDTH, u"P_ID_GAUGE_MAJOR_TICK_WIDTH: gauge major tick width : INT"},
    {P_ID_GAUGE_TICK_WIDTH, u"P_ID_GAUGE_TICK_WIDTH: gauge tick width : INT"},
    {P_ID_GAUGE_SIMPLE_TEXT, u"P_ID_GAUGE_SIMPLE_TEXT: gauge simple text : BOOL"},
    {P_ID_GAUGE_LABEL_STYLE, u"P_ID_GAUGE_LABEL_STYLE: gauge label style : INT"},
    {P_ID_GAUGE_MAJOR_MARK_STYLE, u"P_ID_GAUGE_MAJOR_MARK_STYLE: gauge major mark style : INT"},
    {P_ID_GAUGE_MARK_STYLE, u"P_ID_GAUGE_MARK_STYLE: gauge mark style : INT"},
    {P_ID_GAUGE_MAJOR_TICK_COLOR, u"P_ID_GAUGE_MAJOR_TICK_COLOR: gauge major tick color : Color"},
    {P_ID_GAUGE_TICK_COLOR, u"P_ID_GAUGE_TICK_COLOR: gauge tick color : Color"},
    {P_ID_GAUGE_NEEDLE_COLOR, u"P_ID_GAUGE_NEEDLE_COLOR: gauge needle color : Color"},
    {P_ID_GAUGE_NEEDLE_TYPE, u"P_ID_GAUGE_NEEDLE_TYPE: gauge's needle style, from 0 - 7, fpLine 0, fpKite, fpBar, fpCoolLine, fpLargeCircle, fpUserStyle1, fpUserStyle2, fpUserStyle3: INT"},
    {P_ID_GAUGE_ARCLINE_SHOW, u"P_ID_GAUGE_ARCLINE_SHOW: gauge arcline show : BOOL"},
    {P_ID_GAUGE_BORDER_SHOW, u"P_ID_GAUGE_BORDER_SHOW: gauge border show : BOOL"},
    {P_ID_GAUGE_START_ANGLE, u"P_ID_GAUGE_START_ANGLE: gauge start angle : INT"},
    {P_ID_GAUGE_SWEEP_ANGLE, u"P_ID_GAUGE_SWEEP_ANGLE: gauge sweep angle : INT"},
    {P_ID_GAUGE_INDICATOR_LEN, u"P_ID_GAUGE_INDICATOR_LEN: gauge indicator len : INT"},
    {P_ID_GAUGE_AUTO_START, u"P_ID_GAUGE_AUTO_START: gauge auto start : BOOL"},
    {P_ID_GAUGE_SCALE_BORDER_COLOR1, u"P_ID_GAUGE_SCALE_BORDER_COLOR1: gauge scale border color1 : Color"},
    {P_ID_GAUGE_TICK_UNIT, u"P_ID_GAUGE_TICK_UNIT: gauge tick unit : INT"},
    {P_ID_GAUGE_INDICATOR_ORIGIN, u"P_ID_GAUGE_INDICATOR_ORIGIN: gauge indicator origin : INT"},
    {P_ID_GAUGE_METER_POSITION, u"P_ID_GAUGE_METER_POSITION: gauge meter position : INT"},
    {P_ID_GAUGE_DRAW_TYPE, u"P_ID_GAUGE_DRAW_TYPE: gauge's back drawing type, 0 -- ellipse, 1 -- rect, 2 -- none drawing: INT"},
    {P_ID_GAUGE_SCALE_BORDER_COLOR2, u"P_ID_GAUGE_SCALE_BORDER_COLOR2: gauge scale border color2 : Color"},
    {P_ID_STATE_VALUE, u"P_ID_STATE_VALUE: state value : INT"},
    {P_ID_STATE_STRING, u"P_ID_STATE_STRING: state string : CString"},
    {P_ID_LINK_MOVE_PATH_SHAPE, u"P_ID_LINK_MOVE_PATH_SHAPE: link move path shape : CString"},
    {P_ID_PORT_CONNECT_TYPE, u"P_ID_PORT_CONNECT_TYPE: port connect type : INT"},
    {P_ID_SIGN_LINK_MARK_TYPE, u"P_ID_SIGN_LINK_MARK_TYPE: Sign style link line mark type, Pin from 0 - 5, center arrow link 0 -2, SignLink 0 - 10: INT"},
    {P_ID_PORT_CONNECT_NUMBER, u"P_ID_PORT_CONNECT_NUMBER: port connect number : INT"},
    {ID_FOP_DOTS, u"ID_FOP_DOTS: dots : INT"},
    {ID_FOP_DOTLENGTH, u"ID_FOP_DOTLENGTH: dotlength : INT"},
    {ID_FOP_DASHES, u"ID_FOP_DASHES: dashes : INT"},
    {ID_FOP_DASHLENGTH, u"ID_FOP_DASHLENGTH: dashlength : INT"},
    {ID_FOP_DISTANCE, u"ID_FOP_DISTANCE: distance : INT"},
    {ID_PROP_NNEWLINEWIDTH, u"ID_PROP_NNEWLINEWIDTH: nnewlinewidth : INT"},
    {ID_PROP_DROPARROW_SHOW, u"ID_PROP_DROPARROW_SHOW: droparrow show : BOOL"},
    {ID_PROP_DROPMENU_SHOW, u"ID_PROP_DROPMENU_SHOW: dropmenu show : BOOL"},
    {ID_TABLE_BORDER_LINE_WIDTH, u"ID_TABLE_BORDER_LINE_WIDTH: table border line width : INT"},
    {ID_TABLE_BORDER_LINE_COLOR, u"ID_TABLE_BORDER_LINE_COLOR: table border line color : Color"},
    {ID_IMAGE_RESIZE_TYPE, u"ID_IMAGE_RESIZE_TYPE: Image resize type, 0 -- no resize, 1 - resize freely, 2 resize ratio: INT"},
};
}  // namespace

// Appends the catalogue and keeps what the list already holds, so calling it twice on one list
// gives the rows twice. The hook stored in kHooksInstalled leads here.
void CFOPVisualProxy::DescribePropertyIds(std::vector<FOIdText>& list)
{
    // Reserving for old and new entries together keeps the loop from reallocating.
    list.reserve(list.size() + std::size(kPropertyIdTexts));
    for (const PropertyIdText& e : kPropertyIdTexts)
        list.push_back(FOIdText{e.nId, CString(e.pszText)});
}

// Arcs, circle and stretched bitmap

namespace {
// The rectangle of the ellipse and the points at the two angles (degrees, counter-clockwise,
// y down), each coordinate truncated.
void EllipseArcGeometry(const POINT& c, double w, double h, double dStart, double dEnd, RECT& rc, POINT& ptStart,
                        POINT& ptEnd)
{
    // Degrees to radians, as std::cos and std::sin expect.
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    // Edges are cut towards zero and not rounded: 37.5 becomes 37 and -37.5 becomes -37. A
    // negative width or height gives reversed edges, which DrawEllipseArcShape puts right and
    // DrawEllipseArc passes on.
    rc = RECT{static_cast<LONG>(c.x - w / 2), static_cast<LONG>(c.y - h / 2), static_cast<LONG>(c.x + w / 2),
              static_cast<LONG>(c.y + h / 2)};
    // The sine is subtracted because y grows downwards while angles turn counter-clockwise. With
    // centre (100, 100) and sizes of 50, angle 0 gives (125, 100) and angle 90 gives (100, 75).
    ptStart = POINT{static_cast<LONG>(c.x + w / 2 * std::cos(dStart * kRad)),
                    static_cast<LONG>(c.y - h / 2 * std::sin(dStart * kRad))};
    ptEnd = POINT{static_cast<LONG>(c.x + w / 2 * std::cos(dEnd * kRad)),
                  static_cast<LONG>(c.y - h / 2 * std::sin(dEnd * kRad))};
}
}  // namespace

void CFOPVisualProxy::DrawEllipseArc(CDC* pDC, const POINT& ptCentre, double dWidth, double dHeight, double dStart,
                                     double dEnd)
{
    // Rectangle and end points go to the device context as computed, without the edge ordering of
    // DrawEllipseArcShape.
    RECT rc;
    POINT a, b;
    EllipseArcGeometry(ptCentre, dWidth, dHeight, dStart, dEnd, rc, a, b);
    pDC->Arc(&rc, a, b);
}

void CFOPVisualProxy::DrawEllipseArcShape(CDC* pDC, const POINT& ptCentre, double dWidth, double dHeight,
                                          double dStart, double dEnd)
{
    RECT rc;
    POINT a, b;
    EllipseArcGeometry(ptCentre, dWidth, dHeight, dStart, dEnd, rc, a, b);
    // Puts reversed edges in order before DrawArc sees them: a width of -50 around x = 100 gives
    // left 125 and right 75, swapped to 75 and 125. The points a and b were computed from the
    // signed sizes and stay as they are.
    if (rc.right < rc.left)
        std::swap(rc.left, rc.right);
    if (rc.bottom < rc.top)
        std::swap(rc.top, rc.bottom);
    DrawArc(pDC, rc, a, b);
}

// Stretches the given source size onto an area that starts at the origin of pDC; the rectangle
// supplies just width and height. A null device context or bitmap draws nothing.
void CFOPVisualProxy::StretchDrawBitmap(CDC* pDC, CBitmap* pBitmap, const RECT& rect, int nSrcWidth, int nSrcHeight)
{
    if (!pDC || !pBitmap)
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    // A bitmap can be selected into one device context at a time. The old one is therefore put
    // back at the end, which frees pBitmap for the next use and lets memDC be destroyed without
    // it.
    CBitmap* pOld = memDC.SelectObject(pBitmap);
    pDC->StretchBlt(0, 0, rect.right - rect.left, rect.bottom - rect.top, &memDC, 0, 0, nSrcWidth, nSrcHeight,
                    SRCCOPY);
    memDC.SelectObject(pOld);
}

// The end points need not lie on the ellipse, since GDI uses the rays from its centre through
// them. The arc runs from start to end in the arc direction of the device context, and equal
// points draw the whole ellipse.
void CFOPVisualProxy::DrawArc(CDC* pDC, const RECT& rect, const POINT& ptStart, const POINT& ptEnd)
{
    pDC->Arc(&rect, ptStart, ptEnd);
}

void CFOPVisualProxy::DrawCircle(CDC* pDC, const POINT& ptCurrent, const POINT& c, const int& r, float, float,
                                 COLORREF, const BOOL& bFilled)
{
    // Sets the current position for a LineTo that may follow; Ellipse neither uses nor moves it.
    pDC->MoveTo(ptCurrent);
    if (bFilled) {
        // The filled circle uses whatever brush is selected in the device context. A radius of 10
        // around (50, 50) gives the box from 40 to 60.
        pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
        return;
    }
    // Ellipse fills its inside with the selected brush, so an outline needs the hollow one. The
    // previous brush is put back afterwards.
    CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    if (pOld)
        pDC->SelectObject(pOld);
}

// Bitmap cache

FOProxyBitmapEntry* CFOPVisualProxy::GetBitmapEntryById(UINT nId)
{
    // The scan covers the capacity and not the used count, so free slots have to be skipped
    // through the null from GetAt.
    for (int i = 0; i < m_pBitmapCache->GetCapacity(); ++i) {
        auto* pEntry = static_cast<FOProxyBitmapEntry*>(m_pBitmapCache->GetAt(i));
        if (pEntry && pEntry->m_nResourceId == nId)
            return pEntry;
    }
    auto* pEntry = new FOProxyBitmapEntry;
    // Resource ids have 16 bits, so the upper half is masked off for loading, while the entry
    // keeps the full number as its key. The load result is not checked: a failed load is cached
    // too, and later calls return that entry without trying again.
    pEntry->GetBitmap()->LoadBitmap(nId & 0xFFFF);
    pEntry->m_nResourceId = nId;
    if (m_pBitmapCache->Add(pEntry, 0, nullptr) < 0) {
        // Not cached: the caller still gets the entry; it lives until the proxy goes.
        m_uncached.emplace_back(pEntry);
    }
    return pEntry;
}

// The bitmap belongs to the cache entry, so the caller must not delete it or keep it beyond the
// life of the proxy.
CBitmap* CFOPVisualProxy::GetBitmapById(UINT nId) { return GetBitmapEntryById(nId)->GetBitmap(); }

// Works like GetBitmapEntryById, in the same table, with the resource name as the key. A name not
// found there is loaded and added, and the entry stays with the proxy.
FOProxyBitmapEntry* CFOPVisualProxy::GetBitmapEntryByName(const CString& strName)
{
    for (int i = 0; i < m_pBitmapCache->GetCapacity(); ++i) {
        auto* pEntry = static_cast<FOProxyBitmapEntry*>(m_pBitmapCache->GetAt(i));
        // Id 0 marks an entry loaded by name, which keeps bitmaps loaded by number out of the name
        // comparison.
        if (pEntry && pEntry->m_nResourceId == 0 && pEntry->m_strResourceName == strName)
            return pEntry;
    }
    auto* pEntry = new FOProxyBitmapEntry;
    pEntry->GetBitmap()->LoadBitmap(strName.GetString());
    pEntry->m_strResourceName = strName;
    if (m_pBitmapCache->Add(pEntry, 0, nullptr) < 0)
        m_uncached.emplace_back(pEntry);
    return pEntry;
}

CBitmap* CFOPVisualProxy::GetBitmapByName(const CString& strName) { return GetBitmapEntryByName(strName)->GetBitmap(); }

// Returns the list cached for the bitmap id, or builds it on the first request. The id alone is
// the key, so nCellWidth and crMask take effect on that first call and do not change an existing
// list.
CImageList* CFOPVisualProxy::GetCachedImageList(UINT nBitmapId, const int& nCellWidth, const COLORREF& crMask)
{
    for (int i = 0; i < m_pImageListCache->GetCapacity(); ++i) {
        auto* pEntry = static_cast<FOProxyImageListEntry*>(m_pImageListCache->GetAt(i));
        if (pEntry && pEntry->m_nBitmapId == nBitmapId)
            return pEntry->GetImageList();
    }
    auto* pEntry = new FOProxyImageListEntry;
    // The width of one cell lets the list cut the bitmap strip into images, and pixels in crMask
    // become transparent. The 0 is the grow count.
    pEntry->GetImageList()->Create(nBitmapId, nCellWidth, 0, crMask);
    pEntry->m_nBitmapId = nBitmapId;
    pEntry->m_nCellWidth = nCellWidth;
    pEntry->m_crMask = crMask;
    // When the table cannot take the entry, m_uncached owns it, so the returned list lives as long
    // as a cached one. The next request for the same id will not find it and builds another.
    if (m_pImageListCache->Add(pEntry, 0, nullptr) < 0)
        m_uncached.emplace_back(pEntry);
    return pEntry->GetImageList();
}

void CFOPVisualProxy::GetCaptionRect(RECT& rcResult, int, const RECT& rcFrame, const int* pnPosition, const SIZE* pSize)
{
    // Works on an ordered copy, so a frame dragged from right to left still has its top above its
    // bottom and the sides below keep their meaning.
    CRect frame(rcFrame);
    frame.NormalizeRect();
    // A null size gives an empty rectangle at the chosen place.
    const int w = pSize ? pSize->cx : 0, h = pSize ? pSize->cy : 0;
    const int cx = (frame.left + frame.right) / 2, cy = (frame.top + frame.bottom) / 2;
    // Starts out centred on both axes, and a side position then replaces one of the two values.
    // For a frame of 0, 0, 100, 50, a size of 40 by 10 and position 2, left stays 30 and top
    // becomes 50 plus the gap.
    int left = cx - w / 2, top = cy - h / 2;
    // A null position means below the frame, but an unknown number keeps the centred place.
    // GetLabelRect differs there: it puts unknown numbers below.
    switch (pnPosition ? *pnPosition : 2) {
    case 1: top = frame.top - kCaptionGap - h; break;
    case 2: top = frame.bottom + kCaptionGap; break;
    case 3: left = frame.left - kCaptionGap - w; break;
    case 4: left = frame.right + kCaptionGap; break;
    default: break;
    }
    rcResult = RECT{left, top, left + w, top + h};
}

// Constructor and destructor are defined here because deleting the owned list needs the complete
// CImageList type, which imagelist.h brings in.
FOProxyImageListEntry::FOProxyImageListEntry() = default;
FOProxyImageListEntry::~FOProxyImageListEntry() = default;

CImageList* FOProxyImageListEntry::GetImageList()
{
    // Creates the object on first use without images in it; GetCachedImageList fills it through
    // Create. The entry keeps ownership.
    if (!m_pImageList)
        m_pImageList = std::make_unique<CImageList>();
    return m_pImageList.get();
}

// Item table

int FOPProxyItemTable::Add(CObject* pObject, int nValue, const RECT* pRect)
{
    // Grows when the slots are used up. A result of -1 means the table did not take the object,
    // and the caller still has to look after it, as the cache getters do with m_uncached.
    if (m_nUsed >= m_nCapacity && Grow() != 0)
        return -1;
    if (m_nCapacity <= 0)
        return -1;
    // Takes the first free slot and returns its index. Slots keep their place when the table
    // grows, so the index stays valid until FreeAll.
    for (int i = 0; i < m_nCapacity; ++i) {
        Entry& e = m_pEntries[static_cast<std::size_t>(i)];
        if (e.nUsed != 0)
            continue;
        e.nUsed = 1;
        e.pObject = pObject;
        e.nValue = nValue;
        // Without a rectangle the slot's old rect value stays, so a caller that passes null should
        // not read it.
        if (pRect)
            e.rect = *pRect;
        ++m_nUsed;
        return i;
    }
    return -1;
}

// Adds ten slots, so the capacity goes 0, 10, 20 and the eleventh object causes the second growth.
// Returns 0 on success and 1 when there is no memory.
int FOPProxyItemTable::Grow()
{
    const int nNew = m_nCapacity + 10;
    // The nothrow form reports a failure as null instead of an exception, and the old array is
    // still in place when Grow returns 1.
    std::unique_ptr<Entry[]> pNew(new (std::nothrow) Entry[static_cast<std::size_t>(nNew)]);
    if (!pNew)
        return 1;
    for (int i = 0; i < m_nCapacity; ++i)
        pNew[static_cast<std::size_t>(i)] = m_pEntries[static_cast<std::size_t>(i)];
    // A new array does not zero plain members without initialisers, so the free marks are set
    // here. Starting at m_nUsed is right because Add calls Grow with the table full; with a gap in
    // the old part this loop could free a slot in use.
    for (int i = m_nUsed; i < nNew; ++i)
        pNew[static_cast<std::size_t>(i)].nUsed = 0;
    // Switched over after the copy, since the move releases the old array.
    m_pEntries = std::move(pNew);
    m_nCapacity = nNew;
    return 0;
}

// Answers null both for an index outside the table and for a free slot, so callers can walk the
// whole capacity without asking which slots are used.
CObject* FOPProxyItemTable::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCapacity)
        return nullptr;
    const Entry& e = m_pEntries[static_cast<std::size_t>(nIndex)];
    return e.nUsed ? e.pObject : nullptr;
}

// Releases the slots but not the objects they point to, so their owner must delete those first, as
// the proxy's destructor does. The table is empty afterwards and can grow again from zero.
void FOPProxyItemTable::FreeAll()
{
    m_pEntries.reset();
    m_nCapacity = 0;
    m_nUsed = 0;
}

// Defined here, where the complete types of the owned bitmap and image list are known.
FOProxyBitmapEntry::~FOProxyBitmapEntry() = default;

// Wraps the whole bitmap as the one image of a list, with pure red as the transparent colour. The
// list is built once and belongs to the entry.
CImageList* FOProxyBitmapEntry::GetImageList()
{
    if (!m_pImageList) {
        m_pImageList = std::make_unique<CImageList>();
        BITMAP bm{};
        // Without a loaded bitmap the list stays empty and is kept like that, because the next
        // call finds m_pImageList set. The bitmap therefore has to be loaded before the first
        // call, as the bitmap getters of the proxy do.
        if (m_pBitmap && m_pBitmap->GetBitmap(&bm) && bm.bmWidth > 0 && bm.bmHeight > 0 &&
            m_pImageList->Create(bm.bmWidth, bm.bmHeight, ILC_MASK | ILC_COLOR32, 1, 1))
            m_pImageList->Add(m_pBitmap.get(), RGB(255, 0, 0));
    }
    return m_pImageList.get();
}

CBitmap* FOProxyBitmapEntry::GetBitmap()
{
    // The first call creates an empty CBitmap, which the proxy then loads. Later calls return the
    // same object, so the pointer stays good as long as the entry lives.
    if (!m_pBitmap)
        m_pBitmap = std::make_unique<CBitmap>();
    return m_pBitmap.get();
}
