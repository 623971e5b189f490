#pragma once
// The redraw table of the canvas hosts: every command of a host's command map, and the undo and
// the redo of what it did, on a page larger than the window with shapes inside and outside the
// drawn area. After each step the canvas on the screen is the canvas drawn anew, 0 pixels apart.
// The screen is the window's backing store (what the paints put there); the repaint is the whole
// canvas invalidated with its draw list rebuilt and painted again.
#include "action/foactionhistory.h"
#include "barcode/pxbarcodeshapeex.h"
#include "cmdtarget.h"
#include "lines/fopathshape.h"
#include "core/foviewcore.h"
#include "page/fodatamodel.h"
#include "shape/fodrawshape.h"
#include "uiscript.h"
#include "wnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The shapes a row selects before its command.
enum class RdSel {
    kNone,
    kAll,       // every shape of the page
    kInAndOut,  // a shape in view and two right of the drawn area, at its height
    kBarcode,   // a barcode with a text beside it
    kOne,       // the barcode alone, with its handles and context icons
    kText,
    kGroup,
    kPath,
    kPicture,
    kTable,
};

struct RdRow {
    UINT nFirst, nLast;
    const char* pszWhat;
    RdSel sel;
    // Not pressed, with the reason (the command leaves the canvas for another window).
    const char* pszSkip = nullptr;
};

// The named shapes of the fixture, found on the host's page.
struct RdShapes {
    CFODrawShape* pRect = nullptr;
    CFODrawShape* pText = nullptr;
    CFODrawShape* pBarcode = nullptr;
    CFODrawShape* pPicture = nullptr;
    CFODrawShape* pGroup = nullptr;
    CFODrawShape* pPath = nullptr;
    CFODrawShape* pTable = nullptr;
    CFODrawShape* pOutA = nullptr;  // right of the drawn area
    CFODrawShape* pOutB = nullptr;
    CFODrawShape* pBelow = nullptr;  // under the drawn area
};

// A canvas host as its program shows it.
struct RdHost {
    const char* pszName;
    CCmdTarget* pTarget;  // the host whose map routes the commands
    CFOViewCore* pCore;
    CWnd* pCanvas;  // the canvas window
    std::function<CFODataModel*()> page;
    RdShapes shapes;
    std::string strFolder;  // the test's own folder (the fixture's picture file)
    // Brings the host back to its start after a row (zoom, scroll, tool, page mode).
    std::function<void()> reset;
};

// The posted paints and updates run.
inline void RdPump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The command ids of the target's map and of the maps it builds on, ranges as first and last.
inline std::vector<std::pair<UINT, UINT>> RdMapCommands(const CCmdTarget& target)
{
    std::vector<std::pair<UINT, UINT>> out;
    std::set<std::pair<UINT, UINT>> seen;
    for (const AFX_MSGMAP* pMap = target.GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (int i = 0; i < pMap->nCount; ++i) {
            const AFX_MSGMAP_ENTRY& e = pMap->lpEntries[i];
            const bool bCommand = e.kind == AfxEntryKind::Command || e.kind == AfxEntryKind::CommandEx ||
                                  e.kind == AfxEntryKind::CommandRange;
            if (bCommand && e.nMessage == WM_COMMAND && e.nCode == CN_COMMAND && seen.insert({e.nID, e.nLastID}).second)
                out.emplace_back(e.nID, e.nLastID);
        }
        if (!pMap->pfnGetBaseMap)
            break;
    }
    return out;
}

// The canvas past its rulers as the screen shows it: the part of the top window's backing store
// under it. (The rulers follow the mouse and the scroll, not the page's shapes.)
inline QImage RdScreen(CFOViewCore& core, CWnd& canvas)
{
    RdPump();
    QWidget* w = canvas.GetWidget();
    QWidget* top = w->window();
    const CRect margins = core.GetMargins();
    const QPoint at = w->mapTo(top, QPoint(margins.left, margins.top));
    QScreen* pScreen = top->screen() ? top->screen() : QGuiApplication::primaryScreen();
    const QPixmap shot = pScreen->grabWindow(top->winId(), at.x(), at.y(), w->width() - margins.left, w->height() - margins.top);
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

// The canvas drawn anew: the whole canvas invalidated with its draw list rebuilt, then painted.
inline QImage RdRepaint(CFOViewCore& core, CWnd& canvas)
{
    const BOOL bWhole = TRUE;
    core.InvalidateDocRect(FALSE, FALSE, &bWhole);
    canvas.Invalidate(FALSE);
    canvas.UpdateWindow();
    return RdScreen(core, canvas);
}

// The pixels where the two pictures differ, and the rectangle around them.
inline int RdDifferentPixels(const QImage& a, const QImage& b, QRect* pWhere = nullptr)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int n = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if ((pa[x] & 0xFFFFFF) != (pb[x] & 0xFFFFFF)) {
                ++n;
                where |= QRect(x, y, 1, 1);
            }
    }
    if (pWhere)
        *pWhere = where;
    return n;
}

// The screen against the repaint after one step.
inline void RdExpectRepaint(RdHost& host, const std::string& strStep)
{
    const QImage now = RdScreen(*host.pCore, *host.pCanvas);
    const QImage anew = RdRepaint(*host.pCore, *host.pCanvas);
    QRect where;
    const int n = RdDifferentPixels(now, anew, &where);
    EXPECT_EQ(n, 0) << strStep << ": pixels apart from a full repaint, within " << where.width() << "x"
                    << where.height() << "+" << where.x() << "+" << where.y() << " of the canvas";
}

inline void RdSelect(RdHost& host, RdSel sel)
{
    CFOViewCore& core = *host.pCore;
    const RdShapes& s = host.shapes;
    core.ClearSelection(TRUE, TRUE, TRUE);
    std::vector<CFODrawShape*> shapes;
    switch (sel) {
    case RdSel::kNone:
        break;
    case RdSel::kAll:
        if (CFODataModel* pPage = host.page())
            for (int i = 0; i < pPage->GetShapeCount(); ++i)
                shapes.push_back(pPage->GetShapeAt(i));
        break;
    case RdSel::kInAndOut:
        shapes = {s.pRect, s.pOutA, s.pOutB};
        break;
    case RdSel::kBarcode:
        shapes = {s.pBarcode, s.pText};
        break;
    case RdSel::kOne:
        shapes = {s.pBarcode};
        break;
    case RdSel::kText:
        shapes = {s.pText};
        break;
    case RdSel::kGroup:
        shapes = {s.pGroup};
        break;
    case RdSel::kPath:
        shapes = {s.pPath};
        break;
    case RdSel::kPicture:
        shapes = {s.pPicture, s.pBelow};
        break;
    case RdSel::kTable:
        shapes = {s.pTable};
        break;
    }
    // A shape that an earlier row removed for good is not selected; a group ungrouped and
    // grouped again by its undo is found anew.
    CFODataModel* pPage = host.page();
    auto onPage = [&](CFODrawShape* p) {
        for (int i = 0; pPage && i < pPage->GetShapeCount(); ++i)
            if (pPage->GetShapeAt(i) == p)
                return true;
        return false;
    };
    for (CFODrawShape*& p : shapes) {
        if (onPage(p))
            continue;
        p = nullptr;
        if (sel == RdSel::kGroup)
            for (int i = 0; pPage && i < pPage->GetShapeCount() && !p; ++i)
                if (CString(pPage->GetShapeAt(i)->GetRuntimeClass()->m_lpszClassName) == u"CFOGroupShape")
                    p = host.shapes.pGroup = pPage->GetShapeAt(i);
    }
    for (CFODrawShape* p : shapes)
        if (p)
            core.AddToSelection(p);
    core.EnsurePrimarySelected();
    core.CheckSelectionChanged(TRUE);
}

// The fixture on the host's page, the page larger than the drawn area: the sample template's
// texts, barcodes and table (copied from the sample's page when that is another one), a
// rectangle, a picture, a path and a group in view, a text and a barcode right of the drawn area
// at its height, and a rectangle under it. The view is scrolled to the page's top left first.
inline RdShapes RdFillPage(RdHost& host, CFODataModel& page, CFODataModel& sample)
{
    RdShapes s;
    CFOViewCore& core = *host.pCore;
    core.SetScrollPosition(0, 0);
    CRect vis = core.GetVisibleRect();
    vis.NormalizeRect();
    const CRect rcPage = page.GetExtentRect();
    EXPECT_GT(rcPage.right, vis.right + 300) << "the page is wider than the view";
    EXPECT_GT(rcPage.bottom, vis.bottom + 100) << "the page is taller than the view";
    auto add = [&](CFODrawShape* p, bool bHeld) {
        if (!p)
            return p;
        if (!bHeld)
            p->AddRef();
        page.AddShape(p);
        p->Release();
        return p;
    };
    auto copyOf = [&](CFODrawShape* p, const CPoint& at) -> CFODrawShape* {
        CFODrawShape* c = p ? p->Copy() : nullptr;
        if (!c)
            return nullptr;
        const CRect rc = p->GetNormalRect();
        c->OffsetPosition(at.x - rc.left, at.y - rc.top);
        c->UpdateBounds();
        return add(c, false);
    };
    std::vector<CFODrawShape*> samples;
    for (int i = 0; i < sample.GetShapeCount(); ++i)
        samples.push_back(sample.GetShapeAt(i));
    for (CFODrawShape* p : samples) {
        CFODrawShape* pMine = &page == &sample ? p : copyOf(p, p->GetNormalRect().TopLeft());
        CString strCaption;
        p->GetCaption(strCaption);
        if (!s.pText && strCaption == u"[Greeting]")
            s.pText = pMine;
        if (!s.pBarcode && dynamic_cast<CPXBarcodeShapeEx*>(p))
            s.pBarcode = pMine;
        if (!s.pTable && CString(p->GetRuntimeClass()->m_lpszClassName) == u"CFOPTableShape")
            s.pTable = pMine;
    }
    const int x = vis.left, y = vis.top;
    s.pRect = add(page.CreateShapeByType(30, CRect(x + 40, y + 200, x + 140, y + 250)), true);
    const std::string strPicture = host.strFolder + "/picture.png";
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        for (int i = 0; i < 30; ++i)
            picture.setPixel(i, i, qRgb(250, 200, 0));
        picture.save(QString::fromStdString(strPicture));
    }
    s.pPicture = add(page.CreateShapeByType(22, CRect(x + 170, y + 200, x + 250, y + 260), CString::FromUtf8(strPicture)), true);
    auto* pPath = new CFOPathShape;
    const POINT points[] = {{x + 280, y + 200}, {x + 340, y + 190}, {x + 360, y + 250}, {x + 300, y + 270}};
    const BYTE flags[] = {FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL, FOP_POINT_NORMAL};
    pPath->CreateFromPointList(points, flags, 4, TRUE);
    s.pPath = add(pPath, false);
    CFODrawShape* pOne = add(page.CreateShapeByType(23, CRect(x + 40, y + 280, x + 100, y + 320)), true);
    CFODrawShape* pTwo = add(page.CreateShapeByType(30, CRect(x + 110, y + 290, x + 170, y + 330)), true);
    s.pOutA = copyOf(s.pText, CPoint(vis.right + 40, y + 60));
    s.pOutB = copyOf(s.pBarcode, CPoint(vis.right + 140, y + 120));
    s.pBelow = add(page.CreateShapeByType(30, CRect(x + 60, vis.bottom + 40, x + 180, vis.bottom + 90)), true);
    // The group, made as the user makes it.
    core.ClearSelection(FALSE, TRUE, TRUE);
    core.AddToSelection(pOne);
    core.AddToSelection(pTwo);
    host.pTarget->OnCmdMsg(41028, CN_COMMAND, nullptr, nullptr);
    s.pGroup = core.GetSelectionCount() == 1 ? core.GetFirstSelected() : nullptr;
    core.ClearSelection(FALSE, TRUE, TRUE);
    EXPECT_NE(s.pText, nullptr);
    EXPECT_NE(s.pBarcode, nullptr);
    EXPECT_NE(s.pTable, nullptr);
    EXPECT_NE(s.pPicture, nullptr);
    EXPECT_NE(s.pGroup, nullptr);
    EXPECT_NE(s.pOutA, nullptr);
    EXPECT_NE(s.pOutB, nullptr);
    RdRepaint(core, *host.pCanvas);
    return s;
}

inline BOOL RdRun(RdHost& host, UINT nID) { return host.pTarget->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }

// Every command of the host's map has a row; each row's command, then each undo of what it
// did, each redo, and the undo back: the screen equals a full repaint after every step.
inline void RunRedrawTable(RdHost& host, const std::vector<RdRow>& rows)
{
    auto rowOf = [&](UINT nID) -> const RdRow* {
        for (const RdRow& row : rows)
            if (nID >= row.nFirst && nID <= row.nLast)
                return &row;
        return nullptr;
    };
    std::vector<std::pair<UINT, UINT>> commands = RdMapCommands(*host.pTarget);
    for (const auto& [nFirst, nLast] : commands)
        for (UINT nID : {nFirst, nLast})
            EXPECT_NE(rowOf(nID), nullptr) << host.pszName << ": command " << nID << " of the map has no row";

    CUiScript quiet([](const CString&) {});  // dialogs, boxes and menus are cancelled
    for (const RdRow& row : rows) {
        // A range runs at its ends.
        std::vector<UINT> ids;
        for (const auto& [nFirst, nLast] : commands)
            for (UINT nID = std::max(nFirst, row.nFirst); nID <= std::min(nLast, row.nLast); ++nID)
                if (ids.empty() || ids.back() != nID)
                    ids.push_back(nID);
        if (ids.size() > 2)
            ids = {ids.front(), ids.back()};
        if (row.pszSkip)
            continue;
        for (UINT nID : ids) {
            const std::string strRow = std::string(host.pszName) + " " + std::to_string(nID) + " " + row.pszWhat;
            SCOPED_TRACE(strRow);
            CFODataModel* pPage = host.page();
            ASSERT_NE(pPage, nullptr);
            RdSelect(host, row.sel);
            RdRepaint(*host.pCore, *host.pCanvas);
            ActionHistory& history = pPage->GetHistory();
            const int nBefore = history.GetUndoRing().GetCount();
            RdRun(host, nID);
            RdExpectRepaint(host, strRow);
            // The page may be another one now (a page command); its own history counts then.
            if (host.page() == pPage) {
                const int nSteps = history.GetUndoRing().GetCount() - nBefore;
                for (int i = 0; i < nSteps; ++i) {
                    RdRun(host, 57643);
                    RdExpectRepaint(host, strRow + " undo " + std::to_string(i + 1));
                }
                for (int i = 0; i < nSteps; ++i) {
                    RdRun(host, 57644);
                    RdExpectRepaint(host, strRow + " redo " + std::to_string(i + 1));
                }
                for (int i = 0; i < nSteps; ++i)
                    RdRun(host, 57643);
                if (nSteps > 0)
                    RdExpectRepaint(host, strRow + " undone again");
            }
            if (host.reset)
                host.reset();
        }
    }
}

// The rows of the canvas command map that every host carries. The known ghosts are rows of
// their own: Align Right of a barcode and a text, Delete, Ungroup, the zoom changes, and the
// aligning and spacing that bring shapes from outside the drawn area into view.
inline std::vector<RdRow> RdCanvasRows()
{
    using S = RdSel;
    return {
        // Edit
        {57632, 57632, "Delete", S::kBarcode},
        {57632, 57632, "Delete a barcode with its context icons", S::kOne},
        {57632, 57632, "Delete a picture and a shape below the view", S::kPicture},
        {57632, 57632, "Delete a group", S::kGroup},
        {57633, 57633, "Erase All", S::kNone},
        {57634, 57634, "Copy", S::kBarcode},
        {57635, 57635, "Cut", S::kBarcode},
        {57637, 57637, "Paste", S::kNone},
        {57642, 57642, "Select All", S::kNone},
        {57643, 57643, "Undo", S::kNone},
        {57644, 57644, "Redo", S::kNone},
        {57605, 57605, "Page Setup", S::kNone},
        // Arrange
        {41012, 41012, "Align Left: shapes right of the view come into it", S::kInAndOut},
        {41012, 41012, "Align Left of a barcode and a text", S::kBarcode},
        {41013, 41013, "Align Right of a barcode and a text", S::kBarcode},
        {41013, 41013, "Align Right: a shape goes out of view", S::kInAndOut},
        {41014, 41017, "Align Top, Bottom, Center, Middle", S::kInAndOut},
        {41018, 41019, "Center in Form", S::kBarcode},
        {41020, 41020, "Space Across: a shape right of the view comes into it", S::kInAndOut},
        {41021, 41021, "Space Down", S::kInAndOut},
        {41022, 41023, "Same Width, Same Height", S::kBarcode},
        {41033, 41033, "Same Size", S::kInAndOut},
        {41089, 41092, "nudge", S::kBarcode},
        {41116, 41117, "Flip", S::kBarcode},
        {41118, 41119, "Rotate Left, Right", S::kBarcode},
        {41337, 41338, "adjacent", S::kInAndOut},
        // Order and grouping
        {41024, 41027, "Front, Back, Forward, Backward", S::kBarcode},
        {41028, 41028, "Group", S::kBarcode},
        {41029, 41029, "Ungroup", S::kGroup},
        {41116, 41119, "Flip and Rotate one barcode", S::kOne},
        {41034, 41034, "Tab Order", S::kNone},
        {41218, 41218, "Close shape", S::kPath},
        {41219, 41220, "order pick modes", S::kBarcode},
        {41224, 41224, "Reverse Order", S::kBarcode},
        {41239, 41239, "Move to Background", S::kText},
        {41273, 41273, "Make Sub-graph", S::kBarcode},
        {41274, 41274, "Ungroup Sub-graph", S::kGroup},
        // Tools and link tools
        {41036, 41036, "tool", S::kNone}, {41038, 41039, "tool", S::kNone}, {41056, 41057, "tool", S::kNone},
        {41070, 41070, "tool", S::kNone}, {41082, 41086, "tool", S::kNone}, {41093, 41095, "tool", S::kNone},
        {41122, 41122, "tool", S::kNone}, {41138, 41140, "tool", S::kNone}, {41143, 41143, "tool", S::kNone},
        {41172, 41174, "tool", S::kNone}, {41179, 41179, "tool", S::kNone}, {41185, 41187, "tool", S::kNone},
        {41190, 41191, "tool", S::kNone}, {41197, 41197, "tool", S::kNone}, {41229, 41236, "tool", S::kNone},
        {41238, 41238, "tool", S::kNone}, {41250, 41250, "tool", S::kNone}, {41288, 41288, "tool", S::kNone},
        {41333, 41334, "tool", S::kNone}, {41155, 41168, "link tool", S::kNone}, {41248, 41249, "link tool", S::kNone},
        {41296, 41297, "link tool", S::kNone}, {41299, 41299, "link tool", S::kNone}, {41321, 41322, "path tool", S::kNone},
        // Grid, margins, snap lines, snap and glue, lock
        {41011, 41011, "Grid Line", S::kBarcode},
        {41058, 41058, "Grid Properties", S::kNone},
        {41096, 41096, "Margin Line", S::kNone},
        {41188, 41189, "snap lines", S::kNone},
        {41194, 41195, "lock snap lines", S::kNone},
        {41123, 41123, "Lock", S::kBarcode},
        {41124, 41124, "Unlock", S::kBarcode},
        {41141, 41141, "Snap to Grid", S::kNone}, {41176, 41176, "Glue to Handles", S::kNone},
        {41225, 41226, "Snap to Helplines, glue", S::kNone}, {41228, 41228, "glue", S::kNone},
        {41293, 41295, "glue lines, freeform", S::kNone},
        // Point editing, handle modes
        {41121, 41121, "Edit Points", S::kPath},
        {41200, 41201, "path points", S::kPath}, {41204, 41208, "path conversion", S::kPath},
        {41214, 41215, "connect and break lines", S::kPath}, {41240, 41244, "point commands", S::kPath},
        {41298, 41298, "point mode", S::kPath},
        {41120, 41120, "handle mode", S::kBarcode}, {41192, 41192, "handle mode", S::kBarcode},
        {41223, 41223, "handle mode", S::kBarcode}, {41271, 41271, "handle mode", S::kBarcode},
        // Page, dialogs and properties (the dialogs are cancelled)
        {41291, 41291, "Reroute Automatically", S::kNone},
        {41030, 41030, "Shapes List", S::kNone}, {41031, 41031, "Custom Properties", S::kBarcode},
        {41032, 41032, "Form Options", S::kNone}, {41059, 41059, "Export", S::kNone},
        {41113, 41113, "Page Number", S::kNone}, {41196, 41196, "Position and Size", S::kBarcode},
        {41111, 41112, "Line, Fill Properties", S::kBarcode}, {41114, 41114, "Shadow", S::kBarcode},
        {41137, 41137, "Events", S::kBarcode}, {41175, 41175, "Protection", S::kBarcode},
        {41287, 41287, "Port Properties", S::kBarcode}, {41098, 41098, "Text Properties", S::kText},
        {41115, 41115, "Bullets", S::kText}, {41198, 41199, "Layers", S::kBarcode},
        {41300, 41300, "Key Values", S::kBarcode}, {41339, 41339, "Property Manager", S::kBarcode},
        {41323, 41332, "table cells", S::kTable}, {41335, 41335, "table cell border", S::kTable},
        {41267, 41267, "Master Page", S::kNone}, {41268, 41268, "Normal Page", S::kNone},
        {41270, 41270, "Fontwork", S::kNone}, {41289, 41289, "Insert Table", S::kNone},
        // View, zoom, files, ruler units
        {41125, 41129, "Zoom 50% to 200%", S::kBarcode},
        {41125, 41129, "Zoom 50% to 200% with a barcode's icons", S::kOne},
        {41132, 41133, "Zoom -25%, +25%", S::kBarcode},
        {41144, 41146, "Zoom to page, width, height", S::kBarcode},
        {41147, 41147, "Zoom to selection", S::kBarcode},
        {41148, 41148, "zoom band", S::kNone},
        {41151, 41151, "Show Ports", S::kBarcode},
        {41152, 41152, "Save Selected Shapes", S::kBarcode},
        {41154, 41154, "Open and Append", S::kNone},
        {41265, 41265, "allow main object", S::kNone},
        {41269, 41269, "rich text tool", S::kNone},
        {41341, 41341, "ruler unit", S::kNone}, {41180, 41181, "ruler unit", S::kNone},
        {41183, 41183, "ruler unit", S::kNone}, {41251, 41252, "ruler unit", S::kNone},
        {41266, 41266, "Automatic Link", S::kNone},
        // The items of drop-down menu shapes
        {30999, 31100, "menu shape item", S::kNone},
    };
}
