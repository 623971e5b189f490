#pragma once
// Turning shapes: one shape about a given centre, a macro that turns each shape of a list
// about its own rotation centre, and a list turned about one common centre. Angles are in
// tenths of a degree; undo turns by the negated angle about the same centre.
#include "action/foshapeaction.h"

// Turns one shape about a centre; FALSE for angle 0.
class CFORotateExtendAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFORotateExtendAction)
public:
    CFORotateExtendAction(CFODataModel* pModel, CFODrawShape* pShape, int nAngle)
        : CFOShapeAction(pModel, pShape), m_nAngle(nAngle)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    void SetRotateCenter(double x, double y)
    {
        m_cx = x;
        m_cy = y;
    }
    int GetAngle() const { return m_nAngle; }
    double GetCenterX() const { return m_cx; }
    double GetCenterY() const { return m_cy; }

protected:
    int m_nAngle;
    double m_cx = 0.0;
    double m_cy = 0.0;
};

// One CFORotateExtendAction for each shape of its list that is not a link, each about the
// rotation centre the shape had when it was added. Answers TRUE also when nothing turned.
class CFORotateAction : public CFOShapeMacro {
    DECLARE_DYNAMIC(CFORotateAction)
public:
    explicit CFORotateAction(CFODataModel* pModel) : CFOShapeMacro(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void AddShapes(const CFOCompList* pShapes, int nAngle);
};

// Turns a list of shapes about one centre; with the same shapes as selection the centre of
// their common bounds stays in place. FALSE for an empty list and for angle 0.
class CFONewRotateAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFONewRotateAction)
public:
    CFONewRotateAction(CFODataModel* pModel, const CFOCompList* pShapes, const CFOCompList* pSelection, double cx,
                       double cy, int nAngle);
    ~CFONewRotateAction() override;

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The selection's shapes with their links.
    CRect GetUpdateRect() const override;

protected:
    std::unique_ptr<CFOCompList> m_pSelection;
    double m_cx;
    double m_cy;
    int m_nAngle;
};
