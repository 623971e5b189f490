#include "records/pxtemplateproperty.h"

#include "archive.h"
#include "exception.h"
#include "manager/templatetext.h"
#include "page/extabmodel.h"
#include "property/foproperties.h"
#include "records/recordio.h"
#include "support/foglobals.h"

#include <cmath>

IMPLEMENT_SERIAL(CPXTemplateProperty, CObject, 1)

namespace {

const char16_t kSignature[] = u"Pellarion";

void SetFormColor(CExtTabModel& page, int nPropId, COLORREF cr)
{
    FOPPropertyValue value;
    value.SetColor(cr);
    page.GetFormProperties()->SetPropValue(nPropId, value);
}

void SetFormBool(CExtTabModel& page, int nPropId, BOOL b)
{
    FOPPropertyValue value;
    value.SetBool(b);
    page.GetFormProperties()->SetPropValue(nPropId, value);
}

}  // namespace

CPXTemplateProperty::CPXTemplateProperty()
    : DocGuid(NewUuidString()), DocAuthor(FOGetUserName()), m_pPageModel(new CExtTabModel)
{
    // White page background, no grid, no margin.
    SetFormColor(*m_pPageModel, 2051, 0xFFFFFF);
    SetFormBool(*m_pPageModel, 2012, FALSE);
    SetFormBool(*m_pPageModel, 2008, FALSE);
}

CPXTemplateProperty::~CPXTemplateProperty() { delete m_pPageModel; }

void CPXTemplateProperty::SetPageModel(CExtTabModel* pPage)
{
    if (pPage == m_pPageModel)
        return;
    delete m_pPageModel;
    m_pPageModel = pPage;
}

std::array<int*, 8> CPXTemplateProperty::ImpositionOrder()
{
    return {&RepeatPriority[0], &RepeatPriority[1], &RepeatPriority[2], &PageOrderDirection,
            &HorizontalDirection, &VerticalDirection, &SplitPrintOn, &SplitEveryPapers};
}

void CPXTemplateProperty::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_fVersion = fCurrentVersion;
        ar << CString(kSignature) << m_fVersion;
        ar << DocAuthor << DocComments << DocManager << DocSubject << DocTitle << DocGuid << CString()
           << OpenPasswordHash << QuantityField;
        ar << static_cast<LONG>(SelectionMode) << static_cast<LONG>(OpenPasswordOn) << static_cast<LONG>(DuplexMode);
        ar << static_cast<LONG>(ShowCommentOnOpen) << CommentText;
        ar << static_cast<LONG>(m_bSaveDatabaseConnected) << static_cast<LONG>(PrintCopies)
           << static_cast<LONG>(PageCount);
        ar << static_cast<LONG>(CalibrateShift) << CalibrateOffsetX << CalibrateOffsetY;
        ar << static_cast<LONG>(CropMarkStyle) << CropMarkWidth << CropMarkHeight;
        ar << static_cast<LONG>(0) << static_cast<LONG>(0) << static_cast<LONG>(RecordsPerSheet)
           << static_cast<LONG>(0);
        ar << static_cast<LONG>(m_nSettingG) << static_cast<LONG>(RecordPagesOn) << static_cast<LONG>(m_nSettingF);
        ar << m_strTextC << m_strTextD << m_strTextE << m_strTextF << DocCompany;
        ar << static_cast<LONG>(PrintConditionMode) << static_cast<LONG>(BillingTotalPages)
           << static_cast<LONG>(BillingFirstPage) << static_cast<LONG>(BillingLastPage);
        WriteCountedStrings(ar, HistoryFields);
        WriteCountedStrings(ar, HistoryVariables);
        ar << static_cast<LONG>(0);
        for (const int* p : ImpositionOrder())
            ar << static_cast<LONG>(*p);
        ar << static_cast<LONG>(BleedMode) << BleedWidth << CropMarkGap
           << static_cast<LONG>(CropMarksBothSides) << static_cast<LONG>(CropMarkColor) << m_dImpositionReal;
        ar << static_cast<LONG>(SplitPrintFlag) << static_cast<LONG>(SplitEveryRecords);
        ar << m_strTextB;
        ar << static_cast<LONG>(PermitPasswordOn) << PermitPasswordHash;
        ar << static_cast<LONG>(AllowDataCenter) << static_cast<LONG>(AllowPreview) << static_cast<LONG>(AllowPrint)
           << static_cast<LONG>(m_nPermissionFlags[0]);
        ar << static_cast<LONG>(0);
        for (int i = 1; i <= 9; ++i)
            ar << static_cast<LONG>(m_nPermissionFlags[i]);
        ar << static_cast<LONG>(m_nPermissionFlags[10]);
        ar << static_cast<LONG>(EFormLineColor) << static_cast<LONG>(EFormBackColor);
        ar << static_cast<LONG>(m_nImageWidth) << static_cast<LONG>(m_nImageHeight);
        ar << m_strImageFormat << m_strImageNamePattern << m_strImageFolder;
        ar << static_cast<LONG>(m_nWebImageWidth) << static_cast<LONG>(m_nWebImageHeight);
        ar << m_strWebImageFormat << m_strWebNamePattern << m_strWebFolder << m_strWebText;
        ar << static_cast<LONG>(CurrentSnippet);
        Snippets.Serialize(ar);
        ar << static_cast<LONG>(RepeatCopies);
        ar << static_cast<LONG>(RecordFilterMode) << static_cast<LONG>(RecordFilterLanguageNumber)
           << static_cast<LONG>(m_nScriptSetting3);
        ar << RecordFilterLanguage << RecordFilterScript;
        ar << static_cast<LONG>(SplitByField) << SplitFieldName;
        ar << RecordFilterField;
        WriteCountedStrings(ar, RecordFilterValues);
        return;
    }

    CString strSignature;
    LONG nReserved = 0;
    ar >> strSignature;
    // Anything else is no template, whatever may follow.
    if (strSignature != CString(kSignature))
        throw CTemplateFileError(CArchiveException::badIndex, u"not a template: no template head");
    float fVersion = 0.0f;
    ar >> fVersion;
    // A newer layout is not known here; reading it would take its fields for others.
    if (!std::isfinite(fVersion) || fVersion > fCurrentVersion) {
        CString strReason;
        strReason.Format(u"version %.1f is newer than %.1f", static_cast<double>(fVersion),
                         static_cast<double>(fCurrentVersion));
        if (!std::isfinite(fVersion))
            strReason = u"not a template: no version number in its head";
        throw CTemplateFileError(CArchiveException::badSchema, strReason);
    }
    m_fVersion = fVersion;
    const float v = m_fVersion;
    ar >> DocAuthor >> DocComments >> DocManager >> DocSubject >> DocTitle >> DocGuid >> m_strBlankText
        >> OpenPasswordHash >> QuantityField;
    ar >> SelectionMode >> OpenPasswordOn >> DuplexMode;
    if (v > 25.0f)
        ar >> ShowCommentOnOpen >> CommentText;
    ar >> m_bSaveDatabaseConnected >> PrintCopies >> PageCount;
    ar >> CalibrateShift >> CalibrateOffsetX >> CalibrateOffsetY;
    ar >> CropMarkStyle;
    if (v > 24.0f)
        ar >> CropMarkWidth >> CropMarkHeight;
    ar >> nReserved >> nReserved >> RecordsPerSheet >> nReserved;
    ar >> m_nSettingG >> RecordPagesOn >> m_nSettingF;
    ar >> m_strTextC >> m_strTextD >> m_strTextE >> m_strTextF >> DocCompany;
    if (v > 5.0f)
        ar >> PrintConditionMode >> BillingTotalPages >> BillingFirstPage >> BillingLastPage;
    if (v > 6.0f)
        ReadCountedStrings(ar, HistoryFields);
    if (v > 12.0f)
        ReadCountedStrings(ar, HistoryVariables);
    if (v >= 8.0f)
        ar >> nReserved;
    if (v >= 9.0f) {
        for (int i = 0; i < 6; ++i)
            ar >> *ImpositionOrder()[i];
    }
    if (v >= 24.0f)
        ar >> SplitPrintOn >> SplitEveryPapers;
    if (v >= 9.0f) {
        LONG nColor = 0;
        ar >> BleedMode >> BleedWidth >> CropMarkGap >> CropMarksBothSides >> nColor
            >> m_dImpositionReal;
        CropMarkColor = static_cast<COLORREF>(nColor);
    }
    if (v >= 10.0f)
        ar >> SplitPrintFlag >> SplitEveryRecords;
    if (v >= 11.0f)
        ar >> m_strTextB;
    if (v >= 12.0f) {
        ar >> PermitPasswordOn >> PermitPasswordHash;
        ar >> AllowDataCenter >> AllowPreview >> AllowPrint >> m_nPermissionFlags[0];
        ar >> nReserved;
        for (int i = 1; i <= 9; ++i)
            ar >> m_nPermissionFlags[i];
    }
    if (v >= 14.0f) {
        LONG nColorA = 0, nColorB = 0;
        ar >> m_nPermissionFlags[10] >> nColorA >> nColorB;
        EFormLineColor = static_cast<COLORREF>(nColorA);
        EFormBackColor = static_cast<COLORREF>(nColorB);
    }
    if (v >= 17.0f) {
        ar >> m_nImageWidth >> m_nImageHeight >> m_strImageFormat >> m_strImageNamePattern >> m_strImageFolder;
        ar >> m_nWebImageWidth >> m_nWebImageHeight >> m_strWebImageFormat >> m_strWebNamePattern >> m_strWebFolder
            >> m_strWebText;
    }
    if (v >= 18.0f) {
        ar >> CurrentSnippet;
        Snippets.Serialize(ar);
    }
    if (v >= 19.0f)
        ar >> RepeatCopies;
    if (v >= 21.0f) {
        ar >> RecordFilterMode >> RecordFilterLanguageNumber >> m_nScriptSetting3;
        ar >> RecordFilterLanguage >> RecordFilterScript;
    }
    if (v >= 22.0f) {
        ar >> SplitByField >> SplitFieldName;
    } else {
        SplitByField = 0;
        SplitFieldName.Empty();
    }
    if (v >= 23.0f) {
        ar >> RecordFilterField;
        ReadCountedStrings(ar, RecordFilterValues);
    }
}
