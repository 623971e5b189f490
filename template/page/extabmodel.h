#pragma once
// The template page, as far as the template's records and the system variables use it: the
// page's form properties and the values the print engine sets per output page. The page core
// (shapes, storage, drawing) comes with the kit's page model this class will derive from.
#include "cstring.h"
#include "object.h"

class CFOBaseProperties;

class CExtTabModel : public CObject {
    DECLARE_DYNCREATE(CExtTabModel)
public:
    CExtTabModel();
    ~CExtTabModel() override;
    CExtTabModel(const CExtTabModel&) = delete;
    CExtTabModel& operator=(const CExtTabModel&) = delete;

    // The page's numbered form properties (object id 5020); owned by the page.
    CFOBaseProperties* GetFormProperties() const { return m_pFormProperties; }

    // System-variable values of the page, set per output page.
    int m_nPageIndex = 0;
    int m_nPrevPageIndex = 0;
    CString m_strPageName;
    CString m_strPrevPageName;
    int m_nPageArrayIndex = 0;
    int m_nPagesPerSubRecord = 0;
    int m_nPageSubCounter = 0;

private:
    CFOBaseProperties* m_pFormProperties;
};
