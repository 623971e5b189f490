#pragma once
// The command tables of the programs' sweeps: one row per command with the state it starts
// from and its exact effect, told as the modal steps it took and then what changed.
#include "dialog.h"
#include "docview.h"
#include "winapp.h"
#include "wnd.h"
#include "uiscript.h"

#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// One command of a program: where it starts from and what it does, exactly. The effect
// lists the modal steps in order ("dialog 3425 \"Find Record\"" with the template id, "dialog:
// Title" for the data library's windows, "message box: ...", "file dialog: ...") and then what
// changed; "disabled" or "no handler" when the command is shown disabled in that state. A row
// with a skip reason is not pressed.
struct SweepRow {
    UINT nID;
    const char* pszStart;
    const char* pszEffect;
    const char* pszSkip = nullptr;
    // The effect on a machine with a default printer queue, when it differs (its paper sizes a
    // template's page; a direct print goes to it).
    const char* pszWithPrinter = nullptr;
};

// What a sweep sees of the program: its own values (record, zoom, panes, windows, ...), the
// files of the test's folder with their contents, and the shell's opens.
struct SweepState {
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> files;  // name -> size and content digest
    std::vector<std::string> opened;
};

inline std::string SweepDigest(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    std::size_t n = 0;
    for (char c; in.get(c); ++n)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::ostringstream out;
    out << n << " bytes #" << std::hex << (h & 0xffffff);
    return out.str();
}

// The files of the folder, by their place in it.
inline void SweepAddFiles(SweepState& s, const std::string& dir)
{
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); it != std::filesystem::end(it); it.increment(ec))
        if (it->is_regular_file(ec))
            s.files[std::filesystem::relative(it->path(), dir).string()] = SweepDigest(it->path());
}

// The difference, in a fixed order: "record 2 -> 3; zoom 75% -> 100%; file x.txt 10 bytes #..".
inline std::string SweepDifference(const SweepState& before, const SweepState& after,
                       const std::map<std::string, std::string>& digestNames, const std::string& dir)
{
    std::vector<std::string> parts;
    std::set<std::string> keys;
    for (const auto& [k, v] : before.values)
        keys.insert(k);
    for (const auto& [k, v] : after.values)
        keys.insert(k);
    for (const std::string& k : keys) {
        auto b = before.values.find(k), a = after.values.find(k);
        const std::string vb = b == before.values.end() ? "-" : b->second, va = a == after.values.end() ? "-" : a->second;
        // What goes with the document when it closes or comes is told by the document.
        if (vb == va || ((vb == "-" || va == "-") && k != "document" && k.rfind("window", 0) != 0))
            continue;
        if (k == "active frame")
            parts.push_back("another window active");
        else
            parts.push_back(k + " " + vb + " -> " + va);
    }
    std::set<std::string> names;
    for (const auto& [k, v] : before.files)
        names.insert(k);
    for (const auto& [k, v] : after.files)
        names.insert(k);
    for (const std::string& k : names) {
        auto b = before.files.find(k), a = after.files.find(k);
        if (a == after.files.end()) {
            parts.push_back("file " + k + " removed");
        } else if (b == before.files.end() || b->second != a->second) {
            auto named = digestNames.find(a->second);
            // Logs carry the time: their rows name the file only.
            const bool bLog = k.size() > 7 && k.compare(k.size() - 7, 7, "Log.txt") == 0;
            parts.push_back("file " + k + (b == before.files.end() ? " made" : " written") +
                            (bLog ? "" : ": " + (named != digestNames.end() ? named->second : a->second)));
        }
    }
    // Files of the test's folder by their place in it, others by name.
    for (std::size_t i = before.opened.size(); i < after.opened.size(); ++i) {
        const std::string& s = after.opened[i];
        parts.push_back("opened " + (s.rfind(dir + "/", 0) == 0 ? s.substr(dir.size() + 1)
                                                                  : std::filesystem::path(s).filename().string()));
    }
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "; ") + p;
    return out;
}

// The class of a window, as its source names it.
inline std::string ClassOf(const CWnd* pWnd)
{
    if (!pWnd)
        return "nothing";
    int nStatus = 0;
    char* psz = abi::__cxa_demangle(typeid(*pWnd).name(), nullptr, nullptr, &nStatus);
    std::string s = nStatus == 0 && psz ? psz : typeid(*pWnd).name();
    std::free(psz);
    return s.substr(s.rfind("::") == std::string::npos ? 0 : s.rfind("::") + 2);
}

// The documents the program holds open.
inline int SweepDocumentCount(const CWinApp& app)
{
    int n = 0;
    for (CDocTemplate* pTemplate : app.GetDocTemplates())
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;)
            if (pTemplate->GetNextDoc(pos))
                ++n;
    return n;
}

// Presses a command: every modal step it takes is told and closed at once (a dialog of ours
// with its template id and title); press may add steps of its own.
inline std::vector<std::string> SweepSteps(const std::function<void(std::vector<std::string>&)>& press)
{
    std::vector<std::string> steps;
    CUiScript script([&](const CString& s) { steps.push_back(s.ToUtf8()); });
    script.RunDialog([&](CDialog& d) {
        steps.push_back("dialog " + std::to_string(d.m_nIDTemplate) + " \"" + d.GetWindowText().ToUtf8() + "\"");
        d.EndDialog(IDCANCEL);
    });
    press(steps);
    return steps;
}

inline std::string SweepJoin(const std::vector<std::string>& steps, const std::string& strChange)
{
    std::string s;
    for (const std::string& step : steps)
        s += (s.empty() ? "" : "; ") + step;
    if (!strChange.empty())
        s += (s.empty() ? "" : "; ") + strChange;
    return s;
}
