// Every test program keeps its settings, data and temporary files in a folder of its own, removed at exit, so
// that no test reads or writes the user's real configuration, logs or data folders. A test that
// needs other folders sets the variables itself.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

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
        std::string pattern = (base / "qv-test-home-XXXXXX").string();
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
