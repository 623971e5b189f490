#pragma once
// The pipe link: the path drawn as a shaded pipe. The link's ends, ports, arrows, label and
// stored form stay.
#include "links/folinkshape.h"

class CFOPipeLinkShape : public CFOLinkShape {
    DECLARE_SERIAL(CFOPipeLinkShape)
public:
    static constexpr int kTypeId = 268;

    CFOPipeLinkShape();
    CFOPipeLinkShape(const CFOPipeLinkShape& other);
    CFOPipeLinkShape& operator=(const CFOPipeLinkShape&) = default;

    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    // The link's, then the pipe width 8.
    void InitCustomValues() override;
    void DrawHighlight(CDC* pDC) override;
    // Flat: the plain link, then the pipe over it; 3D: the pipe alone. Both then draw the
    // arrows and the label.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The tracking ends on their ports' link points.
    virtual BOOL ReattachEnds();
    int GetPipeWidth();

private:
    void DrawPipe(CDC* pDC);
};
