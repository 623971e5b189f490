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

void CPXTemplateProperty::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_fVersion = fCurrentVersion;
        ar << CString(kSignature) << m_fVersion;
        ar << DocAuthor << DocComments << DocManager << DocSubject << DocTitle << DocGuid << CString()
           << OpenPasswordHash << m_strTextA;
        ar << static_cast<LONG>(m_nSettingA) << static_cast<LONG>(OpenPasswordOn) << static_cast<LONG>(m_nSettingB);
        ar << static_cast<LONG>(ShowCommentOnOpen) << CommentText;
        ar << static_cast<LONG>(m_bSaveDatabaseConnected) << static_cast<LONG>(m_nSettingD)
           << static_cast<LONG>(m_nSettingC);
        ar << static_cast<LONG>(CalibrateShift) << CalibrateOffsetX << CalibrateOffsetY;
        ar << static_cast<LONG>(m_nImpositionChoice2) << m_dImpositionWidth2 << m_dImpositionHeight;
        ar << static_cast<LONG>(0) << static_cast<LONG>(0) << static_cast<LONG>(RecordsPerSheet)
           << static_cast<LONG>(0);
        ar << static_cast<LONG>(m_nSettingG) << static_cast<LONG>(m_nSettingE) << static_cast<LONG>(m_nSettingF);
        ar << m_strTextC << m_strTextD << m_strTextE << m_strTextF << DocCompany;
        ar << static_cast<LONG>(m_nPrintRangeMode) << static_cast<LONG>(m_nPageCountA)
           << static_cast<LONG>(m_nPageCountB) << static_cast<LONG>(m_nPageCountC);
        WriteCountedStrings(ar, m_arList1);
        WriteCountedStrings(ar, m_arList2);
        ar << static_cast<LONG>(0);
        for (int n : m_nImposition)
            ar << static_cast<LONG>(n);
        ar << static_cast<LONG>(m_nImpositionChoice1) << m_dImpositionWidth1 << m_dGapSize
           << static_cast<LONG>(m_bDoubleSided) << static_cast<LONG>(m_crImposition) << m_dImpositionReal;
        ar << static_cast<LONG>(m_nSettingH) << static_cast<LONG>(m_nSplitPrint);
        ar << m_strTextB;
        ar << static_cast<LONG>(PermitPasswordOn) << PermitPasswordHash;
        ar << static_cast<LONG>(AllowDataCenter) << static_cast<LONG>(AllowPreview) << static_cast<LONG>(AllowPrint)
           << static_cast<LONG>(m_nPermissionFlags[0]);
        ar << static_cast<LONG>(0);
        for (int i = 1; i <= 9; ++i)
            ar << static_cast<LONG>(m_nPermissionFlags[i]);
        ar << static_cast<LONG>(m_nPermissionFlags[10]);
        ar << static_cast<LONG>(m_crColorA) << static_cast<LONG>(m_crColorB);
        ar << static_cast<LONG>(m_nImageWidth) << static_cast<LONG>(m_nImageHeight);
        ar << m_strImageFormat << m_strImageNamePattern << m_strImageFolder;
        ar << static_cast<LONG>(m_nWebImageWidth) << static_cast<LONG>(m_nWebImageHeight);
        ar << m_strWebImageFormat << m_strWebNamePattern << m_strWebFolder << m_strWebText;
        ar << static_cast<LONG>(CurrentSnippet);
        Snippets.Serialize(ar);
        ar << static_cast<LONG>(m_nRepeat);
        for (int n : m_nScriptSettings)
            ar << static_cast<LONG>(n);
        ar << m_strScriptLanguage << m_strScriptText;
        ar << static_cast<LONG>(m_nSettingI) << m_strTextH;
        ar << m_strTextI;
        WriteCountedStrings(ar, m_listTexts);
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
        >> OpenPasswordHash >> m_strTextA;
    ar >> m_nSettingA >> OpenPasswordOn >> m_nSettingB;
    if (v > 25.0f)
        ar >> ShowCommentOnOpen >> CommentText;
    ar >> m_bSaveDatabaseConnected >> m_nSettingD >> m_nSettingC;
    ar >> CalibrateShift >> CalibrateOffsetX >> CalibrateOffsetY;
    ar >> m_nImpositionChoice2;
    if (v > 24.0f)
        ar >> m_dImpositionWidth2 >> m_dImpositionHeight;
    ar >> nReserved >> nReserved >> RecordsPerSheet >> nReserved;
    ar >> m_nSettingG >> m_nSettingE >> m_nSettingF;
    ar >> m_strTextC >> m_strTextD >> m_strTextE >> m_strTextF >> DocCompany;
    if (v > 5.0f)
        ar >> m_nPrintRangeMode >> m_nPageCountA >> m_nPageCountB >> m_nPageCountC;
    if (v > 6.0f)
        ReadCountedStrings(ar, m_arList1);
    if (v > 12.0f)
        ReadCountedStrings(ar, m_arList2);
    if (v >= 8.0f)
        ar >> nReserved;
    if (v >= 9.0f) {
        for (int i = 0; i < 6; ++i)
            ar >> m_nImposition[i];
    }
    if (v >= 24.0f)
        ar >> m_nImposition[6] >> m_nImposition[7];
    if (v >= 9.0f) {
        LONG nColor = 0;
        ar >> m_nImpositionChoice1 >> m_dImpositionWidth1 >> m_dGapSize >> m_bDoubleSided >> nColor
            >> m_dImpositionReal;
        m_crImposition = static_cast<COLORREF>(nColor);
    }
    if (v >= 10.0f)
        ar >> m_nSettingH >> m_nSplitPrint;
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
        m_crColorA = static_cast<COLORREF>(nColorA);
        m_crColorB = static_cast<COLORREF>(nColorB);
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
        ar >> m_nRepeat;
    if (v >= 21.0f) {
        for (int& n : m_nScriptSettings)
            ar >> n;
        ar >> m_strScriptLanguage >> m_strScriptText;
    }
    if (v >= 22.0f) {
        ar >> m_nSettingI >> m_strTextH;
    } else {
        m_nSettingI = 0;
        m_strTextH.Empty();
    }
    if (v >= 23.0f) {
        ar >> m_strTextI;
        ReadCountedStrings(ar, m_listTexts);
    }
}
