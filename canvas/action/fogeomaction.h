#pragma once
// Geometry changes of one shape that are not plain moves, scales or rotations: snapshot
// actions that keep the whole geometry from before and after, and offset actions for anchors
// and frame handles.
#include "action/foshapeaction.h"

#include <memory>

class FOGeometrySnapshot;
class FOShapeGeometryState;

// Keeps the shape's geometry from before the change (taken when made) and the geometry to
// apply (set by the caller after changing the shape).
class CFOGeoAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOGeoAction)
public:
    CFOGeoAction(CFODataModel* pModel, CFODrawShape* pShape);
    ~CFOGeoAction() override;

    int GetActionType() const override;
    // Applies the new geometry (a link reroutes; the shape takes its bounds again); TRUE without
    // one.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The rectangle stored when made.
    CRect GetUpdateRect() const override { return m_rcUpdate; }

    // Takes the state over.
    void SetNewGeometry(FOShapeGeometryState* pState);
    const FOShapeGeometryState* GetNewGeometry() const { return m_pNew.get(); }
    const FOShapeGeometryState* GetOldGeometry() const { return m_pOld.get(); }

protected:
    struct NoCapture {};
    CFOGeoAction(CFODataModel* pModel, CFODrawShape* pShape, NoCapture);
    virtual CFOGeoAction* NewOfSameClass() const;
    void ApplyNewGeometry();

    std::unique_ptr<FOShapeGeometryState> m_pNew;
    std::unique_ptr<FOShapeGeometryState> m_pOld;
};

// A frame-handle resize of a turned or skewed shape: as CFOGeoAction, and the rotation centre,
// the text anchor and the ports keep their places relative to the frame. The undo action puts
// them back as they were when this action was made: placed again by the frame they would come
// back rounded, a unit or two away.
class CFOMoveVisioGeoAction : public CFOGeoAction {
    DECLARE_DYNAMIC(CFOMoveVisioGeoAction)
public:
    CFOMoveVisioGeoAction(CFODataModel* pModel, CFODrawShape* pShape);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    void GetActionName(CString& strName) const override;

protected:
    CFOGeoAction* NewOfSameClass() const override;

    std::shared_ptr<const FOGeometrySnapshot> m_pBefore;   // the shape with its ports, when made
    std::shared_ptr<const FOGeometrySnapshot> m_pRestore;  // an undo action puts this back
};

// The anchors an offset action moves.
enum FOAnchorKind : int {
    FO_ANCHOR_FIRST,
    FO_ANCHOR_EXT,
    FO_ANCHOR_THIRD,
    FO_ANCHOR_FOUR,
    FO_ANCHOR_FIVE,
    FO_ANCHOR_CENTER,
    FO_ANCHOR_TEXT,
};

// Moves one anchor of a shape by an offset through the page's anchor operation, snapping as the
// shape does. Undo and redo put back the geometry from before and after the run, so they do
// not snap again.
class CFOMoveAnchorAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOMoveAnchorAction)
public:
    CFOMoveAnchorAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy);
    ~CFOMoveAnchorAction() override;

    int GetActionType() const override;
    // FALSE when the move failed (the shape is left as it was).
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    int GetOffsetX() const { return m_dx; }
    int GetOffsetY() const { return m_dy; }
    virtual FOAnchorKind GetAnchorKind() const { return FO_ANCHOR_FIRST; }

protected:
    virtual CFOMoveAnchorAction* NewOfSameClass(int dx, int dy) const;
    CFOBaseAction* MakeReplay(int dx, int dy, const FOShapeGeometryState* pState) const;

    int m_dx;
    int m_dy;
    std::unique_ptr<FOShapeGeometryState> m_pBefore;   // taken by Execute
    std::unique_ptr<FOShapeGeometryState> m_pAfter;    // taken by Execute
    std::unique_ptr<FOShapeGeometryState> m_pReplay;   // applied instead of moving, when set
    // The snapshot leaves out the rotation centre and the text anchor; they travel beside it.
    CPoint m_ptCenter[3];  // before, after, replay
    CPoint m_ptText[3];
};

#define FO_DECLARE_ANCHOR_ACTION(cls, kind)                                                             \
    class cls : public CFOMoveAnchorAction {                                                            \
        DECLARE_DYNAMIC(cls)                                                                            \
    public:                                                                                             \
        cls(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy)                                 \
            : CFOMoveAnchorAction(pModel, pShape, dx, dy)                                               \
        {                                                                                               \
        }                                                                                               \
        int GetActionType() const override;                                                             \
        FOAnchorKind GetAnchorKind() const override { return kind; }                                    \
                                                                                                        \
    protected:                                                                                          \
        CFOMoveAnchorAction* NewOfSameClass(int dx, int dy) const override                              \
        {                                                                                               \
            return new cls(m_pModel, m_pShape, dx, dy);                                                 \
        }                                                                                               \
    }

FO_DECLARE_ANCHOR_ACTION(CFOMoveExtAnchorAction, FO_ANCHOR_EXT);
FO_DECLARE_ANCHOR_ACTION(CFOMoveThirdAnchorAction, FO_ANCHOR_THIRD);
FO_DECLARE_ANCHOR_ACTION(CFOMoveFourAnchorAction, FO_ANCHOR_FOUR);
FO_DECLARE_ANCHOR_ACTION(CFOMoveFiveAnchorAction, FO_ANCHOR_FIVE);
FO_DECLARE_ANCHOR_ACTION(CFOMoveCenterAnchorAction, FO_ANCHOR_CENTER);
FO_DECLARE_ANCHOR_ACTION(CFOMoveTextAnchorAction, FO_ANCHOR_TEXT);

#undef FO_DECLARE_ANCHOR_ACTION

// Drags one frame handle (21 to 28) of a shape by an offset through the shape's matrix. The
// undo action carries the negated offset and puts back the geometry from before the drag (the
// shape with its ports and children), since a drag past the opposite side turns the frame over
// and the negated offset would not lead back; redo drags again.
class CFOMoveVisioHandleAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOMoveVisioHandleAction)
public:
    CFOMoveVisioHandleAction(CFODataModel* pModel, CFODrawShape* pShape, int dx, int dy, int nHandle);

    int GetActionType() const override;
    // FALSE for a handle code outside 21 to 28 or a resize that failed.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    int GetOffsetX() const { return m_dx; }
    int GetOffsetY() const { return m_dy; }
    int GetHandle() const { return m_nHandle; }

protected:
    int m_dx;
    int m_dy;
    int m_nHandle;
    std::shared_ptr<const FOGeometrySnapshot> m_pBefore;   // taken by the last successful drag
    std::shared_ptr<const FOGeometrySnapshot> m_pRestore;  // an undo action puts this back
};
