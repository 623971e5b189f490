/*
 * Builds and hands out the drawing resources that the whole process shares, and adds helpers for
 * colours, strings and system names. The first call to FOGetGlobalResources constructs the single
 * resource object, which reads version, fonts, metrics and colours at once; FOInitGlobals then
 * picks the scheme and loads bitmaps, image lists, pens and brushes. Pattern bitmaps and the
 * default pen and brush are made when first asked for. Two tables of function pointers let other
 * layers supply views, timers, cursors and property descriptions, and callers get null, FALSE or
 * no effect while an entry is unset.
 */
#include "support/foglobals.h"
#include "afxjoints.h"

#include "archive.h"
#include "ctlclass.h"
#include "imagelist.h"
#include "support/fokitbitmaps.h"
#include "coll.h"
#include "dc.h"
#include "file.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "proxy/visualproxy.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// The fill patterns, top row first.
const BYTE kPatterns[41][8] = {
    {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, {0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF, 0xEF},
    {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE}, {0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F},
    {0xF7, 0xF7, 0xF7, 0xF7, 0x00, 0xF7, 0xF7, 0xF7}, {0xDE, 0xED, 0xF3, 0xF3, 0xED, 0xDE, 0x3F, 0x3F},
    {0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x7F}, {0xFF, 0xF7, 0xFF, 0x7F, 0xFF, 0xF7, 0xFF, 0x7F},
    {0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77}, {0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77},
    {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}, {0x55, 0xAA, 0x55, 0xBA, 0x55, 0xAA, 0x55, 0xAB},
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA}, {0x11, 0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA},
    {0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88}, {0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11},
    {0x04, 0x00, 0x40, 0x00, 0x04, 0x00, 0x40, 0x00}, {0x00, 0x02, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00},
    {0xBB, 0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77}, {0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE},
    {0xCC, 0x66, 0x33, 0x99, 0xCC, 0x66, 0x33, 0x99}, {0xCC, 0x99, 0x33, 0x66, 0xCC, 0x99, 0x33, 0x66},
    {0x3E, 0x1F, 0x8F, 0xC7, 0xE3, 0xF1, 0xF8, 0x7C}, {0x7C, 0xF8, 0xF1, 0xE3, 0xC7, 0x8F, 0x1F, 0x3E},
    {0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}, {0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF},
    {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00},
    {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66}, {0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF},
    {0xFF, 0xFF, 0xFF, 0xFF, 0x77, 0xBB, 0xDD, 0xEE}, {0xFF, 0xFF, 0xFF, 0xFF, 0xEE, 0xDD, 0xBB, 0x77},
    {0xFF, 0xFF, 0xFF, 0x78, 0xFF, 0xFF, 0xFF, 0x87}, {0xFB, 0xFB, 0xFB, 0xFB, 0xBF, 0xBF, 0xBF, 0xBF},
    {0xFE, 0xDF, 0xFB, 0xBF, 0xFD, 0xFF, 0x7F, 0xF7}, {0x39, 0x27, 0xE7, 0x7E, 0x72, 0x93, 0x9F, 0xF9},
    {0xED, 0xDE, 0x3F, 0xF3, 0xED, 0xDE, 0x3F, 0xF3}, {0xF3, 0x6D, 0x9F, 0xFF, 0xF3, 0x6D, 0x9F, 0xFF},
    {0xFE, 0xFC, 0x7B, 0xB7, 0xCF, 0xDF, 0xBF, 0x7F}, {0xFB, 0xFB, 0xFB, 0x00, 0x7F, 0x7F, 0x7F, 0x00},
    {0xFB, 0x77, 0xAB, 0xDD, 0xEA, 0x77, 0xAE, 0xDD},
};

// Serves twice: as the text from construction on, and again when the string resource cannot be
// found.
constexpr char16_t kToolTipDefault[] = u"There is nothing for showing";

// An 8x8 one-bit bitmap; each row is stored as a 16-bit word, its byte first.
std::unique_ptr<CBitmap> MakePatternBitmap(const BYTE (&rows)[8])
{
    // CreateBitmap expects every scan line to fill whole 16-bit words, so an 8-pixel row still
    // takes two bytes. Passing the eight bytes packed would make it read two rows as one.
    WORD bits[8];
    for (int i = 0; i < 8; ++i)
        bits[i] = rows[i];
    auto p = std::make_unique<CBitmap>();
    if (!p->CreateBitmap(8, 8, 1, 1, bits))
        return nullptr;
    return p;
}

std::unique_ptr<CBrush> MakePatternBrush(const BYTE (&rows)[8])
{
    // The bitmap is local and goes when this returns; the caller owns only the brush. The result
    // is null when either the bitmap or the brush cannot be made.
    auto bitmap = MakePatternBitmap(rows);
    auto p = std::make_unique<CBrush>();
    if (!bitmap || !p->CreatePatternBrush(bitmap.get()))
        return nullptr;
    return p;
}

std::unique_ptr<CPen> MakePen(int nStyle, int nWidth, COLORREF cr)
{
    auto p = std::make_unique<CPen>();
    p->CreatePen(nStyle, nWidth, cr);
    return p;
}

std::unique_ptr<CBrush> MakeSolidBrush(COLORREF cr)
{
    auto p = std::make_unique<CBrush>();
    p->CreateSolidBrush(cr);
    return p;
}

// The fonts of the desktop's non-client area as the system reports them.
struct NonClientMetrics {
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
};

void SetFace(LOGFONT& lf, const char16_t* lpszFace)
{
    // Clearing the whole array first supplies the terminator, because the loop copies at most
    // LF_FACESIZE - 1 characters. A longer name is cut there.
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    for (int i = 0; i < LF_FACESIZE - 1 && lpszFace[i]; ++i)
        lf.lfFaceName[i] = lpszFace[i];
}

// Truncates instead of rounding, so 127.5 becomes 127; the clamp absorbs values that
// floating-point error pushes just outside 0 to 255.
int Channel(double d) { return std::clamp(static_cast<int>(d), 0, 255); }

// One channel of an HLS colour: m1 is its lowest value, m2 its highest and h the hue in turns.
// With m1 = 0, m2 = 1 and h = 1/12 the first ramp applies and gives 0.5. The caller shifts h by a
// third of a turn for red and blue, so it can leave 0 to 1 by less than one turn, which the two
// corrections bring back.
double HueToRGB(double m1, double m2, double h)
{
    if (h < 0)
        h += 1.0;
    if (h > 1)
        h -= 1.0;
    if (6.0 * h < 1)
        return m1 + (m2 - m1) * h * 6.0;
    if (2.0 * h < 1)
        return m2;
    if (3.0 * h < 2.0)
        return m1 + (m2 - m1) * ((2.0 / 3.0) - h) * 6.0;
    return m1;
}

}  // namespace

FOVisualProxyHooks& FOGetVisualProxyHooks()
{
    // Being local to the function, the table exists as soon as anyone asks for it, so static
    // initialisers in other source files can fill it in whatever order they run.
    static FOVisualProxyHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(FOVisualProxyHooks, FOGetVisualProxyHooks, pfnDescribePropertyIds, pfnCleanup);

FOWindowServiceHooks& FOGetWindowServiceHooks()
{
    static FOWindowServiceHooks hooks;
    return hooks;
}
AFX_JOINT_MEMBERS(FOWindowServiceHooks, FOGetWindowServiceHooks, pfnGetActiveView, pfnGetActiveDocument, pfnStartHoverTimer, pfnBeginWaitCursor, pfnEndWaitCursor, pfnOpenLinkedDocument);

CView* FOGetActiveView()
{
    // The entry is read on each call, so a hook installed later takes effect at once.
    auto* pfn = FOGetWindowServiceHooks().pfnGetActiveView;
    return pfn ? pfn() : nullptr;
}

CDocument* FOGetActiveDocument()
{
    auto* pfn = FOGetWindowServiceHooks().pfnGetActiveDocument;
    return pfn ? pfn() : nullptr;
}

BOOL FOStartHoverTimer(const FOTrackMouseEvent& track)
{
    auto* pfn = FOGetWindowServiceHooks().pfnStartHoverTimer;
    // Only leave tracking is passed on. A request is refused when no hook is set, when its size
    // field is 15 or less, when it has no window, or when the leave flag is missing.
    if (!pfn || track.cbSize <= 15 || !track.pWndTrack || !(track.dwFlags & kFOTrackLeave))
        return FALSE;
    return pfn(track);
}

FOWaitCursor::FOWaitCursor()
{
    // The cursor lasts as long as this object: the constructor begins it and the destructor ends
    // it, also when a scope is left by an exception.
    if (auto* pfn = FOGetWindowServiceHooks().pfnBeginWaitCursor)
        pfn();
}

FOWaitCursor::~FOWaitCursor()
{
    if (auto* pfn = FOGetWindowServiceHooks().pfnEndWaitCursor)
        pfn();
}

// --- FOGlobalResources

FOGlobalResources::FOGlobalResources()
    : m_strDefaultFontFace(u"Times New Roman"), m_strToolTipDefault(kToolTipDefault), m_ownedObjects(std::make_unique<CObList>(10))
{
    // This constructor runs while the static in FOGetGlobalResources is being initialised. Nothing
    // called from here may call that function, since re-entering the initialisation of a local
    // static is undefined behaviour.
    FOOSVersion version;
    struct utsname un;
    if (uname(&un) == 0) {
        unsigned major = 0, minor = 0, build = 0;
        // Parsing stops at the first text that does not fit, and numbers not reached stay 0: a
        // release of "5.15.0-91" gives 5, 15 and 0, while "6.1" gives build 0.
        std::sscanf(un.release, "%u.%u.%u", &major, &minor, &build);
        version.dwMajor = major;
        version.dwMinor = minor;
        version.dwBuild = build;
    }
    SetOSVersion(version);
    CreateFonts();
    ReadSystemMetrics();
    ReadSystemColors();
}

FOGlobalResources::~FOGlobalResources()
{
    // The proxy and the caches go first and the cleanup hook runs next, all while the fonts, pens
    // and colours of this object still exist.
    FODestroyVisualProxy();
    FODestroyPenCache();
    FODestroyBrushCache();
    FODestroyFontCache();
    if (FOGetVisualProxyHooks().pfnCleanup)
        FOGetVisualProxyHooks().pfnCleanup();
    DeleteGdiObjects();
    FreeObjectList();
    m_propDescriptions.clear();
    // These members hold references of their own, separate from the caches destroyed above, so
    // each is given back here. The casts give the braced list one common element type.
    for (FOIUnknown* p : {static_cast<FOIUnknown*>(m_pDefaultBrush), static_cast<FOIUnknown*>(m_pLinkPen1),
                          static_cast<FOIUnknown*>(m_pLinkPen2), static_cast<FOIUnknown*>(m_pDefaultPen)})
        if (p)
            p->Release();
    m_pDefaultBrush = nullptr;
    m_pLinkPen1 = m_pLinkPen2 = m_pDefaultPen = nullptr;
}

void FOGlobalResources::SetOSVersion(const FOOSVersion& v)
{
    m_osVersion = v;
    // All flags are cleared first because each branch below only sets some; a second call would
    // otherwise mix two versions.
    m_bWin32s = m_bWin95 = m_bWin95First = m_bWin98Later = m_bWin98 = FALSE;
    m_bNTFamily = m_bWinNT4 = m_bWin2000 = m_bWinXP = m_bLaterThanXP = FALSE;
    CString strName;
    if (v.bWin32s) {
        m_bWin32s = TRUE;
        strName = u"Win32s";
    } else if (!v.bNTFamily) {
        // Set for the whole branch outside the NT family, not for one release: version 4.10 ends
        // with m_bWin95, m_bWin98 and m_bWin98Later all TRUE.
        m_bWin95 = TRUE;
        strName = u"Windows ";
        if (v.dwMajor > 4) {
            m_bWin98Later = TRUE;
            strName += u"98 or later";
        } else if (v.dwMajor == 4 && v.dwMinor != 0) {
            m_bWin98 = m_bWin98Later = TRUE;
            strName += u"98";
        } else {
            // Version 4.0 always passes, its minor number being 0 here. The test makes a
            // difference only for majors below 4, where 3.51 leaves the flag FALSE.
            if (v.dwMinor < 10)
                m_bWin95First = TRUE;
            strName += u"95";
        }
    } else {
        m_bNTFamily = TRUE;
        if (v.dwMajor == 5 && v.dwMinor == 1) {
            m_bWinXP = TRUE;
            strName = u"Windows XP";
        } else if (v.dwMajor == 5 && v.dwMinor == 0) {
            m_bWin2000 = TRUE;
            strName = u"Windows 2000";
        } else if (v.dwMajor > 5) {
            m_bLaterThanXP = TRUE;
        } else if (v.dwMajor == 4) {
            m_bWinNT4 = TRUE;
            strName = u"Windows NT";
        } else {
            // Takes what the tests above let through, such as 5.2 or 3.51: only the family flag is
            // set, with no flag for a particular release.
            strName = u"Windows NT";
        }
    }
    m_strOSVersion.Format(u"%s v.%lu.%lu(build %lu) %s", strName, static_cast<unsigned long>(v.dwMajor),
                          static_cast<unsigned long>(v.dwMinor), static_cast<unsigned long>(v.dwBuild),
                          v.strServicePack);
}

void FOGlobalResources::CreateFonts()
{
    // A repeated call rebuilds every font, so raw CFont pointers obtained earlier are invalid
    // afterwards.
    m_fontGUI.reset();
    m_fontVert.reset();
    m_fontSmall.reset();
    m_fontBold.reset();
    m_fontLarge.reset();
    m_fontStatus.reset();

    GetComCtlVersion();
    NonClientMetrics m{};
    // A negative height asks for the character height and a positive one for the cell height,
    // which is why -12 here and the 10 and 14 further down are not on the same scale.
    m.lfMenuFont.lfHeight = -12;
    m.lfMenuFont.lfWeight = FW_NORMAL;
    SetFace(m.lfMenuFont, u"Segoe UI");

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The platform's own user-interface font, where there is a platform to ask.
    if (QGuiApplication::instance()) {
        const QFont ui = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        const QFontInfo info(ui);
        // The fallback face and size stay unless the platform reports both a pixel size and a
        // family. A 13-pixel font gives a height of -13.
        if (info.pixelSize() > 0 && !info.family().isEmpty()) {
            m.lfMenuFont.lfHeight = -info.pixelSize();
            m.lfMenuFont.lfWeight = info.bold() ? FW_BOLD : FW_NORMAL;
            m.lfMenuFont.lfItalic = info.italic() ? 1 : 0;
            const CString strFace = CString::FromUtf8(info.family().toStdString());
            SetFace(m.lfMenuFont, strFace.GetString());
        }
    }
    // Copied only after the platform's font has been filled in; taken earlier, the status font
    // would keep the fallback face.
    m.lfStatusFont = m.lfMenuFont;
    LOGFONT lfGui = m.lfMenuFont;
    lfGui.lfCharSet = DEFAULT_CHARSET;
    m_fontGUI = std::make_unique<CFont>();
    m_fontGUI->CreateFontIndirect(&lfGui);
    {
        // The font is selected only to be measured, and the old one goes back before the DC ends,
        // so that no DC still holds m_fontGUI. A text height of 15 gives a line height of 17.
        CFont* pOld = dc.SelectObject(m_fontGUI.get());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        dc.SelectObject(pOld);
        m_nGuiLineHeight = tm.tmHeight + 2;
    }

    m_fontStatus = std::make_unique<CFont>();
    m_fontStatus->CreateFontIndirect(&m.lfStatusFont);
    m_strDefaultFontFace = u"Times New Roman";
    m_fDefaultFontPointSize = 9.0f;

    // One structure is reused for the small, bold and large fonts, each step changing only what
    // differs. The order therefore matters: the large font takes its face and italic setting from
    // the steps before it.
    LOGFONT lf = lfGui;
    SetFace(lf, u"Microsoft Sans Serif");
    lf.lfHeight = 10;
    m_fontSmall = std::make_unique<CFont>();
    m_fontSmall->CreateFontIndirect(&lf);

    lf.lfHeight = m.lfMenuFont.lfHeight;
    lf.lfItalic = m.lfMenuFont.lfItalic;
    lf.lfUnderline = FALSE;
    lf.lfWeight = FW_BOLD;
    m_fontBold = std::make_unique<CFont>();
    m_fontBold->CreateFontIndirect(&lf);

    lf.lfHeight = 14;
    lf.lfWeight = 600;
    m_fontLarge = std::make_unique<CFont>();
    m_fontLarge->CreateFontIndirect(&lf);

    LOGFONT lfVert{};
    if (auto* pStock = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT)))
        pStock->GetLogFont(&lfVert);
    // These fields are set after GetLogFont, which fills the whole structure. Without a stock font
    // the structure stays zeroed apart from them.
    lfVert.lfHeight = m.lfMenuFont.lfHeight;
    lfVert.lfWeight = m.lfMenuFont.lfWeight;
    lfVert.lfItalic = m.lfMenuFont.lfItalic;
    SetFace(lfVert, u"Arial");
    // Escapement counts tenths of a degree counterclockwise, so 2700 makes the line of text run
    // downwards.
    lfVert.lfEscapement = 2700;
    lfVert.lfOrientation = 900;
    m_fontVert = std::make_unique<CFont>();
    m_fontVert->CreateFontIndirect(&lfVert);
}

void FOGlobalResources::ReadSystemMetrics()
{
    // These values are a snapshot; a change in the system's settings is not seen until this method
    // runs again.
    m_nEdgeWidth = ::GetSystemMetrics(SM_CXEDGE);
    m_nEdgeHeight = ::GetSystemMetrics(SM_CYEDGE);
    m_nHThumbWidth = ::GetSystemMetrics(SM_CXHTHUMB);
    m_nBorderWidth = ::GetSystemMetrics(SM_CXBORDER);
    m_nScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    m_nVScrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    m_nFrameWidth = ::GetSystemMetrics(SM_CXFRAME);
    m_nFrameHeight = ::GetSystemMetrics(SM_CYFRAME);
}

void FOGlobalResources::ReadSystemColors()
{
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        m_nBitsPerPixel = dc.GetDeviceCaps(BITSPIXEL);
        m_nLogPixelsY = dc.GetDeviceCaps(LOGPIXELSY);
        m_nLogPixelsX = dc.GetDeviceCaps(LOGPIXELSX);
        m_nScreenPixelsX = dc.GetDeviceCaps(HORZRES);
        m_nScreenPixelsY = dc.GetDeviceCaps(VERTRES);
    }
    m_nSmallIconWidth = ::GetSystemMetrics(SM_CXSMICON);
    m_nSmallIconHeight = ::GetSystemMetrics(SM_CYSMICON);

    // The system colours have to be read before the derived ones below, which are computed from
    // the button face and highlight members.
    m_crBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_crBtnHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crBtnText = ::GetSysColor(COLOR_BTNTEXT);
    m_cr3dDkShadow = ::GetSysColor(COLOR_3DDKSHADOW);
    m_crBtnShadow2 = ::GetSysColor(COLOR_3DSHADOW);
    m_crBtnHilite2 = ::GetSysColor(COLOR_3DHILIGHT);
    m_cr3dLight = ::GetSysColor(COLOR_3DLIGHT);
    m_crBtnFace2 = ::GetSysColor(COLOR_3DFACE);
    m_crActiveCaption = ::GetSysColor(COLOR_ACTIVECAPTION);
    m_crInactiveCaption = ::GetSysColor(COLOR_INACTIVECAPTION);
    m_crInactiveCaptionText = ::GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    m_crAppWorkspace = ::GetSysColor(COLOR_APPWORKSPACE);
    m_crWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
    m_crHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
    m_crGrayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_crHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);

    const COLORREF crWindow = ::GetSysColor(COLOR_WINDOW);
    const COLORREF crInfoBk = ::GetSysColor(COLOR_INFOBK);
    // Weighted mean of each channel in whole numbers, fractions dropped: weights 3 and 1 on 255
    // and 225 give 990 / 4 = 247. The weights must not add up to 0.
    auto mix = [](COLORREF a, int wa, COLORREF b, int wb) {
        const int e = wa + wb;
        return RGB((wa * GetRValue(a) + wb * GetRValue(b)) / e, (wa * GetGValue(a) + wb * GetGValue(b)) / e,
                   (wa * GetBValue(a) + wb * GetBValue(b)) / e);
    };
    COLORREF* d = m_crDerived.data();
    d[0] = RGB(0, 0, 255);
    d[1] = mix(crWindow, 3, crInfoBk, 1);
    // Red loses most and blue least, which tints the result: a grey face of 240 becomes (175, 182,
    // 213).
    d[2] = RGB(GetRValue(m_crBtnFace) * 730 / 1000, GetGValue(m_crBtnFace) * 760 / 1000,
               GetBValue(m_crBtnFace) * 890 / 1000);
    {
        double h = 0, s = 0, l = 0;
        FORGBToHLS(m_crBtnFace, h, s, l);
        // Faces lighter than 0.9 are kept as they are, so the raised lightness is at most 0.927
        // and needs no cap.
        d[3] = l > 0.9 ? m_crBtnFace : FOHLSToRGB(h, l * 1.03, s);
    }
    d[4] = FOScaleColorChannels(crWindow, 0.976, 0.973, 0.969);
    // Needs d[4] from the line before, and d[6] is in turn derived from this entry, so these lines
    // cannot be reordered.
    d[5] = FOScaleColor(mix(m_crHighlight, 1, d[4], 2), 105);
    d[6] = FOScaleColorChannels(d[5], 0.87, 0.87, 0.87);
    d[7] = FOScaleColor(mix(m_crHighlight, 1, d[4], 5), 100);
    // Both colours are the same, so the weights have no influence and only the lightness factor
    // works: a grey face of 240 comes out as 223.
    d[8] = FOBlendColors(m_crBtnFace, m_crBtnFace, 0.93, 2, 1);
    d[9] = FOBlendColors(m_crBtnFace, crWindow, 1.03, 1, 1);
    d[10] = RGB(247, 250, 252);
    d[11] = RGB(236, 236, 246);
    d[12] = RGB(246, 245, 244);
    d[13] = RGB(166, 166, 166);
    d[14] = RGB(142, 142, 142);

    static const int kRed[7] = {0, 42, 85, 127, 170, 212, 255};
    static const int kSix[6] = {0, 51, 102, 153, 204, 255};
    // Fills 7 x 6 x 6 = 252 entries, blue running fastest, so m_palette must have room for at
    // least that many. Steps 1, 2 and 3 of red, green and blue land at 36 + 12 + 3 = 51, which
    // holds (42, 102, 153).
    std::size_t i = 0;
    for (int r : kRed)
        for (int g : kSix)
            for (int b : kSix)
                m_palette[i++] = RGB(r, g, b);

    // Reseeds the random generator of the whole process each time the colours are read, not just
    // the first time.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // Comes last because the scheme overwrites some of the derived colours computed above.
    ApplyColorScheme(m_nColorScheme);
}

COLORREF FOGlobalResources::GetSysColor(int nIndex) const
{
    switch (nIndex) {
    case COLOR_BTNFACE: return m_crBtnFace;
    case COLOR_BTNSHADOW: return m_crBtnShadow;
    case COLOR_BTNHIGHLIGHT: return m_crBtnHilite;
    case COLOR_BTNTEXT: return m_crBtnText;
    case COLOR_3DDKSHADOW: return m_cr3dDkShadow;
    case COLOR_3DLIGHT: return m_cr3dLight;
    case COLOR_GRAYTEXT: return m_crGrayText;
    case COLOR_WINDOWTEXT: return m_crWindowText;
    case COLOR_WINDOWFRAME: return m_crWindowFrame;
    case COLOR_HIGHLIGHT: return m_crHighlight;
    case COLOR_HIGHLIGHTTEXT: return m_crHighlightText;
    case COLOR_ACTIVECAPTION: return m_crActiveCaption;
    case COLOR_INACTIVECAPTION: return m_crInactiveCaption;
    // Indexes without a cached member, such as COLOR_WINDOW, are asked of the system live. The
    // leading :: is essential, since the plain name would call this method again without end.
    default: return ::GetSysColor(nIndex);
    }
}

void FOGlobalResources::ApplyColorScheme(int nScheme)
{
    // The number is stored before the range check, so an unknown scheme is remembered while the
    // colours stay as they were.
    m_nColorScheme = nScheme;
    // D3, D9 .. D15; a zero entry (scheme 0, first three) leaves the colour.
    static const COLORREF kSchemes[4][8] = {
        {0, 0, 0, RGB(247, 250, 252), RGB(236, 236, 246), RGB(246, 245, 244), RGB(166, 166, 166), RGB(142, 142, 142)},
        {RGB(255, 206, 141), RGB(177, 211, 255), RGB(226, 238, 255), RGB(247, 250, 252), RGB(226, 238, 255),
         RGB(191, 219, 255), RGB(154, 198, 255), RGB(111, 157, 217)},
        {RGB(255, 206, 141), RGB(211, 216, 224), RGB(238, 238, 247), RGB(247, 250, 252), RGB(238, 238, 247),
         RGB(233, 238, 247), RGB(172, 175, 183), RGB(172, 175, 183)},
        {RGB(203, 203, 219), RGB(156, 154, 182), RGB(225, 226, 236), RGB(247, 250, 252), RGB(225, 226, 236),
         RGB(216, 223, 235), RGB(119, 130, 153), RGB(124, 124, 148)},
    };
    if (nScheme < 0 || nScheme > 3)
        return;
    const COLORREF* row = kSchemes[nScheme];
    // Positions here count from 0 while the names above count from 1: D3 is index 2, and D9 to D15
    // are 8 to 14.
    static const int kTargets[8] = {2, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 8; ++i) {
        if (nScheme == 0 && i < 3)
            continue;
        m_crDerived[static_cast<std::size_t>(kTargets[i])] = row[i];
    }
}

void FOGlobalResources::LoadResources()
{
    if (m_bLoaded)
        return;
    ApplyColorScheme(m_nColorScheme);
    m_brBlack.reset();
    // Set before the loading starts, so a resource that fails to load is not tried again by a
    // later call.
    m_bLoaded = TRUE;

    FORegisterKitBitmaps();
    for (std::size_t i = 0; i < m_bitmaps.size(); ++i) {
        const UINT nId = FOTextureBitmapId(static_cast<int>(i));
        auto p = std::make_unique<CBitmap>();
        // A slot is filled only when its bitmap loads; otherwise it keeps what it had, so users of
        // the array have to expect null.
        if (p->LoadBitmap(nId))
            m_bitmaps[i] = std::move(p);
    }
    AfxLookupStringResource(28389, m_strToolboxItemDesc);
    AfxLookupStringResource(28187, m_strToolboxTitle);

    // Image lists, white as the mask colour.
    constexpr COLORREF crWhite = RGB(255, 255, 255);
    // Always returns a list object, even when Create finds no bitmap; the result of Create is not
    // passed on.
    const auto makeList = [](UINT nId, int cx) {
        auto p = std::make_unique<CImageList>();
        p->Create(nId, cx, 0, crWhite);
        return p;
    };
    m_imlStartArrows = makeList(28072, kFOArrowImageWidth);
    m_imlStrip = makeList(28030, 20);
    m_imlShapes = makeList(28429, kFOShapeImageWidth);
    m_imlEndArrows = std::make_unique<CImageList>();
    {
        CImageList stored;
        if (stored.Create(29312, kFOArrowImageWidth, 0, crWhite) &&
            m_imlEndArrows->Create(kFOArrowImageWidth, kFOArrowImageWidth, ILC_MASK | ILC_COLOR32, stored.GetImageCount(), 0)) {
            // Walking backwards reverses the strip: of five stored images, number 4 becomes 0 and
            // number 0 becomes 4. Each one is copied out and added again with white as its mask
            // colour.
            for (int i = stored.GetImageCount() - 1; i >= 0; --i) {
                CBitmap one;
                if (stored.CopyImage(i, one))
                    m_imlEndArrows->Add(&one, crWhite);
            }
        }
    }

    m_brBlack = MakeSolidBrush(RGB(0, 0, 0));
    // Width 0 draws one pixel wide at any scale, which also keeps the dotted and dashed styles
    // possible. The second pen is 3 logical units wide and so grows with the mapping.
    m_penFeedback[0] = MakePen(PS_DOT, 0, RGB(0, 255, 0));
    m_penFeedback[1] = MakePen(PS_SOLID, 3, RGB(255, 0, 255));
    m_penFeedback[2] = MakePen(PS_SOLID, 0, RGB(255, 0, 255));
    m_penFeedback[3] = MakePen(PS_DASH, 0, RGB(0, 0, 0));
    m_brBtnFace = MakeSolidBrush(m_crBtnFace);
    // System brushes belong to the system and must not be deleted, so these two are absent from
    // DeleteGdiObjects.
    m_pbrBtnShadow = ::GetSysColorBrush(COLOR_BTNSHADOW);
    m_pbrBtnHilite = ::GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    // Lies halfway between face and highlight in each channel: 240 and 255 give 247.
    m_brHalfLight = MakeSolidBrush(RGB((GetRValue(m_crBtnFace) + GetRValue(m_crBtnHilite)) / 2,
                                       (GetGValue(m_crBtnFace) + GetGValue(m_crBtnHilite)) / 2,
                                       (GetBValue(m_crBtnFace) + GetBValue(m_crBtnHilite)) / 2));

    RegisterControlClasses();
    // Rich-text controls are part of the window layer: nothing to load.
    m_bRichTextAvailable = TRUE;

    if (!AfxLookupStringResource(29392, m_strToolTipDefault))
        m_strToolTipDefault = kToolTipDefault;
}

void FOGlobalResources::RegisterControlClasses()
{
    static const struct {
        const char16_t* pszName;
        const char16_t* pszBase;
    } kClasses[] = {{u"FOCTRLEDIT", u"edit"}, {u"FOCTRLLISTBOX", u"listbox"}, {u"FOCTRLCOMBOBOX", u"combobox"}};
    // A class that is already registered is left alone, so this can run in a process where someone
    // else has registered the names.
    for (const auto& c : kClasses)
        if (!AfxIsControlClassRegistered(c.pszName))
            AfxRegisterControlClass(c.pszName, c.pszBase, CS_GLOBALCLASS);
    m_strPopupClassName = u"FOPopupWnd";
    if (!AfxIsControlClassRegistered(m_strPopupClassName))
        AfxRegisterControlClass(m_strPopupClassName, u"", CS_SAVEBITS);
}

CBitmap* FOGlobalResources::GetPatternBitmap(int nIndex)
{
    // The bound comes from the member array while the rows come from kPatterns, so the array must
    // not be made longer than that table's 41 rows.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_patternBitmaps.size()))
        return nullptr;
    auto& p = m_patternBitmaps[static_cast<std::size_t>(nIndex)];
    // Made at the first request and kept; if making it fails the slot stays null and the next
    // request tries again. The caller gets a borrowed pointer.
    if (!p)
        p = MakePatternBitmap(kPatterns[nIndex]);
    return p.get();
}

// Takes the shadow colour as it is now and replaces any earlier pen, so a changed colour needs
// another call. CFOIconHandle::Draw calls it when there is no pen yet.
void FOGlobalResources::CreateSolidPen() { m_penShadow = MakePen(PS_SOLID, 1, m_crBtnShadow); }

void FOGlobalResources::CreateHalftoneBrushes()
{
    static const BYTE kHorz[8] = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
    static const BYTE kVert[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // Both brushes are replaced on every call, and one that cannot be made is left null.
    m_brHorzStripes = MakePatternBrush(kHorz);
    m_brVertStripes = MakePatternBrush(kVert);
}

CPen* FOGlobalResources::GetDefaultPen()
{
    if (!m_pDefaultPen) {
        auto* p = new CFOPenObject;
        p->SetDesc(FOPPenDesc{0, 0, RGB(0, 0, 255)});
        // The local reference keeps p alive through the lookup, which may answer p or an equal pen
        // already cached. The member takes its own reference before the local one is dropped, so
        // the count cannot reach 0 in between when both are the same object.
        p->AddRef();
        m_pDefaultPen = FOGetPenCache()->FindOrAdd(p);
        m_pDefaultPen->AddRef();
        p->Release();
    }
    return m_pDefaultPen->GetPen();
}

CBrush* FOGlobalResources::GetDefaultBrush()
{
    if (!m_pDefaultBrush) {
        auto* p = new CFOBrushObject;
        p->SetDesc(FOPBrushDesc{1, RGB(255, 255, 255)});
        p->AddRef();
        m_pDefaultBrush = FOGetBrushCache()->FindOrAdd(p);
        // Same order as for the default pen: the member's reference first, then the release of the
        // local one. The destructor gives the member's reference back.
        m_pDefaultBrush->AddRef();
        p->Release();
    }
    return m_pDefaultBrush->GetBrush();
}

DWORD FOGlobalResources::GetComCtlVersion()
{
    // There is no common-controls library to ask: the version of a missing entry.
    if (m_nComCtlVersion == -1)
        m_nComCtlVersion = 0x40000;
    return static_cast<DWORD>(m_nComCtlVersion);
}

void FOGlobalResources::FreeObjectList() { FODeleteObListItems(*m_ownedObjects); }

void FOGlobalResources::DeleteBitmaps()
{
    // Stops after 24 slots or at the end of the array, whichever comes first; any later slot lives
    // until the object itself goes.
    for (std::size_t i = 0; i < 24 && i < m_bitmaps.size(); ++i)
        m_bitmaps[i].reset();
}

void FOGlobalResources::DeleteGdiObjects()
{
    // Leaves m_bLoaded as it is, so LoadResources does not rebuild these objects afterwards. Image
    // lists and the remaining brushes are left to their members' own destructors.
    DeleteBitmaps();
    m_fontGUI.reset();
    m_fontVert.reset();
    m_fontSmall.reset();
    m_fontBold.reset();
    m_fontLarge.reset();
    m_fontStatus.reset();
    m_palette.fill(0);
    m_brHorzStripes.reset();
    m_brVertStripes.reset();
    m_penShadow.reset();
    m_brBlack.reset();
    for (auto& p : m_penFeedback)
        p.reset();
    m_strOSVersion.Empty();
}

FOGlobalResources& FOGetGlobalResources()
{
    // Built on the first call and destroyed at exit. If that call comes before a QGuiApplication
    // exists, CreateFonts cannot ask the platform and settles for its fallback face.
    static FOGlobalResources resources;
    return resources;
}

// --- free functions

void FOInitGlobals(const CRuntimeClass* pProxyClass, int nScheme)
{
    // The scheme is set first because LoadResources applies the stored number again. A second call
    // changes the scheme and rebuilds the descriptions, but the loading is skipped. A null class
    // leaves the present proxy in place, and a given one is installed only once the globals are
    // marked as initialised.
    FOGlobalResources& g = FOGetGlobalResources();
    g.ApplyColorScheme(nScheme);
    g.LoadResources();
    FOBuildPropertyDescriptions();
    g.m_bInitialized = TRUE;
    if (pProxyClass)
        FOSetVisualProxy(pProxyClass);
}

void FOBuildPropertyDescriptions()
{
    FOGlobalResources& g = FOGetGlobalResources();
    // Cleared first, so repeated calls do not pile up entries; without a hook the table ends up
    // empty.
    g.m_propDescriptions.clear();
    if (FOGetVisualProxyHooks().pfnDescribePropertyIds)
        FOGetVisualProxyHooks().pfnDescribePropertyIds(g.m_propDescriptions);
}

void FOSetThemedDrawing(const BOOL* pbFlag)
{
    // A null pointer means no change, and the two setters that follow keep the same rule.
    if (pbFlag)
        FOGetGlobalResources().m_bThemedDrawing = *pbFlag;
}

void FOSetGradientDrawing(const BOOL* pbFlag)
{
    if (pbFlag)
        FOGetGlobalResources().m_bGradientDrawing = *pbFlag;
}

void FOSetUseStyleDefaults(const BOOL* pbFlag)
{
    if (pbFlag)
        FOGetGlobalResources().m_bUseStyleDefaults = *pbFlag;
}

BOOL FOGetFrameActiveFlag() { return FOGetGlobalResources().m_bFrameActive; }

void FOReleaseSharedObjects()
{
    FOGetPenCache()->Purge();
    FOGetBrushCache()->Purge();
    FOGetFontCache()->Purge();
    FOGetPropertyRegistry().Purge();
}

CBitmap* FOGetSharedPatternBitmap(int nPattern) { return FOGetGlobalResources().GetPatternBitmap(nPattern); }

int FOSplitString(const CString& strText, const CString& strSeparator, CStringArray& arParts)
{
    arParts.RemoveAll();
    // An empty separator would match without moving nStart on, and the loop below would never end.
    // The whole text becomes the single part instead, or none when it is empty too.
    if (strSeparator.IsEmpty()) {
        if (!strText.IsEmpty())
            arParts.Add(strText);
        return static_cast<int>(arParts.GetSize());
    }
    int nStart = 0;
    for (;;) {
        const int nFound = strText.Find(strSeparator, nStart);
        if (nFound < 0)
            break;
        // Neighbouring or leading separators yield empty parts, but a trailing one does not:
        // "a,,b," gives "a", "" and "b", because nStart then equals the length.
        arParts.Add(strText.Mid(nStart, nFound - nStart));
        nStart = nFound + strSeparator.GetLength();
    }
    if (nStart < strText.GetLength())
        arParts.Add(strText.Mid(nStart));
    return static_cast<int>(arParts.GetSize());
}

void FODeleteObListItems(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    // GetNext moves pos on before the item is deleted, so the walk never depends on a freed
    // object. Items must come from new, and the list itself stays usable.
    while (pos)
        delete list.GetNext(pos);
    list.RemoveAll();
}

CString FOGetComputerName()
{
    char buf[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the text even when a
    // long name is cut.
    if (gethostname(buf, sizeof(buf) - 1) != 0)
        return CString();
    return CString::FromUtf8(buf);
}

CString FOGetUserName()
{
    // The account of the effective user comes first and the environment second, since the latter
    // can be set to anything. The entry lies in storage that the C library reuses, so the name is
    // converted at once.
    if (const passwd* pw = getpwuid(geteuid()))
        if (pw->pw_name)
            return CString::FromUtf8(pw->pw_name);
    if (const char* p = std::getenv("USER"))
        return CString::FromUtf8(p);
    return CString();
}

double FOWideToDouble(const CString& strText)
{
    // Only the first 63 characters count. A leading number is enough, so "12.5mm" gives 12.5,
    // while text without one, infinity and NaN all give 0.
    std::string s = strText.Left(63).ToAnsi();
    char* pEnd = nullptr;
    const double d = std::strtod(s.c_str(), &pEnd);
    if (pEnd == s.c_str() || !std::isfinite(d))
        return 0.0;
    return d;
}

LPTSTR FOStrCopy(LPTSTR lpszDest, LPCTSTR lpszSrc)
{
    LPTSTR p = lpszDest;
    // Copies up to and including the terminator without knowing the size of the target, which must
    // have room for both.
    while ((*p++ = *lpszSrc++) != 0) {
    }
    return lpszDest;
}

LPTSTR FOStrCopyN(LPTSTR lpszDest, LPCTSTR lpszSrc, std::size_t nCount)
{
    std::size_t i = 0;
    for (; i < nCount && lpszSrc[i]; ++i)
        lpszDest[i] = lpszSrc[i];
    // The rest of the target is filled with zeros, but a source of nCount or more characters
    // leaves no terminator: "abc" with a count of 5 gets two zeros, with 3 none.
    for (; i < nCount; ++i)
        lpszDest[i] = 0;
    return lpszDest;
}

CString FOIntToStr(int nValue, int nRadix)
{
    if (nRadix < 2 || nRadix > 36)
        nRadix = 10;
    // Only radix 10 shows a sign; in other bases the 32-bit pattern is written, so -1 in base 16
    // is "ffffffff".
    const bool bNegative = nRadix == 10 && nValue < 0;
    // Widened before it is negated, because the smallest int has no positive counterpart:
    // -2147483648 becomes 2147483648 here.
    unsigned long long u = bNegative ? 0ull - static_cast<long long>(nValue) : static_cast<unsigned>(nValue);
    std::u16string digits;
    // The body runs at least once, so that 0 gives "0" and not an empty string.
    do {
        const int d = static_cast<int>(u % static_cast<unsigned>(nRadix));
        digits.insert(digits.begin(), static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10));
        u /= static_cast<unsigned>(nRadix);
    } while (u);
    if (bNegative)
        digits.insert(digits.begin(), u'-');
    return CString(digits);
}

std::FILE* FOOpenFile(LPCTSTR lpszPath, LPCTSTR lpszMode)
{
    if (!lpszPath || !lpszMode)
        return nullptr;
    // The path and mode are converted to the byte strings fopen takes. The caller owns the stream
    // and has to close it.
    return std::fopen(AfxPathToUtf8(lpszPath).c_str(), CString(lpszMode).ToUtf8().c_str());
}

LPTSTR FOStrTok(LPTSTR lpszText, LPCTSTR lpszDelimiters, LPTSTR* pContext)
{
    auto isDelim = [&](TCHAR ch) {
        for (LPCTSTR d = lpszDelimiters; *d; ++d)
            if (*d == ch)
                return true;
        return false;
    };
    // A null text carries on from the saved context, so a scan passes the text once and null
    // afterwards. The text is changed in place and has to be writable.
    LPTSTR p = lpszText ? lpszText : (pContext ? *pContext : nullptr);
    if (!p)
        return nullptr;
    // Runs of delimiters count as one, so "a,,b" gives "a" and "b" with no empty token, unlike
    // FOSplitString.
    while (*p && isDelim(*p))
        ++p;
    if (!*p) {
        if (pContext)
            *pContext = p;
        return nullptr;
    }
    LPTSTR pToken = p;
    while (*p && !isDelim(*p))
        ++p;
    // A delimiter is overwritten and stepped over, but the final terminator is not, so the context
    // never points past the end and the next call answers null.
    if (*p)
        *p++ = 0;
    if (pContext)
        *pContext = p;
    return pToken;
}

COLORREF FOScaleColor(COLORREF cr, int nPercent)
{
    // Whole-number scaling with a ceiling: 250 at 105 percent is 262 and becomes 255.
    auto scale = [nPercent](int c) { return std::min(c * nPercent / 100, 255); };
    return RGB(scale(GetRValue(cr)), scale(GetGValue(cr)), scale(GetBValue(cr)));
}

int FOScaleChannel(int nValue, double dFactor)
{
    double d;
    // Multiplying would leave a zero channel at 0 however large the factor, so brightening lifts
    // it by the excess over 1: a factor of 1.03 gives 8. Other values are rounded, 200 at 0.87
    // giving 174.
    if (nValue == 0 && dFactor > 1.0)
        d = (dFactor - 1.0) * 255.0 + 0.5;
    else
        d = nValue * dFactor + 0.5;
    return std::min(static_cast<int>(d), 255);
}

COLORREF FOScaleColorChannels(COLORREF cr, double dRed, double dGreen, double dBlue)
{
    return RGB(FOScaleChannel(GetRValue(cr), dRed), FOScaleChannel(GetGValue(cr), dGreen),
               FOScaleChannel(GetBValue(cr), dBlue));
}

COLORREF FOBlendColors(COLORREF crA, COLORREF crB, double dFactor, int nWeightA, int nWeightB)
{
    const int e = nWeightA + nWeightB;
    // Weights that cancel out answer black, ahead of the integer division below.
    if (e == 0)
        return 0;
    const COLORREF m = RGB((nWeightA * GetRValue(crA) + nWeightB * GetRValue(crB)) / e,
                           (nWeightA * GetGValue(crA) + nWeightB * GetGValue(crB)) / e,
                           (nWeightA * GetBValue(crA) + nWeightB * GetBValue(crB)) / e);
    double h1 = 0, s1 = 0, v1 = 0, h2 = 0, s2 = 0, v2 = 0;
    FORGBToHSV(m, h1, s1, v1);
    FORGBToHSV(crB, h2, s2, v2);
    // Hue comes from the averaged colour, saturation from the weighted mean of both, and
    // brightness from crB alone, so swapping the two colours changes the result even with equal
    // weights.
    COLORREF result = FOHSVToRGB(h1, (nWeightB * s2 + nWeightA * s1) / e, v2);
    if (dFactor != 1.0) {
        double h = 0, s = 0, l = 0;
        FORGBToHLS(result, h, s, l);
        // Lightness is capped at 1.0, since a factor above 1 could push it out of the range
        // FOHLSToRGB works with.
        result = FOHLSToRGB(h, std::min(1.0, l * dFactor), s);
    }
    return result;
}

void FORGBToHLS(COLORREF cr, double& dHue, double& dSaturation, double& dLightness)
{
    const double r = GetRValue(cr) / 255.0, g = GetGValue(cr) / 255.0, b = GetBValue(cr) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    dLightness = (mx + mn) / 2.0;
    // Greys have no hue, and the divisions by delta below would divide by zero for them. The exact
    // comparison is sound because mx and mn are copies of the channels.
    if (mx == mn) {
        dSaturation = 0.0;
        dHue = 0.0;
        return;
    }
    const double delta = mx - mn;
    // Two divisors keep saturation within 0 to 1 for dark and light colours alike. Pure blue has
    // lightness 0.5 and so takes the second: 1 / (2 - 1 - 0) = 1.
    dSaturation = dLightness < 0.5 ? delta / (mx + mn) : delta / (2.0 - mx - mn);
    double h;
    if (r == mx)
        h = (g - b) / delta;
    else if (g == mx)
        h = 2.0 + (b - r) / delta;
    else
        h = 4.0 + (r - g) / delta;
    // Hue is a fraction of a turn here, not degrees as in FORGBToHSV. Magenta first gives -1/6 and
    // is moved to 5/6.
    h /= 6.0;
    if (h < 0.0)
        h += 1.0;
    dHue = h;
}

COLORREF FOHLSToRGB(double dHue, double dLightness, double dSaturation)
{
    if (dSaturation == 0.0) {
        const int c = Channel(dLightness * 255.0);
        return RGB(c, c, c);
    }
    // The highest channel value; m1 mirrors it around the lightness. Red then reads the hue curve
    // a third of a turn ahead and blue a third behind.
    const double m2 = dLightness <= 0.5 ? dLightness * (1.0 + dSaturation)
                                        : dLightness + dSaturation - dLightness * dSaturation;
    const double m1 = 2.0 * dLightness - m2;
    return RGB(Channel(HueToRGB(m1, m2, dHue + 1.0 / 3.0) * 255.0), Channel(HueToRGB(m1, m2, dHue) * 255.0),
               Channel(HueToRGB(m1, m2, dHue - 1.0 / 3.0) * 255.0));
}

void FORGBToHSV(COLORREF cr, double& dHue, double& dSaturation, double& dValue)
{
    const double r = GetRValue(cr) / 255.0, g = GetGValue(cr) / 255.0, b = GetBValue(cr) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    dValue = mx;
    const double delta = mx - mn;
    dSaturation = mx > 0.0 ? delta / mx : 0.0;
    if (dSaturation == 0.0) {
        // Black is marked with a hue of -1 and other greys with 0; FOHSVToRGB takes a negative hue
        // as grey.
        dHue = mx == 0.0 ? -1.0 : 0.0;
        return;
    }
    double h;
    if (r == mx)
        h = (g - b) / delta;
    else if (g == mx)
        h = 2.0 + (b - r) / delta;
    else
        h = 4.0 + (r - g) / delta;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    dHue = h;
}

COLORREF FOHSVToRGB(double dHue, double dSaturation, double dValue)
{
    // Rounds to the nearest value, unlike Channel, which cuts the fraction off.
    auto round = [](double d) { return std::clamp(static_cast<int>(std::floor(d * 255.0 + 0.5)), 0, 255); };
    if (dSaturation <= 0.0 || dHue < 0.0) {
        const int c = round(dValue);
        return RGB(c, c, c);
    }
    // Splits the circle into six sectors of 60 degrees, and fmod turns 360 into 0. Hue 210 with
    // saturation 0.5 and value 1 gives sector 3 and f = 0.5, so p = 0.5, q = 0.75 and the colour
    // is (128, 191, 255).
    double h = std::fmod(dHue, 360.0) / 60.0;
    const int i = static_cast<int>(std::floor(h));
    const double f = h - i;
    const double p = dValue * (1.0 - dSaturation);
    const double q = dValue * (1.0 - dSaturation * f);
    const double t = dValue * (1.0 - dSaturation * (1.0 - f));
    switch (i) {
    case 0: return RGB(round(dValue), round(t), round(p));
    case 1: return RGB(round(q), round(dValue), round(p));
    case 2: return RGB(round(p), round(dValue), round(t));
    case 3: return RGB(round(p), round(q), round(dValue));
    case 4: return RGB(round(t), round(p), round(dValue));
    default: return RGB(round(dValue), round(p), round(q));
    }
}

// --- FOIntFloatPair

void FOIntFloatPair::Serialize(CArchive& ar)
{
    // Both branches must keep the same order and types, the integer as a LONG and then the float,
    // or stored records can no longer be read.
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_nValue);
        ar << m_fValue;
    } else {
        LONG n = 0;
        ar >> n;
        m_nValue = n;
        ar >> m_fValue;
    }
}

void FOIntFloatPair::CopyFrom(const FOIntFloatPair& other)
{
    m_nValue = other.m_nValue;
    m_fValue = other.m_fValue;
}
