#pragma once
// The tooltip window and the drop target of a canvas in their first forms: the tooltip keeps its
// owner and timing values, the drop target hands drops to the view it is registered on.
#include "oledata.h"
#include "wnd.h"

#include <array>

class CFOToolTipsWnd {
public:
    // Ties the tooltip to the canvas window; no window shows until tooltips are drawn.
    BOOL Create(CWnd* pOwner);
    void DestroyWindow();
    BOOL IsCreated() const { return m_bCreated; }
    CWnd* GetOwner() const { return m_pOwner; }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    // Timing values by index (0-3), in tenths of a second.
    void SetTimerValue(int nIndex, int nValue);
    int GetTimerValue(int nIndex) const;

private:
    CWnd* m_pOwner = nullptr;
    BOOL m_bCreated = FALSE;
    std::array<int, 4> m_timing{5, 5, 5, 5};
};

// Drops on the canvas window go to its view (COleDropTarget's default).
class CFOViewDropTarget : public COleDropTarget {
};
