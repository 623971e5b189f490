// Numbers a damaged template carries in place of its fill, line, arrow, shadow and pattern
// types: every shape kind a page makes draws with them for a record, through both visual
// proxies, and the sanitizers report nothing (an overflow or a wild index stops the program).
#include "../support/tempfolder.h"
#include "dc.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabmodel.h"
#include "property/fopropids.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ProxyGuard {
    ~ProxyGuard() { FOSetVisualProxy(RUNTIME_CLASS(CFOPVisualProxy)); }
};

TEST(OutOfRangeTypes, EveryShapeKindDrawsWithTypesOutOfRange)
{
    TempFolder dir;
    const std::string csv = dir.path() + "/data.csv";
    std::ofstream(csv) << "Name,Order\nAda,1001\nBo,1002\n";
    const int properties[] = {P_ID_BURSHTYPE, P_ID_SHADOW_BRUSHTYPE, P_ID_PEN_STYLE,     P_ID_STARTARROW,
                              P_ID_ENDARROW,  P_ID_BULLET_TYPE,      P_ID_GRADIENT_TYPE, P_ID_BORDER_TYPE};
    const int values[] = {-1, INT_MIN, INT_MAX, 112};
    const CRuntimeClass* proxies[] = {RUNTIME_CLASS(CFOPVisualProxy), RUNTIME_CLASS(CFOPGDIPlusProxy)};
    ProxyGuard guard;
    for (const CRuntimeClass* pProxy : proxies) {
        // The shapes are made under the proxy they draw with (they keep its pictures).
        ASSERT_TRUE(FOSetVisualProxy(pProxy));
        CExtTabModelManager tmpl;
        ASSERT_EQ(tmpl.GetSourceManager().AddNewVDPConnect(CString::FromUtf8(csv)), 1);
        auto* pPage = static_cast<CExtTabModel*>(tmpl.NewPage(u"Shapes"));
        pPage->SetCanvasSize(CRect(0, 0, 960, 1400));
        std::vector<CFODrawShape*> shapes;
        for (int nType = 1; nType < 1000; ++nType) {
            const int n = static_cast<int>(shapes.size());
            const int x = 10 + 95 * (n % 10), y = 10 + 70 * (n / 10);
            if (CFODrawShape* pShape = pPage->AddNewShape(nType, CRect(x, y, x + 85, y + 60), u"[Name]"))
                shapes.push_back(pShape);
        }
        ASSERT_GT(shapes.size(), 50u);
        for (const int nValue : values) {
            SCOPED_TRACE(std::string(pProxy->m_lpszClassName) + " " + std::to_string(nValue));
            for (CFODrawShape* pShape : shapes) {
                pShape->SetPropBool(P_ID_SHADOW, TRUE);
                for (const int nId : properties)
                    pShape->SetPropInt(nId, nValue);
            }
            CRecordPageRenderer renderer(tmpl);
            ASSERT_TRUE(renderer.IsValid());
            ASSERT_TRUE(renderer.SetSheet(0));
            const CSize size = renderer.GetPageSize();
            CImageDC dc(size.cx, size.cy);
            renderer.Draw(&dc);
            ASSERT_TRUE(renderer.SetSheet(-1));
        }
    }
}

}  // namespace
