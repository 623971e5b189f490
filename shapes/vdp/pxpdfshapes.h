#pragma once
// Shapes that stand for one page of a PDF document chosen by the data: the PDF page shape picks
// its file and page for every output page of a record from the files its binding lists, the
// variable PDF page shape shows the file its bound value names. Both draw the page, or on
// screen a placeholder when there is none.
#include "coll.h"
#include "forms/foeditboxshape.h"
#include "gdiplus.h"

#include <memory>

class CArchive;

// What the PDF and picture shapes share.
// The bounding rectangle less half the line width on every side, unless the pen is null.
CRect FOFileShapeBox(CFODrawShape* pShape);
// Two diagonals and a dashed outline of the box.
void FODrawFilePlaceholder(CDC* pDC, const CRect& rcBox);
// The path of the file the archive reads or writes, "" for an archive in memory.
CString FOArchiveFilePath(CArchive& ar);
// TRUE for a readable regular file; folders, pipes and devices are not files to open.
BOOL FOIsRegularFile(const CString& strPath);
// The per-record lists of the PDF page shape and the image space: a file per entry, and the
// page (frame) of that file.
struct PXRecordFiles {
    void Set(const CStringArray& arFiles, const CArray<int, int>& arEntryFiles, const CArray<int, int>& arEntryPages);
    void Reset();
    // The entry's file and page; FALSE when the lists do not match or the entry is outside.
    BOOL GetEntry(int nEntry, CString& strFile, int& nPage) const;

    CStringArray m_arFiles;
    CArray<int, int> m_arEntryFiles;
    CArray<int, int> m_arEntryPages;
};

// The two PDF page shapes' members and drawing.
class PXPdfPageShape : public CFOEditBoxShape {
public:
    PXPdfPageShape();
    PXPdfPageShape(const PXPdfPageShape& other);
    PXPdfPageShape& operator=(const PXPdfPageShape&) = delete;

    // The edit box's record and a format number; reading resets the per-record state.
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawEditContent(CDC*) override {}
    // The file dialog for a PDF file; FALSE when cancelled.
    BOOL StartTextEdit(FOCanvasHooks* pView, int x, int y) override;

    // The caption: the file's path, maybe with a page list.
    virtual CString GetFileValue();
    // The shown page after the box: the current page of the value's file rendered into the box,
    // or on screen the placeholder when it cannot be.
    void DrawPage(CDC* pDC);

    Gdiplus::Bitmap* GetPagePicture() const { return m_pPagePicture.get(); }
    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPageCount() const { return m_nPageCount; }
    const PXRecordFiles& GetRecordFiles() const { return m_files; }
    CString GetTemplatePath() const { return m_strTemplatePath; }
    void SetTemplatePath(const CString& strPath) { m_strTemplatePath = strPath; }

protected:
    void ResetRecordState();
    // The value's file as found from the template, "" unless it is a regular file.
    CString ResolvePdfFile();
    void RenderPage(CDC* pDC, const CRect& rcBox);

    std::unique_ptr<Gdiplus::Bitmap> m_pPagePicture;
    int m_nCurrentPage = 0;
    int m_nPageCount = 0;
    PXRecordFiles m_files;
    CString m_strTemplatePath;
    // What the page picture shows: file, page and size in device pixels.
    CString m_strRenderedPath;
    int m_nRenderedPage = -1;
    CSize m_szRendered;
};

class CPXAPDFLShape : public PXPdfPageShape {
    DECLARE_SERIAL(CPXAPDFLShape)
public:
    static constexpr int kTypeId = 611;

    CPXAPDFLShape();
    CPXAPDFLShape(const CPXAPDFLShape& other) : PXPdfPageShape(other) {}

    CFODrawShape* Copy() const override;
    // The caption, and the current page from the first item of a "(...)" page list (from 1).
    void SetValueText(const CString& strText) override;
    // SetValueText, then the number of pages of the file (0 when it cannot be read).
    int SetFileValue(const CString& strText);
    void SetSourceFiles(const CStringArray& arFiles, const CArray<int, int>& arEntryFiles,
                        const CArray<int, int>& arEntryPages);
    // The entry's file and page; an empty value when the lists do not match.
    void SelectFileForRecord(int nEntry);
    // Reads the binding mode and changes nothing.
    void CheckBindingProperty();
};

class CPXAPDFLControl : public PXPdfPageShape {
    DECLARE_SERIAL(CPXAPDFLControl)
public:
    static constexpr int kTypeId = 634;

    CPXAPDFLControl();
    CPXAPDFLControl(const CPXAPDFLControl& other) : PXPdfPageShape(other) {}

    CFODrawShape* Copy() const override;
    // The caption only.
    void SetValueText(const CString& strText) override;
};
