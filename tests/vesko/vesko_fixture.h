#pragma once
// A temporary folder per test, and helpers to write data files into it.
#include "public/VeskoPublic.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class VeskoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vesko-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        VDPSetUserDataFolder(CString::FromUtf8(m_dir + "/userdata"));
    }
    void TearDown() override
    {
        VDPSetUserDataFolder(CString());
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    CString CPath(const std::string& name) const { return CString::FromUtf8(Path(name)); }

    // Writes raw bytes and answers the path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream f(Path(name), std::ios::binary);
        f << bytes;
        return Path(name);
    }

    // A source read from a file (connection text = the path) with its records loaded.
    static bool Open(CLNVDPSource& s, const CString& connection)
    {
        return s.SetConnectString(connection) && s.Connect(true) && s.GetAllData();
    }

    static std::string U8(const CString& s) { return s.ToUtf8(); }

    std::string m_dir;
};
