#pragma once
// A ruler that is only a shape, shown or hidden, and a maker that installs it while it lives.
#include "shape/fodrawshape.h"
#include "view/forulerhost.h"

class ShapeOnlyRuler : public FORulerBar {
public:
    explicit ShapeOnlyRuler(int nOrientation) : m_nOrientation(nOrientation) {}
    CFODrawShape* GetRulerShape() override { return &m_shape; }
    int GetOrientation() const override { return m_nOrientation; }
    int GetRulerUnit() const override { return FO_RULER_INCH; }
    void SetRulerUnit(int) override {}

private:
    int m_nOrientation;
    CFODrawShape m_shape;
};

class ShapeOnlyRulerMaker {
public:
    ShapeOnlyRulerMaker() : m_pfnOld(FOGetRulerBarMaker()) { FOSetRulerBarMaker(&Make); }
    ~ShapeOnlyRulerMaker() { FOSetRulerBarMaker(m_pfnOld); }
    ShapeOnlyRulerMaker(const ShapeOnlyRulerMaker&) = delete;
    ShapeOnlyRulerMaker& operator=(const ShapeOnlyRulerMaker&) = delete;

private:
    static FORulerBar* Make(int nOrientation, int, const CRect&) { return new ShapeOnlyRuler(nOrientation); }
    FORulerBarMaker m_pfnOld;
};
