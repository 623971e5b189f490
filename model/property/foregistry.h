#pragma once
// The process-wide intern table of property objects and the staging table that heads every
// archive of shapes.
#include "afxtypes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CArchive;
class CFOBaseProperties;

// Equal property objects exist once: a shape asks for the registered equal of an object it
// built. Registered objects are never changed in place (copy, change, intern, replace); one of
// a class whose values give a hash (captions, names, tooltips ...) is looked for among those
// of its hash only.
class PropertyRegistry {
public:
    PropertyRegistry();
    ~PropertyRegistry();  // deletes every registered object, whatever its count
    PropertyRegistry(const PropertyRegistry&) = delete;
    PropertyRegistry& operator=(const PropertyRegistry&) = delete;

    // The first registered object of the candidate's object id that equals it, else a clone
    // of the candidate, appended. The candidate is neither kept nor released; the caller adds
    // a reference to the result when it keeps it.
    CFOBaseProperties* FindOrAdd(const CFOBaseProperties* pCandidate);
    // The same, giving the position of the result too.
    CFOBaseProperties* FindOrAddIndex(const CFOBaseProperties* pCandidate, int& nIndex);
    // Null when the index is not below the count.
    CFOBaseProperties* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_objects.size()); }
    // Deletes every object that only the registry holds; the others remain, in reverse order.
    void Purge();

private:
    void RebuildIndex();

    // The bucket of an object: its object id and value hash.
    static std::uint64_t KeyOf(const CFOBaseProperties* p);

    std::vector<CFOBaseProperties*> m_objects;
    // Positions of the registered objects by bucket, in list order: the equals of an object
    // are all in its bucket, so the first equal there is the first in the list.
    std::unordered_map<std::uint64_t, std::vector<int>> m_byKey;
};

// Each distinct property object is written once at the head of an archive of shapes, and
// shapes write pool indices instead of objects.
class PropertyPool {
public:
    PropertyPool() = default;
    ~PropertyPool();  // forgets the pooled objects (they belong to shapes or were read)
    PropertyPool(const PropertyPool&) = delete;
    PropertyPool& operator=(const PropertyPool&) = delete;

    // The position of that very object, appended when it is not pooled yet.
    int IndexOf(CFOBaseProperties* pObject);
    // Null when the index is not below the count.
    CFOBaseProperties* GetAt(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_objects.size()); }

    // The registry index a pooled object read from an archive was interned as, or -1; the
    // remap entries exist for the objects read, -1 for an index without one.
    int GetRemap(int nIndex) const;
    void SetRemap(int nIndex, int nRegistryIndex);
    std::vector<int>& GetRemapArray() { return m_remap; }

    // Binds a pool index read with a shape to a registered object: the object interned for
    // the index before, or the pooled object interned now (its registry index remembered). Null
    // for an index past the pool and for the classes that shapes drop after reading (line,
    // fill, font, shadow and event objects). The caller adds its reference.
    CFOBaseProperties* ResolveIndex(int nIndex, PropertyRegistry& registry);

    // Forgets the pooled objects without deleting them and empties the remap array.
    void Clear();
    // Deletes the pooled objects (not by releasing), then empties both lists.
    void DeleteAll();

    // The count (int32), then every pooled object as an archived object. Reading first
    // clears the pool and accepts property objects only; every remap entry becomes -1.
    void Serialize(CArchive& ar);

private:
    std::vector<CFOBaseProperties*> m_objects;
    std::unordered_map<const CFOBaseProperties*, int> m_index;
    std::vector<int> m_remap;
};

// The two process-wide tables, made on first use and destroyed at exit.
PropertyRegistry& FOGetPropertyRegistry();
PropertyPool& FOGetPropertyPool();

// Empties the process-wide pool when it goes out of scope, also when an exception leaves an
// archive of shapes half written or half read: after storing it forgets the objects (they
// belong to the shapes), after loading it deletes the objects read into it.
class PropertyPoolScope {
public:
    explicit PropertyPoolScope(BOOL bLoading, PropertyPool& pool = FOGetPropertyPool())
        : m_pool(pool), m_bLoading(bLoading)
    {
    }
    ~PropertyPoolScope();
    PropertyPoolScope(const PropertyPoolScope&) = delete;
    PropertyPoolScope& operator=(const PropertyPoolScope&) = delete;

private:
    PropertyPool& m_pool;
    BOOL m_bLoading;
};
