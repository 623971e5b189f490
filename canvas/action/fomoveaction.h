#pragma once
// Moving shapes, fitting one shape into a rectangle, mirroring and skewing shapes. Each action
// records what it applied; its undo and redo replay those values.
#include "action/foshapeaction.h"

// Moves a list of shapes by one offset. The first run lets the page keep the shapes inside it
// and records the offset it applied; undo and redo replay that offset as it stands.
class CFOMoveCompsAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFOMoveCompsAction)
public:
    CFOMoveCompsAction(CFODataModel* pModel, const CFOCompList* pShapes, int dx, int dy)
        : CFOShapeListAction(pModel, pShapes, TRUE), m_dx(dx), m_dy(dy)
    {
    }

    int GetActionType() const override;
    // FALSE (not recorded) for an empty list or a move that ends as (0, 0).
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    int GetOffsetX() const { return m_dx; }
    int GetOffsetY() const { return m_dy; }

protected:
    int m_dx;
    int m_dy;
    BOOL m_bClamp = TRUE;  // the page may narrow the offset on this run
};

// Moves one shape by an offset; a move by (0, 0) runs and succeeds.
class CFOMoveCompAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOMoveCompAction)
public:
    CFOMoveCompAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)
        : CFOShapeAction(pModel, pShape), m_dx(dx), m_dy(dy)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    void SetOffset(int dx, int dy)
    {
        m_dx = dx;
        m_dy = dy;
    }
    int GetOffsetX() const { return m_dx; }
    int GetOffsetY() const { return m_dy; }

protected:
    int m_dx;
    int m_dy;
};

// Maps one shape's bounding rectangle onto a new rectangle; undo maps it back onto the old one.
class CFOPositionShapeAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOPositionShapeAction)
public:
    CFOPositionShapeAction(CFODataModel* pModel, CFODrawShape* pShape, const CRect& rcNew)
        : CFOShapeAction(pModel, pShape), m_rcNew(rcNew)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const CRect& GetNewRect() const { return m_rcNew; }
    const CRect& GetOldRect() const { return m_rcOld; }

protected:
    CRect m_rcNew;
    CRect m_rcOld;
};

// Mirrors shapes across the line through two points; mirroring again undoes it.
class CFOMirrorShapesAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFOMirrorShapesAction)
public:
    CFOMirrorShapesAction(CFODataModel* pModel, const CFOCompList* pShapes, const CFOCompList* pSelection,
                          const CPoint& ptFirst, const CPoint& ptSecond);
    ~CFOMirrorShapesAction() override;

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The selection's shapes with their links.
    CRect GetUpdateRect() const override;

protected:
    std::unique_ptr<CFOCompList> m_pSelection;
    CPoint m_ptFirst;
    CPoint m_ptSecond;
};

// Skews shapes along one axis about a centre by an angle in the unit of the shapes' skew; undo
// skews by the negated angle.
class CFOPSkewAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFOPSkewAction)
public:
    CFOPSkewAction(CFODataModel* pModel, const CFOCompList* pShapes, const CFOCompList* pSelection, double cx,
                   double cy, int nAngle);
    ~CFOPSkewAction() override;

    // FALSE for an empty list and for angle 0.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    // The selection's shapes with their links.
    CRect GetUpdateRect() const override;

    int GetAngle() const { return m_nAngle; }

protected:
    virtual BOOL Skew(CFOCompList* pShapes, int nAngle) = 0;
    virtual CFOPSkewAction* NewWithAngle(int nAngle) const = 0;

    std::unique_ptr<CFOCompList> m_pSelection;
    double m_cx;
    double m_cy;
    int m_nAngle;
};

class CFOPSkewXAction : public CFOPSkewAction {
    DECLARE_DYNAMIC(CFOPSkewXAction)
public:
    using CFOPSkewAction::CFOPSkewAction;

    int GetActionType() const override;
    void GetActionName(CString& strName) const override;

protected:
    BOOL Skew(CFOCompList* pShapes, int nAngle) override;
    CFOPSkewAction* NewWithAngle(int nAngle) const override;
};

class CFOPSkewYAction : public CFOPSkewAction {
    DECLARE_DYNAMIC(CFOPSkewYAction)
public:
    using CFOPSkewAction::CFOPSkewAction;

    int GetActionType() const override;
    void GetActionName(CString& strName) const override;

protected:
    BOOL Skew(CFOCompList* pShapes, int nAngle) override;
    CFOPSkewAction* NewWithAngle(int nAngle) const override;
};
