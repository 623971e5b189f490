#pragma once
// The PostScript snippet sets a template offers for printing: five built-in sets, then the
// sets a user adds; only the added ones are stored.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class PostScriptSnippet : public CObject {
public:
    PostScriptSnippet() = default;
    PostScriptSnippet(const CString& strName, const CString& strDescription, const CString& strPageText,
                      const CString& strJobText, const CString& strSetText);

    CString m_strName;
    CString m_strDescription;
    CString m_strPageText;  // "Start of Page"
    CString m_strJobText;   // "Start of Job"
    CString m_strSetText;   // "Start of Sets"
};

using CSnippetPtrArray = CTypedPtrArray<CPtrArray, PostScriptSnippet*>;

class PostScriptSnippetList : public CObject {
public:
    enum { nBuiltinCount = 5 };

    PostScriptSnippetList();
    ~PostScriptSnippetList() override;
    PostScriptSnippetList(const PostScriptSnippetList&) = delete;
    PostScriptSnippetList& operator=(const PostScriptSnippetList&) = delete;

    // Int 1, the number of added sets, then each added set as int 1 and its five texts.
    // Reading replaces the added sets by those read, after the built-in ones.
    void Serialize(CArchive& ar) override;

    int GetCount() const { return static_cast<int>(m_arSnippets.GetSize()); }
    // Null outside 0 to count - 1.
    PostScriptSnippet* GetAt(int nIndex) const;
    // Takes over the set and appends it.
    void Add(PostScriptSnippet* pSnippet);

    CSnippetPtrArray m_arSnippets;  // owned
};
