// Chart shapes filled from data per record, and the refresh of a page's data shapes.
#include "page/extabmodel.h"

#include "chart/fopchartdata.h"
#include "chart/fopchartshape.h"
#include "coll.h"
#include "manager/extabmodelmanager.h"
#include "numtext.h"
#include "page/extabbinding.h"
#include "public/vdpsourcemgr.h"
#include "shape/fodrawshape.h"

#include <algorithm>

namespace {

// Value field names lie at consecutive ids from kChartsPropChartFirstField, so field i is read
// from 9070 + i, up to the count held at 9065.
enum {
    kChartsPropChartBound = 9060,
    kChartsPropChartTitle = 9061,
    kChartsPropChartQuery = 9062,
    kChartsPropChartTable = 9063,
    kChartsPropChartKeyField = 9064,
    kChartsPropChartValueCount = 9065,
    kChartsPropChartMainField = 9066,
    kChartsPropChartOrderField = 9067,
    kChartsPropChartFirstField = 9070,
    kChartsPropShapeKey = 9132,
};

// Value fields a chart may name.
constexpr int kMaxChartFields = 1000;

// Returns a new object that the caller owns until a chart takes it. The five titles are fixed
// texts; the sizes set how many series and points may be filled afterwards.
CFOPChartData* NewTitledData(int nSeries, int nPoints)
{
    auto* pData = new CFOPChartData(nSeries, nPoints);
    const char16_t* const titles[5] = {u"Main Title", u"Child Title", u"X axis title", u"Y axis title",
                                       u"Z axis title"};
    for (int i = 0; i < 5; ++i)
        pData->TitleTexts[i] = titles[i];
    return pData;
}

bool IsChartShape(const CObject* p)
{
    return FOIsKindOfClassName(p, "CFOPChartShape") || FOIsKindOfClassName(p, "CPXJockChartShape");
}

// The kit chart takes the data, rebuilds its parts and goes back into its rectangle.
void GiveChartData(CFOPChartShape* pChart, CFOPChartData* pData, const CRect& rc)
{
    // The data is deleted only when the chart both refused it and does not hold it. Without the
    // second test, a chart that reports failure but kept the pointer would be left with freed
    // data.
    if (!pChart->SetChartData(pData, TRUE, TRUE) && pChart->GetChartData() != pData) {
        delete pData;
        return;
    }
    pChart->RebuildParts(0, 0);
    pChart->SetPositionRect(rc);
}

}  // namespace

// Serves two chart classes: the kit chart, reached by cast, and a chart known only by class name,
// which is filled through a hook and skipped when none is registered. The chart-bound flag must be
// set for either; an unbound chart keeps what it shows.
void CExtTabModel::FillChartForRecord(int nRecord, CFODrawShape* pShape)
{
    auto* pChart = dynamic_cast<CFOPChartShape*>(pShape);
    auto pfnLoad = GetExtTabFileShapeHooks().pfnLoadChartData;
    const bool bProgramChart = !pChart && pShape && FOIsKindOfClassName(pShape, "CPXJockChartShape") && pfnLoad;
    CExtTabModelManager* pTemplate = GetTemplate();
    if ((!pChart && !bProgramChart) || !pTemplate || !GetShapePropFlag(pShape, kChartsPropChartBound))
        return;
    // Taken before the data changes, because GiveChartData puts the kit chart back into this
    // rectangle after the rebuild.
    const CRect rc = pShape->GetBoundRect();
    if (rc.IsRectEmpty())
        return;
    // The chart takes the data, rebuilds its parts and goes back into its rectangle.
    auto give = [&](CFOPChartData* pData) {
        // From here on the data is no longer the caller's. A hook that answers false has not taken
        // it, so it is deleted here.
        if (pChart)
            GiveChartData(pChart, pData, rc);
        else if (!pfnLoad(pShape, pData))
            delete pData;
    };
    // A record outside the range shows the default chart data, so values of an earlier record do
    // not linger.
    if (nRecord < 0 || nRecord >= pTemplate->GetRecordCount()) {
        give(FOCreateDefaultChartData());
        return;
    }
    CString strTitle = GetShapePropText(pShape, kChartsPropChartTitle);
    if (strTitle.IsEmpty())
        strTitle = u"Colume";
    // Held between 0 and 1000, so a bad stored count can neither go negative nor start a very long
    // loop.
    const int n = std::clamp(GetShapePropInt(pShape, kChartsPropChartValueCount), 0, kMaxChartFields);
    CStringArray arFields;
    for (int i = 0; i < n; ++i)
        arFields.Add(GetShapePropText(pShape, kChartsPropChartFirstField + i));
    if (n == 0)
        return;

    CFOPChartData* pData = nullptr;
    if (GetShapePropFlag(pShape, kChartsPropChartQuery)) {
        CLNVDPChart query;
        query.m_strShapeKey = GetShapePropText(pShape, kChartsPropShapeKey);
        query.m_strTableName = GetShapePropText(pShape, kChartsPropChartTable);
        query.m_strKeyField = GetShapePropText(pShape, kChartsPropChartKeyField);
        query.m_strMainField = GetShapePropText(pShape, kChartsPropChartMainField);
        // The key field stands in when no main field is named.
        if (query.m_strMainField.IsEmpty())
            query.m_strMainField = query.m_strKeyField;
        query.m_strOrderField = GetShapePropText(pShape, kChartsPropChartOrderField);
        query.m_arrFields.Copy(arFields);
        pTemplate->GetSourceManager().GetVDPChartData(nRecord, query);
        const int r = query.GetRecordCount();
        if (r == 0)
            return;  // the chart keeps its data
        // One series per value field and one point per record found: 2 fields and 3 records give 2
        // series of 3 points. The indices swap on the way, since ValueAt takes the series first
        // and GetItemRecord the record first.
        pData = NewTitledData(n, r);
        for (int i = 0; i < n; ++i) {
            pData->SeriesLabels[i] = arFields[i];
            for (int j = 0; j < r; ++j)
                pData->ValueAt(i, j) = WideStringToDouble(query.GetItemRecord(j, i).GetString());
        }
    } else {
        // Without a query the fields of the one record are set side by side: 3 fields give a
        // single series of 3 points, each labelled with its field name. The title property names
        // that series.
        pData = NewTitledData(1, n);
        pData->SeriesLabels[0] = strTitle;
        for (int i = 0; i < n; ++i) {
            pData->CategoryLabels[i] = arFields[i];
            pData->ValueAt(0, i) = WideStringToDouble(pTemplate->GetFieldValue(nRecord, arFields[i]).GetString());
        }
    }
    give(pData);
}

void CExtTabModel::UpdateChartsForRecord(int nRecord)
{
    // Looks at the composite shapes only and fills the charts among them;
    // UpdateDataShapesForRecord handles charts along with the other data shapes.
    CFOCompList composites(16);
    CollectCompositeShapes(&composites);
    for (CFOCompList::POSITION pos = composites.GetHeadPosition(); pos;) {
        CFODrawShape* p = composites.GetNext(pos);
        if (IsChartShape(p))
            FillChartForRecord(nRecord, p);
    }
}

void CExtTabModel::UpdateDataShapesForRecord(int nRecord, int nPageOfRecord)
{
    // Copies go before the shapes are collected, so the list does not hold pointers to shapes just
    // removed.
    RemoveLinkTextCopies();
    CFOCompList shapes(16);
    CollectShapes(&shapes);
    for (CFOCompList::POSITION pos = shapes.GetHeadPosition(); pos;) {
        CFODrawShape* p = shapes.GetNext(pos);
        if (!p || IsRichEditShape(p))
            continue;
        // The first matching class decides, so a shape is handled once. Rich-edit shapes have
        // already been passed over, and shapes of other classes are left as they are.
        if (FOIsKindOfClassName(p, "CPXImageControl") || FOIsKindOfClassName(p, "CPXAPDFLControl"))
            p->SetValueText(GetShapeBoundValue(p));
        else if (FOIsKindOfClassName(p, "CPXLinkTextShape"))
            ExpandLinkTextShape(nRecord, p);
        else if (FOIsKindOfClassName(p, "CFOPTableShape"))
            FillTableForRecord(nRecord, p, nPageOfRecord);
        else if (IsChartShape(p))
            FillChartForRecord(nRecord, p);
    }
}
