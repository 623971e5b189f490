#pragma once
// What the fuzz targets share: a scratch folder of the process, the input written there as a
// file, and the stop that turns a broken promise into a crash with its reason.
#include "cstring.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A folder of this process below $QV_FUZZ_SCRATCH (else the temporary folder), made on first
// use. HOME and the XDG folders point into it, so settings and user data are the fuzzer's own.
inline const std::string& Scratch()
{
    static const std::string dir = [] {
        const char* base = std::getenv("QV_FUZZ_SCRATCH");
        std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string tmpl = (root / "qv-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        const char* const folders[][2] = {
            {"HOME", "home"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"}};
        for (const auto& [var, sub] : folders) {
            const std::string path = tmpl + "/" + sub;
            std::filesystem::create_directories(path);
            ::setenv(var, path.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Removed at a normal end; a crash leaves it for a look.
        static char removeAtExit[4096];
        std::snprintf(removeAtExit, sizeof(removeAtExit), "%s", tmpl.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return tmpl;
    }();
    return dir;
}

inline std::string ScratchPath(const std::string& name) { return Scratch() + "/" + name; }

inline void WriteFile(const std::string& path, const void* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

// The input as a file of the scratch folder; answers its path.
inline CString WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchPath(name);
    WriteFile(path, data, size);
    return CString::FromUtf8(path);
}

// A promise of the code under test did not hold: says which, and stops as a crash does.
[[noreturn]] inline void Fail(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::fputs("fuzz: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

}  // namespace fuzz
