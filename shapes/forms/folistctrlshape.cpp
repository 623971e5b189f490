// The list control and its rows; the registration of the form controls.
#include "forms/folistctrlshape.h"

#include "archive.h"
#include "dc.h"
#include "forms/foformcontrols.h"
#include "forms/fobarshapes.h"
#include "forms/foformedits.h"
#include "forms/fopanelshapes.h"
#include "forms/fopressshapes.h"
#include "forms/fotabshape.h"
#include "gdiicon.h"
#include "geom/fogeom.h"
#include "geometry/foarea.h"
#include "geometry/founits.h"
#include "page/fofactory.h"
#include "ports/folistportshape.h"
#include "property/fopropids.h"
#include "resource.h"
#include "support/foglobals.h"
#include "geometry/foclamped.h"

#include <algorithm>

// VERSIONABLE_SCHEMA lets a record with another schema number reach Serialize instead of failing
// at the class check.
IMPLEMENT_SERIAL(CFOListItem, CObject, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CFOListCtrlShape, CFODrawPortsShape, 1 | VERSIONABLE_SCHEMA)

namespace {

// The tallest row drawn, in drawing units.
constexpr int kMaxRowHeight = 65535;

// The smallest stored row: a class reference, an empty child list, key, empty text and four ints.
constexpr ULONGLONG kMinRowBytes = 2 + 1 + 4 + 1 + 4 * 4;

// An id of 0 means no icon, and an icon that cannot be loaded is left out without an error. The
// pictures are registered before the lookup, so a caller needs no set-up of its own.
void DrawResourceIcon(CDC* pDC, UINT nId, int x, int y, int nSize)
{
    if (nId == 0)
        return;
    FORegisterFormPictures();
    if (HICON hIcon = AfxLoadIcon(nId))
        DrawIconEx(pDC, x, y, hIcon, nSize, nSize);
}

// Plain functions, since the factory is given a function pointer for each type; each call makes a
// new shape.
CFODrawShape* NewCheck() { return new CFOCheckShape; }
CFODrawShape* NewLabel() { return new CFOLabelShape; }
CFODrawShape* NewRadio() { return new CFORadioShape; }
CFODrawShape* NewCombo() { return new CFOComboBoxShape; }
CFODrawShape* NewTabbedCombo() { return new CFOTabbedComboShape; }
CFODrawShape* NewListBox() { return new CFOListBoxShape; }
CFODrawShape* NewButton() { return new CFOButtonShape; }
CFODrawShape* NewMenuButton() { return new CFOMenuButtonShape; }
CFODrawShape* NewBitmapButton() { return new CFOBitmapButtonShape; }
CFODrawShape* NewListCtrl() { return new CFOListCtrlShape; }

}  // namespace

// Ties each class's kTypeId to its creator, then lets the other form families register theirs. A
// new control in this group needs both a creator above and a line here.
void FORegisterFormControls()
{
    FORegisterShapeCreator(CFOCheckShape::kTypeId, &NewCheck);
    FORegisterShapeCreator(CFOLabelShape::kTypeId, &NewLabel);
    FORegisterShapeCreator(CFORadioShape::kTypeId, &NewRadio);
    FORegisterShapeCreator(CFOComboBoxShape::kTypeId, &NewCombo);
    FORegisterShapeCreator(CFOTabbedComboShape::kTypeId, &NewTabbedCombo);
    FORegisterShapeCreator(CFOListBoxShape::kTypeId, &NewListBox);
    FORegisterShapeCreator(CFOButtonShape::kTypeId, &NewButton);
    FORegisterShapeCreator(CFOMenuButtonShape::kTypeId, &NewMenuButton);
    FORegisterShapeCreator(CFOBitmapButtonShape::kTypeId, &NewBitmapButton);
    FORegisterShapeCreator(CFOListCtrlShape::kTypeId, &NewListCtrl);
    FORegisterFormEdits();
    FORegisterFormBars();
    FORegisterFormPressShapes();
    FORegisterFormTabShape();
    FORegisterFormPanels();
}

// ---- Row

CFOListItem::CFOListItem(const CFOListItem& other) : CObject() { *this = other; }

// A deep copy: the children are cloned, so the two rows share nothing. m_rcItem is left out
// because it tells where a row was last drawn, and DrawList sets it anew.
CFOListItem& CFOListItem::operator=(const CFOListItem& other)
{
    // Without this test DeleteChildren would empty the very list that is about to be copied.
    if (this == &other)
        return *this;
    m_bSelected = other.m_bSelected;
    m_nKey = other.m_nKey;
    m_strText = other.m_strText;
    m_crText = other.m_crText;
    m_crBack = other.m_crBack;
    m_nIconID = other.m_nIconID;
    m_nIconSize = other.m_nIconSize;
    m_bSeparator = other.m_bSeparator;
    m_nAlign = other.m_nAlign;
    DeleteChildren();
    for (POSITION pos = other.m_listChildren.GetHeadPosition(); pos;)
        if (auto* pChild = dynamic_cast<CFOListItem*>(other.m_listChildren.GetNext(pos)))
            m_listChildren.AddTail(pChild->Clone());
    return *this;
}

CFOListItem::~CFOListItem() { DeleteChildren(); }

// The list holds bare pointers, so the rows are deleted first and the entries dropped afterwards.
// GetNext moves pos on before the delete.
void CFOListItem::DeleteChildren()
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
        delete m_listChildren.GetNext(pos);
    m_listChildren.RemoveAll();
}

// The children come first, then the row's own fields; the reading order must match the writing
// order. The colours and the selection are not stored.
void CFOListItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(m_listChildren.GetCount()));
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos;)
            ar.WriteObject(m_listChildren.GetNext(pos));
        ar << static_cast<LONG>(m_nKey) << m_strText << static_cast<LONG>(m_nAlign) << static_cast<LONG>(m_nIconID)
           << static_cast<LONG>(m_nIconSize) << static_cast<LONG>(m_bSeparator);
        return;
    }
    // Loading replaces the children the row had instead of adding to them.
    DeleteChildren();
    const ULONGLONG nChildren = ar.ReadCount();
    // A stored row takes at least 2 + 1 + 4 + 1 + 16 = 24 bytes, so a count of 1000 calls for
    // 24000 bytes. The check stands before the loop, so that the count alone does not drive it.
    ar.CheckRemaining(nChildren, kMinRowBytes);
    for (ULONGLONG i = 0; i < nChildren; ++i)
        m_listChildren.AddTail(ar.ReadOwnedObject(RUNTIME_CLASS(CFOListItem)));
    // Read through LONG locals, the same type the storing side casts to.
    LONG nKey = 0, nAlign = 0, nIcon = 0, nSize = 0, nSeparator = 0;
    ar >> nKey >> m_strText >> nAlign >> nIcon >> nSize >> nSeparator;
    m_nKey = nKey;
    m_nAlign = nAlign;
    m_nIconID = nIcon;
    m_nIconSize = nSize;
    m_bSeparator = nSeparator;
    m_bSelected = 0;
}

// Gives 0 without a device context, so text then counts as fitting any width from 0 up.
int CFOListItem::GetTextWidth(CDC* pDC, const CString& strText)
{
    SIZE sz{0, 0};
    if (pDC)
        pDC->GetTextExtentPoint32(strText, strText.GetLength(), &sz);
    return sz.cx;
}

// Cuts one character at a time from the end until the rest plus three dots fits: "Customer" is
// tried as "Custome...", then "Custom..." and so on. A width of -1 means no limit. If even the
// dots alone are too wide, they are used all the same.
void CFOListItem::FitTextWithEllipsis(CDC* pDC, CString& strText, int nWidth)
{
    if (nWidth == -1 || GetTextWidth(pDC, strText) <= nWidth)
        return;
    for (int k = strText.GetLength() - 1; k >= 0; --k) {
        const CString strCandidate = strText.Left(k) + u"...";
        if (GetTextWidth(pDC, strCandidate) <= nWidth) {
            strText = strCandidate;
            return;
        }
    }
    strText = u"...";
}

// The text starts 10 units after the icon's space. With rect.left 100 and an icon of size 16, the
// icon is at 102, x becomes 119 and the text starts at 129; without an icon it starts at 110.
void CFOListItem::DrawIconAndText(CDC* pDC, const CRect& rect, COLORREF crText)
{
    int x = rect.left;
    if (m_nIconID != 0) {
        DrawResourceIcon(pDC, static_cast<UINT>(m_nIconID), x + 2, FOMidClamped(rect.top, rect.bottom) - m_nIconSize / 2,
                         m_nIconSize);
        x += m_nIconSize + 3;
    }
    UINT nAlign = 0;
    switch (m_nAlign) {
    case 0:
        nAlign = DT_LEFT;
        break;
    case 1:
        nAlign = DT_CENTER;
        break;
    case 2:
        nAlign = DT_RIGHT;
        break;
    // With any other alignment value the icon is drawn but no text.
    default:
        return;
    }
    // The right edge comes from m_rcItem, not from rect: DrawSelected passes a rectangle 2 units
    // narrower, and the text must not shift or shorten when a row is selected.
    CRect rcText(x + 10, rect.top, m_rcItem.right - 2, rect.bottom);
    // A local copy is shortened, so the row keeps its full text for editing and storing.
    CString strText = m_strText;
    FitTextWithEllipsis(pDC, strText, rcText.Width());
    const COLORREF crOld = pDC->SetTextColor(crText);
    pDC->DrawText(strText, &rcText, DT_VCENTER | DT_SINGLELINE | nAlign);
    pDC->SetTextColor(crOld);
}

void CFOListItem::DrawNormal(CDC* pDC, BOOL)
{
    pDC->FillSolidRect(&m_rcItem, m_crBack);
    DrawIconAndText(pDC, m_rcItem, m_crText);
}

// A row being edited gets just a black frame, with no fill or text. Otherwise the highlight stops
// 2 units short of the right edge, where the background filled by DrawList still shows.
void CFOListItem::DrawSelected(CDC* pDC, BOOL bEditing)
{
    if (bEditing) {
        pDC->Draw3dRect(&m_rcItem, 0, 0);
        return;
    }
    const CRect rc(m_rcItem.left, m_rcItem.top, m_rcItem.right - 2, m_rcItem.bottom);
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_HIGHLIGHT));
    DrawIconAndText(pDC, rc, 0xFFFFFF);
}

// A separator is tested first, so it looks the same whether selected or not. The rectangle and
// colours must have been set by DrawList beforehand.
void CFOListItem::Draw(CDC* pDC, BOOL bEditing)
{
    if (!pDC)
        return;
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    if (m_bSeparator) {
        pDC->FillSolidRect(&m_rcItem, m_crBack);
        // A COLORREF holds blue in its high colour byte, so 0xFF0000 is a blue line.
        CPen pen(PS_SOLID, 2, 0xFF0000);
        CPen* pOld = pDC->SelectObject(&pen);
        const int y = FOMidClamped(m_rcItem.top, m_rcItem.bottom);
        pDC->MoveTo(m_rcItem.left, y);
        pDC->LineTo(m_rcItem.right, y);
        // The pen must be out of the device context before its destructor deletes it at the end of
        // this block.
        if (pOld)
            pDC->SelectObject(pOld);
    } else if (m_bSelected) {
        DrawSelected(pDC, bEditing);
    } else {
        DrawNormal(pDC, bEditing);
    }
    pDC->SetBkMode(nOldMode);
}

// ---- List control

CFOListCtrlShape::CFOListCtrlShape()
{
    SetShapeType(kTypeId);
    SetBoundedTextBox(1);
    SetWithBrush(1);
    SetWithFont(1);
    ReleaseBrushObject();
    // DrawList fills the rows with this light grey and the header with the black pattern colour
    // set below.
    SetPropColor(P_ID_BK_COLOR, 0xF2F2F2);
    ReleaseBrushObject();
    SetPropColor(P_ID_PATTERNCOLOR, 0);
}

// The assignment does the real work: it replaces any ports the base constructor brought along and
// clones the rows, so a copied and an assigned list end up alike.
CFOListCtrlShape::CFOListCtrlShape(const CFOListCtrlShape& other) : CFODrawPortsShape(other)
{
    m_nIconID = 0;
    *this = other;
}

CFOListCtrlShape& CFOListCtrlShape::operator=(const CFOListCtrlShape& other)
{
    // Assigning a list to itself would otherwise delete its ports and rows before they are copied.
    if (this == &other)
        return *this;
    // Goes straight to CFODrawShape, past the ports class; the ports are copied by hand below.
    CFODrawShape::operator=(other);
    RemoveAllPorts();
    for (int i = 0; i < other.GetPortCount(); ++i)
        if (CFODrawShape* pPort = other.PortFromNumber(i))
            AddPort(pPort->Copy());
    m_nRowHeight = other.m_nRowHeight;
    m_nTopIndex = other.m_nTopIndex;
    m_nIconID = other.m_nIconID;
    m_nIconSize = other.m_nIconSize;
    m_bGridLines = other.m_bGridLines;
    // Not copied from the other list, whose pointer refers to one of its own rows.
    m_pCurItem = nullptr;
    DeleteItems();
    for (POSITION pos = other.m_listItems.GetHeadPosition(); pos;)
        m_listItems.AddTail(static_cast<CFOListItem*>(other.m_listItems.GetNext(pos))->Clone());
    return *this;
}

CFOListCtrlShape::~CFOListCtrlShape() { DeleteItems(); }

// m_pCurItem points into the list, so it has to be cleared together with the rows.
void CFOListCtrlShape::DeleteItems()
{
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;)
        delete m_listItems.GetNext(pos);
    m_listItems.RemoveAll();
    m_pCurItem = nullptr;
}

// The index counts from 0 and covers rows scrolled out of view as well. An index outside the list
// gives null. Each call walks the list.
CFOListItem* CFOListCtrlShape::GetItemAt(int nIndex) const
{
    POSITION pos = m_listItems.FindIndex(nIndex);
    return pos ? static_cast<CFOListItem*>(m_listItems.GetAt(pos)) : nullptr;
}

// The ports shape's record comes first, then the row count, the rows and five settings.
void CFOListCtrlShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<ULONGLONG>(m_listItems.GetCount()));
        for (POSITION pos = m_listItems.GetHeadPosition(); pos;)
            ar.WriteObject(m_listItems.GetNext(pos));
        ar << static_cast<LONG>(m_nRowHeight) << static_cast<LONG>(m_nTopIndex) << static_cast<LONG>(m_nIconID)
           << static_cast<LONG>(m_nIconSize) << static_cast<LONG>(m_bGridLines);
        return;
    }
    // A record below format 13 is taken to end with the base part: nothing more is read, and the
    // rows and settings stay as they were.
    if (GetStoredFormat() < 13)
        return;
    DeleteItems();
    const ULONGLONG nRows = ar.ReadCount();
    ar.CheckRemaining(nRows, kMinRowBytes);
    for (ULONGLONG i = 0; i < nRows; ++i) {
        auto* pItem = static_cast<CFOListItem*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFOListItem)));
        // An empty reference is skipped, so the list may end up with fewer rows than the stored
        // count.
        if (pItem) {
            pItem->m_bSelected = 0;
            m_listItems.AddTail(pItem);
        }
    }
    // The values are taken as stored. GetRowHeight limits the height each time it is used, so no
    // check is needed here.
    LONG nHeight = 0, nTop = 0, nIcon = 0, nSize = 0, nGrid = 0;
    ar >> nHeight >> nTop >> nIcon >> nSize >> nGrid;
    m_nRowHeight = nHeight;
    m_nTopIndex = nTop;
    m_nIconID = nIcon;
    m_nIconSize = nSize;
    m_bGridLines = nGrid;
}

// The corners go in as given, before the base creation runs. A rectangle with swapped sides is not
// turned round here; the layout and drawing code normalise it when they use the bounds.
void CFOListCtrlShape::Create(const CRect& rect, const CString& strCaption)
{
    SetPointCount(4);
    m_points[0] = POINT{rect.left, rect.top};
    m_points[1] = POINT{rect.right, rect.top};
    m_points[2] = POINT{rect.right, rect.bottom};
    m_points[3] = POINT{rect.left, rect.bottom};
    m_basePoints = m_points;
    CFODrawPortsShape::Create(rect, strCaption);
}

// Takes the first line off strText and returns where its break was, or -1 if there was none and
// strText is now empty. For "ab", CR, LF, "cd" the line is "ab", the rest "cd" and the result 2.
int CFOListCtrlShape::SplitFirstLine(CString& strText, CString& strLine)
{
    const int n = strText.GetLength();
    int i = 0;
    while (i < n && strText[i] != u'\r' && strText[i] != u'\n')
        ++i;
    if (i == n) {
        strLine = strText;
        strText.Empty();
        return -1;
    }
    strLine = strText.Left(i);
    const int nBreak = i;
    // CR followed by LF counts as one break; otherwise the LF would yield an extra empty line.
    if (strText[i] == u'\r' && i + 1 < n && strText[i + 1] == u'\n')
        ++i;
    strText = strText.Mid(i + 1);
    return nBreak;
}

// Each line becomes a row without ports, keyed from 100 up. The lines "A", an empty one and "B"
// give keys 100, 101 and 102, and a break at the very end adds no row. Rows already present stay,
// and the numbering starts at 100 in each call. Without a rectangle the shape is not created anew.
void CFOListCtrlShape::CreateWithItems(const CString& strItems, LPCRECT lpRect, CString strCaption)
{
    if (lpRect)
        Create(CRect(*lpRect), strCaption);
    CString strRest = strItems;
    int nKey = 100;
    while (!strRest.IsEmpty()) {
        CString strLine;
        SplitFirstLine(strRest, strLine);
        AddItem(nKey++, FALSE, FALSE, strLine);
    }
}

// Makes a port that is not yet in the shape. m_nItemEnd is 1 for the left end and 0 for the right,
// the same values FindRowPort takes as its side. The top-left start position is provisional, as
// LayoutRows places the port.
CFOListPortShape* CFOListCtrlShape::NewListPort(int nKey, BOOL bLeft)
{
    auto* pPort = new CFOListPortShape;
    const CRect rc = GetBoundRect();
    pPort->Init(rc.left, rc.top, this);
    pPort->m_nItemKey = nKey;
    pPort->m_nItemEnd = bLeft ? 1 : 0;
    if (!pPort->SetPropInt(P_ID_PORTTYPE, 1))
        pPort->SetStyle(1);
    return pPort;
}

// The key, the end and the edge flags must be set before this call, because the layout finds the
// port by them.
CFOListPortShape* CFOListCtrlShape::AdoptListPort(CFOListPortShape* pPort)
{
    // Adding rebuilds the bounds, which lays the port out.
    AddPort(pPort);
    pPort->SetOwner(this);
    return pPort;
}

CFOListPortShape* CFOListCtrlShape::CreateRowPort(int nKey, BOOL bLeft) { return AdoptListPort(NewListPort(nKey, bLeft)); }

// An edge port belongs to the list's top or bottom edge, not to a row. LayoutRows places it by
// dRatioX along the width: on a list from x = 100 to 300, a ratio of 0.25 puts it at 150. The
// flags and the ratio are set before adoption, so that the first layout already uses them.
CFOListPortShape* CFOListCtrlShape::CreateEdgePort(int nKey, BOOL bTop, double dRatioX)
{
    CFOListPortShape* pPort = NewListPort(nKey, bTop);
    pPort->m_bTopEdge = bTop ? TRUE : FALSE;
    pPort->m_bBottomEdge = bTop ? FALSE : TRUE;
    pPort->SetPortRatio(dRatioX, 1.0);
    return AdoptListPort(pPort);
}

// nSide is 1 for the left end and 0 for the right. Ports of other classes fail the cast and are
// passed over.
CFOListPortShape* CFOListCtrlShape::FindRowPort(int nKey, int nSide)
{
    // Edge ports are no row's end, whatever their item end says.
    for (int i = 0; i < GetPortCount(); ++i) {
        auto* pPort = dynamic_cast<CFOListPortShape*>(PortFromNumber(i));
        if (pPort && pPort->m_nItemKey == nKey && pPort->m_nItemEnd == nSide && !pPort->m_bTopEdge &&
            !pPort->m_bBottomEdge)
            return pPort;
    }
    return nullptr;
}

// A key stands for one edge port, whichever edge it sits on. The two GetOrCreate methods below
// return a port found here as it is, with its edge and ratio unchanged.
CFOListPortShape* CFOListCtrlShape::FindEdgePort(int nKey)
{
    for (int i = 0; i < GetPortCount(); ++i) {
        auto* pPort = dynamic_cast<CFOListPortShape*>(PortFromNumber(i));
        if (pPort && pPort->m_nItemKey == nKey && (pPort->m_bTopEdge || pPort->m_bBottomEdge))
            return pPort;
    }
    return nullptr;
}

CFOListPortShape* CFOListCtrlShape::MakeEdgePort(int nKey, BOOL bTop, double dRatioX)
{
    return CreateEdgePort(nKey, bTop, dRatioX);
}

CFOListPortShape* CFOListCtrlShape::GetOrCreateTopPort(int nKey, double dRatioX)
{
    if (CFOListPortShape* pPort = FindEdgePort(nKey))
        return pPort;
    return MakeEdgePort(nKey, TRUE, dRatioX);
}

CFOListPortShape* CFOListCtrlShape::GetOrCreateBottomPort(int nKey, double dRatioX)
{
    if (CFOListPortShape* pPort = FindEdgePort(nKey))
        return pPort;
    return MakeEdgePort(nKey, FALSE, dRatioX);
}

// The list owns the row from here on. The row is appended and keyed before its ports are made,
// because adding a port runs the layout, which matches ports to rows by key. The result is the
// right port, or null without one, even if a left port was made. Keys are not checked for
// duplicates.
CFOListPortShape* CFOListCtrlShape::AddItemObject(CFOListItem* pItem, int nKey, BOOL bLeftPort, BOOL bRightPort)
{
    if (!pItem)
        return nullptr;
    m_listItems.AddTail(pItem);
    pItem->m_nKey = nKey;
    if (bLeftPort)
        CreateRowPort(nKey, TRUE);
    return bRightPort ? CreateRowPort(nKey, FALSE) : nullptr;
}

// The returned row still belongs to the list, so the caller may change it but must not delete it.
CFOListItem* CFOListCtrlShape::AddItem(int nKey, BOOL bLeftPort, BOOL bRightPort, const CString& strText)
{
    auto* pItem = new CFOListItem;
    pItem->m_strText = strText;
    AddItemObject(pItem, nKey, bLeftPort, bRightPort);
    return pItem;
}

// An ordinary row with empty text and the flag set: it has a key and takes up a full slot.
CFOListItem* CFOListCtrlShape::AddSeparator(int nKey)
{
    CFOListItem* pItem = AddItem(nKey, FALSE, FALSE, CString());
    pItem->m_bSeparator = 1;
    return pItem;
}

void CFOListCtrlShape::TakeOutPort(CFOListPortShape* pPort)
{
    if (pPort)
        RemovePort(pPort);
}

// Searches from the tail, so of several rows with the same key the last one goes. The row's end
// ports go with it, while edge ports with that key stay, since FindRowPort passes them over.
BOOL CFOListCtrlShape::RemoveItem(int nKey)
{
    for (POSITION pos = m_listItems.GetTailPosition(); pos;) {
        // GetPrev moves pos on, so the row's own position is kept for RemoveAt.
        const POSITION at = pos;
        auto* pItem = static_cast<CFOListItem*>(m_listItems.GetPrev(pos));
        if (pItem->m_nKey != nKey)
            continue;
        m_listItems.RemoveAt(at);
        // Cleared before the delete, as GetSelectedItem would otherwise return a deleted row.
        if (m_pCurItem == pItem)
            m_pCurItem = nullptr;
        delete pItem;
        RemoveRowPorts(nKey);
        return TRUE;
    }
    return FALSE;
}

void CFOListCtrlShape::RemoveRowPorts(int nKey)
{
    TakeOutPort(FindRowPort(nKey, 1));
    TakeOutPort(FindRowPort(nKey, 0));
}

// Repeated calls with one key return the same port. There need not be a row with that key, but
// only a row in the list gets its port laid out.
CFOListPortShape* CFOListCtrlShape::GetOrCreateLeftPort(int nKey)
{
    if (CFOListPortShape* pPort = FindRowPort(nKey, 1))
        return pPort;
    return CreateRowPort(nKey, TRUE);
}

CFOListPortShape* CFOListCtrlShape::GetOrCreateRightPort(int nKey)
{
    if (CFOListPortShape* pPort = FindRowPort(nKey, 0))
        return pPort;
    return CreateRowPort(nKey, FALSE);
}

// Searches from the tail like RemoveItem, so among equal keys the last row changes, whereas
// FindItem returns the first. An unknown key changes nothing.
void CFOListCtrlShape::SetItemText(int nKey, const CString& strText)
{
    for (POSITION pos = m_listItems.GetTailPosition(); pos;) {
        auto* pItem = static_cast<CFOListItem*>(m_listItems.GetPrev(pos));
        if (pItem->m_nKey == nKey) {
            pItem->m_strText = strText;
            return;
        }
    }
}

CFOListItem* CFOListCtrlShape::FindItem(int nKey)
{
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;) {
        auto* pItem = static_cast<CFOListItem*>(m_listItems.GetNext(pos));
        if (pItem->m_nKey == nKey)
            return pItem;
    }
    return nullptr;
}

// All ports go, edge ports included.
void CFOListCtrlShape::RemoveAllItems()
{
    DeleteItems();
    RemoveAllPorts();
}

// Tests against the rectangles left by the last drawing, so a list not drawn yet has nothing
// reliable to hit. The sides are trimmed: a row from x = 0 to 200 is hit from 10 to 197, as
// PtInRect leaves out the right edge. A hit makes its row the only selected one.
CFOListItem* CFOListCtrlShape::HitTestItem(CPoint pt)
{
    CFOListItem* pHit = nullptr;
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;) {
        auto* pItem = static_cast<CFOListItem*>(m_listItems.GetNext(pos));
        const CRect& r = pItem->m_rcItem;
        if (CRect(r.left + 10, r.top, r.right - 2, r.bottom).PtInRect(pt))
            pHit = pItem;
    }
    if (!pHit) {
        // A miss forgets the current row but leaves the m_bSelected flags alone, so
        // GetSelectedItem can still find the flagged row.
        m_pCurItem = nullptr;
        return nullptr;
    }
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;)
        static_cast<CFOListItem*>(m_listItems.GetNext(pos))->m_bSelected = 0;
    pHit->m_bSelected = 1;
    m_pCurItem = pHit;
    return pHit;
}

// The current row comes first. Without one, the flags decide, and only if exactly one row is
// flagged: none or several give null.
CFOListItem* CFOListCtrlShape::GetSelectedItem()
{
    if (m_pCurItem)
        return m_pCurItem;
    CFOListItem* pFound = nullptr;
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;) {
        auto* pItem = static_cast<CFOListItem*>(m_listItems.GetNext(pos));
        if (pItem->m_bSelected == 1) {
            if (pFound)
                return nullptr;
            pFound = pItem;
        }
    }
    return pFound;
}

void CFOListCtrlShape::SetSelectedItemText(const CString& strText)
{
    if (CFOListItem* pItem = GetSelectedItem())
        pItem->m_strText = strText;
    // Only the pointer is dropped. The row's flag stays, so the row may still be found as the
    // selected one.
    m_pCurItem = nullptr;
}

// 1 is the up arrow, 2 the down arrow and 0 neither. The areas are those stored by the last
// DrawScrollButtons.
int CFOListCtrlShape::HitTestListArrow(const CPoint& point)
{
    if (HitTestScrollUp(point))
        return 1;
    return HitTestScrollDown(point) ? 2 : 0;
}

BOOL CFOListCtrlShape::HitTestScrollUp(const CPoint& pt) { return m_rcScrollUp.PtInRect(pt); }

BOOL CFOListCtrlShape::HitTestScrollDown(const CPoint& pt) { return m_rcScrollDown.PtInRect(pt); }

int CFOListCtrlShape::GetRowHeight()
{
    // The row height is in points, whatever the page's unit. A stored height past what a page
    // can hold is drawn at the limit, so that the rows and the least size stay in the int range.
    double d = m_nRowHeight;
    if (FOPageModelHooks* pModel = GetModel())
        pModel->ConvertToPixelsX(FO_UNIT_POINT, d, 0);
    // The lower limit of 1 also keeps the divisions by the row height from dividing by zero.
    return static_cast<int>(std::clamp(d, 1.0, static_cast<double>(kMaxRowHeight)));
}

// The header takes one of these slots. A list 200 high with rows of 20 has 10 slots: the header
// and 9 rows.
int CFOListCtrlShape::GetRowSlotCount()
{
    CRect rc = GetBoundRect();
    rc.NormalizeRect();
    return rc.Height() / GetRowHeight();
}

// The layout runs at once, so the ports follow the scrolled rows without waiting for a drawing.
// The index is not limited here; ScrollUp and ScrollDown test it before calling.
void CFOListCtrlShape::SetTopIndex(int nIndex)
{
    if (nIndex == m_nTopIndex)
        return;
    m_nTopIndex = nIndex;
    CRect rc = GetBoundRect();
    rc.NormalizeRect();
    LayoutRows(rc);
}

void CFOListCtrlShape::ScrollDown()
{
    if (m_nTopIndex < GetRowSlotCount())
        SetTopIndex(m_nTopIndex + 1);
}

void CFOListCtrlShape::ScrollUp()
{
    if (m_nTopIndex >= 1)
        SetTopIndex(m_nTopIndex - 1);
}

// Places the ports only; the rows' own rectangles are set by DrawList. Both walk the rows by the
// same rule and must stay in step, or ports would no longer sit beside their rows. For top 0,
// height 100, rows of 20 and m_nTopIndex 1, the first row's ports are hidden at y = 20, the next
// four rows have theirs at 30, 50, 70 and 90, and later ones are hidden at 100.
void CFOListCtrlShape::LayoutRows(const CRect& rect)
{
    CRect n(rect);
    n.NormalizeRect();
    const int h = GetRowHeight();
    const int nSlots = (rect.bottom - rect.top) / h;
    CRect r(n.left, n.top, n.right, n.top + h);
    // The header has used the first slot already.
    int s = 1;
    int j = 0;
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;) {
        const auto* pItem = static_cast<CFOListItem*>(m_listItems.GetNext(pos));
        ++j;
        int y = 0;
        BOOL bVisible = FALSE;
        if (j <= m_nTopIndex) {
            // r has not moved yet while rows are being skipped, so this is the header's lower
            // edge. Hidden ports are still moved, so that they rest at the list's edge.
            y = r.top + h;
        } else if (s < nSlots) {
            r.OffsetRect(0, h);
            y = FOMidClamped(r.top, r.bottom);
            bVisible = TRUE;
            ++s;
        } else {
            y = n.bottom;
        }
        const std::pair<CFOListPortShape*, int> ends[] = {{FindRowPort(pItem->m_nKey, 1), n.left + 4},
                                                          {FindRowPort(pItem->m_nKey, 0), n.right - 4}};
        for (const auto& [pPort, x] : ends) {
            if (!pPort)
                continue;
            // Unchanged visibility is not set again: a layout alone leaves the page clean.
            if ((pPort->IsVisible() ? TRUE : FALSE) != bVisible)
                pPort->SetVisible(&bVisible);
            pPort->MovePortTo(CPoint(x, y));
        }
    }
    // Edge ports do not depend on the rows, so they get their own pass: x by their ratio, y 4
    // units inside their edge.
    for (int i = 0; i < GetPortCount(); ++i) {
        auto* pPort = dynamic_cast<CFOListPortShape*>(PortFromNumber(i));
        if (!pPort || (!pPort->m_bTopEdge && !pPort->m_bBottomEdge))
            continue;
        const int x = FORound(pPort->GetRatioX() * (n.right - n.left) + n.left);
        pPort->MovePortTo(CPoint(x, pPort->m_bTopEdge ? n.top + 4 : n.bottom - 4));
    }
}

// This and the next two call CFODrawShape directly, past the ports class. The ports get their
// places from LayoutRows when BuildOutlineArea works out the new bounds.
void CFOListCtrlShape::Scale(double sx, double sy, double ox, double oy) { CFODrawShape::Scale(sx, sy, ox, oy); }

void CFOListCtrlShape::RotateAround(double dAngle, double cx, double cy)
{
    CFODrawShape::RotateAround(dAngle, cx, cy);
}

void CFOListCtrlShape::OffsetPosition(int dx, int dy) { CFODrawShape::OffsetPosition(dx, dy); }

void CFOListCtrlShape::BuildOutlineArea(CFOArea* pArea)
{
    if (!pArea || m_nPointCount <= 0)
        return;
    // The least size is two row heights each way, which leaves room for the header and one row.
    const int nMin = 2 * GetRowHeight();
    CRect c;
    GetCurrentPointsRect(c);
    c.NormalizeRect();
    if (c.Height() < nMin || c.Width() < nMin) {
        // Grows to the right and downwards with the top-left fixed. With rows of 20, a list 100
        // wide and 30 high becomes 100 by 40. The points become an upright rectangle.
        const CRect rc(c.left, c.top, c.left + std::max<int>(c.Width(), nMin), c.top + std::max<int>(c.Height(), nMin));
        SetPointCount(4);
        m_points[0] = POINT{rc.left, rc.top};
        m_points[1] = POINT{rc.right, rc.top};
        m_points[2] = POINT{rc.right, rc.bottom};
        m_points[3] = POINT{rc.left, rc.bottom};
        pArea->SetPolygon(m_points.data(), m_nPointCount);
        m_rcPosition = pArea->GetBoundRect();
        BakeMatrix();
    } else {
        pArea->SetPolygon(m_points.data(), m_nPointCount);
        m_rcPosition = pArea->GetBoundRect();
    }
    SetRectDirty();
    // Comes last because the ports are placed from the bounds just worked out.
    LayoutRows(m_rcPosition);
}

// Needs an open editor, one selected row and a label that may be edited; without a selected row an
// open editor does not count as editing a row.
BOOL CFOListCtrlShape::IsEditingRow() { return GetInplaceEditor() && GetSelectedItem() && CanEditLabel(); }

void CFOListCtrlShape::OnDraw(CDC* pDC)
{
    if (!pDC || !IsVisible())
        return;
    // Stale bounds are renewed before anything is drawn, since the header, rows and arrows are all
    // placed from them.
    if (m_bBoundsStale) {
        UpdateBounds();
        m_bBoundsStale = 0;
    }
    DrawShadowAndBody(pDC);
    if (IsEditingRow()) {
        const BOOL bOutline = TRUE;
        // Works from the selected row's m_rcItem, which DrawList sets, so it belongs after the
        // body.
        CalcEditRect(pDC, GetSelectedItem()->m_rcItem, GetSelectedItem()->m_strText, &bOutline);
    }
    RestoreDrawDCAlias(pDC);
    OnDrawExtra(pDC);
}

void CFOListCtrlShape::OnDrawFlat(CDC* pDC) { DrawList(pDC); }

void CFOListCtrlShape::OnDraw3d(CDC* pDC) { DrawList(pDC); }

// Besides painting, this sets each row's m_rcItem and, through DrawScrollButtons, the arrow areas.
// The hit tests rely on both.
void CFOListCtrlShape::DrawList(CDC* pDC)
{
    if (!pDC)
        return;
    CRect r = GetBoundRect();
    r.NormalizeRect();
    const int h = GetRowHeight();
    COLORREF crBack = 0xFFFFFF;
    GetPropColor(crBack, P_ID_BK_COLOR);
    pDC->FillSolidRect(&r, crBack);
    const CRect rcHeader(r.left + 1, r.top + 1, r.right - 1, r.top + h);
    COLORREF crPattern = 0;
    GetPropColor(crPattern, P_ID_PATTERNCOLOR);
    pDC->FillSolidRect(&rcHeader, crPattern);
    pDC->Draw3dRect(&rcHeader, 0xFFFFFF, 0);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(GetDrawFont(pDC));
    const COLORREF crOldText = pDC->SetTextColor(0xFFFFFF);
    CRect rcCaption(rcHeader);
    pDC->DrawText(GetCaptionText(), &rcCaption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawResourceIcon(pDC, static_cast<UINT>(m_nIconID), r.left + 3, r.top + 2, m_nIconSize);
    const BOOL bEditing = IsEditingRow();
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    pDC->SetTextColor(crText);
    // Starts on the header's slot and is moved down before each row, so the first visible row lies
    // directly below the header.
    CRect rcRow(r.left + 1, r.top, r.right - 1, r.top + h);
    int s = 1;
    const int nSlots = r.Height() / h;
    int nRow = 0;
    for (POSITION pos = m_listItems.GetHeadPosition(); pos;) {
        auto* pItem = static_cast<CFOListItem*>(m_listItems.GetNext(pos));
        ++nRow;
        if (nRow <= m_nTopIndex || s >= nSlots) {
            // A row out of view is hit no more where it was last drawn.
            pItem->m_rcItem.SetRectEmpty();
            continue;
        }
        rcRow.OffsetRect(0, h);
        pItem->m_rcItem = rcRow;
        // The colours are handed to the row at each drawing, so rows follow the shape's properties
        // and colours set on a row beforehand are overwritten.
        pItem->m_crBack = crBack;
        pItem->m_crText = crText;
        pItem->Draw(pDC, bEditing);
        if (m_bGridLines == 1) {
            // An etched edge: a shadow line over a highlight line.
            pDC->FillSolidRect(rcRow.left, rcRow.bottom - 2, rcRow.Width(), 1, GetSysColor(COLOR_BTNSHADOW));
            pDC->FillSolidRect(rcRow.left, rcRow.bottom - 1, rcRow.Width(), 1, 0xFFFFFF);
        }
        ++s;
    }
    pDC->SetTextColor(crOldText);
    pDC->SetBkMode(nOldMode);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    // The frame is drawn after the rows, so that their fills cannot cover it.
    pDC->Draw3dRect(&r, 0, 0);
    DrawScrollButtons(pDC, rcHeader);
}

// Draws the two stacked buttons at the header's right end and records where the arrows are. With
// the header's right edge at 300, the buttons span x = 282 to 298 before they are trimmed, and the
// arrows 287 to 292.
void CFOListCtrlShape::DrawScrollButtons(CDC* pDC, const CRect& rcHeader)
{
    CRect in(rcHeader);
    in.DeflateRect(1, 1);
    const int nSlots = [this] {
        CRect rc = GetBoundRect();
        rc.NormalizeRect();
        return rc.Height() / GetRowHeight();
    }();
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    CRect up(in.right - 17, in.top, in.right - 1, in.top + in.Height() / 2);
    up.DeflateRect(1, 1);
    pDC->Draw3dRect(&up, 0x474747, 0x474747);
    up.DeflateRect(1, 1);
    // Face colour means there is something to scroll back to, the same condition as in ScrollUp.
    pDC->FillSolidRect(&up, m_nTopIndex > 0 ? crFace : crShadow);
    CRect down(in.right - 17, in.top + in.Height() / 2, in.right - 1, in.bottom);
    down.DeflateRect(1, 1);
    pDC->Draw3dRect(&down, 0x474747, 0x474747);
    down.DeflateRect(1, 1);
    // Matches the test in ScrollDown, so the button turns dark once that method no longer moves
    // the list.
    pDC->FillSolidRect(&down, m_nTopIndex <= nSlots - 1 ? crFace : crShadow);
    const CRect& H = rcHeader;
    // The first point is repeated at the end to close the triangle.
    const POINT upArrow[4] = {
        {H.right - 10, H.top + 3}, {H.right - 13, H.top + 8}, {H.right - 8, H.top + 8}, {H.right - 10, H.top + 3}};
    const POINT downArrow[4] = {{H.right - 10, H.bottom - 4},
                                {H.right - 13, H.bottom - 9},
                                {H.right - 8, H.bottom - 9},
                                {H.right - 10, H.bottom - 4}};
    CGdiObject* pOldBrush = pDC->SelectStockObject(BLACK_BRUSH);
    pDC->Polygon(upArrow, 4);
    pDC->Polygon(downArrow, 4);
    if (pOldBrush)
        pDC->SelectObject(pOldBrush);
    // The areas that react are the 5 by 5 boxes around the arrows, not the whole buttons. They
    // must change together with the arrow points above.
    m_rcScrollUp = CRect(H.right - 13, H.top + 3, H.right - 8, H.top + 8);
    m_rcScrollDown = CRect(H.right - 13, H.bottom - 9, H.right - 8, H.bottom - 4);
}

// With a row selected and editing allowed, the row's raw text is given; otherwise the caption with
// its data fields filled in.
CString CFOListCtrlShape::GetDrawText()
{
    if (CFOListItem* pItem = GetSelectedItem(); pItem && CanEditLabel())
        return pItem->m_strText;
    return SubstituteDataFields(GetCaptionText());
}

// The edit control is aligned like the row: m_nAlign 1 adds the centre bit and 2 the right bit,
// while 0 or no selected row leaves the base style.
DWORD CFOListCtrlShape::GetEditCtrlStyle()
{
    DWORD dwStyle = 0x44000040;
    if (CFOListItem* pItem = GetSelectedItem()) {
        if (pItem->m_nAlign == 1)
            dwStyle |= 0x1;
        else if (pItem->m_nAlign == 2)
            dwStyle |= 0x2;
    }
    return dwStyle;
}

// The row's values are 0 left, 1 centre and 2 right, as in DrawIconAndText. The shape's own
// alignment applies only when no row is selected.
int CFOListCtrlShape::GetTextHorzAlign()
{
    if (CFOListItem* pItem = GetSelectedItem())
        return pItem->m_nAlign;
    return GetPropTextHorzAlign();
}
