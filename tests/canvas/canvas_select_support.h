#pragma once
// A canvas core on a real page that records what it invalidates and each selection report.
#include "canvas_view_support.h"
#include "page_fixture.h"

#include <set>
#include <vector>

inline void PrintTo(const CPoint& pt, std::ostream* os) { *os << "(" << pt.x << ", " << pt.y << ")"; }

class RecordingCore : public BareCore {
public:
    void InvalidateLogRect(const CRect& rcDevice, BOOL, BOOL) override
    {
        if (!m_bUpdateLock && m_pModel)
            rects.push_back(rcDevice);
    }
    void OnSelectionChanged(const BOOL& bForce) override { hooks.push_back(bForce); }

    std::vector<CRect> rects;  // device rectangles, in order
    std::vector<BOOL> hooks;
};

class SelectPage : public ShapePage {
protected:
    SelectPage()
    {
        page.SetCanvasSize(CRect(0, 0, 1000, 1000));
        LayOut(core, &page, 800, 600);
    }
    CRect Device(CRect rc)
    {
        core.LPtoDPRect(&rc);
        return rc;
    }
    // What a logical rectangle becomes in design mode at 100 percent: 5 pixels of handle
    // margin, then 2 sideways and 20 up and down.
    CRect Grown(CRect rc)
    {
        rc.InflateRect(5, 5);
        rc = Device(rc);
        rc.InflateRect(2, 20);
        return rc;
    }
    // The area that a list repaint takes of a shape.
    static CRect Outline(CFODrawShape* pShape)
    {
        CRect rc = pShape->GetNormalRect();
        rc.InflateRect(pShape->GetExtraMargin(), pShape->GetExtraMargin());
        return rc;
    }
    template <typename... Shapes>
    static CRect Union(CRect rc, Shapes... more)
    {
        (rc.UnionRect(rc, more), ...);
        return rc;
    }
    CPoint DeviceCentre(CFODrawShape* pShape)
    {
        CPoint pt = pShape->GetBoundRect().CenterPoint();
        core.LPtoDPPoint(&pt);
        return pt;
    }

    RecordingCore core;  // after the page: detaches first
};
