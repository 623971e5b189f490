// Every test program keeps its settings, data and temporary files in a folder of its own, removed at exit, so
// that no test reads or writes the user's real configuration, logs or data folders. A test that
// needs other folders sets the variables itself.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <signal.h>
#include <unistd.h>

namespace {

constexpr const char* kPrefix = "qv-test-home-";

// The folders of test programs that died without removing theirs (a crash, a sanitizer's exit, a
// kill): each name carries its owner's process id, and a folder whose owner is gone is removed.
void RemoveFoldersOfDeadOwners(const std::filesystem::path& base)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0)
            continue;
        const std::string rest = name.substr(std::char_traits<char>::length(kPrefix));
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
            continue;
        const long pid = std::strtol(rest.c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

struct PrivateHome {
    std::string root;
    pid_t owner = ::getpid();

    PrivateHome()
    {
        // A test program started by another (a child that may be killed) makes its folder inside
        // the parent's, so that the parent removes whatever the child leaves.
        const char* parent = std::getenv("QV_TEST_HOME");
        const std::filesystem::path base =
            parent && std::filesystem::is_directory(parent) ? std::filesystem::path(parent)
                                                            : std::filesystem::temp_directory_path();
        if (!parent)
            RemoveFoldersOfDeadOwners(base);
        std::string pattern = (base / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            return;
        root = pattern;
        ::setenv("QV_TEST_HOME", root.c_str(), 1);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const std::string dir = root + "/" + name;
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            ::setenv(name, dir.c_str(), 1);
        }
        // Temporary files too (QDir::tempPath, tmpfile, the programs it starts); a child keeps
        // its parent's, where the two may meet on local sockets.
        if (!parent) {
            const std::string tmp = root + "/tmp";
            std::error_code ec;
            if (std::filesystem::create_directories(tmp, ec))
                ::setenv("TMPDIR", tmp.c_str(), 1);
        }
    }
    ~PrivateHome()
    {
        if (root.empty() || ::getpid() != owner)  // a forked child leaves it to its parent
            return;
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Constructed before main and the tests; destroyed after them.
PrivateHome g_home;

}  // namespace
