#pragma once
// The command tables of the programs' sweeps: one row per command with the state it starts
// from and its exact effect, told as the modal steps it took and then what changed.
#include "dialog.h"
#include "docview.h"
#include "winapp.h"
#include "wnd.h"
#include "uiscript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// ---- What the screen keeps after a command

// The window as the screen shows it now.
inline QImage SweepShown(QWidget* pTop)
{
    return pTop && pTop->isVisible() && pTop->screen() ? pTop->screen()->grabWindow(pTop->winId()).toImage().convertToFormat(QImage::Format_RGB32)
                                                       : QImage();
}

// The drop-down button whose menu holds the command, or null: a press of the command opens
// and closes that menu.
inline QToolButton* SweepDropDownOf(QWidget* pTop, UINT nID)
{
    for (QToolButton* pButton : pTop->findChildren<QToolButton*>())
        if (QMenu* pMenu = pButton->menu())
            for (QAction* a : pMenu->actions())
                if (a->data().toUInt() == nID)
                    return pButton;
    return nullptr;
}

// The command pressed as the pointer does: for an item of a drop-down the pointer rests on
// its button, the menu opens, the item runs and the menu closes with the pointer gone to the
// menu's item, off the button.
inline void SweepPress(QWidget* pTop, UINT nID, const std::function<void()>& run)
{
    QToolButton* pButton = pTop ? SweepDropDownOf(pTop, nID) : nullptr;
    if (!pButton) {
        run();
        return;
    }
    pButton->setAttribute(Qt::WA_UnderMouse, true);
    emit pButton->menu()->aboutToShow();
    QCursor::setPos(pButton->mapToGlobal(QPoint(pButton->width() / 2, pButton->height() * 3)));
    emit pButton->menu()->aboutToHide();
    run();
}

// What the screen shows that it should not once the command and its dialogs are done: buttons
// left pressed or highlighted with the pointer away, and the pixels that differ from a full
// repaint (redraw draws every canvas anew first).
inline std::string SweepScreenFaults(QWidget* pTop, const std::function<void()>& redraw)
{
    if (!pTop || !pTop->isVisible())
        return std::string();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    std::string strFaults;
    for (QAbstractButton* pButton : pTop->findChildren<QAbstractButton*>()) {
        if (!pButton->isVisible())
            continue;
        const bool bPointerOn = pButton->rect().contains(pButton->mapFromGlobal(QCursor::pos()));
        if (pButton->isDown() || (pButton->testAttribute(Qt::WA_UnderMouse) && !bPointerOn))
            strFaults += std::string(strFaults.empty() ? "" : ", ") + "button \"" + pButton->text().toStdString() + "\" highlighted";
    }
    const QImage now = SweepShown(pTop);
    if (redraw)
        redraw();
    pTop->repaint();
    for (QWidget* w : pTop->findChildren<QWidget*>())
        if (w->isVisible())
            w->repaint();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QImage anew = SweepShown(pTop);
    int nApart = 0;
    if (now.size() != anew.size()) {
        nApart = -1;
    } else {
        // Rows alike byte for byte are skipped: most of the window is.
        const std::size_t nRowBytes = static_cast<std::size_t>(now.width()) * 4;
        for (int y = 0; y < now.height(); ++y) {
            if (std::memcmp(now.constScanLine(y), anew.constScanLine(y), nRowBytes) == 0)
                continue;
            for (int x = 0; x < now.width(); ++x)
                nApart += now.pixel(x, y) != anew.pixel(x, y);
        }
    }
    if (nApart != 0)
        strFaults += std::string(strFaults.empty() ? "" : ", ") + std::to_string(nApart) + " pixels apart from a full repaint";
    return strFaults;
}
