// The security text shapes on a template page: each record draws its own value.
#include "../support/tempfolder.h"
#include "dc.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "vdp/pxtextmirrorshape.h"
#include "vdp/pxvdpsupport.h"
#include "vdp/pxwatermaskshape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

class VdpDataMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORegisterVdpShapes();
        SetDataRoot(CString::FromUtf8(m_root.path().c_str()));
        VDPSetUserDataFolder(CString::FromUtf8((m_root / "vdp").c_str()));
        WriteText(m_root / "people.csv", "Name,City\nAda,Oslo\nBob,Rome\n");
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(CString::FromUtf8((m_root / "people.csv").c_str())),
                  1);
        m_page->SetDataMode(1);
    }
    void TearDown() override
    {
        m_template.reset();
        VDPSetUserDataFolder(CString());
        SetDataRoot(CString());
    }

    template <class T>
    T* Add(int nType, const CRect& rc)
    {
        auto* p = dynamic_cast<T*>(m_page->CreateOwnShapeByType(nType, rc));
        EXPECT_NE(p, nullptr);
        if (!p)
            return nullptr;
        p->SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
        p->SetPropInt(P_ID_FONT_HEIGHT, 30);
        p->SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
        p->SetPropBool(P_ID_NULL_PEN, TRUE);
        m_page->AddShape(p);
        p->Release();
        return p;
    }

    QImage DrawRecord(CFODrawShape* pShape, int nRecord)
    {
        m_template->SetCurrentSheet(nRecord);
        CImageDC dc(300, 200);
        pShape->OnDraw(&dc);
        dc.Flush();
        return dc.GetImage()->copy();
    }

    TempFolder m_root;
    std::unique_ptr<CExtTabModelManager> m_template;
    CExtTabModel* m_page = nullptr;
};

TEST_F(VdpDataMode, TheMirrorTextDrawsTheRecordsBoundValue)
{
    auto* pMirror = Add<CPXTextMirrorShape>(644, CRect(0, 0, 300, 200));
    ASSERT_NE(pMirror, nullptr);
    AddBindingProperties(pMirror);
    pMirror->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
    pMirror->SetPropString(P_ID_BIND_FIELD, u"Name");
    const QImage first = DrawRecord(pMirror, 0);
    EXPECT_EQ(pMirror->GetDrawText(), CString(u"Ada"));
    const QImage second = DrawRecord(pMirror, 1);
    EXPECT_EQ(pMirror->GetDrawText(), CString(u"Bob"));
    EXPECT_NE(first, second);
    EXPECT_EQ(DrawRecord(pMirror, 0), first);
}

TEST_F(VdpDataMode, TheWatermarkReplacesBracketedNamesPerRecord)
{
    auto* pWater = Add<CPXWaterMaskShape>(626, CRect(0, 0, 300, 200));
    ASSERT_NE(pWater, nullptr);
    pWater->SetCaption(u"[City]");
    pWater->SetAlpha(255);
    const QImage first = DrawRecord(pWater, 0);
    EXPECT_EQ(pWater->GetDrawText(), CString(u"Oslo"));
    const QImage second = DrawRecord(pWater, 1);
    EXPECT_EQ(pWater->GetDrawText(), CString(u"Rome"));
    EXPECT_NE(first, second);

    // Out of data mode the name stays as written.
    m_page->SetDataMode(0);
    m_template->SetCurrentSheet(-1);
    EXPECT_EQ(pWater->GetDrawText(), CString(u"[City]"));
}

}  // namespace
