/*
 * Keeps, draws and edits a tab control shape made of an owned list of tabs, a strip position and a
 * selected index. Drawing lays the tabs out along the strip and stores each tab's rectangle, and a
 * click is later matched against those rectangles, so hit testing follows the last drawing. The
 * turned tab font is built before a drawing pass and dropped after it. The property dialog edits
 * clones, which an action puts into the shape through TakeTabs after saving the old state for
 * undo. Whoever holds a tab list deletes its tabs, so tabs pass between lists as clones.
 */
#include "forms/fotabshape.h"
#include "afxjoints.h"
#include "forms/foformcontrols.h"
#include "forms/foformprops.h"

#include "action/foactionres.h"
#include "action/foactiontypes.h"
#include "action/foshapeaction.h"

#include "archive.h"
#include "dc.h"
#include "gdiicon.h"
#include "geometry/foarea.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "resource.h"
#include "wnd.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(CFOTabSubObj, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CFOTabShape, CFODrawPortsShape, VERSIONABLE_SCHEMA | 1)

namespace fo_tabs {

// The string the default tab captions are made from.
constexpr UINT kPageStem = 28090;
// Bytes a stored tab takes at least: its class tag, three empty texts and the value.
constexpr ULONGLONG kMinTabBytes = 9;

// Returns the tab at pos and moves pos on to the next one, null after the last. The cast is
// unchecked, so the lists may hold nothing but CFOTabSubObj.
CFOTabSubObj* TabAt(const CObList& list, POSITION& pos) { return static_cast<CFOTabSubObj*>(list.GetNext(pos)); }

void DeleteTabs(CObList& list)
{
    // TabAt has already moved pos on when the tab is deleted, so the walk does not depend on the
    // deleted object. RemoveAll then frees the list's nodes, which does not delete the objects
    // they point to.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete TabAt(list, pos);
    list.RemoveAll();
}

// Appends to the target without emptying it first. The clones belong to the target, whose holder
// must free them with DeleteTabs.
void CloneTabs(const CObList& from, CObList& to)
{
    for (POSITION pos = from.GetHeadPosition(); pos;)
        to.AddTail(TabAt(from, pos)->Clone());
}

// The tab shape's tabs, strip position, selected tab and value replaced; undone by the ones it
// replaced.
class TabListChangeAction : public CFOShapeAction {
public:
    TabListChangeAction(CFODataModel* pModel, CFOTabShape* pShape, const CObList& tabs, int nStyle,
                        int nSelected = 0, double dValue = 0.0)
        : CFOShapeAction(pModel, pShape), m_nStyle(nStyle), m_nSelected(nSelected), m_dValue(dValue)
    {
        // The action keeps its own clones, so the caller may delete its list as soon as the
        // constructor returns, as EditCustomProperties does.
        CloneTabs(tabs, m_tabs);
    }
    ~TabListChangeAction() override { DeleteTabs(m_tabs); }
    int GetActionType() const override { return FO_ACTION_SHAPE_STRING; }
    BOOL Execute() override
    {
        auto* pTabs = static_cast<CFOTabShape*>(m_pShape);
        // This list borrows the shape's own tab pointers just long enough for the undo action's
        // constructor to clone them.
        CObList old;
        for (int i = 0; i < pTabs->GetTabCount(); ++i)
            old.AddTail(pTabs->GetTab(i));
        // The undo action must be built before TakeTabs runs, because TakeTabs deletes the tabs it
        // is copied from.
        m_pUndo = std::make_unique<TabListChangeAction>(m_pModel, pTabs, old, pTabs->GetTabStyle(),
                                                        pTabs->GetSelectedTab(), pTabs->GetValue());
        // Empties the list without deleting anything, since the tabs still belong to the shape at
        // this point.
        old.RemoveAll();
        // TakeTabs clones m_tabs again, so this action still holds its full list afterwards and
        // MakeRedoAction can copy it.
        pTabs->TakeTabs(m_tabs, m_nStyle, m_nSelected, m_dValue);
        return TRUE;
    }
    // Hands the undo action over to the caller. The result is null before Execute has run, and
    // null again on a second call after the same Execute.
    CFOBaseAction* MakeUndoAction() override { return m_pUndo.release(); }
    CFOBaseAction* MakeRedoAction() override
    {
        return new TabListChangeAction(m_pModel, static_cast<CFOTabShape*>(m_pShape), m_tabs, m_nStyle, m_nSelected,
                                       m_dValue);
    }
    void GetActionName(CString& strName) const override { strName = FOActionString(IDS_FOACTION_STRING); }

private:
    CObList m_tabs;
    int m_nStyle;
    int m_nSelected;
    double m_dValue;
    std::unique_ptr<TabListChangeAction> m_pUndo;
};

// The page model gives a new tab control its first two tabs.
class TabNewShapeHooks : public FONewShapeHooks {
public:
    void AddDefaultItems(CFODrawShape* pShape) override
    {
        auto* pTabs = dynamic_cast<CFOTabShape*>(pShape);
        // A shape of another class is left unchanged.
        if (!pTabs)
            return;
        const CString strStem = FOLoadStringOr(kPageStem, u"Page");
        // With the stem "Page" this gives the captions Page1 and Page2. AddTab skips a caption
        // that is already there, so a repeated call adds no duplicates.
        for (UINT n = 1; n <= 2; ++n) {
            CString strText;
            strText.Format(u"%s%u", strStem.GetString(), n);
            pTabs->AddTab(strText);
        }
    }
};

}  // namespace fo_tabs

using namespace fo_tabs;

// Returns a reference, so the dialog is installed by assigning to the result of the call. While
// the pointer is null, EditCustomProperties does nothing.
FOTabDialogRunner*& FOTabDialogRunnerHook()
{
    static FOTabDialogRunner* s_pRunner = nullptr;
    return s_pRunner;
}
AFX_JOINT("FOTabDialogRunnerHook", FOTabDialogRunnerHook() == nullptr);

void FORegisterFormTabShape()
{
    // Static, so the address passed to the registration below stays valid after this function
    // returns.
    static TabNewShapeHooks s_hooks;
    FORegisterShapeCreator(CFOTabShape::kTypeId, &NewShape<CFOTabShape>);
    FORegisterNewShapeHooks(CFOTabShape::kTypeId, &s_hooks);
}
AFX_JOINT("FORegisterNewShapeHooks(CFOTabShape)", FOFindNewShapeHooks(CFOTabShape::kTypeId) == nullptr);

// ---- Tab

void CFOTabSubObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strCaption << m_strName << m_strImageText << static_cast<LONG>(m_nDataValue);
    } else {
        LONG nValue = 0;
        // The reading order must match the writing order above. The drawn rectangle is not stored,
        // so a tab that was just read cannot be hit by a click until it has been drawn.
        ar >> m_strCaption >> m_strName >> m_strImageText >> nValue;
        m_nDataValue = static_cast<int>(nValue);
    }
}

CFOTabSubObj* CFOTabSubObj::Clone() const
{
    // The rectangle is left out on purpose of the copy's contract: a clone has not been drawn yet
    // and so must not answer to clicks.
    auto* pTab = new CFOTabSubObj;
    pTab->m_nDataValue = m_nDataValue;
    pTab->m_strCaption = m_strCaption;
    pTab->m_strName = m_strName;
    pTab->m_strImageText = m_strImageText;
    return pTab;
}

// ---- Tab control

CFOTabShape::CFOTabShape()
{
    SetShapeType(kTypeId);
    ReleaseBrushObject();
    m_crStoredA = SysColor(COLOR_BTNFACE);
    SetPropColor(P_ID_BK_COLOR, SysColor(COLOR_BTNFACE));
    m_whitePen.CreatePen(PS_SOLID, 1, 0xFFFFFF);
    m_shadowPen.CreatePen(PS_SOLID, 1, SysColor(COLOR_BTNSHADOW));
    // The font's angle depends on m_nStyle, which starts as the top strip. The selected index
    // starts at 1, which is the second of the two tabs a new control is given.
    UpdateTabFonts();
}

CFOTabShape::CFOTabShape(const CFOTabShape& other) : CFODrawPortsShape(other)
{
    // Pens and fonts are GDI objects that each shape owns, so the copy creates its own instead of
    // sharing handles.
    m_whitePen.CreatePen(PS_SOLID, 1, 0xFFFFFF);
    m_shadowPen.CreatePen(PS_SOLID, 1, SysColor(COLOR_BTNSHADOW));
    m_nStyle = other.m_nStyle;
    m_crStoredA = other.m_crStoredA;
    m_crStoredB = other.m_crStoredB;
    m_nSelected = other.m_nSelected;
    // Cloned rather than shared, because each shape's destructor deletes the tabs in its list.
    CloneTabs(other.m_tabs, m_tabs);
    // Must come after m_nStyle is copied, since the style decides the font's angle.
    UpdateTabFonts();
}

CFOTabShape::~CFOTabShape() { RemoveAllTabs(); }

void CFOTabShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Order and widths here must match the reading below. The selected index is not written in
        // this part of the record.
        ar << static_cast<LONG>(m_nStyle) << static_cast<DWORD>(m_crStoredA) << static_cast<DWORD>(m_crStoredB)
           << static_cast<LONG>(m_tabs.GetCount());
        for (POSITION pos = m_tabs.GetHeadPosition(); pos;)
            ar.WriteObject(TabAt(m_tabs, pos));
        return;
    }
    // Without this, reading into a shape that already has tabs would append to them.
    RemoveAllTabs();
    LONG nStyle = kTabTop, nCount = 0;
    DWORD crA = 0, crB = 0;
    ar >> nStyle >> crA >> crB >> nCount;
    m_nStyle = static_cast<int>(nStyle);
    m_crStoredA = crA;
    m_crStoredB = crB;
    // A count the rest of the file cannot hold is a damaged record (a negative one too).
    ar.CheckRemaining(static_cast<ULONGLONG>(static_cast<LONGLONG>(nCount)), kMinTabBytes);
    for (LONG i = 0; i < nCount; ++i) {
        // The tab read here passes to the list, and RemoveAllTabs deletes it later.
        CObject* pObject = ar.ReadOwnedObject(RUNTIME_CLASS(CFOTabSubObj));
        m_tabs.AddTail(static_cast<CFOTabSubObj*>(pObject));
    }
    // The style has just been read, so the font has to be rebuilt to match its direction.
    UpdateTabFonts();
}

void CFOTabShape::Create(const CRect& rect, const CString& strCaption)
{
    SetNormalCorners(this, rect);
    CFODrawPortsShape::Create(rect, strCaption);
}

// Accepts a caption that is already present, unlike AddTab. The tab must come from new, because
// the list deletes it, and must not be null, because the loops over the list use each entry
// unchecked.
POSITION CFOTabShape::AddTabItem(CFOTabSubObj* pTab) { return m_tabs.AddTail(pTab); }

POSITION CFOTabShape::AddTab(const CString& strText)
{
    // The value 1 is a marker for "already there" and not a real list position, so it must not be
    // passed to list calls.
    if (HasTab(strText))
        return reinterpret_cast<POSITION>(1);
    auto* pTab = new CFOTabSubObj;
    pTab->m_strName = strText;
    pTab->m_strCaption = strText;
    return AddTabItem(pTab);
}

void CFOTabShape::RemoveTabItem(CFOTabSubObj* pTab)
{
    // The search compares pointers, not captions. A tab that is not in the list changes nothing,
    // and one that is taken out must then be deleted by the caller.
    if (POSITION pos = m_tabs.Find(pTab))
        m_tabs.RemoveAt(pos);
}

void CFOTabShape::RemoveTab(const CString& strCaption)
{
    for (POSITION pos = m_tabs.GetHeadPosition(); pos;) {
        // Kept because TabAt moves pos on, while RemoveAt needs the position of the tab that
        // matched.
        const POSITION at = pos;
        CFOTabSubObj* pTab = TabAt(m_tabs, pos);
        if (pTab->m_strCaption == strCaption) {
            m_tabs.RemoveAt(at);
            delete pTab;
            return;
        }
    }
}

void CFOTabShape::RemoveAllTabs() { DeleteTabs(m_tabs); }

BOOL CFOTabShape::HasTab(const CString& strCaption) const
{
    // Compares captions, not names, and upper and lower case count as different.
    for (POSITION pos = m_tabs.GetHeadPosition(); pos;)
        if (TabAt(m_tabs, pos)->m_strCaption == strCaption)
            return TRUE;
    return FALSE;
}

int CFOTabShape::TabFromPoint(const CPoint& point) const
{
    int i = 0;
    // A tab not drawn yet has an empty rectangle and matches no point. PtInRect leaves out the
    // right and bottom edges, so a tab from x 5 to 63 holds 62 but not 63.
    for (POSITION pos = m_tabs.GetHeadPosition(); pos; ++i)
        if (TabAt(m_tabs, pos)->m_rcTab.PtInRect(point))
            return i;
    return -1;
}

CFOTabSubObj* CFOTabShape::GetTab(int nIndex) const
{
    if (nIndex < 0)
        return nullptr;
    // An index past the end gives a null position, so the answer is null there just as for a
    // negative index.
    POSITION pos = m_tabs.FindIndex(nIndex);
    return pos ? static_cast<CFOTabSubObj*>(m_tabs.GetAt(pos)) : nullptr;
}

void CFOTabShape::SetTabStyle(int nStyle)
{
    // Does not ask for a repaint, so the caller must do that; TakeTabs is the method that does
    // both.
    m_nStyle = nStyle;
    UpdateTabFonts();
}

void CFOTabShape::UpdateTabFonts()
{
    // The old font must go first, because a CFont can hold just one handle when a new one is
    // created.
    m_tabFont.DeleteObject();
    m_pPlainFont = static_cast<CFont*>(GetStockObject(DEFAULT_GUI_FONT));
    if (!m_pPlainFont)
        m_pPlainFont = static_cast<CFont*>(GetStockObject(ANSI_VAR_FONT));
    LOGFONT lf{};
    // Leaves m_tabFont empty. MeasureTab and DrawTabs test its handle and then work with whatever
    // font the DC has.
    if (!m_pPlainFont || !m_pPlainFont->GetLogFont(&lf))
        return;
    // Escapement is in tenths of a degree, counterclockwise. 900 makes the caption read upward on
    // a left strip, and -900 makes it read downward on a right strip.
    if (m_nStyle == kTabLeft)
        lf.lfEscapement = 900;
    else if (m_nStyle == kTabRight)
        lf.lfEscapement = -900;
    m_tabFont.CreateFontIndirect(&lf);
}

int CFOTabShape::MeasureTab(CDC* pDC, CFOTabSubObj* pTab)
{
    CFont* pOld = m_tabFont.GetSafeHandle() ? pDC->SelectObject(&m_tabFont) : nullptr;
    // The text extent ignores escapement, so cx is the length along the strip even with the turned
    // font.
    const CSize sz = pDC->GetTextExtent(pTab->m_strCaption);
    if (pOld)
        pDC->SelectObject(pOld);
    // A text 40 wide gives 58, or 74 with an image text. The extra 16 is the width at which
    // DrawTabLabel draws the icon.
    return sz.cx + (pTab->m_strImageText.IsEmpty() ? 18 : 34);
}

void CFOTabShape::PrepareDrawDC(CDC* pDC)
{
    CFODrawPortsShape::PrepareDrawDC(pDC);
    // Rebuilt for each drawing pass, because RestoreDrawDCAlias deletes the font at the end of the
    // previous one.
    UpdateTabFonts();
}

void CFOTabShape::RestoreDrawDCAlias(CDC* pDC)
{
    CFODrawPortsShape::RestoreDrawDCAlias(pDC);
    m_tabFont.DeleteObject();
}

// ---- Drawing

// A run of MoveTo / LineTo with one pen: 0 white, 1 shadow, 2 the DC's pen, 3 black. A run
// marked on continues from the previous point.
struct CFOTabShape::PenRun {
    int nPen;
    BOOL bOn;
    // How many entries of pts are used, at most 7. The shadow run of a bottom tab uses all seven.
    int nPoints;
    POINT pts[7];
};

void CFOTabShape::DrawRuns(CDC* pDC, const PenRun* pRuns, int nRuns, CPen* pBlack)
{
    // Remembered before any selection, because pen 2 means this pen and it has to be put back at
    // the end.
    CPen* pDCPen = pDC->GetCurrentPen();
    for (int i = 0; i < nRuns; ++i) {
        const PenRun& run = pRuns[i];
        // pBlack may be null as long as no run in the table asks for pen 3.
        CPen* pPen = run.nPen == 0 ? &m_whitePen : run.nPen == 1 ? &m_shadowPen : run.nPen == 3 ? pBlack : pDCPen;
        if (pPen)
            pDC->SelectObject(pPen);
        int k = 0;
        // A run that is not marked on spends its first point on MoveTo. A marked one draws a line
        // to that point from where the run before it ended, so the order of the table matters.
        if (!run.bOn)
            pDC->MoveTo(run.pts[k++]);
        for (; k < run.nPoints; ++k)
            pDC->LineTo(run.pts[k]);
    }
    // The caller's black pen may be a local object, so it must be out of the DC before that object
    // is destroyed.
    if (pDCPen)
        pDC->SelectObject(pDCPen);
}

void CFOTabShape::DrawTopTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2)
{
    // This is the rectangle TabFromPoint tests later, so it must be the one actually drawn.
    pTab->m_rcTab.SetRect(x1, y1, x2, y2);
    if (GetPropFlat()) {
        // The path starts and ends on y2, leaving the side toward the body open. For 5, 3, 65, 26
        // it runs (5,26), (5,6), (8,3), (62,3), (65,6), (65,26).
        const PenRun run{2, FALSE, 6, {{x1, y2}, {x1, y1 + 3}, {x1 + 3, y1}, {x2 - 3, y1}, {x2, y1 + 3}, {x2, y2}}};
        DrawRuns(pDC, &run, 1, nullptr);
    } else {
        // Raised look: white on the left and top, shadow just inside the right edge, and the DC's
        // pen on the right edge itself.
        const PenRun runs[] = {
            {0, FALSE, 4, {{x1, y2 - 1}, {x1, y1 + 2}, {x1 + 2, y1}, {x2 - 2, y1}}},
            {1, FALSE, 3, {{x2 - 2, y1 + 1}, {x2 - 1, y1 + 2}, {x2 - 1, y2}}},
            {2, FALSE, 3, {{x2 - 1, y1 + 1}, {x2, y1 + 2}, {x2, y2}}},
        };
        DrawRuns(pDC, runs, 3, nullptr);
    }
    DrawTabLabel(pDC, x1, y1, x2, y2, pTab);
}

void CFOTabShape::DrawBottomTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2)
{
    pTab->m_rcTab.SetRect(x1, y1, x2, y2);
    if (GetPropFlat()) {
        const PenRun run{2, FALSE, 6, {{x1, y1}, {x1, y2 - 3}, {x1 + 3, y2}, {x2 - 3, y2}, {x2, y2 - 3}, {x2, y1}}};
        DrawRuns(pDC, &run, 1, nullptr);
    } else {
        // The body lies above this tab, so white is left for the left side, and the shadow and the
        // DC's pen take the bottom and the right.
        const PenRun runs[] = {
            {0, FALSE, 2, {{x1, y1 + 1}, {x1, y2 - 2}}},
            {1,
             FALSE,
             7,
             {{x1 + 1, y2 - 2}, {x1 + 1, y2 - 1}, {x2 - 2, y2 - 1}, {x2 - 2, y2 - 2}, {x2 - 1, y2 - 2}, {x2 - 1, y1}, {x2, y1}}},
            {2, FALSE, 4, {{x2, y1 + 2}, {x2, y2 - 2}, {x2 - 2, y2}, {x1 + 2, y2}}},
        };
        DrawRuns(pDC, runs, 3, nullptr);
    }
    DrawTabLabel(pDC, x1, y1, x2, y2, pTab);
}

void CFOTabShape::DrawLeftTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2)
{
    pTab->m_rcTab.SetRect(x1, y1, x2, y2);
    if (GetPropFlat()) {
        // Starts and ends at x2, the side that meets the body.
        const PenRun run{2, FALSE, 6, {{x2, y2}, {x1 + 3, y2}, {x1, y2 - 3}, {x1, y1 + 3}, {x1 + 3, y1}, {x2, y1}}};
        DrawRuns(pDC, &run, 1, nullptr);
    } else {
        const PenRun runs[] = {
            {1, FALSE, 3, {{x1 + 1, y2 - 2}, {x1 + 2, y2 - 1}, {x2, y2 - 1}}},
            {0, FALSE, 4, {{x1, y2 - 2}, {x1, y1 + 2}, {x1 + 2, y1}, {x2, y1}}},
            {2, FALSE, 3, {{x1 + 1, y2 - 1}, {x1 + 2, y2}, {x2, y2}}},
        };
        DrawRuns(pDC, runs, 3, nullptr);
    }
    DrawTabLabel(pDC, x1, y1, x2, y2, pTab);
}

void CFOTabShape::DrawRightTab(CDC* pDC, CFOTabSubObj* pTab, int x1, int y1, int x2, int y2)
{
    pTab->m_rcTab.SetRect(x1, y1, x2, y2);
    if (GetPropFlat()) {
        const PenRun run{2, FALSE, 6, {{x1, y2}, {x2 - 3, y2}, {x2, y2 - 3}, {x2, y1 + 3}, {x2 - 3, y1}, {x1, y1}}};
        DrawRuns(pDC, &run, 1, nullptr);
    } else {
        // The second run is marked on, so its first line joins the end of the top edge to the cut
        // corner. It must stay directly after the first run.
        const PenRun runs[] = {
            {0, FALSE, 2, {{x1, y1}, {x2 - 2, y1}}},
            {1, TRUE, 2, {{x2 - 1, y1 + 1}, {x2 - 1, y2 - 2}}},
            {2, FALSE, 2, {{x2, y1 + 2}, {x2, y2 - 2}}},
            {1, FALSE, 3, {{x2 - 1, y2 - 2}, {x2 - 2, y2 - 1}, {x1, y2 - 1}}},
            {2, FALSE, 3, {{x2, y2 - 2}, {x2 - 2, y2}, {x1, y2}}},
        };
        DrawRuns(pDC, runs, 5, nullptr);
    }
    DrawTabLabel(pDC, x1, y1, x2, y2, pTab);
}

void CFOTabShape::DrawTabLabel(CDC* pDC, int x1, int y1, int x2, int y2, CFOTabSubObj* pTab)
{
    if (!pDC || !pTab)
        return;
    const CString& strText = pTab->m_strCaption;
    // Measured with the font now selected in the DC, so DrawTabs has to select the tab font before
    // it calls the tab drawers.
    const int h = pDC->GetTextExtent(strText).cy;
    int x, y;
    // The text origin is the top left of the unturned text. Turned upward, the letters extend to
    // the right of x, so half the height is subtracted; turned downward they extend to the left,
    // so it is added. For x1 3, x2 26 and h 13, the left style gives x = 3 + 11 - 6 = 8.
    if (m_nStyle == kTabLeft) {
        x = x1 + (x2 - x1) / 2 - h / 2;
        y = y2 - 6;
    } else if (m_nStyle == kTabRight) {
        x = x1 + (x2 - x1) / 2 + h / 2;
        y = y1 + 6;
    } else {
        x = x1 + 6;
        y = y1 + (y2 - y1) / 2 - h / 2;
    }
    if (!pTab->m_strImageText.IsEmpty()) {
        FORegisterFormPictures();
        if (HICON hIcon = AfxLoadIcon(FO_IDI_TAB_PAGE)) {
            // On a left strip reading starts at the bottom, so the icon sits 22 above y2: the
            // margin of 6 plus its height of 16.
            if (m_nStyle == kTabLeft)
                DrawIconEx(pDC, x1 + (x2 - x1) / 2 - 8, y2 - 22, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
            else if (m_nStyle == kTabRight)
                DrawIconEx(pDC, x1 + (x2 - x1) / 2 - 8, y1 + 6, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
            else
                DrawIconEx(pDC, x1 + 6, y1 + (y2 - y1) / 2 - 8, hIcon, 16, 16, 0, nullptr, DI_NORMAL);
        }
        // Moves the caption past the icon in reading direction, 16 for the icon and 3 for a gap.
        // This happens even if the icon did not load, matching the room MeasureTab reserved.
        if (m_nStyle == kTabLeft)
            y -= 19;
        else if (m_nStyle == kTabRight)
            y += 19;
        else
            x += 19;
    }
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    const COLORREF crOld = pDC->SetTextColor(crText);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const CRect rcClip(x1, y1, x2, y2);
    // Clipped to the tab, so a caption too long for it is cut at the edge instead of running into
    // its neighbour.
    pDC->ExtTextOut(x, y, ETO_CLIPPED, &rcClip, strText, nullptr);
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOld);
}

void CFOTabShape::DrawTabs(CDC* pDC, BOOL b3d)
{
    if (!pDC)
        return;
    const CRect r = NormalRect(this);
    COLORREF crBack = 0xFFFFFF;
    GetPropColor(crBack, P_ID_BK_COLOR);
    pDC->FillSolidRect(&r, crBack);
    CBrush backBrush(crBack);
    CGdiObject* pOldBrush = pDC->SelectObject(&backBrush);
    // Selected once for the whole loop, because both the measuring and the labels depend on it.
    CFont* pOldFont = m_tabFont.GetSafeHandle() ? pDC->SelectObject(&m_tabFont) : nullptr;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // Without tabs there is no strip or body, just two nested edges around the whole shape.
    if (m_tabs.IsEmpty()) {
        CRect rc(r);
        pDC->Draw3dRect(&rc, 0xFFFFFF, 0x000000);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(&rc, SysColor(COLOR_BTNFACE), 0x808080);
    } else {
        const BOOL bSide = m_nStyle == kTabLeft || m_nStyle == kTabRight;
        // With no tab selected the body edge runs closed from the strip's start.
        int E = bSide ? r.top : r.left;
        int pos = 0, i = 0;
        CBrush tabBrush(0xBFBFBF);
        for (POSITION p = m_tabs.GetHeadPosition(); p; ++i) {
            CFOTabSubObj* pTab = TabAt(m_tabs, p);
            // An empty caption gets a fixed length of 60, whether or not the tab has an image
            // text.
            const int W = pTab->m_strCaption.IsEmpty() ? 60 : MeasureTab(pDC, pTab);
            int x1, y1, x2, y2;
            // A style other than left, bottom or right is laid out as a top strip. Each tab is 23
            // thick, from 3 to 26 inside the shape's edge, and 26 is where DrawBodyFrame puts the
            // body's edge.
            switch (m_nStyle) {
            case kTabLeft:
                x1 = r.left + 3, y1 = r.top + 5 + pos, x2 = r.left + 26, y2 = r.top + 5 + pos + W;
                break;
            case kTabBottom:
                x1 = r.left + 5 + pos, y1 = r.bottom - 26, x2 = r.left + 5 + pos + W, y2 = r.bottom - 3;
                break;
            case kTabRight:
                x1 = r.right - 26, y1 = r.top + 5 + pos, x2 = r.right - 3, y2 = r.top + 5 + pos + W;
                break;
            default:
                x1 = r.left + 5 + pos, y1 = r.top + 3, x2 = r.left + 5 + pos + W, y2 = r.top + 26;
                break;
            }
            // Leaves a gap of 3 between tabs. Lengths 58 and 48 on a top strip give tabs from left
            // + 5 to left + 63 and from left + 66 to left + 114.
            pos += W + 3;
            if (i == m_nSelected) {
                // Taken before the shift below, so the body edge resumes at the tab's unshifted
                // end.
                E = bSide ? y2 : x2;
                // The selected tab reaches 2 further out from the body and moves 1 along the
                // strip. The shifted rectangle is also the one stored for clicks.
                switch (m_nStyle) {
                case kTabLeft:
                    x1 -= 2, y1 += 1, y2 += 1;
                    break;
                case kTabBottom:
                    x1 += 1, x2 += 1, y2 += 2;
                    break;
                case kTabRight:
                    y1 += 1, x2 += 2, y2 += 1;
                    break;
                default:
                    x1 += 1, y1 -= 2, x2 += 1;
                    break;
                }
            } else {
                // The chamfered face, corners cut on the outer side and open toward the body.
                POINT face[7];
                switch (m_nStyle) {
                case kTabLeft: {
                    const POINT f[7] = {{x2, y1}, {x1 + 4, y1}, {x1, y1 + 4}, {x1, y2 - 4}, {x1 + 4, y2}, {x2, y2}, {x2, y1}};
                    std::copy(f, f + 7, face);
                    break;
                }
                case kTabBottom: {
                    const POINT f[7] = {{x1, y1}, {x1, y2 - 4}, {x1 + 4, y2}, {x2 - 4, y2}, {x2, y2 - 4}, {x2, y1}, {x1, y1}};
                    std::copy(f, f + 7, face);
                    break;
                }
                case kTabRight: {
                    const POINT f[7] = {{x1, y1}, {x2 - 4, y1}, {x2, y1 + 4}, {x2, y2 - 4}, {x2 - 4, y2}, {x1, y2}, {x1, y1}};
                    std::copy(f, f + 7, face);
                    break;
                }
                default: {
                    const POINT f[7] = {{x1, y2}, {x1, y1 + 4}, {x1 + 4, y1}, {x2 - 4, y1}, {x2, y1 + 4}, {x2, y2}, {x1, y2}};
                    std::copy(f, f + 7, face);
                    break;
                }
                }
                // The face is filled before the outline and label are drawn over it. The null pen
                // keeps Polygon from adding a border of its own.
                CGdiObject* pPrevBrush = pDC->SelectObject(&tabBrush);
                CGdiObject* pPrevPen = pDC->SelectStockObject(NULL_PEN);
                pDC->Polygon(face, 7);
                // The earlier pen must be back before the tab is drawn, because DrawRuns uses the
                // DC's current pen for the outer edge.
                if (pPrevPen)
                    pDC->SelectObject(pPrevPen);
                if (pPrevBrush)
                    pDC->SelectObject(pPrevBrush);
            }
            switch (m_nStyle) {
            case kTabLeft:
                DrawLeftTab(pDC, pTab, x1, y1, x2, y2);
                break;
            case kTabBottom:
                DrawBottomTab(pDC, pTab, x1, y1, x2, y2);
                break;
            case kTabRight:
                DrawRightTab(pDC, pTab, x1, y1, x2, y2);
                break;
            default:
                DrawTopTab(pDC, pTab, x1, y1, x2, y2);
                break;
            }
            if (i == m_nSelected) {
                CRect rcFocus(x1, y1, x2, y2);
                // The inset keeps the focus rectangle clear of the outline.
                rcFocus.DeflateRect(3, 3);
                pDC->DrawFocusRect(&rcFocus);
            }
        }
        // Comes after the loop, because E is not final until the selected tab has been laid out.
        DrawBodyFrame(pDC, r, E, b3d);
    }
    pDC->SetBkMode(nOldMode);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    // backBrush is local, so it has to leave the DC before it is destroyed on return.
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
}

// E is a coordinate along the strip: y for left and right, x for top and bottom. The edge facing
// the strip is drawn from E onward, which leaves it open beside the selected tab.
void CFOTabShape::DrawBodyFrame(CDC* pDC, const CRect& r, int E, BOOL b3d)
{
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    CPen black(PS_SOLID, 1, COLORREF(0));
    switch (m_nStyle) {
    case kTabLeft: {
        const int S = L + 26;
        const PenRun runs[] = {
            {0, FALSE, 2, {{S, E}, {S, B}}},
            {0, FALSE, 2, {{S, T}, {S, T + 5}}},
            {0, FALSE, 2, {{R, T}, {S, T}}},
            {3, FALSE, 3, {{S, B}, {R, B}, {R, T}}},
            {1, FALSE, 3, {{S + 1, B - 1}, {R - 1, B - 1}, {R - 1, T}}},
        };
        // Flat drawing stops before the shadow runs, so these must stay last in each table and the
        // counts here must change with it.
        DrawRuns(pDC, runs, b3d ? 5 : 4, &black);
        break;
    }
    case kTabBottom: {
        const int S = B - 26;
        // The edge along the strip has two pieces, the first 5 units before the tabs begin and the
        // rest from E on.
        const PenRun runs[] = {
            {0, FALSE, 3, {{R, T}, {L, T}, {L, S}}},
            {3, FALSE, 2, {{L, S}, {L + 5, S}}},
            {3, FALSE, 2, {{E, S}, {R, S}}},
            {3, FALSE, 3, {{R - 2, S}, {R, S - 2}, {R, T}}},
            {1, FALSE, 2, {{E, S - 1}, {R - 1, S - 1}}},
            {1, FALSE, 2, {{L + 1, S - 1}, {L + 5, S - 1}}},
            {1, FALSE, 3, {{R - 2, S - 1}, {R - 1, S - 3}, {R - 1, T}}},
        };
        DrawRuns(pDC, runs, b3d ? 7 : 4, &black);
        break;
    }
    case kTabRight: {
        const int S = R - 26;
        const PenRun runs[] = {
            {0, FALSE, 3, {{S, T}, {L, T}, {L, B}}},
            {3, FALSE, 2, {{S, T}, {S, T + 5}}},
            {3, FALSE, 2, {{S, E}, {S, B}}},
            {3, FALSE, 2, {{L, B}, {S, B}}},
            {1, FALSE, 2, {{S - 1, T + 1}, {S - 1, T + 5}}},
            {1, FALSE, 2, {{S - 1, E}, {S - 1, B}}},
            {1, FALSE, 2, {{L + 1, B - 1}, {S - 1, B - 1}}},
        };
        DrawRuns(pDC, runs, b3d ? 7 : 4, &black);
        break;
    }
    default: {
        const int S = T + 26;
        // The third run is marked on and continues from (L, B), where the second ends, so its
        // first line is the bottom edge. Swapping the runs would lose that edge.
        const PenRun runs[] = {
            {0, FALSE, 2, {{E, S}, {R, S}}},
            {0, FALSE, 3, {{L + 2, S}, {L, S + 2}, {L, B}}},
            {3, TRUE, 3, {{R, B}, {R, S + 2}, {R - 2, S}}},
            {1, FALSE, 3, {{L + 1, B - 1}, {R - 1, B - 1}, {R - 1, S + 3}}},
        };
        DrawRuns(pDC, runs, b3d ? 4 : 3, &black);
        break;
    }
    }
}

// The flag passed here affects just the body frame. The tab outlines choose between flat and
// raised through GetPropFlat.
void CFOTabShape::OnDrawFlat(CDC* pDC) { DrawTabs(pDC, FALSE); }

void CFOTabShape::OnDraw3d(CDC* pDC) { DrawTabs(pDC, TRUE); }

void CFOTabShape::OnDrawShadow(CDC* pDC)
{
    // The shadow follows the shape's own corner points, not the outlines of the single tabs.
    if (pDC && GetPointCount() > 0)
        DrawShadowPolygon(pDC, GetPointArray(), GetPointCount());
}

void CFOTabShape::BuildOutlineArea(CFOArea* pArea)
{
    if (pArea && GetPointCount() > 0)
        pArea->SetPolygon(GetPointArray(), GetPointCount());
}

// ---- Selection and the dialog

void CFOTabShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    CFODrawPortsShape::OnLButtonDown(nFlags, point);
    const int nTab = TabFromPoint(point);
    // A click beside the tabs keeps the selection and reports nothing.
    if (nTab < 0)
        return;
    m_nSelected = nTab;
    Invalidate();
    double dValue = nTab;
    // Index and value are both set before the view is told, so a handler sees them in agreement.
    // Clicking the tab already selected goes through the same steps.
    SetValue(&dValue);
    if (FOCanvasHooks* pView = GetView())
        pView->OnFormStateChanged(this, &m_nSelected);
}

void CFOTabShape::EditCustomProperties()
{
    FOTabDialogRunner* pRunner = FOTabDialogRunnerHook();
    if (!pRunner)
        return;
    // The dialog edits copies: Cancel leaves the tabs as they were.
    CObList edited;
    CloneTabs(m_tabs, edited);
    int nStyle = m_nStyle;
    FOCanvasHooks* pView = GetView();
    const int nResult = pRunner->RunTabDialog(pView ? pView->GetCanvasWnd() : nullptr, nStyle, edited);
    // Any answer other than IDOK drops the clones, along with a style the dialog may have changed
    // in nStyle.
    if (nResult != IDOK) {
        DeleteTabs(edited);
        return;
    }
    // One undoable step on a page; a shape on no page takes the copies directly.
    auto* pModel = dynamic_cast<CFODataModel*>(GetModel());
    auto* pAction = new TabListChangeAction(pModel, this, edited, nStyle);
    // The action has cloned the list by now, so these copies are no longer needed on any of the
    // paths below.
    DeleteTabs(edited);
    // With no model there is no history to keep the action, so it is run once and deleted together
    // with the undo copy it made.
    if (!pModel) {
        pAction->Execute();
        delete pAction;
    } else if (!pModel->GetHistory().DoAction(pAction)) {
        // When DoAction reports failure, the action is still owned here and must be freed.
        delete pAction;
    }
}

void CFOTabShape::TakeTabs(const CObList& tabs, int nStyle, int nSelected, double dValue)
{
    // The list passed in must not be this shape's own, since its tabs are deleted before the
    // cloning starts.
    RemoveAllTabs();
    CloneTabs(tabs, m_tabs);
    m_nStyle = nStyle;
    UpdateTabFonts();
    // Not checked against the number of tabs. An index that matches no tab simply draws none as
    // selected.
    m_nSelected = nSelected;
    // Value and index are passed separately, so undo can bring back a value that differed from the
    // selected index.
    SetValue(&dValue);
    // The new clones have empty rectangles, so clicks find no tab until the repaint asked for here
    // has drawn them.
    Invalidate();
}
