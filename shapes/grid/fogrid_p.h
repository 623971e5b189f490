#pragma once
// Helpers shared by the grid shapes' files (not part of their interface).
#include "archive.h"

namespace {

inline LONG ReadLong(CArchive& ar)
{
    LONG n = 0;
    ar >> n;
    return n;
}

}  // namespace
