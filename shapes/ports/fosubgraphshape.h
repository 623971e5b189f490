#pragma once
// A composite that holds a nested diagram inside a frame (type 220), collapsed to a small folder
// box and expanded again by a round button at its top-left corner; its variant (247) is a dotted
// rounded rectangle with no button of its own.
#include "shape/focompositeshape.h"
#include "shape/fopagehooks.h"

// Kit-wide: while set (the default) resizing a sub-graph leaves its children alone unless
// P_ID_SUBGRAPH_SCALEALL is on; expanding and collapsing clear it for their duration.
void FOSetSubGraphResizing(BOOL bSet);
BOOL FOGetSubGraphResizing();

class CFOPSubGraphShape : public CFOCompositeShape, public FOSubGraphOps {
    DECLARE_SERIAL(CFOPSubGraphShape)
public:
    static constexpr int kTypeId = 220;

    CFOPSubGraphShape();
    // The composite's copy, then the state and both factors; the button place is not copied.
    CFOPSubGraphShape(const CFOPSubGraphShape& other);
    CFOPSubGraphShape& operator=(const CFOPSubGraphShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOPSubGraphShape(*this); }
    // The composite's record, the state, the width factor, the height factor (read above shape
    // format 21; below 19 two legacy ints come before it).
    void Serialize(CArchive& ar) override;
    void InitCustomValues() override;

    // ---- States
    BOOL IsExpanded() const { return m_bExpanded; }
    double GetWidthFactor() const { return m_dWidthFactor; }
    double GetHeightFactor() const { return m_dHeightFactor; }
    // (l + m, t + n, l + 5m, t + 3n), m = 22 and n = 32 in the page's unit.
    virtual CRect GetTitleBarRect();
    // 2 to 5 by the sides of the bounds against the handle size.
    virtual double GetCollapsedScale();
    // Back to the size before collapsing; an expanded sub-graph stays as it is.
    virtual void Expand();
    virtual void ExpandForward() { Expand(); }
    // Down to the collapsed size, the children with it.
    virtual void Collapse();
    virtual void CollapseForward() { Collapse(); }
    virtual void ExpandAll();
    virtual void CollapseAll();
    BOOL IsResizeProtect() override;
    void Scale(double sx, double sy, double ox, double oy) override;
    void GetScaledPoints(double sx, double sy, double ox, double oy) override;

    // ---- Frame
    void GetPointsBoundRect() override;
    void BuildOutlineArea(CFOArea* pArea) override;
    // The caption's box, then position numbers on the ports of the composite children.
    void BuildExtraArea(CFOArea* pArea) override;
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;

    // ---- Hit tests
    // The button's rectangle as last drawn.
    CRect GetButtonRect() const { return m_rcButton; }
    virtual BOOL HitTestButtonOrChildren(const CPoint& point);
    CFODrawShape* ToggleButtonAtPoint(const CPoint& point, UINT nFlags) override;
    CFODrawShape* ChildAtPoint(const CPoint& point) override;
    CFODrawShape* StaticChildAtPoint(const CPoint& point) override;
    CFODrawShape* FormChildAtPoint(const CPoint& point) override;
    CFODrawShape* FormChildAtPointAlt(const CPoint& point) override;
    // The sub-graph itself when it passes, else each child tested alone.
    int CollectIfInRect(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB) override;
    int CollectIfInEllipse(CFOCompList* pList, const CRect& rect, BOOL bFlagA, BOOL bFlagB) override;
    // Expanded, the children's ports come before the frame's own.
    CFODrawShape* HitTestPort(const CPoint& point, BOOL bNear) override;
    CFODrawShape* PortAtPoint(const CPoint& point, int nTolerance) override;

    // ---- Drawing
    // The frame's tracking outline (with its ports when it has children), not the children's.
    void DrawTrackPolygon(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    // The button: a minus when expanded, a plus when collapsed.
    virtual void DrawTitleBar(CDC* pDC);

protected:
    // A length given in base unit 8 in the page's unit.
    int FromBaseUnit(int nValue) const;
    // The margins of the frame round its children: the top gap and the widening.
    virtual int GetFrameTopMargin() const { return FromBaseUnit(24); }
    virtual CRect WidenChildRect(const CRect& rc) const;
    // The frame the children ask for, or FALSE when the own points stay the frame.
    BOOL ChildFrame(CRect& rcFrame);
    void FitTo(const CRect& rect);
    // The caption's box placed round the rectangle by the label position, or an empty one.
    CRect PlaceCaption(CDC* pDC, const CRect& rcText, const CString& strText);

    BOOL m_bExpanded = TRUE;
    double m_dWidthFactor = 1.0;
    double m_dHeightFactor = 1.0;
    CRect m_rcButton;
};

class CFOPNewSubGraphShape : public CFOPSubGraphShape {
    DECLARE_SERIAL(CFOPNewSubGraphShape)
public:
    static constexpr int kTypeId = 247;

    CFOPNewSubGraphShape();
    CFOPNewSubGraphShape(const CFOPNewSubGraphShape& other) = default;
    CFODrawShape* Copy() const override { return new CFOPNewSubGraphShape(*this); }
    // The sub-graph's creation, then the variant's blue dotted look with its label shown.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void OnDraw(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;

protected:
    int GetFrameTopMargin() const override { return 20; }
    CRect WidenChildRect(const CRect& rc) const override;
};

void FORegisterSubGraphShapes();
