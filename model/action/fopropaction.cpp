/*
 * Changes properties through actions that read the current value, keep it as the old one, write
 * the new one and can then build their own reverse. Execute has to run before MakeUndoAction,
 * because the undo carries the value that run recorded; a redo needs only the new value. The shape
 * and page bases hold the logic, while the macro-made typed classes add the kind, the name and a
 * way to create their own class. Two factory functions pick the typed class from a value's kind.
 * The two colour actions follow the same pattern for a back and font pair.
 */
#include "action/fopropaction.h"

#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "page/foformprops.h"
#include "page/fodatamodel.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

IMPLEMENT_DYNAMIC(CFOShapeValueAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOModelValueAction, CFOAction)
IMPLEMENT_DYNAMIC(CFOColorChangeAction, CFOShapeAction)
IMPLEMENT_DYNAMIC(CFOFormColorChangeAction, CFOShapeAction)

void FOCopyPropMember(FOPPropertyValue& to, const FOPPropertyValue& from, int nKind)
{
    // The other members stay untouched as well, which lets Execute lay one member over a full copy
    // of the current value. An unknown kind copies nothing.
    switch (nKind) {
    case FOP_KIND_BOOL: to.m_bValue = from.m_bValue; break;
    case FOP_KIND_STRING: to.m_strValue = from.m_strValue; break;
    case FOP_KIND_INT: to.m_nValue = from.m_nValue; break;
    case FOP_KIND_FLOAT: to.m_fValue = from.m_fValue; break;
    case FOP_KIND_DOUBLE: to.m_dValue = from.m_dValue; break;
    case FOP_KIND_DWORD: to.m_dwValue = from.m_dwValue; break;
    case FOP_KIND_DATETIME: to.m_dtValue = from.m_dtValue; break;
    case FOP_KIND_COLOR: to.m_crValue = from.m_crValue; break;
    default: break;
    }
}

namespace {

// The made values of the table: TRUE, -1, empty, 0, 0, 0, now, 0.
void InitMadeValue(FOPPropertyValue& v, int nKind)
{
    v.m_nKind = nKind;
    // Only the int is set here; the other members keep what the value was constructed with.
    if (nKind == FOP_KIND_INT)
        v.m_nValue = -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CFOShapeValueAction

CFOShapeValueAction::CFOShapeValueAction(CFODataModel* pModel, CFODrawShape* pShape, int nKind)
    : CFOShapeAction(pModel, pShape), m_nKind(nKind)
{
    // Both values start alike, so until the first run the old value is this default and not
    // something the shape held.
    InitMadeValue(m_valNew, nKind);
    InitMadeValue(m_valOld, nKind);
}

BOOL CFOShapeValueAction::Execute()
{
    // Worked out before the write, from the shape's rectangle and margin as they are now.
    SetUpdateRect(GetUpdateRect());
    // Without a shape the run still counts as done; the old value and the tab snapshot stay as
    // they were.
    if (!m_pShape)
        return TRUE;
    // A fresh value with its defaults when the shape does not know the id.
    FOPPropertyValue current;
    m_pShape->GetPropValue(current, m_nPropId);
    FOCopyPropMember(m_valOld, current, m_nKind);
    // Starting from the value just read passes the members of other kinds on to the setter
    // unchanged.
    FOPPropertyValue value = current;
    FOCopyPropMember(value, m_valNew, m_nKind);
    // FOCopyPropMember leaves the kind alone, so it is stamped here to match the member just
    // filled.
    value.m_nKind = m_nKind;
    // The snapshot describes one run only; without the clear, a second run would append to the
    // earlier numbers.
    m_tabBefore.clear();
    // Has to come before the write, which can renumber other shapes too. For any other id the list
    // stays empty and the undo has no numbers to restore.
    if (m_pModel && m_nPropId == P_ID_TABORDERPROTECT)
        for (int i = 0; i < m_pModel->GetShapeCount(); ++i)
            if (CFODrawShape* p = m_pModel->GetShapeAt(i))
                m_tabBefore.emplace_back(p, p->GetTabOrder());
    // Through the page, which keeps its tab order numbered.
    if (m_pModel)
        m_pModel->OnShapePropertyChanged(m_pShape, m_nPropId, value);
    else
        m_pShape->SetPropValue(m_nPropId, value);
    // Has to come after the write, whose renumbering would otherwise replace the restored numbers.
    // Shapes recorded with 1, 2 and 3 get exactly those back, whatever the write made of them.
    if (m_pModel && !m_tabRestore.empty())
        for (int i = 0; i < m_pModel->GetShapeCount(); ++i) {
            CFODrawShape* p = m_pModel->GetShapeAt(i);
            // The stored pointer is only compared and the number is set through the page's own
            // pointer, so a recorded shape that has since left the page is skipped without being
            // touched.
            for (const auto& [pShape, nNumber] : m_tabRestore)
                if (p && p == pShape)
                    p->SetTabOrder(nNumber);
        }
    return TRUE;
}

// The undo is an ordinary action of the same class whose new value is this one's old value. If 5
// was replaced by 8, the undo carries 5, and running it records 8 in turn. Built before any run,
// an int undo would carry the starting -1.
CFOBaseAction* CFOShapeValueAction::MakeUndoAction()
{
    CFOShapeValueAction* pUndo = NewOfSameClass();
    pUndo->m_nPropId = m_nPropId;
    pUndo->SetNewPropValue(m_valOld);
    // What this run found becomes what the undo writes back.
    pUndo->m_tabRestore = m_tabBefore;
    return pUndo;
}

// No tab numbers are passed on: the redo writes the value and leaves the numbering to the page, as
// an ordinary first run does.
CFOBaseAction* CFOShapeValueAction::MakeRedoAction()
{
    CFOShapeValueAction* pRedo = NewOfSameClass();
    pRedo->m_nPropId = m_nPropId;
    pRedo->SetNewPropValue(m_valNew);
    return pRedo;
}

CRect CFOShapeValueAction::GetUpdateRect() const
{
    if (!m_pShape)
        return CRect();
    // A rectangle from 10,10 to 50,30 with a margin of 3 becomes 7,7 to 53,33.
    CRect rc = m_pShape->GetNormalRect();
    int nMargin = m_pShape->GetExtraMargin();
    rc.InflateRect(nMargin, nMargin);
    return rc;
}

// ---------------------------------------------------------------------------------------------
// CFOModelValueAction

CFOModelValueAction::CFOModelValueAction(CFODataModel* pModel, int nKind) : CFOAction(pModel), m_nKind(nKind)
{
    InitMadeValue(m_valNew, nKind);
    InitMadeValue(m_valOld, nKind);
}

BOOL CFOModelValueAction::Execute()
{
    FOPPropertyValue current;
    // Without a page the old value comes from the freshly constructed one, nothing is written, and
    // the run still returns TRUE.
    if (m_pModel)
        m_pModel->GetModelPropValue(current, m_nPropId);
    FOCopyPropMember(m_valOld, current, m_nKind);
    FOPPropertyValue value = current;
    FOCopyPropMember(value, m_valNew, m_nKind);
    value.m_nKind = m_nKind;
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    // Either id counts, since writing one of the two sizes changes the other as well.
    const bool bFontSize = m_nPropId == P_ID_FORM_FONT_POINTSIZE || m_nPropId == P_ID_FORM_FONT_HEIGHT;
    // Reset on each run, so that a snapshot from an earlier run cannot reach a later undo.
    m_fontBefore.reset();
    if (pForm && bFontSize)
        m_fontBefore = FontSize{pForm->m_fFontPointSize, pForm->m_nFontHeight};
    if (m_pModel)
        m_pModel->SetPropValue(m_nPropId, value);
    // Has to follow SetPropValue, which recomputes the partner of the size it sets. If the page
    // held 10 points and height 14, the undo puts back both, even where recomputing from 10 would
    // give 13. The fields are assigned directly so that no further recomputing follows.
    if (pForm && m_fontRestore) {
        pForm->ReleaseFont();
        pForm->m_fFontPointSize = m_fontRestore->fPoints;
        pForm->m_nFontHeight = m_fontRestore->nHeight;
    }
    return TRUE;
}

CFOBaseAction* CFOModelValueAction::MakeUndoAction()
{
    CFOModelValueAction* pUndo = NewOfSameClass();
    pUndo->m_nPropId = m_nPropId;
    pUndo->SetNewPropValue(m_valOld);
    // Empty unless the last run changed one of the font sizes; the undo then writes just the
    // value.
    pUndo->m_fontRestore = m_fontBefore;
    return pUndo;
}

// The font pair is not passed on, so the partner size is recomputed from the new value as in a
// first run.
CFOBaseAction* CFOModelValueAction::MakeRedoAction()
{
    CFOModelValueAction* pRedo = NewOfSameClass();
    pRedo->m_nPropId = m_nPropId;
    pRedo->SetNewPropValue(m_valNew);
    return pRedo;
}

// ---------------------------------------------------------------------------------------------
// The typed classes

#define FO_IMPLEMENT_SHAPE_VALUE(cls, kind, type, nameId)                                           \
    IMPLEMENT_DYNAMIC(cls, CFOShapeValueAction)                                                     \
    cls::cls(CFODataModel* pModel, CFODrawShape* pShape) : CFOShapeValueAction(pModel, pShape, kind) \
    {                                                                                               \
    }                                                                                               \
    int cls::GetActionType() const { return type; }                                                 \
    void cls::GetActionName(CString& strName) const { strName = FOActionString(nameId); }           \
    CFOShapeValueAction* cls::NewOfSameClass() const { return new cls(m_pModel, m_pShape); }

// NewOfSameClass lets the base build undo and redo actions of the derived class, which brings the
// right kind, type and name without a switch.
#define FO_IMPLEMENT_MODEL_VALUE(cls, kind, type, nameId)                                 \
    IMPLEMENT_DYNAMIC(cls, CFOModelValueAction)                                           \
    cls::cls(CFODataModel* pModel) : CFOModelValueAction(pModel, kind) {}                 \
    int cls::GetActionType() const { return type; }                                       \
    void cls::GetActionName(CString& strName) const { strName = FOActionString(nameId); } \
    CFOModelValueAction* cls::NewOfSameClass() const { return new cls(m_pModel); }

// The kind given here must match the member the header gives the same class. The typed setter
// writes that member while the base copies by kind, so a mismatch would lose the value without an
// error.
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeBoolAction, FOP_KIND_BOOL, FO_ACTION_SHAPE_BOOL, IDS_FOACTION_BOOL)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeIntAction, FOP_KIND_INT, FO_ACTION_SHAPE_INT, IDS_FOACTION_INT)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeStringAction, FOP_KIND_STRING, FO_ACTION_SHAPE_STRING, IDS_FOACTION_STRING)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeFloatAction, FOP_KIND_FLOAT, FO_ACTION_SHAPE_FLOAT, IDS_FOACTION_FLOAT)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeDoubleAction, FOP_KIND_DOUBLE, FO_ACTION_SHAPE_DOUBLE, IDS_FOACTION_DOUBLE)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeDWordAction, FOP_KIND_DWORD, FO_ACTION_SHAPE_DWORD, IDS_FOACTION_DWORD)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeDateTimeAction, FOP_KIND_DATETIME, FO_ACTION_SHAPE_DATETIME, IDS_FOACTION_DATETIME)
FO_IMPLEMENT_SHAPE_VALUE(CFOShapeColorAction, FOP_KIND_COLOR, FO_ACTION_SHAPE_COLOR, IDS_FOACTION_COLOR)

FO_IMPLEMENT_MODEL_VALUE(CFOModelBoolAction, FOP_KIND_BOOL, FO_ACTION_MODEL_BOOL, IDS_FOACTION_BOOL)
FO_IMPLEMENT_MODEL_VALUE(CFOModelIntAction, FOP_KIND_INT, FO_ACTION_MODEL_INT, IDS_FOACTION_INT)
FO_IMPLEMENT_MODEL_VALUE(CFOModelStringAction, FOP_KIND_STRING, FO_ACTION_MODEL_STRING, IDS_FOACTION_STRING)
FO_IMPLEMENT_MODEL_VALUE(CFOModelFloatAction, FOP_KIND_FLOAT, FO_ACTION_MODEL_FLOAT, IDS_FOACTION_FLOAT)
FO_IMPLEMENT_MODEL_VALUE(CFOModelDoubleAction, FOP_KIND_DOUBLE, FO_ACTION_MODEL_DOUBLE, IDS_FOACTION_DOUBLE)
FO_IMPLEMENT_MODEL_VALUE(CFOModelDWordAction, FOP_KIND_DWORD, FO_ACTION_MODEL_DWORD, IDS_FOACTION_DWORD)
FO_IMPLEMENT_MODEL_VALUE(CFOModelDateTimeAction, FOP_KIND_DATETIME, FO_ACTION_MODEL_DATETIME, IDS_FOACTION_DATETIME)
FO_IMPLEMENT_MODEL_VALUE(CFOModelColorAction, FOP_KIND_COLOR, FO_ACTION_MODEL_COLOR, IDS_FOACTION_COLOR)
#undef FO_IMPLEMENT_SHAPE_VALUE
#undef FO_IMPLEMENT_MODEL_VALUE

CFOShapeValueAction* FONewShapeValueAction(CFODataModel* pModel, CFODrawShape* pShape, const FOPPropertyValue& value,
                                           int nPropId)
{
    CFOShapeValueAction* p = nullptr;
    // FOP_KIND_INT, for example, gives a CFOShapeIntAction. The caller receives a plain new object
    // and has to allow for null.
    switch (value.m_nKind) {
    case FOP_KIND_BOOL: p = new CFOShapeBoolAction(pModel, pShape); break;
    case FOP_KIND_STRING: p = new CFOShapeStringAction(pModel, pShape); break;
    case FOP_KIND_INT: p = new CFOShapeIntAction(pModel, pShape); break;
    case FOP_KIND_FLOAT: p = new CFOShapeFloatAction(pModel, pShape); break;
    case FOP_KIND_DOUBLE: p = new CFOShapeDoubleAction(pModel, pShape); break;
    case FOP_KIND_DWORD: p = new CFOShapeDWordAction(pModel, pShape); break;
    case FOP_KIND_DATETIME: p = new CFOShapeDateTimeAction(pModel, pShape); break;
    case FOP_KIND_COLOR: p = new CFOShapeColorAction(pModel, pShape); break;
    default: return nullptr;
    }
    p->m_nPropId = nPropId;
    // Copies only the member of the chosen kind; a colour value hands over m_crValue and nothing
    // else.
    p->SetNewPropValue(value);
    return p;
}

CFOModelValueAction* FONewModelValueAction(CFODataModel* pModel, const FOPPropertyValue& value, int nPropId)
{
    CFOModelValueAction* p = nullptr;
    // Mirrors the switch of the shape factory; a new kind needs a case in both and in
    // FOCopyPropMember.
    switch (value.m_nKind) {
    case FOP_KIND_BOOL: p = new CFOModelBoolAction(pModel); break;
    case FOP_KIND_STRING: p = new CFOModelStringAction(pModel); break;
    case FOP_KIND_INT: p = new CFOModelIntAction(pModel); break;
    case FOP_KIND_FLOAT: p = new CFOModelFloatAction(pModel); break;
    case FOP_KIND_DOUBLE: p = new CFOModelDoubleAction(pModel); break;
    case FOP_KIND_DWORD: p = new CFOModelDWordAction(pModel); break;
    case FOP_KIND_DATETIME: p = new CFOModelDateTimeAction(pModel); break;
    case FOP_KIND_COLOR: p = new CFOModelColorAction(pModel); break;
    default: return nullptr;
    }
    p->m_nPropId = nPropId;
    p->SetNewPropValue(value);
    return p;
}

// ---------------------------------------------------------------------------------------------
// CFOColorChangeAction

CFOColorChangeAction::CFOColorChangeAction(CFODataModel* pModel, CFODrawShape* pShape, COLORREF crBack,
                                           COLORREF crFont)
    : CFOShapeAction(pModel, pShape), m_crNewBack(crBack), m_crNewFont(crFont)
{
    // Taken once, when the action is created; unlike the value actions, Execute does not refresh
    // it.
    SetUpdateRect(GetUpdateRect());
}

int CFOColorChangeAction::GetActionType() const
{
    return FO_ACTION_COLOR_CHANGE;
}

BOOL CFOColorChangeAction::Execute()
{
    // A missing shape is a failure here, whereas CFOShapeValueAction answers TRUE.
    if (!m_pShape)
        return FALSE;
    FOPPropertyValue font;
    // A colour the shape does not report is recorded as black for the font and white for the back,
    // and the undo then writes those.
    m_crOldFont = m_pShape->GetPropValue(font, P_ID_FONT_COLOR) ? font.m_crValue : 0;
    FOPPropertyValue back;
    m_crOldBack = m_pShape->GetPropValue(back, P_ID_BK_COLOR) ? back.m_crValue : 0xFFFFFF;
    // Both old colours are recorded by now, so neither write can alter what the undo will carry.
    m_pShape->SetPropColor(P_ID_FONT_COLOR, m_crNewFont);
    m_pShape->SetBkColor(m_crNewBack);
    return TRUE;
}

CFOBaseAction* CFOColorChangeAction::MakeUndoAction()
{
    // The back colour goes first, then the font colour; both are COLORREF, so swapping them would
    // still compile.
    return new CFOColorChangeAction(m_pModel, m_pShape, m_crOldBack, m_crOldFont);
}

CFOBaseAction* CFOColorChangeAction::MakeRedoAction()
{
    return new CFOColorChangeAction(m_pModel, m_pShape, m_crNewBack, m_crNewFont);
}

void CFOColorChangeAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_BACK_COLOR);
}

// ---------------------------------------------------------------------------------------------
// CFOFormColorChangeAction

CFOFormColorChangeAction::CFOFormColorChangeAction(CFODataModel* pModel, CFODrawShape* pFormShape, COLORREF crBack,
                                                   COLORREF crFont)
    : CFOShapeAction(pModel, pFormShape), m_crNewBack(crBack), m_crNewFont(crFont)
{
}

int CFOFormColorChangeAction::GetActionType() const
{
    return FO_ACTION_FORM_COLOR_CHANGE;
}

BOOL CFOFormColorChangeAction::Execute()
{
    CFOFormProperties* pForm = m_pModel ? m_pModel->GetFormProperties() : nullptr;
    // This also catches a missing page, which is why m_pModel can be used unchecked at the end.
    if (!pForm)
        return FALSE;
    // The old pair is read from the form properties, not from the form shape, and the undo sets
    // that one pair on both.
    m_crOldFont = pForm->m_crFontColor;
    m_crOldBack = pForm->m_crBackColor;
    if (m_pShape) {
        m_pShape->SetPropColor(P_ID_FONT_COLOR, m_crNewFont);
        m_pShape->SetBkColor(m_crNewBack);
    }
    return m_pModel->SetFormColors(m_crNewBack, m_crNewFont);
}

CFOBaseAction* CFOFormColorChangeAction::MakeUndoAction()
{
    // Valid only after a run, as both old colours are 0 until then. A null form shape is passed on
    // as null, and the new action again sets only the page's colours.
    return new CFOFormColorChangeAction(m_pModel, m_pShape, m_crOldBack, m_crOldFont);
}

CFOBaseAction* CFOFormColorChangeAction::MakeRedoAction()
{
    return new CFOFormColorChangeAction(m_pModel, m_pShape, m_crNewBack, m_crNewFont);
}

void CFOFormColorChangeAction::GetActionName(CString& strName) const
{
    strName = FOActionString(IDS_FOACTION_FORM_COLOR);
}
