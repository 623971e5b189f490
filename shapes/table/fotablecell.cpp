/*
 * Implements a table cell with its text, fill, font and four border lines, and keeps it in a
 * versioned record. Border lines make their own pens, a frame strokes four of them round a
 * rectangle, and the cell derives its insets from their thickness. Brushes and fonts are built on
 * first request from the cell's plain values and then kept, so the setters here that change such a
 * value drop the kept object and the next request rebuilds it. Copying a cell carries the values
 * over but not the built objects.
 */
#include "fotablecell.h"

#include "fotablegrid_p.h"
#include "fotableshape.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "geom/fodash.h"
#include "geometry/foclamped.h"
#include "picture/fodrawimage.h"
#include "property/fogdiobjects.h"
#include "support/foglobals.h"

#include <QImage>

#include <cstring>

// The class schema stays at 1. Differences between cell records are told apart by the format
// number that Serialize writes as its first int.
IMPLEMENT_SERIAL(CFOPTableCell, CObject, VERSIONABLE_SCHEMA | 1)

using fotable::ReadInt;
using fotable::WriteInt;

namespace {

// Window styles of the in-place editor.
constexpr DWORD kEditBaseStyle = 0x40000000u /* WS_CHILD */ | 0x04000000u /* WS_CLIPSIBLINGS */ |
                                 0x0004u /* ES_MULTILINE */ | 0x0040u /* ES_AUTOVSCROLL */;
constexpr DWORD kEditCenter = 0x0001u;
constexpr DWORD kEditRight = 0x0002u;
constexpr DWORD kEditAutoHScroll = 0x0080u;

// Chooses which font member a cell uses: its own m_pFont while off, the reference-counted
// m_pFontObject while on. It has to keep its value from the moment a cell makes a font until it
// releases it, because ReleaseFont reads it again to decide about deleting.
BOOL g_bShareCellFonts = FALSE;

COLORREF ReadColor(CArchive& ar)
{
    DWORD dw = 0;
    ar >> dw;
    return dw;
}

// The bytes a stored border line and a stored rectangle take.
constexpr ULONGLONG kRectBytes = 16;

}  // namespace

BOOL FOGetShareCellFonts() { return g_bShareCellFonts; }
void FOSetShareCellFonts(BOOL bShare) { g_bShareCellFonts = bShare; }

// --- FOPCellBorderLine

FOPCellBorderLine::FOPCellBorderLine() : m_crColor(0), m_nThickness(1), m_nWidth(1), m_nStyle(0) { SetWidth(1); }

// Codes outside 1 to 4 come out as 0. The double line, style 5, therefore asks for the dash
// pattern of style 0, and its two strokes are produced by DrawBorders instead.
int FOPCellBorderLine::GetStyle() const { return m_nStyle >= 1 && m_nStyle <= 4 ? m_nStyle : 0; }

// An unknown code leaves the old style in place. Style 5 is refused too, so it gets in through a
// loaded record or a direct assignment to the member.
void FOPCellBorderLine::SetStyle(const int& nCode)
{
    if (nCode >= 0 && nCode <= 4)
        m_nStyle = nCode;
}

void FOPCellBorderLine::SetWidth(int nWidth)
{
    m_nWidth = nWidth;
    // A double line takes two strokes and a gap of one: width 3 gives 2 * 3 + 1 = 7, while any
    // other style gives 3. The style held at this moment decides.
    m_nThickness = (m_nStyle == 5 && nWidth > 0) ? 2 * nWidth + 1 : nWidth;
}

// The thickness is left out of the comparison; style, colour and width decide.
BOOL FOPCellBorderLine::IsEqual(const FOPCellBorderLine& other) const
{
    return m_nStyle == other.m_nStyle && m_crColor == other.m_crColor && m_nWidth == other.m_nWidth;
}

// The four values go out and come back in the same order. Loaded ints are taken without a range
// check, which is why DrawBorders raises negative widths and thicknesses to 0 for its arithmetic.
void FOPCellBorderLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteInt(ar, m_nThickness);
        WriteInt(ar, m_nWidth);
        ar << static_cast<DWORD>(m_crColor);
        WriteInt(ar, m_nStyle);
    } else {
        m_nThickness = ReadInt(ar);
        m_nWidth = ReadInt(ar);
        m_crColor = ReadColor(ar);
        m_nStyle = ReadInt(ar);
    }
}

// Makes a new pen that the caller must delete. A width of -1 stands for 1.
CPen* FOPCellBorderLine::CreatePen(const FOPCellBorderLine& line, int nWidth, COLORREF crColor)
{
    if (nWidth == -1)
        nWidth = 1;
    DWORD dashes[10] = {};
    int nCount = 0;
    FOGetDashPattern(nWidth, line.GetStyle(), dashes, nCount);
    // A pattern without gaps is a solid line.
    bool bGaps = false;
    // Odd entries are the gaps, even ones the dashes. A pattern of 4, 0 has no gap and becomes a
    // solid pen; 4, 2 keeps its dashes.
    for (int i = 1; i < nCount; i += 2)
        bGaps = bGaps || dashes[i] != 0;
    if (!bGaps)
        nCount = 0;
    const LOGBRUSH lb{BS_SOLID, crColor, 0};
    auto* pPen = new CPen;
    // Flat caps end each stroke at its end point, so the lengths worked out in DrawBorders are not
    // extended by half a pen width.
    const UINT nBase = PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER;
    if (nCount > 0)
        pPen->CreatePen(static_cast<int>(nBase | PS_USERSTYLE), nWidth, &lb, nCount, dashes);
    else
        pPen->CreatePen(static_cast<int>(nBase | PS_SOLID), nWidth, &lb);
    return pPen;
}

// --- FOPCellFrame

FOPCellFrame::FOPCellFrame() : m_rcCell{0, 0, 0, 0}, m_dLayout{0.0, 0.0, 0.0, 0.0}, m_dKeptHeight(0.0) {}

// The far edges are truncated after the addition, not before it: x = 0.6 and w = 0.6 give left 0
// and right 1.
FOPCellFrame::FOPCellFrame(double x, double y, double w, double h)
    : m_rcCell{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w), static_cast<LONG>(y + h)},
      m_dLayout{0.0, 0.0, 0.0, 0.0},
      m_dKeptHeight(0.0)
{
}

FOPCellFrame::FOPCellFrame(const FOPCellFrame& other) : FOPCellFrame()
{
    CopyFrom(other);
    // A copy made by construction, and so by Clone, starts with no kept height. CopyFrom called
    // directly does carry it over.
    m_dKeptHeight = 0.0;
}

FOPCellFrame* FOPCellFrame::Clone() const { return new FOPCellFrame(*this); }

void FOPCellFrame::Clear()
{
    m_rcCell = RECT{0, 0, 0, 0};
    for (double& d : m_dLayout)
        d = 0.0;
    m_dKeptHeight = 0.0;
    m_LeftLine = FOPCellBorderLine();
    m_RightLine = FOPCellBorderLine();
    m_TopLine = FOPCellBorderLine();
    m_BottomLine = FOPCellBorderLine();
}

FOPCellFrame& FOPCellFrame::CopyFrom(const FOPCellFrame& other)
{
    if (this == &other)
        return *this;
    m_rcCell = other.m_rcCell;
    for (int i = 0; i < 4; ++i)
        m_dLayout[i] = other.m_dLayout[i];
    m_dKeptHeight = other.m_dKeptHeight;
    m_LeftLine = other.m_LeftLine;
    m_RightLine = other.m_RightLine;
    m_TopLine = other.m_TopLine;
    m_BottomLine = other.m_BottomLine;
    return *this;
}

void FOPCellFrame::SetBorderColor(const COLORREF& cr)
{
    m_LeftLine.m_crColor = cr;
    m_RightLine.m_crColor = cr;
    m_TopLine.m_crColor = cr;
    m_BottomLine.m_crColor = cr;
}

// The record holds the lines in the order left, right, top, bottom, then the rectangle and the
// four layout values. The kept height is not stored, so loading leaves it as it was.
void FOPCellFrame::Serialize(CArchive& ar)
{
    m_LeftLine.Serialize(ar);
    m_RightLine.Serialize(ar);
    m_TopLine.Serialize(ar);
    m_BottomLine.Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_rcCell.left);
        WriteInt(ar, m_rcCell.top);
        WriteInt(ar, m_rcCell.right);
        WriteInt(ar, m_rcCell.bottom);
        for (double d : m_dLayout)
            ar << d;
    } else {
        m_rcCell.left = ReadInt(ar);
        m_rcCell.top = ReadInt(ar);
        m_rcCell.right = ReadInt(ar);
        m_rcCell.bottom = ReadInt(ar);
        for (double& d : m_dLayout)
            ar >> d;
    }
}

// Strokes the borders round the rectangle rather than inside it. Each side is placed by its own
// line, but its ends are lengthened by the lines of the two adjoining sides so that the corners
// close.
void FOPCellFrame::DrawBorders(CDC* pDC, const RECT& rc) const
{
    if (!pDC)
        return;
    // Stored lines and rectangles may hold any int: the strokes are worked out in 64 bits and
    // held in the int range.
    using Coord = long long;
    // The right and bottom of a RECT lie just outside it, so R and B are the last column and row
    // within.
    const Coord L = rc.left, T = rc.top, R = Coord(rc.right) - 1, B = Coord(rc.bottom) - 1;
    auto clamp0 = [](int n) { return n < 0 ? Coord(0) : Coord(n); };
    const Coord t0 = clamp0(m_LeftLine.m_nThickness), w0 = clamp0(m_LeftLine.m_nWidth);
    const Coord t1 = clamp0(m_RightLine.m_nThickness), w1 = clamp0(m_RightLine.m_nWidth);
    const Coord t2 = clamp0(m_TopLine.m_nThickness), w2 = clamp0(m_TopLine.m_nWidth);
    const Coord t3 = clamp0(m_BottomLine.m_nThickness), w3 = clamp0(m_BottomLine.m_nWidth);

    // One side: the pen of the line (the null pen for no width), the strokes, the old pen back.
    auto side = [pDC](const FOPCellBorderLine& line, auto strokes) {
        CPen* pPen = nullptr;
        CGdiObject* pOld = nullptr;
        if (line.m_nWidth > 0) {
            pPen = FOPCellBorderLine::CreatePen(line, line.m_nWidth, line.m_crColor);
            pOld = pDC->SelectObject(pPen);
        } else {
            pOld = pDC->SelectStockObject(NULL_PEN);
        }
        strokes();
        // The old pen has to go back first, since a GDI pen must not be deleted while it is
        // selected into a device context.
        if (pOld)
            pDC->SelectObject(pOld);
        delete pPen;
    };
    auto line = [pDC](Coord x0, Coord y0, Coord x1, Coord y1) {
        pDC->MoveTo(FOClampToInt(x0), FOClampToInt(y0));
        pDC->LineTo(FOClampToInt(x1), FOClampToInt(y1));
    };

    // A top line of thickness 1 is not drawn, and the left side has the same test; the bottom and
    // right sides are drawn from 1 up.
    if (t2 > 1) {
        const Coord y = T + w2 / 2 - t2;
        side(m_TopLine, [&] {
            // With all sides double at width 3, thickness is 7: the outer stroke lies at T + 1 - 7
            // = T - 6 and the inner one at T - 2. The left side puts its strokes at L - 6 and L -
            // 2, which is where these two begin, so outer meets outer and inner meets inner.
            if (m_TopLine.m_nStyle == 5) {
                line(L - t0 + 1, y, R + 2 * w1 + 2, y);
                line(L - w0 + 1, y + w2 + 1, R + w1 + 1, y + w2 + 1);
            } else {
                line(L - t0 + 1, y, R + t1 + 1, y);
            }
        });
    }
    if (t3 >= 1) {
        const Coord y = B + w3 / 2 + 2;
        side(m_BottomLine, [&] {
            // Below the cell the order turns round: the stroke at y is the inner, shorter one and
            // the second is the outer. With width 3 they lie at B + 3 and B + 7.
            if (m_BottomLine.m_nStyle == 5) {
                line(L - w0 + 1, y, R + w1 + 1, y);
                line(L - t0 + 1, y + w3 + 1, R + 2 * w1 + 2, y + w3 + 1);
            } else {
                line(L - t0 + 1, y, R + t1 + 1, y);
            }
        });
    }
    if (t0 > 1) {
        const Coord x = L + w0 / 2 - t0;
        side(m_LeftLine, [&] {
            if (m_LeftLine.m_nStyle == 5) {
                line(x, T - t2 + 1, x, B + 2 * w3 + 2);
                line(x + w0 + 1, T - w2 + 1, x + w0 + 1, B + w3 + 1);
            } else {
                line(x, T - t2 + 1, x, B + t3 + 1);
            }
        });
    }
    if (t1 >= 1) {
        side(m_RightLine, [&] {
            if (m_RightLine.m_nStyle == 5) {
                const Coord x = R + w1 / 2 + 1;
                line(x, T - w2 + 1, x, B + w3 + 1);
                line(x + w1 + 1, T - t2 + 1, x + w1 + 1, B + 2 * w3 + 2);
            } else {
                const Coord x = R + w1 / 2 + 2;
                line(x, T - t2 + 1, x, B + t3 + 1);
            }
        });
    }
}

// --- CFOPTableCell

void CFOPTableCell::InitMembers(int nRow, int nCol)
{
    const FOGlobalResources& env = FOGetGlobalResources();
    m_nRow = nRow;
    m_nCol = nCol;
    m_nRowSpan = 1;
    m_nColSpan = 1;
    m_bMerged = FALSE;
    m_bVisited = FALSE;
    m_bEditable = TRUE;
    m_bSelected = FALSE;
    m_nVersion = 1;
    m_pPicture = nullptr;
    m_nPictureWidth = 0;
    m_nPictureHeight = 0;
    m_crFill = 0xFFFFFF;
    m_bPatternTransparent = TRUE;
    m_nFillType = 1;
    m_nAux1 = 3;
    m_pBrushObject = nullptr;
    m_crPattern = 0;
    m_strFaceName = env.m_strDefaultFontFace;
    m_bVerticalFont = FALSE;
    m_fPointSize = env.m_fDefaultFontPointSize;
    m_nFontHeight = 0;
    m_crText = 0;
    m_nWeight = 500;
    m_bItalic = FALSE;
    m_bUnderline = FALSE;
    m_bStrikeOut = FALSE;
    m_pFontObject = nullptr;
    m_pFont = nullptr;
    m_nHorzAlign = 1;
    m_nVertAlign = 1;
    m_bWordWrap = TRUE;
    m_nAux2 = 0;
    m_strAux = u"None";
    m_bUseFormat = FALSE;
    m_pTable = nullptr;
    // Has to follow the assignment of the point size, from which the height is computed.
    m_nFontHeight = PointSizeToHeight(&m_fPointSize, nullptr, TRUE);
}

CFOPTableCell::CFOPTableCell() { InitMembers(2, 2); }

CFOPTableCell::CFOPTableCell(CFOPTableShape* pTable, int nRow, int nCol)
{
    InitMembers(nRow, nCol);
    // InitMembers clears the table pointer, so it is set afterwards, and the table gets to see the
    // cell only once its members are filled.
    m_pTable = pTable;
    if (pTable)
        pTable->RegisterCell(this);
}

CFOPTableCell::CFOPTableCell(int nRow, int nCol) { InitMembers(nRow, nCol); }

CFOPTableCell::CFOPTableCell(const CFOPTableCell& other) : CObject()
{
    // CopyFrom releases the brush, font and picture of its target, so the pointers must be null
    // before it runs on a new cell.
    InitMembers(2, 2);
    CopyFrom(other);
}

CFOPTableCell::~CFOPTableCell()
{
    Invalidate();
    ReleaseBrush();
    ReleaseFont();
    ReleasePicture();
}

// The picture is reference-counted and gives up one reference, while the image belongs to the cell
// and is deleted. Clearing both pointers makes a second call harmless. The image file name stays.
void CFOPTableCell::ReleasePicture()
{
    if (m_pPicture)
        m_pPicture->Release();
    m_pPicture = nullptr;
    delete m_pImage;
    m_pImage = nullptr;
    m_nPictureWidth = 0;
    m_nPictureHeight = 0;
}

// Storing uses the current format whatever the cell was loaded from. Loading branches on the
// stored number: 2 added the format string, 3 replaced the list of rectangles by the frame, 4
// added the vertical font flag, 5 made the point size a float and 6 added the image file. A new
// field needs a new number and a matching branch, or older records are read out of step.
void CFOPTableCell::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_nVersion = kCurrentFormat;
        WriteInt(ar, m_nVersion);
        WriteInt(ar, m_bEditable);
        m_Frame.Serialize(ar);
        for (int n : {m_nRow, m_nCol, m_nRowSpan, m_nColSpan, m_bMerged, m_bVisited})
            WriteInt(ar, n);
        ar << m_strText;
        ar << static_cast<DWORD>(m_crFill);
        WriteInt(ar, m_bPatternTransparent);
        ar << static_cast<DWORD>(m_crPattern);
        WriteInt(ar, m_nFillType);
        WriteInt(ar, m_nAux1);
        WriteInt(ar, m_nHorzAlign);
        WriteInt(ar, m_nVertAlign);
        WriteInt(ar, m_bWordWrap);
        ar << m_strFaceName;
        ar << m_fPointSize;
        ar << static_cast<DWORD>(m_crText);
        for (int n : {m_nFontHeight, m_nWeight, m_bItalic, m_bUnderline, m_bStrikeOut, m_nAux2})
            WriteInt(ar, n);
        ar << m_strAux;
        WriteInt(ar, m_bUseFormat);
        ar << m_strFormat;
        WriteInt(ar, m_bVerticalFont);
        ar << m_strImageFile;
        return;
    }

    m_nVersion = ReadInt(ar);
    m_bEditable = ReadInt(ar);
    if (m_nVersion > 2) {
        m_Frame.Serialize(ar);
    } else {
        const int nRects = ReadInt(ar);
        if (nRects < 0)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // The count comes from the file, so it is checked before the loop relies on it: 3
        // rectangles of four ints need 48 bytes.
        ar.CheckRemaining(static_cast<ULONGLONG>(nRects), kRectBytes);
        for (int i = 0; i < nRects; ++i) {
            RECT rc;
            rc.left = ReadInt(ar);
            rc.top = ReadInt(ar);
            rc.right = ReadInt(ar);
            rc.bottom = ReadInt(ar);
            FOPCellFrame frame;
            frame.m_rcCell = rc;
            // Each rectangle replaces the whole frame, border lines included, so the last one wins
            // with default lines. With a count of 0 the frame stays as it was.
            SetFrame(frame, FALSE);
        }
    }
    m_nRow = ReadInt(ar);
    m_nCol = ReadInt(ar);
    m_nRowSpan = ReadInt(ar);
    m_nColSpan = ReadInt(ar);
    m_bMerged = ReadInt(ar);
    m_bVisited = ReadInt(ar);
    ar >> m_strText;
    m_crFill = ReadColor(ar);
    m_bPatternTransparent = ReadInt(ar);
    m_crPattern = ReadColor(ar);
    m_nFillType = ReadInt(ar);
    m_nAux1 = ReadInt(ar);
    m_nHorzAlign = ReadInt(ar);
    m_nVertAlign = ReadInt(ar);
    m_bWordWrap = ReadInt(ar);
    ar >> m_strFaceName;
    // Before format 5 the size was a whole number of points stored as an int; reading it as a
    // float would misread the bits.
    if (m_nVersion < 5)
        m_fPointSize = static_cast<float>(ReadInt(ar));
    else
        ar >> m_fPointSize;
    m_crText = ReadColor(ar);
    m_nFontHeight = ReadInt(ar);
    m_nWeight = ReadInt(ar);
    m_bItalic = ReadInt(ar);
    m_bUnderline = ReadInt(ar);
    m_bStrikeOut = ReadInt(ar);
    m_nAux2 = ReadInt(ar);
    ar >> m_strAux;
    if (m_nVersion >= 2) {
        m_bUseFormat = ReadInt(ar);
        ar >> m_strFormat;
    } else {
        m_bUseFormat = FALSE;
        m_strFormat.Empty();
    }
    m_bVerticalFont = m_nVersion >= 4 ? ReadInt(ar) : FALSE;
    if (m_nVersion >= 6)
        ar >> m_strImageFile;
}

CFOPTableCell* CFOPTableCell::Clone() const { return new CFOPTableCell(*this); }

void CFOPTableCell::SetFrame(const FOPCellFrame& frame, BOOL bNotify)
{
    m_Frame.CopyFrom(frame);
    if (bNotify)
        CellHookA(255);
}

void CFOPTableCell::MoveCell(int, int, BOOL bNotify)
{
    if (bNotify)
        CellHookA(255);
}

void CFOPTableCell::CellHookA(int) {}
void CFOPTableCell::CellHookB() {}
void CFOPTableCell::CellHookC() {}
void CFOPTableCell::CellHookD(int) {}
void CFOPTableCell::CellHookE() {}

// Alignment 0 adds no flag and so means left, 2 means right, and every other value is centred.
DWORD CFOPTableCell::GetEditCtrlStyle() const
{
    DWORD dwStyle = kEditBaseStyle;
    if (m_nHorzAlign == 2)
        dwStyle |= kEditRight;
    else if (m_nHorzAlign != 0)
        dwStyle |= kEditCenter;
    // A multiline edit control wraps at its edge unless it may scroll sideways, so turning
    // wrapping off means adding the scroll style.
    if (!m_bWordWrap)
        dwStyle |= kEditAutoHScroll;
    return dwStyle;
}

// Builds a separate brush on each call, owned by the caller, unlike GetFillBrush, whose brush
// stays with the cell.
CBrush* CFOPTableCell::CreateFillBrush(int)
{
    auto* pBrush = new CBrush;
    // Types 2 to 41 are filled with the pattern colour, the rest with the fill colour.
    // GetFillBrush repeats this test, and the two must agree.
    const COLORREF cr = (m_nFillType >= 2 && m_nFillType <= 41) ? m_crPattern : m_crFill;
    FOInitFillBrush(*pBrush, m_nFillType, cr);
    return pBrush;
}

// Builds a new font that the caller must delete or keep; GetCellFont keeps it in m_pFont.
CFont* CFOPTableCell::CreateCellFont(CDC* pDC)
{
    LOGFONT lf;
    // A stored height above 0 wins, and the device context then plays no part in choosing it.
    // Otherwise the height is worked out from the point size.
    const int h = m_nFontHeight > 0 ? m_nFontHeight : PointSizeToHeight(&m_fPointSize, pDC, TRUE);
    FOFillLogFont(lf, m_strFaceName, m_bVerticalFont, h, m_fPointSize, m_nWeight, m_bItalic, m_bUnderline,
                  m_bStrikeOut, pDC);
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

int CFOPTableCell::PointSizeToHeight(const float* pfSize, CDC* pDC, BOOL bVertical)
{
    return pfSize ? FOPointSizeToHeight(*pfSize, pDC, bVertical) : 0;
}

// Gives whole points, so a fractional size does not survive the way to a height and back. A null
// pointer gives 0.
int CFOPTableCell::HeightToPointSize(const int* pnHeight, CDC* pDC, BOOL bVertical)
{
    return pnHeight ? FOHeightToWholePoints(*pnHeight, pDC, bVertical) : 0;
}

// Takes over the values, the table pointer included, but does not register the cell with that
// table. The visited flag and the format number keep their own values.
CFOPTableCell& CFOPTableCell::CopyFrom(const CFOPTableCell& other)
{
    if (this == &other)
        return *this;
    m_nRow = other.m_nRow;
    m_nCol = other.m_nCol;
    m_nRowSpan = other.m_nRowSpan;
    m_nColSpan = other.m_nColSpan;
    m_bMerged = other.m_bMerged;
    m_bEditable = other.m_bEditable;
    m_bSelected = other.m_bSelected;
    m_strImageFile = other.m_strImageFile;
    m_Frame.CopyFrom(other.m_Frame);
    m_strText = other.m_strText;
    m_crFill = other.m_crFill;
    m_bPatternTransparent = other.m_bPatternTransparent;
    m_nFillType = other.m_nFillType;
    m_nAux1 = other.m_nAux1;
    m_crPattern = other.m_crPattern;
    m_strFaceName = other.m_strFaceName;
    m_bVerticalFont = other.m_bVerticalFont;
    m_fPointSize = other.m_fPointSize;
    m_nFontHeight = other.m_nFontHeight;
    m_crText = other.m_crText;
    m_nWeight = other.m_nWeight;
    m_bItalic = other.m_bItalic;
    m_bUnderline = other.m_bUnderline;
    m_bStrikeOut = other.m_bStrikeOut;
    m_nHorzAlign = other.m_nHorzAlign;
    m_nVertAlign = other.m_nVertAlign;
    m_bWordWrap = other.m_bWordWrap;
    m_nAux2 = other.m_nAux2;
    m_strAux = other.m_strAux;
    m_bUseFormat = other.m_bUseFormat;
    m_strFormat = other.m_strFormat;
    m_pTable = other.m_pTable;
    // The objects held so far were built from the old values. Brush and font are made again on
    // demand; of the picture only the file name has been copied.
    ReleaseBrush();
    ReleaseFont();
    ReleasePicture();
    return *this;
}

void CFOPTableCell::Invalidate() { CellHookA(255); }

namespace {

// A border between two cells is shared, so each gives up half of it, while an outer edge counts in
// full. Thickness 3 costs 3.0 at the edge and 1.5 between cells.
double InsetOf(int nThickness, bool bFull)
{
    if (nThickness == 0)
        return 0.0;
    return bFull ? static_cast<double>(nThickness) : nThickness * 0.5;
}

}  // namespace

// Column 0 has no neighbour on its left and bears the whole line; row 0 does the same at the top.
// The right and bottom insets are half the thickness in every cell, the last column and row
// included.
double CFOPTableCell::GetLeftInset() const { return InsetOf(m_Frame.m_LeftLine.m_nThickness, m_nCol == 0); }
double CFOPTableCell::GetTopInset() const { return InsetOf(m_Frame.m_TopLine.m_nThickness, m_nRow == 0); }
double CFOPTableCell::GetRightInset() const { return InsetOf(m_Frame.m_RightLine.m_nThickness, false); }
double CFOPTableCell::GetBottomInset() const { return InsetOf(m_Frame.m_BottomLine.m_nThickness, false); }

// The kept brush was built for the old type and would go on being returned by GetFillBrush if it
// were not dropped.
void CFOPTableCell::SetFillType(const int& nType)
{
    m_nFillType = nType;
    ReleaseBrush();
}

void CFOPTableCell::SetFontName(LPCTSTR lpszName)
{
    if (!lpszName)
        return;
    m_strFaceName = lpszName;
    ReleaseFont();
}

void CFOPTableCell::SetFontFlags(BOOL bVertical)
{
    m_bVerticalFont = bVertical;
    ReleaseFont();
}

void CFOPTableCell::SetFontPointSize(const float* pfSize, CDC* pDC)
{
    // The range test is written as a negated match so that a NaN, which fails both comparisons, is
    // refused as well. A refused size leaves size, height and font untouched.
    if (!pfSize || !(*pfSize >= 1.0f && *pfSize <= 1638.0f))
        return;
    m_fPointSize = *pfSize;
    // The height is renewed together with the size because CreateCellFont prefers a stored height;
    // a stale one would hide the new size.
    m_nFontHeight = PointSizeToHeight(pfSize, pDC, TRUE);
    ReleaseFont();
}

void CFOPTableCell::SetTextColor(const COLORREF& cr)
{
    m_crText = cr;
    // The colour is part of the description under which a shared font is looked up, so a new
    // colour needs a new lookup.
    ReleaseFont();
}

void CFOPTableCell::SetFontWeight(const int& nWeight)
{
    // LOGFONT weights run from 0 to 1000; anything else is ignored.
    if (nWeight < 0 || nWeight > 1000)
        return;
    m_nWeight = nWeight;
    ReleaseFont();
}

void CFOPTableCell::ReleaseBrush()
{
    if (m_pBrushObject)
        m_pBrushObject->Release();
    m_pBrushObject = nullptr;
}

// Handles both font modes. In shared mode the cell gives back its reference and leaves deletion to
// the counting.
void CFOPTableCell::ReleaseFont()
{
    if (!g_bShareCellFonts)
        delete m_pFont;
    m_pFont = nullptr;
    if (m_pFontObject)
        m_pFontObject->Release();
    m_pFontObject = nullptr;
}

// The brush belongs to the shared object, so the caller must not delete it or use it after a
// setter has made the cell release that object.
CBrush* CFOPTableCell::GetFillBrush(CDC*)
{
    if (!m_pBrushObject) {
        FOPBrushDesc desc;
        desc.m_nBrushType = m_nFillType;
        desc.m_crColor = (m_nFillType >= 2 && m_nFillType <= 41) ? m_crPattern : m_crFill;
        auto* pNew = new CFOBrushObject;
        pNew->SetDesc(desc);
        // This reference holds the new object during the lookup, whether or not the cache keeps
        // it.
        pNew->AddRef();
        CFOBrushObject* pShared = FOGetBrushCache()->FindOrAdd(pNew);
        // The cell takes its reference before pNew is released. If the cache returned pNew itself,
        // the object thus never drops to zero references in between.
        pShared->AddRef();
        pNew->Release();
        m_pBrushObject = pShared;
    }
    return m_pBrushObject->GetBrush();
}

CFont* CFOPTableCell::GetCellFont(CDC* pDC)
{
    if (!g_bShareCellFonts) {
        // The font is made for the device context of the first call and then returned for later
        // ones too, until a setter releases it.
        if (!m_pFont)
            m_pFont = CreateCellFont(pDC);
        return m_pFont;
    }
    if (!m_pFontObject) {
        // Every value that changes the look of the font goes into the description, so that cells
        // share a font only when all of these match.
        FOPFontDesc desc;
        desc.m_strFaceName = m_strFaceName;
        desc.m_bVertical = m_bVerticalFont;
        desc.m_fPointSize = m_fPointSize;
        desc.m_nHeight = m_nFontHeight;
        desc.m_crColor = m_crText;
        desc.m_nWeight = m_nWeight;
        desc.m_bItalic = m_bItalic;
        desc.m_bUnderline = m_bUnderline;
        desc.m_bStrikeOut = m_bStrikeOut;
        auto* pNew = new CFOFontObject;
        pNew->SetDesc(desc);
        pNew->AddRef();
        CFOFontObject* pShared = FOGetFontCache()->FindOrAdd(pNew);
        pShared->AddRef();
        pNew->Release();
        m_pFontObject = pShared;
    }
    return m_pFontObject->GetFont(pDC);
}
