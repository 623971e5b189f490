#pragma once
// What the template document asks of the windows and dialogs around it: the template view, the
// main frame, the application and the dialogs of the record, page, security and output
// settings. The program installs an object that fills them in; every call of the default does
// nothing (a dialog counts as cancelled), so a document also works without them; the
// publication package is the document's own.
#include "cstring.h"
#include "publicationpackage.h"

class CExtTabModelManager;
class CLNVDPSource;
class CPXTemplateProperty;
class CQuorvantisDoc;
class CStringArray;

// The export dialogs of the document's print view; nothing without one.
void ShowDocumentImageExport(CQuorvantisDoc& doc, int nKind);
void ShowDocumentWebExport(CQuorvantisDoc& doc);

class CQuorvantisDocHooks {
public:
    virtual ~CQuorvantisDocHooks() = default;

    // ---- The template view
    // Print preview with its checks (permit password, print state, preview options).
    virtual void PrintPreview(CQuorvantisDoc& doc) { (void)doc; }
    // The page image export dialog (kind 0 any format, 4 TIFF) and the web page export dialog.
    virtual void ShowImageExportDialog(CQuorvantisDoc& doc, int nKind) { ShowDocumentImageExport(doc, nKind); }
    virtual void ShowWebExportDialog(CQuorvantisDoc& doc) { ShowDocumentWebExport(doc); }

    // ---- The main frame and the application
    // The template list goes to the connected print-server clients.
    virtual void BroadcastTaskList() {}
    // The data pane shows the source (null: none) in the mode.
    virtual void UpdateDataPane(CLNVDPSource* pSource, int nMode) { (void)pSource, (void)nMode; }
    // Opens the template file as a new document; the default asks the application.
    virtual BOOL OpenTemplateFile(const CString& strPath);
    // A new document is being made from a template file (its pages come later).
    virtual BOOL IsNewFromTemplatePending() { return FALSE; }

    // ---- Dialogs; TRUE on OK with the values written back
    // The position (1-based group) to show, of nGroups; it starts as the current one.
    virtual BOOL FindRecord(CExtTabModelManager& model, int nGroups, int& nPosition)
    {
        (void)model, (void)nGroups, (void)nPosition;
        return FALSE;
    }
    // The document texts and number of the template settings.
    virtual BOOL EditDocumentProperties(CPXTemplateProperty& prop, const CString& strPath)
    {
        (void)prop, (void)strPath;
        return FALSE;
    }
    // Passwords and permissions.
    virtual BOOL EditSecurity(CPXTemplateProperty& prop)
    {
        (void)prop;
        return FALSE;
    }
    // The paper kind of every page.
    virtual BOOL EditPaperKinds(CExtTabModelManager& model)
    {
        (void)model;
        return FALSE;
    }
    // The tray of every page for the active view's printer: the printer's paper bins when
    // bPaperBins, else the tray numbers.
    virtual BOOL EditPageTrays(CQuorvantisDoc& doc, BOOL bPaperBins)
    {
        (void)doc, (void)bPaperBins;
        return FALSE;
    }
    virtual BOOL ShowImpositionDialog(CExtTabModelManager& model)
    {
        (void)model;
        return FALSE;
    }
    virtual BOOL ShowRepetitionDialog(CExtTabModelManager& model)
    {
        (void)model;
        return FALSE;
    }
    // A replacement data file lacks fields: the file's fields and the ones the template needs.
    virtual void ShowExchangeFields(const CStringArray& arFileFields, const CStringArray& arRequired)
    {
        (void)arFileFields, (void)arRequired;
    }
    // One of the database's tables, preset with strTable.
    virtual BOOL SelectTable(const CStringArray& arTables, CString& strTable)
    {
        (void)arTables, (void)strTable;
        return FALSE;
    }
    // The publication package: the template and its data packed, or a package unpacked.
    virtual void SavePackage(CQuorvantisDoc& doc) { PackTemplateAndData(doc); }
    virtual void ExtractPackage(CQuorvantisDoc& doc) { UnpackPublication(doc); }
};

// A hook set placed over the installed one: every call it does not override goes on to the
// set below (the defaults when there is none).
class CQuorvantisDocHookLayer : public CQuorvantisDocHooks {
public:
    explicit CQuorvantisDocHookLayer(CQuorvantisDocHooks* pNext = nullptr) : m_pNext(pNext) {}
    CQuorvantisDocHooks* GetNext() const { return m_pNext; }
    void SetNext(CQuorvantisDocHooks* pNext) { m_pNext = pNext; }

    void PrintPreview(CQuorvantisDoc& doc) override;
    void ShowImageExportDialog(CQuorvantisDoc& doc, int nKind) override;
    void ShowWebExportDialog(CQuorvantisDoc& doc) override;
    void BroadcastTaskList() override;
    void UpdateDataPane(CLNVDPSource* pSource, int nMode) override;
    BOOL OpenTemplateFile(const CString& strPath) override;
    BOOL IsNewFromTemplatePending() override;
    BOOL FindRecord(CExtTabModelManager& model, int nGroups, int& nPosition) override;
    BOOL EditDocumentProperties(CPXTemplateProperty& prop, const CString& strPath) override;
    BOOL EditSecurity(CPXTemplateProperty& prop) override;
    BOOL EditPaperKinds(CExtTabModelManager& model) override;
    BOOL EditPageTrays(CQuorvantisDoc& doc, BOOL bPaperBins) override;
    BOOL ShowImpositionDialog(CExtTabModelManager& model) override;
    BOOL ShowRepetitionDialog(CExtTabModelManager& model) override;
    void ShowExchangeFields(const CStringArray& arFileFields, const CStringArray& arRequired) override;
    BOOL SelectTable(const CStringArray& arTables, CString& strTable) override;
    void SavePackage(CQuorvantisDoc& doc) override;
    void ExtractPackage(CQuorvantisDoc& doc) override;

private:
    CQuorvantisDocHooks& Next();
    CQuorvantisDocHooks* m_pNext;
};

// The installed hooks, else the defaults.
CQuorvantisDocHooks& TheQuorvantisDocHooks();
// Installs the hooks (not owned; null restores the defaults).
void SetQuorvantisDocHooks(CQuorvantisDocHooks* pHooks);
