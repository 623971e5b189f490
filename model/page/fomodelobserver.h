#pragma once
// What pages and documents of pages tell the objects attached to them (canvases, page tabs).
#include "afxtypes.h"

class CObject;
class CRect;
class CString;
class FOCanvasHooks;

// Notification codes.
enum : int {
    FO_NOTIFY_UPDATE = 0,             // pages added, created or removed; a page's update of all
    FO_NOTIFY_BAND_EDIT = 1003,       // band editing begins or ends
    FO_NOTIFY_DOCUMENT_DELETED = 3085,
    FO_NOTIFY_PAGE_DELETED = 3086,
};

class FOModelObserver {
public:
    virtual ~FOModelObserver() = default;

    // The sender is the page or the document of pages.
    virtual void OnModelNotify(CObject* pSender, int nCode, LPARAM lParam) = 0;
    // The canvas behind the observer, which the page's shapes take as their view; null for an
    // observer that is no canvas.
    virtual FOCanvasHooks* GetCanvasHooks() { return nullptr; }
    // The canvas's page rectangle for printing (print mapping, scaled by the page's print
    // scales); FALSE for an observer that has none.
    virtual BOOL GetPrintPageRect(CRect& /*rect*/) { return FALSE; }
    // The rectangle the observer wants to hear about; the default is all zeros and answers 0.
    virtual int GetNotifyRect(CRect& rect);
};

// The document window whose title follows a page's name.
class FODocumentTitle {
public:
    virtual ~FODocumentTitle() = default;
    virtual CString GetTitle() const = 0;
    virtual void SetTitle(const CString& strTitle) = 0;
    virtual void UpdateFrameTitles() = 0;
};
