// Copy, Cut, Paste and Erase on the selection or on an open in-place editor: the shape format
// (property pool, count, shapes) with a PNG picture of the selection on the clipboard, and the
// paste of shapes, text or a picture as one undoable step.
#include "core/foviewcore.h"

#include "action/foactionhistory.h"
#include "action/foactionmacro.h"
#include "action/foactionres.h"
#include "action/foaddremoveaction.h"
#include "action/folinkaction.h"
#include "archive.h"
#include "cmdtarget.h"
#include "dc.h"
#include "exception.h"
#include "file.h"
#include "geom/fogeom.h"
#include "geometry/founits.h"
#include "gdiobj.h"
#include "links/folinkshape.h"
#include "oledata.h"
#include "page/fodatamodel.h"
#include "page/foportlinks.h"
#include "picture/foimageshape.h"
#include "property/foproperties.h"
#include "property/fopropids.h"
#include "property/foregistry.h"
#include "shape/focompositeshape.h"
#include "shape/fodrawportsshape.h"
#include "shape/fodrawshape.h"
#include "support/fopcontainer.h"
#include "winapp.h"

#include <QBuffer>
#include <QImage>

#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

namespace {

// The type number given to CreateShapeByType for pasted text; the number below it only chooses the
// stem of a pasted picture's caption, because that shape is constructed directly.
constexpr int kClpStaticType = 2;
constexpr int kClpImageType = 22;
constexpr int kClpPasteStepPoints = 12;
// A pasted text of this many characters or more becomes multi-line even when it is a single word.
constexpr int kClpMultiLineLength = 150;

// The wait cursor of a long step.
class ClpWait {
public:
    ClpWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->BeginWaitCursor();
    }
    // Ending the wait in the destructor covers each early return of the commands; OnEditPaste
    // alone leaves in several places after the cursor is set.
    ~ClpWait()
    {
        if (CWinApp* pApp = AfxGetApp())
            pApp->EndWaitCursor();
    }
    // A copy would end the wait a second time for a single begin.
    ClpWait(const ClpWait&) = delete;
    ClpWait& operator=(const ClpWait&) = delete;
};

// The shape format, registered with the platform's clipboard so that it has a name there.
UINT ClpShapeFormat()
{
    // The static's initialiser runs once, on the first call, so the registrar is in place before
    // the format number is first asked for below. The comma expression exists only to give the
    // static a value.
    static const bool bRegistered = (FOSetClipboardFormatRegistrar(&::RegisterClipboardFormat), true);
    (void)bRegistered;
    return FOGetShapeClipboardFormat();
}

HGLOBAL ClpBlockOf(const void* pData, std::size_t nSize)
{
    // The clipboard needs movable memory, hence the lock around the copy. A failed allocation
    // returns null, and a size of zero skips the copy, so pData may then be null. The caller owns
    // the block until it hands it to the clipboard or to a data source.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, nSize);
    if (h && nSize) {
        std::memcpy(GlobalLock(h), pData, nSize);
        GlobalUnlock(h);
    }
    return h;
}

// The in-place editor that the edit commands reach first, by page mode.
FOInplaceEditor* ClpTextEditor(CFODrawShape* pShape)
{
    return pShape ? pShape->GetInplaceEditor() : nullptr;
}

FOInplaceEditor* ClpControl(CFODrawShape* pShape)
{
    // The cast goes sideways from the shape to its form-control interface, so a null shape and a
    // shape without that interface both give null.
    auto* pOps = dynamic_cast<FOFormControlOps*>(pShape);
    return pOps ? pOps->GetInplaceControl() : nullptr;
}

// The open control when it is no edit box's: such a control copies, cuts, pastes and clears
// through its own operations (a rich-text control keeps its formats), and answers for them.
CFOInplaceControl* ClpOwnOpsControl(CFOViewCore& core, FOInplaceEditor* pEditor)
{
    // The editor must be the one belonging to m_pEditControlShape; a plain text editor, no editor
    // at all or an edit box gives null here, and the caller then works on the text through
    // GetEditText and SetEditText.
    if (!pEditor || pEditor != ClpControl(core.m_pEditControlShape) ||
        FOIsKindOfClassName(core.m_pEditControlShape, "CFOEditBoxShape"))
        return nullptr;
    return dynamic_cast<CFOInplaceControl*>(pEditor);
}

FOInplaceEditor* ClpOpenEditor(CFOViewCore& core)
{
    CFODataModel* pModel = core.GetCurrentModel();
    const BOOL bDesign = pModel && pModel->IsDesignMode();
    FOInplaceEditor* pText = ClpTextEditor(core.m_pEditTextShape);
    FOInplaceEditor* pControl = ClpControl(core.m_pEditControlShape);
    // Both kinds may be open at once. In design mode the text editor wins and the control is the
    // fallback; outside it, or without a model, the order is reversed. Null means the command is
    // meant for the selected shapes.
    return bDesign ? (pText ? pText : pControl) : (pControl ? pControl : pText);
}

void ClpPutText(const CString& strText)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    // The terminating zero is counted in, as readers of CF_UNICODETEXT rely on it: "abc" takes (3
    // + 1) * 2 = 8 bytes.
    const std::size_t nBytes = (static_cast<std::size_t>(strText.GetLength()) + 1) * sizeof(char16_t);
    SetClipboardData(CF_UNICODETEXT, ClpBlockOf(strText.GetString(), nBytes));
    CloseClipboard();
}

// The editor's whole text and its selection, ordered and within the text.
void ClpEditorSelection(FOInplaceEditor* pEditor, CString& strText, int& nStart, int& nEnd)
{
    pEditor->GetEditText(strText);
    pEditor->GetSel(nStart, nEnd);
    // The swap comes before the clamping so that both ends are judged in order. With a text of 5
    // characters, a selection reported as 7 to 2 becomes 2 to 7 and then 2 to 5, which keeps the
    // Left and Mid calls of the callers within the text.
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    nStart = std::clamp(nStart, 0, strText.GetLength());
    nEnd = std::clamp(nEnd, 0, strText.GetLength());
}

// Copy, cut, paste and clear inside an in-place editor's text.
void ClpEditorCommand(CFOViewCore& core, FOInplaceEditor* pEditor, UINT nID)
{
    // A control with its own operations handles the command completely, so the text is never read
    // or rewritten as plain characters for it. The numbers are the command identifiers that
    // OnEditCommand dispatches: 57632 clears, 57634 copies, 57635 cuts and 57637 pastes.
    if (CFOInplaceControl* pControl = ClpOwnOpsControl(core, pEditor)) {
        switch (nID) {
        case 57634: pControl->Copy(); return;
        case 57635: pControl->Cut(); return;
        case 57637: pControl->Paste(); return;
        case 57632: pControl->ClearText(); return;
        default: return;
        }
    }
    CString strText;
    int nStart = 0, nEnd = 0;
    ClpEditorSelection(pEditor, strText, nStart, nEnd);
    const CString strSelected = strText.Mid(nStart, nEnd - nStart);
    switch (nID) {
    case 57634:
    case 57635:
    case 57632:
        // An empty selection copies nothing and leaves the clipboard as it is.
        if (nStart == nEnd)
            return;
        if (nID != 57632)
            ClpPutText(strSelected);
        if (nID == 57634)
            return;
        // Only cut and clear get this far. The text is rebuilt without the selection and the caret
        // is put where it began: with 5 to 11 selected in "hello world", "hello" remains and the
        // caret stands at 5.
        pEditor->SetEditText(strText.Left(nStart) + strText.Mid(nEnd));
        pEditor->SetSel(nStart, nStart);
        return;
    case 57637: {
        // An empty editor is given a space first, as the system's editors need some text.
        if (strText.IsEmpty()) {
            pEditor->SetEditText(u" ");
            // Text and selection are read again because the local values still describe the empty
            // editor, and the insertion below is built from them.
            ClpEditorSelection(pEditor, strText, nStart, nEnd);
        }
        // As in an edit control, a clipboard without text leaves the selection as it is.
        COleDataObject data;
        if (!data.AttachClipboard() || !(data.IsDataAvailable(CF_UNICODETEXT) || data.IsDataAvailable(CF_TEXT)))
            return;
        const CString strPaste = core.GetClipboardText(&data);
        pEditor->SetEditText(strText.Left(nStart) + strPaste + strText.Mid(nEnd));
        // The caret goes behind the inserted text, with nothing selected: three characters pasted
        // at position 2 leave it at 5. Any text that was selected has been replaced.
        pEditor->SetSel(nStart + strPaste.GetLength(), nStart + strPaste.GetLength());
        return;
    }
    default: return;
    }
}

BOOL ClpEditorCanCopy(CFOViewCore& core, FOInplaceEditor* pEditor)
{
    // A control with its own operations judges for itself; for the others a selection of at least
    // one character is needed, the same condition under which ClpEditorCommand copies.
    if (CFOInplaceControl* pControl = ClpOwnOpsControl(core, pEditor))
        return pControl->CanCopy();
    CString strText;
    int nStart = 0, nEnd = 0;
    ClpEditorSelection(pEditor, strText, nStart, nEnd);
    return nEnd > nStart;
}

// A selected port of a port-carrying shape: shows the message and answers TRUE when linked,
// else removes it; FALSE when the selection is no such port.
BOOL ClpRemoveSelectedPort(CFOViewCore& core)
{
    CFODataModel* pModel = core.GetCurrentModel();
    if (core.GetSelectionCount() != 1 || !pModel)
        return FALSE;
    CFODrawShape* pPort = core.GetFirstSelected();
    FOPortOps* pOps = FOAsPort(pPort);
    // The port must be the only selected shape and its owner must carry ports; otherwise FALSE
    // lets the calling command go on with the ordinary selection.
    auto* pOwner = pOps ? dynamic_cast<CFODrawPortsShape*>(pOps->GetOwner()) : nullptr;
    if (!pOwner)
        return FALSE;
    FOPContainer ports(1024, 16, 16);
    pOwner->GetAllPorts(&ports);
    // A position at or past the count means that the owner does not list this port.
    if (ports.GetPos(pPort) >= ports.GetCount())
        return FALSE;
    if (pOps->GetLinkCount() > 0) {
        AfxMessageBox(FOActionString(IDS_FOCMD_PORT_LINKED).GetString(), MB_ICONINFORMATION);
        return TRUE;
    }
    auto* pAction = new CFORemovePortAction(pModel, pPort);
    pAction->SetPortOwner(pOwner);
    // The history keeps an action it has carried out. When it refuses, the action still belongs to
    // this function and has to be deleted. The same rule holds at each DoAction call below.
    if (!pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
    // The removed port was the selection, so the selection is cleared before anything can use it
    // again. TRUE then stops the calling command, and a cut of a lone port therefore writes
    // nothing to the clipboard.
    core.ClearSelectionAndRefresh();
    return TRUE;
}

void ClpReleaseAll(FOPContainer& shapes)
{
    // Gives back one reference for each entry, so it suits only lists whose entries each hold one,
    // such as those filled by AddRefAppend. Clearing the list afterwards keeps it from naming
    // shapes that may be gone.
    for (ULONG i = 0; i < shapes.GetCount(); ++i)
        if (auto* p = static_cast<CFODrawShape*>(shapes.GetObject(i)))
            p->Release();
    shapes.Clear();
}

// The PNG image of the shapes drawn on white over the rectangle (logical units, 1:1).
QByteArray ClpPicturePng(CFOCompList* pShapes, CRect rc)
{
    rc.NormalizeRect();
    // An empty array means no picture, and the callers then offer the shape format alone. The
    // limit bounds the memory used: 8000 by 8000 pixels at 4 bytes each are already 256,000,000
    // bytes.
    if (rc.IsRectEmpty() || rc.Width() > 8000 || rc.Height() > 8000)
        return QByteArray();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // In colour: a bitmap compatible with the fresh memory DC would hold one bit a pixel.
    CBitmap bitmap;
    if (!bitmap.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr))
        return QByteArray();
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // Moves the rectangle's corner to pixel 0,0. For a rectangle from (100, 50) to (300, 150) the
    // bitmap is 200 by 100, and a shape at (100, 50) is drawn in its top left corner.
    dc.SetWindowOrg(rc.left, rc.top);
    dc.FillSolidRect(rc, RGB(255, 255, 255));
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        if (pShape->IsVisible())
            pShape->OnDraw(&dc);
    // The bitmap is taken out of the device context before its image is read, and the context gets
    // its own bitmap back before both are destroyed.
    dc.SelectObject(pOld);
    QByteArray png;
    if (const QImage* pImage = bitmap.GetImage()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pImage->save(&buffer, "PNG");
    }
    return png;
}

// The words of a text split at blanks and line ends.
int ClpWordCount(const CString& strText)
{
    int nWords = 0;
    bool bInWord = false;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char16_t c = strText[i];
        const bool bBreak = c == u' ' || c == u'\r' || c == u'\n';
        // A word is counted at its first character, so runs of blanks add nothing: "a  b" gives 2
        // and a text of blanks gives 0. A tab is no break here, which is why OnEditPaste turns
        // tabs into blanks before it counts.
        if (!bBreak && !bInWord)
            ++nWords;
        bInWord = !bBreak;
    }
    return nWords;
}

// The page's next default name of the shape's type.
void ClpRename(CFODataModel* pModel, CFODrawShape* pShape)
{
    pShape->SetPropString(P_ID_NAME, pModel->MakeUniqueShapeName(pShape->GetShapeType()));
}

// Every shape of a list with its children and ports, for the pool check.
void ClpAllShapes(FOPContainer& shapes, FOPContainer& all)
{
    for (ULONG i = 0; i < shapes.GetCount(); ++i)
        if (auto* p = static_cast<CFODrawShape*>(shapes.GetObject(i)))
            p->AddToList(&all);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The shape record

BOOL CFOViewCore::WriteShapeRecord(FOPContainer* pShapes, std::vector<BYTE>& bytes)
{
    // Emptied first, so a caller that gets FALSE is not left with bytes of an earlier record.
    bytes.clear();
    if (!pShapes || !m_pModel)
        return FALSE;
    CMemFile file(4096);
    try {
        CArchive ar(&file, CArchive::store, 4096);
        {
            PropertyPoolScope scope(FALSE);
            const int bWithPool = 1;
            // The shapes are prepared before the pool is written, and the pool goes ahead of the
            // count and the shapes. ReadShapeRecord reads in exactly this order, so a change here
            // needs the same change there.
            m_pModel->PrepareForSave(pShapes, &bWithPool);
            FOGetPropertyPool().Serialize(ar);
        }
        ar << static_cast<LONG>(pShapes->GetCount());
        for (ULONG i = 0; i < pShapes->GetCount(); ++i)
            ar.WriteObject(static_cast<CFODrawShape*>(pShapes->GetObject(i)));
        // Closing flushes what the archive still buffers into the memory file; the bytes taken
        // below would otherwise lack the end of the record. It stands inside the try block so that
        // a failure while flushing also gives FALSE.
        ar.Close();
    } catch (const CException&) {
        return FALSE;
    }
    bytes = file.GetBytes();
    return TRUE;
}

BOOL CFOViewCore::ReadShapeRecord(const BYTE* pData, std::size_t nSize, FOPContainer* pOut, CString* pError)
{
    if (!pOut)
        return FALSE;
    // Everything is read and checked before a shape is handed out: damaged data gives none.
    FOPContainer read(1024, 16, 16);
    try {
        CMemFile file(pData, static_cast<UINT>(nSize));
        CArchive ar(&file, CArchive::load, 4096);
        PropertyPoolScope scope(TRUE);
        PropertyPool& pool = FOGetPropertyPool();
        pool.Serialize(ar);
        LONG nCount = 0;
        ar >> nCount;
        if (nCount < 0)
            AfxThrowArchiveException(CArchiveException::badIndex, CString(), u"negative shape count");
        // The count comes from outside and is held against the data that is left before the loop
        // relies on it, so a damaged, huge number is refused early.
        ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 2);
        for (LONG i = 0; i < nCount; ++i) {
            auto* pShape = static_cast<CFODrawShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(CFODrawShape)));
            if (!pShape)
                AfxThrowArchiveException(CArchiveException::badIndex, CString(), u"missing shape");
            // The list holds a reference to each shape from here on, so that the handler below can
            // release those already read when a later one fails.
            read.AddRefAppend(pShape);
        }
        FOPContainer all(1024, 16, 16);
        ClpAllShapes(read, all);
        // Children and ports carry pool indices too, so the check runs over the flattened list and
        // not only over the top shapes. With 10 entries in the pool, index 9 passes and index 10
        // throws.
        for (ULONG i = 0; i < all.GetCount(); ++i)
            for (DWORD dwIndex : static_cast<CFODrawShape*>(all.GetObject(i))->GetPoolIndices())
                if (dwIndex >= static_cast<DWORD>(pool.GetCount()))
                    AfxThrowArchiveException(CArchiveException::badIndex, CString(), u"property index past the pool");
        ar.Close();
    } catch (const CException& e) {
        // Gives up whatever was read before the failure; pOut has not been touched at this point.
        // The message is built only for a caller that asked for one.
        ClpReleaseAll(read);
        if (pError)
            *pError = CString(u"The shapes on the clipboard are damaged and were not pasted: ") + e.GetMessage();
        return FALSE;
    }
    // Append takes no further reference: the one held by the local list passes to pOut, and the
    // caller has to release each shape, as OnEditPaste does with ClpReleaseAll.
    for (ULONG i = 0; i < read.GetCount(); ++i)
        pOut->Append(read.GetObject(i));
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Shared operations

UINT CFOViewCore::GetShapeFormat() { return ClpShapeFormat(); }

void CFOViewCore::CollectSelectedShapes(FOPContainer* pOut) { CollectCopyable(pOut); }

void CFOViewCore::CollectDeletableSelection(CFOCompList* pOut) { CollectDeletable(pOut); }

CPoint CFOViewCore::GetPasteOffsetStep()
{
    // 12 points on each axis in the page's logical units, whatever its mapping mode.
    double dx = kClpPasteStepPoints, dy = kClpPasteStepPoints;
    if (m_pModel) {
        // Each axis is converted on its own, 0 for x and 1 for y, since a page may scale them
        // differently. Without a model the step stays at the bare 12.
        m_pModel->UnitToLogicalUnzoomed(FO_UNIT_POINT, dx, 0);
        m_pModel->UnitToLogicalUnzoomed(FO_UNIT_POINT, dy, 1);
    }
    return CPoint(FORound(dx), FORound(dy));
}

// The shape-format bytes of the shapes and a PNG of the selection (the picture always shows
// the selection); FALSE when the shapes cannot be written.
static BOOL ClpTransferData(CFOViewCore& core, FOPContainer* pShapes, std::vector<BYTE>& bytes, QByteArray& png)
{
    // The record is written first, and this call also fails when there is no model, so the model
    // can be used below without another test.
    if (!core.WriteShapeRecord(pShapes, bytes))
        return FALSE;
    CRect rc = core.m_pModel->GetListBoundRect(&core.m_listSelected);
    rc.right += 3;
    rc.bottom += 3;
    png = ClpPicturePng(&core.m_listSelected, rc);
    return TRUE;
}

void CFOViewCore::CopyShapesToClipboard(FOPContainer* pShapes)
{
    if (!pShapes || pShapes->IsEmpty() || !m_pModel)
        return;
    std::vector<BYTE> bytes;
    QByteArray png;
    // Record and picture are complete before the clipboard is opened, so shapes that cannot be
    // written leave its present content alone.
    if (!ClpTransferData(*this, pShapes, bytes, png))
        return;
    if (!OpenClipboard(m_pHostWnd ? m_pHostWnd->GetSafeHwnd() : nullptr))
        return;
    EmptyClipboard();
    // The clipboard takes over the blocks, which must not be freed here. The CF_BITMAP entry
    // carries PNG bytes and not a bitmap handle; OnEditPaste decodes it accordingly.
    SetClipboardData(ClpShapeFormat(), ClpBlockOf(bytes.data(), bytes.size()));
    if (!png.isEmpty())
        SetClipboardData(CF_BITMAP, ClpBlockOf(png.constData(), static_cast<std::size_t>(png.size())));
    CloseClipboard();
}

void CFOViewCore::CopyShapesAsBitmap(CFOCompList* pShapes, int dx, int dy)
{
    if (!pShapes || !m_pModel || !OpenClipboard(m_pHostWnd ? m_pHostWnd->GetSafeHwnd() : nullptr))
        return;
    EmptyClipboard();
    CRect rc = m_pModel->GetListBoundRect(pShapes);
    // The margins are added on both sides: a width of 100 with dx = 10 becomes 120.
    rc.InflateRect(dx, dy);
    rc.NormalizeRect();
    // The scales are logical units per pixel: the bitmap holds the rectangle as the canvas
    // shows it, with no column or row beyond what the white fill covers.
    const int cx = m_dScaleX > 0 ? FORound(rc.Width() / m_dScaleX) : 0;
    const int cy = m_dScaleY > 0 ? FORound(rc.Height() / m_dScaleY) : 0;
    if (cx > 0 && cy > 0 && cx <= 8000 && cy <= 8000) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        if (bitmap.CreateBitmap(cx, cy, 1, 32, nullptr)) {
            CBitmap* pOld = dc.SelectObject(&bitmap);
            PrepareDC(&dc, TRUE);
            // Both origins are set after PrepareDC, replacing whatever it left there, so that the
            // rectangle's corner falls on pixel 0,0 wherever the view stands.
            dc.SetViewportOrg(0, 0);
            dc.SetWindowOrg(rc.left, rc.top);
            dc.FillSolidRect(rc, RGB(255, 255, 255));
            for (CFODrawShape* pShape : FOShapesOf(pShapes))
                if (pShape->IsVisible())
                    pShape->OnDraw(&dc);
            dc.SelectObject(pOld);
            QByteArray png;
            if (const QImage* pImage = bitmap.GetImage()) {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                pImage->save(&buffer, "PNG");
            }
            if (!png.isEmpty())
                SetClipboardData(CF_BITMAP, ClpBlockOf(png.constData(), static_cast<std::size_t>(png.size())));
        }
    }
    CloseClipboard();
}

void CFOViewCore::DragShapesOut(CFOCompList* pShapes)
{
    FOPContainer shapes(1024, 16, 16);
    // The references keep the shapes alive throughout the drag, which does not return until the
    // drop or its cancellation.
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        shapes.AddRefAppend(pShape);
    DragShapesOut(&shapes);
    ClpReleaseAll(shapes);
}

COleDropSource* CFOViewCore::CreateDropSource()
{
    // A registered hook takes precedence over the standard drop source. The caller owns the result
    // and deletes it; it may be null, and DragShapesOut then starts no drag.
    if (auto pfn = FOGetWindowServiceHooks().pfnNewShapeDropSource)
        return pfn();
    return new (std::nothrow) COleDropSource;
}

void CFOViewCore::DragShapesOut(FOPContainer* pShapes)
{
    if (!pShapes || pShapes->IsEmpty() || !m_pModel)
        return;
    std::vector<BYTE> bytes;
    QByteArray png;
    if (!ClpTransferData(*this, pShapes, bytes, png))
        return;
    COleDataSource source;
    // The data source takes over the cached blocks, so they are not freed here.
    source.CacheGlobalData(static_cast<CLIPFORMAT>(ClpShapeFormat()), ClpBlockOf(bytes.data(), bytes.size()));
    if (!png.isEmpty())
        source.CacheGlobalData(CF_BITMAP, ClpBlockOf(png.constData(), static_cast<std::size_t>(png.size())));
    // DoDragDrop returns only when the drag is over, so the flag is set exactly while it runs and
    // a drop handled during that time can tell that the shapes come from this page.
    m_bDragFromThisPage = TRUE;
    if (COleDropSource* pSource = CreateDropSource()) {
        source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL, nullptr, pSource);
        delete pSource;
    }
    m_bDragFromThisPage = FALSE;
}

int CFOViewCore::DeleteShapes(CFOCompList* pShapes)
{
    if (!pShapes || pShapes->IsEmpty() || !m_pModel)
        return 0;
    // The whole erase is gathered in one macro so that a single undo restores it. Nothing is
    // removed while the lists are built; the changes happen when the history carries out the
    // macro, with the link breaks ahead of the removals.
    auto* pMacro = new CFODirectActionMacro(m_pModel);
    pMacro->SetActionName(FOActionString(IDS_FOACTION_REMOVE_SHAPE));
    CFOCompList top, children;
    std::vector<CFODrawShape*> removed;
    // Children each composite keeps while this erase is planned.
    std::unordered_map<CFOCompositeShape*, int> childrenLeft;
    int nTaken = 0;
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        FOPPropertyValue value;
        if (pShape->GetPropValue(value, P_ID_DELETEPROTECT) && value.m_bValue)
            continue;
        ++nTaken;
        if (!pShape->GetParentShape()) {
            top.AddTail(pShape);
            removed.push_back(pShape);
            continue;
        }
        // The last child of a composite stays, with its links, also when every child is erased.
        auto* pParent = dynamic_cast<CFOCompositeShape*>(pShape->GetParentShape());
        // The child count is read once for each parent and then counted down here, because
        // GetChildCount does not change until the macro runs. With all three children of a
        // composite selected, the counter goes 3, 2, 1: two are taken, and the third stays with a
        // message.
        int* pLeft = pParent ? &childrenLeft.try_emplace(pParent, pParent->GetChildCount()).first->second : nullptr;
        if (pLeft && *pLeft > 1) {
            --*pLeft;
            children.AddTail(pShape);
            removed.push_back(pShape);
        } else {
            AfxMessageBox(FOActionString(IDS_FOCMD_LAST_CHILD).GetString(), MB_ICONINFORMATION);
        }
    }
    // Runs over the shapes really to be removed and not over the list passed in, so a protected
    // shape or a last child that stays keeps its links.
    for (CFODrawShape* pShape : removed) {
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape)) {
            FOPContainer ports(1024, 16, 16);
            pPorts->GetAllPorts(&ports);
            for (ULONG i = 0; i < ports.GetCount(); ++i) {
                auto* pPort = static_cast<CFODrawShape*>(ports.GetObject(i));
                FOPortOps* pOps = FOAsPort(pPort);
                if (!pOps)
                    continue;
                for (int k = 0; k < pOps->GetLinkCount(); ++k) {
                    CFODrawShape* pLinkShape = pOps->GetLinkAt(k);
                    FOLinkOps* pLink = FOAsLink(pLinkShape);
                    auto* pLinkClass = dynamic_cast<CFOLinkShape*>(pLinkShape);
                    // A link with either end locked is left out here and gets no break action from
                    // the port's side.
                    if (!pLink || (pLinkClass && (pLinkClass->GetPropLockStart() || pLinkClass->GetPropLockEnd())))
                        continue;
                    // The last argument names the end to be loosened, 0 for the end port and 1 for
                    // the start port, as in the two cases further down. The old port is recorded
                    // with the action.
                    auto* pBreak = new CFOBreakLinkAction(m_pModel, pLinkShape, pLink->GetEndPort() == pPort ? 0 : 1);
                    pBreak->SetOldPort(pPort);
                    pMacro->AddAction(pBreak);
                }
            }
        }
        if (FOLinkOps* pLink = FOAsLink(pShape)) {
            if (CFODrawShape* pStart = pLink->GetStartPort()) {
                auto* pBreak = new CFOBreakLinkAction(m_pModel, pShape, 1);
                pBreak->SetOldPort(pStart);
                pMacro->AddAction(pBreak);
            }
            if (CFODrawShape* pEnd = pLink->GetEndPort()) {
                auto* pBreak = new CFOBreakLinkAction(m_pModel, pShape, 0);
                pBreak->SetOldPort(pEnd);
                pMacro->AddAction(pBreak);
            }
        }
    }
    for (CFODrawShape* pChild : FOShapesOf(&children)) {
        // Each child has its own action, since it must know the composite it is taken from; the
        // shapes without a parent share one action below.
        auto* pRemove = new CFORemoveCompAction(m_pModel, pChild);
        pRemove->SetComposite(dynamic_cast<CFOCompositeShape*>(pChild->GetParentShape()));
        pMacro->AddAction(pRemove);
    }
    if (!top.IsEmpty())
        pMacro->AddAction(new CFORemoveCompsAction(m_pModel, &top));
    // Zero means that each shape in the list was protected against deletion. The macro was never
    // handed over, so it is deleted here, and the selection stays as it is.
    if (nTaken == 0) {
        delete pMacro;
        return 0;
    }
    if (!m_pModel->GetHistory().DoAction(pMacro, 1))
        delete pMacro;
    ClearSelectionAndRefresh();
    return 0;
}

CFOBaseAction* CFOViewCore::AddShapeCopy(CFODrawShape* pShape)
{
    if (!pShape || !m_pModel)
        return nullptr;
    // The copy is moved and, where wanted, renamed before the action is made, so neither change is
    // an undo step of its own. The action returned belongs to the history; null means that it was
    // refused.
    pShape->MoveIfAllowed(20, 20);
    if (m_bRenamePasted)
        ClpRename(m_pModel, pShape);
    auto* pAction = new CFOAddCompAction(m_pModel, pShape);
    if (!m_pModel->GetHistory().DoAction(pAction, 1)) {
        delete pAction;
        return nullptr;
    }
    return pAction;
}

void CFOViewCore::PasteShapeList(CFOCompList* pShapes, const CRect& rcBounds)
{
    if (!pShapes || pShapes->IsEmpty() || !m_pModel)
        return;
    int dx = 0, dy = 0;
    // The point (-1, -1) stands for no chosen place, and the shapes then keep their stored
    // position plus the offset. With a chosen point (300, 200) and bounds starting at (100, 50),
    // the shift is 200 and 150 before the offset is added.
    if (m_ptPasteAt != CPoint(-1, -1)) {
        dx = m_ptPasteAt.x - rcBounds.left;
        dy = m_ptPasteAt.y - rcBounds.top;
    }
    dx += m_sizePasteOffset.cx;
    dy += m_sizePasteOffset.cy;
    m_pModel->ClipPageRect(pShapes, dx, dy);
    FOPContainer working(1024, 16, 16);
    for (CFODrawShape* pShape : FOShapesOf(pShapes)) {
        // Port links brought along are dropped before the ports are moved; the links are attached
        // anew below, once all shapes are in place.
        if (auto* pPorts = dynamic_cast<CFODrawPortsShape*>(pShape))
            pPorts->DisconnectAllPortLinks();
        pShape->OffsetPosition(dx, dy);
        pShape->UpdateAreas();
        pShape->AddToList(&working);
        if (m_bRenamePasted)
            ClpRename(m_pModel, pShape);
    }
    // The links find the pasted ports by the end numbers stored with them.
    FOPContainer top(1024, 16, 16);
    // Filled with plain Append, which takes no reference, so this list must not be passed to
    // ClpReleaseAll.
    for (CFODrawShape* pShape : FOShapesOf(pShapes))
        top.Append(pShape);
    m_pModel->ReattachLinksInContainer(&top);
    auto* pAction = new CFOAddCompsAction(m_pModel, pShapes);
    if (!m_pModel->GetHistory().DoAction(pAction, 1))
        delete pAction;
    const CPoint step = GetPasteOffsetStep();
    // Each further paste lands one step beyond the last, so the copies do not cover each other.
    // With a step of 12, the pastes after a copy are shifted by 12, 24 and 36. An empty list
    // returned earlier and uses up no step.
    m_sizePasteOffset += CSize(step.x, step.y);
}

CString CFOViewCore::GetClipboardText(COleDataObject* pData)
{
    if (!pData)
        return CString();
    // Unicode is tried first because it loses no characters. The first format that yields a block
    // decides the result, even when its text is empty.
    const UINT formats[] = {CF_UNICODETEXT, CF_TEXT};
    for (UINT nFormat : formats) {
        HGLOBAL h = pData->GetGlobalData(static_cast<CLIPFORMAT>(nFormat));
        if (!h)
            continue;
        const std::size_t n = GlobalSize(h);
        const auto* p = static_cast<const BYTE*>(GlobalLock(h));
        CString strText;
        if (nFormat == CF_UNICODETEXT) {
            // The block may be larger than the text in it. The string is limited to the block's
            // size, and going through c_str then cuts it at the first zero, so a block without a
            // terminator is not read past its end.
            std::u16string s(reinterpret_cast<const char16_t*>(p), n / sizeof(char16_t));
            strText = CString(s.c_str());
        } else {
            std::string s(reinterpret_cast<const char*>(p), n);
            strText = CString::FromUtf8(s.c_str());
        }
        GlobalUnlock(h);
        // GetGlobalData gives the caller a block of its own, which has to be freed here.
        GlobalFree(h);
        return strText;
    }
    return CString();
}

// ---------------------------------------------------------------------------------------
// The commands

void CFOViewCore::OnEditCopy()
{
    // An open editor takes the command in either page mode; shapes are copied only in design mode.
    if (FOInplaceEditor* pEditor = ClpOpenEditor(*this)) {
        ClpEditorCommand(*this, pEditor, 57634);
        return;
    }
    if (!m_pModel || !m_pModel->IsDesignMode())
        return;
    ClpWait wait;
    FOPContainer shapes(1024, 16, 16);
    CollectSelectedShapes(&shapes);
    CopyShapesToClipboard(&shapes);
    // The clipboard holds bytes and no shapes, so the references gathered with the list can go at
    // once.
    ClpReleaseAll(shapes);
    // A place chosen for an earlier paste no longer applies. The offset starts at one step and not
    // at zero, so that the first paste does not hide the shapes it was copied from.
    m_ptPasteAt = CPoint(-1, -1);
    const CPoint step = GetPasteOffsetStep();
    m_sizePasteOffset = CSize(step.x, step.y);
}

void CFOViewCore::OnEditCut()
{
    if (FOInplaceEditor* pEditor = ClpOpenEditor(*this)) {
        ClpEditorCommand(*this, pEditor, 57635);
        // When the cut went to a form control, its shape is redrawn to show the shortened text.
        if (m_pEditControlShape && pEditor == ClpControl(m_pEditControlShape))
            m_pEditControlShape->Invalidate();
        return;
    }
    // The port test comes last, so a port is removed only in design mode and with no editor open.
    if (!m_pModel || !m_pModel->IsDesignMode() || ClpRemoveSelectedPort(*this))
        return;
    ClpWait wait;
    FOPContainer shapes(1024, 16, 16);
    CollectSelectedShapes(&shapes);
    // The copy has to come before the deletion, as both work on the current selection and deleting
    // clears it.
    CopyShapesToClipboard(&shapes);
    ClpReleaseAll(shapes);
    DeleteSelection();
    m_ptPasteAt = CPoint(-1, -1);
    const CPoint step = GetPasteOffsetStep();
    m_sizePasteOffset = CSize(step.x, step.y);
}

void CFOViewCore::OnEditClear()
{
    if (FOInplaceEditor* pEditor = ClpOpenEditor(*this)) {
        ClpEditorCommand(*this, pEditor, 57632);
        return;
    }
    if (!m_pModel || !m_pModel->IsDesignMode() || ClpRemoveSelectedPort(*this))
        return;
    ClpWait wait;
    // Unlike a cut, this leaves the clipboard, the paste point and the paste offset untouched.
    DeleteSelection();
}

void CFOViewCore::OnEditPaste()
{
    if (m_pModel)
        m_pModel->SetFirstObserver(this);
    if (FOInplaceEditor* pEditor = ClpOpenEditor(*this)) {
        ClpEditorCommand(*this, pEditor, 57637);
        return;
    }
    if (!m_pModel || !m_pModel->IsDesignMode())
        return;
    ClpWait wait;
    // Emptied so that a message from an earlier paste does not outlive this attempt.
    m_strLastClipboardError.Empty();
    COleDataObject data;
    if (!data.AttachClipboard())
        return;
    CFOCompList pasted;
    CRect rcBounds;
    const UINT nShapeFormat = ClpShapeFormat();
    // The formats are tried from the richest down: the shapes themselves, then text, then a
    // picture. A clipboard filled by CopyShapesToClipboard holds both shapes and a picture, and
    // this order makes it paste as shapes.
    if (data.IsDataAvailable(static_cast<CLIPFORMAT>(nShapeFormat))) {
        HGLOBAL h = data.GetGlobalData(static_cast<CLIPFORMAT>(nShapeFormat));
        if (!h)
            return;
        FOPContainer read(1024, 16, 16);
        const BOOL bRead =
            ReadShapeRecord(static_cast<const BYTE*>(GlobalLock(h)), GlobalSize(h), &read, &m_strLastClipboardError);
        GlobalUnlock(h);
        GlobalFree(h);
        if (!bRead) {
            AfxMessageBox(m_strLastClipboardError.GetString(), MB_ICONWARNING);
            return;
        }
        for (ULONG i = 0; i < read.GetCount(); ++i) {
            auto* pShape = static_cast<CFODrawShape*>(read.GetObject(i));
            // The bounds are worked out before the union, since PasteShapeList measures the
            // distance to the chosen point from its left and top. The union starts from an empty
            // rectangle, which adds nothing to it.
            pShape->UpdateBounds();
            pShape->UpdateRotateCenter();
            pasted.AddTail(pShape);
            rcBounds.UnionRect(rcBounds, pShape->GetBoundRect());
        }
        // The pasted list holds references of its own by now, so those received from
        // ReadShapeRecord are given back.
        ClpReleaseAll(read);
    } else if (data.IsDataAvailable(CF_UNICODETEXT) || data.IsDataAvailable(CF_TEXT)) {
        CString strText = GetClipboardText(&data);
        if (strText.IsEmpty())
            return;
        strText.Replace(u"\t", u" ");
        CFODrawShape* pShape = m_pModel->CreateShapeByType(kClpStaticType, CRect(0, 0, 180, 23));
        if (!pShape)
            return;
        // "Hello" stays a single-line label, while "Hello world" has two words and becomes
        // multi-line, as does one unbroken word of 150 characters.
        if (ClpWordCount(strText) > 1 || strText.GetLength() >= kClpMultiLineLength) {
            pShape->SetPropBool(P_ID_TEXT_MULTILINE, TRUE);
        } else {
            pShape->SetPropInt(P_ID_TEXT_VERT, 1);
            pShape->SetPropBool(P_ID_TEXT_MULTILINE, FALSE);
        }
        pShape->SetCaption(strText);
        ClpRename(m_pModel, pShape);
        pShape->UpdateBounds();
        m_pModel->InitNewShape(pShape);
        pasted.AddTail(pShape);
        // Released only after the list has taken the shape; in the reverse order the shape could
        // be destroyed before it is pasted.
        pShape->Release();
        rcBounds = pShape->GetBoundRect();
    } else if (data.IsDataAvailable(CF_BITMAP)) {
        HGLOBAL h = data.GetGlobalData(CF_BITMAP);
        QImage image;
        if (h) {
            // Decodes an encoded picture such as the PNG bytes that the copy commands store. A
            // missing block or undecodable data leaves the image null, and the test below ends the
            // paste.
            image.loadFromData(static_cast<const uchar*>(GlobalLock(h)), static_cast<int>(GlobalSize(h)));
            GlobalUnlock(h);
            GlobalFree(h);
        }
        CBitmap bitmap;
        if (image.isNull() || !bitmap.CreateFromImage(image))
            return;
        // The factory makes picture shapes from files only: a pasted picture has none.
        auto* pImage = new CFOImageShape;
        // The shape is made with new, so it gets its first reference here, matched by the Release
        // after the list has taken it.
        pImage->AddRef();
        pImage->Create(CRect(0, 0, 150, 23));
        const CString strCaption = m_pModel->MakeUniqueStemName(kClpImageType);
        // The rectangle takes the picture's size at one logical unit a pixel; the bounds for the
        // paste are read only after this.
        pImage->CreateFromBitmap(&bitmap, CRect(0, 0, image.width(), image.height()), strCaption);
        pImage->SetCaption(strCaption);
        ClpRename(m_pModel, pImage);
        m_pModel->InitNewShape(pImage);
        pasted.AddTail(pImage);
        pImage->Release();
        rcBounds = pImage->GetBoundRect();
    }
    // With none of the formats present the list is empty, and the call returns without adding an
    // undo step.
    PasteShapeList(&pasted, rcBounds);
}

// ---------------------------------------------------------------------------------------
// Update handlers

void CFOViewCore::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    if (m_pModel && m_pModel->IsDesignMode() && !ClpOpenEditor(*this)) {
        // One shape that may be copied is enough to enable the command; only a selection protected
        // throughout disables it.
        pCmdUI->Enable(!m_listSelected.IsEmpty() && !m_listSelected.AreAllCopyProtected());
        return;
    }
    FOInplaceEditor* pEditor = ClpOpenEditor(*this);
    // Without an editor this disables the command, which is the case outside design mode while
    // nothing is being edited.
    pCmdUI->Enable(pEditor && ClpEditorCanCopy(*this, pEditor));
}

void CFOViewCore::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    if (m_pModel && m_pModel->IsDesignMode() && !ClpOpenEditor(*this)) {
        pCmdUI->Enable(!m_listSelected.IsEmpty() && !m_listSelected.AreAllCopyProtected() &&
                       !m_listSelected.AreAllDeleteProtected());
        return;
    }
    FOInplaceEditor* pEditor = ClpOpenEditor(*this);
    // Only a control with its own operations tells cutting apart from copying; for the other
    // editors both depend on the same selection test.
    if (CFOInplaceControl* pControl = ClpOwnOpsControl(*this, pEditor)) {
        pCmdUI->Enable(pControl->CanCut());
        return;
    }
    pCmdUI->Enable(pEditor && ClpEditorCanCopy(*this, pEditor));
}

void CFOViewCore::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    FOInplaceEditor* pEditor = ClpOpenEditor(*this);
    COleDataObject data;
    // The clipboard is attached once for both branches that look at its formats. When that fails,
    // neither of them enables the command.
    const BOOL bAttached = data.AttachClipboard();
    if (m_pModel && m_pModel->IsDesignMode() && !pEditor) {
        pCmdUI->Enable(bAttached && (data.IsDataAvailable(static_cast<CLIPFORMAT>(ClpShapeFormat())) ||
                                     data.IsDataAvailable(CF_UNICODETEXT) || data.IsDataAvailable(CF_BITMAP)));
        return;
    }
    if (CFOInplaceControl* pControl = ClpOwnOpsControl(*this, pEditor)) {
        pCmdUI->Enable(pControl->CanPaste());
        return;
    }
    pCmdUI->Enable(pEditor && bAttached && (data.IsDataAvailable(CF_UNICODETEXT) || data.IsDataAvailable(CF_TEXT)));
}

void CFOViewCore::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const BOOL bDesign = m_pModel && m_pModel->IsDesignMode();
    pCmdUI->Enable(bDesign && !m_listSelected.IsEmpty() && !m_listSelected.AreAllDeleteProtected());
}

BOOL CFOViewCore::OnEditCommand(UINT nID)
{
    // TRUE says that the command was one of these four, whether or not it changed anything; FALSE
    // leaves any other number to the caller.
    switch (nID) {
    case 57632: OnEditClear(); return TRUE;
    case 57634: OnEditCopy(); return TRUE;
    case 57635: OnEditCut(); return TRUE;
    case 57637: OnEditPaste(); return TRUE;
    default: return FALSE;
    }
}

BOOL CFOViewCore::OnUpdateEditCommand(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return FALSE;
    // The numbers must match those in OnEditCommand, so that each command is enabled by its own
    // handler. TRUE means that the state was set, even when it was set to disabled.
    switch (pCmdUI->m_nID) {
    case 57632: OnUpdateEditClear(pCmdUI); return TRUE;
    case 57634: OnUpdateEditCopy(pCmdUI); return TRUE;
    case 57635: OnUpdateEditCut(pCmdUI); return TRUE;
    case 57637: OnUpdateEditPaste(pCmdUI); return TRUE;
    default: return FALSE;
    }
}
