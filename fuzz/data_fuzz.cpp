// Data sources of one kind (QV_FUZZ_DATA_KIND, an index into kKinds). A file that is refused
// gets an error naming it; a table that loads gives every value of every record.
#include "fuzz_support.h"

#include "public/vdpsource.h"

#include <string>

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CString strPath = fuzz::WriteInput(kKind.file, data, size);
    CLNVDPSource source;
    if (!source.SetConnectString(u"file=" + strPath + CString::FromUtf8(kKind.options)))
        fuzz::Fail("the connection text is refused: %s", source.GetLastError().ToUtf8().c_str());
    if (!source.Connect(true) || !source.GetAllData()) {
        const std::string error = source.GetLastError().ToUtf8();
        if (error.find(strPath.ToUtf8()) == std::string::npos)
            fuzz::Fail("the error does not name the file: \"%s\"", error.c_str());
        return 0;
    }
    const int nRecords = source.GetRecordCount(), nFields = source.GetFieldCount();
    if (nRecords < 0 || nFields < 0)
        fuzz::Fail("%d records of %d fields", nRecords, nFields);
    for (int f = 0; f < nFields; ++f)
        (void)source.GetFieldName(f);
    for (int r = 0; r < nRecords; ++r)
        for (int f = 0; f < nFields; ++f)
            (void)source.GetItemRecord(r, f);
    return 0;
}
