/*
 * Implements property objects: a base with an id, a version and a name, and a user property that
 * adds one typed value. The base refuses to get or set values and reports no ids, leaving that to
 * derived classes; the user property answers only for its own id. Integer values are clamped for
 * that id when constructed, set or loaded. Loading must read the base part first, because the
 * version found there selects the layout of the value.
 */
#include "property/foproperties.h"

#include "archive.h"
#include "coll.h"
#include "property/fopropids.h"

IMPLEMENT_SERIAL(CFOBaseProperties, FOIUnknown, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOUserProperties, CFOBaseProperties, 1 | VERSIONABLE_SCHEMA)

// --- CFOBaseProperties

CFOBaseProperties::CFOBaseProperties() : CFOBaseProperties(FO_OBJID_FILL) {}

// The count starts at 1, so whoever creates or clones a property already holds a reference and
// must not add one for itself.
CFOBaseProperties::CFOBaseProperties(int nObjectId) : m_nObjectId(nObjectId) { m_nRefCount = 1; }

void CFOBaseProperties::Serialize(CArchive& ar)
{
    FOIUnknown::Serialize(ar);
    if (ar.IsStoring()) {
        // Storing raises the version in memory as well, so a property loaded from an old archive
        // is written in the current layout under a matching number. The name is not stored.
        m_nVersion = kCurrentVersion;
        ar << static_cast<LONG>(m_nObjectId);
        ar << static_cast<LONG>(m_nVersion);
    } else {
        LONG nId = 0, nVersion = 0;
        ar >> nId;
        ar >> nVersion;
        m_nObjectId = nId;
        m_nVersion = nVersion;
    }
}

// The version is not taken over here, unlike in Copy.
void CFOBaseProperties::CopyIdAndName(const CFOBaseProperties* pOther)
{
    if (!pOther)
        return;
    m_nObjectId = pOther->m_nObjectId;
    m_strName = pOther->m_strName;
}

BOOL CFOBaseProperties::SetPropValue(int, const FOPPropertyValue&) { return FALSE; }

BOOL CFOBaseProperties::GetPropValue(FOPPropertyValue&, int) const { return FALSE; }

void CFOBaseProperties::GetPropName(int, CString& strName) { strName = m_strName; }

void CFOBaseProperties::CollectPropIds(FOPIdArray&) const {}

CFOBaseProperties* CFOBaseProperties::Clone() const { return new CFOBaseProperties(m_nObjectId); }

CFOBaseProperties* CFOBaseProperties::Copy(const CFOBaseProperties* pOther)
{
    if (pOther && pOther != this) {
        m_nObjectId = pOther->m_nObjectId;
        m_nVersion = pOther->m_nVersion;
        m_strName = pOther->m_strName;
    }
    return this;
}

// Only the id counts at this level; the user property also compares values.
BOOL CFOBaseProperties::IsEqual(const CFOBaseProperties* pOther) const
{
    return pOther && pOther->m_nObjectId == m_nObjectId;
}

CFOBaseProperties* FOReadPropertyObject(CArchive& ar)
{
    return static_cast<CFOBaseProperties*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOBaseProperties)));
}

// --- CFOUserProperties

CFOUserProperties::CFOUserProperties() : CFOBaseProperties(-1) {}

CFOUserProperties::CFOUserProperties(int nPropId) : CFOBaseProperties(nPropId) {}

CFOUserProperties::CFOUserProperties(int nPropId, const FOPPropertyValue& value) : CFOBaseProperties(nPropId)
{
    m_value.CopyFrom(value);
    // Other kinds are kept as given, because the clamp concerns only the integer field.
    if (m_value.m_nKind == FOP_KIND_INT)
        m_value.m_nValue = FOClampPropInt(nPropId, m_value.m_nValue);
}

void CFOUserProperties::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring())
        m_value.Serialize(ar);
    else if (m_nVersion <= 1)
        m_value.SerializeAllFields(ar);
    else
        m_value.Serialize(ar);
    // A loaded number has not passed through the constructor or SetPropValue, so it is clamped
    // here, using the id just read.
    if (!ar.IsStoring() && m_value.m_nKind == FOP_KIND_INT)
        m_value.m_nValue = FOClampPropInt(m_nObjectId, m_value.m_nValue);
}

// Only the value is taken; this property keeps its own id and name.
void CFOUserProperties::CopyIdAndName(const CFOBaseProperties* pOther) { CopyValues(pOther); }

BOOL CFOUserProperties::SetPropValue(int nPropId, const FOPPropertyValue& value)
{
    // The default constructor sets the id to -1, and the first test makes such a property refuse
    // even a request for -1.
    if (m_nObjectId < 0 || m_nObjectId != nPropId)
        return FALSE;
    m_value.CopyFrom(value);
    if (m_value.m_nKind == FOP_KIND_INT)
        m_value.m_nValue = FOClampPropInt(nPropId, m_value.m_nValue);
    return TRUE;
}

BOOL CFOUserProperties::GetPropValue(FOPPropertyValue& value, int nPropId) const
{
    if (m_nObjectId < 0 || m_nObjectId != nPropId)
        return FALSE;
    value.CopyFrom(m_value);
    return TRUE;
}

void CFOUserProperties::CollectPropIds(FOPIdArray& arIds) const { arIds.Add(m_nObjectId); }

CFOBaseProperties* CFOUserProperties::Clone() const { return new CFOUserProperties(m_nObjectId, m_value); }

BOOL CFOUserProperties::IsEqual(const CFOBaseProperties* pOther) const
{
    if (!pOther || pOther->GetObjectId() != m_nObjectId)
        return FALSE;
    return EqualValues(pOther);
}

void CFOUserProperties::CopyValues(const CFOBaseProperties* pOther)
{
    // Null and properties of another class both give a null cast, and the value then stays
    // unchanged.
    auto* p = dynamic_cast<const CFOUserProperties*>(pOther);
    if (p && p != this)
        m_value.CopyFrom(p->m_value);
}

BOOL CFOUserProperties::EqualValues(const CFOBaseProperties* pOther) const
{
    auto* p = dynamic_cast<const CFOUserProperties*>(pOther);
    if (!p)
        return FALSE;
    // The ids are not looked at here, since IsEqual has already matched them.
    return m_value.m_nKind == p->m_value.m_nKind && m_value.EqualsValue(p->m_value);
}
