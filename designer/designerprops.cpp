/*
 * Shows the first selected shape of the active page in a form and writes edits back through its
 * view. Refresh reads the shape, sums up what it read in one string and refills the fields only
 * when the shape or that string has changed. The Apply methods run when editing of a field
 * finishes: each checks that the shown shape is still the first selected one, drops a value equal
 * to the shape's own, passes a new one to CDesignerView and calls Refresh.
 */
#include "designerprops.h"

#include "designerdoc.h"
#include "designerframe.h"
#include "designerview.h"

#include "action/fopropmacro.h"
#include "page/extabbinding.h"
#include "page/fodatamodel.h"
#include "property/fopropids.h"
#include "shape/fodrawshape.h"
#include "winapp.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

CString PropsText(const QLineEdit* pEdit) { return CString::FromUtf8(pEdit->text().toStdString()); }

QString PropsQString(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// The names a text shows as "[name]", each once, as fields of the template's data or as
// variables: "Field City", "Field City, Variable Total".
CString BracketBindings(const CString& strText, CExtTabModelManager* pTemplate)
{
    // A name runs from "[" to the first "]" after it. With a data field City, "[City] [Total]
    // [City]" gives "Field City, Variable Total": the second City is already in seen. A "[" with
    // no "]" after it ends the scan, and "[]" adds nothing.
    CString strOut;
    std::vector<CString> seen;
    int nAt = 0;
    while ((nAt = strText.Find(u'[', nAt)) >= 0) {
        const int nEnd = strText.Find(u']', nAt + 1);
        if (nEnd < 0)
            break;
        const CString strName = strText.Mid(nAt + 1, nEnd - nAt - 1);
        nAt = nEnd + 1;
        if (strName.IsEmpty() || std::find(seen.begin(), seen.end(), strName) != seen.end())
            continue;
        seen.push_back(strName);
        BOOL bField = FALSE;
        // Without a template no field can match, so each name comes out as a variable.
        for (int i = 0; pTemplate && i < pTemplate->GetFieldCount() && !bField; ++i)
            bField = pTemplate->GetFieldName(i) == strName;
        if (!strOut.IsEmpty())
            strOut += u", ";
        strOut += (bField ? u"Field " : u"Variable ") + strName;
    }
    return strOut;
}

}  // namespace

CDesignerPropertyPane::CDesignerPropertyPane() = default;

CDesignerPropertyPane::~CDesignerPropertyPane() = default;

CWnd* CDesignerPropertyPane::OnCreateContent()
{
    // If Create fails, the host dies with this local and m_pName stays null, which makes Refresh
    // return at once.
    auto pHost = std::make_unique<CWnd>();
    if (!pHost->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 220, 300), this, 1))
        return nullptr;
    QWidget* w = pHost->GetWidget();
    auto* pForm = new QFormLayout(w);
    m_pName = new QLineEdit(w);
    m_pText = new QLineEdit(w);
    pForm->addRow(QStringLiteral("Name"), m_pName);
    pForm->addRow(QStringLiteral("Text"), m_pText);
    static const char* const kBoxNames[4] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        m_pBox[i] = new QSpinBox(w);
        m_pBox[i]->setRange(i < 2 ? -100000 : 1, 100000);
        m_pBox[i]->setKeyboardTracking(false);
        pForm->addRow(QString::fromLatin1(kBoxNames[i]), m_pBox[i]);
        QObject::connect(m_pBox[i], &QSpinBox::editingFinished, w, [this] { ApplyBox(); });
    }
    m_pBinding = new QLabel(w);
    m_pBinding->setWordWrap(true);
    pForm->addRow(QStringLiteral("Data"), m_pBinding);
    QObject::connect(m_pName, &QLineEdit::editingFinished, w, [this] { ApplyName(); });
    QObject::connect(m_pText, &QLineEdit::editingFinished, w, [this] { ApplyText(); });
    m_pHost = std::move(pHost);
    Refresh();
    return m_pHost.get();
}

// Looked up anew on each call, as the active child and its page tab can change in between. Null
// when the main window is no designer frame or has no active child.
CDesignerView* CDesignerPropertyPane::ActiveView() const
{
    auto* pFrame = dynamic_cast<CDesignerFrame*>(AfxGetMainWnd());
    CDesignerChildFrame* pChild = pFrame ? pFrame->GetActiveDesignerChild() : nullptr;
    return pChild ? pChild->GetPageView(pChild->GetPageTabs().GetActivePageIndex()) : nullptr;
}

void CDesignerPropertyPane::Refresh()
{
    if (!m_pName)
        return;
    CDesignerView* pView = ActiveView();
    CFODrawShape* pShape = pView && pView->GetSelectionCount() > 0 ? pView->GetFirstSelected() : nullptr;
    CString strName, strText;
    CRect rc;
    CString strBinding;
    if (pShape) {
        strName = pShape->GetShapeName();
        pShape->GetCaption(strText);
        rc = pShape->GetBoundRect();
        int nKind = -1;
        if (pShape->GetPropInt(nKind, P_ID_EXT_BIND_DATA) && (nKind == kBindField || nKind == kBindVariable)) {
            CString strBound;
            pShape->GetPropString(strBound, nKind == kBindField ? P_ID_BIND_FIELD : P_ID_BIND_VARIABLE);
            strBinding = (nKind == kBindField ? u"Field " : u"Variable ") + strBound;
        } else {
            // A text shows its names in its own words.
            CDesignerDoc* pDoc = pView->GetDesignerDoc();
            strBinding = BracketBindings(strText, pDoc ? &pDoc->GetTemplate() : nullptr);
        }
    }
    // A shape Box1 with the text "[City]" at 10,20, 30 wide and 40 high, gives
    // "Box1|[City]|10,20,30,40|Field City" if City is a data field. The separators are there even
    // with no shape, so the first Refresh differs from the empty m_strShown and fills the form.
    CString strState;
    strState.Format(u"%s|%s|%d,%d,%d,%d|%s", strName.GetString(), strText.GetString(), rc.left, rc.top, rc.Width(),
                    rc.Height(), strBinding.GetString());
    // A field being typed in keeps its text.
    if (pShape == m_pShape && strState == m_strShown)
        return;
    m_pShape = pShape;
    m_strShown = strState;
    QWidget* w = m_pName->parentWidget();
    w->setEnabled(pShape != nullptr);
    if (!m_pName->hasFocus())
        m_pName->setText(PropsQString(strName));
    if (!m_pText->hasFocus())
        m_pText->setText(PropsQString(strText));
    const int values[4] = {rc.left, rc.top, rc.Width(), rc.Height()};
    for (int i = 0; i < 4; ++i)
        if (!m_pBox[i]->hasFocus()) {
            // The value comes from the shape, not from the user, so the box must not announce it
            // as a change.
            const QSignalBlocker block(m_pBox[i]);
            m_pBox[i]->setValue(values[i]);
        }
    m_pBinding->setText(PropsQString(strBinding));
}

void CDesignerPropertyPane::ApplyName()
{
    CDesignerView* pView = ActiveView();
    // m_pShape dates from an earlier Refresh, so it is compared with the live selection before
    // anything is read through it. Leaving the field also finishes an edit; the name test keeps
    // that from adding an undo step that changes nothing.
    if (!pView || !m_pShape || pView->GetFirstSelected() != m_pShape || PropsText(m_pName) == m_pShape->GetShapeName())
        return;
    pView->SetShapeString(m_pShape, PropsText(m_pName), P_ID_NAME);
    Refresh();
}

void CDesignerPropertyPane::ApplyText()
{
    CDesignerView* pView = ActiveView();
    if (!pView || !m_pShape || pView->GetFirstSelected() != m_pShape)
        return;
    CString strOld;
    m_pShape->GetCaption(strOld);
    if (PropsText(m_pText) == strOld)
        return;
    pView->SetShapeString(m_pShape, PropsText(m_pText), P_ID_CAPTION);
    Refresh();
}

void CDesignerPropertyPane::ApplyBox()
{
    CDesignerView* pView = ActiveView();
    if (!pView || !m_pShape || pView->GetFirstSelected() != m_pShape)
        return;
    // The boxes hold a size, the rectangle needs corners: 10, 20, 30, 40 become left 10, top 20,
    // right 40, bottom 60.
    const CRect rc(m_pBox[0]->value(), m_pBox[1]->value(), m_pBox[0]->value() + m_pBox[2]->value(),
                   m_pBox[1]->value() + m_pBox[3]->value());
    if (rc == m_pShape->GetBoundRect())
        return;
    pView->SetShapeRect(m_pShape, rc);
    Refresh();
}
