#pragma once
// Undoable edits of one point of a shape's point list: adding a point, removing one and
// dragging one by an offset. Points are in page coordinates. Each action keeps the rectangle of
// the shape and the links at its ports before it changes anything.
#include "action/foshapeaction.h"

#include <memory>

class FOShapeGeometryState;

class CFOAddSpotAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOAddSpotAction)
public:
    CFOAddSpotAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetActionType() const override;
    // The point goes before the point at the index, or is appended at index = count; the
    // shape takes nothing for an index outside that. Succeeds either way.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    void SetPoint(const CPoint& point) { m_point = point; }
    const CPoint& GetPoint() const { return m_point; }

protected:
    int m_nIndex = -1;
    CPoint m_point{0, 0};
};

class CFORemoveSpotAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFORemoveSpotAction)
public:
    CFORemoveSpotAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetActionType() const override;
    // Remembers the point at the index ((0, 0) outside the points), then removes it.
    BOOL Execute() override;
    // Puts the removed point back; adds nothing when the last run removed none.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    const CPoint& GetPoint() const { return m_point; }

protected:
    int m_nIndex = -1;
    CPoint m_point{0, 0};
    BOOL m_bRemoved = FALSE;  // the last run took a point out
};

// Moves point n by the offset through the page (where it may snap); undone by the opposite
// offset, after which the points are put back where they were when that offset alone does not
// bring them there (an upright line's drag also moves the point before it, or keeps a
// coordinate that lines up with a neighbour).
class CFOSizeSpotAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOSizeSpotAction)
public:
    CFOSizeSpotAction(CFODataModel* pModel, CFODrawShape* pShape, int nIndex, int dx, int dy);
    ~CFOSizeSpotAction() override;

    int GetActionType() const override;
    // The page's answer: FALSE when the shape code failed.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    int GetIndex() const { return m_nIndex; }
    int GetLastIndex() const { return m_nLastIndex; }

protected:
    int m_nLastIndex = -1;
    int m_nIndex;
    int m_dx;
    int m_dy;
    std::unique_ptr<FOShapeGeometryState> m_pBefore;   // the geometry before the last run
    std::unique_ptr<FOShapeGeometryState> m_pRestore;  // an undo's geometry to end at
};

// Action classes whose type numbers are kept (87, 94, 101); they carry their class record only
// and nothing makes them.
class CFOExChangeOrdNum : public CFOAction {
    DECLARE_DYNAMIC(CFOExChangeOrdNum)
public:
    using CFOAction::CFOAction;
};

class CFOSizeCenterSpotAction : public CFOAction {
    DECLARE_DYNAMIC(CFOSizeCenterSpotAction)
public:
    using CFOAction::CFOAction;
};

class CFOTableCellTextChangeAction : public CFOAction {
    DECLARE_DYNAMIC(CFOTableCellTextChangeAction)
public:
    using CFOAction::CFOAction;
};
