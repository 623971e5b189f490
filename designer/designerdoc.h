#pragma once
// The designer's document: one template model, read and written by the template file code the
// processor uses. A save tells a running processor which file changed.
#include "docview.h"
#include "manager/extabmodelmanager.h"

class CDesignerDoc : public CDocument {
    DECLARE_DYNCREATE(CDesignerDoc)
public:
    CDesignerDoc();
    ~CDesignerDoc() override;

    CExtTabModelManager& GetTemplate() { return m_template; }

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The template into a new file that replaces the old one only when complete; then the
    // processor is told the path.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    void DeleteContents() override;
    void Serialize(CArchive& ar) override;
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;

    // The loaded pages wait for their views until the frame first shows.
    BOOL m_bOpenedFromFile = FALSE;
    // The symbology the barcode dialog last chose for a new barcode (Code 128 at first).
    int m_nNewBarcodeChoice = 32;

protected:
    DECLARE_MESSAGE_MAP()

private:
    CExtTabModelManager m_template;
};

// The processor's channel, to which a save sends the path.
constexpr const char16_t* kProcessorChannel = u"Quorvantis";
