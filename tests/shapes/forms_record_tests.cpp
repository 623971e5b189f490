// The stored form of the edit box: the ports-shape record and one int32, in archives and in a
// file of its own.
#include "archive.h"
#include "exception.h"
#include "file.h"
#include "forms_support.h"
#include "property/foregistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// The property pool is written ahead of the object, and Load reads them in the same order, so the
// two functions have to change together. The object itself is only written from, and the caller
// keeps its reference.
std::vector<BYTE> Store(CObject* pObject)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        PropertyPoolScope scope(FALSE);
        // An object that is not a shape gives null here and is stored without this step. For a
        // shape it has to come before the pool is written on the next line.
        if (auto* pShape = dynamic_cast<CFODrawShape*>(pObject))
            pShape->PreparePropertyRefs();
        FOGetPropertyPool().Serialize(ar);
        ar.WriteObject(pObject);
        // Closing flushes what the archive still buffers into the memory file, so GetBytes below
        // sees the whole record.
        ar.Close();
    }
    return file.GetBytes();
}

EditBoxPtr Load(const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    PropertyPoolScope scope(TRUE);
    FOGetPropertyPool().Serialize(ar);
    CObject* pObject = ar.ReadObject(nullptr);
    auto* pBox = dynamic_cast<CFOEditBoxShape*>(pObject);
    if (!pBox) {
        // No reference has been taken yet, so an object of another class is deleted directly
        // rather than released.
        delete pObject;
        return nullptr;
    }
    // This is the one reference that the returned EditBoxPtr gives back through Release.
    pBox->AddRef();
    return EditBoxPtr(pBox);
}

std::vector<BYTE> FromHex(const std::string& hex)
{
    std::vector<BYTE> bytes;
    // Two digits make one byte, so "FF01" gives 255 and 1. The bound i + 1 drops an odd last
    // digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

EditBoxPtr SampleBox()
{
    EditBoxPtr box = NewEditBox(CRect(20, 30, 220, 70));
    box->SetAutoGrow(TRUE);
    box->SetPropInt(P_ID_BULLET_TYPE, 3);
    box->SetBottomBorder(FALSE);
    box->SetPromptText(u"Input text...");
    return box;
}

}  // namespace

TEST(FormRecord, ClassRecordThenThePortsShapeRecordAndOneInt)
{
    EditBoxPtr box = SampleBox();
    const std::vector<BYTE> bytes = Store(box.get());
    // New-class tag, schema 1, the class name; no version number of its own after the ports.
    const std::vector<BYTE> header = FromHex("FFFF01000F0043464F45646974426F785368617065");
    // The header is searched for, not expected at the start, because the pool's bytes come first.
    // Its 0F00 is the name length, 15, low byte first.
    const auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(at, bytes.end());
    // Without four bytes the iterator end() - 4 below would be out of range.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - 4, bytes.end()), FromHex("01000000"));

    // The same bytes with another last int read as that auto-grow value.
    std::vector<BYTE> edited = bytes;
    edited.back() = 0;
    // The int32 is stored low byte first, so this byte holds the 1 that means TRUE. The last byte,
    // cleared above, was already 0.
    edited[edited.size() - 4] = 0;
    EditBoxPtr back = Load(edited);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->GetAutoGrow());
    EXPECT_EQ(back->GetPropBulletType(), 3);
}

TEST(FormRecord, WriteReadWriteIsByteIdentical)
{
    EditBoxPtr box = SampleBox();
    const std::vector<BYTE> first = Store(box.get());
    EditBoxPtr back = Load(first);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->GetAutoGrow());
    EXPECT_FALSE(back->GetBottomBorder());
    EXPECT_EQ(back->GetPromptText(), CString(u"Input text..."));
    EXPECT_EQ(back->GetPoint(0), CPoint(20, 30));
    EXPECT_EQ(back->GetPoint(2), CPoint(220, 70));
    EXPECT_EQ(back->GetValueText(), CString(u"Text"));  // the value is not stored
    // Equal bytes also cover fields that the getters above do not look at.
    EXPECT_EQ(Store(back.get()), first);
}

TEST(FormRecord, EveryCutRaisesTheArchiveError)
{
    EditBoxPtr box = SampleBox();
    const std::vector<BYTE> bytes = Store(box.get());
    // The cuts run from the empty input to one byte short. Each has to throw, so a null result
    // from Load would fail here too.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Load(cut), CArchiveException) << "cut at " << n << " of " << bytes.size();
    }
}

TEST(FormRecord, SingleShapeFilesRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CString strPath = CString::FromUtf8(dir.filePath(QStringLiteral("box.shp")).toStdString());
    EditBoxPtr box = SampleBox();
    ASSERT_TRUE(box->SaveToFile(strPath));

    // This box starts with the default rectangle and auto-grow off, so the values checked below
    // can only come from the file.
    EditBoxPtr back = NewEditBox();
    ASSERT_TRUE(back->LoadFromFile(strPath));
    EXPECT_TRUE(back->GetAutoGrow());
    EXPECT_EQ(back->GetPropBulletType(), 3);
    EXPECT_EQ(back->GetPoint(2), CPoint(220, 70));

    // A file that breaks off leaves the shape as it was.
    QFile file(dir.filePath(QStringLiteral("box.shp")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 2));
    file.close();
    EditBoxPtr other = NewEditBox();
    EXPECT_FALSE(other->LoadFromFile(strPath));
    EXPECT_FALSE(other->GetAutoGrow());
    // This is the corner of NewEditBox's default rectangle, not the stored (220, 70).
    EXPECT_EQ(other->GetPoint(2), CPoint(110, 40));
    EXPECT_FALSE(back->SaveToFile(CString::FromUtf8(dir.filePath(QStringLiteral("no/such/box.shp")).toStdString())));
}
