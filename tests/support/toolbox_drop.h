#pragma once
// Toolbox items in drag-and-drop tests: an item holding a composite, its payload offered under
// the toolbox format, and a canvas that makes the shapes of the items dropped on it.
#include "archive.h"
#include "file.h"
#include "oledata.h"
#include "page/fodatamodel.h"
#include "page/fotoolboxitem.h"
#include "shape/focompositeshape.h"
#include "view/fopdrawwnd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tbdrop {

// Names the item and puts one composite child of the rectangle into its composite.
inline void MakeCompositeItem(CFOToolBoxItem& item, const CString& strName, const CRect& rcChild)
{
    item.SetItemName(strName);
    auto* pChild = new CFOCompositeShape;
    pChild->AddRef();
    pChild->Create(rcChild, CString());
    item.GetComposite()->AddChild(pChild);
    pChild->Release();
}

// The item's payload, cut to nKeep bytes, cached in the source as a drag offers it.
inline void CachePayload(COleDataSource& source, CFOToolBoxItem& item, std::size_t nKeep = SIZE_MAX)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.SerializeItem(ar);
        ar.Close();
    }
    const std::vector<BYTE> bytes = file.GetBytes();
    const std::size_t n = std::min(nKeep, bytes.size());
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), bytes.data(), n);
    GlobalUnlock(h);
    source.CacheGlobalData(static_cast<CLIPFORMAT>(FOGetToolBoxItemClipFormat()), h);
}

// A canvas that takes toolbox items and makes their shapes, 60 x 40 around the drop point.
class ItemCanvas : public CFOPDrawWnd {
public:
    DROPEFFECT OnDragEnter(COleDataObject* pData, DWORD, CPoint) override
    {
        return pData->IsDataAvailable(static_cast<CLIPFORMAT>(FOGetToolBoxItemClipFormat())) ? DROPEFFECT_COPY
                                                                                              : DROPEFFECT_NONE;
    }
    DROPEFFECT OnDragOver(COleDataObject* pData, DWORD nKeys, CPoint pt) override { return OnDragEnter(pData, nKeys, pt); }
    BOOL OnDrop(COleDataObject* pData, DROPEFFECT, CPoint pt) override
    {
        CFOToolBoxItem item;
        if (!FOLoadToolBoxItemFromData(&item, pData))
            return FALSE;
        CFODrawShape* pShape = GetCurrentModel()->CreateShapeFromToolItem(&item);
        if (!pShape)
            return FALSE;
        DPtoLPPoint(&pt);
        pShape->SetPosition(CRect(pt.x - 30, pt.y - 20, pt.x + 30, pt.y + 20));
        GetCurrentModel()->AddShape(pShape);
        pShape->Release();
        Invalidate();
        return TRUE;
    }
};

}  // namespace tbdrop
