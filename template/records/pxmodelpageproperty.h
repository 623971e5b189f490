#pragma once
// One template page's output settings: background picture, layout marks, page options, paper
// and the value formats of the page's fields.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class CPXValueFormat;

// Named settings and where they are stored (the stored layout names most of them by
// position only):
//
//   setting              stored as             meaning
//   HorizontalGap        page real A           gap between cells across a sheet (page unit)
//   VerticalGap          page real B           gap between cells down a sheet (page unit)
//   RepeatGroup          page setting C (1)    1 member of a repeated group of pages, 0 closes
//                                              the group before it
//   RepeatCount          page setting D (1)    how often the group this page closes repeats
//   BackgroundLayout     page setting E (2)    0 natural size, 1 fit, 2 stretch, other: tile
//   BackgroundRotation   page setting F        0 none, 1 90, 2 180, 3 270 degrees
//   BackgroundHAlign     page setting G (1)    0 left, 1 centre, 2 right
//   BackgroundVAlign     page setting H (1)    0 top, 1 middle, 2 bottom
//   CellCentering        page setting K        0 centres the grid of cells on the sheet
//   RecordFileLists      page option C         picture and PDF shapes pick files per record
//   AreaNamePattern      page text E           file-name pattern of the area export
// The other generic fields have no reader yet and keep their stored names.
class CPXModelPageProperty : public CObject {
    DECLARE_SERIAL(CPXModelPageProperty)
public:
    static constexpr float fCurrentVersion = 15.0f;

    CPXModelPageProperty() = default;
    ~CPXModelPageProperty() override;
    CPXModelPageProperty(const CPXModelPageProperty&) = delete;
    CPXModelPageProperty& operator=(const CPXModelPageProperty&) = delete;

    // Every field but the background picture file (left empty); the field formats become
    // copies of their own under the same names.
    void Copy(const CPXModelPageProperty& src);
    // Storing writes version 15.0; reading takes the fields of older versions and gives the
    // paper fields those versions lack their stated values.
    void Serialize(CArchive& ar) override;

    // The field format of a name, or null.
    CPXValueFormat* GetFieldFormat(const CString& strName) const;
    // Takes over the format under the name, deleting one held there.
    void SetFieldFormat(const CString& strName, CPXValueFormat* pFormat);
    void RemoveAllFieldFormats();

    float m_fVersion = 0.0f;  // of the last record read
    CString m_strPageTextA;
    CString m_strPageTextB;
    double HorizontalGap = 0.0;
    double VerticalGap = 0.0;
    double m_dPageRealC = 0.0;
    double m_dPageRealD = 0.0;
    CString m_strPageTextC;
    int m_bHeaderBand = 0;  // 1 shows and prints the page's header band
    int m_bFooterBand = 0;  // 1 shows and prints the page's footer band
    int RepeatGroup = 1;
    int RepeatCount = 1;
    int m_bBackgroundPicture = 0;
    int m_bPrintBackground = 1;
    int BackgroundLayout = 2;
    int BackgroundRotation = 0;
    int BackgroundHAlign = 1;
    int BackgroundVAlign = 1;
    CString m_strBackgroundFile;
    // 0 rectangle, 1 rounded rectangle, 2 ellipse, 3 circle, 4 circle with centre mark, 5 diamond.
    int m_nLayoutMarkShape = 0;
    double m_dCornerRadius = 5.0;
    int m_bPageCondition = 0;  // the page evaluates its condition script per record
    CString m_strConditionScript;
    int m_nConditionLanguage = 1;  // 1 VBScript, otherwise JScript
    int m_nConditionParam = 0;
    int m_bPageBreakShift = 0;
    int m_bGrowPage = 0;
    int m_bOddStart = 0;
    int m_bEvenStart = 0;
    CMapStringToOb m_mapFieldFormats;  // name -> owned CPXValueFormat
    int CellCentering = 0;
    short m_nPaperSource = -1;
    CString m_strPaperSourceName;
    int RecordFileLists = 0;
    int m_nPaperKind = 0;  // 0 none, 1-6 a paper kind of the printer's tray map
    short m_nOrientation = -1;
    short m_nPaperSize = -1;
    short m_nPaperWidth = -1;   // tenths of a millimetre
    short m_nPaperLength = -1;  // tenths of a millimetre
    CString m_strFormName;
    int m_nPageSettingL = 0;
    int m_nPageSettingM = 1;
    int m_nImageWidth = 300;
    int m_nImageHeight = 300;
    CString m_strImageFormat = CString(u"PNG");
    CString AreaNamePattern;
    CString m_strAreaExportFolder;
};
