/*
 * Keeps dialog values by integer key and runs each property dialog through a function installed
 * for its kind. A command fills the values and their initial copies, calls FORunPropDialog, then
 * reads the values back and asks GetChangedKeys what differs. The runners sit in one table shared
 * by the whole program, so installing one affects every later run of that kind.
 */
#include "fopropdialogrunner.h"
#include "afxjoints.h"

#include "uitypes.h"

#include <map>

void FOPropDialogValues::Set(int nKey, const FOPPropertyValue& value)
{
    // The search is linear and a replaced value keeps its place: after setting keys 5, 9 and 5
    // again, key 5 is still at index 0 and GetCount is 2.
    for (auto& item : m_items) {
        if (item.first == nKey) {
            item.second = value;
            return;
        }
    }
    m_items.emplace_back(nKey, value);
}

void FOPropDialogValues::SetBool(int nKey, BOOL b)
{
    FOPPropertyValue v;
    v.SetBool(b);
    Set(nKey, v);
}

void FOPropDialogValues::SetInt(int nKey, int n)
{
    FOPPropertyValue v;
    v.SetInt(n);
    Set(nKey, v);
}

void FOPropDialogValues::SetFloat(int nKey, float f)
{
    FOPPropertyValue v;
    v.SetFloat(f);
    Set(nKey, v);
}

void FOPropDialogValues::SetDouble(int nKey, double d)
{
    FOPPropertyValue v;
    v.SetDouble(d);
    Set(nKey, v);
}

void FOPropDialogValues::SetString(int nKey, const CString& s)
{
    FOPPropertyValue v;
    v.SetString(s);
    Set(nKey, v);
}

void FOPropDialogValues::SetColor(int nKey, COLORREF cr)
{
    FOPPropertyValue v;
    v.SetColor(cr);
    Set(nKey, v);
}

void FOPropDialogValues::Remove(int nKey)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->first == nKey) {
            // Set keeps one entry per key, so the first match is the only one. Erasing invalidates
            // the iterator, hence the immediate return. Setting the key again later puts it at the
            // end.
            m_items.erase(it);
            return;
        }
    }
}

const FOPPropertyValue* FOPropDialogValues::Find(int nKey) const
{
    for (const auto& item : m_items)
        if (item.first == nKey)
            return &item.second;
    return nullptr;
}

BOOL FOPropDialogValues::GetBool(int nKey, BOOL bDefault) const
{
    const FOPPropertyValue* p = Find(nKey);
    BOOL b = bDefault;
    // Returning the default itself means that a failed conversion cannot hand back a half-written
    // b. The other typed getters follow the same pattern.
    if (p == nullptr || !p->GetAsBool(b))
        return bDefault;
    return b;
}

int FOPropDialogValues::GetInt(int nKey, int nDefault) const
{
    const FOPPropertyValue* p = Find(nKey);
    int n = nDefault;
    if (p == nullptr || !p->GetAsInt(n))
        return nDefault;
    return n;
}

float FOPropDialogValues::GetFloat(int nKey, float fDefault) const
{
    const FOPPropertyValue* p = Find(nKey);
    float f = fDefault;
    if (p == nullptr || !p->GetAsFloat(f))
        return fDefault;
    return f;
}

double FOPropDialogValues::GetDouble(int nKey, double dDefault) const
{
    const FOPPropertyValue* p = Find(nKey);
    double d = dDefault;
    if (p == nullptr || !p->GetAsDouble(d))
        return dDefault;
    return d;
}

CString FOPropDialogValues::GetString(int nKey, const CString& strDefault) const
{
    const FOPPropertyValue* p = Find(nKey);
    CString s;
    if (p == nullptr || !p->GetAsString(s))
        return strDefault;
    return s;
}

COLORREF FOPropDialogValues::GetColor(int nKey, COLORREF crDefault) const
{
    const FOPPropertyValue* p = Find(nKey);
    COLORREF cr = crDefault;
    if (p == nullptr || !p->GetAsColor(cr))
        return crDefault;
    return cr;
}

std::vector<int> FOPropDialogRun::GetChangedKeys() const
{
    std::vector<int> keys;
    for (int i = 0; i < values.GetCount(); ++i) {
        const FOPPropertyValue* pInit = initial.Find(values.GetKeyAt(i));
        // With values 1=5, 2=7, 3=9 and initial copies 1=5, 2=8 the answer is 2 and 3. A key found
        // only among the initial copies is not reported.
        if (pInit == nullptr || !values.GetValueAt(i).IsEqual(*pInit))
            keys.push_back(values.GetKeyAt(i));
    }
    return keys;
}

namespace {

std::map<int, FOPropDialogRunner>& PropDialogRunners()
{
    // Built on the first call, so a runner installed during another file's static initialisation
    // already finds the map.
    static std::map<int, FOPropDialogRunner> runners;
    return runners;
}
AFX_JOINT_KEYS("FOSetPropDialogRunner", [](long long n) { return !PropDialogRunners().count(static_cast<int>(n)); }, FO_PROPDLG_LINE, FO_PROPDLG_TEXT, FO_PROPDLG_EXTLINE, FO_PROPDLG_CELLBORDER, FO_PROPDLG_PAGENUMBER, FO_PROPDLG_GRID, FO_PROPDLG_WORDART, FO_PROPDLG_FILL, FO_PROPDLG_SHADOW, FO_PROPDLG_POSITION, FO_PROPDLG_LAYER, FO_PROPDLG_LAYERLIST, FO_PROPDLG_TABCONTROL, FO_PROPDLG_COMPLIST, FO_PROPDLG_BULLETS, FO_PROPDLG_PROTECTION);

} // namespace

FOPropDialogRunner FOSetPropDialogRunner(int nKind, FOPropDialogRunner pfnRunner)
{
    auto& runners = PropDialogRunners();
    FOPropDialogRunner pfnOld = nullptr;
    auto it = runners.find(nKind);
    if (it != runners.end()) {
        pfnOld = it->second;
        runners.erase(it);
    }
    // A null runner leaves the kind erased, so the map holds no null entries. The returned old
    // runner lets a caller put it back afterwards.
    if (pfnRunner != nullptr)
        runners[nKind] = pfnRunner;
    return pfnOld;
}

FOPropDialogRunner FOGetPropDialogRunner(int nKind)
{
    auto& runners = PropDialogRunners();
    auto it = runners.find(nKind);
    return it == runners.end() ? nullptr : it->second;
}

int FORunPropDialog(int nKind, FOPropDialogRun& run)
{
    FOPropDialogRunner pfn = FOGetPropDialogRunner(nKind);
    if (pfn == nullptr) {
        run.nResult = IDCANCEL;
        return IDCANCEL;
    }
    // Cleared before the call so that a run object used twice does not carry over the flag of its
    // first run.
    run.bChanged = FALSE;
    run.nResult = pfn(run);
    // A dialog that ended with anything but IDOK counts as unchanged, even if its runner set the
    // flag.
    if (run.nResult != IDOK)
        run.bChanged = FALSE;
    return run.nResult;
}
