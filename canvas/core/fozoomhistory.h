#pragma once
// The last zoom states of a canvas, for zooming back and forward.
#include "afxtypes.h"

#include <vector>

class CFOViewCore;

struct FOZoomState {
    double dScaleX = 1.0;
    double dScaleY = 1.0;
    int nCenterX = 0;  // centre of the visible area, logical units
    int nCenterY = 0;
};

class FOZoomHistory {
public:
    static constexpr int kMaxStates = 10;

    explicit FOZoomHistory(CFOViewCore* pCanvas) : m_pCanvas(pCanvas) {}

    // Beyond ten states the oldest goes and the current index stays; otherwise the index moves
    // on. The state is inserted at the current index: later states move up, none is dropped.
    void Push(const FOZoomState& state);
    // The state one step back (forward), or the current one at the end; FALSE with no states.
    BOOL Back(FOZoomState* pState);
    BOOL Forward(FOZoomState* pState);
    BOOL CanGoBack() const { return m_nCurrent != 0; }
    BOOL CanGoForward() const { return !m_states.empty() && m_nCurrent < static_cast<int>(m_states.size()) - 1; }

    int GetCount() const { return static_cast<int>(m_states.size()); }
    int GetCurrent() const { return m_nCurrent; }
    const FOZoomState& GetAt(int nIndex) const { return m_states.at(static_cast<size_t>(nIndex)); }
    CFOViewCore* GetCanvas() const { return m_pCanvas; }

private:
    std::vector<FOZoomState> m_states;  // oldest first
    CFOViewCore* m_pCanvas;
    int m_nCurrent = 0;
};
