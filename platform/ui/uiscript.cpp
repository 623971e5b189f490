/*
 * Holds a queue of prepared answers and hands them to modal steps in the order they were added.
 * The Answer, Run and Choose calls append a Step of one kind; the Take calls go through Take,
 * which removes the front step when its kind fits. The newest script is the current one, and
 * scripts chain back to the one before.
 */
#include "uiscript.h"

namespace {
CUiScript* g_script = nullptr;
}

CUiScript::CUiScript(std::function<void(const CString&)> onUnexpected)
    : m_onUnexpected(std::move(onUnexpected)), m_pPrevious(g_script)
{
    g_script = this;
}

// Scripts have to end in reverse order of their creation, as nested locals do, or g_script would
// name the wrong one.
CUiScript::~CUiScript() { g_script = m_pPrevious; }

CUiScript* CUiScript::GetCurrent() { return g_script; }

void CUiScript::AnswerMessageBox(int nAnswer) { m_steps.push_back({Kind::Box, nAnswer, {}, {}, {}, {}}); }

void CUiScript::AnswerFileDialog(const CString& strPath, int nFilterIndex)
{
    // nAnswer carries the filter index for this kind.
    m_steps.push_back({Kind::File, nFilterIndex, strPath, {}, {}, {}});
}

void CUiScript::RunDialog(std::function<void(CDialog&)> fn) { m_steps.push_back({Kind::Dialog, 0, {}, std::move(fn), {}, {}}); }

void CUiScript::ChooseMenu(std::function<UINT(QMenu&)> fn) { m_steps.push_back({Kind::Menu, 0, {}, {}, std::move(fn), {}}); }

void CUiScript::RunWidgetDialog(std::function<void(QDialog&)> fn)
{
    m_steps.push_back({Kind::Widget, 0, {}, {}, {}, std::move(fn)});
}

size_t CUiScript::Pending() const { return m_steps.size(); }

// Just the front step counts: a file dialog answer waiting in front of a message box answer makes
// a message box fail and stays in the queue.
BOOL CUiScript::Take(Kind kind, const CString& strWhat, Step& step)
{
    if (m_steps.empty() || m_steps.front().kind != kind) {
        if (m_onUnexpected)
            m_onUnexpected(strWhat);
        return FALSE;
    }
    step = std::move(m_steps.front());
    m_steps.pop_front();
    return TRUE;
}

BOOL CUiScript::TakeMessageBox(const CString& strText, int& nAnswer)
{
    Step s;
    if (!Take(Kind::Box, CString(u"message box: ") + strText, s))
        return FALSE;
    // Recorded after Take succeeds, so an unanswered box leaves no text here.
    m_messages.push_back(strText);
    nAnswer = s.nAnswer;
    return TRUE;
}

BOOL CUiScript::TakeFileDialog(const CString& strTitle, const std::vector<CString>& filters, CString& strPath,
                               int& nFilterIndex)
{
    Step s;
    if (!Take(Kind::File, CString(u"file dialog: ") + strTitle, s))
        return FALSE;
    m_fileFilters.push_back(filters);
    strPath = s.strPath;
    nFilterIndex = s.nAnswer;
    return TRUE;
}

BOOL CUiScript::TakeDialog(const CString& strCaption, std::function<void(CDialog&)>& fn)
{
    Step s;
    if (!Take(Kind::Dialog, CString(u"dialog: ") + strCaption, s))
        return FALSE;
    fn = std::move(s.dialog);
    return TRUE;
}

BOOL CUiScript::TakeWidgetDialog(const CString& strCaption, std::function<void(QDialog&)>& fn)
{
    Step s;
    if (!Take(Kind::Widget, CString(u"dialog: ") + strCaption, s))
        return FALSE;
    fn = std::move(s.widget);
    return TRUE;
}

BOOL CUiScript::TakeMenu(std::function<UINT(QMenu&)>& fn)
{
    Step s;
    if (!Take(Kind::Menu, CString(u"pop-up menu"), s))
        return FALSE;
    fn = std::move(s.menu);
    return TRUE;
}
