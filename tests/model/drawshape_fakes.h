/*
 * Lets draw shapes run in tests without a real page or window. A test sets the public members that
 * the fakes answer from, runs the shape, and then reads what the calls left in the other members.
 * The fixture keeps global options from leaking between tests: it saves them before each test and
 * puts them back afterwards.
 */
#pragma once
// A page model and a canvas that record what draw shapes ask of them, and the options the
// shape tests run under.
#include "shape/fodrawshape.h"
#include "support/foglobals.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

class FakePage : public FOPageModelHooks {
public:
    int GetRotateHandleDistance() const override { return m_nRotateDistance; }
    int GetHandleSize() const override { return m_nHandleSize; }
    void SetBoundsChanged(int nFlag) override { m_nBoundsChanged = nFlag; }
    void InvalidateBounds() override { ++m_nInvalidations; }
    // Null until a test assigns a canvas, so by default a shape finds no observer on its page.
    FOCanvasHooks* GetFirstObserver() override { return m_pObserver; }
    int IsSubstitutionOn() const override { return m_nSubstitution; }
    void SetSubstitutionOn(int nFlag) override { m_nSubstitution = nFlag; }
    // The name is noted before the lookup, so m_asked also lists names that have no value. For
    // those the text is set to empty instead of being left as it was.
    void GetVariableText(CString& strText, const CString& strName) override
    {
        m_asked.push_back(strName);
        auto it = m_values.find(strName);
        strText = it == m_values.end() ? CString() : it->second;
    }
    void ConvertToPixelsX(double& dResult, double dValue) override { dResult = dValue; }
    // Leaves the double as the caller passed it.
    void ConvertToPixelsX(int, double&, int) override {}
    void SetDirtyValue(int nValue) override { m_nDirty = nValue; }
    BOOL IsDesignMode() override { return m_bDesignMode; }

    int m_nRotateDistance = 14;
    int m_nHandleSize = 8;
    int m_nBoundsChanged = 0;
    int m_nInvalidations = 0;
    int m_nSubstitution = 1;
    int m_nDirty = 0;
    BOOL m_bDesignMode = FALSE;
    FOCanvasHooks* m_pObserver = nullptr;
    std::map<CString, CString> m_values;
    std::vector<CString> m_asked;
};

class FakeCanvas : public FOCanvasHooks {
public:
    void InvalidateShapeRect(const CRect& rc) override { m_invalidShapeRects.push_back(rc); }
    // Device and logical units are the same here; only swapped edges are put in order.
    void LogicalToDeviceRect(CRect* pRect) override { pRect->NormalizeRect(); }
    void OnShapeMoved(CFODrawShape*) override { ++m_nMoved; }
    // The id is read through the pointer, so a caller must not pass null.
    void OnShapePropertyChanged(CFODrawShape*, const int* pnObjectId, CFOBaseProperties*) override
    {
        m_changedIds.push_back(*pnObjectId);
    }
    void* OnShapeText(CFODrawShape*, const CString* pText) override
    {
        // Stores a copy, so the text can still be checked after the caller's string is gone.
        m_texts.push_back(*pText);
        return nullptr;
    }
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int* pbFlag) override { m_docFlags.push_back(*pbFlag); }
    void InvalidateLogRect(const CRect& rc, int, int) override { m_logRects.push_back(rc); }
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    // Every timer gets the same id, so a test cannot tell two of them apart.
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 1; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
    int GetYAxisDirection() override { return m_nYAxis; }

    int m_nYAxis = 1;
    std::vector<CRect> m_invalidShapeRects;
    std::vector<CRect> m_logRects;
    std::vector<int> m_changedIds;
    std::vector<int> m_docFlags;
    std::vector<CString> m_texts;
    int m_nMoved = 0;
};

// The options as the processor sets them at start-up, restored after each test.
class DrawShapeTest : public ::testing::Test {
protected:
    // The options are saved before the style defaults are switched off; the other way round,
    // TearDown would restore the changed value. A derived fixture with its own SetUp has to call
    // this one.
    void SetUp() override
    {
        FOGlobalResources& g = FOGetGlobalResources();
        m_bStyle = g.m_bUseStyleDefaults;
        m_bShadow = g.m_bWithShadow;
        m_bRender = g.m_bRenderToBitmap;
        const BOOL bOff = FALSE;
        FOSetUseStyleDefaults(&bOff);
    }
    void TearDown() override
    {
        FOGlobalResources& g = FOGetGlobalResources();
        FOSetUseStyleDefaults(&m_bStyle);
        g.m_bWithShadow = m_bShadow;
        g.m_bRenderToBitmap = m_bRender;
        // The hooks are not saved but set to a default object, so whatever a test installed is
        // dropped.
        FOGetShapeUIHooks() = FOShapeUIHooks();
    }

    BOOL m_bStyle = TRUE;
    BOOL m_bShadow = TRUE;
    BOOL m_bRender = FALSE;
};

// A shape whose points form the rectangle, made through CreateFromPoints.
CFODrawShape* NewRectShape(const CRect& rc, const CString& strCaption = CString());
