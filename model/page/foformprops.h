#pragma once
// The page-wide settings of one page (object id 5020): name and caption, the window decorations
// of a form page, grid, snapping, margins, the page font, background colours and brush, and the
// printing scales; with the brush, grid pen and font they describe.
#include "property/foproperties.h"
#include "property/fopropids.h"

class CBrush;
class CDC;
class CFont;
class CPen;
class CFOBrushObject;
class CFOFontObject;

// Property ids of the page settings.
constexpr int P_ID_FORM_3DBORDER = 2001;
constexpr int P_ID_FORM_CLOSEBUTTON = 2002;
constexpr int P_ID_FORM_MINBUTTON = 2003;
constexpr int P_ID_FORM_MAXBUTTON = 2004;
constexpr int P_ID_FORM_HELPBUTTON = 2005;
constexpr int P_ID_FORM_ICON = 2006;
constexpr int P_ID_FORM_TITLEBAR = 2007;
constexpr int P_ID_FORM_MARGIN = 2008;
constexpr int P_ID_FORM_GRID_X = 2009;
constexpr int P_ID_FORM_GRID_Y = 2010;
constexpr int P_ID_FORM_GRID_COLOR = 2011;
constexpr int P_ID_FORM_GRID = 2012;
constexpr int P_ID_FORM_SNAP_TO_GRID = 2013;
constexpr int P_ID_FORM_GRID_LINE_TYPE = 2014;
constexpr int P_ID_FORM_MARGIN_START_X = 2015;
constexpr int P_ID_FORM_MARGIN_START_Y = 2016;
constexpr int P_ID_FORM_MARGIN_END_X = 2017;
constexpr int P_ID_FORM_MARGIN_END_Y = 2018;
constexpr int P_ID_FORM_NAME = 2019;
constexpr int P_ID_FORM_CAPTION = 2020;
constexpr int P_ID_FORM_TYPE = 2021;
constexpr int P_ID_FORM_DESIGN_MODE = 2022;
constexpr int P_ID_FORM_LOCK_MODE = 2023;
constexpr int P_ID_FORM_ALLOW_HOLE = 2024;
constexpr int P_ID_FORM_FONT_FACENAME = 2033;
constexpr int P_ID_FORM_FONT_POINTSIZE = 2034;
constexpr int P_ID_FORM_FONT_HEIGHT = 2035;
constexpr int P_ID_FORM_FONT_COLOR = 2036;
constexpr int P_ID_FORM_FONT_WEIGHT = 2037;
constexpr int P_ID_FORM_FONT_ITALIC = 2038;
constexpr int P_ID_FORM_FONT_UNDERLINE = 2039;
constexpr int P_ID_FORM_FONT_STRIKEOUT = 2040;
constexpr int P_ID_FORM_BK_COLOR = 2050;
constexpr int P_ID_FORM_PAGE_BK_COLOR = 2051;
constexpr int P_ID_FORM_BRUSH_TYPE = 2052;
constexpr int P_ID_FORM_PATTERN_COLOR = 2053;
constexpr int P_ID_FORM_PRINT_X_SCALE = 2054;
constexpr int P_ID_FORM_PRINT_Y_SCALE = 2055;

// Whether page fonts come from the kit's shared font cache (on by default).
BOOL FOGetShareFontOption();
void FOSetShareFontOption(BOOL bShare);

class CFOFormProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOFormProperties)
public:
    explicit CFOFormProperties(int nObjectId = FO_OBJID_FORM);
    // Same object id and every setting (the vertical-font flag too); no cached object.
    CFOFormProperties(const CFOFormProperties& source);
    ~CFOFormProperties() override;
    CFOFormProperties& operator=(const CFOFormProperties&) = delete;

    // The base part (object id, version 8), then the settings record; older versions 3 to 7
    // are read. Reading sets the fields directly.
    void Serialize(CArchive& ar) override;

    void CopyIdAndName(const CFOBaseProperties* pOther) override;
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    // The display name (empty for an id this object does not answer), also kept as the name.
    void GetPropName(int nPropId, CString& strName) override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    // New GDI objects; the caller owns them.
    virtual CBrush* CreateBackBrush(CDC* pDC);
    virtual CPen* CreateGridPen(CDC* pDC);
    virtual CFont* CreateFont(CDC* pDC);
    // Every setting except the vertical-font flag; the face, colour, height and weight through
    // their setters. The caches are dropped.
    virtual CFOFormProperties& CopyValues(const CFOFormProperties& source);
    // Every setting except the vertical-font flag.
    virtual BOOL EqualValues(const CFOFormProperties& other) const;

    // Font.
    void SetFontFaceName(LPCTSTR lpszFace);
    // Ignored outside 1 .. 1638; the height follows.
    void SetFontPointSize(const float& fSize, CDC* pDC);
    // The point size follows (whole points); answers it.
    int SetFontHeight(const int& nHeight, CDC* pDC);
    void SetFontColor(const COLORREF& crColor);
    // Ignored outside 0 .. 1000.
    void SetFontWeight(const int& nWeight);
    CString GetFontFaceName() const { return m_strFontFaceName; }
    CString GetName() const { return m_strFormName; }
    CString GetCaption() const { return m_strCaption; }
    int PointSizeToHeight(const float& fSize, CDC* pDC, BOOL bVertical);
    int HeightToPointSize(const int& nHeight, CDC* pDC, BOOL bVertical);
    // The page font, made on first use and kept by this object.
    CFont* GetFont(CDC* pDC);
    void ReleaseFont();

    // Background and grid.
    // The back colour; the cached back brush is dropped.
    void SetBackColor(const COLORREF& crColor);
    void SetBrushType(const int& nType);
    // The brush of a shared brush object, made on first use and kept by this object.
    CBrush* GetBackBrush(CDC* pDC);
    void ReleaseBackBrush();
    // Made on first use and kept.
    CPen* GetGridPen(CDC* pDC);
    void DeleteGridPen();

    // Settings, in declaration order.
    CString m_strFormName;
    CString m_strCaption;
    int m_nFormType = 102;
    BOOL m_bDesignMode = TRUE;
    BOOL m_bLockMode = FALSE;
    COLORREF m_crBackColor = 0xFFFFFF;
    CFOBrushObject* m_pBrushObject = nullptr;  // one reference held
    CString m_strFontFaceName;
    int m_bVerticalFont = 0;
    float m_fFontPointSize = 10.0f;
    int m_nFontHeight;
    COLORREF m_crFontColor;
    int m_nFontWeight = 400;
    BOOL m_bFontItalic = FALSE;
    BOOL m_bFontUnderline = FALSE;
    BOOL m_bFontStrikeOut = FALSE;
    CFOFontObject* m_pFontObject = nullptr;  // one reference held
    CFont* m_pFont = nullptr;                // owned; made only while fonts are not shared
    double m_dGridX = 0.1;
    double m_dGridY = 0.1;
    COLORREF m_crGridColor = 0xC0C0C0;
    int m_nMarginStartX = 14;
    int m_nMarginStartY = 14;
    int m_nMarginEndX = 14;
    int m_nMarginEndY = 14;
    BOOL m_bWithGrid = TRUE;
    BOOL m_bSnapToGrid = TRUE;
    BOOL m_bCloseButton = FALSE;
    BOOL m_bMinButton = FALSE;
    BOOL m_bMaxButton = FALSE;
    BOOL m_bHelpButton = FALSE;
    BOOL m_bIcon = FALSE;
    BOOL m_bTitleBar = FALSE;
    BOOL m_b3DBorder = FALSE;
    BOOL m_bWithMargin = TRUE;
    COLORREF m_crPageBackColor = 0xD6D1CD;
    int m_nBrushType = 1;
    COLORREF m_crPatternColor = 0;
    BOOL m_bAllowHole = TRUE;
    CPen* m_pGridPen = nullptr;  // owned
    int m_nGridLineType = 1;
    float m_fPrintXScale = 1.0f;
    float m_fPrintYScale = 1.0f;

    // The version written by Serialize.
    static constexpr int kFormVersion = 8;
};
