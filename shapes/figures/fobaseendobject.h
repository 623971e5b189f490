#pragma once
// The mark a line-like shape draws at one of its ends. Not a shape: the owner places it by a tip
// point and a base point behind it, and the object builds its outline from them, draws itself
// through the visual proxy, answers its outline for hit testing and stores itself in the
// owner's archive data (64 + 8 n bytes).
#include "coll.h"
#include "geometry.h"
#include "object.h"

#include <vector>

class CDC;
class CBrush;
class CFile;
class CFOArea;
class CFOBrushObject;
class CFOPenObject;
class CPen;
class CString;

class CFOBaseEndObject : public CObject {
    DECLARE_SERIAL(CFOBaseEndObject)
public:
    CFOBaseEndObject();
    // No cached pen or brush; then CopyFrom.
    CFOBaseEndObject(const CFOBaseEndObject& other);
    CFOBaseEndObject& operator=(const CFOBaseEndObject& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CFOBaseEndObject() override;

    void Serialize(CArchive& ar) override;

    // Every field but the cached pen and brush (which are dropped), and the outline.
    void CopyFrom(const CFOBaseEndObject& other);

    // Stores the points, then builds the outline.
    virtual void SetDirectionPoints(const CPoint& ptTip, const CPoint& ptBase);
    // A plain CFOBaseEndObject copy of this one, whatever its class; null when out of memory.
    virtual CFOBaseEndObject* Clone() const;
    // Builds the outline, then makes the area the closed polygon of it.
    virtual void AppendOutline(CFOArea* pArea);
    // The fields alone in a file; FALSE when it cannot be written or read. A load that fails
    // leaves the object as it was; an empty file reads nothing and answers TRUE.
    virtual BOOL SaveToFile(const CString& strFileName);
    virtual BOOL LoadFromFile(const CString& strFileName);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // A new buffer of n points (contents undefined); the old one is freed.
    virtual POINT* AllocOutline(int n);
    virtual void GetOutlinePoints(CArray<CPoint>& arPoints) const;
    virtual POINT* GetOutlineBuffer() { return m_outline.empty() ? nullptr : m_outline.data(); }
    virtual void SetOutlineFromArray(const CArray<CPoint>& arPoints);
    // A null buffer leaves the new points undefined.
    virtual void SetOutline(const POINT* pPoints, const int& nCount);
    virtual void GetDirectionPoints(CPoint& ptTip, CPoint& ptBase) const;
    virtual void SetDirectionPointsXY(int xTip, int yTip, int xBase, int yBase);
    // The style's outline from the tip, the base, the length and the width; none here.
    virtual void BuildOutline() {}
    // Each hands the transparency to the proxy first.
    virtual void DrawLinesByProxy(CDC* pDC, const POINT& ptA, const POINT& ptB);
    virtual void DrawEllipseByProxy(CDC* pDC, const POINT& ptStart, const POINT& ptCentre, int nRadius,
                                    float fStartAngle, float fSweepAngle, COLORREF crFill, BOOL bFilled);
    virtual void FillPolygonByProxy(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill);
    // Saves the DC and selects the brush and the pen of the object.
    virtual void PrepareDC(CDC* pDC);
    // PrepareDC, FillOutline, RestoreDC.
    virtual void Draw(CDC* pDC);
    // The body through the proxy: here the closed outline polygon when it has two points.
    virtual void FillOutline(CDC* pDC);
    // The tracking outline in plain GDI: here the outline polygon with the null brush.
    virtual void DrawOutline(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);

    int GetOutlineCount() const { return m_nOutlineCount; }
    // The point (u, v): tip + u L d + v W n rounded, with d along the line toward the tip and n
    // its normal; (0, 0) is the tip itself.
    POINT OutlinePoint(double u, double v) const;
    // Narrowed to single precision, then rounded half away from zero.
    static int RoundCoord(double dValue);
    // The fill colour for drawing: the fill colour for fill styles 2 and 3, else the line colour.
    COLORREF GetDrawFillColor() const;

    // Interned in the kit's caches and held once here.
    CPen* GetPen(CDC* pDC);
    CBrush* GetBrush(CDC* pDC);
    void ReleasePen();
    void ReleaseBrush();
    void SetLineWidth(int nWidth);
    void SetLineColor(COLORREF crColor);

    // Owners write these directly.
    int m_nLength = 16;
    int m_nWidth = 8;
    int m_nPenWidth = 1;
    COLORREF m_crLine = 0;
    BOOL m_bNullPen = FALSE;
    int m_nPenStyle = 0;
    COLORREF m_crBack = 0;
    BOOL m_bTransparentBack = FALSE;
    int m_nFillStyle = 0;
    int m_nReserved = 3;
    CPoint m_ptTip;
    CPoint m_ptBase;
    COLORREF m_crFill = 0xFFFFFF;
    BYTE m_nTransparency = 255;

protected:
    std::vector<POINT> m_outline;
    int m_nOutlineCount = 0;
    CFOBrushObject* m_pBrushObject = nullptr;
    CFOPenObject* m_pPenObject = nullptr;
};
