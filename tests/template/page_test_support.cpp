/*
 * Gives the page tests a table maker and a private data root. SetUp creates a unique temporary
 * folder and points the program-wide data root and user data folder at it; TearDown puts that
 * shared state back, empties the presets and the signed-in user, and deletes the folder. WriteFile
 * depends on m_root, so it is for use after SetUp.
 */
#include "page_test_support.h"

#include "barcode/pxbarcodeshapeex.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "table/fotableshape.h"
#include "user/presetdata.h"
#include "user/userinformation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

// The sample template holds barcodes: their class is read by name.
const auto kBarcodeClasses = &FORegisterBarcodeShapes;

CFOPTableShape* NewTable(int nRows, int nCols, int nLeft, int nTop)
{
    auto* p = new CFOPTableShape;
    p->AddRef();
    CArray<int, int> widths, heights;
    for (int i = 0; i < nCols; ++i)
        widths.Add(50);
    for (int i = 0; i < nRows; ++i)
        heights.Add(20);
    p->CreateFromSizes(CPoint(nLeft, nTop), widths, heights, CString());
    return p;
}

void DataRootTest::SetUp()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "pagetest-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    m_root = tmpl;
    SetDataRoot(CString::FromUtf8(m_root));
    VDPSetUserDataFolder(CString::FromUtf8(m_root + "/vdp"));
    GetExtTabTableHooks() = ExtTabTableHooks();
}

void DataRootTest::TearDown()
{
    GetExtTabTableHooks() = ExtTabTableHooks();
    ThePresetDataMgr().RemoveAll();
    TheUserInformation().Clear();
    SignedInUserName().Empty();
    SignedInUserLevel().Empty();
    VDPSetUserDataFolder(CString());
    SetDataRoot(CString());
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(m_root, ec);
}

std::string DataRootTest::WriteFile(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = std::filesystem::path(m_root) / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}
