#pragma once
// The rich-text shape (type 211): text in several fonts, sizes, colours and alignments, kept as
// RTF in the value text, with data fields in square brackets replaced by the current record's
// values. The text is laid out in twips on one fixed-resolution device and drawn scaled into
// any DC, so screen, preview and printer break its lines alike; no window is needed.
#include "forms/foeditboxshape.h"

#include <memory>

class QTextDocument;
class QTextEdit;

// The visible editor of the rich text while the user edits it in place.
class FORichTextEditor {
public:
    virtual ~FORichTextEditor() = default;
    // The editor's text widget; null while it has no window.
    virtual QTextEdit* GetTextEdit() = 0;
};

class CFOPRichEditShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOPRichEditShape)
public:
    static constexpr int kTypeId = 211;
    // Custom BOOL properties: drop blank lines, remove leading spaces.
    static constexpr int kDropBlankLinesId = 9186;
    static constexpr int kTrimLeadingSpacesId = 9187;

    CFOPRichEditShape();
    // The e-form part (value text and properties); the laid-out text starts empty.
    CFOPRichEditShape(const CFOPRichEditShape& other);
    CFOPRichEditShape& operator=(const CFOPRichEditShape&) = delete;
    ~CFOPRichEditShape() override;

    CFODrawShape* Copy() const override { return new CFOPRichEditShape(*this); }
    // The ports-shape part, then the value text.
    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The e-form values, then 9186 and 9187, both FALSE.
    void InitCustomValues() override;
    // The names of the data fields of the rich text, in order, a name used twice listed twice.
    void GetCaptionFieldNames(CStringArray& arNames) override;
    void GetCaptionLines(CStringArray& arNames) { GetCaptionFieldNames(arNames); }

    // Four corner points, the canvas, the e-form creation and the text as value text.
    virtual void CreateInView(const CRect& rect, FOCanvasHooks* pView, const CString& strText);
    // The editor while the shape is edited in place, else null.
    virtual FORichTextEditor* GetRichEditControl();
    // The window layer's rich editor (id 2234, multi-line) over the shape.
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    // A new editor starts with the whole text selected; an open one is left as it is.
    BOOL BeginInplaceEdit(FOCanvasHooks* pView, int x, int y) override;
    // A changed text goes back as the shape's RTF before the editor closes.
    void EndInplaceEdit() override;
    virtual void RichEditHook(void*) {}

    // Formatting of the editor's selection; without an editor setters do nothing and getters
    // answer the value given.
    void SetSelAlignment(int nAlignment);  // 1 left, 2 right, 3 centre
    int GetSelAlignment();                 // 1
    void SetSelEffect(DWORD dwEffect, int nOn);
    DWORD GetSelEffect(DWORD dwEffect);  // 0
    void SetSelFontName(const CString& strName);
    CString GetSelFontName();  // ""
    void SetSelFontSize(double dPoints);
    double GetSelFontSize();  // 9
    void SetSelColor(COLORREF crColor);
    COLORREF GetSelColor();  // the window text colour

    // The text as it was last drawn (fields merged, lines cleaned), for tests and export.
    QTextDocument* GetRenderDocument() const { return m_pRender.get(); }
    // Reads the value text (once per text) and, when the page shows data, merges the fields;
    // FALSE when there is no text. The lines break at dTextWidth twips (-1: no breaks).
    BOOL PrepareRenderDocument(double dTextWidth = -1);

protected:
    void DrawRichText(CDC* pDC);
    void MergeDataFields(QTextDocument& doc);
    void CleanUpLines(QTextDocument& doc);

    // The value text as read, and the copy drawn.
    std::unique_ptr<QTextDocument> m_pSource;
    std::unique_ptr<QTextDocument> m_pRender;
    CString m_strLoadedRichText;
};

// Character effects of the selection operations.
inline constexpr DWORD FO_CFE_BOLD = 1;
inline constexpr DWORD FO_CFE_ITALIC = 2;
inline constexpr DWORD FO_CFE_UNDERLINE = 4;
inline constexpr DWORD FO_CFE_STRIKEOUT = 8;
inline constexpr DWORD FO_CFE_PROTECTED = 16;
inline constexpr DWORD FO_CFE_LINK = 32;
