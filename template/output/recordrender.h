#pragma once
// Draws one page of a template for each record group (sheet) of its main data source, into
// page images and into the pages of a PDF file. The page shows the sheet's data: the template
// makes the sheet current and sets the counters the system variables read. After each sheet a
// page with a crop area writes the crop picture of the sheet's first record.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"
#include "output/cropexport.h"

class CDC;
class CExtTabModel;
class CExtTabModelManager;
class QImage;

class CRecordPageRenderer {
public:
    // The page at the index of the template; both stay the caller's.
    explicit CRecordPageRenderer(CExtTabModelManager& tmpl, int nPage = 0);
    ~CRecordPageRenderer();
    CRecordPageRenderer(const CRecordPageRenderer&) = delete;
    CRecordPageRenderer& operator=(const CRecordPageRenderer&) = delete;

    BOOL IsValid() const { return m_pPage != nullptr; }
    CExtTabModel* GetPage() const { return m_pPage; }
    // The number of sheets: the main source's records over the records per sheet, rounded up.
    int GetSheetCount() const;
    // The page's canvas in logical units (pixels at 96 dpi).
    CSize GetPageSize() const;

    // The sheet becomes current (FALSE outside 0 .. count - 1); -1 returns to design view.
    BOOL SetSheet(int nSheet);
    // Draws the page of the current sheet, white behind it.
    void Draw(CDC* pDC);
    // The page of the sheet at the page size.
    BOOL RenderSheet(int nSheet, QImage& image);
    // The sheet's page as a PNG file, written beside and moved over it. FALSE when the sheet
    // cannot be drawn or the file not written whole (a full disk included): then nothing new is
    // left there and pError, when given, receives the reason.
    BOOL SaveSheetPng(int nSheet, const CString& strPath, CString* pError = nullptr);
    // One PDF page per sheet of first .. first + count - 1 (clipped to the sheets there are);
    // answers the number of pages written, -1 when the file cannot be made.
    int SaveSheetsPdf(const CString& strPath, int nFirst, int nCount);

    // The crop pictures written so far and the errors of those that were not.
    CCropAreaExporter& GetCropExporter() { return m_crop; }

private:
    // The page looks for its crop area once, before its first sheet is output; then the
    // sheet's crop picture.
    void ExportSheetCropArea(int nSheet);

    CExtTabModelManager& m_template;
    CExtTabModel* m_pPage = nullptr;  // not owned
    CCropAreaExporter m_crop;
    BOOL m_bCropPrepared = FALSE;
};
