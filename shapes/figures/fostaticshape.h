#pragma once
// The static text shape (type 2): a caption in its own box, optionally filled, with a shadow of
// the text and bullets before its lines; the label and title child of composites.
#include "gdiobj.h"
#include "shape/fodrawportsshape.h"

class CFOStaticShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOStaticShape)
public:
    static constexpr int kTypeId = 2;

    // Type 2: left- and top-aligned single-line caption, clipped to the box, no outline and
    // no fill, auto-resized.
    CFOStaticShape();
    // The ports-shape state of the source; the bullet pen and brush are made afresh.
    CFOStaticShape(const CFOStaticShape& other);
    CFOStaticShape& operator=(const CFOStaticShape&) = delete;
    ~CFOStaticShape() override;

    CFODrawShape* Copy() const override { return new CFOStaticShape(*this); }
    // Four corner points (left-top, right-top, right-bottom, left-bottom), then the ports
    // shape's creation; no ports.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The base growth without the caption area: the text lies inside the box.
    void ExpandForLabel(CRect& rect) override;
    // The box shadow, only for a shown caption on a filled box.
    void OnDrawShadow(CDC* pDC) override;
    // The fill, then the text shadow when the shadow has no brush.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // Bullet kinds 1-8 centred in the line box; kind 8 only before a non-empty line.
    void DrawBullet(CDC* pDC, const CRect& rect, int nBulletType, const CString& strText) override;

    virtual void ReleaseBulletObjects();
    // Line height (height + external leading) and character width (the average, 3/2 of it for
    // a variable-pitch font) of the DC's font.
    virtual void GetCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight);
    static void MeasureCharMetrics(CDC* pDC, int* pnWidth, int* pnHeight);

    // How many times the bullet pen and brush were made, for tests.
    int GetBulletToolBuilds() const { return m_nBulletToolBuilds; }

protected:
    void DrawStaticBody(CDC* pDC);

    CPen m_bulletPen;
    CBrush m_bulletBrush;
    COLORREF m_crCachedBullet = 0;
    int m_nCachedBulletType = 0;
    BOOL m_bBulletToolsStale = TRUE;
    int m_nBulletToolBuilds = 0;
};
