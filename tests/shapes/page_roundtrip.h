#pragma once
// A shape stored with a page and read back in a new page.
#include "archive_bytes.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <memory>

struct RoundTripPage {
    std::unique_ptr<CFODataModel> pBack = std::make_unique<CFODataModel>();

    // The copy of the shape as read back (owned by the page), or null.
    CFODrawShape* StoreAndRead(CFODrawShape* pShape)
    {
        std::vector<BYTE> bytes;
        {
            CFODataModel page;
            page.AddShape(pShape->Copy());
            bytes = StoreBytes([&](CArchive& ar) { page.Serialize(ar); });
        }
        LoadBytes(bytes, [&](CArchive& ar) { pBack->Serialize(ar); });
        return pBack->GetShapeCount() == 1 ? pBack->GetShapeAt(0) : nullptr;
    }
};
