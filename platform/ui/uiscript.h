#pragma once
// Answers for the modal steps of a run without a person (tests, batch runs): message boxes,
// file dialogs, modal dialogs and pop-up menus take the next answer of their kind. A step with
// no answer waiting reports itself to the script's failure function and is cancelled at once.
#include "cstring.h"
#include "uitypes.h"

#include <deque>
#include <functional>
#include <vector>

class CDialog;
class QDialog;
class QMenu;

class CUiScript {
public:
    // Installs the script for the steps that follow; the previous one comes back on destruction.
    explicit CUiScript(std::function<void(const CString& strStep)> onUnexpected);
    ~CUiScript();
    CUiScript(const CUiScript&) = delete;
    CUiScript& operator=(const CUiScript&) = delete;
    static CUiScript* GetCurrent();

    // The next message box answers nAnswer (IDOK, IDYES, ...).
    void AnswerMessageBox(int nAnswer);
    // The next file dialog chooses the path (with the 1-based filter index, 0 keeps it);
    // an empty path cancels it.
    void AnswerFileDialog(const CString& strPath, int nFilterIndex = 0);
    // The next modal dialog runs fn once it is shown; fn ends it (EndDialog, a button, a key).
    void RunDialog(std::function<void(CDialog& dlg)> fn);
    // The next modal dialog of Qt's own (not a CDialog) runs fn once it is shown; one that fn
    // leaves open is cancelled.
    void RunWidgetDialog(std::function<void(QDialog& dlg)> fn);
    // The next pop-up menu is shown to fn, which answers the chosen command id (0: none).
    void ChooseMenu(std::function<UINT(QMenu& menu)> fn);
    // Texts of the message boxes answered so far.
    std::vector<CString> m_messages;
    // Filters of the file dialogs answered so far, as each showed them.
    std::vector<std::vector<CString>> m_fileFilters;
    // Answers not taken yet.
    size_t Pending() const;

    // Used by the steps: FALSE when nothing waits (the failure function has been told).
    BOOL TakeMessageBox(const CString& strText, int& nAnswer);
    BOOL TakeFileDialog(const CString& strTitle, const std::vector<CString>& filters, CString& strPath,
                        int& nFilterIndex);
    BOOL TakeDialog(const CString& strCaption, std::function<void(CDialog&)>& fn);
    BOOL TakeMenu(std::function<UINT(QMenu&)>& fn);
    BOOL TakeWidgetDialog(const CString& strCaption, std::function<void(QDialog&)>& fn);

private:
    enum class Kind { Box, File, Dialog, Menu, Widget };
    struct Step {
        Kind kind;
        int nAnswer = 0;
        CString strPath;
        std::function<void(CDialog&)> dialog;
        std::function<UINT(QMenu&)> menu;
        std::function<void(QDialog&)> widget;
    };
    BOOL Take(Kind kind, const CString& strWhat, Step& step);
    std::deque<Step> m_steps;
    std::function<void(const CString&)> m_onUnexpected;
    CUiScript* m_pPrevious;
};
