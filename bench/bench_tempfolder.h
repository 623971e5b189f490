#pragma once
// A temporary folder that is the data root of a benchmark program while it runs; removed when
// the program ends.
#include "programfolders.h"
#include "public/vdpsource.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& BenchTempFolder(const char* pszStem)
{
    struct Folder {
        explicit Folder(const char* pszName)
        {
            std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(pszName) + "-XXXXXX")).string();
            if (!::mkdtemp(tmpl.data()))
                std::abort();
            path = tmpl;
            SetDataRoot(CString::FromUtf8(path + "/data"));
            VDPSetUserDataFolder(CString::FromUtf8(path + "/vdp"));
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::string path;
    };
    static const Folder folder(pszStem);
    return folder.path;
}
