#pragma once
// The questions of a program's exit and Close All with two documents open, the active one and
// another: which of them are modified, the answer given to every question, and what follows.
#include "file_identity.h"
#include "uitypes.h"

#include <string>
#include <vector>

struct CloseQuestionsCase {
    bool bActiveModified;
    bool bOtherModified;
    int nAnswer;  // IDYES, IDNO or IDCANCEL
    std::vector<std::string> asked;  // "active", "other", in the order asked
    std::vector<std::string> saved;
    bool bClosed;  // every document closed (on exit: the program ended)
};

inline const std::vector<CloseQuestionsCase>& CloseQuestionsCases()
{
    constexpr int kYes = IDYES, kNo = IDNO, kCancel = IDCANCEL;
    static const std::vector<CloseQuestionsCase> cases{
        {true, false, kYes, {"active"}, {"active"}, true},
        {true, false, kNo, {"active"}, {}, true},
        {true, false, kCancel, {"active"}, {}, false},
        {false, true, kYes, {"other"}, {"other"}, true},
        {false, true, kNo, {"other"}, {}, true},
        {false, true, kCancel, {"other"}, {}, false},
        {true, true, kYes, {"active", "other"}, {"active", "other"}, true},
        {true, true, kNo, {"active", "other"}, {}, true},
        {true, true, kCancel, {"active"}, {}, false},
    };
    return cases;
}

