#pragma once
// Adding and removing ports and links, and moving one end of a link from one port to another.
// The link and port operations go through FOLinkActionServices.
#include "action/foshapeaction.h"

class CFOCompositeShape;

// Gives a port to the shape with ports that owns it, or puts it on the page without an owner.
class CFOAddPortAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOAddPortAction)
public:
    CFOAddPortAction(CFODataModel* pModel, CFODrawShape* pPort) : CFOShapeAction(pModel, pPort) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetPortOwner(CFODrawShape* pOwner) { m_pOwner = pOwner; }
    CFODrawShape* GetPortOwner() const { return m_pOwner; }

protected:
    CFODrawShape* m_pOwner = nullptr;  // not counted
};

// Takes a port from its owner, or off the page without an owner.
class CFORemovePortAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFORemovePortAction)
public:
    CFORemovePortAction(CFODataModel* pModel, CFODrawShape* pPort) : CFOShapeAction(pModel, pPort) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetPortOwner(CFODrawShape* pOwner) { m_pOwner = pOwner; }
    CFODrawShape* GetPortOwner() const { return m_pOwner; }

protected:
    CFODrawShape* m_pOwner = nullptr;  // not counted
};

// Attaches a new link to its ports (those that take it) and puts it on the page, or into the
// composite that holds both of its ends.
class CFOAddLinkAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOAddLinkAction)
public:
    CFOAddLinkAction(CFODataModel* pModel, CFODrawShape* pLink) : CFOShapeAction(pModel, pLink) {}

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetLinkEnd(CFODrawShape* pPort) { m_pEndPort = pPort; }
    virtual CFODrawShape* GetLinkEnd() const { return m_pEndPort; }
    virtual void SetLinkStart(CFODrawShape* pPort) { m_pStartPort = pPort; }
    virtual CFODrawShape* GetLinkStart() const { return m_pStartPort; }
    virtual void SetComposite(CFOCompositeShape* pComposite) { m_pComposite = pComposite; }
    CFOCompositeShape* GetComposite() const { return m_pComposite; }

protected:
    CFODrawShape* m_pEndPort = nullptr;
    CFODrawShape* m_pStartPort = nullptr;
    CFOCompositeShape* m_pComposite = nullptr;
};

// Detaches a link from both ports and takes it off the page or out of its composite.
class CFORemoveLinkAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFORemoveLinkAction)
public:
    CFORemoveLinkAction(CFODataModel* pModel, CFODrawShape* pLink) : CFOShapeAction(pModel, pLink) {}

    int GetActionType() const override;
    // FALSE, and nothing changed, when the link is not where it is to be taken from.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetLinkEnd(CFODrawShape* pPort) { m_pEndPort = pPort; }
    virtual CFODrawShape* GetLinkEnd() const { return m_pEndPort; }
    virtual void SetLinkStart(CFODrawShape* pPort) { m_pStartPort = pPort; }
    virtual CFODrawShape* GetLinkStart() const { return m_pStartPort; }
    virtual void SetComposite(CFOCompositeShape* pComposite) { m_pComposite = pComposite; }
    CFOCompositeShape* GetComposite() const { return m_pComposite; }

protected:
    CFODrawShape* m_pEndPort = nullptr;
    CFODrawShape* m_pStartPort = nullptr;
    CFOCompositeShape* m_pComposite = nullptr;
};

// Moves one end of a link (the start with the start flag) from the old port, or from none,
// to the new port, or to none.
class CFOBreakLinkAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOBreakLinkAction)
public:
    CFOBreakLinkAction(CFODataModel* pModel, CFODrawShape* pLink, BOOL bStart)
        : CFOShapeAction(pModel, pLink), m_bStart(bStart)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetOldPort(CFODrawShape* pPort) { m_pOldPort = pPort; }
    virtual CFODrawShape* GetOldPort() const { return m_pOldPort; }
    virtual void SetNewPort(CFODrawShape* pPort) { m_pNewPort = pPort; }
    virtual CFODrawShape* GetNewPort() const { return m_pNewPort; }
    BOOL IsStart() const { return m_bStart; }

protected:
    CFODrawShape* m_pOldPort = nullptr;
    CFODrawShape* m_pNewPort = nullptr;
    BOOL m_bStart;
};

// Drags point n of a link by an offset and moves that end (the start for point 0) from the old
// port to the new one.
class CFOSizePortAction : public CFOShapeAction {
    DECLARE_DYNAMIC(CFOSizePortAction)
public:
    CFOSizePortAction(CFODataModel* pModel, CFODrawShape* pLink, int nIndex, int dx, int dy)
        : CFOShapeAction(pModel, pLink), m_nIndex(nIndex), m_dx(dx), m_dy(dy)
    {
    }

    int GetActionType() const override;
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    virtual void SetOldPort(CFODrawShape* pPort) { m_pOldPort = pPort; }
    virtual CFODrawShape* GetOldPort() const { return m_pOldPort; }
    virtual void SetNewPort(CFODrawShape* pPort) { m_pNewPort = pPort; }
    virtual CFODrawShape* GetNewPort() const { return m_pNewPort; }

protected:
    CFODrawShape* m_pOldPort = nullptr;
    CFODrawShape* m_pNewPort = nullptr;
    int m_nLastIndex = -1;
    int m_nIndex;
    int m_dx;
    int m_dy;
};
