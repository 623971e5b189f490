/*
 * Renders a shape into a new bitmap of the size the caller asks for. DrawToBitmap draws a copy of
 * the shape, bound to a ReadOnlyPage, on a work bitmap and then stretches the result, centred,
 * into the output bitmap. The shadow switch is global, so it is turned off just for the drawing
 * and put back afterwards.
 */
#include "shape/fodrawshape.h"

#include "dc.h"
#include "gdiobj.h"
#include "support/foglobals.h"

#include <memory>

namespace {

// The page as a picture of one of its shapes sees it: everything is read from the real page,
// nothing is written to it, and no canvas is offered.
class ReadOnlyPage : public FOPageModelHooks {
public:
    explicit ReadOnlyPage(FOPageModelHooks* pPage) : m_pPage(pPage) {}
    int GetRotateHandleDistance() const override { return m_pPage->GetRotateHandleDistance(); }
    int GetHandleSize() const override { return m_pPage->GetHandleSize(); }
    void SetBoundsChanged(int) override {}
    void InvalidateBounds() override {}
    FOCanvasHooks* GetFirstObserver() override { return nullptr; }
    int IsSubstitutionOn() const override { return m_pPage->IsSubstitutionOn(); }
    void SetSubstitutionOn(int) override {}
    void GetVariableText(CString& strText, const CString& strName) override
    {
        m_pPage->GetVariableText(strText, strName);
    }
    void ConvertToPixelsX(double& dResult, double dValue) override { m_pPage->ConvertToPixelsX(dResult, dValue); }
    void ConvertToPixelsX(int nUnit, double& dValue, int nAxis) override
    {
        m_pPage->ConvertToPixelsX(nUnit, dValue, nAxis);
    }
    void SetDirtyValue(int) override {}
    BOOL IsDesignMode() override { return m_pPage->IsDesignMode(); }

private:
    FOPageModelHooks* m_pPage;
};

// Shapes are reference counted, so the smart pointer has to release the copy instead of deleting
// it.
struct ShapeReleaser {
    void operator()(CFODrawShape* p) const { p->Release(); }
};

}  // namespace

// The picture is drawn from a copy of the shape, cut off from the canvas and unable to change
// the page, so the shape, the document and the shadow switch are as they were afterwards.
void CFODrawShape::DrawToBitmap(CBitmap*& pBitmap, int cx, int cy, COLORREF crBack)
{
    pBitmap = nullptr;
    // The output is already null here, so a bad size or a failed copy leaves the caller with null.
    // Otherwise the caller owns the new bitmap.
    if (cx <= 0 || cy <= 0)
        return;
    // Declared before the copy and so destroyed after it: the copy keeps a plain pointer to this
    // page.
    std::unique_ptr<ReadOnlyPage> pPage(m_pModel ? new ReadOnlyPage(m_pModel) : nullptr);
    std::unique_ptr<CFODrawShape, ShapeReleaser> pCopy(Copy());
    if (!pCopy)
        return;
    // This is the reference that ShapeReleaser gives back at the end.
    pCopy->AddRef();
    pCopy->SetModel(pPage.get());
    pCopy->SetView(nullptr);
    pCopy->UpdateBounds();

    const CRect rcBound = pCopy->GetBoundRect();
    const int w = rcBound.Width();
    const int h = rcBound.Height();
    if ((w >= 200 || h >= 200) && w > 0 && h > 0) {
        const double sx = 200.0 / w;
        const double sy = 200.0 / h;
        if (sx != 1.0 || sy != 1.0)
            pCopy->Scale(sx, sy, 0, 0);
    }

    CImageDC screen(1, 1);
    CDC work;
    work.CreateCompatibleDC(&screen);
    CDC out;
    out.CreateCompatibleDC(&screen);
    const CRect rcNormal = pCopy->GetNormalBoundRect();
    const int W = rcNormal.Width() + 4;
    const int H = rcNormal.Height() + 4;
    CBitmap workBitmap;
    workBitmap.CreateCompatibleBitmap(&screen, W + 4, H + 4);
    CBitmap* pOldWork = work.SelectObject(&workBitmap);
    CBrush brBack(crBack);
    const CRect rcWork(0, 0, W + 4, H + 4);
    work.FillRect(&rcWork, &brBack);

    FOGlobalResources& res = FOGetGlobalResources();
    // Nothing may return between saving and restoring, or later drawing would stay without
    // shadows.
    const BOOL bShadow = res.m_bWithShadow;
    res.m_bWithShadow = 0;
    pCopy->PrepareDrawDC(&work);
    pCopy->OnDraw(&work);
    pCopy->RestoreDrawDCAlias(&work);
    res.m_bWithShadow = bShadow;

    pBitmap = new CBitmap;
    pBitmap->CreateCompatibleBitmap(&screen, cx, cy);
    CBitmap* pOldOut = out.SelectObject(pBitmap);
    const CRect rcOut(0, 0, cx, cy);
    out.FillRect(&rcOut, &brBack);
    int tw = cx, th = cy;
    // The longer side fills the output and the other shrinks in proportion: W = 204 and H = 104 in
    // a 100 by 100 bitmap give th = 50, so the picture is 48 high and starts at y = 26.
    if (W > H)
        th = static_cast<int>(static_cast<double>(cy) * H / W);
    else if (W < H)
        tw = static_cast<int>(static_cast<double>(cx) * W / H);
    out.StretchBlt((cx - tw) / 2 + 1, (cy - th) / 2 + 1, tw - 2, th - 2, &work, 0, 0, W + 4, H + 4, SRCCOPY);
    // GDI can't delete a bitmap that is still selected into a device context, so both are taken
    // out before the work bitmap is destroyed and the output goes to the caller.
    out.SelectObject(pOldOut);
    work.SelectObject(pOldWork);
}
