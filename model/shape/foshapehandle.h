#pragma once
// The handles a shape offers to the canvas and the lists that own them.
//
// Handle type codes: 1-8 the resize handles of the bounding rectangle in reading order (1 top-left,
// 2 top middle, 3 top-right, 4 left middle, 5 right middle, 6 bottom-left, 7 bottom middle,
// 8 bottom-right), 9 a vertex, 20 the rotation centre, 21-28 the frame handles of a turned frame
// clockwise from the top-left corner (21 top-left, 22 top middle, 23 top-right, 24 right middle,
// 25 bottom-right, 26 bottom middle, 27 bottom-left, 28 left middle).
#include "geometry.h"
#include "support/fopcontainer.h"

class CDC;

enum : int {
    FO_HANDLE_TOP_LEFT = 1,
    FO_HANDLE_TOP = 2,
    FO_HANDLE_TOP_RIGHT = 3,
    FO_HANDLE_LEFT = 4,
    FO_HANDLE_RIGHT = 5,
    FO_HANDLE_BOTTOM_LEFT = 6,
    FO_HANDLE_BOTTOM = 7,
    FO_HANDLE_BOTTOM_RIGHT = 8,
    FO_HANDLE_VERTEX = 9,
    FO_HANDLE_ROTATE_CENTER = 20,
    FO_HANDLE_FRAME_FIRST = 21,  // 21-28, clockwise from the top-left corner
    FO_HANDLE_FRAME_LAST = 28,
};

class CFOShapeHandle {
public:
    CFOShapeHandle(const CPoint& point, int nType);
    virtual ~CFOShapeHandle() = default;
    CFOShapeHandle(const CFOShapeHandle&) = default;
    CFOShapeHandle& operator=(const CFOShapeHandle&) = default;

    // The rectangle (x, y, x + cx, y + cy) with the DC's pen and brush.
    virtual void Draw(CDC* pDC, const CSize& size);
    // TRUE when the point lies in the rectangle (x, y, x + cx, y + cy), borders included.
    virtual BOOL HitTest(const CPoint& point, const CSize& size);

    CPoint GetPoint() const { return CPoint(m_x, m_y); }
    void SetPoint(const CPoint& point);
    int GetType() const { return m_nType; }
    void SetType(int nType) { m_nType = nType; }
    // 0-7 for frame handles (the direction of the resize cursor), -1 for the others.
    int GetCursorIndex() const { return m_nCursorIndex; }
    void SetCursorIndex(int nIndex) { m_nCursorIndex = nIndex; }

    // Fields in order; the words and the two points are 0 when made and left to the canvas and
    // the shape classes that use them.
    int m_x;
    int m_y;
    int m_nWords[6];
    int m_nType;
    int m_nExtra[2];
    CPoint m_ptExtra[2];
    int m_nCursorIndex;
};

// Owns its handles: removing them all or destroying the list deletes them.
class CFOShapeHandleList : public FOPContainer {
public:
    CFOShapeHandleList();
    ~CFOShapeHandleList() override;
    CFOShapeHandleList(const CFOShapeHandleList&) = delete;
    CFOShapeHandleList& operator=(const CFOShapeHandleList&) = delete;

    // Nothing for a null handle; at the front when the flag is set, else at the end.
    void AddHandle(CFOShapeHandle* pHandle, BOOL bAtFront = FALSE);
    // Null outside the list.
    CFOShapeHandle* GetHandle(int nIndex) const { return static_cast<CFOShapeHandle*>(GetObject(nIndex)); }
    int GetHandleCount() const { return static_cast<int>(GetCount()); }
    void RemoveAll();

    int m_nHandleSize;
};

// The same owning container without the handle size.
class CFOShapeHandleArray : public FOPContainer {
public:
    CFOShapeHandleArray();
    ~CFOShapeHandleArray() override;
    CFOShapeHandleArray(const CFOShapeHandleArray&) = delete;
    CFOShapeHandleArray& operator=(const CFOShapeHandleArray&) = delete;

    void AddHandle(CFOShapeHandle* pHandle, BOOL bAtFront = FALSE);
    CFOShapeHandle* GetHandle(int nIndex) const { return static_cast<CFOShapeHandle*>(GetObject(nIndex)); }
    void RemoveAll();
};

// A handle that shows a small icon (12 x 12) drawn by the visual proxy.
class CFOIconHandle {
public:
    explicit CFOIconHandle(const UINT* pnIconId);
    virtual ~CFOIconHandle() = default;

    // The platform's point-in-rectangle test (right and bottom excluded).
    virtual BOOL HitTest(int x, int y);
    // Saves the DC's state and sets the transparent background mode.
    virtual void PrepareDC(CDC* pDC);
    // Moves the rectangle to the point, fills it and draws the icon on it.
    virtual void Draw(CDC* pDC, const CPoint& point);
    virtual void RestoreDC(CDC* pDC);

    const CRect& GetRect() const { return m_rect; }
    UINT GetIconId() const { return m_nIconId; }

private:
    CRect m_rect;
    UINT m_nIconId;
};
