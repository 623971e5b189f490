#pragma once
// The print preview of a canvas view with its tool bar: image buttons, the list of installed
// printers and grey pages with a frame and a shadow.
#include "coll.h"
#include "imagelist.h"
#include "print.h"

#include <map>
#include <memory>

class CFOPFlatComboBox;
class CFOPreviewBar;

// The preview's bar is the canvas's preview bar; the view adds the printer list to it.
using CPreviewDialogBar = CFOPreviewBar;

// The installed printers as four index-aligned lists: names, share names, locations and ports.
class FOPreviewPrinterList {
public:
    FOPreviewPrinterList();
    // The name at the position, "Error" outside the list.
    CString GetAt(int nIndex) const;
    int GetCount() const { return m_nCount; }

    CStringArray m_arNames, m_arShareNames, m_arLocations, m_arPorts;

private:
    int m_nCount = 0;
};

class CFOPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CFOPreviewView)
public:
    // Posted to itself once the window exists: the bar is then fitted out.
    static constexpr UINT WM_FO_PREVIEW_READY = 0x8969;
    static constexpr UINT kPrinterListID = 29215;
    static constexpr UINT kHoverCursor = 28354, kButtonBitmap = 28425, kBarTemplate = 28426;

    CFOPreviewView();
    ~CFOPreviewView() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnDraw(CDC* pDC) override;
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);

    // The bar's buttons get their images and the printer list is filled; FALSE without a bar.
    BOOL SetUpBar();
    // The default printer's name, "Failed" without one.
    static CString GetDefaultPrinterText();
    // The image index a preview command's button shows (-1 for none).
    int GetButtonImage(UINT nCommand) const;
    CFOPFlatComboBox* GetPrinterBox() const { return m_pPrinterBox.get(); }
    const FOPreviewPrinterList& GetPrinters() const { return m_printers; }

private:
    CFOPreviewBar* FindBar() const;
    // The command's button takes the icon of its image and the hover cursor.
    void ShowButtonImage(UINT nCommand);
    std::map<UINT, int> m_buttonImages;
    CImageList m_images;
    std::unique_ptr<CFOPFlatComboBox> m_pPrinterBox;
    FOPreviewPrinterList m_printers;
    DECLARE_MESSAGE_MAP()
};
