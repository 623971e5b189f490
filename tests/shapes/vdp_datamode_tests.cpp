// The security text shapes on a template page: each record draws its own value.
#include "../support/tempfolder.h"
#include "dc.h"
#include "manager/extabmodelmanager.h"
#include "page/extabbinding.h"
#include "page/extabmodel.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "public/vdpsource.h"
#include "format/amountwords.h"
#include "format/formatsupport.h"
#include "security/pxsecuritycolor.h"
#include "vdp/pxamountshapes.h"
#include "vdp/pxcurvedtext.h"
#include "vdp/pxplacedtext.h"
#include "vdp/pxtextmirrorshape.h"
#include "vdp/pxvdpsupport.h"
#include "vdp/pxwatermaskshape.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every test starts with a template page that reads a two-row CSV and is already in data mode.
// Records count from 0: 0 is Ada, Oslo, 907 and 1 is Bob, Rome, 12.5, and the expected values
// below all come from these rows.
class VdpDataMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        FORegisterVdpShapes();
        SetDataRoot(CString::FromUtf8(m_root.path().c_str()));
        VDPSetUserDataFolder(CString::FromUtf8((m_root / "vdp").c_str()));
        WriteText(m_root / "people.csv", "Name,City,Amount\nAda,Oslo,907\nBob,Rome,12.5\n");
        m_template = std::make_unique<CExtTabModelManager>();
        m_page = static_cast<CExtTabModel*>(m_template->NewPage(CString()));
        // A failed assertion here ends SetUp before data mode is switched on. GoogleTest then
        // skips the test body but still runs TearDown.
        ASSERT_EQ(m_template->GetSourceManager().AddNewVDPConnect(CString::FromUtf8((m_root / "people.csv").c_str())),
                  1);
        m_page->SetDataMode(1);
    }
    void TearDown() override
    {
        // The template goes first, while the folders it was set up with are still in force; m_page
        // dangles from here on.
        m_template.reset();
        VDPSetUserDataFolder(CString());
        SetDataRoot(CString());
    }

    // Makes a shape by type id, checks that its class is T, gives it a fixed black font with no
    // pen, and puts it on the page. The pointer returned is borrowed and must not be released by
    // the test.
    template <class T>
    T* Add(int nType, const CRect& rc)
    {
        auto* p = dynamic_cast<T*>(m_page->CreateOwnShapeByType(nType, rc));
        EXPECT_NE(p, nullptr);
        // EXPECT_NE records the failure but goes on, so null is returned by hand; callers stop on
        // it with ASSERT_NE.
        if (!p)
            return nullptr;
        p->SetPropString(P_ID_FONT_FACENAME, u"DejaVu Sans");
        p->SetPropInt(P_ID_FONT_HEIGHT, 30);
        p->SetPropColor(P_ID_FONT_COLOR, RGB(0, 0, 0));
        p->SetPropBool(P_ID_NULL_PEN, TRUE);
        m_page->AddShape(p);
        // Gives up the creation reference only after AddShape, so the page's own hold keeps the
        // shape alive for the caller.
        p->Release();
        return p;
    }

    // Moves the whole template to the record before drawing, and the template stays there. That is
    // why a GetDrawText call after it sees the same record.
    QImage DrawRecord(CFODrawShape* pShape, int nRecord)
    {
        m_template->SetCurrentSheet(nRecord);
        CImageDC dc(300, 200);
        pShape->OnDraw(&dc);
        dc.Flush();
        // The copy is deep, because the DC and its picture are gone once the function returns.
        return dc.GetImage()->copy();
    }

    // Text and colour of each character the shape writes for the record.
    std::vector<std::string> DrawnChars(CFODrawShape* pShape, int nRecord)
    {
        m_template->SetCurrentSheet(nRecord);
        CRecordingDC dc(300, 200);
        dc.SetLogTextState(TRUE);
        pShape->OnDraw(&dc);
        std::vector<std::string> out;
        for (const CString& call : dc.GetCalls()) {
            const std::string s = call.ToUtf8();
            // Looks for the quote together with what follows it, so a quote character inside the
            // text does not end the text early.
            const auto q = s.find("\") esc=");
            const auto c = s.find("color=");
            // Keeps calls that begin with TextOut and carry both marks. The text lies between the
            // first quote and q, and the six colour digits start after the six characters of
            // "color=", giving for example "A 007B7B".
            if (s.rfind("TextOut(", 0) == 0 && q != std::string::npos && c != std::string::npos)
                out.push_back(s.substr(s.find('"') + 1, q - s.find('"') - 1) + " " + s.substr(c + 6, 6));
        }
        return out;
    }

    TempFolder m_root;
    std::unique_ptr<CExtTabModelManager> m_template;
    // Owned by m_template, and valid only between SetUp and TearDown.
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
    // Going back to record 0 must give the identical picture, so nothing of record 1 may stay
    // behind in the shape.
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

TEST_F(VdpDataMode, EachRecordsAmountIsWrittenInWords)
{
    auto* pWords = Add<CPXCapitalShape>(613, CRect(0, 0, 300, 40));
    ASSERT_NE(pWords, nullptr);
    // The page gives the amount in words no binding set of its own: the two it reads are added.
    pWords->AddUserPropInt(P_ID_EXT_BIND_DATA, kBindField, u"bind");
    pWords->AddUserPropString(P_ID_BIND_FIELD, u"Amount", u"field");
    // The language and, further down, the locale are global settings, so each is saved here and
    // put back after its checks.
    const int nLanguage = GetUiLanguage();
    SetUiLanguage(1252);
    DrawRecord(pWords, 0);
    // The CSV holds 907 and 12.5, but the words are expected for two decimals: 907.00 and 12.50.
    EXPECT_EQ(pWords->GetAmountText(pWords->GetDrawText()), AmountInEnglishWords(u"907.00"));
    DrawRecord(pWords, 1);
    EXPECT_EQ(pWords->GetAmountText(pWords->GetDrawText()), AmountInEnglishWords(u"12.50"));
    SetUiLanguage(nLanguage);

    const DWORD lcid = GetDefaultLocale();
    SetDefaultLocale(2052);
    auto* pCheque = Add<CPXCurrencyCnControl>(620, CRect(0, 0, 180, 60));
    ASSERT_NE(pCheque, nullptr);
    AddBindingProperties(pCheque);
    pCheque->SetPropInt(P_ID_EXT_BIND_DATA, kBindField);
    pCheque->SetPropString(P_ID_BIND_FIELD, u"Amount");
    DrawRecord(pCheque, 0);
    // The cells take the currency sign and then the amount with two decimals and no point: 907
    // gives 90700, 12.5 gives 1250.
    EXPECT_EQ(pCheque->GetCellText(pCheque->GetDrawText()), CString(u"¥90700"));
    DrawRecord(pCheque, 1);
    EXPECT_EQ(pCheque->GetCellText(pCheque->GetDrawText()), CString(u"¥1250"));
    SetDefaultLocale(lcid);
}

TEST_F(VdpDataMode, TheJustifiedTextColoursByTheRecordsKey)
{
    auto* pText = Add<CPXTextJustifyShape>(621, CRect(0, 0, 300, 60));
    ASSERT_NE(pText, nullptr);
    // The qualified call bypasses any override and sets the base class's caption, here a template
    // filled in per record.
    pText->CFODrawShape::SetCaption(u"[Name]");
    pText->m_nColorMode = CPXTextJustifyShape::modeColorRules;
    pText->m_strKeyText = u"[Amount]";
    // 9, 0 and 7 take the rules at 3, 0 and 1.
    const std::vector<std::string> first = {"A 007B7B", "d C40000", "a 000000"};
    EXPECT_EQ(DrawnChars(pText, 0), first);
    // 1, 2 and "." take 1, 2 and 0.
    const std::vector<std::string> second = {"B 000000", "o C40000", "b C40000"};
    EXPECT_EQ(DrawnChars(pText, 1), second);
}

TEST_F(VdpDataMode, TheArcTextWritesTheRecordsValue)
{
    auto* pArc = Add<CPXRoundCurved>(618, CRect(0, 0, 200, 200));
    ASSERT_NE(pArc, nullptr);
    pArc->CFODrawShape::SetCaption(u"[City]");
    const std::vector<std::string> first = {"O 000000", "s 000000", "l 000000", "o 000000"};
    EXPECT_EQ(DrawnChars(pArc, 0), first);
    EXPECT_EQ(DrawnChars(pArc, 1).front(), "R 000000");
}

// In key mode each character of the record's key picks the entry carrying it; a character
// without one takes the first entry.
TEST_F(VdpDataMode, TheArcTextColoursByTheRecordsKey)
{
    auto* pArc = Add<CPXRoundCurved>(618, CRect(0, 0, 200, 200));
    ASSERT_NE(pArc, nullptr);
    pArc->CFODrawShape::SetCaption(u"[City]");
    CPXSecurityColor& colors = pArc->m_colors;
    colors.m_nMode = 1;
    colors.m_nKeyMode = 1;
    colors.m_strKeyTemplate = u"[Amount]";
    // The entries already there must go first, or one of them would be the first entry that
    // unmatched characters fall back to.
    DeleteColorEntries(colors.m_entries);
    // Order matters: the entry with the empty key leads the list and so serves as the fallback,
    // 000011.
    for (const auto& [color, key] : {std::pair{0xFF000011u, u""}, std::pair{0xFF000022u, u"9"},
                                     std::pair{0xFF000033u, u"0"}, std::pair{0xFF000044u, u"7"},
                                     std::pair{0xFF000055u, u"1"}, std::pair{0xFF000066u, u"2"}}) {
        auto* pEntry = new CharColorEntry(0.0f, color);
        pEntry->SetText(key);
        colors.m_entries.AddTail(pEntry);
    }
    // "907": 9, 0, 7 and round again.
    const std::vector<std::string> first = {"O 000022", "s 000033", "l 000044", "o 000022"};
    EXPECT_EQ(DrawnChars(pArc, 0), first);
    // "12.5": "." and "5" have no entry.
    const std::vector<std::string> second = {"R 000055", "o 000066", "m 000011", "e 000011"};
    EXPECT_EQ(DrawnChars(pArc, 1), second);
}

TEST_F(VdpDataMode, ANewArcTextTakesThePendingVariant)
{
    // The variant is set on the page, not on the shape. AddNewShape applies it to the new shape
    // and resets it to 0, so it serves one shape only.
    m_page->GetPending().nCurveOption = 2;
    auto* pArc = dynamic_cast<CPXRoundCurved*>(m_page->AddNewShape(618, CRect(0, 0, 200, 200)));
    ASSERT_NE(pArc, nullptr);
    EXPECT_EQ(m_page->GetPending().nCurveOption, 0);
    EXPECT_EQ(pArc->m_strGlyphTurn, CString(u"180"));
    EXPECT_TRUE(pArc->m_bReverse);
    EXPECT_EQ(pArc->m_colors.m_nMode, 1);
    EXPECT_EQ(pArc->GetRotateAngle(), 1800);
    // Without a pending variant nothing changes.
    auto* pPlain = dynamic_cast<CPXRoundCurved*>(m_page->AddNewShape(618, CRect(0, 0, 200, 200)));
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->m_strGlyphTurn, CString(u"0"));
    EXPECT_EQ(pPlain->GetRotateAngle(), 0);
}

}  // namespace
