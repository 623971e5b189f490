#pragma once
// Writes one part of a zip file (workbooks made by the tests).
#include <gtest/gtest.h>
#include <zip.h>

#include <string>

inline void ZipPart(zipFile zf, const char* name, const std::string& data)
{
    ASSERT_EQ(zipOpenNewFileInZip(zf, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zf, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
}
