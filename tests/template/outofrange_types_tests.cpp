// Numbers a damaged template carries in place of its fill, line, arrow, shadow and pattern
// types, line widths and arrow sizes: every shape kind a page makes draws with them for a record,
// through both visual proxies, and the sanitizers report nothing (an overflow or a wild index
// stops the program). Widths and sizes read or set beyond their range take its nearer end.
#include "../support/tempfolder.h"
#include "archive.h"
#include "dc.h"
#include "file.h"
#include "manager/extabmodelmanager.h"
#include "output/recordrender.h"
#include "page/extabmodel.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/fostdprops.h"
#include "proxy/gdiplusproxy.h"
#include "proxy/visualproxy.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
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
    const int properties[] = {P_ID_BURSHTYPE,       P_ID_SHADOW_BRUSHTYPE, P_ID_PEN_STYLE,        P_ID_STARTARROW,
                              P_ID_ENDARROW,        P_ID_BULLET_TYPE,      P_ID_GRADIENT_TYPE,    P_ID_BORDER_TYPE,
                              P_ID_LINE_WIDTH,      P_ID_STARTARROWWIDTH,  P_ID_ENDARROWWIDTH,    P_ID_STARTARROWLENGTH,
                              P_ID_ENDARROWLENGTH};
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

// A property object stored with its number as it stands and read back into another.
template <class T>
void ReadBack(T& stored, T& back)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        ar.Close();
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    back.Serialize(ar);
}

TEST(OutOfRangeTypes, LineWidthsAndArrowSizesReadOrSetBeyondTheirRangeTakeItsNearerEnd)
{
    struct Row {
        int nId;
        int nValue;
        int nTaken;
    };
    const Row rows[] = {
        {P_ID_LINE_WIDTH, INT_MIN, 0},          {P_ID_LINE_WIDTH, -1, 0},
        {P_ID_LINE_WIDTH, 0, 0},                {P_ID_LINE_WIDTH, 7, 7},
        {P_ID_LINE_WIDTH, 1000, 1000},          {P_ID_LINE_WIDTH, 1001, 1000},
        {P_ID_LINE_WIDTH, INT_MAX, 1000},       {P_ID_STARTARROWWIDTH, INT_MIN, 1},
        {P_ID_STARTARROWWIDTH, 0, 1},           {P_ID_STARTARROWWIDTH, 1, 1},
        {P_ID_STARTARROWWIDTH, 100, 100},       {P_ID_STARTARROWWIDTH, 101, 100},
        {P_ID_ENDARROWWIDTH, INT_MAX, 100},     {P_ID_STARTARROWLENGTH, INT_MAX, 100},
        {P_ID_ENDARROWLENGTH, INT_MIN, 1},      {P_ID_ENDARROWLENGTH, 6, 6},
    };
    CExtTabModel page;
    CFODrawShape* pShape = page.AddNewShape(3, CRect(10, 10, 200, 60));
    ASSERT_NE(pShape, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nId) + " = " + std::to_string(row.nValue));
        // Set, as a dialog or a script sets it.
        ASSERT_TRUE(pShape->SetPropInt(row.nId, row.nValue));
        int nGot = -12345;
        EXPECT_TRUE(pShape->GetPropInt(nGot, row.nId));
        EXPECT_EQ(nGot, row.nTaken);
        // Read from a template, in the object that holds it there.
        CFOUserProperties user(row.nId);
        user.GetValue().SetInt(row.nValue);
        CFOUserProperties userBack;
        ReadBack(user, userBack);
        EXPECT_EQ(userBack.GetValue().m_nValue, row.nTaken);
        if (row.nId == P_ID_LINE_WIDTH) {
            CFOLineProperties line;
            line.m_nLineWidth = row.nValue;
            CFOLineProperties lineBack;
            ReadBack(line, lineBack);
            EXPECT_EQ(lineBack.m_nLineWidth, row.nTaken);
        }
    }
}

}  // namespace
