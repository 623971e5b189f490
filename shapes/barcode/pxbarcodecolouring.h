#pragma once
// The security colouring of a barcode symbol: colour lists from the shape's security setting
// (key text, random orders), one path per colour that the symbol's modules go into (bands
// across or down, tiles, triangles), or one gradient brush over the whole shape.
#include "afxtypes.h"
#include "coll.h"
#include "cstring.h"
#include "geometry.h"

#include <memory>
#include <vector>

class CharColorEntry;
class CPXSecuritySetting;

namespace Gdiplus {
class Brush;
class Graphics;
class GraphicsPath;
class LinearGradientBrush;
}  // namespace Gdiplus

class BarcodeColouring {
public:
    BarcodeColouring();
    ~BarcodeColouring();
    BarcodeColouring(const BarcodeColouring&) = delete;
    BarcodeColouring& operator=(const BarcodeColouring&) = delete;

    // Before each drawing. The orders are the shape's and are drawn anew only when bNewOrder;
    // rcSymbol is the symbol's rectangle, rcBound the shape's (the gradient's).
    void Prepare(CPXSecuritySetting& setting, const CString& strKeyText, std::vector<DWORD>& order1,
                 std::vector<DWORD>& order2, BOOL bNewOrder, const CRect& rcSymbol, const CRect& rcBound);
    // 0 none, 1 colours per module, 2 gradient.
    int GetMode() const { return m_nMode; }

    // A module element in pixels (a run of bars, or one module square of column and row):
    // true when it went into a colour path, false when the caller keeps it in the main path.
    bool AddElement(float l, float t, float w, float h, int nCategory, bool bSquare, int nColumn, int nRow,
                    int nSymbolWidth, int nSymbolRows, float fModuleSize);
    // The colour paths and then the main path with the bar brush, or the main path with the
    // gradient; false without colouring (the caller fills the main path itself).
    bool Fill(Gdiplus::Graphics& g, Gdiplus::GraphicsPath& mainPath, Gdiplus::Brush* pBarBrush);

    // The ordered colour list and its paths.
    INT_PTR GetColorCount() const { return m_ordered.GetCount(); }
    CharColorEntry* GetColorEntry(INT_PTR nIndex) const;
    Gdiplus::GraphicsPath* GetColorPath(INT_PTR nIndex) const;
    Gdiplus::LinearGradientBrush* GetGradientBrush() const { return m_pGradient.get(); }

private:
    void AddTo(INT_PTR nPath, float l, float t, float w, float h);
    // The first index from 1 whose position is above the value; the last band past them all.
    INT_PTR BandOf(float fRelative) const;
    void CreateGradientBrush(CPXSecuritySetting& setting, const CRect& rcBound);

    int m_nMode = 0;
    int m_nKind = 0;
    int m_nColumns = 2, m_nRows = 2;
    CObList m_colors;
    CObList m_ordered;
    std::vector<std::unique_ptr<Gdiplus::GraphicsPath>> m_paths;
    CRect m_rcSymbol;
    POINT m_points[8] = {};
    std::unique_ptr<Gdiplus::LinearGradientBrush> m_pGradient;
};
