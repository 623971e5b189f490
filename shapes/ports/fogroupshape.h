#pragma once
// The group that the canvas makes of selected shapes: a composite of type 89 whose rectangle is
// nothing but the frame round its children. It has no title, caption or text handle of its own;
// mouse events go to every child under the pointer.
#include "shape/focompositeshape.h"

class CFOGroupShape : public CFOCompositeShape {
    DECLARE_SERIAL(CFOGroupShape)
public:
    static constexpr int kTypeId = 89;

    CFOGroupShape();
    // The composite's copy: cloned children, cloned links on the cloned ports.
    CFOGroupShape(const CFOGroupShape& other);
    CFOGroupShape& operator=(const CFOGroupShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOGroupShape(*this); }
    // The ports-shape part, the child count and the children; files below shape format 19
    // carry 16 more bytes, skipped.
    void Serialize(CArchive& ar) override;
    // The rectangle's four corners; the children are not fitted.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // ---- Bounds
    // The own corner points' rectangle.
    CRect GetNormalRect() override;
    // The union of every child's bounds, hidden ones too; no title.
    void GetPointsBoundRect() override;
    void GetTrackBoundRect(CRect& rect) override;
    void GetCurrentPointsRect(CRect& rect) override;
    void AddExtraHandles(CFOShapeHandleList*) override {}
    BOOL CalcRotateHandlePoint(CPoint& point) override;
    // Fitted into the rectangle, children scaled and moved with it; nothing for an empty one.
    void SetPosition(const CRect& rect) override;

    // ---- Events: every hit child from the top-most down; the group itself when none is hit.
    void OnLButtonDown(UINT nFlags, const CPoint& point) override;
    void* OnLButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnLButtonUp(UINT nFlags, const CPoint& point) override;
    void* OnRButtonDown(UINT nFlags, const CPoint& point) override;
    void OnRButtonDblClk(UINT nFlags, const CPoint& point) override;
    void OnRButtonUp(UINT nFlags, const CPoint& point) override;
    void OnMouseMove(UINT nFlags, const CPoint& point) override;

    // ---- Drawing: the children bottom-most first, then the selection feedback.
    void OnDraw(CDC* pDC) override;

    // ---- Children
    BOOL HitTestLabel(const CPoint& point) override;
    // Direct children only, hidden ones too, whatever label select holds.
    CFODrawShape* StaticChildAtPoint(const CPoint& point) override;
    CFODrawShape* FormChildAtPoint(const CPoint& point) override;
    CFODrawShape* FormChildAtPointAlt(const CPoint& point) override;
    // A direct child, or one held by a nested group at any depth.
    BOOL HasChild(CFODrawShape* pShape) const override;
    // Nested groups recurse, grids set their cells, other children (plain composites too) get
    // the value on themselves; then the group.
    void SetPropValueDeep(int nPropId, const FOPPropertyValue& value) override;
    // Nested groups convert the same way, other children to paths.
    CFOCompositeShape* NewChildComposite(const void* pFlatten, const BOOL* pbKeepCurves) override;

private:
    // The top-most child first; each hit child gets the event. FALSE when none was hit.
    template <class Fn>
    BOOL SendToHitChildren(const CPoint& point, Fn fn);
};

// The group's creator for its type id (run at start-up; programs call it again to be sure).
void FORegisterGroupShapes();
