/*
 * Draws formatted text held as RTF in the shape's value text, and lets it be edited in place. For
 * painting, the RTF is parsed into a source document that is kept until the text changes; a fresh
 * clone of it takes the field values of the model, is laid out in twips and is scaled onto the
 * device. Editing works on a separate control, whose text goes back into the value when the edit
 * ends, and the next paint notices the difference and parses again. The selection methods act on
 * that control, so they change or report formatting only while it is open.
 */
#include "text/foprichshape.h"

#include "archive.h"
#include "coll.h"
#include "dc.h"
#include "gdiobj.h"
#include "page/fofactory.h"
#include "property/fopropids.h"
#include "support/foglobals.h"
#include "text/fortf.h"
#include "geometry/foclamped.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

IMPLEMENT_SERIAL(CFOPRichEditShape, CFOPEFormBaseShape, VERSIONABLE_SCHEMA | 1)

namespace {

CFODrawShape* CreateRichEditShapeOfType() { return new CFOPRichEditShape; }

// The constructor of the static object below does the registration, so the factory can make this
// type without this class being named anywhere else.
struct RichEditShapeRegistrar {
    RichEditShapeRegistrar() { FORegisterShapeCreator(CFOPRichEditShape::kTypeId, &CreateRichEditShapeOfType); }
};
const RichEditShapeRegistrar kRegisterRichEditShape;

constexpr int kTwipsPerInch = 1440;
constexpr int kMaxFieldName = 255;

// The one device every rich text is laid out on: 1440 dots per inch, so layout units are twips.
QPaintDevice* RichLayoutDevice()
{
    // The single pixel is never painted; the image just carries a resolution. 1440 / 0.0254 rounds
    // to 56693 dots per metre, which is 1440 dots per inch again. Layouts hold a plain pointer to
    // it, so it has to be static.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int nDotsPerMetre = int(kTwipsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(nDotsPerMetre);
        image.setDotsPerMeterY(nDotsPerMetre);
        return image;
    }();
    return &device;
}

// Logical units are screen pixels on every device: the screen's logical resolution across and
// down, also while printing, previewing or writing page images at another resolution.
CSize RichTextResolution()
{
    const FOGlobalResources& res = FOGetGlobalResources();
    // The lower limit of 1 matters because DrawRichText divides by both numbers.
    return CSize(std::max(1, res.m_nLogPixelsX), std::max(1, res.m_nLogPixelsY));
}

// The margin is set to 0 because a text document has one by default, which would inset the text
// and narrow its lines against the box.
std::unique_ptr<QTextDocument> NewRichDocument()
{
    auto pDoc = std::make_unique<QTextDocument>();
    pDoc->documentLayout()->setPaintDevice(RichLayoutDevice());
    pDoc->setDocumentMargin(0);
    return pDoc;
}

// An empty line counts as blank. A tab or a no-break space does not, so a line holding one is
// kept.
bool IsBlankLine(const QString& text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\r' && c != u'\n' && c != QChar::LineSeparator)
            return false;
    return true;
}

}  // namespace

CFOPRichEditShape::CFOPRichEditShape()
{
    SetShapeType(kTypeId);
    SetPropBool(P_ID_NULL_PEN, TRUE);
    ReleaseBrushObject();
    SetPropBool(P_ID_TRANSPARENT, TRUE);
    ReleaseBrushObject();
    SetPropInt(P_ID_BURSHTYPE, 0);
    SetWithFont(TRUE);
    SetPropLabelShow(FALSE);
    SetPropBool(P_ID_TABORDERPROTECT, FALSE);
}

// The parsed and the drawn document are not taken over; the copy makes its own at its first paint.
CFOPRichEditShape::CFOPRichEditShape(const CFOPRichEditShape& other) : CFOPEFormBaseShape(other) {}

CFOPRichEditShape::~CFOPRichEditShape() = default;

// The call goes straight to the ports shape and passes over the form base, so whatever the form
// base's own Serialize does has no part in this stored form. The cached document needs no reset on
// reading, since the next paint compares the new text with the one it was parsed from.
void CFOPRichEditShape::Serialize(CArchive& ar)
{
    CFODrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_strValueText;
    } else {
        CString strText;
        ar >> strText;
        m_strValueText = strText;
    }
}

// The same string goes to the base as the creation text and then becomes the RTF value. The view
// is set first, so it is already known while the base creates the shape.
void CFOPRichEditShape::CreateInView(const CRect& rect, FOCanvasHooks* pView, const CString& strText)
{
    const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                              {rect.left, rect.bottom}};
    const int nCount = 4;
    SetPoints(corners, &nCount);
    SetView(pView);
    CFOPEFormBaseShape::Create(rect, strText);
    SetValueText(strText);
}

// TRUE does not promise a control: it is also returned when no hook is installed or the hook
// yields none. Callers have to test GetInplaceControl or GetRichEditControl for null. If a control
// is already there, the style passed in has no effect.
BOOL CFOPRichEditShape::CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle)
{
    if (m_pControl)
        return TRUE;
    const FOShapeUIHooks& hooks = FOGetShapeUIHooks();
    m_pControl = hooks.pfnCreateInplaceControl ? hooks.pfnCreateInplaceControl("CFORichEditControl", this) : nullptr;
    if (!m_pControl)
        return TRUE;
    CWnd* pParent = pView ? pView->GetCanvasWnd() : nullptr;
    constexpr DWORD kRichMultiLine = 0x0004;  // ES_MULTILINE
    return m_pControl->Create(pParent, dwStyle | kRichMultiLine, CRect(0, 0, 0, 0), 2234);
}

BOOL CFOPRichEditShape::BeginInplaceEdit(FOCanvasHooks* pView, int x, int y)
{
    // Whether an editor was open has to be known before the base call opens one. Only a newly
    // opened editor gets all its text selected; a further call on an open one leaves the user's
    // selection alone.
    const BOOL bOpen = GetInplaceControl() != nullptr;
    const BOOL bResult = CFOPEFormBaseShape::BeginInplaceEdit(pView, x, y);
    if (!bOpen)
        if (FORichTextEditor* pEditor = GetRichEditControl())
            if (QTextEdit* pEdit = pEditor->GetTextEdit())
                pEdit->selectAll();
    return bResult;
}

void CFOPRichEditShape::EndInplaceEdit()
{
    // The text is fetched before the base ends the edit, while the control is certainly still
    // there. An unmodified control is not read back, so merely opening and closing the editor
    // leaves the stored RTF as it was.
    if (m_pControl && m_pControl->IsModified()) {
        CString strRtf;
        m_pControl->GetText(strRtf);
        SetValueText(strRtf);
    }
    CFOPEFormBaseShape::EndInplaceEdit();
}

FORichTextEditor* CFOPRichEditShape::GetRichEditControl()
{
    // The cast gives null both when no control is open and when it is of another kind.
    return dynamic_cast<FORichTextEditor*>(GetInplaceControl());
}

// FALSE means there is nothing to draw: the value is empty, or the document is after merging and
// cleaning up. The width is in twips, as the layout device is.
BOOL CFOPRichEditShape::PrepareRenderDocument(double dTextWidth)
{
    const CString strValue = GetValueText();
    if (strValue.IsEmpty())
        return FALSE;
    // Parsing happens only when the text differs from the one last parsed, so repaints and record
    // changes cost a clone but no RTF reading.
    if (!m_pSource || strValue != m_strLoadedRichText) {
        m_pSource = NewRichDocument();
        FOReadRtf(strValue, *m_pSource);
        m_strLoadedRichText = strValue;
    }
    // The drawn copy is made afresh each time, so a merged record never shows in design mode.
    m_pRender.reset(m_pSource->clone());
    // The layout is made and the values go in as one edit, so the text is not laid out before
    // or after every field; the one full layout runs with the width, the device and the merged
    // values in place.
    QTextCursor edit(m_pRender.get());
    edit.beginEditBlock();
    // The paint device belongs to the layout, not to the document, so the clone's new layout has
    // to be given it again.
    m_pRender->documentLayout()->setPaintDevice(RichLayoutDevice());
    FOPageModelHooks* pModel = GetModel();
    if (pModel && pModel->IsSubstitutionOn())
        MergeDataFields(*m_pRender);
    edit.endEditBlock();
    m_pRender->setTextWidth(dTextWidth);
    return !m_pRender->isEmpty();
}

// Replaces each usable [name] by the model's text for that name: "Dear [Name]," with the value
// "Ann" becomes "Dear Ann,". An opening bracket pairs with the next closing one, so "[a[b]" asks
// for the name "a[b". An opening bracket that is never closed ends the search and stays as text.
void CFOPRichEditShape::MergeDataFields(QTextDocument& doc)
{
    FOPageModelHooks* pModel = GetModel();
    if (!pModel)
        return;
    QTextCursor open(&doc);
    for (;;) {
        open = doc.find(QStringLiteral("["), open.position());
        if (open.isNull())
            break;
        const QTextCursor close = doc.find(QStringLiteral("]"), open.position());
        if (close.isNull())
            break;
        QTextCursor token(&doc);
        token.setPosition(open.selectionEnd());
        token.setPosition(close.selectionStart(), QTextCursor::KeepAnchor);
        const QString name = token.selectedText();
        // A pair that is empty, too long or spread over several lines is ordinary text. It stays,
        // and the search goes on behind its closing bracket; GetCaptionFieldNames applies the same
        // tests and has to change along with these.
        if (name.isEmpty() || name.size() > kMaxFieldName || name.contains(QChar::ParagraphSeparator) ||
            name.contains(QChar::LineSeparator) || name.contains(u'\r') || name.contains(u'\n')) {
            open.setPosition(close.selectionEnd());
            continue;
        }
        CString strValue;
        pModel->GetVariableText(strValue, FOFromQString(name));
        QTextCursor whole(&doc);
        whole.setPosition(open.selectionStart());
        whole.setPosition(close.selectionEnd(), QTextCursor::KeepAnchor);
        // A cursor reports the format of the character before it, here the opening bracket. The
        // value takes on that format, whatever formatting the name inside the brackets has.
        const QTextCharFormat cf = open.charFormat();
        whole.insertText(FOToQString(strValue), cf);
        open = QTextCursor(&doc);
        // The search resumes behind the inserted value. Brackets inside a value are thus not
        // expanded in turn, and a value containing its own field name cannot loop forever.
        open.setPosition(whole.position());
    }
    // This comes after the merge because a field with an empty value can leave a line blank, or
    // leave spaces at its start.
    CleanUpLines(doc);
}

// Works directly on the merged clone, so the stored text keeps its blank lines and spaces. Both
// options start as FALSE, see InitCustomValues, and then nothing is touched.
void CFOPRichEditShape::CleanUpLines(QTextDocument& doc)
{
    BOOL bDropBlank = FALSE;
    BOOL bTrim = FALSE;
    GetPropBool(bDropBlank, kDropBlankLinesId);
    GetPropBool(bTrim, kTrimLeadingSpacesId);
    if (!bDropBlank && !bTrim)
        return;
    // A paragraph holds one line, or several split by soft line breaks; each is looked at whole,
    // however long. After a change the paragraph is looked at again from its start.
    QTextBlock block = doc.begin();
    while (block.isValid()) {
        const QString text = block.text();
        // Positions found in the block's text are relative to it; adding nBlock turns them into
        // document positions for the cursor.
        const int nBlock = block.position();
        const bool bLastBlock = !block.next().isValid();
        bool bChanged = false;
        for (int nStart = 0;;) {
            const int nBreak = int(text.indexOf(QChar::LineSeparator, nStart));
            const bool bLastInBlock = nBreak < 0;
            const int nEnd = bLastInBlock ? int(text.size()) : nBreak;
            const QString line = text.mid(nStart, nEnd - nStart);
            QTextCursor c(&doc);
            // The blank test comes before trimming, so a line of nothing but spaces is either
            // dropped whole or, with dropping off, left as it is. The last line of the document
            // stays even when blank.
            if (IsBlankLine(line)) {
                if (bDropBlank && !(bLastInBlock && bLastBlock)) {
                    // One separator has to go with the line, or a blank line would remain. With |
                    // for a soft break, "a||b" loses its second break and becomes "a|b", and a
                    // paragraph "a|" loses the break before its empty end. A paragraph that is
                    // blank throughout goes together with its paragraph end.
                    if (!bLastInBlock) {
                        // The line with the soft break after it.
                        c.setPosition(nBlock + nStart);
                        c.setPosition(nBlock + nEnd + 1, QTextCursor::KeepAnchor);
                    } else if (nStart > 0) {
                        // The paragraph's last line with the soft break before it.
                        c.setPosition(nBlock + nStart - 1);
                        c.setPosition(nBlock + nEnd, QTextCursor::KeepAnchor);
                    } else {
                        c.setPosition(nBlock);
                        c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
                    }
                    c.removeSelectedText();
                    bChanged = true;
                    break;
                }
            } else if (bTrim && line.startsWith(u' ')) {
                // n stays below the line's length, since a line of spaces alone was caught by the
                // blank test. Just ordinary spaces are counted, so a leading tab ends the run.
                int n = 0;
                while (n < line.size() && line[n] == u' ')
                    ++n;
                c.setPosition(nBlock + nStart);
                c.setPosition(nBlock + nStart + n, QTextCursor::KeepAnchor);
                c.removeSelectedText();
                bChanged = true;
                break;
            }
            if (bLastInBlock)
                break;
            nStart = nEnd + 1;
        }
        // After a change the old text and positions are out of date, so the block is looked up
        // anew at the same position. If a whole paragraph went, that is the one which moved up
        // into its place. The loop ends because each change removes at least one character.
        block = bChanged ? doc.findBlock(nBlock) : block.next();
    }
}

// Lists the names in text order, and a field used twice appears twice: "[A] [B] [A]" gives A, B,
// A. The list is emptied first, so without a model or text it comes back empty. The RTF is parsed
// into a document of its own, which leaves the painting cache alone.
void CFOPRichEditShape::GetCaptionFieldNames(CStringArray& arNames)
{
    arNames.RemoveAll();
    const CString strValue = GetValueText();
    if (!GetModel() || strValue.IsEmpty())
        return;
    auto pDoc = NewRichDocument();
    FOReadRtf(strValue, *pDoc);
    const QString text = pDoc->toPlainText();
    int p = 0;
    for (;;) {
        const int o = int(text.indexOf(u'[', p));
        if (o < 0)
            break;
        const int c = int(text.indexOf(u']', o + 1));
        if (c < 0)
            break;
        const QString name = text.mid(o + 1, c - o - 1);
        if (!name.isEmpty() && name.size() <= kMaxFieldName && !name.contains(QChar::ParagraphSeparator) &&
            !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(QChar::LineSeparator))
            arNames.Add(FOFromQString(name));
        // Going on behind the closing bracket, for accepted and rejected names alike, keeps the
        // pairing the same as in MergeDataFields.
        p = c + 1;
    }
}

void CFOPRichEditShape::InitCustomValues()
{
    CFOPEFormBaseShape::InitCustomValues();
    FOPPropertyValue v;
    v.SetBool(FALSE);
    m_customValues.push_back(FOPCustomValue{kDropBlankLinesId, v});
    m_customValues.push_back(FOPCustomValue{kTrimLeadingSpacesId, v});
}

void CFOPRichEditShape::OnDrawFlat(CDC* pDC) { DrawRichText(pDC); }

void CFOPRichEditShape::OnDraw3d(CDC* pDC) { DrawRichText(pDC); }

// Fills the box, then lays the text out for the logical size of the box and stretches the result
// to its device size. Zoom and printer resolution enter only through the stretch, so they do not
// alter the layout width.
void CFOPRichEditShape::DrawRichText(CDC* pDC)
{
    if (!pDC)
        return;
    OnDrawBody(pDC);
    int nBrush = 1;
    COLORREF crPattern = 0;
    COLORREF crBack = 0xFFFFFF;
    GetPropInt(nBrush, P_ID_BURSHTYPE);
    GetPropColor(crPattern, P_ID_PATTERNCOLOR);
    GetPropColor(crBack, P_ID_BK_COLOR);
    if (m_nPointCount > 0)
        FillPolygon(pDC, m_points.data(), m_nPointCount, crBack, crPattern, nBrush);
    CRect rc = GetNormalBoundRect();
    rc.NormalizeRect();
    // The check also keeps both twip sizes above zero for the divisions below.
    if (rc.Width() <= 1 || rc.Height() <= 1)
        return;
    // The box in twips from the resolution of the logical units; the device draws it through its
    // own mapping, so a printer, a preview and a page image break lines as the screen does.
    const CSize res = RichTextResolution();
    // At 96 pixels per inch one pixel is 15 twips, so a box 200 wide gives 3000 twips.
    const double dTwipsWidth = double(rc.Width()) * kTwipsPerInch / res.cx;
    const double dTwipsHeight = double(rc.Height()) * kTwipsPerInch / res.cy;
    if (!PrepareRenderDocument(dTwipsWidth))
        return;
    COLORREF crText = 0;
    GetPropColor(crText, P_ID_FONT_COLOR);
    CRect rcDevice = rc;
    // The mapping may turn an axis round, so the device rectangle is normalized before its corner
    // and size are used.
    pDC->LPtoDP(&rcDevice);
    rcDevice.NormalizeRect();
    QPainter* pPainter = pDC->GetPainter();
    if (!pPainter || rcDevice.Width() <= 0)
        return;
    // The 3000 twips of a box 200 wide, shown 400 device pixels wide, give a factor of about
    // 0.133. Across and down are scaled separately, since the two resolutions can differ.
    const double dScaleX = double(rcDevice.Width()) / dTwipsWidth;
    const double dScaleY = double(rcDevice.Height()) / dTwipsHeight;
    // The painter belongs to the device context, so shift, scale and clip have to be undone by the
    // restore; an early return in between would leave them in force for later drawing.
    pPainter->save();
    pPainter->translate(rcDevice.left, rcDevice.top);
    pPainter->scale(dScaleX, dScaleY);
    QAbstractTextDocumentLayout::PaintContext context;
    // The palette colour applies to text that has no colour of its own in the RTF.
    context.palette.setColor(QPalette::Text, QColor(GetRValue(crText), GetGValue(crText), GetBValue(crText)));
    context.clip = QRectF(0, 0, dTwipsWidth, dTwipsHeight);
    // Text that runs past the bottom of the box is cut off; the box does not grow. The clip is in
    // twips because the painter is already scaled.
    pPainter->setClipRect(context.clip);
    m_pRender->documentLayout()->draw(pPainter, context);
    pPainter->restore();
    if (GetInplaceControl()) {
        CRect rcEdit = rc;
        rcEdit.left = FOAddClamped(rcEdit.left, 2);
        rcEdit.top = FOAddClamped(rcEdit.top, 2);
        DrawInplaceControl(pDC, rcEdit);
    }
}

// ---- Selection formatting

namespace {

QTextEdit* RichTextEditOf(CFOPRichEditShape* pShape)
{
    FORichTextEditor* pEditor = pShape->GetRichEditControl();
    return pEditor ? pEditor->GetTextEdit() : nullptr;
}

// Merging changes just the properties set in cf, so making text bold leaves its font and colour
// alone. The call on the editor also sets the format for what is typed next, which is what counts
// when nothing is selected.
void MergeSelectionFormat(QTextEdit* pEdit, const QTextCharFormat& cf)
{
    QTextCursor c = pEdit->textCursor();
    c.mergeCharFormat(cf);
    pEdit->mergeCurrentCharFormat(cf);
}

// The format of the selection's first character (the one before the caret without a
// selection), whichever end the caret is at.
QTextCharFormat FirstSelectedFormat(QTextEdit* pEdit)
{
    const QTextCursor sel = pEdit->textCursor();
    if (!sel.hasSelection())
        return sel.charFormat();
    QTextCursor c(pEdit->document());
    // A cursor gives the format of the character before it, hence the + 1: for a selection from 3
    // to 7 position 4 reports the character at 3.
    c.setPosition(sel.selectionStart() + 1);
    return c.charFormat();
}

// The format of each character of the selection (the one before the caret without one).
template <typename Fn>
void ForEachSelectedFormat(QTextEdit* pEdit, Fn fn)
{
    const QTextCursor sel = pEdit->textCursor();
    if (!sel.hasSelection()) {
        fn(sel.charFormat());
        return;
    }
    QTextCursor c(pEdit->document());
    // A selection from 3 to 6 visits the positions 4, 5 and 6, that is, the characters at 3, 4 and
    // 5. The time taken grows with the length of the selection.
    for (int p = sel.selectionStart(); p < sel.selectionEnd(); ++p) {
        c.setPosition(p + 1);
        fn(c.charFormat());
    }
}

}  // namespace

// The codes are 1 for left, 2 for right and 3 for centre, and any other number means left.
// Alignment belongs to paragraphs, so a paragraph touched by the selection changes as a whole.
void CFOPRichEditShape::SetSelAlignment(int nAlignment)
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return;
    const Qt::Alignment a = nAlignment == 2 ? Qt::AlignRight : nAlignment == 3 ? Qt::AlignHCenter : Qt::AlignLeft;
    pEdit->setAlignment(a);
    pEdit->setFocus();
}

// Anything that is neither right nor centred, justified text included, is reported as 1, as is a
// closed editor.
int CFOPRichEditShape::GetSelAlignment()
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return 1;
    const Qt::Alignment a = pEdit->alignment();
    if (a & Qt::AlignRight)
        return 2;
    if (a & Qt::AlignHCenter)
        return 3;
    return 1;
}

// Takes one effect at a time: flags combined in dwEffect match no case, and the method returns
// without a change or a focus move. Only nOn equal to 1 switches an effect on; other values switch
// it off.
void CFOPRichEditShape::SetSelEffect(DWORD dwEffect, int nOn)
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return;
    const bool bOn = nOn == 1;
    QTextCharFormat cf;
    switch (dwEffect) {
    case FO_CFE_BOLD: cf.setFontWeight(bOn ? QFont::Bold : QFont::Normal); break;
    case FO_CFE_ITALIC: cf.setFontItalic(bOn); break;
    case FO_CFE_UNDERLINE: cf.setFontUnderline(bOn); break;
    case FO_CFE_STRIKEOUT: cf.setFontStrikeOut(bOn); break;
    case FO_CFE_PROTECTED: cf.setProperty(kFORtfProtectedProperty, bOn); break;
    case FO_CFE_LINK: cf.setAnchor(bOn); break;
    default: return;
    }
    MergeSelectionFormat(pEdit, cf);
    pEdit->setFocus();
}

// The answer is the flag itself or 0, judged by the first selected character alone, so a selection
// that is partly bold reports how it begins. Weights heavier than bold count as bold too.
DWORD CFOPRichEditShape::GetSelEffect(DWORD dwEffect)
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return 0;
    const QTextCharFormat cf = FirstSelectedFormat(pEdit);
    switch (dwEffect) {
    case FO_CFE_BOLD: return cf.fontWeight() >= QFont::Bold ? dwEffect : 0;
    case FO_CFE_ITALIC: return cf.fontItalic() ? dwEffect : 0;
    case FO_CFE_UNDERLINE: return cf.fontUnderline() ? dwEffect : 0;
    case FO_CFE_STRIKEOUT: return cf.fontStrikeOut() ? dwEffect : 0;
    case FO_CFE_PROTECTED: return cf.boolProperty(kFORtfProtectedProperty) ? dwEffect : 0;
    case FO_CFE_LINK: return cf.isAnchor() ? dwEffect : 0;
    default: return 0;
    }
}

void CFOPRichEditShape::SetSelFontName(const CString& strName)
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return;
    QTextCharFormat cf;
    cf.setFontFamilies({FOToQString(strName)});
    MergeSelectionFormat(pEdit, cf);
}

// An empty string can mean a closed editor, a selection with several fonts, or text that names no
// font. Where a format lists several families, the first one counts.
CString CFOPRichEditShape::GetSelFontName()
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return CString();
    QString family;
    bool bMixed = false;
    bool bFirst = true;
    ForEachSelectedFormat(pEdit, [&](const QTextCharFormat& cf) {
        const QStringList families = cf.fontFamilies().toStringList();
        const QString f = families.isEmpty() ? QString() : families.first();
        if (bFirst)
            family = f;
        else if (f != family)
            bMixed = true;
        bFirst = false;
    });
    return bMixed ? CString() : FOFromQString(family);
}

// The conversion cuts off instead of rounding: 10.53 points make 210 twips and are set as 10.5.
void CFOPRichEditShape::SetSelFontSize(double dPoints)
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return;
    // Sizes are kept in whole twips.
    const int nTwips = int(dPoints * 20);
    QTextCharFormat cf;
    cf.setFontPointSize(nTwips / 20.0);
    MergeSelectionFormat(pEdit, cf);
}

// The result 9 also stands for a closed editor, mixed sizes and text without a point size, so a
// caller cannot tell these from a real 9. Comparing doubles exactly works for sizes from
// SetSelFontSize, since equal twips give equal values.
double CFOPRichEditShape::GetSelFontSize()
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return 9;
    double dSize = 0;
    bool bMixed = false;
    bool bFirst = true;
    ForEachSelectedFormat(pEdit, [&](const QTextCharFormat& cf) {
        const double d = cf.fontPointSize();
        if (bFirst)
            dSize = d;
        else if (d != dSize)
            bMixed = true;
        bFirst = false;
    });
    return bMixed || dSize <= 0 ? 9 : dSize;
}

void CFOPRichEditShape::SetSelColor(COLORREF crColor)
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return;
    QTextCharFormat cf;
    cf.setForeground(QColor(GetRValue(crColor), GetGValue(crColor), GetBValue(crColor)));
    MergeSelectionFormat(pEdit, cf);
}

// The first selected character decides, so mixed colours are not noticed. Text without a
// foreground of its own reads as black, the colour of a default brush, even if the shape's font
// colour is another.
COLORREF CFOPRichEditShape::GetSelColor()
{
    QTextEdit* pEdit = RichTextEditOf(this);
    if (!pEdit)
        return GetSysColor(COLOR_WINDOWTEXT);
    const QColor c = FirstSelectedFormat(pEdit).foreground().color();
    return RGB(c.red(), c.green(), c.blue());
}
