#include "page_test_support.h"

#include "page/extabmodel.h"
#include "programfolders.h"
#include "public/vdpsource.h"
#include "user/presetdata.h"
#include "user/userinformation.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

IMPLEMENT_SERIAL(CFOPEFormBaseShape, CFODrawShape, 0)
IMPLEMENT_SERIAL(CFOPRichEditShape, CFOPEFormBaseShape, 0)
IMPLEMENT_SERIAL(CFOPTableShape, CFODrawShape, 0)

namespace {

void FormattedNames(CFODrawShape* pTable, CStringArray& arNames)
{
    if (auto* p = dynamic_cast<CFOPTableShape*>(pTable))
        arNames.Append(p->m_arFormattedNames);
}

void Relayout(CFODrawShape* pTable)
{
    if (auto* p = dynamic_cast<CFOPTableShape*>(pTable))
        ++p->m_nRelayouts;
}

}  // namespace

void DataRootTest::SetUp()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "pagetest-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    m_root = tmpl;
    SetDataRoot(CString::FromUtf8(m_root));
    VDPSetUserDataFolder(CString::FromUtf8(m_root + "/vdp"));
    GetExtTabTableHooks().pfnGetFormattedCellNames = FormattedNames;
    GetExtTabTableHooks().pfnRelayoutCells = Relayout;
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
    std::filesystem::remove_all(m_root, ec);
}

std::string DataRootTest::WriteFile(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = std::filesystem::path(m_root) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}
