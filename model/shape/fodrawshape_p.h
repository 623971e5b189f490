#pragma once
// Helpers shared by the files of the draw shape (not part of its interface).
#include "coll.h"
#include "shape/fodrawshape.h"

#include <vector>

namespace {

inline std::vector<POINT> ToVector(const FOPPointList& arPoints)
{
    std::vector<POINT> v(static_cast<std::size_t>(arPoints.GetSize()));
    for (INT_PTR i = 0; i < arPoints.GetSize(); ++i)
        v[static_cast<std::size_t>(i)] = arPoints[i];
    return v;
}

}  // namespace
