#pragma once
// The bundled sample template saved as TEMPLATE with its own copy of the sample data beside it,
// so that print requests and hot folders that rewrite the template's data leave the sources alone.
#include "manager/extabmodelmanager.h"
#include "public/vdpsource.h"
#include "public/vdpsourcemgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline void CopySampleWithItsData(const std::string& strTemplate)
{
    const std::filesystem::path target(strTemplate);
    std::filesystem::create_directories(target.parent_path());
    const std::string own = (target.parent_path() / "sample.csv").string();
    std::filesystem::copy_file(std::string(QV_SOURCE_DIR) + "/examples/sample.csv", own);
    CExtTabModelManager tmpl;
    ASSERT_TRUE(tmpl.LoadFromFile(CString::FromUtf8(std::string(QV_SOURCE_DIR) + "/examples/sample.kbt")));
    CLNVDPSource* pSource = tmpl.GetMainSource();
    ASSERT_NE(pSource, nullptr);
    stcZelDBSource source = pSource->GetDataBase();
    source.strDbPath = CString::FromUtf8(own);
    tmpl.CloseMainSource();
    pSource->SetDataBase(source, pSource->GetTableName());
    tmpl.GetSourceManager().SetMainSourceName(pSource->GetSourceName());
    ASSERT_TRUE(tmpl.ReopenMainSource());
    ASSERT_TRUE(tmpl.SaveToFile(CString::FromUtf8(strTemplate)));
}
