// Making a composite from a rectangle, a resource or a composite file; its label children;
// its states, style commands and the push-button and toggle behaviour.
#include "shape/focompositeshape.h"

#include "archive.h"
#include "exception.h"
#include "file.h"
#include "page/fodatamodel.h"
#include "page/fofactory.h"
#include "page/focomplist.h"
#include "page/foportlinks.h"
#include "page/foshapestrings.h"
#include "numtext.h"
#include "programfolders.h"
#include "property/fopropids.h"
#include "support/foglobals.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Both FOIsStaticTextShape and AddTextChild use this name, so a label made here is also recognised
// as one.
const char kStaticShapeClass[] = "CFOStaticShape";

// The bytes of a named definition: the Qt resource first, then the program's folder.
bool CompStateReadResource(const CString& strType, UINT nId, std::vector<BYTE>& bytes)
{
    // The type becomes a folder name in both paths below, so an empty type, or one holding a
    // separator or "..", is refused before a path is built.
    if (strType.IsEmpty() || strType.Find(u'/') >= 0 || strType.Find(u'\\') >= 0 || strType.Find(u"..") >= 0)
        return false;
    CString strName;
    // The low 16 bits of the id alone form the name: id 65537 (0x10001) reads the entry named "1".
    strName.Format(u"%u", nId & 0xFFFFu);
    CString strFolder = GetModuleFolder();
    if (!strFolder.IsEmpty() && strFolder.Right(1) != u"/")
        strFolder += u"/";
    const CString paths[2] = {CString(u":/") + strType + u"/" + strName, strFolder + strType + u"/" + strName};
    for (const CString& strPath : paths) {
        // Without a program folder the second path would be relative and depend on the current
        // directory, so it is passed over.
        if (strPath.Left(2) != u":/" && strFolder.IsEmpty())
            continue;
        QFile file(QString::fromStdString(strPath.ToUtf8()));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        bytes.assign(data.begin(), data.end());
        // An entry that opens but is empty still counts as found, with no bytes; the second path
        // is tried when the first does not open, not when it is empty.
        return true;
    }
    return false;
}

// A colour written as RRGGBB; the components that do not read are 0.
COLORREF CompStateColour(const CString& strValue)
{
    unsigned int r = 0, g = 0, b = 0;
    // Reading stops at the first pair that fails, so later pairs stay 0 as well: "FFZZ10" gives
    // 255, 0, 0, and "FF80" gives 255, 128, 0.
    std::sscanf(strValue.ToUtf8().c_str(), "%02X%02X%02X", &r, &g, &b);
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

int CompStateNumber(const CString& strValue)
{
    // The fraction is cut towards zero, so 2.9 becomes 2 and -2.9 becomes -2. NaN becomes 0, and
    // other values are clamped to the int range first, because casting a double outside that range
    // is undefined.
    const double d = std::trunc(StringToDouble(strValue));
    if (d != d)
        return 0;
    return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

BOOL CompStateBool(CFODrawShape* pShape, int nPropId, BOOL bDefault)
{
    // The default is loaded first and the getter's result is not tested, so the default stands
    // whenever GetPropBool leaves b untouched.
    BOOL b = bDefault;
    pShape->GetPropBool(b, nPropId);
    return b;
}

}  // namespace

BOOL FOIsStaticTextShape(CFODrawShape* pShape)
{
    if (!pShape)
        return FALSE;
    // A label is known by its class name, or by shape type 2 on a typed shape. Type 2 is also what
    // AddTextChild falls back to, so its substitute passes this test too.
    return FOIsKindOfClassName(pShape, kStaticShapeClass) ||
           (pShape->GetShapeType() == 2 && dynamic_cast<CFOTypedShape*>(pShape) != nullptr);
}

// --- Creation

void CFOCompositeShape::Create(const CRect& rect, const CString& strCaption)
{
    // The corners run top-left, top-right, bottom-right, bottom-left; GetPointCount users and the
    // base Create that follows find a four-point outline already in place.
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCorners = 4;
    SetPoints(corners, &nCorners);
    CFODrawPortsShape::Create(rect, strCaption);
    if (!m_pChildren->IsEmpty())
        GetPointsBoundRect();
    SetCaption(strCaption);
    SetPosition(rect);
}

void CFOCompositeShape::CreateFromResource(UINT nResId, const CRect& rect, const CString& strCaption)
{
    Create(rect, strCaption);
    CreateChildrenFromResource(nResId, CString(u"CompsRes"), FALSE);
    SetCaption(strCaption);
    // Loading recalculates the frame from the children, so the wanted rectangle has to be set
    // again afterwards. The loaded drawing is fitted to rect here, while CreateFromResourceRect
    // keeps its size.
    SetPosition(rect);
}

void CFOCompositeShape::CreateFromResourceRect(UINT nResId, const CRect& rect, const CString& strCaption)
{
    Create(rect, strCaption);
    CreateChildrenFromResource(nResId, CString(u"CompsRes"), FALSE);
    SetCaption(strCaption);
    // The size that came out of loading is kept and only the top-left corner goes to rect: bounds
    // (10,10)-(60,40) with rect starting at (100,200) end as (100,200)-(150,230).
    CRect rc = GetBoundRect();
    rc.OffsetRect(rect.left - rc.left, rect.top - rc.top);
    SetPosition(rc);
}

void CFOCompositeShape::CreateFromFile(const CString& strFileName, const CRect& rect, const CString& strCaption)
{
    Create(rect, strCaption);
    LoadChildrenFromFile(strFileName, FALSE);
    SetCaption(strCaption);
    // This variant keeps the loaded size and moves the top-left corner, like
    // CreateFromResourceRect; the size of rect is not used after loading. CreateFromFileRect is
    // the one that fits the drawing to rect.
    CRect rc = GetBoundRect();
    rc.OffsetRect(rect.left - rc.left, rect.top - rc.top);
    SetPosition(rc);
}

void CFOCompositeShape::CreateFromFileRect(const CString& strFileName, const CRect& rect, const CString& strCaption)
{
    Create(rect, strCaption);
    LoadChildrenFromFile(strFileName, FALSE);
    SetCaption(strCaption);
    // The whole rectangle is applied after the load, so the loaded children take its size as well
    // as its place.
    SetPosition(rect);
}

BOOL CFOCompositeShape::CreateChildrenFromResource(UINT nResId, const CString& strResType, BOOL bKeep)
{
    std::vector<BYTE> bytes;
    // The bytes are fetched before anything is removed, so a definition that cannot be found
    // returns FALSE with the present children and ports intact.
    if (!CompStateReadResource(strResType, nResId, bytes))
        return FALSE;
    if (!bKeep) {
        RemoveAllChildren();
        RemoveAllPorts();
    }
    // The vector is declared before the file and the archive that read from it, so it outlives
    // both; it must not be resized while they are in use.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    SerializeChildren(ar);
    ar.Close();
    // Ports arrive mixed in with the children and have to be sorted out before the shape is used;
    // the first state is chosen once the content is complete.
    SeparatePortChildren();
    SetInitialState();
    return TRUE;
}

BOOL CFOCompositeShape::LoadChildrenFromFile(const CString& strFileName, BOOL bKeep)
{
    if (!ReadDefinitionFile(strFileName, bKeep))
        return FALSE;
    SeparatePortChildren();
    SetInitialState();
    return TRUE;
}

BOOL CFOCompositeShape::ImportChildrenFromFile(const CString& strFileName, BOOL bKeep)
{
    // Unlike LoadChildrenFromFile this stops after reading: ports stay among the children, the
    // frame is not recalculated and no first state is chosen.
    return ReadDefinitionFile(strFileName, bKeep);
}

void CFOCompositeShape::SeparatePortChildren()
{
    // The ports are collected first because removing an entry during the walk would pull the list
    // position from under the loop.
    std::vector<CFODrawShape*> ports;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (FOAsPort(pos->pShape))
            ports.push_back(pos->pShape);
    for (CFODrawShape* pPort : ports) {
        // This reference keeps the port alive between leaving the child list and being held by the
        // port list. The parent is cleared before AddPort, which sets a new one; the other order
        // would wipe it out.
        pPort->AddRef();
        m_pChildren->RemoveAt(m_pChildren->Find(pPort));
        pPort->SetParentShape(nullptr);
        AddPort(pPort);
        pPort->Release();
    }
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            pos->pShape->SetParentShape(this);
    // The frame is worked out last, when the children no longer include the ports.
    RecalcFrameFromChildren();
}

CFODrawShape* CFOCompositeShape::AddTextChild(const CString& strName, const CString& strCaption, const CRect& rect)
{
    CRect rcChild(rect);
    rcChild.NormalizeRect();
    CRect rcOwn = GetBoundRect();
    rcOwn.NormalizeRect();
    // The given rectangle is relative to the composite's top-left corner: (5,5)-(45,25) in a
    // composite at (100,200) becomes (105,205)-(145,225).
    rcChild.OffsetRect(rcOwn.left, rcOwn.top);
    CObject* pObject = CRuntimeClass::CreateObject(kStaticShapeClass);
    auto* pText = dynamic_cast<CFODrawShape*>(pObject);
    if (!pText) {
        // The object may be null or of a class that is not a draw shape; deleting covers both, and
        // a plain shape of type 2 takes its place.
        delete pObject;
        pText = FONewShapeOfType(2);
    }
    // The reference taken here lasts through the setup and is given back after AddChild, so the
    // caller receives a pointer without a reference of its own.
    pText->AddRef();
    pText->Create(rcChild, CString());
    // Some shapes may come out of Create without points; these get the four corners of the
    // rectangle as their outline.
    if (pText->GetPointCount() == 0) {
        const POINT corners[4] = {{rcChild.left, rcChild.top},
                                  {rcChild.right, rcChild.top},
                                  {rcChild.right, rcChild.bottom},
                                  {rcChild.left, rcChild.bottom}};
        const int nCorners = 4;
        pText->SetPoints(corners, &nCorners);
    }
    // Auto resize goes off before the caption is set, so that the text is put into a shape already
    // told to keep the given rectangle.
    pText->SetPropBool(P_ID_AUTO_RESIZE, FALSE);
    pText->SetCaption(strCaption);
    pText->SetPropInt(P_ID_TEXT_HORZ, 1);
    pText->SetPropInt(P_ID_TEXT_VERT, 1);
    pText->SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
    pText->SetPropString(P_ID_NAME, strName);
    pText->SetParentShape(this);
    pText->SetPropBool(P_ID_LOCK, TRUE);
    pText->UpdateBounds();
    // The page prepares the label before it joins the children; a composite without a model, or
    // with one of another kind, skips this step.
    if (auto* pPage = dynamic_cast<CFODataModel*>(GetModel()))
        pPage->InitNewShape(pText);
    AddChild(pText);
    pText->Release();
    return pText;
}

CFOCompositeShape* CFOCompositeShape::NewChildComposite(const void* pFlatten, const BOOL* pbKeepCurves)
{
    auto* pNew = new CFOCompositeShape;
    // The rectangle is a placeholder, replaced when the frame is recalculated from the converted
    // children at the end.
    pNew->Create(CRect(100, 100, 200, 200), CString());
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        CFODrawShape* pChild = pos->pShape;
        if (!pChild)
            continue;
        CFODrawShape* pMade = nullptr;
        // Nested composites are rebuilt by recursion, so the tree keeps its levels, and other
        // children become path shapes. A child whose conversion gives null is left out. The
        // source's child list is not changed, and the new composite is returned without a
        // reference taken here.
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pChild))
            pMade = pNested->NewChildComposite(pFlatten, pbKeepCurves);
        else
            pMade = pChild->ConvertToPathShape(pFlatten, pbKeepCurves);
        if (pMade)
            pNew->AddChild(pMade);
    }
    pNew->RecalcFrameFromChildren();
    return pNew;
}

// --- Label children and the composite's switches

BOOL CFOCompositeShape::HasLabelChild()
{
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape && FOIsStaticTextShape(pos->pShape))
            return TRUE;
    return FALSE;
}

BOOL CFOCompositeShape::HasOnlyLabelChildren()
{
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape && !FOIsStaticTextShape(pos->pShape))
            return FALSE;
    // A composite without children also answers TRUE, so this does not imply HasLabelChild.
    return TRUE;
}

BOOL CFOCompositeShape::HasSingleLabelChild() { return GetSingleLabelChild() != nullptr; }

CFODrawShape* CFOCompositeShape::GetSingleLabelChild()
{
    CFODrawShape* pFound = nullptr;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape && FOIsStaticTextShape(pos->pShape)) {
            // A second label makes the answer null, the same as no label at all. Labels inside
            // nested composites are not looked for.
            if (pFound)
                return nullptr;
            pFound = pos->pShape;
        }
    return pFound;
}

BOOL CFOCompositeShape::GetPropAllowLabelSelect() { return CompStateBool(this, P_ID_COMPOSITE_ALLOWLABEL_SELECT, TRUE); }

void CFOCompositeShape::SetPropAllowLabelSelect(BOOL bAllow) { SetPropBool(P_ID_COMPOSITE_ALLOWLABEL_SELECT, bAllow); }

BOOL CFOCompositeShape::GetPropHitLabelVisible() { return CompStateBool(this, P_ID_COMPOSITE_HITLABEL_VISIBLE, TRUE); }

void CFOCompositeShape::SetPropHitLabelVisible(BOOL bVisible) { SetPropBool(P_ID_COMPOSITE_HITLABEL_VISIBLE, bVisible); }

void CFOCompositeShape::SetPropAllowHitChild(BOOL bAllow) { SetPropBool(P_ID_ALLOW_HIT_CHILD, bAllow); }

// --- States and styles

void CFOCompositeShape::SetInitialState()
{
    CString strStates;
    // A state that is already set, for instance one read with the shape, is kept; the first entry
    // is chosen only when there is a state list and no current state.
    if (!GetPropString(strStates, P_ID_STATE_STRING) || strStates.IsEmpty() || !GetStateString().IsEmpty())
        return;
    IdTextArray arStates;
    FillChoiceListByType(arStates);
    if (!arStates.empty())
        SetPropString(P_ID_STATE_VALUE, arStates[0].strName);
}

void* CFOCompositeShape::NotifyViewText(const CString& strText)
{
    IdTextArray arStates;
    FillChoiceListByType(arStates);
    if (arStates.empty())
        return nullptr;
    InitialUpdateChildren();
    // Commands are gathered from all entries with this name, then run in order. An entry value
    // "C_C,lamp,FF0000#L_W,lamp,3" gives two commands.
    std::vector<CString> commands;
    for (const FOPNameValue& entry : arStates) {
        if (entry.strName != strText || entry.strValue.IsEmpty())
            continue;
        CStringArray arParts;
        FOSplitString(entry.strValue, u"#", arParts);
        for (INT_PTR i = 0; i < arParts.GetSize(); ++i)
            commands.push_back(arParts[i]);
    }
    for (const CString& strCommand : commands)
        if (!strCommand.IsEmpty())
            ApplyColorStyleToChildren(strCommand);
    // The bounds are rebuilt once after the whole batch rather than after each command.
    if (!commands.empty())
        UpdateBounds();
    // The view is told even when no entry matched the text, but not when the state list is empty,
    // since that case has already returned.
    if (FOCanvasHooks* pView = GetView())
        pView->OnShapeStateChanged(this, strText);
    return nullptr;
}

void CFOCompositeShape::ApplyStyleIndex(int, const CString& strText) { SetPropString(P_ID_STATE_VALUE, strText); }

void CFOCompositeShape::ApplyColorStyleToChildren(const CString& strCommand)
{
    CStringArray arItems;
    // A command has one of two forms. "C_C,lamp,FF0000" sets the background colour of the child
    // keyed "lamp" to red; a command whose first item is not in the table below is a list of child
    // keys to hide.
    if (FOSplitString(strCommand, u",", arItems) == 0)
        return;
    const CString strKey = arItems[0];
    struct KeyedProp {
        const char16_t* pszKey;
        int nPropId;
        bool bColour;
    };
    static const KeyedProp kKeys[] = {
        {u"C_C", P_ID_BK_COLOR, true},      {u"L_C", P_ID_LINE_COLOR, true}, {u"L_F", P_ID_FONT_COLOR, true},
        {u"C_P", P_ID_PATTERNCOLOR, true},  {u"F_T", P_ID_BURSHTYPE, false}, {u"L_W", P_ID_LINE_WIDTH, false},
    };
    for (const KeyedProp& key : kKeys) {
        if (strKey != key.pszKey)
            continue;
        // A known key with too few items is dropped here, so it is never taken for a visibility
        // list.
        if (arItems.GetSize() < 3)
            return;
        CFODrawShape* pTarget = nullptr;
        // The first child with the key wins, and children without a key never match, even against
        // an empty second item.
        for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos && !pTarget; pos = pos->pNext)
            if (pos->pShape) {
                const CString strChildKey = FOGetKeyId1(pos->pShape);
                if (!strChildKey.IsEmpty() && strChildKey == arItems[1])
                    pTarget = pos->pShape;
            }
        if (!pTarget)
            return;
        // A composite gets the value as a typed property for its whole content, so the text is
        // converted here; other shapes parse the command themselves.
        if (auto* pNested = dynamic_cast<CFOCompositeShape*>(pTarget)) {
            FOPPropertyValue value;
            if (key.bColour)
                value.SetColor(CompStateColour(arItems[2]));
            else
                value.SetInt(CompStateNumber(arItems[2]));
            pNested->SetPropValueDeep(key.nPropId, value);
        } else {
            // The shape's own command form: the key and the value, the second item unused.
            pTarget->ApplyStyleString(strCommand);
        }
        return;
    }
    // A visibility list: keyed children named in it are hidden, the other keyed ones shown.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext) {
        CFODrawShape* pChild = pos->pShape;
        if (!pChild)
            continue;
        const CString strChildKey = FOGetKeyId1(pChild);
        if (strChildKey.IsEmpty())
            continue;
        // With children keyed a, b and c, the list "a,b" hides a and b and shows c. The first item
        // counts as a key too, and unkeyed children keep their visibility.
        BOOL bShow = TRUE;
        for (INT_PTR i = 0; i < arItems.GetSize() && bShow; ++i)
            if (arItems[i] == strChildKey)
                bShow = FALSE;
        pChild->SetVisible(&bShow);
    }
}

int CFOCompositeShape::ToggleTwoState()
{
    if (IsPushButton())
        return 0;
    // A toggle answers 1 without any change of state, as OnLButtonUp makes that change. The code
    // below serves composites with two-status off and cycle animate on.
    if (CompStateBool(this, P_ID_WITH_TWO_STATUS, TRUE))
        return 1;
    if (!CompStateBool(this, P_ID_WITH_CYCLE_ANIMATE, FALSE))
        return 0;
    IdTextArray arStates;
    FillChoiceListByType(arStates);
    if (arStates.size() < 2)
        return 0;
    const CString strState = GetStateString();
    // From the first state it goes to the second, and from anything else, including no state or a
    // third one, back to the first.
    const bool bFirst = !strState.IsEmpty() && strState == arStates[0].strName;
    SetPropString(P_ID_STATE_VALUE, arStates[bFirst ? 1 : 0].strName);
    return 1;
}

void CFOCompositeShape::ClampValue(double* pdValue)
{
    if (!pdValue)
        return;
    // The limits start at 0 and 100 and are replaced by the shape's own properties: with these
    // defaults 150 gives 100 and -5 gives 0.
    double dMax = 100.0, dMin = 0.0;
    GetPropDouble(dMax, P_ID_EXT_MAXVALUE);
    GetPropDouble(dMin, P_ID_EXT_MINVALUE);
    double r = *pdValue < dMin ? dMin : *pdValue;
    // The maximum is tested last, so it wins if the limits are crossed: value 50 with minimum 80
    // and maximum 20 gives 20.
    if (*pdValue > dMax)
        r = dMax;
    m_dValue = r;
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            pos->pShape->ClampValue(pdValue);
    ParseValueText(pdValue);
}

BOOL CFOCompositeShape::IsPushButton() { return CompStateBool(this, P_ID_WITH_TWO_BUTTONCLICK, FALSE); }

// The push-button switch takes precedence: with both switches on the composite is a button and not
// a toggle.
BOOL CFOCompositeShape::IsToggle() { return !IsPushButton() && CompStateBool(this, P_ID_WITH_TWO_STATUS, TRUE); }

void CFOCompositeShape::EnterState(int nEntry)
{
    IdTextArray arStates;
    FillChoiceListByType(arStates);
    // Entry 0 is the released state and entry 1 the pressed one; further states are not used by
    // buttons.
    if (arStates.size() < 2 || nEntry < 0 || nEntry > 1)
        return;
    const CString& strName = arStates[static_cast<std::size_t>(nEntry)].strName;
    // Being in the state already ends the call, so neither the property nor the value is set
    // again.
    if (GetStateString() == strName)
        return;
    SetPropString(P_ID_STATE_VALUE, strName);
    double dValue = nEntry == 1 ? 1.0 : 0.0;
    SetValue(&dValue);
}

void CFOCompositeShape::OnLButtonDown(UINT nFlags, const CPoint& point)
{
    if (!IsPushButton()) {
        CFODrawPortsShape::OnLButtonDown(nFlags, point);
        return;
    }
    // Both flags start TRUE, so moves within the button change nothing until the pointer crosses
    // its edge.
    m_bPointerInside = m_bButtonHeld = TRUE;
    EnterState(1);
}

void CFOCompositeShape::OnMouseMove(UINT nFlags, const CPoint& point)
{
    if (!IsPushButton()) {
        CFODrawPortsShape::OnMouseMove(nFlags, point);
        return;
    }
    const CRect rc = GetBoundRect();
    // The right and bottom edges are outside: with left 0 and right 10, x = 9 is inside and x = 10
    // is not.
    const BOOL bInside = point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom;
    if (!m_bButtonHeld || bInside == m_bPointerInside)
        return;
    m_bPointerInside = bInside;
    // While the button is held, dragging out shows the released state and dragging back in shows
    // the pressed one.
    EnterState(bInside ? 1 : 0);
}

void CFOCompositeShape::OnLButtonUp(UINT nFlags, const CPoint& point)
{
    if (IsPushButton()) {
        m_bPointerInside = m_bButtonHeld = FALSE;
        // The released state is entered before the view hears of the click, so the view finds the
        // button already back in entry 0.
        EnterState(0);
        IdTextArray arStates;
        FillChoiceListByType(arStates);
        // EnterState needs the same two states, so a button that cannot change its look does not
        // report clicks either.
        if (arStates.size() >= 2)
            if (FOCanvasHooks* pView = GetView()) {
                int nCode = -1;
                pView->OnShapeValueClicked(this, &nCode);
            }
        return;
    }
    if (!IsToggle()) {
        CFODrawPortsShape::OnLButtonUp(nFlags, point);
        return;
    }
    IdTextArray arStates;
    FillChoiceListByType(arStates);
    if (arStates.size() < 2)
        return;
    const CString strState = GetStateString();
    // The first state leads to the second, and any other, or none, leads to the first; the value
    // follows as 1 or 0.
    const int nEntry = !strState.IsEmpty() && strState == arStates[0].strName ? 1 : 0;
    SetPropString(P_ID_STATE_VALUE, arStates[static_cast<std::size_t>(nEntry)].strName);
    double dValue = nEntry == 1 ? 1.0 : 0.0;
    SetValue(&dValue);
    CFODrawPortsShape::OnLButtonDown(nFlags, point);
}

void CFOCompositeShape::OnMouseLeave()
{
    if (!IsPushButton()) {
        CFODrawPortsShape::OnMouseLeave();
        return;
    }
    if (m_bPointerInside || m_bButtonHeld) {
        // Leaving ends the hold, so moving back in does not press the button again until the next
        // button-down.
        m_bPointerInside = m_bButtonHeld = FALSE;
        Invalidate();
    }
}

void CFOCompositeShape::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Each direct child gets the character before the composite's own base handling.
    for (CFOCompList::POSITION pos = m_pChildren->GetHeadPosition(); pos; pos = pos->pNext)
        if (pos->pShape)
            pos->pShape->OnChar(nChar, nRepCnt, nFlags);
    CFODrawPortsShape::OnChar(nChar, nRepCnt, nFlags);
}
