/*
 * Keeps one shared copy of each distinct property object and carries the objects of an archive by
 * number. On storing, IndexOf numbers the objects and Serialize writes them in that order. On
 * loading, the pool reads its objects, and ResolveIndex turns an index into a registered object,
 * cloning the pooled one into the registry when no equal exists there. The pooled objects
 * therefore stay separate from the registered ones and can be deleted once the shapes are read.
 */
#include "property/foregistry.h"

#include "archive.h"
#include "property/fostdprops.h"

// --- PropertyRegistry

PropertyRegistry::PropertyRegistry() { m_objects.reserve(1024); }

PropertyRegistry::~PropertyRegistry()
{
    for (CFOBaseProperties* p : m_objects)
        delete p;
    m_objects.clear();
    m_byKey.clear();
}

// The value hash can reach into the upper half that holds the id, so different ids may share a
// key: id 1 with hash 0 and id 0 with hash 0x100000000 both give 0x100000000. The lookup therefore
// compares the ids again.
std::uint64_t PropertyRegistry::KeyOf(const CFOBaseProperties* p)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p->GetObjectId())) << 32) ^
           static_cast<std::uint64_t>(p->ValueHash());
}

CFOBaseProperties* PropertyRegistry::FindOrAdd(const CFOBaseProperties* pCandidate)
{
    int nIndex = -1;
    return FindOrAddIndex(pCandidate, nIndex);
}

CFOBaseProperties* PropertyRegistry::FindOrAddIndex(const CFOBaseProperties* pCandidate, int& nIndex)
{
    nIndex = -1;
    if (!pCandidate)
        return nullptr;
    // Makes an empty bucket when the key is new. The reference stays valid down to the push_back,
    // as nothing in between adds to m_byKey.
    std::vector<int>& positions = m_byKey[KeyOf(pCandidate)];
    for (int i : positions) {
        CFOBaseProperties* p = m_objects[static_cast<std::size_t>(i)];
        // An object changed in place may carry another id now.
        if (p->GetObjectId() == pCandidate->GetObjectId() && p->IsEqual(pCandidate)) {
            nIndex = i;
            return p;
        }
    }
    // The clone's first reference belongs to the registry, which is why Purge takes a count of 1
    // to mean that no one else holds the object.
    CFOBaseProperties* pClone = pCandidate->Clone();
    m_objects.push_back(pClone);
    nIndex = static_cast<int>(m_objects.size() - 1);
    positions.push_back(nIndex);
    return pClone;
}

CFOBaseProperties* PropertyRegistry::GetAt(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_objects.size())
        return nullptr;
    return m_objects[static_cast<std::size_t>(nIndex)];
}

// Positions change here: of A, B and C with only B unshared, the list becomes C, A. An index
// obtained before the purge may name another object afterwards, or none.
void PropertyRegistry::Purge()
{
    std::vector<CFOBaseProperties*> kept;
    kept.reserve(m_objects.size());
    for (CFOBaseProperties* p : m_objects) {
        if (p->GetRefCount() <= 1)
            delete p;
        else
            kept.push_back(p);
    }
    // The survivors are put back one by one at the front.
    m_objects.assign(kept.rbegin(), kept.rend());
    // The buckets still hold the old positions, possibly past the end of a shorter list, so they
    // are rebuilt before the next lookup.
    RebuildIndex();
}

void PropertyRegistry::RebuildIndex()
{
    m_byKey.clear();
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        m_byKey[KeyOf(m_objects[i])].push_back(static_cast<int>(i));
}

// --- PropertyPool

PropertyPool::~PropertyPool() { Clear(); }

int PropertyPool::IndexOf(CFOBaseProperties* pObject)
{
    // The lookup is by address, so two equal objects at different addresses get two positions.
    auto it = m_index.find(pObject);
    if (it != m_index.end())
        return it->second;
    const int nIndex = static_cast<int>(m_objects.size());
    m_objects.push_back(pObject);
    m_index.emplace(pObject, nIndex);
    return nIndex;
}

CFOBaseProperties* PropertyPool::GetAt(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_objects.size())
        return nullptr;
    return m_objects[static_cast<std::size_t>(nIndex)];
}

int PropertyPool::GetRemap(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_remap.size())
        return -1;
    return m_remap[static_cast<std::size_t>(nIndex)];
}

void PropertyPool::SetRemap(int nIndex, int nRegistryIndex)
{
    if (nIndex < 0)
        return;
    if (static_cast<std::size_t>(nIndex) >= m_remap.size()) {
        if (static_cast<std::size_t>(nIndex) >= m_objects.size())
            return;
        m_remap.resize(m_objects.size(), -1);
    }
    m_remap[static_cast<std::size_t>(nIndex)] = nRegistryIndex;
}

CFOBaseProperties* PropertyPool::ResolveIndex(int nIndex, PropertyRegistry& registry)
{
    const int nRemap = GetRemap(nIndex);
    // An index interned before skips the comparison. If the registry no longer reaches that
    // position, the pooled object is interned again.
    if (nRemap >= 0) {
        if (CFOBaseProperties* p = registry.GetAt(nRemap))
            return p;
    }
    CFOBaseProperties* pPooled = GetAt(nIndex);
    if (!pPooled)
        return nullptr;
    if (pPooled->IsKindOf(RUNTIME_CLASS(CFOLineProperties)) || pPooled->IsKindOf(RUNTIME_CLASS(CFOFillProperties)) ||
        pPooled->IsKindOf(RUNTIME_CLASS(CFOFontProperties)) ||
        pPooled->IsKindOf(RUNTIME_CLASS(CFOShadowProperties)) ||
        pPooled->IsKindOf(RUNTIME_CLASS(CFOEventProperties)))
        return nullptr;
    int nRegistryIndex = -1;
    CFOBaseProperties* pRegistered = registry.FindOrAddIndex(pPooled, nRegistryIndex);
    SetRemap(nIndex, nRegistryIndex);
    return pRegistered;
}

void PropertyPool::Clear()
{
    m_objects.clear();
    m_index.clear();
    m_remap.clear();
}

void PropertyPool::DeleteAll()
{
    for (CFOBaseProperties* p : m_objects)
        delete p;
    Clear();
}

void PropertyPool::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_objects.size());
        for (CFOBaseProperties* p : m_objects)
            ar.WriteObject(p);
        return;
    }
    // The objects of a pool being read belong to its reader: a second pool within its record
    // would drop them.
    if (!m_objects.empty())
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"property pool within another");
    Clear();
    LONG nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, u"negative property pool count");
    // Each object takes at least its two-byte tag.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 2);
    // Memory is reserved only after the count has been checked against the bytes left, so a
    // damaged count fails before a large allocation.
    m_objects.reserve(static_cast<std::size_t>(nCount));
    for (LONG i = 0; i < nCount; ++i) {
        CFOBaseProperties* p = FOReadPropertyObject(ar);
        // A back-reference would pool one object twice and delete it twice.
        if (p && m_index.count(p))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName,
                                     u"property object pooled twice");
        // A null result takes a position too, so that later objects keep the indices the shapes
        // refer to.
        m_objects.push_back(p);
        if (p)
            m_index.emplace(p, static_cast<int>(m_objects.size() - 1));
        m_remap.push_back(-1);
    }
}

PropertyRegistry& FOGetPropertyRegistry()
{
    static PropertyRegistry registry;
    return registry;
}

PropertyPool& FOGetPropertyPool()
{
    static PropertyPool pool;
    return pool;
}

PropertyPoolScope::~PropertyPoolScope()
{
    if (m_bLoading)
        m_pool.DeleteAll();
    else
        m_pool.Clear();
}
