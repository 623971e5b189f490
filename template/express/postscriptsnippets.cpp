#include "express/postscriptsnippets.h"

#include "archive.h"

#include <memory>

PostScriptSnippet::PostScriptSnippet(const CString& strName, const CString& strDescription,
                                     const CString& strPageText, const CString& strJobText,
                                     const CString& strSetText)
    : m_strName(strName),
      m_strDescription(strDescription),
      m_strPageText(strPageText),
      m_strJobText(strJobText),
      m_strSetText(strSetText)
{
}

namespace {

const char16_t kGenericSet[] =
    u"currentpagedevice /Staple known\r\n"
    u"{\r\n"
    u"/old_staple currentpagedevice /Staple get def\r\n"
    u" old_staple 3 eq old_staple 2 eq or\r\n"
    u"{\r\n"
    u"\tgsave\r\n"
    u"\t    << /Staple 0 /Collate false >> setpagedevice\r\n"
    u"\t    << /Staple old_staple /Collate true >> setpagedevice\r\n"
    u"\t    grestore\r\n"
    u"} if\r\n"
    u"} if\r\n"
    u"currentpagedevice /Bind known\r\n"
    u"{\r\n"
    u"  /old_bind currentpagedevice /Bind get def\r\n"
    u"\t    old_bind 3 eq old_bind 2 eq or\r\n"
    u"  {\r\n"
    u"\t    gsave\r\n"
    u"\t        << /Bind 0 /Collate false >> setpagedevice\r\n"
    u"\t        << /Bind old_bind /Collate true >> setpagedevice\r\n"
    u"\t        grestore\r\n"
    u"  } if\r\n"
    u"} if\r\n";

const char16_t kHeidelbergSet[] =
    u"true [] { /110pProcs /ProcSet findresource } stopped { pop pop pop pop }\r\n"
    u"{ dup /setchapters known { /setchapters get exec } { pop } ifelse } ifelse\r\n";

const char16_t kPrismaDescription[] =
    u"This option is designed to work with the Oc\u00e9 VarioPrint 2000/4000/6000 series and the Oc\u00e9 "
    u"CS665/CS655 with a PRISMAsync controller.";

const char16_t kPrismaSet[] =
    u"currentpagedevice /Collate known\r\n"
    u"{\r\n"
    u"gsave\r\n"
    u"<< /Collate false >> setpagedevice\r\n"
    u"<< /Collate true >> setpagedevice\r\n"
    u"grestore\r\n"
    u"}if\r\n";

const char16_t kEfiJob[] = u"userdict /XJXStartSet known { XJXStartSet } if";

const char16_t kEfiSet[] =
    u"userdict /XJXEndSet known { XJXEndSet } if\r\n"
    u"userdict /XJXStartSet known { XJXStartSet } if\r\n";

}  // namespace

PostScriptSnippetList::PostScriptSnippetList()
{
    const CString e;
    Add(new PostScriptSnippet(u"Embed nothing", e, e, e, e));
    Add(new PostScriptSnippet(u"Generic subset finishing", e, e, e, kGenericSet));
    Add(new PostScriptSnippet(u"Heidelberg subset finishing", e, e, e, kHeidelbergSet));
    Add(new PostScriptSnippet(u"Oc\u00e9 PRISMAsync subset finishing", kPrismaDescription, e, e, kPrismaSet));
    Add(new PostScriptSnippet(u"EFI subset finishing", kPrismaDescription, e, kEfiJob, kEfiSet));
}

PostScriptSnippetList::~PostScriptSnippetList()
{
    for (INT_PTR i = 0; i < m_arSnippets.GetSize(); ++i)
        delete m_arSnippets[i];
    m_arSnippets.RemoveAll();
}

PostScriptSnippet* PostScriptSnippetList::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arSnippets.GetAt(nIndex) : nullptr;
}

void PostScriptSnippetList::Add(PostScriptSnippet* pSnippet)
{
    if (pSnippet)
        m_arSnippets.Add(pSnippet);
}

void PostScriptSnippetList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int nAdded = GetCount() > nBuiltinCount ? GetCount() - nBuiltinCount : 0;
        ar << static_cast<LONG>(1) << static_cast<LONG>(nAdded);
        for (int i = GetCount() - nAdded; i < GetCount(); ++i) {
            const PostScriptSnippet* p = m_arSnippets[i];
            ar << static_cast<LONG>(1) << p->m_strName << p->m_strDescription << p->m_strPageText << p->m_strJobText
               << p->m_strSetText;
        }
        return;
    }
    LONG nIgnored = 0, nCount = 0;
    ar >> nIgnored >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative snippet count");
    // An entry is an int and five texts of at least one byte each.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 9);
    while (GetCount() > nBuiltinCount) {
        delete m_arSnippets[GetCount() - 1];
        m_arSnippets.RemoveAt(GetCount() - 1);
    }
    for (LONG i = 0; i < nCount; ++i) {
        auto p = std::make_unique<PostScriptSnippet>();
        ar >> nIgnored >> p->m_strName >> p->m_strDescription >> p->m_strPageText >> p->m_strJobText
            >> p->m_strSetText;
        Add(p.release());
    }
}
