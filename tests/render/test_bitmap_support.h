#pragma once
// Shared helpers of the bitmap and picture tests: temporary files, outside tools, BMP bytes.
#include "afxtypes.h"
#include "cstring.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace bmptest {

// A folder of its own for the test's files, in the test program's temporary folder, removed at
// the end. A folder that cannot be made fails the test rather than lending another.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qv_picture_XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("no temporary folder for the test's files");
        m_path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    CString Path(const std::string& name) const { return CString::FromUtf8(File(name)); }

private:
    std::string m_path;
};

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline bool HaveTool(const char* path) { return access(path, X_OK) == 0; }

// Runs the command and returns what it printed; exit status in *pStatus.
inline std::string RunTool(const std::string& cmd, int* pStatus = nullptr)
{
    std::string out;
    FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p)
        return out;
    char buf[512];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int status = pclose(p);
    if (pStatus)
        *pStatus = status;
    return out;
}

inline void Put16(std::vector<BYTE>& v, std::size_t at, unsigned x)
{
    v[at] = BYTE(x), v[at + 1] = BYTE(x >> 8);
}
inline void Put32(std::vector<BYTE>& v, std::size_t at, unsigned long x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = BYTE(x >> (8 * i));
}

// A well-formed BMP file: 14-byte header, 40-byte header, colour table, rows (zeroed).
inline std::vector<BYTE> MakeBmp(int width, int height, int bits, int tableEntries = -1, long xRes = 0)
{
    if (tableEntries < 0)
        tableEntries = bits <= 8 ? (1 << bits) : 0;
    const std::size_t row = std::size_t((bits * width + 31) / 32 * 4);
    const std::size_t off = 54 + 4 * std::size_t(tableEntries);
    const std::size_t total = off + row * std::size_t(height < 0 ? -height : height);
    std::vector<BYTE> v(total, 0);
    v[0] = 'B', v[1] = 'M';
    Put32(v, 2, total);
    Put32(v, 10, off);
    Put32(v, 14, 40);
    Put32(v, 18, static_cast<unsigned long>(width));
    Put32(v, 22, static_cast<unsigned long>(static_cast<long>(height)));
    Put16(v, 26, 1);
    Put16(v, 28, unsigned(bits));
    Put32(v, 38, static_cast<unsigned long>(xRes));
    Put32(v, 42, static_cast<unsigned long>(xRes));
    Put32(v, 46, static_cast<unsigned long>(bits <= 8 ? tableEntries : 0));
    for (int i = 0; i < tableEntries; ++i) {
        v[54 + 4 * i] = BYTE(i * 7), v[54 + 4 * i + 1] = BYTE(i * 3), v[54 + 4 * i + 2] = BYTE(255 - i);
    }
    return v;
}

}  // namespace bmptest
