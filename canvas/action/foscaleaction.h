#pragma once
// Resizing: one shape scaled about a handle point of its bounding rectangle, a macro of such
// scalings over a list, a list scaled about one point of its common bounds, and the page's
// form size. Undo puts back a snapshot of the geometry taken before the change, so that a
// scaling and its undo leave the shapes exactly as they were.
#include "action/foshapeaction.h"

#include <memory>

class FOGeometrySnapshot;
class FOPContainer;

// The handle index that keeps the same corner in place once the factors' signs flip it.
int FOMapScaleHandle(int nHandle, double sx, double sy);

// Scales one shape by two factors about the point of its bounding rectangle that the handle
// index selects. FALSE for factors of exactly 1 and for a factor that is 0 or not finite.
class CFOScaleExtendAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOScaleExtendAction)
public:
    CFOScaleExtendAction(CFODataModel* pModel, CFODrawShape* pShape, double sx, double sy, int nHandle)
        : CFOShapeAction(pModel, pShape), m_sx(sx), m_sy(sy), m_nHandle(nHandle)
    {
    }
    ~CFOScaleExtendAction() override;

    int GetActionType() const override;
    BOOL Execute() override;
    // The reciprocal factors and the mapped handle; it restores the geometry this action found.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    double GetScaleX() const { return m_sx; }
    double GetScaleY() const { return m_sy; }
    int GetHandle() const { return m_nHandle; }

protected:
    double m_sx;
    double m_sy;
    int m_nHandle;
    std::shared_ptr<const FOGeometrySnapshot> m_pBefore;  // taken by the last successful run
    std::shared_ptr<const FOGeometrySnapshot> m_pRestore;
    BOOL m_bUndo = FALSE;  // an undo action: it only restores
};

// One CFOScaleExtendAction for each shape of its list that is not a link, all with the same
// factors and handle. Answers TRUE also when nothing was scaled.
class CFOScaleAction : public CFOShapeMacro {
    DECLARE_DYNAMIC(CFOScaleAction)
public:
    explicit CFOScaleAction(CFODataModel* pModel) : CFOShapeMacro(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void AddShapes(FOPContainer* pShapes, double sx, double sy, int nHandle);
    virtual void AddShapeList(const CFOCompList* pShapes, double sx, double sy, int nHandle);

private:
    void AddOne(CFODrawShape* pShape, double sx, double sy, int nHandle);
};

// Scales every shape of the list, links included, about one point of the list's common
// bounding rectangle. FALSE for an empty list and as CFOScaleExtendAction.
class CFONewScaleAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFONewScaleAction)
public:
    CFONewScaleAction(CFODataModel* pModel, const CFOCompList* pShapes, double sx, double sy, const CRect& rect,
                      int nHandle)
        : CFOShapeListAction(pModel, pShapes, TRUE), m_sx(sx), m_sy(sy), m_nHandle(nHandle), m_rect(rect)
    {
    }
    ~CFONewScaleAction() override;

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const CRect& GetRect() const { return m_rect; }

protected:
    double m_sx;
    double m_sy;
    int m_nHandle;
    CRect m_rect;
    std::shared_ptr<const FOGeometrySnapshot> m_pBefore;
    std::shared_ptr<const FOGeometrySnapshot> m_pRestore;
    BOOL m_bUndo = FALSE;
};

// Gives the page a new form rectangle through its form shape; undo puts back the page's
// former canvas rectangle and extents and the form shape as it was.
class CFOFormSizeAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOFormSizeAction)
public:
    CFOFormSizeAction(CFODataModel* pModel, CFODrawShape* pFormShape, int nLeft, int nTop, int nRight, int nBottom)
        : CFOShapeAction(pModel, pFormShape), m_rcNew(nLeft, nTop, nRight, nBottom)
    {
    }
    ~CFOFormSizeAction() override;

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // Empty: Execute stores the form's former rectangle.
    CRect GetUpdateRect() const override { return CRect(); }

    const CRect& GetNewRect() const { return m_rcNew; }
    const CRect& GetOldRect() const { return m_rcOld; }

protected:
    struct PageState;

    CRect m_rcNew;
    CRect m_rcOld;
    std::shared_ptr<const PageState> m_pBefore;
    std::shared_ptr<const PageState> m_pRestore;
};
