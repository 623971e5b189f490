// The value text of form fields: numbers read from it and written into it, what reaches the
// canvas, and the fixed defaults of a new edit box.
#include "forms_support.h"
#include "coll.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/foproperties.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FormValue, NumbersReadFromTheValueText)
{
    struct Case {
        const char16_t* text;
        int nInt;
        double dValue;
    };
    // The integer drops the fraction towards zero, so "-3.9" gives -3 and not -4. Leading blanks
    // are skipped, reading stops at the first character that does not belong to the number, and
    // text without a number gives 0.
    const Case cases[] = {
        {u"12.7", 12, 12.7}, {u"-3.9", -3, -3.9}, {u"abc", 0, 0.0},
        {u"", 0, 0.0},       {u"3.5kg", 3, 3.5},  {u"  42", 42, 42.0},
    };
    for (const Case& c : cases) {
        EditBoxPtr box = NewEditBox();
        box->SetValueText(CString(c.text));
        EXPECT_EQ(box->GetValueInt(), c.nInt) << CString(c.text).ToUtf8();
        EXPECT_DOUBLE_EQ(box->GetValue(), c.dValue) << CString(c.text).ToUtf8();
    }
}

TEST(FormValue, NumbersWrittenRoundedAndKeptExact)
{
    EditBoxPtr box = NewEditBox();
    RecordingCanvas canvas;
    box->SetView(&canvas);

    // The largest 32-bit unsigned value shows that the text is made without a signed conversion,
    // which would give -1.
    const UINT nMax = 4294967295u;
    box->SetValueInt(&nMax);
    EXPECT_EQ(box->GetValueText(), CString(u"4294967295"));

    double d = 2.4;
    box->SetValue(&d);
    EXPECT_EQ(box->GetValueText(), CString(u"2"));
    EXPECT_DOUBLE_EQ(box->GetNumericValue(), 2.4);
    // One entry after two writes: SetValueInt above did not report a number to the canvas, and
    // SetValue did. The reported number is the exact 2.4, not the rounded text.
    ASSERT_EQ(canvas.values.size(), 1u);
    EXPECT_DOUBLE_EQ(canvas.values[0], 2.4);

    // The same value again changes nothing and reports nothing.
    box->SetValueText(u"other");
    // Setting "other" has just logged a report of its own, which has to go before the silence of
    // the next call can be checked.
    canvas.texts.clear();
    // The comparison is with the stored number 2.4, not with the text, so "other" stays although
    // it does not match the number.
    box->SetValue(&d);
    EXPECT_EQ(box->GetValueText(), CString(u"other"));
    EXPECT_EQ(canvas.values.size(), 1u);
    EXPECT_TRUE(canvas.texts.empty());

    // Form shapes never clamp to their range.
    box->SetPropDouble(P_ID_EXT_MAXVALUE, 100.0);
    double dBig = 1000.0;
    // The call stores the number it is given and rewrites the text as well, here 1000 against a
    // maximum of 100.
    box->ClampValue(&dBig);
    EXPECT_DOUBLE_EQ(box->GetNumericValue(), 1000.0);
    EXPECT_EQ(box->GetValueText(), CString(u"1000"));
}

TEST(FormValue, SettingTheTextReportsItToTheCanvas)
{
    EditBoxPtr box = NewEditBox();
    box->SetValueText(u"alone");  // no canvas: nothing to report to
    EXPECT_EQ(box->GetValueText(), CString(u"alone"));

    RecordingCanvas canvas;
    box->SetView(&canvas);
    box->SetValueText(u"typed");
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].pShape, box.get());
    EXPECT_EQ(canvas.texts[0].strText, CString(u"typed"));

    // The caption of a form field is its value.
    box->SetCaption(u"by caption");
    CString strCaption;
    box->GetCaption(strCaption);
    EXPECT_EQ(strCaption, CString(u"by caption"));
    // The caption adds a second report to the one for "typed", so both ways of setting the text
    // reach the canvas.
    EXPECT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(box->GetDrawText(), CString(u"by caption"));
}

TEST(FormValue, NewEditBoxDefaults)
{
    // The form shapes are registered before the factory is asked for type 3.
    FORegisterFormShapes();
    CFODrawShape* pMade = FONewShapeOfType(3);
    ASSERT_NE(pMade, nullptr);
    // The smart pointer releases one reference when it goes, so one is taken before it gets the
    // shape.
    pMade->AddRef();
    EditBoxPtr box(dynamic_cast<CFOEditBoxShape*>(pMade));
    ASSERT_NE(box, nullptr);
    box->Create(CRect(0, 0, 100, 30), u"caption");

    EXPECT_EQ(box->GetShapeType(), 3);
    EXPECT_EQ(box->GetValueText(), CString(u"Text"));  // the caption is not the value
    // A COLORREF holds red in its lowest byte, so this is red 255, green 254, blue 233.
    EXPECT_EQ(box->GetBkColor(), COLORREF(0xE9FEFF));
    EXPECT_FALSE(box->GetPropFlat());
    EXPECT_EQ(box->GetPointCount(), 4);
    int nWeight = 0;
    EXPECT_TRUE(box->GetPropInt(nWeight, P_ID_FONT_WEIGHT));
    EXPECT_EQ(nWeight, 700);
    EXPECT_TRUE(box->GetBottomBorder());
    EXPECT_FALSE(box->GetLeftBorder() || box->GetTopBorder() || box->GetRightBorder());
    EXPECT_TRUE(box->GetPrintWithBorder());
    EXPECT_EQ(box->GetPromptColor(), COLORREF(0x767977));
    EXPECT_TRUE(box->GetPromptText().IsEmpty() && box->GetResetValue().IsEmpty() && box->GetChoiceList().IsEmpty());
    CPoint pt;
    EXPECT_FALSE(box->CalcRotateHandlePoint(pt));
    // DT_LEFT is zero, so left alignment adds no bit to the format.
    EXPECT_EQ(box->GetDrawTextFormat(), UINT(DT_WORDBREAK));  // left-aligned multi-line
}

TEST(FormValue, MissingPropertiesTakeFixedDefaultsNotTheStyle)
{
    EditBoxPtr box = NewEditBox();
    CFOBaseProperties* pHolder = box->FindPropertyHolding(P_ID_FONT_WEIGHT);
    ASSERT_NE(pHolder, nullptr);
    // The whole property object that holds the weight is removed, by its own object id and not by
    // the id of the weight. The weight of 700 that a new box has goes with it.
    box->RemovePropertyById(pHolder->GetObjectId());
    FOGlobalResources& res = FOGetGlobalResources();
    // The flag belongs to global state shared with other tests, so its old value is kept and put
    // back before the checks.
    const BOOL bStyle = res.m_bUseStyleDefaults;
    res.m_bUseStyleDefaults = TRUE;
    int nWeight = 0;
    box->GetPropInt(nWeight, P_ID_FONT_WEIGHT);
    int nLine = 0;
    box->GetPropInt(nLine, P_ID_LINE_WIDTH);
    res.m_bUseStyleDefaults = bStyle;
    // The fallback of 400 differs from the 700 of a new box, which shows that the property was
    // really gone when the value was read.
    EXPECT_EQ(nWeight, 400);
    EXPECT_EQ(nLine, 1);
    EXPECT_TRUE(res.m_bUseStyleDefaults == bStyle);
}

namespace {

// A page that binds every shape to a value of its own and to two fields.
class BindingPage : public CFODataModel {
public:
    CString GetShapeBoundValue(CFODrawShape*) override { return u"bound value"; }
    void GetShapeDataFields(CFODrawShape*, CStringArray& arFields) override
    {
        arFields.Add(u"Name");
        arFields.Add(u"City");
    }
};

}  // namespace

TEST(FormValue, OnAPageTheBoxShowsItsBoundValueAndTheFieldsItBinds)
{
    EditBoxPtr box = NewEditBox();
    box->SetValueText(u"own value");
    BindingPage page;
    // From here the page supplies the drawn text, ahead of the value set on the box.
    box->SetModel(&page);
    EXPECT_EQ(box->GetDrawText(), CString(u"bound value"));
    CStringArray arNames;
    box->GetCaptionFieldNames(arNames);
    // The size is asserted first because the next line reads the second element.
    ASSERT_EQ(arNames.GetSize(), 2);
    EXPECT_EQ(arNames[1], CString(u"City"));
    // Taking the box off the page brings its own value back, so the bound value never replaced it.
    // It also ends the link before the page, declared after the box, is destroyed ahead of it.
    box->SetModel(nullptr);
    EXPECT_EQ(box->GetDrawText(), CString(u"own value"));
}
