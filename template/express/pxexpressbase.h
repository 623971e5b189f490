#pragma once
// The base of the named data expressions of a template: the shared fields, the value format
// applied to every computed value, and the head of the stored record.
#include "format/pxvalueformat.h"
#include "property/foproperties.h"

class CExtTabModelManager;

class CPXExpressBase : public CFOBaseProperties {
    DECLARE_SERIAL(CPXExpressBase)
public:
    enum { nObjectId = 15010 };
    enum { nCurrentVersion = 1, nCurrentLayout = 15 };
    // Kind numbers of the expression classes.
    enum {
        kindBare = -1,
        kindDB = 0,
        kindSerial = 1,
        kindDate = 2,
        kindTime = 3,
        kindConstant = 4,
        kindRandom = 5,
        kindUserInfo = 6,
        kindScript = 7,
        kindShare = 8,
        kindSystem = 9,
        kindScreen = 10,
        kindFieldPos = 11,
        kindFileCount = 12,
        kindCalculate = 13,
    };

    CPXExpressBase();
    explicit CPXExpressBase(int nId);
    ~CPXExpressBase() override = default;

    // Object id and version, then version, layout, name, kind, two reserved texts and the value
    // format. Storing always writes layout 15; reading follows the layout read (see
    // GetFormatLayout), which the subclasses test for their own fields.
    void Serialize(CArchive& ar) override;

    // A new expression of the same class with this object id; name, kind, format and owner are
    // those of a new object.
    CFOBaseProperties* Clone() const override;
    // Same object id, kind and name.
    BOOL IsEqual(const CFOBaseProperties* pOther) const override;
    // Same object id and the kind's own settings.
    virtual BOOL IsEqualSettings(const CPXExpressBase* pOther) const
    {
        return pOther && pOther->m_nObjectId == m_nObjectId;
    }
    // Forgets per-run state.
    virtual void Reset() {}
    // The unformatted value for a record (-1: none current).
    virtual CString Compute(int nRecord);

    // Compute, then the value format (line by line for a multi-line value); the record and the
    // value are remembered. With record -1 the computed text is returned unformatted.
    CString GetValue(int nRecord);

    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetFormatLayout() const { return m_nLayout; }
    int GetExpressVersion() const { return m_nExpressVersion; }
    BOOL IsMultiLine() const { return m_bMultiLine; }
    void SetMultiLine(BOOL bMultiLine) { m_bMultiLine = bMultiLine; }
    int GetLastRecord() const { return m_nLastRecord; }
    const CString& GetLastValue() const { return m_strLastValue; }
    CPXValueFormat& GetValueFormat() { return m_format; }
    const CPXValueFormat& GetValueFormat() const { return m_format; }
    CExtTabModelManager* GetOwner() const { return m_pOwner; }
    void SetOwner(CExtTabModelManager* pOwner) { m_pOwner = pOwner; }

protected:
    int m_nExpressVersion = nCurrentVersion;
    int m_nLayout = 2;
    int m_nKind = kindBare;
    BOOL m_bMultiLine = 0;
    int m_nLastRecord = -1;
    CString m_strLastValue;
    CPXValueFormat m_format;
    CExtTabModelManager* m_pOwner = nullptr;  // not owned
};
