#pragma once
// The base of shapes that carry a real child window: the window is placed over the shape's
// rectangle less 10 on every side at every drawing, shown and hidden with the shape, and takes
// input only outside design mode. This class makes no window itself.
#include "page/foportlinks.h"
#include "shape/fodrawshape.h"

class CWnd;
class CFODataModel;

class CFOWndControlShape : public CFODrawShape, public FOControlWindowOps {
    DECLARE_SERIAL(CFOWndControlShape)
public:
    // The window lies this far inside the shape's rectangle.
    static constexpr int kWindowInset = 10;

    explicit CFOWndControlShape(int nKind = 1);
    // The kind and the four values; no window.
    CFOWndControlShape(const CFOWndControlShape& other);
    CFOWndControlShape& operator=(const CFOWndControlShape&) = delete;
    ~CFOWndControlShape() override;
    CFODrawShape* Copy() const override;

    // The draw shape's record, the four values as 16 raw bytes, then the kind.
    void Serialize(CArchive& ar) override;
    // Four corner points, clockwise from the top-left, then the draw shape's creation.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Makes the window as a child of the parent; this class makes none (FALSE).
    BOOL CreateControlWindow(CWnd* pParent) override;
    // Deletes the window; TRUE.
    BOOL DestroyControlWindow() override;

    // An invisible shape hides its window, then the draw shape's drawing.
    void OnDraw(CDC* pDC) override;
    // The polygon filled; a window is moved over the rectangle and shown with the shape.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    void BuildOutlineArea(CFOArea* pArea) override;
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    void EnableControlWindow(BOOL bEnable) override;

    CWnd* GetControlWindow() const { return m_pWindow; }
    int GetControlKind() const { return m_nKind; }
    void SetControlKind(int nKind) { m_nKind = nKind; }
    int GetControlValue(int nIndex) const { return m_nValues[nIndex]; }
    void SetControlValue(int nIndex, int nValue) { m_nValues[nIndex] = nValue; }

protected:
    // A subclass hands over the window it made (owned from then on).
    void TakeControlWindow(CWnd* pWindow);

    CWnd* m_pWindow = nullptr;
    int m_nKind = 1;
    int m_nValues[4] = {0, 0, 0, 0};
};

// Every window-control shape of the page, in composites too, makes its window in the parent,
// or deletes it (the canvas calls these when it takes and lets go a page).
void FOCreatePageControlWindows(CFODataModel* pPage, CWnd* pParent);
void FODestroyPageControlWindows(CFODataModel* pPage);
