#pragma once
// One template in memory: its pages (on the kit's document of pages), the expressions, the
// template and e-form settings, the data sources, the shared values, the current record group
// and the print counters that the system variables read. Its archive is the template file.
#include "coll.h"
#include "cstring.h"
#include "express/pxexpressmanager.h"
#include "page/fotabmodelmanager.h"
#include "public/vdpsourcemgr.h"
#include "records/pxeformproperty.h"
#include "records/pxtemplateproperty.h"

class CExtTabModel;
class CPXExpressDB;
class CPXExpressFileCount;
class CFODrawShape;

// The Comments dialog: shown with the show-on-open flag and the comment text, which it changes
// in place; TRUE on OK. The program installs it; without it no comment is shown.
using FOCommentsDialogFn = BOOL (*)(int& nShowOnOpen, CString& strText);
FOCommentsDialogFn& TheCommentsDialogHook();

class CExtTabModelManager : public CFOTabModelManager {
    DECLARE_DYNCREATE(CExtTabModelManager)
public:
    // Every preset data table is read afresh from disk; the shared-key separator becomes ".#"
    // and the signed-in user's name the template's user text.
    CExtTabModelManager();
    ~CExtTabModelManager() override;
    CExtTabModelManager(const CExtTabModelManager&) = delete;
    CExtTabModelManager& operator=(const CExtTabModelManager&) = delete;

    // ---- The template file
    // Template settings, expressions, pages (the property pool first), data sources, a
    // reserved value and the e-form settings. Loading appends the stored pages; from version 15
    // the first stored page is the workflow diagram page, which goes to the template settings.
    // A record that cannot be read throws an archive error whose message names the record and
    // the byte ("truncated in the pages at byte 18204"); the pages read from it are dropped.
    // A version newer than the one written here is refused.
    void Serialize(CArchive& ar) override;
    // The reserved value stored after the data sources (0 for files older than version 16).
    int GetReservedValue() const { return m_nReservedValue; }
    // When the template asks for it and has a comment: the Comments dialog with both; OK
    // stores the dialog's flag and text back.
    void ShowCommentsOnOpen();
    // After loading: connects the stored data sources (a moved source is looked for beside the
    // template).
    void ConnectSaveDatabase(const CString& strPath);
    const CString& GetTemplatePath() const { return m_strTemplatePath; }

    // ---- Pages
    CFOTabPageModel* CreatePageModel() override;
    // The first page of a template gets a 5.0 x 5.0 grid of colour (39, 39, 39) and grid line
    // type 1; a later one is a copy of the last page without its shapes, with a new
    // background, header and footer. Either is laid out as one page across (layout mode 1),
    // named (a unique default name when empty) and added as AddPage does.
    CFOTabPageModel* NewPage(CString strName) override;
    // Adds at the current page (appends when there is none), marks the template modified and
    // tells the observers; an empty caption becomes a unique default name.
    CFOTabPageModel* AddPage(CFOTabPageModel* pPage) override;
    // The page at the index as a template page, or null.
    CExtTabModel* GetTemplatePage(int nIndex) const;

    // ---- Record groups
    // The current record group (sheet); -1 in design view.
    int GetCurrentSheetIndex() const { return m_nCurrentSheet; }
    // A negative index first resets every expression.
    void SetCurrentSheet(int nSheet);
    void ResetCurrentSheet() { SetCurrentSheet(-1); }

    // ---- Values for a record (-1: none current)
    // "[name]" when no sheet is current, else the value for the sheet's first record; records
    // per sheet below 1 is raised to 1 and kept.
    CString GetVariableText(const CString& strName);
    // "[name]" for record -1, else the expression manager's resolution.
    CString GetVariableValue(int nRecord, const CString& strName);
    // A field of the main source, with the ".#n" record offset; "[name]" when no record is
    // current, the source is closed or has no field of that name.
    CString GetFieldValue(int nRecord, const CString& strName);
    // Every "[name]" token of the text (names not empty, other than the one to skip) replaced
    // by the variable's value for the record, in one pass: values are not searched for tokens.
    CString ExpandBracketTokens(int nRecord, const CString& strSkip, const CString& strText);
    // Empties the value; TRUE with an empty value for an empty name, TRUE with the stored text
    // for a shared-value key, FALSE otherwise.
    BOOL GetShareValue(const CString& strName, CString& strValue) const;
    // The signed-in user's text of field 0-16; empty for other indexes.
    CString GetUserInfoValue(int nIndex) const;
    // ---- Operations of the expression kinds
    // The value of a database expression for the record: the field (or the linked values
    // joined by its aggregate mode); its placeholder without a record or an open source.
    CString GetDatabaseExpressionValue(int nRecord, const CPXExpressDB* pExpress);
    // "p-m" ("%06d-%06d") of the current record within its run of equal values of the field.
    CString GetFieldPosValue(const CString& strField);
    // The code with its "[name]" tokens put in as literals for the record (the expression's own
    // name left alone), evaluated (run mode 0) or its first procedure run; the result as text,
    // or the script host's error text.
    CString EvaluateScriptExpression(int nRecord, const CString& strName, const CString& strCode,
                                     const CString& strLanguage, int nRunMode);
    // As EvaluateScriptExpression; FALSE (and the error text as the result) when the script
    // could not run.
    BOOL EvaluateScriptChecked(int nRecord, const CString& strName, const CString& strCode,
                               const CString& strLanguage, int nRunMode, CString& strResult);
    // The files a file-count expression selects for the current record: their paths, their
    // names as given and their page indexes (a PDF file gives one entry per page, a "(...)" page
    // list one per listed page); answers the count (1 for mode 0). Names and
    // folders must be relative and stay inside the template's folder: absolute paths and ".."
    // are refused.
    int CollectShapeFiles(CFODrawShape* pShape, const CPXExpressFileCount* pExpress, CStringArray& arFiles,
                          CStringArray& arEntries, CArray<int, int>& arPages);
    // The path of a relative name inside the template's folder; empty when the name is
    // absolute, climbs out with "..", or the template has no folder.
    CString ResolveTemplateRelativePath(const CString& strName) const;
    // The formula evaluated as a VBScript expression in the same way.
    CString EvaluateCalculation(int nRecord, const CString& strName, const CString& strFormula);

    // A PDF shape shows the file its binding names.
    void RefreshPdfShape(CFODrawShape* pShape);

    // ---- The data sources (the main source unless a name is given)
    BOOL IsMainSourceOpen() const;
    BOOL IsSourceOpen(const CString& strName) const;
    CString GetMainSourceName() const;
    int GetRecordCount() const;
    int GetFieldCount() const;
    CString GetFieldName(int nIndex) const;
    int GetAllFieldNames(CStringArray& names) const;
    CString GetRecordFieldValue(int nRecord, const CString& strField);

    CPXExpressManager& GetExpressManager() { return m_expressManager; }
    CPXTemplateProperty& GetTemplateProperty() { return m_templateProperty; }
    const CPXTemplateProperty& GetTemplateProperty() const { return m_templateProperty; }
    CPXEFormProperty& GetEFormProperty() { return m_eformProperty; }
    CLNVDPSourceMgr& GetSourceManager() { return m_sourceManager; }
    CMapStringToString& GetShareValues() { return m_mapShareValues; }

    // Print counters that the system variables read.
    int m_nLayoutCount = 0;
    int m_nLayoutNumber = 0;
    int m_nPageCount = 0;
    int m_nPageNumber = 0;
    int m_nRecordCount = 0;
    int m_nRecordNumber = 0;
    int m_nPrintIndex = 0;
    int m_nDynamicPageCounter = 0;
    int m_nRepeatCounter = 0;
    // The page being printed (not owned); null when none.
    CExtTabModel* m_pCurrentPrintPage = nullptr;

protected:
    // Loading after the pages: the workflow page out of the pages read since the index, the
    // data sources, the reserved value and the e-form settings.
    void SerializeAfterPages(CArchive& ar, INT_PTR nBefore);

    int m_nCurrentSheet = -1;
    // The run of equal values of a field that GetFieldPosValue found last (records first ..
    // last), in the main source's records of that generation; forgotten in design view.
    struct FieldRun {
        CString strField;
        const void* pSource = nullptr;
        unsigned long long nGeneration = 0;
        int nFirst = -1;
        int nLast = -1;
    };
    FieldRun m_fieldRun;
    CPXTemplateProperty m_templateProperty;
    CPXEFormProperty m_eformProperty;
    CPXExpressManager m_expressManager;
    CMapStringToString m_mapShareValues;
    CLNVDPSourceMgr m_sourceManager;
    CString m_strTemplatePath;
    int m_nReservedValue = 0;
};
