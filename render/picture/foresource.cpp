#include "picture/foresource.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// Type and name in one text: a pair of CStrings would compare through their pointer conversion.
using Key = CString;

std::map<Key, std::shared_ptr<const std::vector<BYTE>>>& Table()
{
    static std::map<Key, std::shared_ptr<const std::vector<BYTE>>> table;
    return table;
}

Key MakeKey(LPCTSTR lpszType, LPCTSTR lpszName)
{
    CString type(lpszType ? lpszType : u""), name(lpszName ? lpszName : u"");
    type.MakeUpper();
    name.MakeUpper();
    return type + u'\u0001' + name;
}

}  // namespace

CString FOResourceName(UINT nID)
{
    CString s;
    s.Format(u"#%u", nID);
    return s;
}

void FORegisterResource(LPCTSTR lpszType, LPCTSTR lpszName, const void* pData, std::size_t nSize)
{
    const BYTE* p = static_cast<const BYTE*>(pData);
    Table()[MakeKey(lpszType, lpszName)] =
        std::make_shared<const std::vector<BYTE>>(p, p + (p ? nSize : 0));
}

void FORegisterResource(LPCTSTR lpszType, UINT nID, const void* pData, std::size_t nSize)
{
    FORegisterResource(lpszType, FOResourceName(nID), pData, nSize);
}

void FOUnregisterResource(LPCTSTR lpszType, LPCTSTR lpszName) { Table().erase(MakeKey(lpszType, lpszName)); }

BOOL FOFindResource(LPCTSTR lpszType, LPCTSTR lpszName, const BYTE*& pData, std::size_t& nSize)
{
    const auto it = Table().find(MakeKey(lpszType, lpszName));
    if (it == Table().end() || it->second->empty())
        return FALSE;
    pData = it->second->data();
    nSize = it->second->size();
    return TRUE;
}

BOOL FOFindResource(LPCTSTR lpszType, UINT nID, const BYTE*& pData, std::size_t& nSize)
{
    return FOFindResource(lpszType, FOResourceName(nID), pData, nSize);
}
