/*
 * Gives a test its own directory for an object's lifetime, plus helpers that write and read whole
 * files.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_tests-XXXXXX").string();
        // mkdtemp overwrites the X's in place, hence the mutable string.
        if (char* p = ::mkdtemp(pattern.data()))
            m_path = p;
    }
    ~TempFolder()
    {
        // The error_code overload reports failure without throwing from the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy's destructor would delete the folder still in use.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the semicolon, so a following ReadText sees everything.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
