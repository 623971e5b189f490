#pragma once
// The template-wide settings: identity, author, passwords, imposition and print options,
// export and script settings and the PostScript snippet sets. Its record heads every template
// file.
#include "coll.h"
#include "cstring.h"
#include "express/postscriptsnippets.h"
#include "object.h"

class CExtTabModel;

class CPXTemplateProperty : public CObject {
    DECLARE_SERIAL(CPXTemplateProperty)
public:
    static constexpr float fCurrentVersion = 26.0f;

    CPXTemplateProperty();
    ~CPXTemplateProperty() override;
    CPXTemplateProperty(const CPXTemplateProperty&) = delete;
    CPXTemplateProperty& operator=(const CPXTemplateProperty&) = delete;

    // The signature "Pellarion" and the version as a float, then the fields; storing writes
    // version 26.0, reading takes each field only from the version that introduced it.
    void Serialize(CArchive& ar) override;

    // The page model the property creates and owns (the template stores it among its pages).
    CExtTabModel* GetPageModel() const { return m_pPageModel; }
    // Takes over the page, deleting the one held.
    void SetPageModel(CExtTabModel* pPage);

    float m_fVersion = 0.0f;  // of the last record read
    CString DocGuid;
    CString DocTitle;
    CString DocSubject;
    CString DocManager;
    CString DocCompany;
    CString DocComments;
    CString m_strTextA;
    CString DocAuthor;
    CString m_strBlankText;  // always stored empty
    CString OpenPasswordHash;  // upper-case hexadecimal SHA-1, empty for none
    CString OpenPasswordText;  // as typed; never stored
    int ShowCommentOnOpen = 1;
    CString CommentText;
    int m_nSettingA = 0;
    int OpenPasswordOn = 0;
    int m_nSettingB = 0;
    int m_bSaveDatabaseConnected = 1;
    int m_nSettingC = 25;
    int m_nSettingD = 1;
    CString m_strTextB;
    int CalibrateShift = 0;
    double CalibrateOffsetX = 0.0;  // millimetres, positive to the right
    double CalibrateOffsetY = 0.0;  // millimetres, positive downward
    int RecordsPerSheet = 1;
    int m_nSettingE = 0;
    int m_nSettingF = 0;
    int m_nSettingG = 0;
    CString m_strTextC;
    CString m_strTextD;
    CString m_strTextE;
    CString m_strTextF;
    CString m_strTextG;  // the user text: the signed-in user's name; never stored
    int m_nPrintRangeMode = 0;
    int m_nPageCountA = 0;
    int m_nPageCountB = 0;
    int m_nPageCountC = 10;
    CStringArray m_arList1;
    CStringArray m_arList2;
    int m_nImposition[8] = {2, 0, 1, 0, 0, 0, 0, 0};
    int m_nImpositionChoice1 = 0;
    double m_dImpositionWidth1 = 0.0;
    int m_nImpositionChoice2 = 1;
    double m_dImpositionWidth2 = 5.0;
    double m_dImpositionHeight = 3.0;
    double m_dGapSize = 3.0;
    int m_bDoubleSided = 0;
    COLORREF m_crImposition = 255;
    double m_dImpositionReal = 0.0;
    int m_nSettingH = 0;
    int m_nSplitPrint = 1000;
    int m_nRepeat = 1;
    int m_nSettingI = 0;
    CString m_strTextH;
    int PermitPasswordOn = 0;
    CString PermitPasswordHash;
    CString PermitPasswordText;  // remembered in memory only
    // The switches of the operation password: the first three, then eleven more.
    int AllowDataCenter = 1;
    int AllowPreview = 1;
    int AllowPrint = 1;
    int m_nPermissionFlags[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    COLORREF m_crColorA = 0xAA8F88;
    COLORREF m_crColorB = 0xFFE4DD;
    int m_nImageWidth = 144;
    int m_nImageHeight = 144;
    CString m_strImageFormat = CString(u"TIFF");
    CString m_strImageNamePattern;
    CString m_strImageFolder;
    int m_nWebImageWidth = 72;
    int m_nWebImageHeight = 72;
    CString m_strWebImageFormat = CString(u"JPG");
    CString m_strWebNamePattern;
    CString m_strWebFolder;
    CString m_strWebText;
    int CurrentSnippet = 0;  // index of the snippet set in use
    PostScriptSnippetList Snippets;
    int m_nScriptSettings[3] = {0, 0, 0};
    CString m_strScriptLanguage = CString(u"VBScript");
    CString m_strScriptText;
    CString m_strTextI;
    CStringList m_listTexts;

private:
    CExtTabModel* m_pPageModel = nullptr;  // owned
};
