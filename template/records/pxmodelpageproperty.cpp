#include "records/pxmodelpageproperty.h"

#include "archive.h"
#include "format/pxvalueformat.h"
#include "records/recordio.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CPXModelPageProperty, CObject, 1)

CPXModelPageProperty::~CPXModelPageProperty() { RemoveAllFieldFormats(); }

void CPXModelPageProperty::RemoveAllFieldFormats()
{
    POSITION pos = m_mapFieldFormats.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        m_mapFieldFormats.GetNextAssoc(pos, strName, pObject);
        delete pObject;
    }
    m_mapFieldFormats.RemoveAll();
}

CPXValueFormat* CPXModelPageProperty::GetFieldFormat(const CString& strName) const
{
    CObject* pObject = nullptr;
    return m_mapFieldFormats.Lookup(strName, pObject) ? static_cast<CPXValueFormat*>(pObject) : nullptr;
}

void CPXModelPageProperty::SetFieldFormat(const CString& strName, CPXValueFormat* pFormat)
{
    CObject* pOld = nullptr;
    if (m_mapFieldFormats.Lookup(strName, pOld) && pOld != pFormat)
        delete pOld;
    if (pFormat)
        m_mapFieldFormats.SetAt(strName, pFormat);
    else
        m_mapFieldFormats.RemoveKey(strName);
}

void CPXModelPageProperty::Copy(const CPXModelPageProperty& src)
{
    if (&src == this)
        return;
    m_fVersion = src.m_fVersion;
    m_strPageTextA = src.m_strPageTextA;
    m_strPageTextB = src.m_strPageTextB;
    HorizontalGap = src.HorizontalGap;
    VerticalGap = src.VerticalGap;
    m_dPageRealC = src.m_dPageRealC;
    m_dPageRealD = src.m_dPageRealD;
    m_strPageTextC = src.m_strPageTextC;
    m_bHeaderBand = src.m_bHeaderBand;
    m_bFooterBand = src.m_bFooterBand;
    RepeatGroup = src.RepeatGroup;
    RepeatCount = src.RepeatCount;
    m_bBackgroundPicture = src.m_bBackgroundPicture;
    m_bPrintBackground = src.m_bPrintBackground;
    BackgroundLayout = src.BackgroundLayout;
    BackgroundRotation = src.BackgroundRotation;
    BackgroundHAlign = src.BackgroundHAlign;
    BackgroundVAlign = src.BackgroundVAlign;
    m_strBackgroundFile.Empty();
    m_nLayoutMarkShape = src.m_nLayoutMarkShape;
    m_dCornerRadius = src.m_dCornerRadius;
    m_bPageCondition = src.m_bPageCondition;
    m_strConditionScript = src.m_strConditionScript;
    m_nConditionLanguage = src.m_nConditionLanguage;
    m_nConditionParam = src.m_nConditionParam;
    m_bPageBreakShift = src.m_bPageBreakShift;
    m_bGrowPage = src.m_bGrowPage;
    m_bOddStart = src.m_bOddStart;
    m_bEvenStart = src.m_bEvenStart;
    RemoveAllFieldFormats();
    POSITION pos = src.m_mapFieldFormats.GetStartPosition();
    while (pos) {
        CString strName;
        CObject* pObject = nullptr;
        src.m_mapFieldFormats.GetNextAssoc(pos, strName, pObject);
        auto pFormat = std::make_unique<CPXValueFormat>();
        pFormat->Copy(*static_cast<const CPXValueFormat*>(pObject));
        m_mapFieldFormats.SetAt(strName, pFormat.release());
    }
    CellCentering = src.CellCentering;
    m_nPaperSource = src.m_nPaperSource;
    m_strPaperSourceName = src.m_strPaperSourceName;
    RecordFileLists = src.RecordFileLists;
    m_nPaperKind = src.m_nPaperKind;
    m_nOrientation = src.m_nOrientation;
    m_nPaperSize = src.m_nPaperSize;
    m_nPaperWidth = src.m_nPaperWidth;
    m_nPaperLength = src.m_nPaperLength;
    m_strFormName = src.m_strFormName;
    m_nPageSettingL = src.m_nPageSettingL;
    m_nPageSettingM = src.m_nPageSettingM;
    m_nImageWidth = src.m_nImageWidth;
    m_nImageHeight = src.m_nImageHeight;
    m_strImageFormat = src.m_strImageFormat;
    AreaNamePattern = src.AreaNamePattern;
    m_strAreaExportFolder = src.m_strAreaExportFolder;
}

namespace {

// Formats replaced under a name read again: deleted when the list is done, and forgotten by
// the archive first, so that a later record that refers to one reads no freed object.
class ReplacedFormats {
public:
    explicit ReplacedFormats(CArchive& ar) : m_ar(ar) {}
    ~ReplacedFormats()
    {
        for (const auto& p : m_formats)
            m_ar.ForgetObject(p.get());
    }
    ReplacedFormats(const ReplacedFormats&) = delete;
    ReplacedFormats& operator=(const ReplacedFormats&) = delete;
    void Add(CObject* pFormat) { m_formats.emplace_back(pFormat); }

private:
    CArchive& m_ar;
    std::vector<std::unique_ptr<CObject>> m_formats;
};

// Field formats: a count, then name and archived format of each entry. A format that comes
// back by reference, or under a name read again, must not end up owned twice: references get
// a copy of their own and replaced formats are deleted once the whole list is read.
void ReadFieldFormats(CArchive& ar, CMapStringToOb& map)
{
    const int nCount = ReadRecordCount(ar, 3);
    ReplacedFormats replaced(ar);
    for (int i = 0; i < nCount; ++i) {
        CString strName;
        ar >> strName;
        BOOL bNew = FALSE;
        auto* pFormat = static_cast<CPXValueFormat*>(ar.ReadObject(RUNTIME_CLASS(CPXValueFormat), bNew));
        if (!pFormat)
            continue;
        // A reference, within the list or to an object another owner read, gets a copy.
        if (!bNew) {
            auto pCopy = std::make_unique<CPXValueFormat>();
            pCopy->Copy(*pFormat);
            pFormat = pCopy.release();
        }
        CObject* pOld = nullptr;
        if (map.Lookup(strName, pOld))
            replaced.Add(pOld);
        map.SetAt(strName, pFormat);
    }
}

}  // namespace

void CPXModelPageProperty::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_fVersion = fCurrentVersion;
        ar << m_fVersion << m_strPageTextA << m_strPageTextB << HorizontalGap << VerticalGap << m_strPageTextC;
        ar << m_dPageRealC << m_dPageRealD << m_dCornerRadius;
        ar << 0.0 << 0.0 << CString() << CString() << CString();
        ar << static_cast<LONG>(m_bHeaderBand) << static_cast<LONG>(m_bFooterBand)
           << static_cast<LONG>(m_bPrintBackground);
        ar << static_cast<LONG>(RepeatGroup) << static_cast<LONG>(RepeatCount)
           << static_cast<LONG>(m_bBackgroundPicture) << static_cast<LONG>(BackgroundLayout);
        ar << m_strBackgroundFile << static_cast<LONG>(m_nLayoutMarkShape) << static_cast<LONG>(0)
           << static_cast<LONG>(m_bPageCondition) << m_strConditionScript;
        ar << static_cast<LONG>(m_nConditionLanguage) << static_cast<LONG>(m_nConditionParam);
        ar << static_cast<LONG>(0) << static_cast<LONG>(0);
        ar << static_cast<LONG>(m_bPageBreakShift) << static_cast<LONG>(m_bGrowPage) << static_cast<LONG>(m_bOddStart)
           << static_cast<LONG>(m_bEvenStart);
        ar << static_cast<LONG>(BackgroundRotation) << static_cast<LONG>(BackgroundHAlign)
           << static_cast<LONG>(BackgroundVAlign);
        ar << static_cast<LONG>(m_mapFieldFormats.GetCount());
        POSITION pos = m_mapFieldFormats.GetStartPosition();
        while (pos) {
            CString strName;
            CObject* pObject = nullptr;
            m_mapFieldFormats.GetNextAssoc(pos, strName, pObject);
            ar << strName;
            ar.WriteObject(pObject);
        }
        ar << static_cast<LONG>(CellCentering);
        ar << m_nPaperSource << m_strPaperSourceName;
        ar << static_cast<LONG>(RecordFileLists) << static_cast<LONG>(m_nPaperKind);
        ar << m_nOrientation << m_nPaperSize << m_nPaperLength << m_nPaperWidth << m_strFormName;
        ar << static_cast<LONG>(m_nPageSettingL) << static_cast<LONG>(m_nPageSettingM);
        ar << static_cast<LONG>(m_nImageWidth) << static_cast<LONG>(m_nImageHeight);
        ar << m_strImageFormat << AreaNamePattern << m_strAreaExportFolder;
        return;
    }

    double dReserved = 0.0;
    CString strReserved;
    LONG nReserved = 0;
    ar >> m_fVersion;
    const float v = m_fVersion;
    ar >> m_strPageTextA >> m_strPageTextB >> HorizontalGap >> VerticalGap >> m_strPageTextC;
    ar >> m_dPageRealC >> m_dPageRealD >> m_dCornerRadius;
    ar >> dReserved >> dReserved >> strReserved >> strReserved >> strReserved;
    ar >> m_bHeaderBand >> m_bFooterBand >> m_bPrintBackground;
    if (v >= 4.0f) {
        ar >> RepeatGroup >> RepeatCount >> m_bBackgroundPicture >> BackgroundLayout;
        ar >> m_strBackgroundFile >> m_nLayoutMarkShape >> nReserved >> m_bPageCondition >> m_strConditionScript;
        ar >> m_nConditionLanguage >> m_nConditionParam;
    }
    if (v >= 5.0f)
        ar >> nReserved >> nReserved;
    if (v >= 6.0f)
        ar >> m_bPageBreakShift >> m_bGrowPage >> m_bOddStart >> m_bEvenStart;
    if (v >= 7.0f)
        ar >> BackgroundRotation >> BackgroundHAlign >> BackgroundVAlign;
    if (v >= 8.0f) {
        RemoveAllFieldFormats();
        ReadFieldFormats(ar, m_mapFieldFormats);
    }
    if (v >= 9.0f)
        ar >> CellCentering;
    if (v >= 10.0f) {
        ar >> m_nPaperSource >> m_strPaperSourceName;
    } else {
        m_nPaperSource = -1;
        m_strPaperSourceName = u"Auto Select";
    }
    if (v >= 11.0f)
        ar >> RecordFileLists;
    else
        RecordFileLists = 0;
    if (v >= 12.0f)
        ar >> m_nPaperKind;
    else
        m_nPaperKind = 0;
    if (v >= 13.0f) {
        ar >> m_nOrientation >> m_nPaperSize >> m_nPaperLength >> m_nPaperWidth >> m_strFormName;
    } else {
        m_nOrientation = m_nPaperSize = m_nPaperLength = m_nPaperWidth = -1;
        m_strFormName.Empty();
    }
    if (v >= 14.0f) {
        ar >> m_nPageSettingL >> m_nPageSettingM;
    } else {
        m_nPageSettingL = 0;
        m_nPageSettingM = 1;
    }
    if (v >= 15.0f) {
        ar >> m_nImageWidth >> m_nImageHeight;
        ar >> m_strImageFormat >> AreaNamePattern >> m_strAreaExportFolder;
    }
}
