// The shape-wide operations a composite passes on to its children, and its default values.
#include "shape/focompositeshape.h"

#include "page/focomplist.h"
#include "property/fopropids.h"
#include "property/fopropvalue.h"

#include <utility>

namespace {

// Visits the non-null children in list order. The list pointer itself is not tested, so
// m_pChildren must exist before any method here is called.
template <class Fn>
void CompPropsEach(CFOCompList* pList, Fn fn)
{
    for (CFOCompList::POSITION pos = pList->GetHeadPosition(); pos;)
        if (CFODrawShape* pShape = pList->GetNext(pos))
            fn(pShape);
}

}  // namespace

void CFOCompositeShape::SetView(FOCanvasHooks* pView)
{
    CFODrawPortsShape::SetView(pView);
    CompPropsEach(m_pChildren, [pView](CFODrawShape* p) { p->SetView(pView); });
}

// Overwrites the layer of every child, so differing layers among the children are lost.
void CFOCompositeShape::SetLayerId(int nLayerId)
{
    CFODrawPortsShape::SetLayerId(nLayerId);
    CompPropsEach(m_pChildren, [nLayerId](CFODrawShape* p) { p->SetLayerId(nLayerId); });
}

void CFOCompositeShape::CollectIfOnLayer(CFOCompList* pList, int nLayerId)
{
    CFODrawPortsShape::CollectIfOnLayer(pList, nLayerId);
    // Children are asked whether or not the composite itself is on the layer.
    CompPropsEach(m_pChildren, [pList, nLayerId](CFODrawShape* p) { p->CollectIfOnLayer(pList, nLayerId); });
}

void CFOCompositeShape::RefreshFontSize(CDC* pDC)
{
    CFODrawPortsShape::RefreshFontSize(pDC);
    CompPropsEach(m_pChildren, [pDC](CFODrawShape* p) { p->RefreshFontSize(pDC); });
}

void CFOCompositeShape::InternProperties()
{
    // Here the children go first and the composite last, the reverse of the methods above.
    CompPropsEach(m_pChildren, [](CFODrawShape* p) { p->InternProperties(); });
    CFODrawPortsShape::InternProperties();
}

void CFOCompositeShape::OnBeforeCopy()
{
    CompPropsEach(m_pChildren, [](CFODrawShape* p) { p->OnBeforeCopy(); });
}

void CFOCompositeShape::OnAfterCopy()
{
    CompPropsEach(m_pChildren, [](CFODrawShape* p) { p->OnAfterCopy(); });
}

void CFOCompositeShape::InitCustomValues()
{
    CFODrawPortsShape::InitCustomValues();
    const std::pair<int, BOOL> flags[] = {
        {P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE}, {P_ID_COMPOSITE_HITLABEL_VISIBLE, TRUE},
        {P_ID_WITH_TWO_STATUS, TRUE},             {P_ID_ALLOW_HIT_CHILD, TRUE},
        {P_ID_WITH_TWO_BUTTONCLICK, FALSE},       {P_ID_WITH_CYCLE_ANIMATE, FALSE},
    };
    // Each entry gets a fresh value object and is appended once the base has set up its own part.
    for (const auto& [nId, bValue] : flags) {
        FOPPropertyValue v;
        v.SetBool(bValue);
        m_customValues.push_back(FOPCustomValue{nId, v});
    }
}

// Only shapes that are not composites get OnInitialUpdate; a nested composite just passes the call
// down to its children.
void CFOCompositeShape::InitialUpdateChildren()
{
    CompPropsEach(m_pChildren, [](CFODrawShape* p) {
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(p))
            pNested->InitialUpdateChildren();
        else
            p->OnInitialUpdate();
    });
}

// Sets the value on the whole subtree, children before their composite: for a leaf a and a
// composite g holding b, the order is a, b, g, then this one.
void CFOCompositeShape::SetPropValueDeep(int nPropId, const FOPPropertyValue& value)
{
    CompPropsEach(m_pChildren, [nPropId, &value](CFODrawShape* p) {
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(p))
            pNested->SetPropValueDeep(nPropId, value);
        else if (auto* pDeep = dynamic_cast<FODeepPropOps*>(p))
            pDeep->SetPropValueDeep(nPropId, value);
        else
            p->SetPropValue(nPropId, value);
    });
    SetPropValue(nPropId, value);
}

// Calls the direct children only; the composite's own references are not prepared here.
void CFOCompositeShape::PrepareChildPropertyRefs()
{
    CompPropsEach(m_pChildren, [](CFODrawShape* p) { p->PreparePropertyRefs(); });
}
