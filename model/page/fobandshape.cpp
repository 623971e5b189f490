#include "page/fobandshape.h"

#include "action/foaction.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

IMPLEMENT_DYNAMIC(CFOBandShape, CObject)
IMPLEMENT_SERIAL(CFOBackShape, CFOBandShape, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOHeadFooterShape, CFOBandShape, 1 | VERSIONABLE_SCHEMA)

CFOBandShape::CFOBandShape(CFODataModel* pModel) : m_pModel(pModel) {}

CFOBandShape::~CFOBandShape()
{
    m_shapes.ReleaseAll<CFODrawShape>();
    ClearActionRings();
}

void CFOBandShape::DeleteRing(FONamedPtrRing& ring)
{
    while (!ring.IsEmpty()) {
        void* p = ring.Pop();
        if (!p)
            break;
        delete static_cast<CFOBaseAction*>(p);
    }
}

void CFOBandShape::ClearActionRings()
{
    DeleteRing(m_undo);
    DeleteRing(m_redo);
}

void CFOBandShape::SetUndoLimit(int n)
{
    for (void* p : m_undo.SetCapacity(n))
        delete static_cast<CFOBaseAction*>(p);
}

void CFOBandShape::SetRedoLimit(int n)
{
    for (void* p : m_redo.SetCapacity(n))
        delete static_cast<CFOBaseAction*>(p);
}

CFODrawShape* CFOBandShape::GetShapeAt(int nIndex) const
{
    return nIndex < 0 ? nullptr : static_cast<CFODrawShape*>(m_shapes.GetObject(static_cast<ULONG>(nIndex)));
}

void CFOBandShape::AddShape(CFODrawShape* pShape)
{
    if (!pShape)
        return;
    pShape->UpdateBounds();
    if (m_pModel) {
        pShape->SetModel(m_pModel);
        pShape->SetView(m_pModel->GetFirstObserver());
    }
    m_shapes.AddRefAppend(pShape);
}

void CFOBandShape::RemoveShape(CFODrawShape* pShape)
{
    const ULONG n = m_shapes.GetPos(pShape);
    if (n < m_shapes.GetCount())
        m_shapes.RemoveAtRelease<CFODrawShape>(n);
}

int CFOBandShape::RemoveAllShapes()
{
    const int n = GetShapeCount();
    m_shapes.ReleaseAll<CFODrawShape>();
    return n;
}

int CFOBandShape::SetModel(CFODataModel* pModel)
{
    m_pModel = pModel;
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        GetShapeAt(i)->SetModel(pModel);
    return n;
}

int CFOBandShape::UpdateShapeBounds()
{
    const int n = GetShapeCount();
    for (int i = 0; i < n; ++i)
        GetShapeAt(i)->UpdateBounds();
    return n;
}

void CFOBandShape::CopyFrom(const CFOBandShape& source)
{
    if (&source == this)
        return;
    m_pModel = nullptr;
    m_nFormatVersion = source.m_nFormatVersion;
    m_bEditing = 0;
    RemoveAllShapes();
    const int n = source.GetShapeCount();
    for (int i = 0; i < n; ++i) {
        CFODrawShape* pCopy = source.GetShapeAt(i)->Copy();
        pCopy->AddRef();
        AddShape(pCopy);
        pCopy->Release();
    }
}

CFOBackShape* CFOBackShape::Clone(CFODataModel* pModel) const
{
    auto* p = new CFOBackShape(pModel);
    p->CopyFrom(*this);
    return p;
}

CFOHeadFooterShape* CFOHeadFooterShape::Clone(CFODataModel* pModel) const
{
    auto* p = new CFOHeadFooterShape(pModel);
    p->CopyFrom(*this);
    return p;
}
