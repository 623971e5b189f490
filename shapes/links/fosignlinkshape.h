#pragma once
// The sign link: a sharp-cornered turn-corner link that repeats a small mark (a rectangle or
// ellipse, or one of ten stroke figures) every mark spacing along its path, each turned to the
// segment it stands on. The mark is chosen from the choice list kept in the state properties.
#include "links/foturncornerlinkshape.h"

class CFOSignLinkShape : public CFORoundTurnCornerLinkShape {
    DECLARE_SERIAL(CFOSignLinkShape)
public:
    static constexpr int kTypeId = 263;
    // The choice list, one entry per mark type 0..10.
    static constexpr const TCHAR* kMarkChoices =
        u"Rectangle and Ellipse@Line 1@Line 2@Line 3@Line 4@Line 5@Line 6@Line 7@Line 8@Line 9@Line 10";

    CFOSignLinkShape();
    CFOSignLinkShape(const CFOSignLinkShape& other);
    CFODrawShape* Copy() const override;

    // The up-right link's, then mark type 1.
    void InitCustomValues() override;
    // The state value becomes the text, the mark type the index.
    void ApplyStyleIndex(int nIndex, const CString& strText);
    // The choice of the canvas's state menu: the entry of the choice list at the index.
    void ApplyStyleIndex(int nIndex) override;

    // The turn-corner drawing, then the marks.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

    // The figure of the mark type in the rectangle with the DC's pen and brush; the vertical
    // flag tells the segment's direction. Types outside 0..10 go to the visual proxy.
    virtual void DrawSignMark(CDC* pDC, const CRect& rect, BOOL bVertical);
    virtual void GetMarkRect(int x, int y, CRect& rect);
    virtual int GetSegmentLength(int x1, int y1, int x2, int y2);
    virtual int SumSegmentLengths(const POINT* pPoints, int nCount);
    // The segment on which the running length reaches the distance, and the distance left on
    // it; beyond the path the last segment, the remainder not written.
    virtual void FindSegmentAtDistance(const POINT* pPoints, int nCount, POINT& ptStart, POINT& ptEnd,
                                       int& nRemainder, int nDistance);
    // The centre of mark n: n mark spacings along the points.
    void PointAtDistance(const POINT* pPoints, int nCount, int n, POINT& point);

private:
    void DrawSignMarks(CDC* pDC);
};

// Makes type 263; run from the link registration.
void FORegisterSignLinkShape();
