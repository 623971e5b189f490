#pragma once
// The property object base and the user property object.
#include "cstring.h"
#include "property/fopropvalue.h"
#include "shape/founknown.h"

#include <cstddef>

template <class TYPE, class ARG_TYPE>
class CArray;
using FOPIdArray = CArray<int, int>;

// A serializable, reference-counted group of numbered properties. A new object holds one
// reference, its creator's.
class CFOBaseProperties : public FOIUnknown {
    DECLARE_SERIAL(CFOBaseProperties)
public:
    CFOBaseProperties();  // object id 5001
    explicit CFOBaseProperties(int nObjectId);
    ~CFOBaseProperties() override = default;

    // Stores or loads the object id and the version; storing sets the version to 8. The
    // name is never archived.
    void Serialize(CArchive& ar) override;

    // Copies the object id and the name; subclasses copy their values instead.
    virtual void CopyIdAndName(const CFOBaseProperties* pOther);
    // TRUE exactly when the object answers the property id.
    virtual BOOL SetPropValue(int nPropId, const FOPPropertyValue& value);
    virtual BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const;
    // The display name of a property id; the base gives the object's own name.
    virtual void GetPropName(int nPropId, CString& strName);
    // Appends the ids the object answers, in its own order, without clearing the array.
    virtual void CollectPropIds(FOPIdArray& arIds) const;
    // A new object of the same class and values; version 0, empty name, one reference.
    virtual CFOBaseProperties* Clone() const;
    // Copies the object id, the version and the name.
    virtual CFOBaseProperties* Copy(const CFOBaseProperties* pOther);
    // The base compares the object ids.
    virtual BOOL IsEqual(const CFOBaseProperties* pOther) const;
    // A hash of the values that IsEqual compares: equal objects give equal hashes. The base
    // gives 0 for every object.
    virtual std::size_t ValueHash() const { return 0; }

    int GetObjectId() const { return m_nObjectId; }
    void SetObjectId(int nObjectId) { m_nObjectId = nObjectId; }
    int GetVersion() const { return m_nVersion; }
    const CString& GetName() const { return m_strName; }
    void SetName(const CString& strName) { m_strName = strName; }

    // The version written by Serialize.
    static constexpr int kCurrentVersion = 8;

protected:
    CFOBaseProperties(const CFOBaseProperties&) = delete;
    CFOBaseProperties& operator=(const CFOBaseProperties&) = delete;

    int m_nObjectId;
    int m_nVersion = 0;
    CString m_strName;
};

// One property id with its value; the object id is the property id it carries.
class CFOUserProperties : public CFOBaseProperties {
    DECLARE_SERIAL(CFOUserProperties)
public:
    CFOUserProperties();  // object id -1, a default value
    explicit CFOUserProperties(int nPropId);
    CFOUserProperties(int nPropId, const FOPPropertyValue& value);

    // Base part, then the value: stored in the current form, read in the old form when the
    // version read is 1 or lower.
    void Serialize(CArchive& ar) override;

    void CopyIdAndName(const CFOBaseProperties* pOther) override;
    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override;
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override;
    void CollectPropIds(FOPIdArray& arIds) const override;
    CFOBaseProperties* Clone() const override;
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;

    virtual void CopyValues(const CFOBaseProperties* pOther);
    // Equal kinds and equal values, so that interning never merges a value of one kind into
    // an object holding another kind for the same id.
    virtual BOOL EqualValues(const CFOBaseProperties* pOther) const;

    const FOPPropertyValue& GetValue() const { return m_value; }
    FOPPropertyValue& GetValue() { return m_value; }

protected:
    FOPPropertyValue m_value;
};

// Reads one property object for its reader to own: only CFOBaseProperties and its subclasses
// are accepted, and a reference to an object read before is refused (archive errors).
CFOBaseProperties* FOReadPropertyObject(CArchive& ar);
