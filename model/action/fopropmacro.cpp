/*
 * Turns property requests into queued child actions and runs them together. Every typed call wraps
 * its argument in an FOPPropertyValue and ends in AddModelPropValue or AddShapePropValue, which
 * compare it with the current value before asking a factory function for an action. For shapes,
 * the request may first spread to nested shapes, and each shape that gets an action is also put in
 * m_pShapes, from which the repaint rectangle is computed. Undo and redo build new macros out of
 * the children's own undo and redo actions, so a macro must hold its children before either is
 * requested.
 */
#include "action/fopropmacro.h"

#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/fopropaction.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "property/fopropvalue.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"

IMPLEMENT_DYNAMIC(CFOMultiModelPropAction, CFOActionMacro)
IMPLEMENT_DYNAMIC(CFOMultiShapePropAction, CFOShapeMacro)

namespace {

// Line, shadow, fill and gradient ids, which a composite passes on to its children.
bool PassedToChildren(int nPropId)
{
    // Both ranges include their ends, and the gap between them is left out: 1717 and 1720 give
    // true, 1718 and 1719 give false.
    return (nPropId >= 1701 && nPropId <= 1717) || (nPropId >= 1720 && nPropId <= 1724);
}

// These builders differ by name because overloads could not tell them apart: BOOL is an int and
// COLORREF is a DWORD, so the name alone selects the setter and with it the kind of the value.
FOPPropertyValue BoolValue(BOOL b) { FOPPropertyValue v; v.SetBool(b); return v; }
FOPPropertyValue IntValue(int n) { FOPPropertyValue v; v.SetInt(n); return v; }
FOPPropertyValue StringValue(const CString& s) { FOPPropertyValue v; v.SetString(s); return v; }
FOPPropertyValue FloatValue(float f) { FOPPropertyValue v; v.SetFloat(f); return v; }
FOPPropertyValue DoubleValue(double d) { FOPPropertyValue v; v.SetDouble(d); return v; }
FOPPropertyValue DWordValue(DWORD dw) { FOPPropertyValue v; v.SetDWord(dw); return v; }
FOPPropertyValue DateTimeValue(const COleDateTime& dt) { FOPPropertyValue v; v.SetDateTime(dt); return v; }
FOPPropertyValue ColorValue(COLORREF cr) { FOPPropertyValue v; v.SetColor(cr); return v; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOMultiModelPropAction

int CFOMultiModelPropAction::GetActionType() const
{
    return FO_ACTION_MULTI_MODEL_PROP;
}

BOOL CFOMultiModelPropAction::Execute()
{
    // An empty macro counts as success without going through the base class.
    if (!m_actions.IsEmpty())
        CFOActionMacro::Execute();
    return TRUE;
}

CFOBaseAction* CFOMultiModelPropAction::MakeUndoAction()
{
    auto* pUndo = new CFOMultiModelPropAction(m_pModel);
    // Walked from the tail so that the last change is undone first: children A, B, C give undo
    // actions C, B, A. A child that offers no undo action is left out.
    for (POSITION pos = m_actions.GetTailPosition(); pos;)
        if (CFOBaseAction* pChild = m_actions.GetPrev(pos))
            if (CFOBaseAction* p = pChild->MakeUndoAction())
                pUndo->m_actions.AddTail(p);
    return pUndo;
}

CFOBaseAction* CFOMultiModelPropAction::MakeRedoAction()
{
    auto* pRedo = new CFOMultiModelPropAction(m_pModel);
    // Redo keeps the original order, because a later child may overwrite what an earlier one set.
    for (POSITION pos = m_actions.GetHeadPosition(); pos;)
        if (CFOBaseAction* pChild = m_actions.GetNext(pos))
            if (CFOBaseAction* p = pChild->MakeRedoAction())
                pRedo->m_actions.AddTail(p);
    return pRedo;
}

void CFOMultiModelPropAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_CHANGE_PROPERTIES);
}

void CFOMultiModelPropAction::AddModelPropValue(const FOPPropertyValue& value, const int& nPropId)
{
    FOPPropertyValue current;
    // Only a value that was read and is equal ends the request here. If the page cannot supply a
    // current value, the request still goes on to the factory, which decides by returning an
    // action or null.
    if (m_pModel && m_pModel->GetModelPropValue(current, nPropId) && value.IsEqual(current))
        return;
    if (CFOModelValueAction* p = FONewModelValueAction(m_pModel, value, nPropId))
        m_actions.AddTail(p);
}

void CFOMultiModelPropAction::AddModelBool(const BOOL& b, const int& nPropId) { AddModelPropValue(BoolValue(b), nPropId); }
void CFOMultiModelPropAction::AddModelInt(const int& n, const int& nPropId) { AddModelPropValue(IntValue(n), nPropId); }
void CFOMultiModelPropAction::AddModelString(const CString& s, const int& nPropId)
{
    AddModelPropValue(StringValue(s), nPropId);
}
void CFOMultiModelPropAction::AddModelFloat(const float& f, const int& nPropId) { AddModelPropValue(FloatValue(f), nPropId); }
void CFOMultiModelPropAction::AddModelDouble(const double& d, const int& nPropId)
{
    AddModelPropValue(DoubleValue(d), nPropId);
}
void CFOMultiModelPropAction::AddModelDWord(const DWORD& dw, const int& nPropId)
{
    AddModelPropValue(DWordValue(dw), nPropId);
}
void CFOMultiModelPropAction::AddModelDateTime(const COleDateTime& dt, const int& nPropId)
{
    AddModelPropValue(DateTimeValue(dt), nPropId);
}
void CFOMultiModelPropAction::AddModelColor(const COLORREF& cr, const int& nPropId)
{
    AddModelPropValue(ColorValue(cr), nPropId);
}

// ---------------------------------------------------------------------------------------------
// CFOMultiShapePropAction

CFOMultiShapePropAction::~CFOMultiShapePropAction()
{
    // The children are deleted while the shape list is still filled, and the list is emptied after
    // them. The base destructor then calls DeleteChildren once more, so that function must cope
    // with a second call.
    DeleteChildren();
    m_pShapes->RemoveAll();
}

int CFOMultiShapePropAction::GetActionType() const
{
    return FO_ACTION_MULTI_SHAPE_PROP;
}

BOOL CFOMultiShapePropAction::Execute()
{
    if (m_actions.IsEmpty())
        return TRUE;
    // Measured before the children run, so the rectangle reflects the shapes as they stand before
    // the change. An empty result leaves the earlier m_rcUpdate in place.
    const CRect rc = GetUpdateRect();
    if (!rc.IsRectEmpty())
        m_rcUpdate = rc;
    ExecuteChildren();
    return TRUE;
}

// Rebuilds the shape list from the children instead of copying the source's list, unlike
// FillUndoOf and FillRedoOf in the base class. A shape listed in the source without a child of its
// own is therefore not carried over.
void CFOMultiShapePropAction::FillFrom(CFOMultiShapePropAction& source, BOOL bUndo)
{
    POSITION pos = bUndo ? source.m_actions.GetTailPosition() : source.m_actions.GetHeadPosition();
    while (pos) {
        CFOBaseAction* pChild = bUndo ? source.m_actions.GetPrev(pos) : source.m_actions.GetNext(pos);
        if (!pChild)
            continue;
        // When a child yields no counterpart, its shape is skipped too, so this macro lists only
        // shapes it has an action for.
        CFOBaseAction* p = bUndo ? pChild->MakeUndoAction() : pChild->MakeRedoAction();
        if (!p)
            continue;
        m_actions.AddTail(p);
        // The shape is taken from the source child, not from the new action. A child that is not a
        // CFOShapeAction is still added, but contributes no shape.
        if (auto* pShapeChild = dynamic_cast<CFOShapeAction*>(pChild))
            if (CFODrawShape* pShape = pShapeChild->GetShape())
                m_pShapes->AddTail(pShape);
    }
}

CFOBaseAction* CFOMultiShapePropAction::MakeUndoAction()
{
    auto* pUndo = new CFOMultiShapePropAction(m_pModel);
    pUndo->FillFrom(*this, TRUE);
    return pUndo;
}

CFOBaseAction* CFOMultiShapePropAction::MakeRedoAction()
{
    auto* pRedo = new CFOMultiShapePropAction(m_pModel);
    pRedo->FillFrom(*this, FALSE);
    return pRedo;
}

void CFOMultiShapePropAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_CHANGE_PROPERTIES);
}

CRect CFOMultiShapePropAction::GetUpdateRect() const
{
    return FOShapesUpdateRect(m_pModel, m_pShapes.get(), TRUE);
}

void CFOMultiShapePropAction::AddAction(CFOBaseAction* pAction)
{
    // The macro owns its children, so a pointer held twice would be run twice and deleted twice.
    // The action's shape is not added to m_pShapes here, so it does not widen the rectangle that
    // Execute keeps.
    if (!pAction || m_actions.Find(pAction))
        return;
    m_actions.AddTail(pAction);
}

// Works depth first: nested shapes queue their actions before the shape itself. For id 1705 on a
// composite with two children that all hold another value, the queue becomes child 0, child 1,
// composite. With id 1718 only the composite is considered. Null children end at the first test.
void CFOMultiShapePropAction::AddShapePropValue(CFODrawShape* pShape, const FOPPropertyValue& value,
                                                const int& nPropId)
{
    if (!pShape)
        return;
    if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape)) {
        if (PassedToChildren(nPropId))
            for (int i = 0; i < pComposite->GetChildCount(); ++i)
                AddShapePropValue(pComposite->GetChildAt(i), value, nPropId);
    }
    // A cross-cast: FODeepPropOps need not be a base of CFODrawShape, it is enough that the actual
    // object derives from both. No id filter applies to cells.
    if (auto* pDeep = dynamic_cast<FODeepPropOps*>(pShape))
        for (int i = 0; i < pDeep->GetCellCount(); ++i)
            AddShapePropValue(pDeep->GetCell(i), value, nPropId);
    // This test must stay below the recursion. A composite or grid that already holds the value
    // may have children or cells that do not. The comparison uses what the shape holds now, not
    // what queued actions will set, so two different requests for one property can both be queued,
    // and the later one runs last.
    FOPPropertyValue current;
    if (pShape->GetPropValue(current, nPropId) && value.IsEqual(current))
        return;
    if (CFOShapeValueAction* p = FONewShapeValueAction(m_pModel, pShape, value, nPropId)) {
        m_actions.AddTail(p);
        // Added without a duplicate test, so a shape with two changed properties is listed twice;
        // that does not alter the union rectangle.
        m_pShapes->AddTail(pShape);
    }
}

void CFOMultiShapePropAction::AddShapesPropValue(FOPContainer* pShapes, const FOPPropertyValue& value,
                                                 const int& nPropId)
{
    if (!pShapes)
        return;
    // The cast is unchecked, so the container must hold nothing but CFODrawShape objects. Null
    // entries are allowed, as AddShapePropValue ignores them.
    for (ULONG i = 0; i < pShapes->GetCount(); ++i)
        AddShapePropValue(static_cast<CFODrawShape*>(pShapes->GetObject(i)), value, nPropId);
}

void CFOMultiShapePropAction::AddListPropValue(CFOCompList* pShapes, const FOPPropertyValue& value, const int& nPropId)
{
    if (!pShapes)
        return;
    for (CFOCompList::POSITION pos = pShapes->GetHeadPosition(); pos;)
        AddShapePropValue(pShapes->GetNext(pos), value, nPropId);
}

// Defines three methods for one kind by pasting its name: Color gives AddShapeColor,
// AddShapesColor and AddListColor. The wrapped value is built once per call and shared by all
// shapes visited. A new kind needs a builder above, three declarations in the class and one more
// use of this macro.
#define FO_SHAPE_TYPED(Kind, T, Make)                                                                  \
    void CFOMultiShapePropAction::AddShape##Kind(CFODrawShape* pShape, const T& v, const int& nPropId) \
    {                                                                                                  \
        AddShapePropValue(pShape, Make(v), nPropId);                                                   \
    }                                                                                                  \
    void CFOMultiShapePropAction::AddShapes##Kind(FOPContainer* pShapes, const T& v, const int& nPropId) \
    {                                                                                                  \
        AddShapesPropValue(pShapes, Make(v), nPropId);                                                 \
    }                                                                                                  \
    void CFOMultiShapePropAction::AddList##Kind(CFOCompList* pShapes, const T& v, const int& nPropId)  \
    {                                                                                                  \
        AddListPropValue(pShapes, Make(v), nPropId);                                                   \
    }

FO_SHAPE_TYPED(Bool, BOOL, BoolValue)
FO_SHAPE_TYPED(Int, int, IntValue)
FO_SHAPE_TYPED(String, CString, StringValue)
FO_SHAPE_TYPED(Float, float, FloatValue)
FO_SHAPE_TYPED(Double, double, DoubleValue)
FO_SHAPE_TYPED(DWord, DWORD, DWordValue)
FO_SHAPE_TYPED(DateTime, COleDateTime, DateTimeValue)
FO_SHAPE_TYPED(Color, COLORREF, ColorValue)

#undef FO_SHAPE_TYPED
