/*
 * Copies a layer's values and moves them through an archive, with one table of member addresses
 * serving both directions so that writing and reading keep the same order.
 */
#include "shape/folayer.h"

#include "archive.h"

IMPLEMENT_SERIAL(CFOPLayer, CObject, 1 | VERSIONABLE_SCHEMA)

CFOPLayer::CFOPLayer(const CFOPLayer& other) : CObject() { CopyFrom(other); }

void CFOPLayer::CopyFrom(const CFOPLayer& other)
{
    if (this == &other)
        return;
    // Copy construction, assignment and Clone all end here, so a field added to the class but not
    // to this list is silently lost in copies.
    m_strName = other.m_strName;
    m_nLayerId = other.m_nLayerId;
    m_bLocked = other.m_bLocked;
    m_bVisible = other.m_bVisible;
    m_nSetting1 = other.m_nSetting1;
    m_nSetting2 = other.m_nSetting2;
    m_nSetting3 = other.m_nSetting3;
    m_nSetting4 = other.m_nSetting4;
    m_nSetting5 = other.m_nSetting5;
    m_nSetting6 = other.m_nSetting6;
    m_nSetting7 = other.m_nSetting7;
    m_nSetting8 = other.m_nSetting8;
    m_nSetting9 = other.m_nSetting9;
}

void CFOPLayer::Serialize(CArchive& ar)
{
    // The sequence is the stored format: reordering entries makes existing archives load values
    // into the wrong members.
    int* const order[] = {&m_nLayerId, &m_bVisible, &m_bLocked, &m_nSetting3, &m_nSetting4, &m_nSetting5,
                          &m_nSetting6, &m_nSetting7, &m_nSetting9, &m_nSetting8, &m_nSetting1, &m_nSetting2};
    if (ar.IsStoring()) {
        ar << m_strName;
        for (int* p : order)
            ar << static_cast<LONG>(*p);
    } else {
        ar >> m_strName;
        for (int* p : order) {
            LONG n = 0;
            ar >> n;
            *p = n;
        }
    }
}

CFOPLayer* ReadLayerObject(CArchive& ar)
{
    return static_cast<CFOPLayer*>(ar.ReadObject(RUNTIME_CLASS(CFOPLayer)));
}
