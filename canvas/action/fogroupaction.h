#pragma once
// Ungrouping a group shape on a page or in a composite, and grouping the same children back
// into the same group object when the ungroup is undone. The ungroup records where the group
// stood and its caption and name; the regroup puts the group back there with those texts.
#include "action/foshapeaction.h"

#include <memory>

class CFOCompositeShape;
class FOGeometrySnapshot;
class FOPContainer;

// Fields the group and ungroup actions share.
class CFOGroupActionBase : public CFOAction {
    DECLARE_DYNAMIC(CFOGroupActionBase)
public:
    explicit CFOGroupActionBase(CFODataModel* pModel);
    ~CFOGroupActionBase() override;

    // Takes a reference on the new group and releases the old one.
    void SetGroupShape(CFOCompositeShape* pGroup);
    CFOCompositeShape* GetGroupShape() const { return m_pGroup; }
    // The composite that holds the group; none when the group lies on the page.
    virtual void SetParent(CFOCompositeShape* pParent) { m_pParent = pParent; }
    CFOCompositeShape* GetParent() const { return m_pParent; }
    CFOCompList* GetShapeList() const { return m_pShapes.get(); }
    // The children as they were when the action last ran.
    CFOCompList* GetChildrenList() const { return m_pChildren.get(); }

protected:
    // Where the group stood and what it was called, recorded by an ungroup for its undo.
    struct Placement {
        int nIndex = -1;
        CString strCaption;
        CString strName;
        std::shared_ptr<const FOGeometrySnapshot> pGeometry;
    };

    std::unique_ptr<CFOCompList> m_pShapes;
    std::unique_ptr<CFOCompList> m_pChildren;
    CFOCompositeShape* m_pGroup = nullptr;   // one reference held
    CFOCompositeShape* m_pParent = nullptr;  // not counted
    std::shared_ptr<const Placement> m_pPlacement;
};

// Puts the shapes of its list into the group shape (a new composite when none is set) and the
// group on the page or into the parent. FALSE, with every shape back where it was, when a
// shape cannot be moved into the group; an empty list changes nothing and succeeds.
class CFOGroupAction : public CFOGroupActionBase {
    DECLARE_DYNAMIC(CFOGroupAction)
public:
    explicit CFOGroupAction(CFODataModel* pModel) : CFOGroupActionBase(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The shapes of the list with their links.
    CRect GetUpdateRect() const override;

    // Appends a shape that is not null and not in the list yet.
    virtual void AddShape(CFODrawShape* pShape);
    virtual void AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(const CFOCompList* pShapes);
    virtual void RemoveAllShapes();
    // Moves the shapes into the group and puts the group in place; FALSE (and nothing moved)
    // for an empty list or a shape that is not where it is taken from.
    virtual BOOL GroupShapes(CFOCompList* pShapes, CFOCompositeShape* pGroup);

    friend class CFOUnGroupAction;
};

// Moves the group's children to the page (on top of it) or into the parent and takes the
// group away. A group without children stays and the action succeeds.
class CFOUnGroupAction : public CFOGroupActionBase {
    DECLARE_DYNAMIC(CFOUnGroupAction)
public:
    explicit CFOUnGroupAction(CFODataModel* pModel) : CFOGroupActionBase(pModel) {}

    int GetActionType() const override;
    // FALSE, and nothing changed, when the group is not on the page (or in the parent).
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The group with its links.
    CRect GetUpdateRect() const override;

    virtual void AddShapes(FOPContainer* pShapes);
    virtual void AddShapeList(const CFOCompList* pShapes);
    virtual void AddShape(CFODrawShape* pShape);
    virtual BOOL UngroupShape(CFOCompositeShape* pGroup);

    friend class CFOGroupAction;
};

// Macros of group and ungroup actions; an empty one succeeds and changes nothing.
class CFOMultiGroupAction : public CFOActionMacro {
    DECLARE_DYNAMIC(CFOMultiGroupAction)
public:
    explicit CFOMultiGroupAction(CFODataModel* pModel) : CFOActionMacro(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    // Appends a child action; the macro owns it.
    virtual void AddAction(CFOBaseAction* pAction);
    // Appends each child's group shape, last child first.
    virtual void CollectGroupShapes(CFOCompList* pList);
};

class CFOMultiUnGroupAction : public CFOActionMacro {
    DECLARE_DYNAMIC(CFOMultiUnGroupAction)
public:
    explicit CFOMultiUnGroupAction(CFODataModel* pModel) : CFOActionMacro(pModel) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void AddAction(CFOBaseAction* pAction);
    // Appends each child's children list, last child first.
    virtual void CollectChildShapes(CFOCompList* pList);
};
