#pragma once
// What the shape actions share: an action on one counted shape, an action on a list of
// shapes, a macro with a shape list of its own, and the update rectangle of shapes.
#include "action/foaction.h"
#include "action/foactionmacro.h"

#include <memory>

class CFODrawShape;
class CFOCompList;
class FOPContainer;

// The union of the shapes' normal rectangles, each grown by its drawing margin; with bLinks the
// links attached to the shapes' ports count too. Empty for no shape.
CRect FOShapesUpdateRect(CFODataModel* pModel, const CFOCompList* pShapes, BOOL bLinks = TRUE);
CRect FOShapeUpdateRect(CFODataModel* pModel, CFODrawShape* pShape, BOOL bLinks = TRUE);

// An action that holds one shape by reference.
class CFOShapeAction : public CFOAction {
    DECLARE_DYNAMIC(CFOShapeAction)
public:
    CFOShapeAction(CFODataModel* pModel, CFODrawShape* pShape);
    ~CFOShapeAction() override;

    // The held shape is released and the new one taken; nothing when it is the held one.
    virtual void SetShape(CFODrawShape* pShape);
    virtual CFODrawShape* GetShape() const { return m_pShape; }

    // The shape with the links at its ports.
    CRect GetUpdateRect() const override;

protected:
    CFODrawShape* m_pShape = nullptr;
};

// An action on a list of shapes; the list holds a reference on each.
class CFOShapeListAction : public CFOAction {
    DECLARE_DYNAMIC(CFOShapeListAction)
public:
    // The list is copied; null gives an empty one.
    CFOShapeListAction(CFODataModel* pModel, const CFOCompList* pShapes, BOOL bLinksInRect = TRUE);
    ~CFOShapeListAction() override;

    // The action's own list, which callers may fill.
    virtual CFOCompList* GetShapeList() const { return m_pShapes.get(); }
    // Appends a shape that is not null and not in the list yet.
    virtual void AddShape(CFODrawShape* pShape);
    // Appends every entry of the container, without the duplicate test; answers its count.
    virtual int AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(const CFOCompList* pShapes);
    virtual void RemoveShape(CFODrawShape* pShape);
    virtual void RemoveAllShapes();

    // The listed shapes (with the links at their ports when the action counts them).
    CRect GetUpdateRect() const override;

protected:
    std::unique_ptr<CFOCompList> m_pShapes;
    BOOL m_bLinksInRect;
};

// A macro whose children act on the shapes of its own list.
class CFOShapeMacro : public CFOActionMacro {
    DECLARE_DYNAMIC(CFOShapeMacro)
public:
    explicit CFOShapeMacro(CFODataModel* pModel);
    ~CFOShapeMacro() override;

    CFOCompList* GetShapeList() const { return m_pShapes.get(); }
    // The child that holds the shape, searched from the last child; null when none does.
    CFOBaseAction* FindChildByShape(CFODrawShape* pShape) const;

protected:
    // Keeps the update rectangle of the list's shapes, then runs every child, first to last.
    // A child that changes nothing (a factor of 1, an angle of 0) answers FALSE and is passed
    // over; the macro does not fail for it.
    void RunChildren();
    // Fills the new macro with the children's undo (or redo) actions and the shapes, each list
    // walked whole from its end (undo) or its head (redo).
    void FillUndoOf(CFOShapeMacro& source);
    void FillRedoOf(CFOShapeMacro& source);

    std::unique_ptr<CFOCompList> m_pShapes;
};
