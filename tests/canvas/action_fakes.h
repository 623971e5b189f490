#pragma once
// Fakes for the action tests: a journal of what ran, a step action that writes to it, a page
// that holds a history, and a main frame status bar.
#include "action/foaction.h"
#include "action/foactionhistory.h"
#include "action/foactionhooks.h"
#include "action/foactiontypes.h"
#include "cstring.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

// What ran, in order: "n" for step n, "-n" for its inverse; which steps are alive.
struct Journal {
    std::vector<std::string> log;
    std::set<int> failing;     // ids whose Execute fails
    std::set<int> noInverse;   // ids whose MakeUndoAction gives null
    std::set<int> deleted;     // ids of deleted step objects (originals and copies alike)
    int live = 0;

    std::string Log() const
    {
        std::string s;
        for (const std::string& e : log)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

// One step with an id; its inverse has the negated id and swaps the name and type.
class StepAction : public CFOAction {
public:
    StepAction(Journal& journal, int nID, int nType = FO_ACTION_MOVE_COMP, const char16_t* pszName = u"Move Shape",
               int nUndoType = FO_ACTION_MOVE_COMP, const char16_t* pszUndoName = u"Move Shape")
        : CFOAction(nullptr), m_journal(journal), m_nID(nID), m_nType(nType), m_nUndoType(nUndoType),
          m_strName(pszName), m_strUndoName(pszUndoName)
    {
        m_journal.live++;
    }
    ~StepAction() override
    {
        m_journal.live--;
        m_journal.deleted.insert(m_nID);
    }

    int GetActionType() const override { return m_nType; }
    BOOL Execute() override
    {
        if (m_journal.failing.count(m_nID))
            return FALSE;
        m_journal.log.push_back(std::to_string(m_nID));
        SetUpdateRect(m_rcTouched);
        return TRUE;
    }
    CFOBaseAction* MakeUndoAction() override
    {
        if (m_journal.noInverse.count(m_nID))
            return nullptr;
        return Copy(-m_nID, m_nUndoType, m_strUndoName, m_nType, m_strName);
    }
    CFOBaseAction* MakeRedoAction() override { return Copy(m_nID, m_nType, m_strName, m_nUndoType, m_strUndoName); }
    void GetActionName(CString& strName) const override { strName = m_strName; }
    CRect GetUpdateRect() const override { return m_rcTouched; }

    void Disable() { m_bEnabled = FALSE; }
    void SetTouched(const CRect& rc) { m_rcTouched = rc; }
    int GetID() const { return m_nID; }

private:
    StepAction* Copy(int nID, int nType, const CString& strName, int nUndoType, const CString& strUndoName) const
    {
        auto* p = new StepAction(m_journal, nID, nType, u"", nUndoType, u"");
        p->m_strName = strName;
        p->m_strUndoName = strUndoName;
        p->m_rcTouched = m_rcTouched;
        return p;
    }

    Journal& m_journal;
    int m_nID;
    int m_nType;
    int m_nUndoType;
    CString m_strName;
    CString m_strUndoName;
    CRect m_rcTouched;
};

// What a canvas saw: the type number and the name of each action it was told about.
struct Notice {
    int nType;
    std::string strName;
    bool operator==(const Notice&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Notice& n)
{
    return os << "{" << n.nType << ", " << n.strName << "}";
}

// A page: holds the history and passes notifications to its canvas.
class FakePage : public FOActionHistoryHost {
public:
    FakePage() { history.SetHost(this); }
    ~FakePage() override { history.ClearActionHistory(); }

    void OnHistoryChanged() override { nChanges++; }
    void UpdateAllObservers(LPARAM lParam) override
    {
        CFOBaseAction* pAction = FOActionFromParam(lParam);
        ASSERT_NE(pAction, nullptr);
        CString strName;
        pAction->GetActionName(strName);
        notices.push_back({pAction->GetActionType(), strName.ToUtf8()});
    }

    ActionHistory history;
    std::vector<Notice> notices;
    int nChanges = 0;
};

// The main frame's status bar; installed for as long as it lives.
class FakeFrame : public FOMainFrameStatus {
public:
    FakeFrame() : m_pPrevious(FOSetMainFrameStatus(this)) {}
    ~FakeFrame() override { FOSetMainFrameStatus(m_pPrevious); }
    void SetMessageText(const CString& strText) override { texts.push_back(strText.ToUtf8()); }

    std::vector<std::string> texts;

private:
    FOMainFrameStatus* m_pPrevious;
};
