#include "page/extabmodel.h"

#include "coll.h"
#include "property/foproperties.h"

#include <map>

IMPLEMENT_DYNCREATE(CExtTabModel, CObject)

namespace {

// Numbered page properties held by id until the kit's form property object takes their place.
class CPageFormValues : public CFOBaseProperties {
public:
    CPageFormValues() : CFOBaseProperties(5020) {}

    BOOL SetPropValue(int nPropId, const FOPPropertyValue& value) override
    {
        m_values[nPropId].CopyFrom(value);
        return TRUE;
    }
    BOOL GetPropValue(FOPPropertyValue& value, int nPropId) const override
    {
        const auto it = m_values.find(nPropId);
        if (it == m_values.end())
            return FALSE;
        value.CopyFrom(it->second);
        return TRUE;
    }
    void CollectPropIds(FOPIdArray& arIds) const override
    {
        for (const auto& entry : m_values)
            arIds.Add(entry.first);
    }

private:
    std::map<int, FOPPropertyValue> m_values;
};

}  // namespace

CExtTabModel::CExtTabModel() : m_pFormProperties(new CPageFormValues) {}

CExtTabModel::~CExtTabModel() { m_pFormProperties->Release(); }
