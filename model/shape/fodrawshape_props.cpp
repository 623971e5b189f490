/*
 * Keeps a shape's properties as a list of reference-counted objects interned in the property
 * registry, and reads and writes single values by numeric id. A read asks the listed objects
 * first, then the built-in table and the default style for ids below 2000, then the shape's own
 * custom values. Because an interned object may serve several shapes, a value write clones the
 * holder, changes the clone, interns it and swaps it into the same place. If no object holds the
 * id, one is made only when the value differs from the default. Swaps end in OnPropertyChanged,
 * which rebuilds the areas and tells the view; cached pens, brushes and fonts have to be dropped
 * when their properties change.
 */
#include "shape/fodrawshape.h"

#include "coll.h"
#include "geometry/foarea.h"
#include "property/fodefstyle.h"
#include "property/foregistry.h"
#include "property/fostdprops.h"
#include "proxy/visualproxy.h"
#include "support/foglobals.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <typeinfo>

namespace {

// Goes to the message box hook as its flags when AddUserProp refuses an id.
constexpr UINT kMbIconInformation = 0x40;
constexpr UINT kIdsPropertyIdUsed = 28586;

// The text form of a new random UUID: lower-case hexadecimal groups joined by hyphens.
CString NewUuidString()
{
    // Seeded on the first call only; later calls go on from the engine's state, so one run of
    // draws serves all shapes of the process.
    static std::mt19937_64 engine{std::random_device{}()};
    BYTE b[16];
    for (int i = 0; i < 16; i += 8) {
        // One draw fills eight bytes, low byte first, so two passes (i = 0 and i = 8) fill all
        // sixteen.
        const unsigned long long v = engine();
        for (int j = 0; j < 8; ++j)
            b[i + j] = static_cast<BYTE>((v >> (8 * j)) & 0xFF);
    }
    // A random UUID carries the version digit 4 in the high half of byte 6 and the bits 10 at the
    // top of byte 8. With 0xAB in b[6] and 0xFF in b[8] the results are 0x4B and 0xBF.
    b[6] = static_cast<BYTE>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<BYTE>((b[8] & 0x3F) | 0x80);
    CString s;
    s.Format(u"%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2], b[3], b[4],
             b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return s;
}

// Both ends belong to the range: In(n, 1400, 1405) accepts six ids.
bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

template <std::size_t N>
bool OneOf(int n, const int (&ids)[N])
{
    return std::find(std::begin(ids), std::end(ids), n) != std::end(ids);
}

// The kind of the user property that CreateDefaultProperty makes for an id below 2000; -1 for
// the ids it does not make.
int DefaultHolderKind(int n)
{
    static const int kStrings[] = {1002, 1003, 1004, 1110, 1350, 1351, 1352, 1504, 1535, 1541, 1544, 1902, 1904,
                                   1925, 1926, 1933};
    static const int kDoubles[] = {1105, 1106, 1532};
    static const int kInts[] = {1109, 1318, 1332, 1501, 1502, 1506, 1508, 1513, 1701, 1703, 1715, 1716, 1718, 1900};
    static const int kColors[] = {1507, 1512, 1542, 1702, 1705, 1706, 1712, 1713};
    static const int kBools[] = {1331, 1503, 1514, 1531, 1534, 1539, 1540, 1543, 1609, 1704, 1711, 1714, 1719, 1733,
                                 1734};
    if (OneOf(n, kStrings))
        return FOP_KIND_STRING;
    if (OneOf(n, kDoubles))
        return FOP_KIND_DOUBLE;
    if (OneOf(n, kInts) || In(n, 1400, 1405) || In(n, 1707, 1710) || In(n, 1720, 1724) || In(n, 1935, 1937))
        return FOP_KIND_INT;
    if (n == 1505)
        return FOP_KIND_FLOAT;
    if (OneOf(n, kColors))
        return FOP_KIND_COLOR;
    if (OneOf(n, kBools) || In(n, 1300, 1317) || In(n, 1509, 1511))
        return FOP_KIND_BOOL;
    // With -1, CreateDefaultProperty tries NewStandardHolder next and then the custom values.
    return -1;
}

// Equal to each other as the property registry compares them, user values of one kind too.
bool SameHeldValues(const CFOBaseProperties* a, const CFOBaseProperties* b)
{
    // Asked from both sides, so a match that only one of the two objects sees does not count.
    if (!a->IsEqual(b) || !b->IsEqual(a))
        return false;
    const auto* ua = dynamic_cast<const CFOUserProperties*>(a);
    const auto* ub = dynamic_cast<const CFOUserProperties*>(b);
    // IsEqual alone does not settle the kind for two user properties, so it is compared as well.
    // If either object is of another class, the equality found above decides.
    return !ua || !ub || ua->GetValue().m_nKind == ub->GetValue().m_nKind;
}

// The value's member of the kind, under that kind.
FOPPropertyValue ValueOfKind(const FOPPropertyValue& value, int nKind)
{
    // Copies the field that belongs to nKind as it stands, with no conversion. A value whose
    // m_nValue is 5, asked for as FOP_KIND_FLOAT, gives whatever its m_fValue holds.
    FOPPropertyValue v;
    switch (nKind) {
    case FOP_KIND_BOOL: v.SetBool(value.m_bValue); break;
    case FOP_KIND_STRING: v.SetString(value.m_strValue); break;
    case FOP_KIND_INT: v.SetInt(value.m_nValue); break;
    case FOP_KIND_FLOAT: v.SetFloat(value.m_fValue); break;
    case FOP_KIND_DOUBLE: v.SetDouble(value.m_dValue); break;
    case FOP_KIND_DWORD: v.SetDWord(value.m_dwValue); break;
    case FOP_KIND_DATETIME: v.SetDateTime(value.m_dtValue); break;
    case FOP_KIND_COLOR: v.SetColor(value.m_crValue); break;
    default: v.CopyFrom(value); break;
    }
    return v;
}

// The standard property object that holds a property id of its own, or null.
CFOBaseProperties* NewStandardHolder(int nPropId)
{
    // The new object belongs to the caller; CreateDefaultProperty passes it to AddPropertyTake,
    // which deletes it.
    switch (nPropId) {
    case P_ID_FLAT: return new CFOFlatProperties;
    case P_ID_TRANSPARENTVALUE: return new CFOTransparentProperties;
    case P_ID_CURSOR_TYPE: return new CFOCursorProperties;
    case P_ID_TOOPTIP: return new CFOToolTipProperties;
    default: return nullptr;
    }
}

}  // namespace

// --- The property list

CFOBaseProperties* CFODrawShape::InternCopy(const CFOBaseProperties* pProperty)
{
    // The result carries one added reference for the list, given back with Release when the entry
    // leaves it. The argument stays with the caller: several callers pass a stack object or delete
    // theirs right after.
    CFOBaseProperties* p = FOGetPropertyRegistry().FindOrAdd(pProperty);
    if (p)
        p->AddRef();
    return p;
}

void CFODrawShape::ReleaseAllProperties() { m_properties.ReleaseAll<CFOBaseProperties>(); }

BOOL CFODrawShape::AddProperty(CFOBaseProperties* pProperty)
{
    // An object id that is already listed is refused, so this method adds no second entry for one
    // id. Nothing is announced here; SetPropValue calls OnPropertyChanged itself for an object
    // made this way.
    if (!pProperty || FindProperty(pProperty->GetObjectId()))
        return FALSE;
    CFOBaseProperties* p = InternCopy(pProperty);
    if (!p)
        return FALSE;
    // At the end of the list, so objects already there are asked first in a lookup.
    m_properties.Append(p);
    return TRUE;
}

BOOL CFODrawShape::AddPropertyTake(CFOBaseProperties* pProperty)
{
    // The argument is deleted whether or not it was added, because the list holds the interned
    // object. The caller must not use its pointer afterwards.
    const BOOL bAdded = AddProperty(pProperty);
    delete pProperty;
    return bAdded;
}

int CFODrawShape::GetPropertyCount() { return static_cast<int>(m_properties.GetCount()); }

CFOBaseProperties* CFODrawShape::GetPropertyAt(int nIndex)
{
    // Has to come before the cast, which would turn -1 into the largest ULONG.
    if (nIndex < 0)
        return nullptr;
    return static_cast<CFOBaseProperties*>(m_properties.GetObject(static_cast<ULONG>(nIndex)));
}

BOOL CFODrawShape::RemoveProperty(CFOBaseProperties* pProperty)
{
    if (!pProperty)
        return FALSE;
    // A position at or past the count means that the object is not in the list; such an object is
    // neither removed nor released.
    const ULONG nPos = m_properties.GetPos(pProperty);
    if (nPos >= m_properties.GetCount())
        return FALSE;
    m_properties.Remove(nPos);
    // Gives back the list's reference. This comes last, as the object may be gone afterwards.
    pProperty->Release();
    return TRUE;
}

// An unknown id gives a null pointer here, which RemoveProperty answers with FALSE.
BOOL CFODrawShape::RemovePropertyById(int nObjectId) { return RemoveProperty(FindProperty(nObjectId)); }

CFOBaseProperties* CFODrawShape::FindProperty(int nObjectId)
{
    // Searches by object id, and the first match wins. One object can answer several value ids, so
    // use FindPropertyHolding to find the holder of a value.
    for (ULONG i = 0; i < m_properties.GetCount(); ++i) {
        auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i));
        if (p && p->GetObjectId() == nObjectId)
            return p;
    }
    return nullptr;
}

CFOBaseProperties* CFODrawShape::GetCaptionProperties() { return FindProperty(FO_OBJID_CAPTION); }

CFOBaseProperties* CFODrawShape::GetNameProperties() { return FindProperty(FO_OBJID_NAME); }

CFOBaseProperties* CFODrawShape::GetCursorProperties() { return FindProperty(FO_OBJID_CURSOR); }

CFOBaseProperties* CFODrawShape::GetFontworkProperties() { return FindProperty(FO_OBJID_FONTWORK); }

CFOBaseProperties* CFODrawShape::FindPropertyHolding(int nPropId)
{
    // Filled by the lookup and thrown away; only the holder matters here.
    FOPPropertyValue value;
    return LookupPropHolder(value, nPropId);
}

BOOL CFODrawShape::ReplaceProperty(CFOBaseProperties* pProperty)
{
    if (!pProperty)
        return FALSE;
    // Works only for an object id that is already listed. Unlike SetProperty, it leaves the
    // argument to the caller, whatever the result.
    CFOBaseProperties* pPresent = FindProperty(pProperty->GetObjectId());
    if (!pPresent)
        return FALSE;
    // The new reference is taken before the old one is released. If the registry answers with the
    // object already in the list, its count goes up and then down and it survives.
    CFOBaseProperties* pInterned = InternCopy(pProperty);
    if (!pInterned)
        return FALSE;
    m_properties.Replace(pInterned, m_properties.GetPos(pPresent));
    pPresent->Release();
    OnPropertyChanged(pInterned->GetObjectId(), pInterned);
    return TRUE;
}

BOOL CFODrawShape::SetProperty(CFOBaseProperties* pProperty)
{
    // Takes over pProperty: it is deleted on success and on failure alike, unless it is an entry
    // of the list. Callers such as SetPropValueCore therefore pass a fresh clone and do not free
    // it.
    if (!pProperty)
        return FALSE;
    const int nObjectId = pProperty->GetObjectId();
    CFOBaseProperties* pPresent = FindProperty(nObjectId);
    // An object of the list itself is never deleted here.
    const bool bOwned = m_properties.GetPos(pProperty) >= m_properties.GetCount();
    if (!pPresent) {
        if (bOwned)
            delete pProperty;
        return FALSE;
    }
    // Starting from a clone of the listed object keeps the entry's class, even if pProperty is of
    // another class with the same object id.
    CFOBaseProperties* pCopy = pPresent->Clone();
    pCopy->CopyIdAndName(pProperty);
    CFOBaseProperties* pInterned = InternCopy(pCopy);
    delete pCopy;
    if (bOwned)
        delete pProperty;
    // The list has not been touched yet, so the old object stays in force.
    if (!pInterned)
        return FALSE;
    // The new object takes the old one's position, which keeps the order in which LookupPropHolder
    // asks the objects.
    m_properties.Replace(pInterned, m_properties.GetPos(pPresent));
    pPresent->Release();
    OnPropertyChanged(nObjectId, pInterned);
    return TRUE;
}

BOOL CFODrawShape::SetPropertyValues(CFOBaseProperties* pProperty)
{
    if (!pProperty || !FindProperty(pProperty->GetObjectId()))
        return FALSE;
    // SetProperty deletes what it is given, so it gets a clone and the caller keeps its own
    // object.
    return SetProperty(pProperty->Clone());
}

BOOL CFODrawShape::SetOrAddProperty(CFOBaseProperties* pProperty)
{
    if (!pProperty)
        return FALSE;
    if (FindProperty(pProperty->GetObjectId()))
        return SetProperty(pProperty->Clone());
    CFOBaseProperties* pInterned = InternCopy(pProperty);
    if (!pInterned)
        return FALSE;
    // Goes to the front, unlike AddProperty, so the new object is asked before the others for any
    // id it answers. No OnPropertyChanged follows on this path, while the SetProperty branch above
    // does send it.
    m_properties.Insert(pInterned, 0);
    return TRUE;
}

int CFODrawShape::CollectPropIds(FOPIdArray& arIds)
{
    // Ids already in the array are dropped. The return value counts the listed objects, not the
    // ids collected, and the two can differ.
    arIds.RemoveAll();
    for (ULONG i = 0; i < m_properties.GetCount(); ++i)
        if (auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i)))
            p->CollectPropIds(arIds);
    return GetPropertyCount();
}

int CFODrawShape::SetPropertyName(int nObjectId, const CString& strName)
{
    for (ULONG i = 0; i < m_properties.GetCount(); ++i) {
        auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i));
        if (p && p->GetObjectId() == nObjectId)
            p->SetName(strName);
    }
    // The count comes back whether or not an object with the id was found.
    return GetPropertyCount();
}

void CFODrawShape::GetPropName(int nPropId, CString& strName)
{
    // Emptied first because the loop runs only while the name is empty: the first object that
    // gives a name ends it, and with none the caller gets an empty string.
    strName.Empty();
    for (ULONG i = 0; i < m_properties.GetCount() && strName.IsEmpty(); ++i)
        if (auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i)))
            p->GetPropName(nPropId, strName);
}

void CFODrawShape::InternProperties()
{
    for (ULONG i = 0; i < m_properties.GetCount(); ++i) {
        auto* p = static_cast<CFOBaseProperties*>(m_properties.GetObject(i));
        if (!p)
            continue;
        // The registry's object is referenced before the old entry is released, so an entry that
        // is already the interned one keeps its place and its count.
        CFOBaseProperties* pInterned = InternCopy(p);
        m_properties.Replace(pInterned, i);
        p->Release();
    }
}

void CFODrawShape::OnPropertyChanged(int nPropId, CFOBaseProperties* pNew)
{
    // A shape without points has no caption to place yet: its first bounds build its areas. A
    // change made while the areas are rebuilt (a bound value set as its caption is measured) is
    // in the rebuild already.
    if (!m_pFontObject && m_nPointCount > 0 && !m_bAreasBusy) {
        // Clears the flag when UpdateAreas returns or throws; a flag left set would block later
        // rebuilds. A nested change skips this block but still reaches the view below.
        struct Busy {
            bool& b;
            explicit Busy(bool& r) : b(r) { b = true; }
            ~Busy() { b = false; }
        } busy(m_bAreasBusy);
        UpdateAreas();
    }
    // Callers above pass an object id, not the id of the single value that changed. The two agree
    // for a user property.
    if (m_pView)
        m_pView->OnShapePropertyChanged(this, &nPropId, pNew);
}

// --- Values

CFOBaseProperties* CFODrawShape::LookupPropHolder(FOPPropertyValue& value, int nPropId)
{
    // The index lasts between calls and is rebuilt when the list's stamp has moved. It holds plain
    // pointers without references, so a change to the list that left the stamp alone would leave
    // it pointing at released objects.
    FOPropLookup& lookup = m_propLookup;
    if (lookup.m_nStamp != m_properties.GetStamp()) {
        // A user property answers its own id only; other objects are asked in turn.
        lookup.m_user.clear();
        lookup.m_others.clear();
        ULONG i = 0;
        // Walks the blocks directly while i counts positions over all of them, null entries
        // included, so nIndex is the true place in the list.
        for (const FOPContainerBlock* b = m_properties.GetFirstBlock(); b; b = b->m_pNext) {
            for (ULONG k = 0; k < b->m_nCount; ++k, ++i) {
                auto* p = static_cast<CFOBaseProperties*>(b->m_pEntries[k]);
                if (!p)
                    continue;
                // The exact class is compared: an object of a class derived from CFOUserProperties
                // may answer other ids too, so it goes with the others. The -1 stored there is a
                // filler that is not searched.
                if (typeid(*p) != typeid(CFOUserProperties))
                    lookup.m_others.push_back({-1, i, p});
                else if (p->GetObjectId() >= 0)
                    lookup.m_user.push_back({p->GetObjectId(), i, p});
            }
        }
        // Made again after each change while a shape is set up, mostly of a few entries: a
        // stable insertion sort then, which needs no buffer.
        std::vector<FOPropLookup::Entry>& user = lookup.m_user;
        if (user.size() <= 64) {
            for (std::size_t i = 1; i < user.size(); ++i) {
                const FOPropLookup::Entry e = user[i];
                std::size_t j = i;
                // The strict comparison keeps entries of equal id in list order. Ids 1504, 1002,
                // 1504 become 1002, 1504, 1504 with the earlier 1504 still first.
                for (; j > 0 && user[j - 1].nPropId > e.nPropId; --j)
                    user[j] = user[j - 1];
                user[j] = e;
            }
        } else {
            std::stable_sort(user.begin(), user.end(), [](const FOPropLookup::Entry& a, const FOPropLookup::Entry& b) {
                return a.nPropId < b.nPropId;
            });
        }
        // Of several entries with one id the first stays, which is the earliest in the list, just
        // as a walk from the front would find it. This is why both sorts must be stable.
        lookup.m_user.erase(std::unique(lookup.m_user.begin(), lookup.m_user.end(),
                                        [](const FOPropLookup::Entry& a, const FOPropLookup::Entry& b) {
                                            return a.nPropId == b.nPropId;
                                        }),
                            lookup.m_user.end());
        lookup.m_nStamp = m_properties.GetStamp();
    }
    const auto it = std::lower_bound(lookup.m_user.begin(), lookup.m_user.end(), nPropId,
                                     [](const FOPropLookup::Entry& e, int n) { return e.nPropId < n; });
    const bool bUser = it != lookup.m_user.end() && it->nPropId == nPropId;
    // Without a user property for the id the limit is the largest ULONG, so the loop below asks
    // all the other objects.
    const ULONG nUserIndex = bUser ? it->nIndex : ~ULONG(0);
    // Gives the answer of a front-to-back walk. With the user property at index 3 and others at 1
    // and 5, the one at 1 is asked, the one at 5 ends the loop, and the user property then
    // answers.
    for (const FOPropLookup::Entry& e : lookup.m_others) {
        if (e.nIndex > nUserIndex)
            break;
        if (e.pProperty->GetPropValue(value, nPropId))
            return e.pProperty;
    }
    if (bUser && it->pProperty->GetPropValue(value, nPropId))
        return it->pProperty;
    return nullptr;
}

BOOL CFODrawShape::FindPropValue(FOPPropertyValue& value, int nPropId)
{
    return LookupPropHolder(value, nPropId) ? TRUE : FALSE;
}

BOOL CFODrawShape::GetPropValue(FOPPropertyValue& value, int nPropId)
{
    // A default is handed out without being stored, so the list stays as it was after a read.
    if (FindPropValue(value, nPropId))
        return TRUE;
    return GetDefaultPropValue(value, nPropId);
}

void CFODrawShape::InitCustomValues()
{
    // Clearing first means that a second call does not double the records.
    m_customValues.clear();
    auto add = [this](int nId, const FOPPropertyValue& value) { m_customValues.push_back(FOPCustomValue{nId, value}); };
    FOPPropertyValue v;
    v.SetInt(-1);
    add(9130, v);
    add(9131, v);
    // Drawn anew each time the table is filled, so shapes get different values for this id.
    // GetPropShapeKey reads it.
    v.SetString(NewUuidString());
    add(9132, v);
    v.SetString(CString());
    add(9210, v);
    v.SetBool(FALSE);
    add(9120, v);
    add(9125, v);
    add(9140, v);
}

namespace {

// The built-in default of an id below 2000; false for an id the table does not hold.
bool TableDefault(int n, FOPPropertyValue& value)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    static const int kStrings[] = {1002, 1003, 1004, 1110, 1350, 1351, 1352, 1535, 1541, 1544, 1902, 1904, 1925,
                                   1926, 1933};
    static const int kZeroInts[] = {1109, 1318, 1400, 1401, 1513, 1703, 1718, 1720, 1721,
                                    1723, 1724, 1900, 1901, 1936, 1937};
    // The ranges tested below leave out 1308 to 1311, where the answers differ from id to id: 1310
    // is listed here as FALSE, while 1309 and 1311 are in kTrue.
    static const int kFalse[] = {1310, 1510, 1511, 1531, 1534, 1540, 1543, 1700, 1733};
    static const int kTrue[] = {1309, 1311, 1317, 1331, 1503, 1539, 1609, 1714, 1719, 1734};
    if (OneOf(n, kStrings)) {
        value.SetString(CString());
    } else if (n == P_ID_TOOPTIP) {
        value.SetString(res.m_strToolTipDefault);
    } else if (n == P_ID_EXT_MINVALUE) {
        value.SetDouble(0.0);
    } else if (n == P_ID_EXT_MAXVALUE) {
        value.SetDouble(100.0);
    } else if (n == P_ID_GAUGE_STEP_VALUE) {
        value.SetDouble(1.0);
    } else if (OneOf(n, kZeroInts)) {
        value.SetInt(0);
    } else if (OneOf(n, kFalse) || In(n, 1300, 1307) || In(n, 1312, 1316)) {
        value.SetBool(FALSE);
    } else if (n == P_ID_EXPANDEDITCENTER) {
        value.SetBool(res.m_bExpandEditCenter);
    } else if (OneOf(n, kTrue)) {
        value.SetBool(TRUE);
    } else if (n == P_ID_LABEL_POSITION) {
        value.SetInt(2);
    } else if (n == 1402 || n == 1403) {
        value.SetInt(5);
    } else if (n == 1404 || n == 1405) {
        value.SetInt(6);
    } else if (n == P_ID_TEXT_HORZ || n == P_ID_TEXT_VERT) {
        value.SetInt(1);
    } else if (n == P_ID_SHADOW_OFFSETX || n == P_ID_SHADOW_OFFSETY) {
        value.SetInt(4);
    } else if (n == P_ID_SHADOW_BRUSHHATCH || n == P_ID_BRUSHHATCH) {
        value.SetInt(3);
    } else if (n == P_ID_TRANSPARENTVALUE) {
        value.SetInt(255);
    } else if (n == P_ID_GRADIENT_BORDER) {
        value.SetInt(20);
    } else if (n == P_ID_GAUGE_INDICATOR_ORIGIN) {
        value.SetInt(-1);
    } else if (n == P_ID_FONT_COLOR || n == P_ID_BULLET_COLOR || n == P_ID_SHADOW_PATTERN_COLOR) {
        value.SetColor(0);
    } else if (n == P_ID_BLINK_COLOR) {
        value.SetColor(255);
    } else {
        // The value is untouched, and GetDefaultPropValue goes on to StyleDefault.
        return false;
    }
    return true;
}

// The defaults that follow the default style while the style-defaults option is on.
bool StyleDefault(CFODrawShape* pShape, int n, FOPPropertyValue& value)
{
    const FOGlobalResources& res = FOGetGlobalResources();
    // Read at each call and not kept, so switching the option or editing the style at once changes
    // what shapes without a stored value report.
    const BOOL bStyle = res.m_bUseStyleDefaults;
    const CFOPShapeDefaultStyle& style = FOGetDefStyleData().m_style1;
    // Closed and open shapes have separate widths in the style; the line colour below is split in
    // the same way.
    auto styleLineWidth = [&] { return pShape->IsClosed() ? style.m_nClosedLineWidth : style.m_nOpenLineWidth; };
    switch (n) {
    case P_ID_FONT_FACENAME: value.SetString(bStyle ? style.m_strFaceName : res.m_strDefaultFontFace); break;
    case P_ID_FONT_POINTSIZE:
        value.SetFloat(bStyle ? static_cast<float>(style.m_nPointSize) : res.m_fDefaultFontPointSize);
        break;
    case P_ID_FONT_HEIGHT: {
        const double dPoints = bStyle ? static_cast<double>(style.m_nPointSize) : res.m_fDefaultFontPointSize;
        // Despite its name, GetFontPointSize turns points into the font height here, as it does in
        // SetPropValue.
        value.SetInt(pShape->GetFontPointSize(dPoints, nullptr, TRUE));
        break;
    }
    case P_ID_FONT_WEIGHT: value.SetInt(bStyle ? style.m_nWeight : 400); break;
    case P_ID_FONT_ITALIC: value.SetBool(bStyle ? style.m_bItalic : FALSE); break;
    case P_ID_FONT_VERTICAL: value.SetBool(bStyle ? style.m_bVertical : FALSE); break;
    case P_ID_LINE_WIDTH: value.SetInt(bStyle ? styleLineWidth() : 1); break;
    case P_ID_LINE_COLOR:
        value.SetColor(bStyle ? (pShape->IsClosed() ? style.m_crClosedLineColor : style.m_crOpenLineColor) : 0);
        break;
    // A style width of 0 means no line. With a closed width of 0 and an open width of 2, closed
    // shapes get TRUE and open ones FALSE; with the option off both get FALSE.
    case P_ID_NULL_PEN: value.SetBool(bStyle && styleLineWidth() == 0 ? TRUE : FALSE); break;
    case P_ID_SHADOW_COLOR: value.SetColor(bStyle ? style.m_crShadowColor : res.m_crBtnShadow); break;
    case P_ID_SHADOW_BRUSHTYPE: value.SetInt(bStyle ? (style.m_bShadow ? 1 : 0) : 1); break;
    case P_ID_SHADOW: value.SetBool(bStyle ? style.m_bShadow : FALSE); break;
    case P_ID_BK_COLOR: value.SetColor(bStyle ? style.m_crFillColor : 0xFFFFFF); break;
    case P_ID_PATTERNCOLOR: value.SetColor(bStyle ? style.m_crPatternColor : 0); break;
    case P_ID_BURSHTYPE: value.SetInt(bStyle ? style.m_nBrushType : 1); break;
    default: return false;
    }
    return true;
}

}  // namespace

BOOL CFODrawShape::GetDefaultPropValue(FOPPropertyValue& value, int nPropId)
{
    // The fixed table is asked before the style, and ids from 2000 up skip both.
    if (nPropId < 2000 && (TableDefault(nPropId, value) || StyleDefault(this, nPropId, value)))
        return TRUE;
    // Filled on the first id that the tables do not answer. The shape's own records go in first,
    // then the visual proxy is given the same vector to add to.
    if (!m_bCustomValuesInit) {
        m_customValues.clear();
        InitCustomValues();
        FOGetVisualProxy()->AddCustomValues(&m_customValues);
        m_bCustomValuesInit = 1;
    }
    // The first record with the id decides, so a later one with the same id has no effect.
    for (const FOPCustomValue& record : m_customValues) {
        if (record.nPropId == nPropId) {
            value.CopyFrom(record.value);
            return TRUE;
        }
    }
    return FALSE;
}

CFOBaseProperties* CFODrawShape::CreateDefaultProperty(int nPropId, const FOPPropertyValue& value)
{
    // Meant for an id that no listed object holds yet. The result is the listed object, owned by
    // the list, or null if the id can't be given a holder.
    if (nPropId < 2000) {
        const int nKind = DefaultHolderKind(nPropId);
        if (nKind >= 0) {
            // The value is brought to the kind fixed for the id, whatever kind the caller used. A
            // stack object is enough, since AddProperty interns it.
            CFOUserProperties user(nPropId, ValueOfKind(value, nKind));
            AddProperty(&user);
        } else if (CFOBaseProperties* pStandard = NewStandardHolder(nPropId)) {
            pStandard->SetPropValue(nPropId, value);
            AddPropertyTake(pStandard);
        }
        // AddProperty returns only success or failure, so the interned object has to be looked up.
        // An id that neither branch could store falls through to the custom values.
        if (CFOBaseProperties* p = FindPropertyHolding(nPropId))
            return p;
    }
    FOPPropertyValue probe;
    // Called just for its side effect of filling m_customValues; 2000 is the lowest id that skips
    // the built-in tables and so reaches that step.
    if (!m_bCustomValuesInit)
        GetDefaultPropValue(probe, 2000);
    for (const FOPCustomValue& record : m_customValues) {
        if (record.nPropId == nPropId) {
            // Here the value keeps the kind it came with, unlike for the ids below 2000.
            CFOUserProperties user(nPropId, value);
            AddProperty(&user);
            return FindPropertyHolding(nPropId);
        }
    }
    return nullptr;
}

BOOL CFODrawShape::SetPropValueCore(int nPropId, const FOPPropertyValue& value)
{
    // Stores one value without touching its font partner or the cached drawing objects.
    // SetPropValue can therefore use it for the partner without calling itself back and forth.
    CFOBaseProperties* pHolder = FindPropertyHolding(nPropId);
    if (!pHolder) {
        FOPPropertyValue def;
        // Setting an unstored property to its default stores nothing and ends in FALSE. With a
        // default of 2 for P_ID_LABEL_POSITION, setting 2 makes no object, while setting 3 does.
        // An id without a default ends in FALSE as well.
        if (GetDefaultPropValue(def, nPropId) && !def.IsEqual(value))
            pHolder = CreateDefaultProperty(nPropId, value);
    }
    if (!pHolder)
        return FALSE;
    CFOBaseProperties* pCopy = pHolder->Clone();
    if (!pCopy->SetPropValue(nPropId, value)) {
        delete pCopy;
        return FALSE;
    }
    return SetProperty(pCopy);
}

BOOL CFODrawShape::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    // Point size and height describe the same font, so a write to either first stores the matching
    // value of the other. The size is read from m_fValue and the height from m_nValue, so the
    // value must have that field filled.
    if (nPropId == P_ID_FONT_POINTSIZE) {
        FOPPropertyValue height;
        height.SetInt(GetFontPointSize(value.m_fValue, nullptr, TRUE));
        SetPropValueCore(P_ID_FONT_HEIGHT, height);
    } else if (nPropId == P_ID_FONT_HEIGHT) {
        int nHeight = value.m_nValue;
        FOPPropertyValue size;
        size.SetFloat(static_cast<float>(LogicalToDevice(nHeight, nullptr, TRUE)));
        SetPropValueCore(P_ID_FONT_POINTSIZE, size);
    }
    CFOBaseProperties* pHolder = FindPropertyHolding(nPropId);
    bool bMadeNow = false;
    if (!pHolder) {
        FOPPropertyValue def;
        if (GetDefaultPropValue(def, nPropId) && !def.IsEqual(value)) {
            pHolder = CreateDefaultProperty(nPropId, value);
            bMadeNow = pHolder != nullptr;
        }
    }
    if (!pHolder)
        return FALSE;
    // The holder may be shared through the registry, so the new value is tried on a clone; if it
    // is refused, the listed object is unchanged.
    CFOBaseProperties* pCopy = pHolder->Clone();
    if (!pCopy->SetPropValue(nPropId, value)) {
        delete pCopy;
        return FALSE;
    }
    // A holder made just now with the value already: setting it would intern an equal object,
    // which is the holder, and put it back in its own place.
    if (bMadeNow && !SameHeldValues(pHolder, pCopy))
        bMadeNow = false;
    // Cached objects go before the value is stored, because storing ends in OnPropertyChanged,
    // which rebuilds the areas only while there is no font object and then tells the view.
    if (nPropId == P_ID_LINE_WIDTH)
        DeleteTrackPen();
    else if (nPropId == P_ID_STATE_VALUE)
        NotifyViewText(value.m_strValue);
    // The id tells which cached object is out of date: font, pen, shadow brush or brush. Ids in
    // the gaps, such as 1707 and 1708, release nothing.
    if (In(nPropId, 1504, 1511) || nPropId == P_ID_FONT_VERTICAL)
        ReleaseFontObject();
    else if (In(nPropId, 1701, 1704))
        ReleasePenObject();
    else if (nPropId == 1705 || nPropId == 1706 || nPropId == 1709 || nPropId == 1710)
        ReleaseShadowBrush();
    else if (In(nPropId, 1712, 1716))
        ReleaseBrushObject();
    // The holder is in the list with the right value, so the clone is dropped. The notice must be
    // sent by hand, as SetProperty is not called on this path.
    if (bMadeNow) {
        delete pCopy;
        OnPropertyChanged(pHolder->GetObjectId(), pHolder);
        return TRUE;
    }
    return SetProperty(pCopy);
}

// The typed setters differ only in the kind they give the value. Their FALSE is that of
// SetPropValue, so it can also mean that the value equals the default and nothing had to be
// stored.
BOOL CFODrawShape::SetPropBool(int nPropId, BOOL bValue)
{
    FOPPropertyValue v;
    v.SetBool(bValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropString(int nPropId, const CString& strValue)
{
    FOPPropertyValue v;
    v.SetString(strValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropInt(int nPropId, int nValue)
{
    FOPPropertyValue v;
    v.SetInt(nValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropFloat(int nPropId, float fValue)
{
    FOPPropertyValue v;
    v.SetFloat(fValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropDouble(int nPropId, double dValue)
{
    FOPPropertyValue v;
    v.SetDouble(dValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropDateTime(int nPropId, const COleDateTime& dtValue)
{
    FOPPropertyValue v;
    v.SetDateTime(dtValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropColor(int nPropId, COLORREF crValue)
{
    FOPPropertyValue v;
    v.SetColor(crValue);
    return SetPropValue(nPropId, v);
}

BOOL CFODrawShape::SetPropDWord(int nPropId, DWORD dwValue)
{
    FOPPropertyValue v;
    v.SetDWord(dwValue);
    return SetPropValue(nPropId, v);
}

// A value stored as another kind is converted where the kinds allow it (FOPPropertyValue's
// GetAs readers); otherwise the answer is FALSE and the out value stays.
#define FO_TYPED_GETTER(Name, Type, Reader)         \
    BOOL CFODrawShape::Name(Type& out, int nPropId) \
    {                                               \
        FOPPropertyValue v;                         \
        if (!GetPropValue(v, nPropId))              \
            return FALSE;                           \
        return v.Reader(out);                       \
    }

// These readers see defaults as well as stored values, and answer FALSE for an id known to
// neither. Read below relies on the out value staying as it was in that case.
FO_TYPED_GETTER(GetPropBool, BOOL, GetAsBool)
FO_TYPED_GETTER(GetPropString, CString, GetAsString)
FO_TYPED_GETTER(GetPropInt, int, GetAsInt)
FO_TYPED_GETTER(GetPropFloat, float, GetAsFloat)
FO_TYPED_GETTER(GetPropDouble, double, GetAsDouble)
FO_TYPED_GETTER(GetPropDateTime, COleDateTime, GetAsDateTime)
FO_TYPED_GETTER(GetPropColor, COLORREF, GetAsColor)
FO_TYPED_GETTER(GetPropDWord, DWORD, GetAsDWord)

#undef FO_TYPED_GETTER

// --- User properties

BOOL CFODrawShape::AddUserProp(int nPropId, const FOPPropertyValue& value, const CString& strName)
{
    FOPPropertyValue probe;
    // Only the listed objects count as a use of the id. One that has just a built-in default can
    // still be added, and the new property then answers in place of the default.
    if (FindPropValue(probe, nPropId)) {
        CString strText;
        if (!AfxLookupStringResource(kIdsPropertyIdUsed, strText))
            strText = u"This property ID is already used, please choose a different one and try again.";
        // The hook is optional; without it the refusal shows only in the FALSE returned.
        if (FOGetShapeUIHooks().pfnMessageBox)
            FOGetShapeUIHooks().pfnMessageBox(strText, kMbIconInformation);
        return FALSE;
    }
    CFOUserProperties user(nPropId, value);
    user.SetName(strName);
    return AddProperty(&user);
}

// Each wrapper fixes the kind through its setter and leaves the check for a used id to
// AddUserProp.
#define FO_USER_PROP(Name, Type, Setter)                                             \
    BOOL CFODrawShape::Name(int nPropId, Type value, const CString& strName)        \
    {                                                                               \
        FOPPropertyValue v;                                                         \
        v.Setter(value);                                                            \
        return AddUserProp(nPropId, v, strName);                                    \
    }

FO_USER_PROP(AddUserPropBool, BOOL, SetBool)
FO_USER_PROP(AddUserPropString, const CString&, SetString)
FO_USER_PROP(AddUserPropInt, int, SetInt)
FO_USER_PROP(AddUserPropFloat, float, SetFloat)
FO_USER_PROP(AddUserPropDouble, double, SetDouble)
FO_USER_PROP(AddUserPropDateTime, const COleDateTime&, SetDateTime)
FO_USER_PROP(AddUserPropColor, COLORREF, SetColor)
FO_USER_PROP(AddUserPropDWord, DWORD, SetDWord)

#undef FO_USER_PROP

// --- Typed accessors

namespace {

template <class T, class Shape, class Getter>
T Read(Shape* pShape, Getter getter, int nPropId, T def)
{
    // Starting from def lets the getter's result be ignored, since a failed getter leaves the
    // value alone. The def is a last resort: stored values and the built-in defaults come before
    // it.
    T value = def;
    (pShape->*getter)(value, nPropId);
    return value;
}

}  // namespace

// These shorthands use this, so they work only inside member functions.
#define FO_BOOL(id, def) Read<BOOL>(this, &CFODrawShape::GetPropBool, id, def)
#define FO_INT(id, def) Read<int>(this, &CFODrawShape::GetPropInt, id, def)
#define FO_COLOR(id, def) Read<COLORREF>(this, &CFODrawShape::GetPropColor, id, def)
// Takes no default: a missing string reads as empty.
#define FO_STRING(id) Read<CString>(this, &CFODrawShape::GetPropString, id, CString())

BOOL CFODrawShape::IsResizeProtect() { return FO_BOOL(P_ID_RESIZEPROTECT, FALSE); }
BOOL CFODrawShape::IsSelectProtect() { return FO_BOOL(P_ID_SELECTPROTECT, FALSE); }
void CFODrawShape::SetSelectProtect(BOOL bProtect) { SetPropBool(P_ID_SELECTPROTECT, bProtect); }
BOOL CFODrawShape::IsMoveProtect() { return FO_BOOL(P_ID_MOVEPROTECT, FALSE); }
BOOL CFODrawShape::GetPropRotateProtect() { return FO_BOOL(P_ID_ROTATEPROTECT, FALSE); }
BOOL CFODrawShape::IsPrintProtect() { return FO_BOOL(P_ID_PRINTPROTECT, FALSE); }

BOOL CFODrawShape::IsVisible()
{
    // The member flag and the property must both allow the shape to show; with the flag off the
    // property is not even read.
    if (!m_bVisible)
        return FALSE;
    return FO_BOOL(P_ID_VISIBLE, TRUE);
}

void CFODrawShape::SetVisible(const BOOL* pbVisible)
{
    // A null pointer means show.
    const BOOL bVisible = pbVisible ? *pbVisible : TRUE;
    // The result is ignored on purpose: FALSE can simply mean that the value equals the default.
    // The flag and the model's dirty mark are set in either case.
    SetPropBool(P_ID_VISIBLE, bVisible);
    m_bVisible = bVisible;
    if (m_pModel)
        m_pModel->SetDirtyValue(1);
}

BOOL CFODrawShape::IsLocked()
{
    // Either the flag or the property is enough to lock the shape, so clearing one of them may not
    // unlock it.
    if (m_bLocked)
        return TRUE;
    return FO_BOOL(P_ID_LOCK, FALSE);
}

BOOL CFODrawShape::IsXPosProtect() { return FO_BOOL(P_ID_XPOSPROTECT, FALSE); }
BOOL CFODrawShape::IsYPosProtect() { return FO_BOOL(P_ID_YPOSPROTECT, FALSE); }
BOOL CFODrawShape::GetPropWidthProtect() { return FO_BOOL(P_ID_WIDTHPROTECT, FALSE); }
BOOL CFODrawShape::GetPropHeightProtect() { return FO_BOOL(P_ID_HEIGHTPROTECT, FALSE); }
BOOL CFODrawShape::GetPropAspectRatio() { return FO_BOOL(P_ID_ASPECTRATIO, FALSE); }
BOOL CFODrawShape::CanEditLabel() { return FO_BOOL(P_ID_LABEL_EDITING, TRUE); }
void CFODrawShape::SetBindData(int nKind) { SetPropInt(P_ID_EXT_BIND_DATA, nKind); }
void CFODrawShape::SetPropDBName(const CString& strName) { SetPropString(P_ID_EXT_DBNAME, strName); }
int CFODrawShape::GetPropTextHorzAlign() { return FO_INT(P_ID_TEXT_HORZ, 1); }
int CFODrawShape::GetPropTextVertAlign() { return FO_INT(P_ID_TEXT_VERT, 1); }
BOOL CFODrawShape::GetPropMultiLine() { return FO_BOOL(P_ID_TEXT_MULTILINE, TRUE); }
CString CFODrawShape::GetPropFontFaceName() { return FO_STRING(P_ID_FONT_FACENAME); }

float CFODrawShape::GetPropFontPointSize()
{
    FOPPropertyValue v;
    if (!GetPropValue(v, P_ID_FONT_POINTSIZE))
        return FOGetGlobalResources().m_fDefaultFontPointSize;
    // A size set as an integer leaves the float field at 0 and is taken from m_nValue: 12 there
    // gives 12.0.
    if (v.m_fValue == 0.0f && v.m_nValue != 0)
        return static_cast<float>(v.m_nValue);
    return v.m_fValue;
}

void CFODrawShape::SetPropFontPointSize(float fSize, CDC* pDC)
{
    // Sizes outside 1 to 1638 are ignored and change nothing: 0.5 and 2000 both return here.
    if (fSize < 1.0f || fSize > 1638.0f)
        return;
    FOPPropertyValue height;
    // Both values go through SetPropValueCore, because SetPropValue would work the height out
    // again without pDC.
    height.SetInt(GetFontPointSize(fSize, pDC, TRUE));
    SetPropValueCore(P_ID_FONT_HEIGHT, height);
    FOPPropertyValue size;
    size.SetFloat(fSize);
    SetPropValueCore(P_ID_FONT_POINTSIZE, size);
    ReleaseFontObject();
}

BOOL CFODrawShape::GetPropFontItalic() { return FO_BOOL(P_ID_FONT_ITALIC, FALSE); }
BOOL CFODrawShape::GetPropFontUnderline() { return FO_BOOL(P_ID_FONT_UNDERLINE, FALSE); }
BOOL CFODrawShape::GetPropFontStrikeout() { return FO_BOOL(P_ID_FONT_STRIKEOUT, FALSE); }
int CFODrawShape::GetPropBulletType() { return FO_INT(P_ID_BULLET_TYPE, 0); }
BOOL CFODrawShape::GetPropFlat() { return FO_BOOL(P_ID_FLAT, FALSE); }
// A stored width far beyond any page is kept within a range that coordinates can take.
int CFODrawShape::GetLineWidth()
{
    // The limit is 16777215 either way, so a stored 20000000 reads as 16777215. Only the reading
    // is limited; the stored value stays.
    constexpr int kMaxLineWidth = 0xFFFFFF;
    return std::clamp(FO_INT(P_ID_LINE_WIDTH, 1), -kMaxLineWidth, kMaxLineWidth);
}

void CFODrawShape::SetLineWidth(int nWidth)
{
    // Dropped here in any case, as SetPropValue returns before its own DeleteTrackPen when there
    // is nothing to store.
    DeleteTrackPen();
    SetPropInt(P_ID_LINE_WIDTH, nWidth);
}

COLORREF CFODrawShape::GetLineColor() { return FO_COLOR(P_ID_LINE_COLOR, 0); }
void CFODrawShape::SetLineColor(COLORREF cr) { SetPropColor(P_ID_LINE_COLOR, cr); }
int CFODrawShape::GetPenStyle() { return FO_INT(P_ID_PEN_STYLE, 0); }
void CFODrawShape::SetPenStyle(int nStyle) { SetPropInt(P_ID_PEN_STYLE, nStyle); }
BOOL CFODrawShape::GetPropNullPen() { return FO_BOOL(P_ID_NULL_PEN, FALSE); }
void CFODrawShape::SetNullPen(BOOL bNull) { SetPropBool(P_ID_NULL_PEN, bNull); }
COLORREF CFODrawShape::GetPropShadowColor() { return FO_COLOR(P_ID_SHADOW_COLOR, FOGetGlobalResources().m_crBtnShadow); }
COLORREF CFODrawShape::GetPropShadowPatternColor() { return FO_COLOR(P_ID_SHADOW_PATTERN_COLOR, 0); }
int CFODrawShape::GetPropShadowOffsetX() { return FO_INT(P_ID_SHADOW_OFFSETX, 4); }
int CFODrawShape::GetPropShadowOffsetY() { return FO_INT(P_ID_SHADOW_OFFSETY, 4); }
int CFODrawShape::GetPropShadowBrushType() { return FO_INT(P_ID_SHADOW_BRUSHTYPE, 1); }
BOOL CFODrawShape::GetPropShadow() { return FO_BOOL(P_ID_SHADOW, FALSE); }
COLORREF CFODrawShape::GetBkColor() { return FO_COLOR(P_ID_BK_COLOR, 0xFFFFFF); }

void CFODrawShape::SetBkColor(COLORREF cr)
{
    // Released even if SetPropValue then stores nothing; the pattern colour and brush type setters
    // do the same.
    ReleaseBrushObject();
    SetPropColor(P_ID_BK_COLOR, cr);
}

COLORREF CFODrawShape::GetPatternColor() { return FO_COLOR(P_ID_PATTERNCOLOR, 0); }

void CFODrawShape::SetPatternColor(COLORREF cr)
{
    ReleaseBrushObject();
    SetPropColor(P_ID_PATTERNCOLOR, cr);
}

int CFODrawShape::GetBrushType() { return FO_INT(P_ID_BURSHTYPE, 1); }

void CFODrawShape::SetBrushType(int nType)
{
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, nType);
}

// Keeps the low byte, so the result is 0 to 255: a stored 256 reads as 0 and -1 as 255.
int CFODrawShape::GetPropTransparentValue() { return FO_INT(P_ID_TRANSPARENTVALUE, 255) & 0xFF; }
BOOL CFODrawShape::GetPropLabelShow() { return FO_BOOL(P_ID_LABEL_SHOW, TRUE); }
void CFODrawShape::SetPropLabelShow(BOOL bShow) { SetPropBool(P_ID_LABEL_SHOW, bShow); }
BOOL CFODrawShape::GetPropPanShow() { return FO_BOOL(P_ID_PAN_SHOW, TRUE); }
BOOL CFODrawShape::GetPropWithTextRotate() { return FO_BOOL(P_ID_WITH_TEXT_ROTATE, TRUE); }
int CFODrawShape::GetPropInitialTextAngle() { return FO_INT(P_ID_FONT_INT_ROTATE_ANGLE, 0); }
BOOL CFODrawShape::GetPropAutoResize() { return FO_BOOL(P_ID_AUTO_RESIZE, FALSE); }

BOOL CFODrawShape::GetPropExpandEditCenter()
{
    return FO_BOOL(P_ID_EXPANDEDITCENTER, FOGetGlobalResources().m_bExpandEditCenter);
}

CString CFODrawShape::GetStateString() { return FO_STRING(P_ID_STATE_VALUE); }
CString CFODrawShape::GetStateStringValue() { return FO_STRING(P_ID_STATE_STRING); }
CString CFODrawShape::GetEventString() { return FO_STRING(P_ID_EVENT_STRING); }
CString CFODrawShape::GetPropValueChangeScript() { return FO_STRING(P_ID_VALUECHANGE_SCRIPT); }
// Unless a listed object holds 9132, this comes from the custom values, where InitCustomValues
// puts a new UUID.
CString CFODrawShape::GetPropShapeKey() { return FO_STRING(9132); }
CString CFODrawShape::GetPropUserLevel() { return FO_STRING(9210); }
int CFODrawShape::GetLayerId() { return FO_INT(P_ID_LAYER_ID, 0); }
void CFODrawShape::SetLayerId(int nLayerId) { SetPropInt(P_ID_LAYER_ID, nLayerId); }
int CFODrawShape::GetTextHorzAlign() { return FO_INT(P_ID_TEXT_HORZ, 1); }

CString CFODrawShape::GetCaptionText()
{
    // Asks only the object with the caption's object id, not the whole list or the defaults.
    // Without that object the text is empty.
    FOPPropertyValue v;
    CFOBaseProperties* p = GetCaptionProperties();
    if (p && p->GetPropValue(v, P_ID_CAPTION))
        return v.m_strValue;
    return CString();
}

CString CFODrawShape::GetShapeName()
{
    // Read from the name object alone, in the same way as the caption.
    FOPPropertyValue v;
    CFOBaseProperties* p = GetNameProperties();
    if (p && p->GetPropValue(v, P_ID_NAME))
        return v.m_strValue;
    return CString();
}

int CFODrawShape::GetExtraMargin()
{
    // The largest of the three, not their sum. Offsets count by size, since a shadow may fall to
    // either side: width 1 with offsets 4 and -6 gives 6.
    return std::max({GetLineWidth(), std::abs(GetPropShadowOffsetX()), std::abs(GetPropShadowOffsetY())});
}

#undef FO_BOOL
#undef FO_INT
#undef FO_COLOR
#undef FO_STRING
