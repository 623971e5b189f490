#pragma once
// The drop sources of palette items and of shapes dragged out of a canvas: both show their own
// cursor picture for copy and move.
#include "oledata.h"

class CFODropSourceBase : public COleDropSource {
public:
    explicit CFODropSourceBase(UINT nCursorId) : m_nCursorId(nCursorId) {}
    // Loads the cursors, then the framework's start.
    BOOL OnBeginDrag(CWnd* pWnd) override;
    // Copy and move show the source's cursor (S_OK); other effects the default cursors.
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    UINT GetCursorId() const { return m_nCursorId; }
    HCURSOR GetMoveCursor() const { return m_hMoveCursor; }
    HCURSOR GetCopyCursor() const { return m_hCopyCursor; }

private:
    UINT m_nCursorId;
    // The program's cursors are shared pictures: nothing to destroy.
    HCURSOR m_hMoveCursor = nullptr;
    HCURSOR m_hCopyCursor = nullptr;
};

// A toolbox item dragged out of a palette.
class CFOToolBoxDropSource : public CFODropSourceBase {
public:
    static constexpr UINT kCursorId = 28271;
    CFOToolBoxDropSource() : CFODropSourceBase(kCursorId) {}
};

// Shapes dragged out of a canvas.
class CFOModelBoxDropSource : public CFODropSourceBase {
public:
    static constexpr UINT kCursorId = 29187;
    CFOModelBoxDropSource() : CFODropSourceBase(kCursorId) {}
};
