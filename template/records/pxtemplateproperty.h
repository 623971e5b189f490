#pragma once
// The template-wide settings: identity, author, passwords, imposition and print options,
// export and script settings and the PostScript snippet sets. Its record heads every template
// file.
#include "coll.h"
#include "cstring.h"
#include "express/postscriptsnippets.h"
#include "object.h"

#include <array>

class CExtTabModel;

// Named settings and where they are stored (the stored layout names them by position only):
//
//   setting              stored as             meaning
//   SelectionMode        setting A             0 PageCount groups, 1 all records, 2 a record
//                                              range, 3 quantities from QuantityField
//   QuantityField        text A                field of the main source read in mode 3
//   PageCount            setting C (25)        groups in mode 0
//   PrintCopies          setting D (1)         copies of each group or page
//   RecordPagesOn        setting E             records may need more than one output page
//   RecordFilterMode     script setting 1      0 none, 1 a script decides, 2 a field's values
//   RecordFilterLanguageNumber script setting 2  the script editor's language number
//   RecordFilterLanguage script language       "VBScript" or "JScript"
//   RecordFilterScript   script text           the filter script of mode 1
//   RecordFilterField    text I                the field of mode 2
//   RecordFilterValues   text list             the values that print in mode 2
//   PrintConditionMode   print range mode      pages by their print conditions or by the
//                                              billing counts that follow
//   BillingTotalPages, BillingFirstPage, BillingLastPage   page counts A, B, C
//   HistoryFields, HistoryVariables   lists 1 and 2      the print history's names
//   RepeatPriority[3], PageOrderDirection, HorizontalDirection, VerticalDirection,
//   SplitPrintOn, SplitEveryPapers   imposition settings 1 to 8
//   BleedMode, BleedWidth            imposition choice 1, imposition width 1
//   CropMarkStyle, CropMarkWidth, CropMarkHeight   imposition choice 2, width 2, height
//   CropMarkGap, CropMarksBothSides, CropMarkColor   gap size, double sided, imposition colour
//   SplitPrintFlag, SplitEveryRecords   setting H, split print (1000)
//   RepeatCopies         repeat                copies of the repeated pages
//   SplitByField, SplitFieldName     setting I, text H   split by a field's value
//   EFormLineColor, EFormBackColor   colours A and B   the e-form print style's colours
//   DuplexMode           setting B             0 simplex, 1 flip on the edge, 2 as the driver
//                                              says; read by the sheet drawing
// The other generic fields have no reader yet and keep their stored names.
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
    CString QuantityField;  // the field that gives each record's quantity
    CString DocAuthor;
    CString m_strBlankText;  // always stored empty
    CString OpenPasswordHash;  // upper-case hexadecimal SHA-1, empty for none
    CString OpenPasswordText;  // as typed; never stored
    int ShowCommentOnOpen = 1;
    CString CommentText;
    // Which records print: PageCount groups, all records, a range, or each record as often as its
    // quantity field says.
    enum : int { kSelectPageCount = 0, kSelectAllRecords = 1, kSelectRange = 2, kSelectQuantity = 3 };
    int SelectionMode = kSelectPageCount;
    int OpenPasswordOn = 0;
    int DuplexMode = 0;
    int m_bSaveDatabaseConnected = 1;
    int PageCount = 25;
    int PrintCopies = 1;
    CString m_strTextB;
    int CalibrateShift = 0;
    double CalibrateOffsetX = 0.0;  // millimetres, positive to the right
    double CalibrateOffsetY = 0.0;  // millimetres, positive downward
    int RecordsPerSheet = 1;
    int RecordPagesOn = 0;
    int m_nSettingF = 0;
    int m_nSettingG = 0;
    CString m_strTextC;
    CString m_strTextD;
    CString m_strTextE;
    CString m_strTextF;
    CString m_strTextG;  // the user text: the signed-in user's name; never stored
    int PrintConditionMode = 0;
    int BillingTotalPages = 0;
    int BillingFirstPage = 0;
    int BillingLastPage = 10;
    CStringArray HistoryFields;
    CStringArray HistoryVariables;
    int RepeatPriority[3] = {2, 0, 1};  // stack, column and row dimensions: a permutation of 0..2
    int PageOrderDirection = 0;
    int HorizontalDirection = 0;
    int VerticalDirection = 0;
    int SplitPrintOn = 0;
    int SplitEveryPapers = 0;
    int BleedMode = 0;
    double BleedWidth = 0.0;
    int CropMarkStyle = 1;
    double CropMarkWidth = 5.0;
    double CropMarkHeight = 3.0;
    double CropMarkGap = 3.0;
    int CropMarksBothSides = 0;
    COLORREF CropMarkColor = 255;
    double m_dImpositionReal = 0.0;
    int SplitPrintFlag = 0;
    int SplitEveryRecords = 1000;
    int RepeatCopies = 1;
    int SplitByField = 0;
    CString SplitFieldName;
    int PermitPasswordOn = 0;
    CString PermitPasswordHash;
    CString PermitPasswordText;  // remembered in memory only
    // The switches of the operation password: the first three, then eleven more.
    int AllowDataCenter = 1;
    int AllowPreview = 1;
    int AllowPrint = 1;
    int m_nPermissionFlags[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    COLORREF EFormLineColor = 0xAA8F88;
    COLORREF EFormBackColor = 0xFFE4DD;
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
    int RecordFilterMode = 0;
    int RecordFilterLanguageNumber = 0;
    int m_nScriptSetting3 = 0;
    CString RecordFilterLanguage = CString(u"VBScript");
    CString RecordFilterScript;
    CString RecordFilterField;
    CStringList RecordFilterValues;

private:
    // The eight imposition-order ints in their stored order.
    std::array<int*, 8> ImpositionOrder();

    CExtTabModel* m_pPageModel = nullptr;  // owned
};
