#pragma once
// The item lists behind the picker popups: counts, sizes and options of the layout, the
// selection, the header and footer fonts, and what drawing and picking an item means.
#include "afxtypes.h"
#include "cstring.h"
#include "geometry.h"

#include <memory>

class CDC;
class CFont;
class CPalette;

// What a picker list reports to the drop-down button that opened it.
class FOPPickerNotify {
public:
    virtual ~FOPPickerNotify() = default;
    virtual void OnPick(const int* pValue) = 0;
    virtual void OnPickClear() = 0;
    virtual void OnMore() = 0;
    virtual void OnPickNone() = 0;
    // Only the colour button has these two.
    virtual void OnPickDefault() {}
    virtual void OnPickCancel() {}
};

// The window showing a list; the list tells it when the selection moves.
class FOPPickerHost {
public:
    virtual ~FOPPickerHost() = default;
    virtual void SetSelected(int nIndex) = 0;
    // The list's cells changed: bLayout when their number did.
    virtual void OnListChanged(BOOL bLayout) { (void)bLayout; }
};

class FOPPickerList {
public:
    static constexpr int kDefaultCellSize = 9;
    static constexpr int kDefaultGap = 0;
    static constexpr int kDefaultMargin = 7;

    FOPPickerList();
    virtual ~FOPPickerList();
    FOPPickerList(const FOPPickerList&) = delete;
    FOPPickerList& operator=(const FOPPickerList&) = delete;

    // Height of "TEST" in the footer font plus 8.
    virtual int GetFooterItemHeight();
    virtual CFont* GetFooterFont();
    // Height of "TEST" in the header font plus 10.
    virtual int GetHeaderItemHeight();
    virtual CFont* GetHeaderFont();
    virtual int GetMinWidth() { return 0; }
    virtual void CreateChildObject() {}
    virtual void SetSelection(int nIndex);
    virtual void SetInstantSelect(BOOL bInstant) { m_bInstantSelect = bInstant; }
    virtual CPalette* SelectPalette(CDC* /*pDC*/, BOOL /*bBackground*/) { return nullptr; }
    virtual void Prepare() {}
    virtual void DrawFooterItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) = 0;
    virtual void DrawHeaderItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) = 0;
    virtual void DrawCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) = 0;
    virtual void DrawCustomCell(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) = 0;
    // Nonzero keeps the window open.
    virtual int OnClose(BOOL bPopup) = 0;
    // Nonzero closes the popup.
    virtual int OnFooterPick(int nIndex, BOOL bPopup) = 0;
    virtual int OnHeaderPick(int nIndex, BOOL bPopup) = 0;
    virtual int OnCellPick(int nIndex, BOOL bPopup) = 0;
    virtual int OnCustomPick(int nIndex, BOOL bPopup) = 0;
    // Also called when the system colours change.
    virtual void OnCreated() {}
    virtual CString GetHeaderText(int nIndex) = 0;
    virtual CString GetCellTip(int nIndex) = 0;
    virtual CString GetCustomCellTip(int nIndex) = 0;
    virtual CString GetFooterText(int nIndex) = 0;
    virtual BOOL IsCellValid(int /*nIndex*/) { return TRUE; }
    virtual BOOL IsCustomCellValid(int /*nIndex*/) { return TRUE; }

    // The window deletes the fonts when it goes; they are made again on next use.
    void DeleteFonts();
    int GetSelection() const { return m_nSelected; }

    // Centred single-line text, 2 pixels off the top; embossed when disabled.
    static void DrawItemText(CDC* pDC, CRect rect, const CString& strText, BOOL bEnabled);
    // Height of "TEST" in the font.
    static int MeasureTextHeight(CFont* pFont);
    static int MeasureTextWidth(CFont* pFont, const CString& strText);

    FOPPickerHost* m_pOwner = nullptr;
    int m_nMeasuredCellWidth = 0;
    int m_nMeasuredCellHeight = 0;
    BOOL m_bFrameHeaderItems = TRUE;
    BOOL m_bFrameCells = TRUE;
    BOOL m_bTooltips = TRUE;
    BOOL m_bInstantSelect = FALSE;
    BOOL m_bRelayMouseMoveOnly = TRUE;
    BOOL m_bPickWhileTracking = FALSE;
    int m_nMinCustomRows = 0;
    int m_nColumns = 8;
    int m_nHeaderCount = 2;
    int m_nCellCount = 40;
    int m_nCustomCount = 0;
    int m_nFooterCount = 1;
    int m_nCellWidth = kDefaultCellSize;
    int m_nCellHeight = kDefaultCellSize;
    int m_nHeaderGap = kDefaultGap;
    int m_nSeparatorGap = 4;
    int m_nFooterGap = 2;
    int m_nHorzGap = kDefaultGap;
    int m_nVertGap = kDefaultGap;
    int m_nMarginLeft = kDefaultMargin;
    int m_nMarginTop = kDefaultMargin;
    int m_nSelected = -1;
    BOOL m_bHideContentWhenDisabled = TRUE;

protected:
    std::unique_ptr<CFont> m_pHeaderFont;
    std::unique_ptr<CFont> m_pFooterFont;
};

// The lists with the standard header items ("None", "Default") and footer items ("More...",
// "Undefined"). Modes: 0 none, 1 the first text, 2 the second, 3 both.
class FOPPickerTextList : public FOPPickerList {
public:
    FOPPickerTextList(int nHeaderMode, int nFooterMode);

    int GetMinWidth() override;
    void DrawFooterItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) override;
    void DrawHeaderItem(CDC* pDC, const CRect& rect, int nIndex, BOOL bEnabled) override;
    CString GetHeaderText(int nIndex) override;
    CString GetFooterText(int nIndex) override;
    virtual void SetHeaderMode(int nMode);
    virtual void SetFooterMode(int nMode);

    // 1: "None" ("More..."), 2: "Default" ("Undefined"); others are ignored.
    void SetHeaderText(int nWhich, LPCTSTR lpszText);
    void SetFooterText(int nWhich, LPCTSTR lpszText);
    int GetHeaderMode() const { return m_nHeaderMode; }
    int GetFooterMode() const { return m_nFooterMode; }

    // The target of the reports; nothing is reported while none is set.
    void SetNotify(FOPPickerNotify* pNotify) { m_pNotify = pNotify; }
    FOPPickerNotify* GetNotify() const { return m_pNotify; }
    void OnPick(int nValue);
    void OnPickClear();
    void OnMore();
    void OnPickNone();
    void OnPickDefault();
    void OnPickCancel();

protected:
    CString m_strNone;
    CString m_strDefault;
    CString m_strMore;
    CString m_strUndefined;
    int m_nHeaderMode = 0;
    int m_nFooterMode = 0;
    FOPPickerNotify* m_pNotify = nullptr;
};
