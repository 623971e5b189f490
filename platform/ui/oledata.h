#pragma once
// Clipboard formats, the clipboard, data sources and objects, drop targets and drag and drop.
// Data from outside the process reaches callers as bytes with their size (GlobalSize).
#include "wnd.h"

#include <map>
#include <memory>
#include <vector>

class QMimeData;

// Movable memory blocks as the clipboard functions pass them.
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
HGLOBAL GlobalAlloc(UINT uFlags, std::size_t dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
std::size_t GlobalSize(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem);

// Registered formats count from 0xC000; the same name (any case) gives the same number. The
// programs install this as the shapes' registrar.
UINT RegisterClipboardFormat(LPCTSTR lpszFormat);
int GetClipboardFormatName(UINT format, LPTSTR lpszFormatName, int cchMaxCount);
// The MIME type that carries a format on the system clipboard and in drags. A bitmap
// (CF_BITMAP) travels as the bytes of a PNG file.
CString AfxClipboardMimeType(UINT format);

// The clipboard: SetClipboardData takes the block over; GetClipboardData answers a block
// that stays the clipboard's, valid until CloseClipboard.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
HANDLE GetClipboardData(UINT uFormat);
// Answered from the formats last read; the clipboard is read again after it changed.
BOOL IsClipboardFormatAvailable(UINT format);
// How often the system clipboard's data was read (each read is a round trip to the display).
long long AfxClipboardReadCount();

// Answers of a drop source's feedback.
using SCODE = LONG;
constexpr SCODE S_OK = 0;
constexpr SCODE DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;

// The source side of a drag. OnBeginDrag runs before the drag (FALSE cancels it);
// GiveFeedback runs whenever the drop effect changes, and may show a cursor of its own.
class COleDropSource : public CCmdTarget {
public:
    ~COleDropSource() override = default;
    virtual BOOL OnBeginDrag(CWnd* pWnd);
    virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
};

class COleDataSource : public CCmdTarget {
public:
    COleDataSource();
    ~COleDataSource() override;
    // The block becomes the source's.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    void Empty();
    // Puts the data on the clipboard (the source is copied; the caller still owns it).
    void SetClipboard();
    // Runs a drag with the data; the effect that the drop took, DROPEFFECT_NONE when none.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE, LPCRECT lpRectStartDrag = nullptr,
                          COleDropSource* pDropSource = nullptr);
    // The data as a MIME container (new object, the caller owns it).
    QMimeData* MakeMimeData() const;
    // Called with the drag's data before the drag runs (tests drive drops through it).
    static void SetDragHook(DROPEFFECT (*pfn)(QMimeData* data, DWORD dwEffects));

private:
    std::map<UINT, std::vector<BYTE>> m_data;
};

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    BOOL AttachClipboard();
    // Looks at data that stays the caller's (drops hand theirs here).
    void Attach(const QMimeData* pData);
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A new block with the bytes of the format (the caller frees it), null when absent.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;
    // The formats present.
    std::vector<UINT> GetFormats() const;

private:
    const QMimeData* m_pData = nullptr;
    bool m_bClipboard = false;
};

class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;
    BOOL Register(CWnd* pWnd);
    void Revoke();
    CWnd* GetWindow() const { return m_pWnd; }

    // The defaults ask the window when it is a view (CView::OnDragEnter, ...).
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave(CWnd* pWnd);
    virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

private:
    CWnd* m_pWnd = nullptr;
    HWND m_hWnd = nullptr;
};
