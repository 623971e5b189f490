#pragma once
// Crop pictures: for every record printed, the shapes under a page's crop area drawn into a
// picture of the area at the page's export resolution and written to its export folder in its
// picture format. TIFF pictures of the same name take one frame per record.
#include "afxtypes.h"
#include "coll.h"
#include "cstring.h"

#include <map>
#include <memory>

class CExtTabModel;
class GdiMultiFrameFile;

class CCropAreaExporter {
public:
    CCropAreaExporter();
    // Closes the TIFF files still open.
    ~CCropAreaExporter();
    CCropAreaExporter(const CCropAreaExporter&) = delete;
    CCropAreaExporter& operator=(const CCropAreaExporter&) = delete;

    // The picture of the page for the record (index from 0) of a run of nRecordCount records:
    // nothing unless the page is ready and has a crop area. FALSE when a picture was due and
    // none was written; the reason is added to the errors.
    BOOL ExportCropArea(CExtTabModel* pPage, int nRecord, int nRecordCount);
    // The page's crop list, moved by minus the crop rectangle's top-left corner, drawn on white
    // into a picture of the crop rectangle at the resolution, saved by the format's name (PNG,
    // JPEG, BMP, GIF or TIFF, TIFF as the next frame of the file); TRUE when saved.
    BOOL SaveCropAreaImage(CExtTabModel* pPage, const CString& strPath, int nResolutionX, int nResolutionY,
                           const CString& strFormat);
    // Finishes the TIFF files; FALSE when one could not be completed.
    BOOL Close();

    // The file name of the record's picture before it is checked: the pattern's tokens
    // expanded, or for a pattern without tokens the base name, "_", the record number padded to
    // the count's digits and the pattern's last four characters.
    static CString MakePictureName(CExtTabModel* pPage, int nRecord, int nRecordCount);
    // The name made safe: "/", "\", NUL, control characters and the characters no file name
    // may hold become '-', and it is cut to 255 bytes keeping its extension; "" for "." and "..".
    static CString MakeSafePictureName(const CString& strName);
    // The MIME type of a picture format name; "" for one that is not written.
    static CString MimeTypeOfFormat(const CString& strFormat);

    const CStringArray& GetErrors() const { return m_arErrors; }
    const CStringArray& GetWritten() const { return m_arWritten; }

private:
    BOOL Fail(const CString& strReason);

    std::map<CString, std::unique_ptr<GdiMultiFrameFile>> m_tiffs;
    CStringArray m_arErrors;
    CStringArray m_arWritten;
};
