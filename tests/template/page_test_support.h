#pragma once
// What the template page tests share: a temporary data root, form-control shape classes
// recognised by their run-time class names, and small shape and table makers.
#include "shape/fodrawshape.h"
#include "../support/u8text.h"

#include "coll.h"
#include "cstring.h"

#include <gtest/gtest.h>

#include <string>

class CFOPTableShape;

// The form-control base and the rich-edit form shape.
#include "forms/foeditboxshape.h"
#include "text/foprichshape.h"

// A table of rows x columns from (nLeft, nTop), every column 50 wide and every row 20 high;
// the caller holds one reference.
CFOPTableShape* NewTable(int nRows, int nCols, int nLeft = 20, int nTop = 30);

// A new shape of the class with the type id and a rectangle; the caller holds one reference.
template <class T>
T* NewShape(int nType, const CRect& rc = CRect(10, 10, 110, 40))
{
    auto* p = new T;
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    p->CreateFromPoints(points, CString());
    p->SetShapeType(nType);
    p->AddRef();
    return p;
}

// Releases the reference when it goes.
struct ShapeRef {
    explicit ShapeRef(CFODrawShape* p) : m_p(p) {}
    ~ShapeRef()
    {
        if (m_p)
            m_p->Release();
    }
    ShapeRef(const ShapeRef&) = delete;
    ShapeRef& operator=(const ShapeRef&) = delete;
    CFODrawShape* operator->() const { return m_p; }
    CFODrawShape* get() const { return m_p; }
    CFODrawShape* m_p;
};

// A fresh folder that is the data root (Config, PresetData ...) for one test.
class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the text as a file below the root.
    std::string WriteFile(const std::string& relative, const std::string& text) const;

    std::string m_root;
};

inline CString U(const char* utf8) { return CString::FromUtf8(utf8); }
