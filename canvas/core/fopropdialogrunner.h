#pragma once
// The property dialogs as the canvas runs them. A command fills each edited value and its
// initial copy, runs the dialog modally and, after IDOK with the changed flag set, records one
// undoable change per changed value; the dialog changes no shape itself. The dialog layer
// installs one runner per dialog kind; a kind without a runner answers IDCANCEL.
#include "property/fopropvalue.h"

#include <vector>

class CFODataModel;
class CRect;
class CFOViewCore;
class CObject;
class CWnd;

// Dialog kinds; a layer may add kinds of its own from FO_PROPDLG_USER on.
enum : int {
    FO_PROPDLG_LINE = 1,
    FO_PROPDLG_TEXT = 2,
    FO_PROPDLG_EXTLINE = 3,
    FO_PROPDLG_CELLBORDER = 4,
    FO_PROPDLG_PAGENUMBER = 5,
    FO_PROPDLG_GRID = 6,
    FO_PROPDLG_WORDART = 7,
    FO_PROPDLG_FILL = 8,
    FO_PROPDLG_SHADOW = 9,
    FO_PROPDLG_POSITION = 10,
    FO_PROPDLG_LAYER = 11,
    FO_PROPDLG_LAYERLIST = 12,
    FO_PROPDLG_TABCONTROL = 13,
    FO_PROPDLG_COMPLIST = 14,
    FO_PROPDLG_BULLETS = 15,
    FO_PROPDLG_PROTECTION = 16,
    FO_PROPDLG_USER = 1000,
};

// Keys of values that are no shape property start here; below it a key is a property id.
constexpr int FO_PROPDLG_KEY_USER = 100000;
// Line: whether every selected shape can carry arrows (BOOL; absent counts as allowed).
constexpr int FO_PROPDLG_KEY_ARROWS_ALLOWED = FO_PROPDLG_KEY_USER + 1;
// Cell border: style and width of a side (0 left, 1 top, 2 right, 3 bottom).
constexpr int FOBorderStyleKey(int nSide) { return FO_PROPDLG_KEY_USER + 10 + 2 * nSide; }
constexpr int FOBorderWidthKey(int nSide) { return FO_PROPDLG_KEY_USER + 11 + 2 * nSide; }
// Page number: the header left, centre, right and footer left, centre, right texts.
constexpr int FOPageTextKey(int nIndex) { return FO_PROPDLG_KEY_USER + 20 + nIndex; }
// Grid: 0 horizontal and 1 vertical spacing (double), 2 visible, 3 snap to grid, 4 glue to
// handles, 5 spots, 6 help lines, 7 intersect points (BOOL), 8 type, 9 grid colour, 10 page
// background colour.
constexpr int FOGridKey(int nIndex) { return FO_PROPDLG_KEY_USER + 30 + nIndex; }
// Assign to Layer: 0 the layer's name (in the current one, out the chosen one; empty for none).
constexpr int FOLayerKey(int nIndex) { return FO_PROPDLG_KEY_USER + 90 + nIndex; }
// Word art: 0 the text (the face, size, weight and italic travel as font properties).
constexpr int FOWordArtKey(int nIndex) { return FO_PROPDLG_KEY_USER + 50 + nIndex; }

// Position and size: the rectangle in the page's unit, the angle in degrees and the spin step.
enum : int {
    FO_POSKEY_LEFT = FO_PROPDLG_KEY_USER,
    FO_POSKEY_TOP,
    FO_POSKEY_WIDTH,
    FO_POSKEY_HEIGHT,
    FO_POSKEY_ANGLE,
    FO_POSKEY_MINSIZE,
    FO_POSKEY_TURNS,  // whether the selection may turn (else the angle stays shown and fixed)
};

// Values by key, in the order they were first set.
class FOPropDialogValues {
public:
    // Sets or replaces the value of the key.
    void Set(int nKey, const FOPPropertyValue& value);
    void SetBool(int nKey, BOOL b);
    void SetInt(int nKey, int n);
    void SetFloat(int nKey, float f);
    void SetDouble(int nKey, double d);
    void SetString(int nKey, const CString& s);
    void SetColor(int nKey, COLORREF cr);
    void Remove(int nKey);
    void RemoveAll() { m_items.clear(); }

    BOOL Has(int nKey) const { return Find(nKey) != nullptr; }
    // Null when the key holds no value.
    const FOPPropertyValue* Find(int nKey) const;
    // The value read as the kind; the default when the key is absent or does not convert.
    BOOL GetBool(int nKey, BOOL bDefault = FALSE) const;
    int GetInt(int nKey, int nDefault = 0) const;
    float GetFloat(int nKey, float fDefault = 0.0f) const;
    double GetDouble(int nKey, double dDefault = 0.0) const;
    CString GetString(int nKey, const CString& strDefault = CString()) const;
    COLORREF GetColor(int nKey, COLORREF crDefault = 0) const;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetKeyAt(int nIndex) const { return m_items[static_cast<size_t>(nIndex)].first; }
    const FOPPropertyValue& GetValueAt(int nIndex) const { return m_items[static_cast<size_t>(nIndex)].second; }

private:
    std::vector<std::pair<int, FOPPropertyValue>> m_items;
};

// One run of a property dialog: what the command hands in and what the dialog hands back.
struct FOPropDialogRun {
    // In: the parent window (null for the active window), the canvas that scales previews, the
    // page the values belong to, and an object the kind needs beyond values (a shape list, a
    // font record; null when none).
    CWnd* pParent = nullptr;
    CFOViewCore* pView = nullptr;
    CFODataModel* pModel = nullptr;
    CObject* pObject = nullptr;
    // In: the values; out: as the dialog left them (after IDOK).
    FOPropDialogValues values;
    // In: the initial copies the dialog compares its values with at OK.
    FOPropDialogValues initial;
    // Out: the dialog's modified flag and its end code (IDOK, IDCANCEL).
    BOOL bChanged = FALSE;
    int nResult = 0;

    // The keys of values that differ from their initial copy (a value without a copy counts).
    std::vector<int> GetChangedKeys() const;
};

// Fills run's values, changed flag and result from a modal run of its dialog; answers the result.
using FOPropDialogRunner = int (*)(FOPropDialogRun& run);

// Installs the runner of a kind (null removes it); answers the previous one.
FOPropDialogRunner FOSetPropDialogRunner(int nKind, FOPropDialogRunner pfnRunner);
FOPropDialogRunner FOGetPropDialogRunner(int nKind);

// Runs the kind's dialog. Without a runner: IDCANCEL, the values and changed flag untouched.
int FORunPropDialog(int nKind, FOPropDialogRun& run);

// The position dialog's values for a rectangle in logical units (the page's unit, the spin step
// 10 converted like a height, the angle 0), and the rectangle back from them, each value's
// halves rounded away from zero.
void FOPlacementValuesFromRect(CFODataModel* pModel, const CRect& rc, FOPropDialogValues& values);
CRect FOPlacementRectFromUnits(CFODataModel* pModel, const FOPropDialogValues& values);
