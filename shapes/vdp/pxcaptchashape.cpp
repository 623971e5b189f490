/*
 * Spreads the draw text over a ruled grid, one character per cell, with colours, sizes and angles
 * from lists that repeat when they run out. DrawCaptcha brings the random tables up to date,
 * shuffles the text if asked and walks the cells, while DrawCaptchaChar places each character. The
 * tables are kept between paints, so the arrangement holds until a new order is requested or a
 * table is too short. Colour stops and the size and angle strings are the stored data; the arrays
 * used for drawing derive from them and must be rebuilt when they change.
 */
#include "vdp/pxcaptchashape.h"

#include "archive.h"
#include "dc.h"
#include "gdiobj.h"
#include "manager/templatetext.h"
#include "property/fogdiobjects.h"
#include "property/fopropids.h"
#include "security/pxsecuritycolor.h"
#include "texthelpers.h"
#include "vdp/pxvdpsupport.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CPXTextCaptchaShape, CFOEditBoxShape, VERSIONABLE_SCHEMA | 1)

namespace {

// Written in front of the record. Loading reads rows, characters and the shuffle option only from
// version 2 on; a lower version leaves those members as they are.
constexpr int kRecordVersion = 2;

// j for cell i: the table's entry when the option is on, else i itself.
int ListIndex(BOOL bRandom, const CArray<int, int>& arTable, int i)
{
    // A table shorter than the cell count is not read past its end; the cell then uses its own
    // index.
    return bRandom && i < arTable.GetSize() ? arTable[i] : i;
}

// Wraps any index into the list, negative ones too: with 3 entries, 5 gives 2 and -1 gives 2. The
// list must not be empty, as n is the divisor; DrawCaptcha tests the size before each call.
template <class T>
T Cyclic(const CArray<T, T>& ar, int j)
{
    const int n = static_cast<int>(ar.GetSize());
    return ar[((j % n) + n) % n];
}

COLORREF CyclicColor(const CDWordArray& ar, int j)
{
    const int n = static_cast<int>(ar.GetSize());
    return static_cast<COLORREF>(ar[((j % n) + n) % n]);
}

}  // namespace

CPXTextCaptchaShape::CPXTextCaptchaShape()
{
    SetShapeType(kTypeId);
    FOInitMarkShape(this);
    const struct {
        float fPosition;
        DWORD dwColor;
    } kStops[] = {{0.0f, 0xFF000000u}, {0.25f, 0xFF007B7Bu}, {0.5f, 0xFFC40000u}, {0.75f, 0xFF0000FFu}, {1.0f, 0xFF000000u}};
    // The list holds pointers to entries made with new, which the destructor frees. The colours
    // are ARGB, so 0xFFC40000 is a red of 196.
    for (const auto& s : kStops)
        m_stops.AddTail(new CharColorEntry(s.fPosition, s.dwColor));
    RebuildColors();
}

// The stops are cloned, as each shape deletes its own entries. The random tables are not copied;
// the copy draws its own when it first paints with an option on.
CPXTextCaptchaShape::CPXTextCaptchaShape(const CPXTextCaptchaShape& other)
    : CFOEditBoxShape(other),
      m_nRows(other.m_nRows),
      m_nChars(other.m_nChars),
      m_bShuffle(other.m_bShuffle),
      m_bRandomPos(other.m_bRandomPos),
      m_bRandomColor(other.m_bRandomColor),
      m_bRandomSize(other.m_bRandomSize),
      m_bRandomAngle(other.m_bRandomAngle)
{
    CloneColorEntries(other.m_stops, m_stops);
    SetSizes(other.m_strSizes);
    SetAngles(other.m_strAngles);
    RebuildColors();
}

CPXTextCaptchaShape::~CPXTextCaptchaShape() { DeleteColorEntries(m_stops); }

CFODrawShape* CPXTextCaptchaShape::Copy() const { return new CPXTextCaptchaShape(*this); }

void CPXTextCaptchaShape::Serialize(CArchive& ar)
{
    CFOEditBoxShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(kRecordVersion) << static_cast<LONG>(m_nRows) << static_cast<LONG>(m_nChars)
           << static_cast<LONG>(m_bShuffle) << static_cast<LONG>(m_bRandomPos)
           << static_cast<LONG>(m_stops.GetCount());
        for (POSITION pos = m_stops.GetHeadPosition(); pos;) {
            const auto* p = static_cast<const CharColorEntry*>(m_stops.GetNext(pos));
            ar << p->m_fPosition << static_cast<LONG>(p->m_dwColor);
        }
        ar << static_cast<LONG>(m_bRandomColor) << m_strSizes << static_cast<LONG>(m_bRandomSize) << m_strAngles
           << static_cast<LONG>(m_bRandomAngle);
        return;
    }
    // The entries present before loading are freed first, or the stored stops would be appended to
    // them.
    DeleteColorEntries(m_stops);
    LONG nVersion = 0, v = 0;
    ar >> nVersion;
    if (nVersion >= 2) {
        ar >> v;
        m_nRows = v;
        ar >> v;
        m_nChars = v;
        ar >> v;
        m_bShuffle = v;
    }
    ar >> v;
    m_bRandomPos = v;
    LONG nStops = 0;
    ar >> nStops;
    if (nStops < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // One stop takes 8 bytes, a 4-byte position and a 4-byte colour; the figure has to follow any
    // change to the loop below. The count is checked before entries are allocated.
    ar.CheckRemaining(static_cast<ULONGLONG>(nStops), 8);
    for (LONG i = 0; i < nStops; ++i) {
        float fPosition = 0.0f;
        LONG nColor = 0;
        ar >> fPosition >> nColor;
        m_stops.AddTail(new CharColorEntry(fPosition, static_cast<DWORD>(nColor)));
    }
    ar >> v;
    m_bRandomColor = v;
    CString strSizes, strAngles;
    ar >> strSizes >> v;
    m_bRandomSize = v;
    ar >> strAngles >> v;
    m_bRandomAngle = v;
    // The strings go through the setters, so that the parsed arrays match the loaded text.
    RebuildColors();
    SetSizes(strSizes);
    SetAngles(strAngles);
}

// Clones before deleting, so the call also works when given m_stops itself. The entries then pass
// to m_stops; the local list frees only its nodes.
void CPXTextCaptchaShape::SetStops(const CObList& stops)
{
    CObList copies;
    CloneColorEntries(stops, copies);
    DeleteColorEntries(m_stops);
    for (POSITION pos = copies.GetHeadPosition(); pos;)
        m_stops.AddTail(copies.GetNext(pos));
    RebuildColors();
}

// Only the colour of a stop matters here, not its position. Without stops the font colour becomes
// the single entry, so the array is never empty; a later change of that property arrives with the
// next rebuild.
void CPXTextCaptchaShape::RebuildColors()
{
    m_arColors.RemoveAll();
    for (POSITION pos = m_stops.GetHeadPosition(); pos;)
        m_arColors.Add(ArgbToColorRef(static_cast<const CharColorEntry*>(m_stops.GetNext(pos))->m_dwColor));
    if (m_arColors.GetSize() == 0) {
        COLORREF cr = 0;
        GetPropColor(cr, P_ID_FONT_COLOR);
        m_arColors.Add(cr);
    }
}

// Keeps the text for the record and the parsed numbers for drawing, so m_strSizes must not be set
// on its own. Sizes 12,18 alternate from cell to cell.
void CPXTextCaptchaShape::SetSizes(const CString& strSizes)
{
    m_strSizes = strSizes;
    CStringArray arParts;
    SplitString(strSizes, arParts, CString(u","));
    ParseFloatArray(arParts, m_arSizes);
}

void CPXTextCaptchaShape::SetAngles(const CString& strAngles)
{
    m_strAngles = strAngles;
    CStringArray arParts;
    SplitString(strAngles, arParts, CString(u","));
    ParseIntegerArray(arParts, m_arAngles);
}

void CPXTextCaptchaShape::RefreshRandomTables(const CString& strText, int nCells)
{
    // Asked once, so that all the tables follow the same answer. A table that is long enough stays
    // as it is, even when the text has become shorter.
    const BOOL bNew = NeedsNewRandomOrder();
    auto refresh = [&](BOOL bOption, CArray<int, int>& arTable, int nCount) {
        if (bOption && (bNew || arTable.GetSize() == 0 || arTable.GetSize() < nCount))
            RandomPermutation(nCount, arTable, m_random);
    };
    refresh(m_bShuffle, m_arShuffle, strText.GetLength());
    refresh(m_bRandomPos, m_arPosX, nCells);
    refresh(m_bRandomPos, m_arPosY, nCells);
    refresh(m_bRandomSize, m_arSizeOrder, nCells);
    refresh(m_bRandomColor, m_arColorOrder, nCells);
    refresh(m_bRandomAngle, m_arAngleOrder, nCells);
}

void CPXTextCaptchaShape::DrawCaptcha(CDC* pDC)
{
    if (!pDC)
        return;
    pDC->SetTextAlign(TA_BASELINE);
    pDC->SetBkMode(TRANSPARENT);
    // The members themselves are raised to 1, which keeps the divisions below from dividing by
    // zero.
    m_nChars = std::max(m_nChars, 1);
    m_nRows = std::max(m_nRows, 1);
    // Rounds up, so that all characters find a cell: 7 characters in 2 rows give 4 columns and 8
    // cells.
    const int nColumns = (m_nChars + m_nRows - 1) / m_nRows;

    const CRect R = GetBoundRect();
    pDC->Rectangle(&R);
    // Whole-number division leaves a remainder at the right and bottom edges: a width of 103 with
    // 4 columns gives cells of 25 and 3 unused pixels.
    const int cw = R.Width() / nColumns;
    const int ch = R.Height() / m_nRows;
    for (int k = 1; k < nColumns; ++k) {
        pDC->MoveTo(R.left + k * cw, R.top);
        pDC->LineTo(R.left + k * cw, R.bottom);
    }
    for (int k = 1; k < m_nRows; ++k) {
        pDC->MoveTo(R.left, R.top + k * ch);
        pDC->LineTo(R.right, R.top + k * ch);
    }

    CString strText = GetDrawText();
    const int nCells = nColumns * m_nRows;
    RefreshRandomTables(strText, nCells);
    if (m_bShuffle && strText.GetLength() > 0) {
        CString strLeft = strText, strShuffled;
        for (int i = 0; i < strText.GetLength(); ++i) {
            // Each pick is removed from strLeft, so every character is used once; the modulo fits
            // the entry to what remains. ABC with the table 2, 0, 1 gives C, then A, then B.
            const int k = m_arShuffle[i] % strLeft.GetLength();
            strShuffled += strLeft[k];
            strLeft.Delete(k, 1);
        }
        strText = strShuffled;
    }

    const float fFontSize = GetPropFontPointSize();
    COLORREF crFont = 0;
    GetPropColor(crFont, P_ID_FONT_COLOR);
    CRect rcCell(R.left, R.top, R.left + cw, R.top + ch);
    for (int i = 0; i < nCells; ++i) {
        float fSize = fFontSize;
        if (m_arSizes.GetSize() > 0)
            fSize = Cyclic(m_arSizes, ListIndex(m_bRandomSize, m_arSizeOrder, i));
        COLORREF crText = crFont;
        if (m_arColors.GetSize() > 0)
            crText = CyclicColor(m_arColors, ListIndex(m_bRandomColor, m_arColorOrder, i));
        int nAngle = 0;
        if (m_arAngles.GetSize() > 0)
            nAngle = Cyclic(m_arAngles, ListIndex(m_bRandomAngle, m_arAngleOrder, i));
        // Cells beyond the text stay empty, and characters beyond the last cell are not drawn.
        if (i < strText.GetLength())
            DrawCaptchaChar(pDC, strText[i], rcCell, nAngle, fSize, crText, i);
        rcCell.OffsetRect(cw, 0);
        // At the end of a row the cell goes back by all columns and down by one row.
        if ((i + 1) % nColumns == 0)
            rcCell.OffsetRect(-nColumns * cw, ch);
    }
}

void CPXTextCaptchaShape::DrawCaptchaChar(CDC* pDC, TCHAR ch, const CRect& rcCell, int nAngle, float fSize,
                                          COLORREF crText, int nCell)
{
    // The size changes this character's font only: the shape's own size property stays.
    LOGFONT lf{};
    if (CFont* pDrawFont = GetDrawFont(pDC))
        pDrawFont->GetLogFont(&lf);
    // A size outside 1 to 1638 is ignored and the draw font's height stays. The negative height
    // asks for the character height rather than the cell height.
    if (fSize != GetPropFontPointSize() && fSize >= 1.0f && fSize <= 1638.0f)
        lf.lfHeight = -GetFontPointSize(fSize, pDC, TRUE);
    // Windows counts the escapement in tenths of a degree.
    lf.lfEscapement = static_cast<LONG>(std::trunc(nAngle * 10.0));
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* pOldFont = pDC->SelectObject(&font);
    const COLORREF crOld = pDC->SetTextColor(crText);

    SIZE ext{0, 0};
    pDC->GetAttribDC()->GetTextExtentPoint32(&ch, 1, &ext);
    const int cx = ext.cx, cy = ext.cy;
    // Half the diagonal of the character's box, so the box stays within this radius at any angle:
    // 12 by 16 gives 10.
    const int rr = static_cast<int>(std::trunc(std::sqrt(double(cx) * cx + double(cy) * cy) / 2));
    CRect C = rcCell;
    // Shrinking the cell by the radius leaves the area for the centre: a 40 by 40 cell with radius
    // 10 leaves 20 by 20.
    C.DeflateRect(rr, rr);
    int px = C.Width() / 2, py = C.Height() / 2;
    if (m_bRandomPos && nCell < m_arPosX.GetSize() && nCell < m_arPosY.GetSize()) {
        // The lower limit of 2 keeps the divisor positive when the character is larger than its
        // cell.
        px = m_arPosX[nCell] % std::max(2, C.Width());
        py = m_arPosY[nCell] % std::max(2, C.Height());
    }
    const CRect Q(C.left + px - rr, C.top + py - rr, C.left + px + rr, C.top + py + rr);
    const int xc = Q.left + Q.Width() / 2, yc = Q.top + Q.Height() / 2;
    const double theta = nAngle * 0.017453292522222223;
    const int hx = cx / 2, hy = cy / 2;
    // The text is placed by its origin, not its centre, so half the extent is turned by the angle
    // and taken from the centre. At angle 0, a 12 by 16 box starts 6 to the left of the centre and
    // 8 below it.
    const int x = xc - static_cast<int>(std::trunc(hx * std::cos(theta) - hy * std::sin(theta)));
    const int y = yc + static_cast<int>(std::trunc(hx * std::sin(theta) + hy * std::cos(theta)));
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &Q, &ch, 1, nullptr);

    pDC->SetTextColor(crOld);
    // The local font has to leave the DC before its destructor deletes it.
    pDC->SelectObject(pOldFont);
}
