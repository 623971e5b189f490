// Data sources of one kind (QV_FUZZ_DATA_KIND, an index into kKinds). A file that is refused
// gets an error naming it; a table that loads gives every value of every record. Delimited text
// loads twice, its records once in memory and once left in a file, read in blocks of a few
// bytes: both give the same values.
#include "fuzz_support.h"

#include "public/detail/loaders.h"
#include "public/vdpsource.h"

#include <string>
#include <vector>

#ifndef QV_FUZZ_DATA_KIND
#error QV_FUZZ_DATA_KIND names the kind of data source
#endif

namespace {

// The file the input is written to and the rest of the connection text.
struct Kind {
    const char* file;
    const char* options;
};
constexpr Kind kKinds[] = {
    {"data.csv", ";kind=text"},  {"data.txt", ";kind=lines;widths=5,10,3"},
    {"data.xml", ";kind=xml"},   {"data.xlsx", ";kind=excel"},
    {"data.xls", ";kind=excel"}, {"data.db", ";kind=database"},
};
constexpr Kind kKind = kKinds[QV_FUZZ_DATA_KIND];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VDPSetUserDataFolder(CString::FromUtf8(fuzz::ScratchPath("data")));
    return 0;
}

namespace {

// Every value of the loaded table, field names first; false when the file is refused.
bool LoadAll(const CString& strPath, std::vector<CString>& values, int& nRecords, int& nFields)
{
    CLNVDPSource source;
    if (!source.SetConnectString(u"file=" + strPath + CString::FromUtf8(kKind.options)))
        fuzz::Fail("the connection text is refused: %s", source.GetLastError().ToUtf8().c_str());
    if (!source.Connect(true) || !source.GetAllData()) {
        const std::string error = source.GetLastError().ToUtf8();
        if (error.find(strPath.ToUtf8()) == std::string::npos)
            fuzz::Fail("the error does not name the file: \"%s\"", error.c_str());
        return false;
    }
    nRecords = source.GetRecordCount(), nFields = source.GetFieldCount();
    if (nRecords < 0 || nFields < 0)
        fuzz::Fail("%d records of %d fields", nRecords, nFields);
    for (int f = 0; f < nFields; ++f)
        values.push_back(source.GetFieldName(f));
    for (int r = 0; r < nRecords; ++r)
        for (int f = 0; f < nFields; ++f)
            values.push_back(source.GetItemRecord(r, f));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString strPath = fuzz::WriteInput(kKind.file, data, size);
    std::vector<CString> values;
    int nRecords = 0, nFields = 0;
    const bool bLoaded = LoadAll(strPath, values, nRecords, nFields);
    if (QV_FUZZ_DATA_KIND != 0)
        return 0;
    vesko::SetRecordFileThreshold(1);
    vesko::SetDelimitedBlockSize(5);
    std::vector<CString> fromFile;
    int nFileRecords = 0, nFileFields = 0;
    const bool bFileLoaded = LoadAll(strPath, fromFile, nFileRecords, nFileFields);
    vesko::SetDelimitedBlockSize(0);
    vesko::SetRecordFileThreshold(0);
    if (bLoaded != bFileLoaded)
        fuzz::Fail("the text loads %s in memory and %s from a file", bLoaded ? "" : "not", bFileLoaded ? "" : "not");
    if (nRecords != nFileRecords || nFields != nFileFields)
        fuzz::Fail("%d x %d records in memory, %d x %d from a file", nRecords, nFields, nFileRecords, nFileFields);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] != fromFile[i])
            fuzz::Fail("value %zu is \"%s\" in memory and \"%s\" from a file", i, values[i].ToUtf8().c_str(),
                       fromFile[i].ToUtf8().c_str());
    return 0;
}
