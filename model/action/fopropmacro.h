#pragma once
// Property changes over the page or over many shapes as one "Change Properties" step. Each
// request becomes one typed property action per object whose value differs.
#include "action/foshapeaction.h"

class FOPPropertyValue;
class COleDateTime;

class CFOMultiModelPropAction : public CFOActionMacro {
    DECLARE_DYNAMIC(CFOMultiModelPropAction)
public:
    explicit CFOMultiModelPropAction(CFODataModel* pModel) : CFOActionMacro(pModel) {}

    int GetActionType() const override;
    // Runs the children when there are any; TRUE in every case.
    BOOL Execute() override;
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;

    // Nothing is added when the page already holds the value or the kind is unknown.
    virtual void AddModelPropValue(const FOPPropertyValue& value, const int& nPropId);
    virtual void AddModelBool(const BOOL& b, const int& nPropId);
    virtual void AddModelInt(const int& n, const int& nPropId);
    virtual void AddModelString(const CString& s, const int& nPropId);
    virtual void AddModelFloat(const float& f, const int& nPropId);
    virtual void AddModelDouble(const double& d, const int& nPropId);
    virtual void AddModelDWord(const DWORD& dw, const int& nPropId);
    virtual void AddModelDateTime(const COleDateTime& dt, const int& nPropId);
    virtual void AddModelColor(const COLORREF& cr, const int& nPropId);
};

class CFOMultiShapePropAction : public CFOShapeMacro {
    DECLARE_DYNAMIC(CFOMultiShapePropAction)
public:
    explicit CFOMultiShapePropAction(CFODataModel* pModel) : CFOShapeMacro(pModel) {}
    ~CFOMultiShapePropAction() override;

    int GetActionType() const override;
    // Keeps the update rectangle of the listed shapes, then runs the children; TRUE in every
    // case. Children added with AddAction run too, with or without listed shapes.
    BOOL Execute() override;
    // The children's undo actions, last child first; each undo is listed with its child's own
    // shape.
    CFOBaseAction* MakeUndoAction() override;
    CFOBaseAction* MakeRedoAction() override;
    void GetActionName(CString& strName) const override;
    // The listed shapes with the links at their ports.
    CRect GetUpdateRect() const override;

    // Appends an action that is not null and not held yet; the macro takes it over.
    virtual void AddAction(CFOBaseAction* pAction);
    // Composite shapes pass line, shadow, fill and gradient properties to their children first,
    // grid shapes every property to their cells.
    virtual void AddShapePropValue(CFODrawShape* pShape, const FOPPropertyValue& value, const int& nPropId);
    virtual void AddShapeBool(CFODrawShape* pShape, const BOOL& b, const int& nPropId);
    virtual void AddShapeInt(CFODrawShape* pShape, const int& n, const int& nPropId);
    virtual void AddShapeString(CFODrawShape* pShape, const CString& s, const int& nPropId);
    virtual void AddShapeFloat(CFODrawShape* pShape, const float& f, const int& nPropId);
    virtual void AddShapeDouble(CFODrawShape* pShape, const double& d, const int& nPropId);
    virtual void AddShapeDWord(CFODrawShape* pShape, const DWORD& dw, const int& nPropId);
    virtual void AddShapeDateTime(CFODrawShape* pShape, const COleDateTime& dt, const int& nPropId);
    virtual void AddShapeColor(CFODrawShape* pShape, const COLORREF& cr, const int& nPropId);
    virtual void AddShapesPropValue(FOPContainer* pShapes, const FOPPropertyValue& value, const int& nPropId);
    virtual void AddListPropValue(CFOCompList* pShapes, const FOPPropertyValue& value, const int& nPropId);
    virtual void AddShapesBool(FOPContainer* pShapes, const BOOL& b, const int& nPropId);
    virtual void AddListBool(CFOCompList* pShapes, const BOOL& b, const int& nPropId);
    virtual void AddShapesInt(FOPContainer* pShapes, const int& n, const int& nPropId);
    virtual void AddListInt(CFOCompList* pShapes, const int& n, const int& nPropId);
    virtual void AddShapesString(FOPContainer* pShapes, const CString& s, const int& nPropId);
    virtual void AddListString(CFOCompList* pShapes, const CString& s, const int& nPropId);
    virtual void AddShapesFloat(FOPContainer* pShapes, const float& f, const int& nPropId);
    virtual void AddListFloat(CFOCompList* pShapes, const float& f, const int& nPropId);
    virtual void AddShapesDouble(FOPContainer* pShapes, const double& d, const int& nPropId);
    virtual void AddListDouble(CFOCompList* pShapes, const double& d, const int& nPropId);
    virtual void AddShapesDWord(FOPContainer* pShapes, const DWORD& dw, const int& nPropId);
    virtual void AddListDWord(CFOCompList* pShapes, const DWORD& dw, const int& nPropId);
    virtual void AddShapesDateTime(FOPContainer* pShapes, const COleDateTime& dt, const int& nPropId);
    virtual void AddListDateTime(CFOCompList* pShapes, const COleDateTime& dt, const int& nPropId);
    virtual void AddShapesColor(FOPContainer* pShapes, const COLORREF& cr, const int& nPropId);
    virtual void AddListColor(CFOCompList* pShapes, const COLORREF& cr, const int& nPropId);

private:
    void FillFrom(CFOMultiShapePropAction& source, BOOL bUndo);
};
