/*
 * Holds the settings of a form page: texts, flags, grid, margins, font, colours and print scales,
 * and turns some of them into GDI objects on request. Values arrive through loading, SetPropValue
 * by id, or CopyValues from another form. GetFont, GetBackBrush and GetGridPen build their object
 * on first use and keep it, so a change to a value that went into one has to release it first.
 * Fonts (while sharing is on) and brushes live in shared caches and are counted by reference,
 * while the grid pen and an unshared font belong to the form itself.
 */
#include "page/foformprops.h"
#include "foarchiveio_p.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"
#include "support/foglobals.h"

#include <cmath>

// The versionable flag lets the archive hand over records of another schema number instead of
// rejecting them. The layout itself is chosen in Serialize from m_nVersion.
IMPLEMENT_SERIAL(CFOFormProperties, CFOBaseProperties, 1 | VERSIONABLE_SCHEMA)

namespace {

// One switch for all forms, read by GetFont at each call. Changing it does not convert fonts that
// already exist: a form keeps what it holds until its next ReleaseFont, which frees both kinds.
BOOL g_bShareFonts = TRUE;

// Pairs a property id with its display text for GetPropName.
struct FormPropName {
    int nId;
    const char16_t* pszName;
};

// Searched from the top by GetPropName, so the order is free. An id missing here yields an empty
// name, though SetPropValue and GetPropValue may still handle it.
const FormPropName kFormPropNames[] = {
    {P_ID_FORM_3DBORDER, u"3D Border"},
    {P_ID_FORM_CLOSEBUTTON, u"With Close Button"},
    {P_ID_FORM_MINBUTTON, u"With Min Button"},
    {P_ID_FORM_MAXBUTTON, u"With Max Button"},
    {P_ID_FORM_HELPBUTTON, u"With Help Button"},
    {P_ID_FORM_ICON, u"With Icon"},
    {P_ID_FORM_TITLEBAR, u"With Titlebar"},
    {P_ID_FORM_MARGIN, u"With Margin"},
    {P_ID_FORM_GRID_X, u"Grid X Value"},
    {P_ID_FORM_GRID_Y, u"Grid Y Value"},
    {P_ID_FORM_GRID_COLOR, u"With Grid Color"},
    {P_ID_FORM_GRID, u"With Grid"},
    {P_ID_FORM_SNAP_TO_GRID, u"With Snap To Grid"},
    {P_ID_FORM_GRID_LINE_TYPE, u"Grid Line Type"},
    {P_ID_FORM_MARGIN_START_X, u"Margin Start X Value"},
    {P_ID_FORM_MARGIN_START_Y, u"Margin Start Y Value"},
    {P_ID_FORM_MARGIN_END_X, u"Margin End X Value"},
    {P_ID_FORM_MARGIN_END_Y, u"Margin End Y Value"},
    {P_ID_FORM_NAME, u"Name"},
    {P_ID_FORM_CAPTION, u"Caption"},
    {P_ID_FORM_TYPE, u"Type"},
    {P_ID_FORM_DESIGN_MODE, u"Design Mode"},
    {P_ID_FORM_LOCK_MODE, u"With Lock Mode"},
    {P_ID_FORM_ALLOW_HOLE, u"With Allow Hole"},
    {P_ID_FORM_FONT_FACENAME, u"Font face name"},
    {P_ID_FORM_FONT_POINTSIZE, u"Font point size"},
    {P_ID_FORM_FONT_HEIGHT, u"Font Height"},
    {P_ID_FORM_FONT_COLOR, u"Font Color"},
    {P_ID_FORM_FONT_WEIGHT, u"Font Weight"},
    {P_ID_FORM_FONT_ITALIC, u"Font Italic"},
    {P_ID_FORM_FONT_UNDERLINE, u"Font Underline"},
    {P_ID_FORM_FONT_STRIKEOUT, u"Font Strikeout"},
    {P_ID_FORM_BK_COLOR, u"Back color"},
    {P_ID_FORM_PAGE_BK_COLOR, u"Page back color"},
    {P_ID_FORM_BRUSH_TYPE, u"Brush type"},
    {P_ID_FORM_PATTERN_COLOR, u"Pattern Color"},
    {P_ID_FORM_PRINT_X_SCALE, u"Printing x scale value"},
    {P_ID_FORM_PRINT_Y_SCALE, u"Printing y scale value"},
};

// A print scale of 0 (or not a number) means the natural size.
float PrintScale(float f) { return (f == 0.0f || std::isnan(f)) ? 1.0f : f; }

// Gives back one counted reference and clears the caller's pointer, which is why the pointer is
// taken by reference. Null is accepted, so a second call does nothing. The object is not deleted
// here, since other forms may still hold it.
template <class T>
void ReleaseShared(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

}  // namespace

BOOL FOGetShareFontOption() { return g_bShareFonts; }

void FOSetShareFontOption(BOOL bShare) { g_bShareFonts = bShare; }

// --- construction

CFOFormProperties::CFOFormProperties(int nObjectId)
    : CFOBaseProperties(nObjectId),
      m_strFontFaceName(u"Times New Roman"),
      m_nFontHeight(FOPointSizeToHeight(10.0f, nullptr, TRUE)),
      m_crFontColor(FOGetGlobalResources().m_crInactiveCaptionText)
{
}

// The list copies values and leaves out the cached font, brush and pen. Sharing those pointers
// would make two destructors free the same pen or drop a reference that was counted once. The copy
// builds its own on first use.
CFOFormProperties::CFOFormProperties(const CFOFormProperties& source)
    : CFOBaseProperties(source.GetObjectId()),
      m_strFormName(source.m_strFormName),
      m_strCaption(source.m_strCaption),
      m_nFormType(source.m_nFormType),
      m_bDesignMode(source.m_bDesignMode),
      m_bLockMode(source.m_bLockMode),
      m_crBackColor(source.m_crBackColor),
      m_strFontFaceName(source.m_strFontFaceName),
      m_bVerticalFont(source.m_bVerticalFont),
      m_fFontPointSize(source.m_fFontPointSize),
      m_nFontHeight(source.m_nFontHeight),
      m_crFontColor(source.m_crFontColor),
      m_nFontWeight(source.m_nFontWeight),
      m_bFontItalic(source.m_bFontItalic),
      m_bFontUnderline(source.m_bFontUnderline),
      m_bFontStrikeOut(source.m_bFontStrikeOut),
      m_dGridX(source.m_dGridX),
      m_dGridY(source.m_dGridY),
      m_crGridColor(source.m_crGridColor),
      m_nMarginStartX(source.m_nMarginStartX),
      m_nMarginStartY(source.m_nMarginStartY),
      m_nMarginEndX(source.m_nMarginEndX),
      m_nMarginEndY(source.m_nMarginEndY),
      m_bWithGrid(source.m_bWithGrid),
      m_bSnapToGrid(source.m_bSnapToGrid),
      m_bCloseButton(source.m_bCloseButton),
      m_bMinButton(source.m_bMinButton),
      m_bMaxButton(source.m_bMaxButton),
      m_bHelpButton(source.m_bHelpButton),
      m_bIcon(source.m_bIcon),
      m_bTitleBar(source.m_bTitleBar),
      m_b3DBorder(source.m_b3DBorder),
      m_bWithMargin(source.m_bWithMargin),
      m_crPageBackColor(source.m_crPageBackColor),
      m_nBrushType(source.m_nBrushType),
      m_crPatternColor(source.m_crPatternColor),
      m_bAllowHole(source.m_bAllowHole),
      m_nGridLineType(source.m_nGridLineType),
      m_fPrintXScale(source.m_fPrintXScale),
      m_fPrintYScale(source.m_fPrintYScale)
{
}

CFOFormProperties::~CFOFormProperties()
{
    // The brush and a shared font only lose this form's reference. The grid pen and an unshared
    // font are deleted outright.
    ReleaseBackBrush();
    ReleaseFont();
    DeleteGridPen();
}

// --- storing

void CFOFormProperties::Serialize(CArchive& ar)
{
    // The base part comes first in the record, and m_nVersion is looked at only after it.
    CFOBaseProperties::Serialize(ar);
    // Fields carry no tags, so their order is the format: the loading half must read them in
    // exactly this sequence and with the same types. What is written here is the full layout that
    // loading expects from version 8 on. A new field needs a higher version and a matching
    // condition below, or older records would be read out of step.
    if (ar.IsStoring()) {
        ar << m_strFormName;
        ar << m_strCaption;
        WriteInt(ar, m_nFormType);
        WriteInt(ar, m_bDesignMode);
        WriteInt(ar, m_bLockMode);
        WriteColor(ar, m_crBackColor);
        WriteColor(ar, m_crPageBackColor);
        ar << m_strFontFaceName;
        ar << m_fFontPointSize;
        WriteColor(ar, m_crFontColor);
        WriteInt(ar, m_nFontHeight);
        WriteInt(ar, m_nFontWeight);
        WriteInt(ar, m_bFontItalic);
        WriteInt(ar, m_bFontUnderline);
        WriteInt(ar, m_bFontStrikeOut);
        ar << m_dGridX;
        ar << m_dGridY;
        WriteColor(ar, m_crGridColor);
        WriteInt(ar, m_nMarginStartX);
        WriteInt(ar, m_nMarginStartY);
        WriteInt(ar, m_nMarginEndX);
        WriteInt(ar, m_nMarginEndY);
        WriteInt(ar, m_bWithGrid);
        WriteInt(ar, m_bWithMargin);
        WriteInt(ar, m_bCloseButton);
        WriteInt(ar, m_bMinButton);
        WriteInt(ar, m_bMaxButton);
        WriteInt(ar, m_bHelpButton);
        WriteInt(ar, m_bIcon);
        WriteInt(ar, m_bTitleBar);
        WriteInt(ar, m_b3DBorder);
        WriteInt(ar, m_nBrushType);
        WriteColor(ar, m_crPatternColor);
        WriteInt(ar, m_bAllowHole);
        WriteInt(ar, m_bSnapToGrid);
        WriteInt(ar, m_nGridLineType);
        ar << m_fPrintXScale;
        ar << m_fPrintYScale;
        WriteInt(ar, m_bVerticalFont);
        return;
    }

    // Kept in a local because each condition below depends on it. The conditions do not simply
    // grow with the number: version 5 lacks a block that versions 4 and 6 both have.
    const int nVersion = m_nVersion;
    // A later writer's record has a layout this reader does not know.
    if (nVersion < 0 || nVersion > kFormVersion)
        Fail(ar, CArchiveException::badSchema, u"unknown page settings record version");
    ar >> m_strFormName;
    ar >> m_strCaption;
    m_nFormType = ReadInt(ar);
    m_bDesignMode = ReadInt(ar);
    m_bLockMode = ReadInt(ar);
    m_crBackColor = ReadColor(ar);
    m_crPageBackColor = ReadColor(ar);
    ar >> m_strFontFaceName;
    // Before version 8 the point size was stored as an integer, so it is read as one and widened.
    // Reading a float from such a record would give a meaningless size.
    if (nVersion >= 8)
        ar >> m_fFontPointSize;
    else
        m_fFontPointSize = static_cast<float>(ReadInt(ar));
    m_crFontColor = ReadColor(ar);
    // Height and point size are both taken as stored rather than derived from each other, so a
    // fractional size such as 10.5 survives a round trip through the file.
    m_nFontHeight = ReadInt(ar);
    m_nFontWeight = ReadInt(ar);
    m_bFontItalic = ReadInt(ar);
    m_bFontUnderline = ReadInt(ar);
    m_bFontStrikeOut = ReadInt(ar);
    if (nVersion >= 4) {
        // A spacing that is no number (a hand-edited file) keeps the one the page had.
        double dGridX = 0.0, dGridY = 0.0;
        // Both spacings are read into locals before either is checked. The archive therefore moves
        // on by the same amount whether or not a value is accepted, and one bad spacing does not
        // affect the other.
        ar >> dGridX;
        ar >> dGridY;
        if (std::isfinite(dGridX))
            m_dGridX = dGridX;
        if (std::isfinite(dGridY))
            m_dGridY = dGridY;
    } else {
        // Records before version 4 hold two integers here. They are read only to step over them,
        // and both spacings become 0.125 whatever the integers were.
        ReadInt(ar);
        ReadInt(ar);
        m_dGridX = 0.125;
        m_dGridY = 0.125;
    }
    m_crGridColor = ReadColor(ar);
    m_nMarginStartX = ReadInt(ar);
    m_nMarginStartY = ReadInt(ar);
    m_nMarginEndX = ReadInt(ar);
    m_nMarginEndY = ReadInt(ar);
    m_bWithGrid = ReadInt(ar);
    m_bWithMargin = ReadInt(ar);
    // Version 5 records have no button, icon, title bar and border flags, so those members keep
    // their present values. Reading them anyway would take the brush type and pattern colour for
    // flags and shift everything after them.
    if (nVersion != 5) {
        m_bCloseButton = ReadInt(ar);
        m_bMinButton = ReadInt(ar);
        m_bMaxButton = ReadInt(ar);
        m_bHelpButton = ReadInt(ar);
        m_bIcon = ReadInt(ar);
        m_bTitleBar = ReadInt(ar);
        m_b3DBorder = ReadInt(ar);
    }
    m_nBrushType = ReadInt(ar);
    m_crPatternColor = ReadColor(ar);
    m_bAllowHole = ReadInt(ar);
    m_bSnapToGrid = ReadInt(ar);
    m_nGridLineType = ReadInt(ar);
    // Records before version 5 end their scales here without data, so the print scales stay as
    // they were before loading.
    if (nVersion >= 5) {
        ar >> m_fPrintXScale;
        ar >> m_fPrintYScale;
    }
    // The vertical flag exists from version 7 on. Older records reset it to 0 instead of leaving
    // the present value.
    m_bVerticalFont = nVersion >= 7 ? ReadInt(ar) : 0;
}

// --- generic access

void CFOFormProperties::CopyIdAndName(const CFOBaseProperties* pOther)
{
    // Copies the whole set of values through CopyValues, not the id and name that the method is
    // called after; the object id stays this form's own. Null or properties of another class
    // change nothing.
    if (auto* p = dynamic_cast<const CFOFormProperties*>(pOther))
        CopyValues(*p);
}

// TRUE means that the id is known, not that the value was accepted: a font weight of 1200 is
// ignored by SetFontWeight and still answers TRUE. The caller must fill the member of the value
// that fits the id, because only that one is read. Values that feed a cached object go through a
// setter or release the object in their case, and the others are assigned directly.
BOOL CFOFormProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    switch (nPropId) {
    case P_ID_FORM_3DBORDER: m_b3DBorder = value.m_bValue; return TRUE;
    case P_ID_FORM_CLOSEBUTTON: m_bCloseButton = value.m_bValue; return TRUE;
    case P_ID_FORM_MINBUTTON: m_bMinButton = value.m_bValue; return TRUE;
    case P_ID_FORM_MAXBUTTON: m_bMaxButton = value.m_bValue; return TRUE;
    case P_ID_FORM_HELPBUTTON: m_bHelpButton = value.m_bValue; return TRUE;
    case P_ID_FORM_ICON: m_bIcon = value.m_bValue; return TRUE;
    case P_ID_FORM_TITLEBAR: m_bTitleBar = value.m_bValue; return TRUE;
    case P_ID_FORM_MARGIN: m_bWithMargin = value.m_bValue; return TRUE;
    case P_ID_FORM_GRID_X: m_dGridX = value.m_dValue; return TRUE;
    case P_ID_FORM_GRID_Y: m_dGridY = value.m_dValue; return TRUE;
    case P_ID_FORM_GRID_COLOR:
        // The pen was made with the old colour, and GetGridPen would go on returning it.
        DeleteGridPen();
        m_crGridColor = value.m_crValue;
        return TRUE;
    case P_ID_FORM_GRID: m_bWithGrid = value.m_bValue; return TRUE;
    case P_ID_FORM_SNAP_TO_GRID: m_bSnapToGrid = value.m_bValue; return TRUE;
    case P_ID_FORM_GRID_LINE_TYPE: m_nGridLineType = value.m_nValue; return TRUE;
    case P_ID_FORM_MARGIN_START_X: m_nMarginStartX = value.m_nValue; return TRUE;
    case P_ID_FORM_MARGIN_START_Y: m_nMarginStartY = value.m_nValue; return TRUE;
    case P_ID_FORM_MARGIN_END_X: m_nMarginEndX = value.m_nValue; return TRUE;
    case P_ID_FORM_MARGIN_END_Y: m_nMarginEndY = value.m_nValue; return TRUE;
    case P_ID_FORM_NAME: m_strFormName = value.m_strValue; return TRUE;
    case P_ID_FORM_CAPTION: m_strCaption = value.m_strValue; return TRUE;
    case P_ID_FORM_TYPE: m_nFormType = value.m_nValue; return TRUE;
    case P_ID_FORM_DESIGN_MODE: m_bDesignMode = value.m_bValue; return TRUE;
    case P_ID_FORM_LOCK_MODE: m_bLockMode = value.m_bValue; return TRUE;
    case P_ID_FORM_ALLOW_HOLE: m_bAllowHole = value.m_bValue; return TRUE;
    case P_ID_FORM_FONT_FACENAME: SetFontFaceName(value.m_strValue.GetString()); return TRUE;
    // Point size and height are tied: setting either one recomputes the other. When both ids are
    // applied in a row, the later one decides.
    case P_ID_FORM_FONT_POINTSIZE: SetFontPointSize(value.m_fValue, nullptr); return TRUE;
    case P_ID_FORM_FONT_HEIGHT: SetFontHeight(value.m_nValue, nullptr); return TRUE;
    case P_ID_FORM_FONT_COLOR: SetFontColor(value.m_crValue); return TRUE;
    case P_ID_FORM_FONT_WEIGHT: SetFontWeight(value.m_nValue); return TRUE;
    // The three style flags have no setter to call here, so each case drops the cached font
    // itself. Without that, GetFont would keep returning the font built with the old flag.
    case P_ID_FORM_FONT_ITALIC:
        ReleaseFont();
        m_bFontItalic = value.m_bValue;
        return TRUE;
    case P_ID_FORM_FONT_UNDERLINE:
        ReleaseFont();
        m_bFontUnderline = value.m_bValue;
        return TRUE;
    case P_ID_FORM_FONT_STRIKEOUT:
        ReleaseFont();
        m_bFontStrikeOut = value.m_bValue;
        return TRUE;
    case P_ID_FORM_BK_COLOR: SetBackColor(value.m_crValue); return TRUE;
    case P_ID_FORM_PAGE_BK_COLOR: m_crPageBackColor = value.m_crValue; return TRUE;
    case P_ID_FORM_BRUSH_TYPE: SetBrushType(value.m_nValue); return TRUE;
    case P_ID_FORM_PATTERN_COLOR:
        // The pattern colour is part of the brush description for types 2 to 41, so the cached
        // brush has to go. For other types it is merely rebuilt with the same colour.
        ReleaseBackBrush();
        m_crPatternColor = value.m_crValue;
        return TRUE;
    case P_ID_FORM_PRINT_X_SCALE: m_fPrintXScale = PrintScale(value.m_fValue); return TRUE;
    case P_ID_FORM_PRINT_Y_SCALE: m_fPrintYScale = PrintScale(value.m_fValue); return TRUE;
    default: return FALSE;
    }
}

// The counterpart of SetPropValue: both switches must cover the same ids and use the same value
// type for each. For an unknown id the value is left untouched and FALSE is returned.
BOOL CFOFormProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    switch (nPropId) {
    case P_ID_FORM_3DBORDER: value.SetBool(m_b3DBorder); return TRUE;
    case P_ID_FORM_CLOSEBUTTON: value.SetBool(m_bCloseButton); return TRUE;
    case P_ID_FORM_MINBUTTON: value.SetBool(m_bMinButton); return TRUE;
    case P_ID_FORM_MAXBUTTON: value.SetBool(m_bMaxButton); return TRUE;
    case P_ID_FORM_HELPBUTTON: value.SetBool(m_bHelpButton); return TRUE;
    case P_ID_FORM_ICON: value.SetBool(m_bIcon); return TRUE;
    case P_ID_FORM_TITLEBAR: value.SetBool(m_bTitleBar); return TRUE;
    case P_ID_FORM_MARGIN: value.SetBool(m_bWithMargin); return TRUE;
    case P_ID_FORM_GRID_X: value.SetDouble(m_dGridX); return TRUE;
    case P_ID_FORM_GRID_Y: value.SetDouble(m_dGridY); return TRUE;
    case P_ID_FORM_GRID_COLOR: value.SetColor(m_crGridColor); return TRUE;
    case P_ID_FORM_GRID: value.SetBool(m_bWithGrid); return TRUE;
    case P_ID_FORM_SNAP_TO_GRID: value.SetBool(m_bSnapToGrid); return TRUE;
    case P_ID_FORM_GRID_LINE_TYPE: value.SetInt(m_nGridLineType); return TRUE;
    case P_ID_FORM_MARGIN_START_X: value.SetInt(m_nMarginStartX); return TRUE;
    case P_ID_FORM_MARGIN_START_Y: value.SetInt(m_nMarginStartY); return TRUE;
    case P_ID_FORM_MARGIN_END_X: value.SetInt(m_nMarginEndX); return TRUE;
    case P_ID_FORM_MARGIN_END_Y: value.SetInt(m_nMarginEndY); return TRUE;
    case P_ID_FORM_NAME: value.SetString(m_strFormName); return TRUE;
    case P_ID_FORM_CAPTION: value.SetString(m_strCaption); return TRUE;
    case P_ID_FORM_TYPE: value.SetInt(m_nFormType); return TRUE;
    case P_ID_FORM_DESIGN_MODE: value.SetBool(m_bDesignMode); return TRUE;
    case P_ID_FORM_LOCK_MODE: value.SetBool(m_bLockMode); return TRUE;
    case P_ID_FORM_ALLOW_HOLE: value.SetBool(m_bAllowHole); return TRUE;
    case P_ID_FORM_FONT_FACENAME: value.SetString(m_strFontFaceName); return TRUE;
    case P_ID_FORM_FONT_POINTSIZE: value.SetFloat(m_fFontPointSize); return TRUE;
    case P_ID_FORM_FONT_HEIGHT: value.SetInt(m_nFontHeight); return TRUE;
    case P_ID_FORM_FONT_COLOR: value.SetColor(m_crFontColor); return TRUE;
    case P_ID_FORM_FONT_WEIGHT: value.SetInt(m_nFontWeight); return TRUE;
    case P_ID_FORM_FONT_ITALIC: value.SetBool(m_bFontItalic); return TRUE;
    case P_ID_FORM_FONT_UNDERLINE: value.SetBool(m_bFontUnderline); return TRUE;
    case P_ID_FORM_FONT_STRIKEOUT: value.SetBool(m_bFontStrikeOut); return TRUE;
    case P_ID_FORM_BK_COLOR: value.SetColor(m_crBackColor); return TRUE;
    case P_ID_FORM_PAGE_BK_COLOR: value.SetColor(m_crPageBackColor); return TRUE;
    case P_ID_FORM_BRUSH_TYPE: value.SetInt(m_nBrushType); return TRUE;
    case P_ID_FORM_PATTERN_COLOR: value.SetColor(m_crPatternColor); return TRUE;
    case P_ID_FORM_PRINT_X_SCALE: value.SetFloat(m_fPrintXScale); return TRUE;
    case P_ID_FORM_PRINT_Y_SCALE: value.SetFloat(m_fPrintYScale); return TRUE;
    default: return FALSE;
    }
}

// Besides filling strName, this stores the result in the member m_strName. An unknown id therefore
// empties both.
void CFOFormProperties::GetPropName(int nPropId, CString& strName)
{
    strName.Empty();
    for (const FormPropName& e : kFormPropNames)
        if (e.nId == nPropId) {
            strName = e.pszName;
            break;
        }
    m_strName = strName;
}

void CFOFormProperties::CollectPropIds(FOPIdArray& arIds) const
{
    // The ids are gathered as three runs of consecutive numbers, so the order and the end points
    // of the id constants matter. A new id placed outside these runs is not listed until a loop is
    // widened, even if the switches above handle it.
    for (int n = P_ID_FORM_3DBORDER; n <= P_ID_FORM_ALLOW_HOLE; ++n)
        arIds.Add(n);
    for (int n = P_ID_FORM_FONT_FACENAME; n <= P_ID_FORM_FONT_STRIKEOUT; ++n)
        arIds.Add(n);
    for (int n = P_ID_FORM_BK_COLOR; n <= P_ID_FORM_PRINT_Y_SCALE; ++n)
        arIds.Add(n);
}

CFOBaseProperties* CFOFormProperties::Clone() const { return new CFOFormProperties(*this); }

// Both the object id and the values have to match. Null, another id or another class gives FALSE,
// and the cast is checked because the id alone does not prove the class.
BOOL CFOFormProperties::IsEqual(const CFOBaseProperties* pOther) const
{
    if (!pOther || pOther->GetObjectId() != m_nObjectId)
        return FALSE;
    auto* p = dynamic_cast<const CFOFormProperties*>(pOther);
    return p && EqualValues(*p);
}

CFOFormProperties& CFOFormProperties::CopyValues(const CFOFormProperties& source)
{
    // Copying a form onto itself returns early, which also keeps its cached font, brush and pen.
    if (&source == this)
        return *this;
    m_strFormName = source.m_strFormName;
    m_strCaption = source.m_strCaption;
    m_nFormType = source.m_nFormType;
    m_bDesignMode = source.m_bDesignMode;
    m_bLockMode = source.m_bLockMode;
    m_crBackColor = source.m_crBackColor;
    SetFontFaceName(source.m_strFontFaceName.GetString());
    SetFontColor(source.m_crFontColor);
    // This also overwrites the point size with whole points computed from the height. The
    // assignment of m_fFontPointSize must stay after it: with a source of 10.5 points, the exact
    // 10.5 is put back there, whereas the opposite order would leave a rounded size.
    SetFontHeight(source.m_nFontHeight, nullptr);
    SetFontWeight(source.m_nFontWeight);
    m_fFontPointSize = source.m_fFontPointSize;
    m_bFontItalic = source.m_bFontItalic;
    m_bFontUnderline = source.m_bFontUnderline;
    m_bFontStrikeOut = source.m_bFontStrikeOut;
    m_dGridX = source.m_dGridX;
    m_dGridY = source.m_dGridY;
    m_crGridColor = source.m_crGridColor;
    m_nMarginStartX = source.m_nMarginStartX;
    m_nMarginStartY = source.m_nMarginStartY;
    m_nMarginEndX = source.m_nMarginEndX;
    m_nMarginEndY = source.m_nMarginEndY;
    m_bWithGrid = source.m_bWithGrid;
    m_bSnapToGrid = source.m_bSnapToGrid;
    m_bCloseButton = source.m_bCloseButton;
    m_bMinButton = source.m_bMinButton;
    m_bMaxButton = source.m_bMaxButton;
    m_bHelpButton = source.m_bHelpButton;
    m_bIcon = source.m_bIcon;
    m_bTitleBar = source.m_bTitleBar;
    m_b3DBorder = source.m_b3DBorder;
    m_bWithMargin = source.m_bWithMargin;
    m_crPageBackColor = source.m_crPageBackColor;
    m_nBrushType = source.m_nBrushType;
    m_crPatternColor = source.m_crPatternColor;
    m_bAllowHole = source.m_bAllowHole;
    m_nGridLineType = source.m_nGridLineType;
    m_fPrintXScale = source.m_fPrintXScale;
    m_fPrintYScale = source.m_fPrintYScale;
    // Most members above are assigned without their setters, so the objects built from the old
    // values are dropped here. The next GetFont, GetBackBrush or GetGridPen then builds from the
    // copied ones.
    ReleaseBackBrush();
    ReleaseFont();
    DeleteGridPen();
    return *this;
}

// Compares values only; the object id is left to IsEqual and the cached objects play no part.
// Floating-point members are compared exactly, so a spacing that differs in its last bit makes the
// forms unequal.
BOOL CFOFormProperties::EqualValues(const CFOFormProperties& o) const
{
    return m_strFormName == o.m_strFormName && m_strCaption == o.m_strCaption && m_nFormType == o.m_nFormType &&
           m_bDesignMode == o.m_bDesignMode && m_bLockMode == o.m_bLockMode && m_crBackColor == o.m_crBackColor &&
           m_strFontFaceName == o.m_strFontFaceName && m_fFontPointSize == o.m_fFontPointSize &&
           m_nFontHeight == o.m_nFontHeight && m_crFontColor == o.m_crFontColor &&
           m_nFontWeight == o.m_nFontWeight && m_bFontItalic == o.m_bFontItalic &&
           m_bFontUnderline == o.m_bFontUnderline && m_bFontStrikeOut == o.m_bFontStrikeOut &&
           m_dGridX == o.m_dGridX && m_dGridY == o.m_dGridY && m_crGridColor == o.m_crGridColor &&
           m_nMarginStartX == o.m_nMarginStartX && m_nMarginStartY == o.m_nMarginStartY &&
           m_nMarginEndX == o.m_nMarginEndX && m_nMarginEndY == o.m_nMarginEndY && m_bWithGrid == o.m_bWithGrid &&
           m_bSnapToGrid == o.m_bSnapToGrid && m_bCloseButton == o.m_bCloseButton &&
           m_bMinButton == o.m_bMinButton && m_bMaxButton == o.m_bMaxButton && m_bHelpButton == o.m_bHelpButton &&
           m_bIcon == o.m_bIcon && m_bTitleBar == o.m_bTitleBar && m_b3DBorder == o.m_b3DBorder &&
           m_bWithMargin == o.m_bWithMargin && m_crPageBackColor == o.m_crPageBackColor &&
           m_nBrushType == o.m_nBrushType && m_crPatternColor == o.m_crPatternColor &&
           m_bAllowHole == o.m_bAllowHole && m_nGridLineType == o.m_nGridLineType &&
           m_fPrintXScale == o.m_fPrintXScale && m_fPrintYScale == o.m_fPrintYScale;
}

// --- font

void CFOFormProperties::SetFontFaceName(LPCTSTR lpszFace)
{
    // Null keeps the present face and the cached font.
    if (!lpszFace)
        return;
    ReleaseFont();
    m_strFontFaceName = lpszFace;
}

void CFOFormProperties::SetFontPointSize(const float& fSize, CDC* pDC)
{
    // Accepts 1 to 1638 points, both ends included. Written as a negated range, the test also
    // turns away a NaN, for which both comparisons are false. A refused size leaves size, height
    // and cached font alone.
    if (!(fSize >= 1.0f && fSize <= 1638.0f))
        return;
    ReleaseFont();
    m_fFontPointSize = fSize;
    m_nFontHeight = PointSizeToHeight(fSize, pDC, TRUE);
}

// Takes any height without a range check and returns the point size that it stores. That size is a
// whole number, so a fraction set earlier through SetFontPointSize is lost.
int CFOFormProperties::SetFontHeight(const int& nHeight, CDC* pDC)
{
    ReleaseFont();
    m_nFontHeight = nHeight;
    const int nPoints = HeightToPointSize(nHeight, pDC, TRUE);
    m_fFontPointSize = static_cast<float>(nPoints);
    return nPoints;
}

// A GDI font has no colour, but the description that GetFont gives to the font cache does.
// Releasing the font makes the next GetFont look up an entry with the new colour.
void CFOFormProperties::SetFontColor(const COLORREF& crColor)
{
    ReleaseFont();
    m_crFontColor = crColor;
}

void CFOFormProperties::SetFontWeight(const int& nWeight)
{
    // 0 and 1000 are both allowed. Anything outside is ignored without notice, and the cached font
    // survives.
    if (nWeight < 0 || nWeight > 1000)
        return;
    ReleaseFont();
    m_nFontWeight = nWeight;
}

int CFOFormProperties::PointSizeToHeight(const float& fSize, CDC* pDC, BOOL bVertical)
{
    return FOPointSizeToHeight(fSize, pDC, bVertical);
}

int CFOFormProperties::HeightToPointSize(const int& nHeight, CDC* pDC, BOOL bVertical)
{
    return FOHeightToWholePoints(nHeight, pDC, bVertical);
}

// Builds a new font from the current values at each call, and the caller owns it. GetFont keeps
// the result in m_pFont, where ReleaseFont deletes it.
CFont* CFOFormProperties::CreateFont(CDC* pDC)
{
    LOGFONT lf;
    FOFillLogFont(lf, m_strFontFaceName, m_bVerticalFont, m_nFontHeight, m_fFontPointSize, m_nFontWeight,
                  m_bFontItalic, m_bFontUnderline, m_bFontStrikeOut, pDC);
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

// The returned font stays the property of the form or of the shared object, so callers must not
// delete it. It is valid until a font setter, CopyValues or the destructor releases it, so fetch
// it again after any change.
CFont* CFOFormProperties::GetFont(CDC* pDC)
{
    if (!FOGetShareFontOption()) {
        // The device context matters only when the font is first made here; later calls return the
        // same font whatever context they pass.
        if (!m_pFont)
            m_pFont = CreateFont(pDC);
        return m_pFont;
    }
    if (!m_pFontObject) {
        FOPFontDesc desc;
        desc.m_strFaceName = m_strFontFaceName;
        desc.m_bVertical = m_bVerticalFont;
        desc.m_fPointSize = m_fFontPointSize;
        desc.m_nHeight = m_nFontHeight;
        desc.m_crColor = m_crFontColor;
        desc.m_nWeight = m_nFontWeight;
        desc.m_bItalic = m_bFontItalic;
        desc.m_bUnderline = m_bFontUnderline;
        desc.m_bStrikeOut = m_bFontStrikeOut;
        auto* pNew = new CFOFontObject;
        pNew->SetDesc(desc);
        // FindOrAdd returns either the new object, now in the cache, or an equal one that was
        // there before. Comparing the pointers tells the two cases apart.
        CFOFontObject* pShared = FOGetFontCache()->FindOrAdd(pNew);
        if (pShared != pNew)
            delete pNew;  // an equal font is shared already; nobody holds the new one
        // This reference is the one that ReleaseFont gives back. It is taken once per stored
        // pointer, not at each call of GetFont.
        pShared->AddRef();
        m_pFontObject = pShared;
    }
    return m_pFontObject->GetFont(pDC);
}

void CFOFormProperties::ReleaseFont()
{
    // The own font exists only while fonts are not shared; with sharing the font belongs to
    // the shared font object.
    delete m_pFont;
    m_pFont = nullptr;
    ReleaseShared(m_pFontObject);
}

// --- background and grid

void CFOFormProperties::SetBrushType(const int& nType)
{
    ReleaseBackBrush();
    m_nBrushType = nType;
}

// Makes a new brush that the caller owns. Type 0 is hollow, 1 is solid in the back colour, 2 is
// solid in the pattern colour, and 3 to 41 use a pattern bitmap. Any other number, negative ones
// included, gets the stock null brush.
CBrush* CFOFormProperties::CreateBackBrush(CDC*)
{
    auto* pBrush = new CBrush;
    const int t = m_nBrushType;
    if (t == 0) {
        const LOGBRUSH lb{BS_NULL, m_crBackColor, 0};
        pBrush->CreateBrushIndirect(&lb);
    } else if (t == 1) {
        pBrush->CreateSolidBrush(m_crBackColor);
    } else if (t == 2) {
        pBrush->CreateSolidBrush(m_crPatternColor);
    } else if (t >= 3 && t <= 41) {
        // Pattern bitmaps count from 0, so type 3 takes bitmap 0 and type 41 takes bitmap 38. For
        // a pattern brush the last field carries the bitmap handle, hence the cast.
        const LOGBRUSH lb{BS_PATTERN, m_crPatternColor, reinterpret_cast<ULONG_PTR>(FOGetSharedPatternBitmap(t - 3))};
        pBrush->CreateBrushIndirect(&lb);
    } else {
        pBrush->CreateStockObject(NULL_BRUSH);
    }
    return pBrush;
}

// Works like the shared branch of GetFont, but always uses the cache, whatever the font sharing
// option says. The caller must not delete the brush, which may serve other forms too.
CBrush* CFOFormProperties::GetBackBrush(CDC*)
{
    if (!m_pBrushObject) {
        FOPBrushDesc desc;
        desc.m_nBrushType = m_nBrushType;
        // Picks the one colour that matters, matching CreateBackBrush: type 1 describes itself by
        // the back colour, type 5 by the pattern colour. Types outside 2 to 41 use the back
        // colour.
        desc.m_crColor = (m_nBrushType >= 2 && m_nBrushType <= 41) ? m_crPatternColor : m_crBackColor;
        auto* pNew = new CFOBrushObject;
        pNew->SetDesc(desc);
        CFOBrushObject* pShared = FOGetBrushCache()->FindOrAdd(pNew);
        if (pShared != pNew)
            delete pNew;
        pShared->AddRef();
        m_pBrushObject = pShared;
    }
    return m_pBrushObject->GetBrush();
}

void CFOFormProperties::ReleaseBackBrush() { ReleaseShared(m_pBrushObject); }

// Drops the brush even for types drawn in the pattern colour; the next GetBackBrush then finds or
// adds an equal one.
void CFOFormProperties::SetBackColor(const COLORREF& crColor)
{
    ReleaseBackBrush();
    m_crBackColor = crColor;
}

// Width 0 gives a line one pixel wide at any mapping scale. The grid line type is not part of the
// pen, so changing that type needs no new pen.
CPen* CFOFormProperties::CreateGridPen(CDC*) { return new CPen(PS_SOLID, 0, m_crGridColor); }

// The form keeps and owns the pen. It lasts until the grid colour is set through SetPropValue,
// values are copied in, or the form is destroyed.
CPen* CFOFormProperties::GetGridPen(CDC* pDC)
{
    if (!m_pGridPen)
        m_pGridPen = CreateGridPen(pDC);
    return m_pGridPen;
}

void CFOFormProperties::DeleteGridPen()
{
    delete m_pGridPen;
    // Clearing the pointer makes GetGridPen build a new pen and lets a repeated call pass without
    // effect.
    m_pGridPen = nullptr;
}
