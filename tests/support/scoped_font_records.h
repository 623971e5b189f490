#pragma once
// Font records a test adds to the process-wide list leave it with the test: every record whose
// face name the predicate takes is removed and deleted on every exit path.
#include "controls/fofontcombobox.h"
#include "support/foglobals.h"

#include <functional>
#include <utility>

class ScopedFontRecords {
public:
    explicit ScopedFontRecords(std::function<bool(const CString&)> isOwn) : m_isOwn(std::move(isOwn)) {}
    ScopedFontRecords(const ScopedFontRecords&) = delete;
    ScopedFontRecords& operator=(const ScopedFontRecords&) = delete;
    ~ScopedFontRecords()
    {
        CObList* pList = FOGetGlobalResources().GetFontRecordList();
        for (POSITION pos = pList->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* p = dynamic_cast<CFOFontRecord*>(pList->GetNext(pos));
            if (p && m_isOwn(p->m_strFaceName)) {
                pList->RemoveAt(at);
                delete p;
            }
        }
    }

private:
    std::function<bool(const CString&)> m_isOwn;
};
