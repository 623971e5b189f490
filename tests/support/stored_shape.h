#pragma once
// A shape stored alone with the property objects it uses: the property pool it names, then the
// shape.
#include "archive.h"
#include "file.h"
#include "property/foregistry.h"
#include "shape/fodrawshape.h"

#include <vector>

inline std::vector<BYTE> StoreShapeWithItsProperties(CFODrawShape* pShape)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        PropertyPoolScope scope(FALSE);
        pShape->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(pShape);
        ar.Close();
    }
    return file.GetBytes();
}
