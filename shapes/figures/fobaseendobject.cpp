/*
 * Holds one arrow end, with its tip and base points, size, colours and outline polygon, and draws,
 * copies and stores it. Setting the direction points runs BuildOutline, and OutlinePoint turns
 * positions relative to the tip into the coordinates an outline is made of. Draw saves the DC,
 * selects the pen and brush, calls the FillOutline of the object's class and restores the DC. Pen
 * and brush are taken from shared caches on first use and held by reference count, so code that
 * changes a value they are made from must release them. m_nOutlineCount and the size of m_outline
 * have to stay equal, which is why outlines are set through AllocOutline.
 */
#include "figures/fobaseendobject.h"

#include "archive.h"
#include "dc.h"
#include "exception.h"
#include "file.h"
#include "geometry/foarea.h"
#include "page/foarchivefile.h"
#include "property/fogdiobjects.h"
#include "proxy/visualproxy.h"

#include <cmath>
#include <new>
#include <typeinfo>

IMPLEMENT_SERIAL(CFOBaseEndObject, CObject, 1 | VERSIONABLE_SCHEMA)

CFOBaseEndObject::CFOBaseEndObject() = default;

// CopyFrom begins by releasing pen and brush, so both pointers must already be null from their
// member initialisers.
CFOBaseEndObject::CFOBaseEndObject(const CFOBaseEndObject& other) : CObject() { CopyFrom(other); }

CFOBaseEndObject::~CFOBaseEndObject()
{
    ReleasePen();
    ReleaseBrush();
}

// Pen and brush are not shared with the source; they are released here and made again from the
// copied values at the next GetPen or GetBrush. The outline is copied point by point, not rebuilt.
void CFOBaseEndObject::CopyFrom(const CFOBaseEndObject& other)
{
    if (&other == this)
        return;
    ReleaseBrush();
    ReleasePen();
    m_nLength = other.m_nLength;
    m_nWidth = other.m_nWidth;
    m_nPenWidth = other.m_nPenWidth;
    m_crLine = other.m_crLine;
    m_bNullPen = other.m_bNullPen;
    m_nPenStyle = other.m_nPenStyle;
    m_crBack = other.m_crBack;
    m_bTransparentBack = other.m_bTransparentBack;
    m_nFillStyle = other.m_nFillStyle;
    m_nReserved = other.m_nReserved;
    m_crFill = other.m_crFill;
    m_ptTip = other.m_ptTip;
    m_ptBase = other.m_ptBase;
    m_nTransparency = other.m_nTransparency;
    SetOutline(other.m_outline.empty() ? nullptr : other.m_outline.data(), other.m_nOutlineCount);
}

void CFOBaseEndObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order of these 16 values is the file format, and loading picks them out by index, so
        // both halves must change together. The outline count comes last, as head[15], and the
        // points follow as x, y pairs. The transparency is not part of the record.
        const LONG head[] = {m_nLength,
                             m_nWidth,
                             m_ptTip.x,
                             m_ptTip.y,
                             m_ptBase.x,
                             m_ptBase.y,
                             static_cast<LONG>(m_crBack),
                             m_bTransparentBack,
                             m_nPenWidth,
                             static_cast<LONG>(m_crLine),
                             m_bNullPen,
                             m_nPenStyle,
                             m_nFillStyle,
                             m_nReserved,
                             static_cast<LONG>(m_crFill),
                             m_nOutlineCount};
        for (LONG n : head)
            ar << n;
        for (int i = 0; i < m_nOutlineCount; ++i)
            ar << static_cast<LONG>(m_outline[static_cast<std::size_t>(i)].x)
               << static_cast<LONG>(m_outline[static_cast<std::size_t>(i)].y);
        return;
    }
    // Read whole before anything is assigned: a record that breaks off changes nothing.
    LONG head[16];
    for (LONG& n : head)
        ar >> n;
    const LONG nCount = head[15];
    if (nCount < 0)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                CString(u"arrow end with a negative outline count"));
    // Each point takes two LONGs, 8 bytes, so 100 points need 800. The check stands before the
    // vector is sized from a count that came from the file.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 8);
    std::vector<POINT> points(static_cast<std::size_t>(nCount));
    for (POINT& pt : points) {
        LONG x = 0, y = 0;
        ar >> x >> y;
        pt = POINT{x, y};
    }
    m_nLength = head[0];
    m_nWidth = head[1];
    m_ptTip = CPoint(head[2], head[3]);
    m_ptBase = CPoint(head[4], head[5]);
    m_crBack = static_cast<COLORREF>(head[6]);
    m_bTransparentBack = head[7];
    m_nPenWidth = head[8];
    m_crLine = static_cast<COLORREF>(head[9]);
    m_bNullPen = head[10];
    m_nPenStyle = head[11];
    m_nFillStyle = head[12];
    m_nReserved = head[13];
    m_crFill = static_cast<COLORREF>(head[14]);
    // The cached pen and brush still carry the former colours and width, so they must go once the
    // new values are in.
    ReleasePen();
    ReleaseBrush();
    // Sets the count; the vector moved in next has the same length, so the two agree.
    AllocOutline(nCount);
    m_outline = std::move(points);
}

void CFOBaseEndObject::SetDirectionPoints(const CPoint& ptTip, const CPoint& ptBase)
{
    m_ptTip = ptTip;
    m_ptBase = ptBase;
    BuildOutline();
}

void CFOBaseEndObject::SetDirectionPointsXY(int xTip, int yTip, int xBase, int yBase)
{
    SetDirectionPoints(CPoint(xTip, yTip), CPoint(xBase, yBase));
}

void CFOBaseEndObject::GetDirectionPoints(CPoint& ptTip, CPoint& ptBase) const
{
    ptTip = m_ptTip;
    ptBase = m_ptBase;
}

// The copy is a CFOBaseEndObject whatever the style of this object: it keeps the outline points
// but draws with the base's own FillOutline. The caller owns it, and gets null when the object
// cannot be allocated.
CFOBaseEndObject* CFOBaseEndObject::Clone() const { return new (std::nothrow) CFOBaseEndObject(*this); }

void CFOBaseEndObject::AppendOutline(CFOArea* pArea)
{
    // Rebuilt first so that the area receives an outline for the present points and size.
    BuildOutline();
    if (pArea && !m_outline.empty())
        pArea->SetPolygon(m_outline.data(), m_nOutlineCount);
}

BOOL CFOBaseEndObject::SaveToFile(const CString& strFileName)
{
    return FOStoreArchiveFile(
        strFileName, [this](CArchive& ar) { Serialize(ar); },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
}

BOOL CFOBaseEndObject::LoadFromFile(const CString& strFileName)
{
    // Read into a fresh object of the class; this one takes the result only when it read whole.
    CObject* pNew = GetRuntimeClass()->CreateObject();
    auto* pFresh = dynamic_cast<CFOBaseEndObject*>(pNew);
    if (!pFresh) {
        delete pNew;
        return FALSE;
    }
    // Stays TRUE when the reading callback is not run. The load can then succeed without a record,
    // and this object is left as it was.
    BOOL bEmpty = TRUE;
    const BOOL bRead = FOLoadArchiveFile(
        strFileName,
        [pFresh, &bEmpty](CArchive& ar) {
            bEmpty = FALSE;
            pFresh->Serialize(ar);
        },
        [this](CFile* pFile, BOOL bAbort) { ReleaseFile(pFile, bAbort); });
    if (bRead && !bEmpty) {
        // The record has no transparency, so the fresh object holds only its default; the present
        // value is carried across the copy.
        const BYTE nTransparency = m_nTransparency;
        CopyFrom(*pFresh);
        m_nTransparency = nTransparency;
    }
    delete pFresh;
    return bRead;
}

void CFOBaseEndObject::ReleaseFile(CFile* pFile, BOOL bAbort) { FOReleaseFile(pFile, bAbort); }

// Earlier points are lost: all n entries start at (0, 0), and a negative n gives an empty outline.
// The returned pointer is good only until the outline is next resized or replaced.
POINT* CFOBaseEndObject::AllocOutline(int n)
{
    m_nOutlineCount = n > 0 ? n : 0;
    m_outline.assign(static_cast<std::size_t>(m_nOutlineCount), POINT{0, 0});
    return GetOutlineBuffer();
}

void CFOBaseEndObject::GetOutlinePoints(CArray<CPoint>& arPoints) const
{
    arPoints.SetSize(m_nOutlineCount);
    for (int i = 0; i < m_nOutlineCount; ++i)
        arPoints[i] = CPoint(m_outline[static_cast<std::size_t>(i)]);
}

void CFOBaseEndObject::SetOutlineFromArray(const CArray<CPoint>& arPoints)
{
    const int n = static_cast<int>(arPoints.GetSize());
    POINT* p = AllocOutline(n);
    for (int i = 0; i < n; ++i)
        p[i] = arPoints[i];
}

// A null source with a positive count yields that many points at (0, 0).
void CFOBaseEndObject::SetOutline(const POINT* pPoints, const int& nCount)
{
    // The source may be this object's own buffer.
    std::vector<POINT> copy;
    if (pPoints && nCount > 0)
        copy.assign(pPoints, pPoints + nCount);
    POINT* p = AllocOutline(nCount);
    for (std::size_t i = 0; i < copy.size(); ++i)
        p[i] = copy[i];
}

// u counts arrow lengths along the line from base to tip, negative towards the base, and v counts
// arrow widths across it. With tip (100, 50), base (0, 50), length 8 and width 4, u = -1 and v =
// 0.5 give (92, 52). When tip and base coincide, atan2(0, 0) is 0 and the arrow points along
// positive x.
POINT CFOBaseEndObject::OutlinePoint(double u, double v) const
{
    // Returns the tip exactly, without the trip through float in RoundCoord, which would alter
    // large coordinates.
    if (u == 0.0 && v == 0.0)
        return POINT{m_ptTip.x, m_ptTip.y};
    // The direction in doubles: tip and base may lie at the two ends of the stored range.
    const double a = std::atan2(static_cast<double>(m_ptTip.y) - m_ptBase.y, static_cast<double>(m_ptTip.x) - m_ptBase.x);
    const double dx = std::cos(a), dy = std::sin(a);
    const double L = m_nLength, W = m_nWidth;
    return POINT{RoundCoord(m_ptTip.x + u * L * dx - v * W * dy), RoundCoord(m_ptTip.y + u * L * dy + v * W * dx)};
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A float holds 24 significant bits,
// so beyond 16777216 single units can be lost.
int CFOBaseEndObject::RoundCoord(double dValue)
{
    return static_cast<int>(std::lroundf(static_cast<float>(dValue)));
}

COLORREF CFOBaseEndObject::GetDrawFillColor() const
{
    return m_nFillStyle == 2 || m_nFillStyle == 3 ? m_crFill : m_crLine;
}

void CFOBaseEndObject::DrawLinesByProxy(CDC* pDC, const POINT& ptA, const POINT& ptB)
{
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    // The alpha is set before each call on the proxy, so a drawing does not depend on what an
    // earlier one left there.
    pProxy->SetDrawAlpha(&m_nTransparency);
    pProxy->DrawLineSegment(pDC, ptA, ptB);
}

void CFOBaseEndObject::DrawEllipseByProxy(CDC* pDC, const POINT& ptStart, const POINT& ptCentre, int nRadius,
                                          float fStartAngle, float fSweepAngle, COLORREF crFill, BOOL bFilled)
{
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    pProxy->SetDrawAlpha(&m_nTransparency);
    pProxy->DrawCircle(pDC, ptStart, ptCentre, nRadius, fStartAngle, fSweepAngle, crFill, bFilled);
}

void CFOBaseEndObject::FillPolygonByProxy(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill)
{
    CFOPVisualProxy* pProxy = FOGetVisualProxy();
    pProxy->SetDrawAlpha(&m_nTransparency);
    pProxy->DrawClosedPolygon(pDC, pPoints, nCount, crFill);
}

// Must be paired with RestoreDC. The objects selected before are not kept here, because restoring
// the saved state brings them back. Pen and brush should not be released in between, while the DC
// still has them selected.
void CFOBaseEndObject::PrepareDC(CDC* pDC)
{
    pDC->SaveDC();
    if (m_bTransparentBack)
        pDC->SetBkMode(TRANSPARENT);
    pDC->SelectObject(GetBrush(pDC));
    pDC->SelectObject(GetPen(pDC));
    pDC->SetBkColor(m_crBack);
}

void CFOBaseEndObject::RestoreDC(CDC* pDC) { pDC->RestoreDC(-1); }

void CFOBaseEndObject::Draw(CDC* pDC)
{
    if (!pDC)
        return;
    PrepareDC(pDC);
    FillOutline(pDC);
    RestoreDC(pDC);
}

void CFOBaseEndObject::FillOutline(CDC* pDC)
{
    if (m_nOutlineCount >= 2)
        FillPolygonByProxy(pDC, m_outline.data(), m_nOutlineCount, GetDrawFillColor());
}

void CFOBaseEndObject::DrawOutline(CDC* pDC)
{
    if (m_nOutlineCount < 2)
        return;
    // The null brush leaves the interior untouched, so only the edge is drawn, with whatever pen
    // the caller has selected; PrepareDC is not involved.
    CGdiObject* pOld = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Polygon(m_outline.data(), m_nOutlineCount);
    if (pOld)
        pDC->SelectObject(pOld);
}

CPen* CFOBaseEndObject::GetPen(CDC*)
{
    if (!m_pPenObject) {
        FOPPenDesc desc;
        // A null pen overrides the style only in the description; m_nPenStyle itself is kept and
        // still stored.
        desc.m_nPenStyle = m_bNullPen ? 5 : m_nPenStyle;
        desc.m_nWidth = m_nPenWidth;
        desc.m_crColor = m_crLine;
        auto* pNew = new CFOPenObject;
        pNew->AddRef();
        pNew->SetDesc(desc);
        // The cache may hand back an equal pen it already holds instead of pNew. The temporary
        // reference keeps pNew alive during the lookup, and the member takes its own reference
        // before that one is dropped, since both may be the same object.
        m_pPenObject = FOGetPenCache()->FindOrAdd(pNew);
        m_pPenObject->AddRef();
        pNew->Release();
    }
    return m_pPenObject->GetPen();
}

CBrush* CFOBaseEndObject::GetBrush(CDC*)
{
    if (!m_pBrushObject) {
        FOPBrushDesc desc;
        // The brush depends on the fill style and the line colour, not on m_crFill, which reaches
        // the drawing through GetDrawFillColor. A change to either of the two needs ReleaseBrush.
        desc.m_nBrushType = m_nFillStyle != 1 ? 1 : 0;
        desc.m_crColor = m_crLine;
        auto* pNew = new CFOBrushObject;
        pNew->AddRef();
        pNew->SetDesc(desc);
        m_pBrushObject = FOGetBrushCache()->FindOrAdd(pNew);
        m_pBrushObject->AddRef();
        pNew->Release();
    }
    return m_pBrushObject->GetBrush();
}

void CFOBaseEndObject::ReleasePen()
{
    if (m_pPenObject)
        m_pPenObject->Release();
    // The null pointer makes the next GetPen look up a new pen, and a second release does nothing.
    m_pPenObject = nullptr;
}

void CFOBaseEndObject::ReleaseBrush()
{
    if (m_pBrushObject)
        m_pBrushObject->Release();
    m_pBrushObject = nullptr;
}

void CFOBaseEndObject::SetLineWidth(int nWidth)
{
    ReleasePen();
    m_nPenWidth = nWidth;
}

// Both go, because the line colour is in the pen's description and in the brush's; the width, in
// contrast, affects the pen alone.
void CFOBaseEndObject::SetLineColor(COLORREF crColor)
{
    ReleasePen();
    ReleaseBrush();
    m_crLine = crColor;
}
