#pragma once
// Edit fields of a form with a format or a button of their own: number, ".." button, drop-down
// menu and calculator fields, spin and password fields, masked and post-number fields, date
// fields and the month calendar.
#include "datetime.h"
#include "forms/foeditboxshape.h"
#include "uitypes.h"

class CImageList;
class CMenu;
class CFOYueObj;

// Child window ids of the in-place editors.
inline constexpr UINT FO_ID_BUTTON_EDITOR = 2236;
inline constexpr UINT FO_ID_NUMBER_EDITOR = 2238;
inline constexpr UINT FO_ID_SPIN_EDITOR = 2239;
inline constexpr UINT FO_ID_MASK_EDITOR = 2242;
// The first command id of a drop-menu field's menu.
inline constexpr UINT FO_ID_DROP_MENU_FIRST = 31050;
// The icon on a date field's drop button.
inline constexpr UINT FO_IDI_DATE_BUTTON = 29189;
// Notices of a month calendar (WM_NOTIFY codes) and the date drop-down's own.
inline constexpr UINT FO_MCN_SELCHANGE = static_cast<UINT>(-749);
inline constexpr UINT FO_MCN_GETDAYSTATE = static_cast<UINT>(-747);
inline constexpr UINT FO_MCN_SELECT = static_cast<UINT>(-746);
inline constexpr UINT FO_DTN_DROPDOWN = static_cast<UINT>(-754);
// The id of the month calendar inside a date drop-down.
inline constexpr UINT FO_ID_DROP_CALENDAR = 3;

// Registers the fields of this header for their type ids (done with the other form controls).
void FORegisterFormEdits();
void FORegisterDateShapes();

// Pops the menu up at a logical point of the canvas and answers the chosen id (0 for none);
// the ids from nFirst on for nCount items are enabled.
UINT FOTrackFormMenu(CMenu& menu, FOCanvasHooks* pView, int x, int y, UINT nFirst, UINT nCount);

// A number text read as the standard conversion does, except that digits grouped by "," in
// threes before the decimal point read as one number ("1,234.5" is 1234.5); 0 without digits.
double FOReadNumberText(const CString& strText);
// "%.Nf" of the value, N clamped to 0..15.
CString FOFormatFixed(double dValue, int nDecimals);

// ---- Number field

class CFONumberEditShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFONumberEditShape)
public:
    static constexpr int kTypeId = 206;

    CFONumberEditShape();
    CFONumberEditShape(const CFONumberEditShape& other);
    CFONumberEditShape& operator=(const CFONumberEditShape& other);
    CFODrawShape* Copy() const override { return new CFONumberEditShape(*this); }
    // The edit box's record, then the reserved character, grouping, percent, symbol, decimals
    // and the minus permission; records before format 29 lack grouping, percent and symbol.
    void Serialize(CArchive& ar) override;

    // The formatted value; a zero or non-numeric value draws nothing.
    virtual void DrawNumberText(CDC* pDC, BOOL bFlat);
    // At least 60 x 24, fill and border lines, then the formatted value. The 3-D look is the
    // edit box's, with the raw value text.
    void OnDrawFlat(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    // One line, aligned as the text.
    DWORD GetEditStyle() override;

    // "%.<decimals>f" of the value.
    CString FormatNumber(double dValue) const { return FOFormatFixed(dValue, m_nDecimals); }
    static double StringToDouble(const CString& strText) { return FOReadNumberText(strText); }
    // The text shown for a value text; empty when it reads as 0.
    CString GetFormattedText(const CString& strText) const;

    char16_t m_chReserved = u' ';
    int m_bGroupDigits = 0;
    int m_bPercent = 0;
    CString m_strSymbol;
    int m_nDecimals = 2;
    int m_bAllowNegative = 1;
};

// ---- Fields with a button at their right end

class CFOEditWithButtonShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOEditWithButtonShape)
public:
    static constexpr int kTypeId = 21;

    CFOEditWithButtonShape();
    CFOEditWithButtonShape(const CFOEditWithButtonShape& other);
    CFODrawShape* Copy() const override { return new CFOEditWithButtonShape(*this); }

    // Text or editor left of the button, then the ".." button (on screen only).
    virtual void DrawButtonEdit(CDC* pDC, BOOL bFlat);
    void OnDrawFlat(CDC* pDC) override;
    // Back colour, the sunken double frame, then the content.
    void OnDraw3d(CDC* pDC) override;
    // The press of the editor's button only goes to the canvas's form-state hook (-1).
    void OnDropDown() override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    const CRect& GetButtonRect() const { return m_rcButton; }

protected:
    CRect m_rcButton;
};

// The button field's content, shared by the button, drop-menu and calculator fields: the
// editor or the text as given left of the button, then the ".." button on screen.
void FODrawButtonField(CFOEditBoxShape* pShape, CDC* pDC, CRect& rcButton, const CString& strText);
// The button field's 3-D look before its content: at least 60 x 24, the back colour and the
// sunken double frame.
void FODrawSunkenField(CFOEditBoxShape* pShape, CDC* pDC);

class CFODropMenuEditShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFODropMenuEditShape)
public:
    static constexpr int kTypeId = 82;

    CFODropMenuEditShape();
    CFODropMenuEditShape(const CFODropMenuEditShape& other);
    CFODrawShape* Copy() const override { return new CFODropMenuEditShape(*this); }

    // Pops the choice list up at a logical point of the canvas; "<None>" when it is empty.
    virtual void ShowDropMenu(int x, int y, FOCanvasHooks* pView);
    // The line numbered by the id (from 31050) goes into the open editor; always FALSE.
    virtual BOOL OnMenuCommand(UINT nId, CWnd* pWnd);
    virtual void DrawButtonEdit(CDC* pDC, BOOL bFlat);
    void OnDropDown() override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    const CRect& GetButtonRect() const { return m_rcButton; }

    // The first line of rest goes to line and rest keeps what follows its break (CR, LF or
    // CR LF); -1 when there was no break (line is then all of rest, rest empty).
    static int SplitFirstLine(CString& strRest, CString& strLine);

protected:
    CRect m_rcButton;
};

// ---- Calculator field and the calculator's keys

class CFOPCalcEditShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOPCalcEditShape)
public:
    static constexpr int kTypeId = 216;

    CFOPCalcEditShape();
    CFOPCalcEditShape(const CFOPCalcEditShape& other);
    CFOPCalcEditShape& operator=(const CFOPCalcEditShape& other);
    CFODrawShape* Copy() const override { return new CFOPCalcEditShape(*this); }
    // The edit box's record, then the symbol, decimals and the spare flag.
    void Serialize(CArchive& ar) override;

    // Opens the calculator over the open editor with the stored value; nothing without one.
    virtual void ShowCalculator(int x, int y, FOCanvasHooks* pView);
    // The value with symbol and "," groups, then the button.
    virtual void DrawCalcEdit(CDC* pDC, BOOL bFlat);
    void OnDropDown() override;
    // Border lines, then the fill over them, then the content.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    DWORD GetEditStyle() override;

    CString FormatNumber(double dValue) const { return FOFormatFixed(dValue, m_nDecimals); }
    static double StringToDouble(const CString& strText) { return FOReadNumberText(strText); }
    CString GetFormattedText(const CString& strText) const;
    const CRect& GetButtonRect() const { return m_rcButton; }

    CRect m_rcButton;
    char16_t m_chSymbol = u'$';
    int m_nDecimals = 2;
    int m_bSpareFlag = 1;
};

// The look of a calculator key.
class CFOCalcKeyStyle {
public:
    CFOCalcKeyStyle() = default;
    CFOCalcKeyStyle(int nFlags, COLORREF crText, CFont* pFont, CBitmap* const* ppImage)
        : m_pFont(pFont), m_ppImage(ppImage), m_crText(crText), m_nFlags(nFlags)
    {
    }
    virtual ~CFOCalcKeyStyle() = default;
    void CopyValues(const CFOCalcKeyStyle& other);
    // The bitmap the image slot holds; null without one.
    CBitmap* GetImage() const { return m_ppImage ? *m_ppImage : nullptr; }

    CFont* m_pFont = nullptr;
    CBitmap* const* m_ppImage = nullptr;
    COLORREF m_crText = 0;
    int m_nFlags = 0;
};

class CFOCalcKey : public CObject {
public:
    CFOCalcKey();
    // Style, command, label and span; bit 1 of the state follows bNewRow; the key characters
    // in lower case.
    BOOL Assign(const CFOCalcKeyStyle& style, int nCommandId, LPCTSTR lpszLabel, LPCTSTR lpszKeyChars,
                int nColumnSpan, BOOL bNewRow);
    BOOL SetKey(const CFOCalcKeyStyle& style, int nCommandId, LPCTSTR lpszLabel, int nColumnSpan, BOOL bNewRow);
    BOOL SetKeyChar(const CFOCalcKeyStyle& style, int nCommandId, LPCTSTR lpszLabel, TCHAR chKey, int nColumnSpan,
                    BOOL bNewRow);
    RECT* GetRect() { return &m_rect; }
    void SetRect(const RECT* pRect) { m_rect = *pRect; }
    BOOL HasId(int nVirtualKey) const { return m_nVirtualKey == nVirtualKey; }
    // Whether the key characters hold the text (the pop-up passes typed characters in lower case).
    BOOL HasText(LPCTSTR lpszText) const;
    // Frame, face (pressed or not), image 0 of the list and the label.
    virtual void Draw(CDC* pDC, CImageList* pImages);

    CFOCalcKeyStyle m_style;
    CString m_strLabel;
    CString m_strKeyChars;
    int m_nVirtualKey = 0;
    int m_nColumnSpan = 1;
    RECT m_rect{};
    int m_nState = 0;
    int m_nCommandId = 0;
};

// ---- Spin and password fields

class CFOSpinEditShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOSpinEditShape)
public:
    static constexpr int kTypeId = 12;

    CFOSpinEditShape();
    CFOSpinEditShape(const CFOSpinEditShape& other);
    CFODrawShape* Copy() const override { return new CFOSpinEditShape(*this); }

    // The spin buttons (on screen only) and the text left of them.
    virtual void DrawSpinContent(CDC* pDC, BOOL bFlat);
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    // The spin editor with the range of the minimum and maximum, each truncated.
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
};

// A password's value is shown as one "*" per character, is never given away as text, and
// reaches the canvas marked secret.
class CFOPasswordShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CFOPasswordShape)
public:
    static constexpr int kTypeId = 44;

    CFOPasswordShape();
    CFOPasswordShape(const CFOPasswordShape& other);
    CFODrawShape* Copy() const override { return new CFOPasswordShape(*this); }

    virtual void DrawPasswordContent(CDC* pDC, BOOL bFlat);
    // The spin field's drawings with asterisks for the content.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    DWORD GetEditStyle() override;
    BOOL IsSecretValue() override { return TRUE; }
    // The asterisks, never the value.
    BOOL QueryText(CString& strText) override;
    void GetCaption(CString& strCaption) override;
    // "*" for each character of the text.
    static CString MaskText(const CString& strText);
};

// ---- Masked and post-number fields

class CFOMaskEditShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOMaskEditShape)
public:
    static constexpr int kTypeId = 43;

    CFOMaskEditShape();
    CFOMaskEditShape(const CFOMaskEditShape& other);
    CFODrawShape* Copy() const override { return new CFOMaskEditShape(*this); }

    virtual void DrawMaskContent(CDC* pDC);
    // One text line high (the height of "X" + 5, at least 24) and 50 wide at least.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
};

// The masked editor for a form shape with the shape's mask; the date fields name the date
// editor, which adds the calendar button.
BOOL FOCreateMaskEditor(CFOPEFormBaseShape* pShape, FOCanvasHooks* pView, DWORD dwStyle, CFOInplaceControl*& pControl,
                        const char* pszEditor = "CFOMaskInplaceEdit");

class CFOPostNumberShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFOPostNumberShape)
public:
    static constexpr int kTypeId = 219;

    CFOPostNumberShape();
    CFOPostNumberShape(const CFOPostNumberShape& other);
    CFOPostNumberShape& operator=(const CFOPostNumberShape& other);
    CFODrawShape* Copy() const override { return new CFOPostNumberShape(*this); }
    // The form-base record, then the gaps flag.
    void Serialize(CArchive& ar) override;

    virtual CString GetBoxMask();
    // One character of the value centred in each box.
    virtual void DrawDigits(CDC* pDC);
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;

    // The box and gap widths for the rectangle's width (unrounded).
    void GetBoxGeometry(int nWidth, double& dBox, double& dGap);
    // Left and right edge of box i in the rectangle.
    void GetBoxEdges(const CRect& rc, int i, int& x0, int& x1);

    int m_bBoxGaps = 1;
};

// ---- Date fields and the calendar

// The clock of the date fields (the local time now unless a test sets another; null restores it).
void FOSetDateClock(COleDateTime (*pfnNow)());
COleDateTime FODateToday();
// "YYYY/MM/DD" or "YYYY-MM-DD" read by its digits whatever the locale, else the general reader;
// an invalid date when neither reads it.
COleDateTime FOParseDateText(const CString& strText);

class CFODateTimeShape;

// The drop-down month calendar of a date field, made by the window layer.
class FODateDropWindow {
public:
    virtual ~FODateDropWindow() = default;
    // Shows the window under the owner with its top-left at the screen point and the date
    // selected (an invalid date selects nothing); FALSE when it cannot be made.
    virtual BOOL Open(CWnd* pOwner, const CPoint& ptScreen, const COleDateTime& date) = 0;
    // FALSE once its window is gone.
    virtual BOOL IsWindow() = 0;
};
// Installed by the window layer; without it no drop-down opens.
void FOSetDateDropFactory(FODateDropWindow* (*pfnNew)(CFODateTimeShape* pShape));

// The selection notice of a month calendar; its header comes first, so that the header's
// address is the notice's.
struct FOMonthSelChange {
    NMHDR hdr;
    COleDateTime dtStart;
    COleDateTime dtEnd;
};

class CFODateTimeShape : public CFOPEFormBaseShape {
    DECLARE_SERIAL(CFODateTimeShape)
public:
    static constexpr int kTypeId = 46;

    // Today as the reset value.
    CFODateTimeShape();
    CFODateTimeShape(const CFODateTimeShape& other);
    CFODateTimeShape& operator=(const CFODateTimeShape& other);
    ~CFODateTimeShape() override;
    CFODrawShape* Copy() const override { return new CFODateTimeShape(*this); }
    // The form-base record; reading shows the reset value.
    void Serialize(CArchive& ar) override;
    // The form base's, then today as the value.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    virtual void DrawDateContent(CDC* pDC);
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void OnDropDown() override;
    BOOL CreateInplaceControl(FOCanvasHooks* pView, DWORD dwStyle) override;
    void EndInplaceEdit() override;

    BOOL OpenDropDown(CWnd* pOwner, const CPoint& ptAt);
    BOOL CloseDropDown();
    BOOL IsDropDownOpen() const { return m_pDropWnd != nullptr; }
    void SetDateValue(const COleDateTime& date);
    // The editor's text while one is open, else the draw text, read as a date.
    COleDateTime GetDateValue();
    // The month calendar's notices (the selection notices come as the header of an
    // FOMonthSelChange); FALSE for other controls or while no drop-down is open.
    BOOL OnDateTimeNotify(WPARAM wParam, NMHDR* pHeader, LRESULT* pResult);
    const CRect& GetButtonRect() const { return m_rcButton; }

protected:
    // One text line high (the height of "X" + 5 from 19 on, else 24) and 50 wide at least.
    void FitOneLine(CDC* pDC);
    void DrawDropButton(CDC* pDC, const CRect& r);

    FODateDropWindow* m_pDropWnd = nullptr;
    CRect m_rcButton;
};

class CFONewStyleDataTimeShape : public CFODateTimeShape {
    DECLARE_SERIAL(CFONewStyleDataTimeShape)
public:
    static constexpr int kTypeId = 245;

    CFONewStyleDataTimeShape();
    CFONewStyleDataTimeShape(const CFONewStyleDataTimeShape& other);
    CFODrawShape* Copy() const override { return new CFONewStyleDataTimeShape(*this); }
    // The date field's record, then the base points of both dividers.
    void Serialize(CArchive& ar) override;
    // Dividers a tenth of the width left and a fifth right of the middle.
    void Create(const CRect& rect, const CString& strCaption = CString()) override;

    // Year, month and day in their sections.
    void DrawDateContent(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override;
    void DrawTrackPolygon(CDC* pDC) override;
    void AddExtraHandles(CFOShapeHandleList* pList) override;
    // The dividers move along x within their clamps.
    int MoveAnchor(int dx, int dy) override;
    int TrackAnchor(int dx, int dy) override;
    int MoveExtAnchor(int dx, int dy) override;
    int TrackExtAnchor(int dx, int dy) override;

protected:
    // The divider moved by (dx, dy) on the matrix, clamped; its base point.
    CPoint MovedDivider(const CFOMatrix& matrix, int nFamily, int dx, int dy);
    int MoveDivider(int nFamily, int dx, int dy, BOOL bTrack);
};

class CFOCalendarShape : public CFODrawPortsShape {
    DECLARE_SERIAL(CFOCalendarShape)
public:
    static constexpr int kTypeId = 17;

    CFOCalendarShape();
    CFOCalendarShape(const CFOCalendarShape& other);
    CFOCalendarShape& operator=(const CFOCalendarShape&) = delete;
    ~CFOCalendarShape() override;
    CFODrawShape* Copy() const override { return new CFOCalendarShape(*this); }
    // The ports-shape record, then the month's three stored ints.
    void Serialize(CArchive& ar) override;
    void Create(const CRect& rect, const CString& strCaption = CString()) override;
    // The month sheet in the shape's colours.
    void OnDrawFlat(CDC* pDC) override;
    void OnDraw3d(CDC* pDC) override { OnDrawFlat(pDC); }
    BOOL CalcRotateHandlePoint(CPoint&) override { return FALSE; }
    CFOYueObj* GetMonth() const { return m_pMonth; }

protected:
    CFOYueObj* m_pMonth;
};
