#include "page/fotabpagemodel.h"

#include "archive.h"

IMPLEMENT_SERIAL(CFOTabPageModel, CFODataModel, 1 | VERSIONABLE_SCHEMA)

CFOTabPageModel::CFOTabPageModel(const CFOTabPageModel& source) : CFODataModel()
{
    CopyFrom(source);
}

void CFOTabPageModel::Serialize(CArchive& ar)
{
    CFODataModel::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strCaption;
    else
        ar >> m_strCaption;
}

CFODataModel& CFOTabPageModel::CopyFrom(const CFODataModel& source)
{
    if (&source == this)
        return *this;
    CFODataModel::CopyFrom(source);
    if (auto* p = dynamic_cast<const CFOTabPageModel*>(&source)) {
        m_strCaption = p->m_strCaption;
        m_pManager = p->m_pManager;
    }
    return *this;
}

CFOTabPageModel* CFOTabPageModel::Clone() const { return new CFOTabPageModel(*this); }
