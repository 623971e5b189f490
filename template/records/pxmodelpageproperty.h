#pragma once
// One template page's output settings: background picture, layout marks, page options, paper
// and the value formats of the page's fields.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class CPXValueFormat;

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
    double m_dPageRealA = 0.0;
    double m_dPageRealB = 0.0;
    double m_dPageRealC = 0.0;
    double m_dPageRealD = 0.0;
    CString m_strPageTextC;
    int m_bHeaderBand = 0;  // 1 shows and prints the page's header band
    int m_bFooterBand = 0;  // 1 shows and prints the page's footer band
    int m_nPageSettingC = 1;
    int m_nPageSettingD = 1;
    int m_bBackgroundPicture = 0;
    int m_bPrintBackground = 1;
    int m_nPageSettingE = 2;
    int m_nPageSettingF = 0;
    int m_nPageSettingG = 1;
    int m_nPageSettingH = 1;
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
    int m_nPageSettingK = 0;
    short m_nPaperSource = -1;
    CString m_strPaperSourceName;
    int m_bVariesPerRecord = 0;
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
    CString m_strPageTextE;
    CString m_strAreaExportFolder;
};
