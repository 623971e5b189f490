#pragma once
// One named drawing layer of a page model.
#include "cstring.h"
#include "object.h"

class CFOPLayer : public CObject {
    DECLARE_SERIAL(CFOPLayer)
public:
    CFOPLayer() = default;
    CFOPLayer(const CFOPLayer& other);
    CFOPLayer& operator=(const CFOPLayer& other) { CopyFrom(other); return *this; }
    ~CFOPLayer() override = default;

    // The name and all twelve values.
    void CopyFrom(const CFOPLayer& other);
    virtual CFOPLayer* Clone() const { return new CFOPLayer(*this); }

    // The name, then layer id, visible, lock and the settings 3, 4, 5, 6, 7, 9, 8, 1, 2.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_nLayerId = 0;
    int m_bLocked = 0;   // mirrors the lock property of the layer's shapes
    int m_bVisible = 1;  // mirrors the visible property
    int m_nSetting1 = 0;
    int m_nSetting2 = 0;
    int m_nSetting3 = 0;
    int m_nSetting4 = 0;
    int m_nSetting5 = 0;
    int m_nSetting6 = 0;
    int m_nSetting7 = 0;  // mirrors the print-protect property
    int m_nSetting8 = 0;
    int m_nSetting9 = 0;
};

// Reads a layer reference; another class is an archive error.
CFOPLayer* ReadLayerObject(CArchive& ar);
