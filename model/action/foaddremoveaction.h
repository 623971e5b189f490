#pragma once
// Putting shapes on a page, into a composite or into the page's background, and taking them
// out again. Each add is undone by the matching remove and each remove by the matching add;
// a removed shape stays alive inside the action that removed it, so that undo puts the same
// object back at the position it had.
#include "action/foshapeaction.h"

#include <unordered_map>

class CFOCompositeShape;

// A shape's position in the page's shape list or in a composite's children when it was taken
// out; a shape without an entry is appended when it is put back.
using FOShapeIndexMap = std::unordered_map<CFODrawShape*, int>;

// Puts one shape on the page (no composite) or into a composite, at an index (-1 appends).
class CFOAddCompAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOAddCompAction)
public:
    CFOAddCompAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetComposite(CFOCompositeShape* pComposite) { m_pComposite = pComposite; }
    CFOCompositeShape* GetComposite() const { return m_pComposite; }
    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }

protected:
    CFOCompositeShape* m_pComposite = nullptr;  // not counted
    int m_nIndex = -1;
};

// Takes one shape off the page or out of a composite; Execute records where it was.
class CFORemoveCompAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFORemoveCompAction)
public:
    CFORemoveCompAction(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeAction(pModel, pShape) {}

    int GetActionType() const override;
    // FALSE, and nothing changed, when the shape is not where it is to be taken from.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetComposite(CFOCompositeShape* pComposite) { m_pComposite = pComposite; }
    CFOCompositeShape* GetComposite() const { return m_pComposite; }
    int GetIndex() const { return m_nIndex; }
    void SetIndex(int nIndex) { m_nIndex = nIndex; }

protected:
    int m_nIndex = -1;
    CFOCompositeShape* m_pComposite = nullptr;  // not counted
};

// Puts the shapes of its list on the page. With an index map each shape goes back to its
// recorded position (the positions are taken in ascending order, so that every shape lands
// where it was); without one they are appended.
class CFOAddCompsAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFOAddCompsAction)
public:
    CFOAddCompsAction(CFODataModel* pModel, const CFOCompList* pShapes) : CFOShapeListAction(pModel, pShapes, FALSE) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const FOShapeIndexMap& GetIndexMap() const { return m_indices; }
    void SetIndexMap(const FOShapeIndexMap& indices) { m_indices = indices; }

protected:
    FOShapeIndexMap m_indices;
};

// Takes the shapes of its list off the page, recording their positions. FALSE when none of
// them is on the page.
class CFORemoveCompsAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFORemoveCompsAction)
public:
    CFORemoveCompsAction(CFODataModel* pModel, const CFOCompList* pShapes) : CFOShapeListAction(pModel, pShapes, TRUE)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    // Puts back the shapes that were taken off, at their positions.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const FOShapeIndexMap& GetIndexMap() const { return m_indices; }
    void SetIndexMap(const FOShapeIndexMap& indices) { m_indices = indices; }

protected:
    FOShapeIndexMap m_indices;
};

// Hands the list to the page's background band, which takes the shapes it does not hold yet.
// The page's own shape list is not touched.
class CFOAddShapesToBackAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFOAddShapesToBackAction)
public:
    CFOAddShapesToBackAction(CFODataModel* pModel, const CFOCompList* pShapes)
        : CFOShapeListAction(pModel, pShapes, FALSE)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
};

// The background band gives up those shapes of the list that it holds.
class CFORemoveShapesFromBackAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFORemoveShapesFromBackAction)
public:
    CFORemoveShapesFromBackAction(CFODataModel* pModel, const CFOCompList* pShapes)
        : CFOShapeListAction(pModel, pShapes, TRUE)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
};

// Puts the shapes of its list into a composite, at recorded positions when it has an index map.
class CFOAddShapesToCompositeAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFOAddShapesToCompositeAction)
public:
    CFOAddShapesToCompositeAction(CFODataModel* pModel, const CFOCompList* pShapes)
        : CFOShapeListAction(pModel, pShapes, FALSE)
    {
    }

    int GetActionType() const override;
    // FALSE without a composite.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetComposite(CFOCompositeShape* pComposite) { m_pComposite = pComposite; }
    CFOCompositeShape* GetComposite() const { return m_pComposite; }
    const FOShapeIndexMap& GetIndexMap() const { return m_indices; }
    void SetIndexMap(const FOShapeIndexMap& indices) { m_indices = indices; }

protected:
    CFOCompositeShape* m_pComposite = nullptr;  // not counted
    FOShapeIndexMap m_indices;
};

// Takes the shapes of its list out of a composite, recording their positions. FALSE without
// a composite and when none of them is its child.
class CFORemoveShapesFromCompositeAction : public CFOShapeListAction {
    DECLARE_DYNAMIC(CFORemoveShapesFromCompositeAction)
public:
    CFORemoveShapesFromCompositeAction(CFODataModel* pModel, const CFOCompList* pShapes)
        : CFOShapeListAction(pModel, pShapes, FALSE)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    // Puts back the shapes that were taken out, at their positions.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetComposite(CFOCompositeShape* pComposite) { m_pComposite = pComposite; }
    CFOCompositeShape* GetComposite() const { return m_pComposite; }
    const FOShapeIndexMap& GetIndexMap() const { return m_indices; }
    void SetIndexMap(const FOShapeIndexMap& indices) { m_indices = indices; }

protected:
    CFOCompositeShape* m_pComposite = nullptr;  // not counted
    FOShapeIndexMap m_indices;
};
