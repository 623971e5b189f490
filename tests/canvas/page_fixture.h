#pragma once
// A real page with rectangle shapes for the shape action tests: shapes carry a tag, the page
// order reads as a string of tags, and the page's order batch is wired to the macros.
#include "action/foaction.h"
#include "action/foactionhooks.h"
#include "cstring.h"
#include "page/focomplist.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A rectangle that tests compare and print.
struct Bounds {
    int left, top, right, bottom;
    Bounds(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    explicit Bounds(const RECT& rc) : Bounds(rc.left, rc.top, rc.right, rc.bottom) {}
    bool operator==(const Bounds&) const = default;
};
inline void PrintTo(const Bounds& b, std::ostream* os)
{
    *os << "(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}
inline Bounds BoundsOf(CFODrawShape* pShape)
{
    return Bounds(pShape->GetBoundRect());
}

// A rectangle shape with a tag; counts the live tagged shapes.
class TaggedShape : public CFODrawShape {
public:
    TaggedShape(std::string tag, const CRect& rc, int* pnLive = nullptr) : m_tag(std::move(tag)), m_pnLive(pnLive)
    {
        FOPPointList points;
        points.Add(CPoint(rc.left, rc.top));
        points.Add(CPoint(rc.right, rc.top));
        points.Add(CPoint(rc.right, rc.bottom));
        points.Add(CPoint(rc.left, rc.bottom));
        CreateFromPoints(points);
        SetFrameHandles(TRUE);
        UpdateBounds();
        if (m_pnLive)
            ++*m_pnLive;
    }
    ~TaggedShape() override
    {
        if (m_pnLive)
            --*m_pnLive;
    }
    const std::string& Tag() const { return m_tag; }

private:
    std::string m_tag;
    int* m_pnLive;
};

inline std::string TagOf(CFODrawShape* pShape)
{
    auto* p = dynamic_cast<TaggedShape*>(pShape);
    return p ? p->Tag() : std::string("?");
}

// The tags of a page's shapes in draw order, separated by blanks.
inline std::string PageOrder(CFODataModel& page)
{
    std::string s;
    for (int i = 0; i < page.GetShapeCount(); ++i)
        s += (s.empty() ? "" : " ") + TagOf(page.GetShapeAt(i));
    return s;
}

inline std::string ListOrder(const CFOCompList& list)
{
    std::string s;
    for (CFOCompList::POSITION pos = list.GetHeadPosition(); pos;)
        s += (s.empty() ? "" : " ") + TagOf(list.GetNext(pos));
    return s;
}

// The page's order batch for direct macros.
class PageOrderServices : public FOActionPageServices {
public:
    void ClearOrderList(CFODataModel* pModel) override { pModel->ClearOrderList(); }
    void RebuildFromOrderList(CFODataModel* pModel) override { pModel->RebuildFromOrderList(); }
};

class ShapePage : public ::testing::Test {
protected:
    ShapePage() { m_pOldServices = FOSetActionPageServices(&m_services); }
    ~ShapePage() override { FOSetActionPageServices(m_pOldServices); }

    // A rectangle shape on the page.
    TaggedShape* Add(const std::string& tag, const CRect& rc = CRect(0, 0, 10, 10))
    {
        auto* p = new TaggedShape(tag, rc, &live);
        page.AddShape(p);
        return p;
    }
    // Shapes "a", "b", ... in a row, each 10 wide with 10 between them.
    std::vector<TaggedShape*> AddRow(int n)
    {
        std::vector<TaggedShape*> shapes;
        for (int i = 0; i < n; ++i)
            shapes.push_back(Add(std::string(1, static_cast<char>('a' + i)), CRect(20 * i, 0, 20 * i + 10, 10)));
        return shapes;
    }
    ActionHistory& History() { return page.GetHistory(); }
    BOOL Do(CFOBaseAction* pAction)
    {
        if (History().DoAction(pAction, 1))
            return TRUE;
        delete pAction;
        return FALSE;
    }
    static CString NameOf(const CFOBaseAction* pAction)
    {
        CString strName;
        if (pAction)
            pAction->GetActionName(strName);
        return strName;
    }

    int live = 0;  // declared before the page: the page releases its shapes first
    CFODataModel page;

private:
    PageOrderServices m_services;
    FOActionPageServices* m_pOldServices;
};
