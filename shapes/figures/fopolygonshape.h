#pragma once
// The free closed polygon, the vessel filled up to a level (water high) and the polygon drawn
// as a push button. A polygon marked as a hot spot is not drawn outside design mode.
#include "figures/fofigureframe.h"

class CFOPolygonShape : public CFODrawShape {
    FO_DECLARE_FIGURE(CFOPolygonShape)
public:
    static constexpr int kTypeId = 27;

    CFOPolygonShape();
    CFOPolygonShape(const CFOPolygonShape& other);

    // Loading re-arms the hot-spot check.
    void Serialize(CArchive& ar) override;
    // The four corners (L, T), (R, T), (R, B), (L, B) as given.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;
    void BuildOutlineArea(CFOArea* pArea) override;
    // "<polygon points=" and the current points "x y " in signed decimals.
    CString GetSvgPath() override;
    void InitCustomValues() override;
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { DrawPolygonBody(pDC); }
    void OnDraw3d(CDC* pDC) override { DrawPolygonBody(pDC); }
    // One closed polygon of the current points.
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    // A path of the outline, its segments made curves (keep-curves flag) or straight.
    CFODrawShape* ConvertToPathShape(const void* pFlatten, const BOOL* pbKeepCurves) override;
    BOOL IsClosed() override { return TRUE; }

    // The n points, then the base creation in their bounding rectangle with an empty caption.
    BOOL SetPointsAndCreate(const POINT* pPoints, int n);
    int GetHotSpotCheck() const { return m_nHotSpotCheck; }

protected:
    void DrawPolygonBody(CDC* pDC);

    int m_nHotSpotCheck = 1;
};

class CFOPWaterHighShape : public CFOPolygonShape {
    FO_DECLARE_FIGURE(CFOPWaterHighShape)
public:
    static constexpr int kTypeId = 284;
    static constexpr COLORREF kDefaultLevelColor = 0x569DF5;

    CFOPWaterHighShape();
    CFOPWaterHighShape(const CFOPWaterHighShape& other);

    // The points, then the level 60.
    void CreateFromPointList(const FOPPointList& arPoints);
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;
    // The polygon, then the level as 8 raw bytes.
    void Serialize(CArchive& ar) override;
    void InitCustomValues() override;
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnMouseLeave() override;
    // The vessel, then the part of it below the level.
    void OnDraw3d(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }

    // The level a point at height y gives: min at the bottom of the bounds, max at the top,
    // truncated to whole steps when stepping is on.
    double LevelFromPoint(const CPoint& point);
    // The filled part: the outline cut by the band below the level; empty below 2 units of
    // level or when max does not exceed min.
    BOOL GetFilledPart(FOPSimpleCompositePolygon& filled);
    BOOL IsDragging() const { return m_bDragging; }

private:
    void SetLevelFromPoint(const CPoint& point);
    double GetMinLevel();
    double GetMaxLevel();

    int m_bDragging = FALSE;
};

class CFOPPolygonButtonShape : public CFOPolygonShape {
    FO_DECLARE_FIGURE(CFOPPolygonButtonShape)
public:
    static constexpr int kTypeId = 287;
    static constexpr COLORREF kDefaultFace = 0xF0B000;

    CFOPPolygonButtonShape();
    CFOPPolygonButtonShape(const CFOPPolygonButtonShape& other);

    // The points, then the face colour.
    void CreateFromPointList(const FOPPointList& arPoints);
    void CreateFromPoints(const FOPPointList& arPoints, const CString& strCaption = CString()) override;
    void InitCustomValues() override;
    void OnChar(UINT, UINT, UINT) override {}
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    // Released inside or outside, the click goes to the canvas with -1.
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnMouseLeave() override;
    void OnDraw(CDC* pDC) override;
    // The polygon's body, then the bevel (also when the hot-spot rule hid the body).
    void OnDraw3d(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }

    BOOL IsPressed() const { return m_bPressed; }
    BOOL IsTracking() const { return m_bTracking; }
    // The canvas's answer to the last click report; null without a canvas.
    int GetLastClickAnswer() const { return m_nLastAnswer; }

private:
    void SetPressed(BOOL bPressed);
    void ReportClick();

    int m_bPressed = FALSE;
    int m_bTracking = FALSE;
    int m_bRedraw = TRUE;
    int m_nLastAnswer = 0;
    COLORREF m_crHighlight;
    COLORREF m_crShadow;
};
