#pragma once
// Fakes for the page tests: shapes that count their destructions, an observer that records
// what it is told, a canvas it stands for, and a document title.
#include "coll.h"
#include "cstring.h"
#include "page/fomodelobserver.h"
#include "shape/fodrawshape.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Rectangles in failure messages.
inline void PrintTo(const CRect& rc, std::ostream* os)
{
    *os << "(" << rc.left << ", " << rc.top << ", " << rc.right << ", " << rc.bottom << ")";
}

// A shape outline of the rectangle's four corners.
inline void MakeRect(CFODrawShape& shape, const CRect& rc)
{
    FOPPointList points;
    points.Add(CPoint(rc.left, rc.top));
    points.Add(CPoint(rc.right, rc.top));
    points.Add(CPoint(rc.right, rc.bottom));
    points.Add(CPoint(rc.left, rc.bottom));
    shape.CreateFromPoints(points);
    shape.UpdateBounds();
}

// Destructions of counted shapes, by tag.
struct ShapeJournal {
    std::vector<std::string> destroyed;
    int live = 0;
};

// A draw shape with a tag that reports its destruction; copies carry the tag with "'" added.
class CountedShape : public CFODrawShape {
public:
    CountedShape(ShapeJournal& journal, std::string tag, const CRect& rc = CRect(0, 0, 10, 10))
        : m_journal(journal), m_tag(std::move(tag))
    {
        ++m_journal.live;
        MakeRect(*this, rc);
    }
    CountedShape(const CountedShape& other) : CFODrawShape(other), m_journal(other.m_journal), m_tag(other.m_tag + "'")
    {
        ++m_journal.live;
    }
    ~CountedShape() override
    {
        --m_journal.live;
        m_journal.destroyed.push_back(m_tag);
    }
    CFODrawShape* Copy() const override { return new CountedShape(*this); }

    const std::string& Tag() const { return m_tag; }

private:
    ShapeJournal& m_journal;
    std::string m_tag;
};

inline std::string TagOf(CFODrawShape* p)
{
    auto* c = dynamic_cast<CountedShape*>(p);
    return c ? c->Tag() : std::string("?");
}

// What an observer was told: sender, code and parameter.
struct Notice {
    CObject* pSender;
    int nCode;
    LPARAM lParam;
};

// A canvas that shapes can take as their view; every hook does nothing.
class NullCanvas : public FOCanvasHooks {
public:
    void InvalidateShapeRect(const CRect&) override {}
    void LogicalToDeviceRect(CRect*) override {}
    void OnShapeMoved(CFODrawShape*) override {}
    void OnShapePropertyChanged(CFODrawShape*, const int*, CFOBaseProperties*) override {}
    void AdjustFontPointSize(double&, double) override {}
    void InvalidateDocRect(CObject*, int, const int*) override {}
    void InvalidateLogRect(const CRect&, int, int) override {}
    CWnd* GetCanvasWnd() override { return nullptr; }
    double GetInverseScale() override { return 1.0; }
    void ApplyShapeValue(CFODrawShape*, const double*) override {}
    void OnShapeValueChanged(CFODrawShape*, const double*) override {}
    UINT StartShapeTimer(CFODrawShape*, UINT) override { return 0; }
    void StopShapeTimer(UINT) override {}
    void OnShapeMouseUpEvent(CFODrawShape*, const int*, const CString&) override {}
};

// An observer with a canvas behind it; it records the notifications it receives in a log
// that may be shared with other observers.
class RecordingObserver : public FOModelObserver {
public:
    explicit RecordingObserver(std::vector<std::pair<RecordingObserver*, Notice>>* pSharedLog = nullptr)
        : m_pShared(pSharedLog)
    {
    }
    void OnModelNotify(CObject* pSender, int nCode, LPARAM lParam) override
    {
        notices.push_back({pSender, nCode, lParam});
        if (m_pShared)
            m_pShared->push_back({this, {pSender, nCode, lParam}});
        if (onNotify)
            onNotify(nCode);
    }
    FOCanvasHooks* GetCanvasHooks() override { return &canvas; }

    std::vector<Notice> notices;
    NullCanvas canvas;
    std::function<void(int)> onNotify;

private:
    std::vector<std::pair<RecordingObserver*, Notice>>* m_pShared;
};

// A document whose title follows its page.
class FakeTitle : public FODocumentTitle {
public:
    CString GetTitle() const override { return title; }
    void SetTitle(const CString& s) override
    {
        title = s;
        ++nSetTitle;
    }
    void UpdateFrameTitles() override { ++nFrameUpdates; }

    CString title;
    int nSetTitle = 0;
    int nFrameUpdates = 0;
};
