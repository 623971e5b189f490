#pragma once
// The bundled sample template saved as TEMPLATE with its own copy of the sample data beside it,
// so that print requests and hot folders that rewrite the template's data leave the sources
// alone. The sample is read from the source folder given.
#include "manager/extabmodelmanager.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"

#include <filesystem>
#include <string>
#include <system_error>

inline bool SaveSampleWithItsData(const std::string& strSourceFolder, const std::string& strTemplate)
{
    const std::filesystem::path target(strTemplate);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string own = (target.parent_path() / "sample.csv").string();
    if (!std::filesystem::copy_file(strSourceFolder + "/examples/sample.csv", own, ec))
        return false;
    CExtTabModelManager tmpl;
    if (!tmpl.LoadFromFile(CString::FromUtf8(strSourceFolder + "/examples/sample.kbt")))
        return false;
    CLNVDPSource* pSource = tmpl.GetMainSource();
    if (!pSource)
        return false;
    stcZelDBSource source = pSource->GetDataBase();
    source.strDbPath = CString::FromUtf8(own);
    tmpl.CloseMainSource();
    pSource->SetDataBase(source, pSource->GetTableName());
    tmpl.GetSourceManager().SetMainSourceName(pSource->GetSourceName());
    return tmpl.ReopenMainSource() && tmpl.SaveToFile(CString::FromUtf8(strTemplate));
}
