#pragma once
// Palette controls: plain objects that lay out, draw and hit-test a fixed set of cells inside a
// host window, follow the input the host forwards and post the user's choices to the owner.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"
#include "object.h"
#include "uitypes.h"

#include <array>
#include <memory>

class CArchive;
class CDC;
class CFile;
class CRgn;
class CWnd;

// The notification messages (select, cancel, custom) of the palette kinds.
inline constexpr UINT FOWM_COLOR_SELECT = WM_USER + 220;
inline constexpr UINT FOWM_BRUSH_SELECT = WM_USER + 250;
inline constexpr UINT FOWM_BULLET_SELECT = WM_USER + 270;
inline constexpr UINT FOWM_GRADIENT_SELECT = WM_USER + 280;
inline constexpr UINT FOWM_IMAGE_SELECT = WM_USER + 290;
// The marker of a report made by a double click.
inline constexpr LPARAM kFOPaletteDblClkMarker = 10000;

// The state and operations every palette shares; the palettes give their cells and drawing.
class CFOPaletteControlBase : public CObject {
public:
    // nSelectMessage: the select message; cancel and custom follow it.
    explicit CFOPaletteControlBase(UINT nSelectMessage, int nMargin);
    ~CFOPaletteControlBase() override;
    void Serialize(CArchive& ar) override;

    // Stores area, owner, selection and mode, then Recalc.
    virtual BOOL Create(CWnd* pOwner, int nValue, const CRect& rcArea, BOOL bPopup);
    virtual void Recalc() = 0;
    virtual void LayoutGrid(CRect rcGrid) = 0;
    virtual void LayoutCells() = 0;
    virtual void Draw(CDC* pDC) = 0;
    // Hosts call it after changing the area.
    virtual void FOPaletteRefresh() { Recalc(); }
    // The cell under the point (-1 none); such a cell becomes the selection.
    virtual int HitTest(CPoint point);
    virtual void NotifySelect(WPARAM wValue, LPARAM lMarker);
    virtual void NotifyCancel(WPARAM wValue, LPARAM lMarker);
    // The palette through an archive (which holds nothing): the file is replaced only once
    // written whole. FALSE when the file cannot be written or read (GetFileError: why it was not
    // written).
    virtual BOOL SaveToFile(LPCTSTR lpszPath);
    virtual BOOL LoadFromFile(LPCTSTR lpszPath);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    virtual void CancelMode() {}
    // The border styles 1-16 around the rectangle; other styles draw nothing.
    virtual void DrawCellFrame(CDC* pDC, CRect* pRect, int nStyle);
    virtual void DrawCustomButton(CDC* pDC, BOOL bShowSwatch) = 0;
    virtual void DrawCustomFrame(CDC* pDC);

    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    void SelectValue(int nValue);
    void InvalidateArea(CRect rc);
    void InvalidateCustomArea() { InvalidateArea(m_rcSavedCustom); }

    // The cells as the shared handling sees them.
    virtual int GetCellCount() const = 0;
    virtual int GetCellValue(int nIndex) const = 0;
    virtual BOOL CellHitTest(int nIndex, CPoint point) const = 0;
    virtual CRect GetCellBounds(int nIndex) const = 0;
    // The first cell holding the value; -1 when none does.
    int FindCell(int nValue) const;
    UINT GetSelectMessage() const { return m_nSelectMessage; }

    CRect m_rcArea;
    CRect m_rcGrid;
    CRect m_rcCustom;
    CRect m_rcSavedCustom;
    int m_nSelected = 0;
    CWnd* m_pOwner = nullptr;
    BOOL m_bPopup = FALSE;
    BOOL m_bCustomHot = FALSE;
    CString m_strCustomText;
    const CString& GetFileError() const { return m_strFileError; }
    BOOL m_bHasCustomArea = FALSE;
    int m_nMargin;
    int m_nCustomInset = 1;
    int m_nFrameStyle = 2;

protected:
    CString m_strFileError;
    // Whether a drag in embedded mode reports each cell it passes.
    virtual BOOL ReportsDrag() const { return TRUE; }
    // Invalidates what else shows the selection (a caption).
    virtual void InvalidateSelectionExtras() {}
    void Post(UINT nMessage, WPARAM wParam, LPARAM lParam);
    void MouseReport(CPoint point, LPARAM lMarker);

    UINT m_nSelectMessage;
};

// One cell of the colour palette: a hexagon or a rectangle.
class CFOColorCellObj : public CObject {
    DECLARE_SERIAL(CFOColorCellObj)
public:
    CFOColorCellObj();
    ~CFOColorCellObj() override;
    void Serialize(CArchive& ar) override;

    virtual BOOL HitTest(CPoint point);
    virtual void PrepareDC(CDC* pDC);
    virtual void Draw(CDC* pDC);
    virtual void DrawSelection(CDC* pDC);
    virtual void RestoreDC(CDC* pDC);
    virtual void SetHexagon(int cx, int cy, int nSize);
    CRect GetBounds() const;
    void SetColor(const COLORREF& crColor) { m_crColor = crColor; }

    CRect m_rect;
    COLORREF m_crColor = RGB(255, 255, 255);
    int m_nInset = 1;
    std::array<POINT, 6> m_hexagon{};
    BOOL m_bHexagon = TRUE;

private:
    const CRgn& Region() const;
    mutable std::unique_ptr<CRgn> m_pRegion;  // the hexagon's pixels, made when first asked
};

// The hexagon of 127 colours, a hidden cell, 16 greys and the "Custom..." area.
class CFODropPaletteControl : public CFOPaletteControlBase {
    DECLARE_SERIAL(CFODropPaletteControl)
public:
    static constexpr int kCellCount = 144;
    static constexpr int kHiddenCell = 127;

    CFODropPaletteControl();
    ~CFODropPaletteControl() override;

    void Recalc() override;
    void LayoutGrid(CRect rcGrid) override;
    void LayoutCells() override;
    void Draw(CDC* pDC) override;
    void DrawCustomButton(CDC* pDC, BOOL bShowSwatch) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Takes effect at the next Recalc.
    void SetCustomArea(const BOOL& bOn) { m_bHasCustomArea = bOn; }

    int GetCellCount() const override { return kCellCount; }
    int GetCellValue(int nIndex) const override { return static_cast<int>(m_cells[nIndex].m_crColor); }
    BOOL CellHitTest(int nIndex, CPoint point) const override;
    CRect GetCellBounds(int nIndex) const override { return m_cells[nIndex].GetBounds(); }
    CFOColorCellObj& GetCell(int nIndex) { return m_cells[static_cast<size_t>(nIndex)]; }

    // The whole degrees of atan2(dy, dx), truncated.
    static int PointAngle(int dx, int dy);
    // Hue in degrees, single-precision m1 and m2, each channel truncated.
    static COLORREF HLSToRGB(double dHue, double dLightness, double dSaturation);
    static double HueToValue(double m1, double m2, double dHue);

    CRect m_rcSeparator;

private:
    std::array<CFOColorCellObj, kCellCount> m_cells;
};

// The keyboard focus goes to the control before the window in its parent's tab order.
void FOFocusPreviousTabItem(CWnd* pWnd);

// Shared drawing helpers of the palettes and their cells.
// The three rings of a selection mark: the outer ring on rc, the middle one a pixel in, the inner
// one nInset further in; a ring with its flag set gets a focus rectangle over it.
void FOPaletteSelectionRings(CDC* pDC, CRect rc, COLORREF crOuter, BOOL bFocusOuter, COLORREF crMiddle, int nInset,
                             COLORREF crInner, BOOL bFocusInner);
