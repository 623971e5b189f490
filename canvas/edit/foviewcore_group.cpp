/*
 * Turns grouping and ungrouping requests into actions on the model. Grouping brackets its work in
 * a macro: it records the removal of the shapes from where they are, builds a group around them
 * and records the adding of that group. Ungrouping builds one action per composite in
 * GrpNewUngroup and passes it to FOEditRunAction, either alone or gathered in a multi action. The
 * list versions share one loop and differ in the class test they hand to it. Nothing is done
 * without a model.
 */
#include "core/foviewcore.h"

#include "action/foaddremoveaction.h"
#include "action/foactionres.h"
#include "action/fogroupaction.h"
#include "edit/foeditrun_p.h"
#include "ports/fogroupshape.h"
#include "page/fodatamodel.h"
#include "page/foshapestrings.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"

#include <functional>


namespace {

// A shape counts as protected when the property can be read and is set; one that does not answer
// the property is treated as free to group.
BOOL GrpIsDeleteProtected(CFODrawShape* pShape)
{
    BOOL bValue = FALSE;
    return pShape->GetPropBool(bValue, P_ID_DELETEPROTECT) && bValue;
}

// Whether a shape of the page, searched into composites, answers the text.
BOOL GrpTextInUse(CFODataModel* pModel, const CString& strText, const std::function<CString(CFODrawShape*)>& text)
{
    // Held in a std::function because the lambda calls itself for the children, so composites
    // nested at any depth are searched. The first match ends the walk.
    std::function<BOOL(CFODrawShape*)> used = [&](CFODrawShape* pShape) -> BOOL {
        if (!pShape)
            return FALSE;
        if (text(pShape) == strText)
            return TRUE;
        if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape))
            for (CFODrawShape* pChild : FOShapesOf(pComposite->GetChildren()))
                if (used(pChild))
                    return TRUE;
        return FALSE;
    };
    for (int i = 0; i < pModel->GetShapeCount(); ++i)
        if (used(pModel->GetShapeAt(i)))
            return TRUE;
    return FALSE;
}

// The stem followed by the first number from 1 that no shape's text carries yet.
CString GrpFirstFree(CFODataModel* pModel, const CString& strStem, const std::function<CString(CFODrawShape*)>& text)
{
    // With the stem "Group" and shapes already answering "Group1" and "Group2", the loop stops at
    // n = 3 and gives "Group3". Each try walks the page again from its first shape.
    for (unsigned n = 1;; ++n) {
        CString strText;
        strText.Format(u"%s%u", strStem.GetString(), n);
        if (!GrpTextInUse(pModel, strText, text))
            return strText;
    }
}

}  // namespace

// Delete-protected shapes are left where they are. The result is 0 on every path, so it does not
// tell whether a group was made.
int CFOViewCore::GroupShapes(CFOCompList* pShapes)
{
    if (!pShapes || pShapes->IsEmpty() || !m_pModel)
        return 0;
    // BeginMacroAction takes pointers, so the values need named locals. The three zeros stand for
    // refresh, deselect and order rebuild.
    const int nName = IDS_FOACTION_GROUP_SHAPES, nKind = 4018, nOff = 0;
    BeginMacroAction(&nName, &nKind, &nOff, &nOff, &nOff);

    CFOCompList fromPage, children;
    // Ends up as the parent of the last nested shape taken, and is used when no shape comes
    // straight from the page.
    CFOCompositeShape* pParent = nullptr;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        const BOOL bProtected = GrpIsDeleteProtected(pShape);
        // Shapes without a parent are collected for one common removal. With a page shape A and a
        // nested shape B, fromPage holds A, children holds A and B, and the new group goes to the
        // page.
        if (!bProtected && !pShape->GetParentShape()) {
            fromPage.AddTail(pShape);
            children.AddTail(pShape);
        } else if (!bProtected) {
            if (auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape())) {
                // A nested shape gets a removal of its own, because the action has to be told
                // which composite the shape leaves.
                auto* pRemove = new CFORemoveCompAction(m_pModel, pShape);
                pRemove->SetComposite(pComposite);
                AddAction(pRemove);
                children.AddTail(pShape);
                pParent = pComposite;
            }
        }
    }
    ClearSelection(TRUE, TRUE, TRUE);

    auto buildGroup = [&]() {
        auto* pGroup = new CFOGroupShape;
        // This reference keeps the group alive for GroupShapes until the Release that follows
        // AddAction.
        pGroup->AddRef();
        pGroup->Create(m_pModel->GetListBoundRect(&children), CString());
        // The children keep their parents until the macro runs (the add action re-parents them).
        for (CFODrawShape* pChild : FOShapesOf(&children)) {
            CFODrawShape* pOldParent = pChild->GetParentShape();
            pGroup->AddChild(pChild);
            pChild->SetParentShape(pOldParent);
        }
        CString strStem = m_pModel->MakeUniqueStemName(CFOGroupShape::kTypeId);
        CString strName = m_pModel->MakeUniqueShapeName(CFOGroupShape::kTypeId);
        // Caption and name are numbered apart, captions against captions and names against names,
        // so one group can carry different numbers in the two.
        pGroup->SetCaption(GrpFirstFree(m_pModel, strStem, [](CFODrawShape* p) { return p->GetCaptionText(); }));
        FOSetShapeName(pGroup, GrpFirstFree(m_pModel, strName, [](CFODrawShape* p) { return p->GetShapeName(); }));
        m_pModel->InitNewShape(pGroup);
        pGroup->SetModel(m_pModel);
        pGroup->SetView(this);
        return pGroup;
    };
    if (!fromPage.IsEmpty()) {
        AddAction(new CFORemoveCompsAction(m_pModel, &fromPage));
        CFOGroupShape* pGroup = buildGroup();
        AddAction(new FOEditAddGroupAction(m_pModel, pGroup));
        pGroup->Release();
    } else if (!children.IsEmpty() && pParent) {
        CFOGroupShape* pGroup = buildGroup();
        auto* pAdd = new FOEditAddGroupAction(m_pModel, pGroup);
        // The group is to go into the composite its children came from; the page case above leaves
        // this unset.
        pAdd->SetComposite(pParent);
        AddAction(pAdd);
        pGroup->Release();
    }
    // Reached on every path after BeginMacroAction, even when no shape was taken, so begin and end
    // stay paired.
    EndMacroAction();
    return 0;
}

namespace {

// An ungroup of the composite, told its parent when it lies inside one.
CFOUnGroupAction* GrpNewUngroup(CFODataModel* pModel, CFODrawShape* pShape)
{
    auto* pComposite = dynamic_cast<CFOCompositeShape*>(pShape);
    if (!pComposite)
        return nullptr;
    auto* pAction = new CFOUnGroupAction(pModel);
    pAction->SetGroupShape(pComposite);
    // The parent is looked up for a shape the model does not report as its own; if that parent is
    // no composite, the action goes without one.
    if (!pModel->ContainsShape(pShape))
        if (auto* pParent = dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape()))
            pAction->SetParent(pParent);
    return pAction;
}

BOOL GrpIsSubGraph(CFODrawShape* pShape) { return FOIsKindOfClassName(pShape, "CFOPSubGraphShape"); }
BOOL GrpIsGroup(CFODrawShape* pShape) { return FOIsKindOfClassName(pShape, "CFOGroupShape"); }

// The class test is passed in as pfnTakes. Shapes that fail it, and null entries, are skipped, and
// the accepted ones go into one multi action, so a single run covers the whole list.
CFOMultiUnGroupAction* GrpUngroupAll(CFODataModel* pModel, CFOCompList* pShapes, BOOL (*pfnTakes)(CFODrawShape*))
{
    if (!pModel || !pShapes || pShapes->IsEmpty())
        return nullptr;
    auto* pMulti = new CFOMultiUnGroupAction(pModel);
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        if (pShape && pfnTakes(pShape))
            if (CFOUnGroupAction* pAction = GrpNewUngroup(pModel, pShape))
                pMulti->AddAction(pAction);
    return FOEditRunAction(pModel, pMulti);
}

}  // namespace

// No class test is made here, unlike in the list versions: any composite gets an ungroup action.
CFOUnGroupAction* CFOViewCore::UngroupShape(CFODrawShape* pShape)
{
    if (!m_pModel || !pShape)
        return nullptr;
    return FOEditRunAction(m_pModel, GrpNewUngroup(m_pModel, pShape));
}

// TRUE means that FOEditRunAction handed an action back; a shape that is not a subgraph is refused
// before an action is built.
BOOL CFOViewCore::UngroupSubGraph(CFODrawShape* pShape)
{
    if (!m_pModel || !pShape || !GrpIsSubGraph(pShape))
        return FALSE;
    return FOEditRunAction(m_pModel, GrpNewUngroup(m_pModel, pShape)) != nullptr;
}

CFOMultiUnGroupAction* CFOViewCore::UngroupGroups(CFOCompList* pShapes)
{
    return GrpUngroupAll(m_pModel, pShapes, &GrpIsGroup);
}

CFOMultiUnGroupAction* CFOViewCore::UngroupSubGraphs(CFOCompList* pShapes)
{
    return GrpUngroupAll(m_pModel, pShapes, &GrpIsSubGraph);
}
