/*
 * Gives the window tests an event pump, a display check, a window that records what reaches it,
 * and a script for modal steps tied to the test's result. The handlers of LogWnd feed one list
 * through Log, and Messages reduces it to message numbers for comparison. TestScript fails the
 * test at an unexpected step, and again on destruction if answers remain.
 */
#pragma once
#include "wnd_p.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Runs the event loop for about ms milliseconds.
void PumpEvents(int ms);
// A real X display (xvfb-run with QT_QPA_PLATFORM=xcb).
bool RealDisplay();

// A child window that logs the handler calls it gets.
class LogWnd : public CWnd {
public:
    // extra takes what has no field of its own: the wheel's delta, a key code, a timer id or the
    // cursor's message; otherwise it is 0.
    struct Call {
        UINT msg;
        UINT flags;
        CPoint pt;
        int extra;
    };
    std::vector<Call> calls;
    void Log(UINT m, UINT f, CPoint p, int e = 0) { calls.push_back({m, f, p, e}); }
    void OnLButtonDown(UINT f, CPoint p) override { Log(WM_LBUTTONDOWN, f, p); }
    void OnLButtonUp(UINT f, CPoint p) override { Log(WM_LBUTTONUP, f, p); }
    void OnLButtonDblClk(UINT f, CPoint p) override { Log(WM_LBUTTONDBLCLK, f, p); }
    void OnRButtonDown(UINT f, CPoint p) override { Log(WM_RBUTTONDOWN, f, p); }
    void OnMouseMove(UINT f, CPoint p) override { Log(WM_MOUSEMOVE, f, p); }
    BOOL OnMouseWheel(UINT f, short z, CPoint p) override
    {
        Log(WM_MOUSEWHEEL, f, p, z);
        return TRUE;
    }
    // The repeat count goes above the low 16 bits: key 65 with count 2 is logged as 131072 + 65 =
    // 131137.
    void OnKeyDown(UINT c, UINT r, UINT fl) override { Log(WM_KEYDOWN, fl, CPoint(0, 0), int(c) | int(r << 16)); }
    void OnKeyUp(UINT c, UINT, UINT fl) override { Log(WM_KEYUP, fl, CPoint(0, 0), int(c)); }
    void OnSysKeyDown(UINT c, UINT, UINT fl) override { Log(WM_SYSKEYDOWN, fl, CPoint(0, 0), int(c)); }
    void OnChar(UINT c, UINT, UINT fl) override { Log(WM_CHAR, fl, CPoint(0, 0), int(c)); }
    void OnContextMenu(CWnd*, CPoint p) override { Log(WM_CONTEXTMENU, 0, p); }
    BOOL OnSetCursor(CWnd*, UINT hit, UINT msg) override
    {
        Log(WM_SETCURSOR, hit, CPoint(0, 0), int(msg));
        return TRUE;
    }
    void OnTimer(UINT_PTR id) override { Log(WM_TIMER, 0, CPoint(0, 0), int(id)); }
    void OnCaptureChanged(CWnd*) override { Log(WM_CAPTURECHANGED, 0, CPoint(0, 0)); }
    // Cursor queries are left out unless asked for, so expected lists need not count them.
    std::vector<UINT> Messages(bool withCursor = false) const
    {
        std::vector<UINT> m;
        for (const Call& c : calls)
            if (withCursor || c.msg != WM_SETCURSOR)
                m.push_back(c.msg);
        return m;
    }
};

#include "uiscript.h"

#include <gtest/gtest.h>

// A script for the modal steps of one test: a step nobody expected fails the test at once.
class TestScript : public CUiScript {
public:
    TestScript() : CUiScript([](const CString& s) { ADD_FAILURE() << "unexpected " << s.ToUtf8(); }) {}
    ~TestScript() { EXPECT_EQ(Pending(), 0u) << "answers left over"; }
};
