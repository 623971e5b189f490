#pragma once
// The crossing records of link paths: a segment with the crossings found on it, and one
// crossing. Links fill them only while bridges are drawn.
#include "geometry/fopline.h"
#include "support/fopcontainer.h"

class CFOLineConnect;

class CFOLineBridge : public CObject {
    DECLARE_SERIAL(CFOLineBridge)
public:
    CFOLineBridge() = default;
    // The other link's segment: valid only during the pass that found the crossing.
    CFOLineConnect* m_pCrossing = nullptr;
    // From the owning segment's start to the crossing, logical units.
    float m_fDistance = 0;
};

class CFOLineConnect : public FOPLine {
    DECLARE_SERIAL(CFOLineConnect)
public:
    CFOLineConnect() = default;
    CFOLineConnect(const POINT& ptStart, const POINT& ptEnd) : FOPLine(ptStart, ptEnd) {}
    CFOLineConnect(const CFOLineConnect&) = delete;
    CFOLineConnect& operator=(const CFOLineConnect&) = delete;
    // Deletes the crossings.
    ~CFOLineConnect() override;

    // The connect owns every bridge appended.
    void AddBridge(CFOLineBridge* pBridge) { m_bridges.Append(pBridge); }
    int GetBridgeCount() const { return static_cast<int>(m_bridges.GetCount()); }
    CFOLineBridge* GetBridgeAt(int nIndex) const
    {
        return static_cast<CFOLineBridge*>(m_bridges.GetObject(static_cast<ULONG>(nIndex)));
    }

private:
    FOPContainer m_bridges{1024, 32, 32};
};

class CFOOrthogonalLineConnect : public CFOLineConnect {
    DECLARE_SERIAL(CFOOrthogonalLineConnect)
public:
    CFOOrthogonalLineConnect() = default;
    int m_nExtra = 0;
};
