#pragma once
// What the form-field tests share: edit boxes held by one reference, a canvas that records what
// form shapes report, and pixels of image DCs.
#include "dc.h"
#include "forms/foeditboxshape.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "archive.h"
#include "file.h"

#include "../support/stored_shape.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>

#include <memory>
#include <vector>

struct ShapeReleaser {
    void operator()(CFODrawShape* p) const
    {
        if (p)
            p->Release();
    }
};
using EditBoxPtr = std::unique_ptr<CFOEditBoxShape, ShapeReleaser>;

// A shape stored alone with the property objects it uses, and read back (null when the bytes
// hold another class). A reference back to an object read before is an archive error: the pool
// owns that object and deletes it.
inline std::vector<BYTE> StoreFormShape(CFODrawShape* pShape) { return StoreShapeWithItsProperties(pShape); }

template <class T>
std::unique_ptr<T, ShapeReleaser> LoadFormShape(const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    PropertyPoolScope scope(TRUE);
    FOGetPropertyPool().Serialize(ar);
    CObject* pObject = ar.ReadOwnedObject(nullptr);
    auto* p = dynamic_cast<T*>(pObject);
    if (!p) {
        delete pObject;
        return nullptr;
    }
    p->AddRef();
    return std::unique_ptr<T, ShapeReleaser>(p);
}

// A new shape of the class made in the rectangle, held by one reference.
template <class T>
using FormPtr = std::unique_ptr<T, ShapeReleaser>;

template <class T>
FormPtr<T> MakeForm(const CRect& rc, const CString& strCaption = CString())
{
    auto* p = new T;
    p->AddRef();
    p->Create(rc, strCaption);
    return FormPtr<T>(p);
}

inline EditBoxPtr NewEditBox(const CRect& rc = CRect(10, 10, 110, 40))
{
    auto* p = new CFOEditBoxShape;
    p->AddRef();
    p->Create(rc, CString());
    return EditBoxPtr(p);
}

// A canvas that logs the reports of its shapes; the window is the parent of in-place controls.
class RecordingCanvas : public FOCanvasHooks {
public:
    struct Report {
        CFODrawShape* pShape;
        CString strText;
    };
    std::vector<Report> texts;
    std::vector<double> values;
    std::vector<CFODrawShape*> ended;
    CWnd* pWnd = nullptr;

    void InvalidateShapeRect(const CRect&) override {}
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return pWnd; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 0; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}

    void OnFormValueTextChanged(CFODrawShape* pShape, const CString& strText) override
    {
        texts.push_back({pShape, strText});
    }
    void OnFormValueChanged(CFODrawShape*, const double* pdValue) override { values.push_back(*pdValue); }
    void EndFormShapeEdit(CFODrawShape* pShape) override { ended.push_back(pShape); }
};

inline COLORREF PixelAt(CImageDC& dc, int x, int y)
{
    dc.Flush();
    const QRgb c = dc.GetImage()->pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Reference images of the form looks, made by this code (QV_UPDATE_REFERENCES=1 writes them anew).
inline QString ReferencePath(const char* name) { return QString(QV_SOURCE_DIR) + "/tests/shapes/data/forms/" + name; }

inline void ExpectMatchesReference(CImageDC& dc, const char* name)
{
    dc.Flush();
    const QImage actual = dc.GetImage()->convertToFormat(QImage::Format_RGB32);
    const QString path = ReferencePath(name);
    if (std::getenv("QV_UPDATE_REFERENCES")) {
        QDir().mkpath(ReferencePath(""));
        ASSERT_TRUE(actual.save(path, "PNG")) << name;
        return;
    }
    QImage expected(path);
    ASSERT_FALSE(expected.isNull()) << "missing reference " << name;
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), expected.size()) << name;
    int nDiffer = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            nDiffer += actual.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(nDiffer, 0) << name;
}
