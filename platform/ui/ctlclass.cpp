// The registry of named control classes.
#include "ctlclass.h"

#include "controls.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// What a registered name stands for. strBase is kept lower-cased and is "edit", "listbox",
// "combobox" or empty, which lets AfxNewControlOfClass compare it exactly.
struct CtlClassEntry {
    CString strBase;
    UINT nStyle = 0;
};

std::mutex& CtlClassMutex()
{
    static std::mutex m;
    return m;
}

std::map<std::u16string, CtlClassEntry>& CtlClasses()
{
    // Built on the first call, so a registration made from another file's static initialiser finds
    // the map ready.
    static std::map<std::u16string, CtlClassEntry> classes;
    return classes;
}

}  // namespace

BOOL AfxRegisterControlClass(LPCTSTR lpszName, LPCTSTR lpszBaseClass, UINT nClassStyle)
{
    if (!lpszName || !*lpszName)
        return FALSE;
    CString strBase(lpszBaseClass ? lpszBaseClass : u"");
    strBase.MakeLower();
    if (!strBase.IsEmpty() && strBase != u"edit" && strBase != u"listbox" && strBase != u"combobox")
        return FALSE;
    std::lock_guard lock(CtlClassMutex());
    // emplace leaves an existing entry alone: a second registration of a name answers FALSE and
    // the first base and style stay. The name keeps its case, so "MyEdit" and "myedit" are two
    // classes.
    return CtlClasses().emplace(std::u16string(lpszName), CtlClassEntry{strBase, nClassStyle}).second;
}

BOOL AfxIsControlClassRegistered(LPCTSTR lpszName) { return AfxGetControlClassInfo(lpszName, nullptr, nullptr); }

BOOL AfxGetControlClassInfo(LPCTSTR lpszName, CString* pBaseClass, UINT* pClassStyle)
{
    if (!lpszName)
        return FALSE;
    std::lock_guard lock(CtlClassMutex());
    auto it = CtlClasses().find(std::u16string(lpszName));
    if (it == CtlClasses().end())
        return FALSE;
    if (pBaseClass)
        *pBaseClass = it->second.strBase;
    if (pClassStyle)
        *pClassStyle = it->second.nStyle;
    return TRUE;
}

CWnd* AfxNewControlOfClass(LPCTSTR lpszName)
{
    CString strBase;
    if (!AfxGetControlClassInfo(lpszName, &strBase, nullptr))
        return nullptr;
    if (strBase == u"edit")
        return new CEdit;
    if (strBase == u"listbox")
        return new CListBox;
    if (strBase == u"combobox")
        return new CComboBox;
    // Registration lets no other base through, so it is empty here.
    return new CWnd;
}
