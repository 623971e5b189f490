#pragma once
// Changes of the drawing order: one shape moved by a relative rule, a macro of such moves, and
// a move between two places of the page's z-order working list inside an order batch.
#include "action/foshapeaction.h"

class FOPContainer;

// Order kinds.
enum FOOrderKind : int {
    FO_ORDER_NONE = 0,
    FO_ORDER_TO_FRONT = 1,
    FO_ORDER_TO_BACK = 2,
    FO_ORDER_FORWARD = 3,
    FO_ORDER_BACKWARD = 4,
};

// Moves one shape to the front or back, or one place forward or backward. Execute records the
// shape's place before the move, and the undo action puts the shape back at that place.
class CFOOrderSingleAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOOrderSingleAction)
public:
    CFOOrderSingleAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetActionType() const override;
    // Moves the shape, then the order kind becomes the opposite one. TRUE.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    // By the present order kind.
    void GetActionName(CString& strName) const override;

    void SetNewOrder(int nKind) { m_nKind = nKind; }
    int GetOrderKind() const { return m_nKind; }
    int GetExecutedKind() const { return m_nExecuted; }

protected:
    int m_nKind = FO_ORDER_NONE;
    int m_nExecuted = FO_ORDER_NONE;
    int m_nOldIndex = -1;      // the place before the last run
    int m_nRestoreIndex = -1;  // an undo action: the place the shape goes back to
};

// A macro of single order moves, one kind for all shapes; its shape list runs in lockstep with
// the children.
class CFOOrderAction : public CFOShapeMacro {
    DECLARE_DYNAMIC(CFOOrderAction)
public:
    explicit CFOOrderAction(CFODataModel* pModel) : CFOShapeMacro(pModel) {}

    int GetActionType() const override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    // Nothing for null or a shape that is held already.
    virtual void AddShapeOrder(CFODrawShape* pShape, const int& nKind);
    // One child for every entry, without the duplicate test.
    virtual void AddShapesOrder(FOPContainer* pShapes, const int& nKind);
    virtual void AddListOrder(CFOCompList* pShapes, const int& nKind);
};

// Inside an order batch, moves the shape at one place of the page's z-order working list to
// another place; the shape serves the update rectangle only.
class CFOChangeOrdNum : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOChangeOrdNum)
public:
    CFOChangeOrdNum(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    void SetNewOrder(int nIndex) { m_nNewIndex = nIndex; }
    void SetOldOrder(int nIndex) { m_nOldIndex = nIndex; }
    int GetNewOrder() const { return m_nNewIndex; }
    int GetOldOrder() const { return m_nOldIndex; }

protected:
    int m_nNewIndex = 0;
    int m_nOldIndex = 0;
};
