#pragma once
// The linear barcode shape: an edit box whose value is drawn as a barcode by the encoder of its
// catalogue id, which it owns and rebuilds whenever the id is set, read or copied.
#include "forms/foeditboxshape.h"
#include "vdp/fobarcodeencoder.h"

#include <memory>

class CFOPBarcodeShape : public CFOEditBoxShape, public FOBarcodeHost {
    DECLARE_SERIAL(CFOPBarcodeShape)
public:
    static constexpr int kTypeId = 612;
    static constexpr int kDefaultCatalogId = 10;

    CFOPBarcodeShape();
    // An empty shape given the other's edit-box part and members, with an encoder of its own.
    CFOPBarcodeShape(const CFOPBarcodeShape& other);
    CFOPBarcodeShape& operator=(const CFOPBarcodeShape& other);
    ~CFOPBarcodeShape() override;

    CFODrawShape* Copy() const override;
    // The edit box's record, then nine 4-byte fields: catalogue id, bar alignment, fixed module
    // width, module width, margin, show text, check flag, a reserved float and orientation.
    // Reading rebuilds the encoder.
    void Serialize(CArchive& ar) override;
    // Catalogue id 10 and its encoder; the caption becomes the encoder's sample.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // A data-field reference ("[...]") passes unchanged; any other caption is filtered by the
    // encoder first.
    void SetCaption(const CString& strCaption) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Only an open in-place editor; the value is drawn as the barcode.
    void DrawEditContent(CDC* pDC) override;

    // ---- The encoder
    // Replaces the encoder by the one of the id and applies the id's sample; null (and none
    // kept) for an id that has none.
    FOBarcodeEncoder* CreateEncoder(int nCatalogId);
    FOBarcodeEncoder* GetEncoder() const { return m_pEncoder.get(); }
    // Takes the encoder (null for none) in place of the current one.
    void SetEncoder(FOBarcodeEncoder* pEncoder);
    int GetCatalogId() const { return m_nCatalogId; }
    // Sets the id and builds its encoder.
    void SetCatalogId(int nCatalogId);
    // The text as data of a shape bound to its own text, and as the value text in any case.
    void ApplySampleText(const CString& strSample);
    void SetCheckFlag(bool bCheck);
    void SyncCheckFlag();
    bool GetCheckFlag() const { return m_bCheckFlag; }
    float GetReservedFloat() const { return m_fReserved; }

    // ---- What the encoder asks
    // The draw text; the encoder's sample when that is empty (nothing without an encoder).
    CString GetBarcodeText() override;
    CFODrawShape* GetPropertyShape() override { return this; }

    // What a shape without an encoder shows on screen.
    static constexpr const char16_t* kNoSymbology = u"No symbology";

private:
    void DrawSymbol(CDC* pDC);
    void CopyMembers(const CFOPBarcodeShape& other);

    int m_nCatalogId = kDefaultCatalogId;
    bool m_bCheckFlag = false;
    float m_fReserved = 2.0f;
    std::unique_ptr<FOBarcodeEncoder> m_pEncoder;
};
