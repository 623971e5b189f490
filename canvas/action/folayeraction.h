#pragma once
// Undoable changes of a page's layers: adding, removing, moving and renaming a layer, and moving
// a shape to another layer. Layers are found again by their id each time an action runs; none
// of these actions has an update rectangle.
#include "action/foshapeaction.h"
#include "cstring.h"
#include "shape/folayer.h"

// Adds a copy of the layer at the position (the end for a position past the count).
class CFOPAddLayerAction : public CFOAction {
    DECLARE_DYNAMIC(CFOPAddLayerAction)
public:
    static constexpr int kAtEnd = 0xffff;

    CFOPAddLayerAction(CFODataModel* pModel, const CFOPLayer& layer, int nIndex = kAtEnd);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const CFOPLayer& GetLayer() const { return m_layer; }
    int GetIndex() const { return m_nIndex; }

protected:
    CFOPLayer m_layer;
    int m_nIndex;
};

// Removes the page's layer with the copy's id; remembers where it stood, so that undo puts it
// back there.
class CFOPRemoveLayerAction : public CFOAction {
    DECLARE_DYNAMIC(CFOPRemoveLayerAction)
public:
    CFOPRemoveLayerAction(CFODataModel* pModel, const CFOPLayer& layer);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const CFOPLayer& GetLayer() const { return m_layer; }
    // The removed layer's position; the end while the action has not run or found none.
    int GetOldIndex() const { return m_nOldIndex; }

protected:
    CFOPLayer m_layer;
    int m_nOldIndex = CFOPAddLayerAction::kAtEnd;
};

// Puts a shape on another layer.
class CFOPChangeLayerAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOPChangeLayerAction)
public:
    CFOPChangeLayerAction(CFODataModel* pModel, CFODrawShape* pShape, int nNewLayerId);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    CRect GetUpdateRect() const override { return CRect(); }

    int GetNewLayerId() const { return m_nNewLayerId; }
    int GetOldLayerId() const { return m_nOldLayerId; }

protected:
    int m_nNewLayerId;
    int m_nOldLayerId = 0;
};

// Moves a layer to another position; a layer the page no longer has is left alone.
class CFOPMoveLayerAction : public CFOAction {
    DECLARE_DYNAMIC(CFOPMoveLayerAction)
public:
    CFOPMoveLayerAction(CFODataModel* pModel, int nLayerId, int nNewIndex);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    int GetOldIndex() const { return m_nOldIndex; }

protected:
    int m_nLayerId;
    int m_nNewIndex;
    int m_nOldIndex = 0;
};

// Renames a layer; a layer the page no longer has is left alone.
class CFOPRenameLayerAction : public CFOAction {
    DECLARE_DYNAMIC(CFOPRenameLayerAction)
public:
    CFOPRenameLayerAction(CFODataModel* pModel, int nLayerId, const CString& strNewName);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    const CString& GetOldName() const { return m_strOldName; }

protected:
    int m_nLayerId;
    CString m_strNewName;
    CString m_strOldName;
};

// Sets a layer's visible, lock and print-protect settings; a layer the page no longer has is
// left alone.
class CFOPLayerSettingsAction : public CFOAction {
    DECLARE_DYNAMIC(CFOPLayerSettingsAction)
public:
    CFOPLayerSettingsAction(CFODataModel* pModel, int nLayerId, BOOL bVisible, BOOL bLocked, BOOL bPrintProtect);

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

protected:
    int m_nLayerId;
    BOOL m_bNew[3];
    BOOL m_bOld[3] = {TRUE, FALSE, FALSE};
};
