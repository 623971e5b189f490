#pragma once
// A pin of a schematic symbol (type 283): a body line with an optional logic mark at one end, a
// label place and a caption place, and exactly one connection port.
#include "shape/fodrawportsshape.h"

#include <vector>

class CFOPinShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOPinShape)
public:
    static constexpr int kTypeId = 283;
    enum Mark { kMarkNone = 0, kMarkDot = 1, kMarkClock = 2, kMarkDotClock = 3, kMarkInput = 4, kMarkOutput = 5 };

    CFOPinShape();
    // The ports-shape copy (the port with it) and both base anchors.
    CFOPinShape(const CFOPinShape& other);
    CFOPinShape& operator=(const CFOPinShape&) = delete;

    CFODrawShape* Copy() const override { return new CFOPinShape(*this); }
    // The ports-shape part, then the base anchor and the base extended anchor.
    void Serialize(CArchive& ar) override;
    // The corners, the anchors by direction and end, and the one port at its side.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    void InitCustomValues() override;
    // The state value becomes the text, the mark type the index.
    void ApplyStyleIndex(int nIndex, const CString& strText);
    // The choice of the canvas's state menu: the entry of the choice list at the index.
    void ApplyStyleIndex(int nIndex) override;

    // Only while the pin has no port; the pin keeps the port it has.
    void AddPort(CFODrawShape* pPort) override;
    BOOL RemovePort(CFODrawShape* pPort) override;

    void BuildOutlineArea(CFOArea* pArea) override;
    // The label box at the anchor: 42 x 20, or 20 x 42 for a vertical pin.
    void BuildExtraArea(CFOArea* pArea) override;
    void GetOutlinePolygon(FOPSimpleCompositePolygon& polygons) override;
    // The caption's box centred on the extended anchor.
    void GetTextBoxRect(CRect& rect, CDC* pDC, int& nFlag) override;
    // Anchor (kind 14) and extended anchor (kind 15).
    void AddExtraHandles(CFOShapeHandleList* pList) override;

    void OnDrawFlat(CDC* pDC) override { OnDraw3d(pDC); }
    void OnDraw3d(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    virtual void DrawPinMark(CDC* pDC);
    // The mark's dot (empty when none) and closed polygon (empty when none) on the body.
    void GetPinMarkGeometry(int nMark, CRect& rcDot, std::vector<POINT>& arPolygon);

    BOOL IsHorizontal();
    BOOL IsInverted();
    BOOL IsLineShown();
    int GetMarkType();
};

// The state value (1925) becomes the text and the mark type (1929) the index: the style choice
// of the pin and of the sign link.
void FOApplyMarkStyle(CFODrawShape* pShape, int nIndex, const CString& strText);
// The same from the state menu's choice: the text is the choice list's entry at the index.
void FOApplyMarkChoice(CFODrawShape* pShape, int nIndex);
