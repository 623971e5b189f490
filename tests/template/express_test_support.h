#pragma once
// What the expression tests share: an expression record as an older program wrote it.
#include "archive.h"
#include "cstring.h"
#include "file.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The common head of the layout, then the kind's own fields from fn; the record is read into a
// new T, which must read it to its end.
template <class T>
std::unique_ptr<T> LoadLayout(int nLayout, const std::function<void(CArchive&)>& fn)
{
    CMemFile file;
    {
        T proto;
        CArchive ar(&file, CArchive::store);
        proto.CFOBaseProperties::Serialize(ar);
        ar << LONG(1) << LONG(nLayout) << CString(u"N") << LONG(proto.GetKind()) << CString() << CString();
        if (nLayout > 6)
            proto.GetValueFormat().Serialize(ar);
        fn(ar);
        ar << LONG(0x5EC0);  // what follows the record in the file
        ar.Close();
    }
    file.SeekToBegin();
    auto p = std::make_unique<T>();
    CArchive ar(&file, CArchive::load);
    p->Serialize(ar);
    LONG nNext = 0;
    ar >> nNext;
    EXPECT_EQ(nNext, 0x5EC0) << "the record was not read to its end";
    return p;
}
