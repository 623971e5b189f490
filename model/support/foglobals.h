#pragma once
// The model-wide environment: system values, shared drawing objects and the kit-wide options,
// with the colour arithmetic and small utilities around them.
#include "cstring.h"
#include "object.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

class CArchive;
class CBitmap;
class CBrush;
class CFont;
class CImageList;
class CPen;
class CObList;
class CStringArray;
class CFOPenObject;
class CFOBrushObject;
class CDocTemplate;
class COleDropSource;
class CDocument;
class CView;
class CWnd;
struct CRuntimeClass;

// One entry of the property description list: a property id and its text.
struct FOIdText {
    int nId = 0;
    CString strText;
};

// The operating system's version as the environment reads it.
struct FOOSVersion {
    DWORD dwMajor = 0;
    DWORD dwMinor = 0;
    DWORD dwBuild = 0;
    BOOL bNTFamily = TRUE;  // FALSE: the Windows 95 family
    BOOL bWin32s = FALSE;
    CString strServicePack;
};

// Steps of the rendering layer that the environment runs without depending on its types:
// the layer fills them in; a step left null is skipped.
struct FOVisualProxyHooks {
    // Appends one record per shape property id (the visual proxy's DescribePropertyIds).
    void (*pfnDescribePropertyIds)(std::vector<FOIdText>& list) = nullptr;
    // Clears the rendering layer's own caches at exit (GDI+ objects, shared memory DCs).
    void (*pfnCleanup)() = nullptr;
};
FOVisualProxyHooks& FOGetVisualProxyHooks();

class FOGlobalResources {
public:
    FOGlobalResources();
    ~FOGlobalResources();
    FOGlobalResources(const FOGlobalResources&) = delete;
    FOGlobalResources& operator=(const FOGlobalResources&) = delete;

    // Device values, system colours, derived colours, palette and the scheme in force.
    void ReadSystemColors();
    void ReadSystemMetrics();
    void CreateFonts();
    // The cached colour for the indices the environment keeps; the live one for the others.
    COLORREF GetSysColor(int nIndex) const;
    // Stores the number; schemes 0-3 set their colours, other numbers change none.
    void ApplyColorScheme(int nScheme);
    // Once per process: shared bitmaps, pens and brushes.
    void LoadResources();
    // The 8x8 one-bit bitmap of fill pattern 0-40, made on first use and kept; null outside.
    CBitmap* GetPatternBitmap(int nIndex);
    void CreateSolidPen();
    void CreateHalftoneBrushes();
    // The GDI objects of the default pen (solid, width 0, blue) and brush (solid, white).
    CPen* GetDefaultPen();
    CBrush* GetDefaultBrush();
    // Major version in the high 16 bits, minor in the low 16.
    DWORD GetComCtlVersion();
    // Deletes every object of the owned object list.
    void FreeObjectList();
    void DeleteBitmaps();
    void DeleteGdiObjects();
    // The edit, list and combo classes FOCTRLEDIT, FOCTRLLISTBOX, FOCTRLCOMBOBOX and the
    // save-bits pop-up class, each once per process.
    void RegisterControlClasses();

    // Name, flags and version text from a version record.
    void SetOSVersion(const FOOSVersion& version);

    // The derived colours D1..D15 (index 1..15).
    COLORREF GetDerivedColor(int n) const { return n >= 1 && n <= 15 ? m_crDerived[n - 1] : 0; }

    // System colours, cached by ReadSystemColors.
    COLORREF m_crBtnFace = 0, m_crBtnHilite = 0, m_crBtnShadow = 0, m_crBtnText = 0, m_cr3dDkShadow = 0;
    COLORREF m_crBtnShadow2 = 0, m_crBtnHilite2 = 0, m_cr3dLight = 0, m_crBtnFace2 = 0;
    COLORREF m_crActiveCaption = 0, m_crInactiveCaption = 0, m_crInactiveCaptionText = 0;
    COLORREF m_crAppWorkspace = 0, m_crWindowFrame = 0, m_crHighlight = 0, m_crWindowText = 0;
    COLORREF m_crGrayText = 0, m_crHighlightText = 0;
    std::array<COLORREF, 15> m_crDerived{};
    // 252 entries: red in seven steps, green and blue in six, red slowest.
    std::array<COLORREF, 252> m_palette{};

    // Device values and system metrics.
    int m_nLogPixelsY = 96, m_nLogPixelsX = 96;
    int m_nSmallIconWidth = 16, m_nSmallIconHeight = 16;
    int m_nBitsPerPixel = 32;
    int m_nScreenPixelsX = 0, m_nScreenPixelsY = 0;
    int m_nEdgeWidth = 0, m_nEdgeHeight = 0, m_nBorderWidth = 0;
    int m_nScreenWidth = 0, m_nScreenHeight = 0, m_nVScrollWidth = 0, m_nHThumbWidth = 0;
    int m_nFrameWidth = 0, m_nFrameHeight = 0;

    // Operating system.
    FOOSVersion m_osVersion;
    BOOL m_bWin32s = FALSE, m_bWin95 = FALSE, m_bWin95First = FALSE, m_bWin98Later = FALSE, m_bWin98 = FALSE;
    BOOL m_bNTFamily = FALSE, m_bWinNT4 = FALSE, m_bWin2000 = FALSE, m_bWinXP = FALSE, m_bLaterThanXP = FALSE;
    CString m_strOSVersion;

    // Shared GDI objects.
    std::unique_ptr<CFont> m_fontGUI, m_fontVert, m_fontSmall, m_fontBold, m_fontLarge, m_fontStatus;
    std::array<std::unique_ptr<CBitmap>, 41> m_patternBitmaps;
    std::array<std::unique_ptr<CBitmap>, 30> m_bitmaps;
    std::unique_ptr<CBrush> m_brHorzStripes, m_brVertStripes, m_brBlack, m_brBtnFace, m_brHalfLight;
    std::unique_ptr<CPen> m_penShadow;
    std::array<std::unique_ptr<CPen>, 4> m_penFeedback;  // dotted green, wide magenta, magenta, dashed black
    CBrush* m_pbrBtnShadow = nullptr;  // system brushes, not owned
    CBrush* m_pbrBtnHilite = nullptr;

    // Options other parts read.
    BOOL m_bThemedDrawing = TRUE;
    BOOL m_bGradientDrawing = TRUE;
    BOOL m_bUseStyleDefaults = TRUE;
    BOOL m_bFrameActive = FALSE;
    BOOL m_bExpandEditCenter = FALSE;
    BOOL m_bWithShadow = TRUE;      // shapes draw their shadows only while set
    BOOL m_bWithFrameHandles = TRUE;  // the handle switch
    // The program's drag-out switch: selected shapes pressed with Alt (or over a canvas that
    // allows dragging to the toolbox) leave the canvas as a drag of their own.
    BOOL m_bDragOutEnabled = FALSE;
    BOOL m_bRenderToBitmap = FALSE;
    CString m_strDefaultFontFace;
    float m_fDefaultFontPointSize = 9.0f;
    int m_nColorScheme = 1;
    int m_nGuiLineHeight = 0;
    CString m_strToolTipDefault;
    CString m_strGraphicsFolder;
    int m_nLanguageId = 0;
    int m_nPenEndCap = 0;  // extended pens: 0 round, 1 square, 2 flat
    int m_nPenJoin = 2;    // extended pens: 0 round, 1 bevel, 2 miter
    // Kit-wide switches of the pages: snapping, outline-only hits of unfilled closed shapes,
    // finding ports under the mouse, and guide lines.
    BOOL m_bSnapOption = TRUE;
    BOOL m_bHollowHitOption = TRUE;
    BOOL m_bPortHitOption = TRUE;
    BOOL m_bHelpLineOption = TRUE;
    // Canvases keep the port markers they are given only while set.
    BOOL m_bMarkPortsOption = TRUE;

    // Owned and cached objects.
    CFOPenObject* m_pDefaultPen = nullptr;
    CFOBrushObject* m_pDefaultBrush = nullptr;
    CFOPenObject* m_pLinkPen1 = nullptr;
    CFOPenObject* m_pLinkPen2 = nullptr;
    std::vector<FOIdText> m_propDescriptions;
    std::unique_ptr<CObList> m_ownedObjects;
    int m_nComCtlVersion = -1;
    CString m_strToolboxItemDesc;
    // The default title of toolbox and model-box items; a string table may replace it.
    CString m_strToolboxTitle = u"Title";
    CString m_strPopupClassName;
    void* m_hRichEdit = nullptr;
    BOOL m_bLoaded = FALSE;
    // Set by FOInitGlobals; windows of the kit refuse to work without it.
    BOOL m_bInitialized = FALSE;
    // Rich-text controls can be made (the window layer has them built in).
    BOOL m_bRichTextAvailable = FALSE;
    // Image lists of the kit's bitmaps, white as the mask: the small shape images (28429, 27
    // wide: 0 composite, 1 other shape), the 20-pixel strip (28030: 2 is the layer symbol), the
    // 40 start arrows (28072) and the 40 end arrows (29312, taken in reverse order).
    std::unique_ptr<CImageList> m_imlShapes, m_imlStrip, m_imlStartArrows, m_imlEndArrows;
    // The model-box list's items.
    int m_nModelBoxItemWidth = 160, m_nModelBoxItemHeight = 200;
    // The owned object list also keeps the font records of the font combo box.
    CObList* GetFontRecordList() { return m_ownedObjects.get(); }
};

// The one environment of the process, made on first use and destroyed at exit.
FOGlobalResources& FOGetGlobalResources();

// Mouse-leave tracking as a window asks for it; the size is that of the record (16).
struct FOTrackMouseEvent {
    DWORD cbSize = 16;
    DWORD dwFlags = 0;  // bit 1 (2): a leave notification is wanted
    CWnd* pWndTrack = nullptr;
    DWORD dwHoverTime = 0;
};
inline constexpr DWORD kFOTrackLeave = 0x00000002;

// Window services of the user interface, which installs them; a step left null does nothing
// (null view and document, FALSE).
struct FOWindowServiceHooks {
    CView* (*pfnGetActiveView)() = nullptr;
    CDocument* (*pfnGetActiveDocument)() = nullptr;
    // A 100 ms timer on the window with the flags as id; it posts one WM_MOUSELEAVE once the
    // cursor has left the window's client area, and kills itself.
    BOOL (*pfnStartHoverTimer)(const FOTrackMouseEvent& track) = nullptr;
    // Shows the wait cursor / puts back the cursor shown before it.
    void (*pfnBeginWaitCursor)() = nullptr;
    void (*pfnEndWaitCursor)() = nullptr;
    // Brings the template's open document of that path forward, or opens the path.
    BOOL (*pfnOpenLinkedDocument)(CDocTemplate* pTemplate, const CString& strPath, const CString& strName) = nullptr;
    // A new drop source for shapes dragged out of a canvas (the caller deletes it); null: the
    // framework's plain one.
    COleDropSource* (*pfnNewShapeDropSource)() = nullptr;
};
FOWindowServiceHooks& FOGetWindowServiceHooks();

// The main window's active view, else its active frame's; null without a main window.
CView* FOGetActiveView();
// The active child's document of an MDI frame, the active document of another frame; null
// otherwise.
CDocument* FOGetActiveDocument();
// FALSE unless the record's size is above 15, its window exists and it asks for leave
// notification.
BOOL FOStartHoverTimer(const FOTrackMouseEvent& track);

// Shows the wait cursor while it lives, on every way out of the scope.
class FOWaitCursor {
public:
    FOWaitCursor();
    ~FOWaitCursor();
    FOWaitCursor(const FOWaitCursor&) = delete;
    FOWaitCursor& operator=(const FOWaitCursor&) = delete;
};

// ApplyColorScheme, LoadResources and the property descriptions; with a proxy class, an object
// of it becomes the process-wide visual proxy.
void FOInitGlobals(const CRuntimeClass* pProxyClass, int nScheme);
void FOBuildPropertyDescriptions();
void FOSetThemedDrawing(const BOOL* pbFlag);
void FOSetGradientDrawing(const BOOL* pbFlag);
void FOSetUseStyleDefaults(const BOOL* pbFlag);
BOOL FOGetFrameActiveFlag();
// Purges the pen, brush and font caches, then the property registry.
void FOReleaseSharedObjects();
// The bitmap of fill pattern n from the environment.
CBitmap* FOGetSharedPatternBitmap(int nPattern);

// Parts of the text between separators; empty parts between two separators count, an empty
// last part does not. Empties the list first; answers the count.
int FOSplitString(const CString& strText, const CString& strSeparator, CStringArray& arParts);
// Deletes every object of the list and empties it.
void FODeleteObListItems(CObList& list);
CString FOGetComputerName();
CString FOGetUserName();
// The text as a decimal number (at most 63 characters read); 0 when it is not one.
double FOWideToDouble(const CString& strText);

// Run-time library stand-ins.
LPTSTR FOStrCopy(LPTSTR lpszDest, LPCTSTR lpszSrc);
LPTSTR FOStrCopyN(LPTSTR lpszDest, LPCTSTR lpszSrc, std::size_t nCount);
CString FOIntToStr(int nValue, int nRadix = 10);
std::FILE* FOOpenFile(LPCTSTR lpszPath, LPCTSTR lpszMode);
// Tokens separated by any of the delimiters; pContext keeps the position between calls.
LPTSTR FOStrTok(LPTSTR lpszText, LPCTSTR lpszDelimiters, LPTSTR* pContext);

// Colour arithmetic.
COLORREF FOScaleColor(COLORREF cr, int nPercent);
int FOScaleChannel(int nValue, double dFactor);
COLORREF FOScaleColorChannels(COLORREF cr, double dRed, double dGreen, double dBlue);
COLORREF FOBlendColors(COLORREF crA, COLORREF crB, double dFactor, int nWeightA, int nWeightB);
void FORGBToHLS(COLORREF cr, double& dHue, double& dSaturation, double& dLightness);
COLORREF FOHLSToRGB(double dHue, double dLightness, double dSaturation);
void FORGBToHSV(COLORREF cr, double& dHue, double& dSaturation, double& dValue);
COLORREF FOHSVToRGB(double dHue, double dSaturation, double dValue);

// A serializable pair of an int and a float; the page model's format record.
class FOIntFloatPair {
public:
    FOIntFloatPair() = default;
    virtual ~FOIntFloatPair() = default;
    virtual void Serialize(CArchive& ar);
    virtual void CopyFrom(const FOIntFloatPair& other);

    int m_nValue = 9;
    float m_fValue = 0.02f;
};
