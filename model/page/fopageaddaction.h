#pragma once
// The page's own undoable steps for putting a shape on the page and taking it off again, and
// for adding a link between ports. Each holds one reference on its shape.
#include "action/foaction.h"

class CFODrawShape;

class CFOPageAddAction : public CFOAction {
public:
    // Adds (bAdd) or removes the shape; an add puts it at the index, or at the end for -1.
    CFOPageAddAction(CFODataModel* pModel, CFODrawShape* pShape, BOOL bAdd, int nIndex = -1);
    ~CFOPageAddAction() override;

    int GetActionType() const override;
    // FALSE when the shape is on the page already (add) or not on it (remove).
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    CRect GetUpdateRect() const override;

    CFODrawShape* GetShape() const { return m_pShape; }
    BOOL IsAdd() const { return m_bAdd; }

protected:
    CFODrawShape* m_pShape;
    BOOL m_bAdd;
    int m_nIndex;
};

// A link put on the page with its ends attached to the ports that still accept it; the
// reverse detaches it and takes it off.
class CFOPageAddLinkAction : public CFOPageAddAction {
public:
    CFOPageAddLinkAction(CFODataModel* pModel, CFODrawShape* pLink, BOOL bAdd, int nIndex = -1);
    ~CFOPageAddLinkAction() override;

    void SetStartPort(CFODrawShape* pPort);
    void SetEndPort(CFODrawShape* pPort);
    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

private:
    CFOPageAddLinkAction* MakeTwin(BOOL bAdd) const;

    CFODrawShape* m_pStartPort = nullptr;  // one reference each
    CFODrawShape* m_pEndPort = nullptr;
};

// A port put on a port-bearing shape; the reverse takes it off again.
class CFOPageAddPortAction : public CFOPageAddAction {
public:
    CFOPageAddPortAction(CFODataModel* pModel, CFODrawShape* pPort, CFODrawShape* pOwner, BOOL bAdd);
    ~CFOPageAddPortAction() override;

    int GetActionType() const override;
    // FALSE when the owner has no ports or already holds (for a removal: lacks) the port.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

private:
    CFODrawShape* m_pOwner;  // one reference
};
