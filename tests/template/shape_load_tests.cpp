// A template read from its file: every shape has the bounds, areas and pixels of the shape it
// was saved from, which was made on the page and given its caption and font one property at a
// time.
#include "page_test_support.h"

#include "barcode/pxbarcodeshapeex.h"
#include "chart/fopchartshape.h"
#include "figures/foautofontshape.h"
#include "figures/foadvanchorshape.h"
#include "figures/focalloutshape.h"
#include "figures/focaptionshape.h"
#include "figures/forectshape.h"
#include "forms/foeditboxshape.h"
#include "grid/fogridshape.h"
#include "lines/foellipsearcs.h"
#include "lines/foextlineshape.h"
#include "lines/fopathshape.h"
#include "lines/fopipeshapes.h"
#include "manager/extabmodelmanager.h"
#include "page/extabmodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "shape/foshapehandle.h"
#include "table/fotableshape.h"
#include "vdp/pxvdpsupport.h"

#include "dc.h"

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string Text(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

// What a shape's drawing and hit tests are made of, and its picture alone.
struct Geometry {
    std::string strText;
    CRect rcBound, rcLabel, rcOutline, rcLabelArea, rcExtraArea;
    QImage image;

    explicit Geometry(CFODrawShape& shape)
        : strText(shape.GetDrawText().ToUtf8()), rcBound(shape.GetBoundRect()), rcLabel(shape.GetLabelRect()),
          rcOutline(shape.GetArea()->GetBoundRect()), rcLabelArea(shape.GetLabelArea()->GetBoundRect()),
          rcExtraArea(shape.GetExtraArea()->GetBoundRect())
    {
        // The shape and a margin around it.
        CImageDC dc(rcBound.Width() + 80, rcBound.Height() + 80);
        dc.SetWindowOrg(rcBound.left - 40, rcBound.top - 40);
        shape.OnDraw(&dc);
        dc.Flush();
        image = dc.GetBitmap().GetImage()->copy();
    }

    std::string Describe() const
    {
        return "bounds " + Text(rcBound) + " label " + Text(rcLabel) + " outline " + Text(rcOutline) + " label area " +
               Text(rcLabelArea) + " extra area " + Text(rcExtraArea);
    }
};

// Kinds whose caption is laid out anew when read (dimension lines, labels, barcodes and the
// value controls measure a value of their own): the shape made here keeps the layout of the
// properties it had when its caption was last measured.
constexpr int kLaidOutAgainOnRead[] = {3,   6,   41,  201, 202, 203, 252, 257, 272, 293, 299,
                                       612, 613, 614, 615, 616, 617, 620, 631, 632, 641, 644};

class ShapeLoadTest : public DataRootTest {
protected:
    static void RegisterFamilies()
    {
        FORegisterTableShapes();
        FORegisterChartShapes();
        FORegisterGridShapes();
        FORegisterBarcodeShapes();
        FORegisterFigureShapes();
        FORegisterCalloutFigureShapes();
        FORegisterCaptionShapes();
        FORegisterAnchorFigureShapes();
        FORegisterAutoFontTextShape();
        FORegisterLineShapes();
        FORegisterExtLineShapes();
        FORegisterPipeShapes();
        FORegisterEllipseArcShapes();
        FORegisterFormShapes();
        FORegisterVdpShapes();
    }
};

// The handles the canvas offers for a shape: resize or frame handles, the rotation centre and
// the class's own.
std::string HandlesOf(CFODrawShape& shape)
{
    CFOShapeHandleList list;
    shape.AddResizeHandles(&list);
    shape.AddFrameHandles(&list);
    shape.AddRotateCenterHandle(&list);
    shape.AddExtraHandles(&list);
    std::string s;
    for (int i = 0; i < list.GetHandleCount(); ++i) {
        const CFOShapeHandle* h = list.GetHandle(i);
        s += std::to_string(h->GetType()) + "@" + std::to_string(h->m_x) + "," + std::to_string(h->m_y) + " ";
    }
    return s;
}

// Kinds whose copies turn their frame handles on by their own rule (the crop and edition areas).
constexpr int kCopiesWithFrameHandles[] = {642, 643};

TEST_F(ShapeLoadTest, EveryKindsCopyOffersTheHandlesOfTheOriginal)
{
    RegisterFamilies();
    CExtTabModelManager made;
    auto* pPage = static_cast<CExtTabModel*>(made.NewPage(u"Kinds"));
    int nCount = 0;
    const FOShapeTypeInfo* pTable = FOGetShapeTypeTable(&nCount);
    int nCompared = 0;
    for (int i = 0; i < nCount; ++i) {
        if (pTable[i].nTable == 0 || std::ranges::count(kCopiesWithFrameHandles, pTable[i].nType))
            continue;
        CFODrawShape* p = pPage->CreateAndAddShape(pTable[i].nType, CRect(10, 10, 110, 70), CString());
        if (!p)
            continue;
        CFODrawShape* pCopy = p->Copy();
        pCopy->AddRef();
        // Both laid out in the page, as it does with a shape it takes.
        p->UpdateBounds();
        pCopy->UpdateBounds();
        ++nCompared;
        EXPECT_EQ(HandlesOf(*pCopy), HandlesOf(*p))
            << "type " << pTable[i].nType << " (" << p->GetRuntimeClass()->m_lpszClassName << ")";
        pCopy->Release();
    }
    EXPECT_GE(nCompared, 80);
}

TEST_F(ShapeLoadTest, EveryKindReadBackHasTheBoundsAreasAndPixelsOfTheShapeSetPropertyByProperty)
{
    RegisterFamilies();
    CExtTabModelManager made;
    auto* pPage = static_cast<CExtTabModel*>(made.NewPage(u"Kinds"));
    int nCount = 0;
    const FOShapeTypeInfo* pTable = FOGetShapeTypeTable(&nCount);
    int nMade = 0;
    for (int i = 0; i < nCount; ++i) {
        if (pTable[i].nTable == 0)
            continue;
        const int x = 10 + (nMade % 8) * 120, y = 10 + (nMade / 8) * 90;
        CFODrawShape* p = pPage->CreateAndAddShape(pTable[i].nType, CRect(x, y, x + 100, y + 60), CString());
        if (!p)
            continue;
        ++nMade;
        // The caption and its font, each set on its own as the property dialogs do. A form
        // control's caption is its run-time value, which the file does not keep.
        if (!dynamic_cast<CFOPEFormBaseShape*>(p))
            p->SetCaption(U(("Kind " + std::to_string(pTable[i].nType)).c_str()));
        p->SetPropLabelShow(TRUE);
        p->SetPropFloat(P_ID_FONT_POINTSIZE, 13.0f);
        p->SetPropInt(P_ID_FONT_WEIGHT, 700);
        p->SetPropInt(P_ID_TEXT_HORZ, 1);
        // As an edit ends: the shape's bounds follow its new properties.
        p->UpdateBounds();
    }
    ASSERT_GE(nMade, 80);

    const CString strFile = U((m_root + "/kinds.kbt").c_str());
    ASSERT_TRUE(made.SaveToFile(strFile));
    CExtTabModelManager read;
    ASSERT_TRUE(read.LoadFromFile(strFile));
    auto* pRead = static_cast<CExtTabModel*>(read.GetPageAt(0));
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetShapeCount(), pPage->GetShapeCount());

    int nCompared = 0;
    for (int i = 0; i < pPage->GetShapeCount(); ++i) {
        CFODrawShape* pMade = pPage->GetShapeAt(i);
        CFODrawShape* pBack = pRead->GetShapeAt(i);
        ASSERT_EQ(pBack->GetShapeType(), pMade->GetShapeType());
        const Geometry fresh(*pMade), back(*pBack);
        // A form control shows its run-time value, which the file does not keep.
        if (back.strText != fresh.strText || std::ranges::count(kLaidOutAgainOnRead, pMade->GetShapeType()))
            continue;
        ++nCompared;
        const char* pszClass = pMade->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(back.Describe(), fresh.Describe()) << "type " << pMade->GetShapeType() << " (" << pszClass << ")";
        EXPECT_TRUE(back.image == fresh.image) << "type " << pMade->GetShapeType() << " (" << pszClass << ")";
    }
    EXPECT_GE(nCompared, 60);
}

}  // namespace
