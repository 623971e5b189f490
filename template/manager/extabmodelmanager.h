#pragma once
// One template in memory, as far as its variable data goes: the expressions, the template and
// e-form settings, the data sources, the shared values and the print counters that the system
// variables read. The page list and its storage come with the kit's page manager this class
// will derive from.
#include "coll.h"
#include "cstring.h"
#include "express/pxexpressmanager.h"
#include "object.h"
#include "public/vdpsourcemgr.h"
#include "records/pxeformproperty.h"
#include "records/pxtemplateproperty.h"

class CExtTabModel;

class CExtTabModelManager : public CObject {
    DECLARE_DYNCREATE(CExtTabModelManager)
public:
    CExtTabModelManager();
    ~CExtTabModelManager() override;
    CExtTabModelManager(const CExtTabModelManager&) = delete;
    CExtTabModelManager& operator=(const CExtTabModelManager&) = delete;

    // Values for a record (-1: none current).
    // "[name]" when no sheet is current, else the value for the sheet's first record; records
    // per sheet below 1 is raised to 1 and kept.
    CString GetVariableText(const CString& strName);
    // "[name]" for record -1, else the expression manager's resolution.
    CString GetVariableValue(int nRecord, const CString& strName);
    // A field of the main source, with the ".#n" record offset; "[name]" when no record is
    // current, the source is closed or has no field of that name.
    CString GetFieldValue(int nRecord, const CString& strName);
    // Empties the value; TRUE with an empty value for an empty name, TRUE with the stored text
    // for a shared-value key, FALSE otherwise.
    BOOL GetShareValue(const CString& strName, CString& strValue) const;

    // The current record group (sheet); -1 in design view.
    int GetCurrentSheetIndex() const { return m_nCurrentSheet; }

    // The data sources (the main source unless a name is given).
    BOOL IsMainSourceOpen() const;
    BOOL IsSourceOpen(const CString& strName) const;
    CString GetMainSourceName() const;
    int GetRecordCount() const;
    int GetAllFieldNames(CStringArray& names) const;
    CString GetRecordFieldValue(int nRecord, const CString& strField);

    CPXExpressManager& GetExpressManager() { return m_expressManager; }
    CPXTemplateProperty& GetTemplateProperty() { return m_templateProperty; }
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
    int m_nCurrentSheet = -1;
    CPXTemplateProperty m_templateProperty;
    CPXEFormProperty m_eformProperty;
    CPXExpressManager m_expressManager;
    CMapStringToString m_mapShareValues;
    CLNVDPSourceMgr m_sourceManager;
};
