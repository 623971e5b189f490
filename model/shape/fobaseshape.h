#pragma once
// The base of every draw shape: its rectangles, its three hit-test areas and the caches
// behind them.
#include "cstring.h"
#include "geometry.h"
#include "geometry/foarea.h"
#include "shape/founknown.h"

class CFOBaseShape : public FOIUnknown {
    DECLARE_SERIAL(CFOBaseShape)
public:
    CFOBaseShape() = default;
    ~CFOBaseShape() override = default;

    // Position rectangle := rect, bound rectangle emptied, new-shape flag set; the caption is
    // not used here.
    virtual void Create(const CRect& rect, const CString& strCaption = CString());
    // The normalised position rectangle (a zero width or height becomes 1), recomputed while
    // the rectangle is marked dirty.
    virtual CRect GetNormalRect();
    // The bound rectangle normalised, a zero width or height becoming 1.
    virtual CRect GetNormalBoundRect();
    virtual void ExpandForLabel(CRect& rect);
    virtual CSize GetSize();
    virtual double GetWidthMM();
    virtual double GetHeightMM();
    virtual double GetExtraWidthMM();
    virtual double GetExtraHeightMM();
    virtual void UpdateRotateCenter();
    virtual void SetExtraRect(const CRect& rect);
    virtual CRect GetBoundRect();
    virtual CRect GetLabelRect();
    // Position rectangle := rect, then UpdateBounds.
    virtual void SetRect(const CRect& rect);
    // The base only empties the area.
    virtual void BuildOutlineArea(CFOArea* pArea);
    // Rebuilds the outline area and takes its extent as the bound rectangle, then the others.
    virtual void UpdateBounds();
    virtual void BuildExtraArea(CFOArea* pArea);
    virtual void UpdateLabelArea();
    virtual void BuildLabelArea(CFOArea* pArea);
    virtual void UpdateAreas();
    virtual void OnAreasChanged();
    virtual void SetRectDirty();

    // Stores the state value and marks the rotation-handle cache stale.
    void SetStateFlag(int nValue)
    {
        m_nStateFlag = nValue;
        m_bRotateHandleStale = 1;
    }
    int GetStateFlag() const { return m_nStateFlag; }
    CFOArea* GetArea() { return &m_areaOutline; }
    CFOArea* GetExtraArea() { return &m_areaExtra; }
    CFOArea* GetLabelArea() { return &m_areaLabel; }
    // The centre of GetBoundRect, integer halves.
    CPoint GetCenterOfBounds();

    BOOL IsNewShape() const { return m_bNewShape; }
    // The in-view flag: set while the shape lies in the area of the current drawing pass.
    void SetNewShape(int bInView) { m_bNewShape = bInView; }
    BOOL IsLoaded() const { return m_bLoaded; }
    const CRect& GetPositionRect() const { return m_rcPosition; }
    const CRect& GetExtraRect() const { return m_rcExtra; }

protected:
    // Normalised, with a zero width or height made 1.
    static CRect NormalAtLeastOne(CRect rect);

    int m_bNewShape = 1;
    CRect m_rcPosition;
    CRect m_rcNormal;
    CRect m_rcLabel;
    CRect m_rcBound;
    int m_nStateFlag = 0;
    CRect m_rcExtra;
    CFOArea m_areaOutline;
    CFOArea m_areaExtra;
    CFOArea m_areaLabel;
    int m_bRectDirty = 0;
    int m_bLoaded = 0;
    // The cache of the rotation-handle point.
    CPoint m_ptRotateHandle;
    int m_nRotateHandleDistance = -1;
    int m_bRotateHandleStale = 0;
    int m_nRotateHandleResult = 0;
};
