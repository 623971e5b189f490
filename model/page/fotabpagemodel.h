#pragma once
// A page of a document of pages: a page model with the caption under which the document
// lists it and a pointer back to that document.
#include "page/fodatamodel.h"

class CFOTabModelManager;

class CFOTabPageModel : public CFODataModel {
    DECLARE_SERIAL(CFOTabPageModel)
public:
    CFOTabPageModel() = default;
    // A new page, then CopyFrom; the source is not numbered first: links are re-attached by
    // the numbers its shapes carry from their last numbering.
    CFOTabPageModel(const CFOTabPageModel& source);
    ~CFOTabPageModel() override = default;

    // The page model record, then the caption.
    void Serialize(CArchive& ar) override;
    // The page model's copy; from another document page the caption and the owner too.
    CFODataModel& CopyFrom(const CFODataModel& source) override;
    CFOTabPageModel* Clone() const override;
    // The document writes one property pool for all its pages.
    int WritesOwnPropertyPool() const override { return 0; }

    // Stores the owner only: the page is neither added to it nor removed from another.
    virtual void SetManager(CFOTabModelManager* pManager) { m_pManager = pManager; }
    CFOTabModelManager* GetManager() const { return m_pManager; }
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(const CString& strCaption) { m_strCaption = strCaption; }

protected:
    CString m_strCaption;
    CFOTabModelManager* m_pManager = nullptr;  // not owned
};
