#pragma once
// The units table of the dialogs that show lengths: each dialog of a host, opened by its command
// on a page set to each unit the page can have, shows the fixture's lengths in that unit beside
// that unit's name, and OK without a change leaves the page, its shapes and the template as they
// were (the host's saved state, its undo steps and its modified flag).
#include "archive.h"
#include "dialog.h"
#include "file.h"
#include "geometry/founits.h"
#include "uiscript.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// A unit of the page: the ruler command that chooses it (0: a page saved in it), its code, how
// many make an inch (0: the screen's pixels, the logical unit) and the name the dialogs show.
struct UtUnit {
    UINT nRulerCmd;
    int nUnit;
    double dPerInch;
    const char* pszName;
};

inline const std::vector<UtUnit>& UtPageUnits()
{
    static const std::vector<UtUnit> units = {
        {41180, FO_UNIT_INCH, 1.0, "in"},        {41251, FO_UNIT_FOOT, 1.0 / 12, "ft"},
        {41183, FO_UNIT_MILLIMETER, 25.4, "mm"}, {41181, FO_UNIT_CENTIMETER, 2.54, "cm"},
        {41252, FO_UNIT_METER, 0.0254, "m"},     {0, FO_UNIT_POINT, 72.0, "pt"},
        {0, FO_UNIT_TWIP, 1440.0, "twip"},       {41341, FO_UNIT_USER, 0.0, "pixel"},
    };
    return units;
}

// A field of a dialog: its edit and its length in inches, or (bFixed) a value it shows alike in
// every unit (a logical length, or one kept in millimetres).
struct UtField {
    UINT nID;
    double dValue;
    bool bFixed = false;
};

struct UtDialog {
    const char* pszName;
    UINT nCmd;
    std::vector<UtField> fields;
    std::vector<UINT> unitLabels;
    // Its OK marks the page modified, changed or not, as the dialog's command is made to.
    bool bOkMarksModified = false;
};

struct UtHost {
    // Puts the page into the unit, then gives the lengths that the page and the template keep
    // in their unit (as a page saved in it holds them) with that unit's count per inch.
    std::function<void(const UtUnit&)> setUnit;
    std::function<void(double dPerInch)> setLengths;
    std::function<void(UINT)> command;
    // What an unchanged OK keeps: the page and the template as they save.
    std::function<void(CArchive&)> save;
    std::function<int()> undoSteps;
    // The page and the template as just saved, and whether they are modified since.
    std::function<void()> markSaved;
    std::function<BOOL()> modified;
};

// The screen's pixels per inch of the logical unit, as the pixel unit counts them.
inline double UtPerInch(const UtUnit& u) { return u.dPerInch ? u.dPerInch : FOGetUserUnitFactor(); }

inline std::vector<BYTE> UtSaved(const UtHost& host)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        host.save(ar);
        ar.Close();
    }
    return file.GetBytes();
}

inline void RunUnitsTable(const UtHost& host, const std::vector<UtDialog>& dialogs,
                          const std::vector<UtUnit>& units = UtPageUnits())
{
    for (const UtUnit& u : units) {
        SCOPED_TRACE(u.pszName);
        host.setUnit(u);
        const double dPerInch = UtPerInch(u);
        ASSERT_GT(dPerInch, 0.0) << "the unit has no size";
        host.setLengths(dPerInch);
        for (const UtDialog& dlg : dialogs) {
            SCOPED_TRACE(dlg.pszName);
            host.markSaved();
            const std::vector<BYTE> before = UtSaved(host);
            const int nSteps = host.undoSteps();
            std::vector<CString> shown, labels;
            CUiScript script([](const CString& s) { ADD_FAILURE() << s.ToUtf8(); });
            script.RunDialog([&](CDialog& d) {
                for (const UtField& f : dlg.fields)
                    shown.push_back(d.GetDlgItemText(static_cast<int>(f.nID)));
                for (UINT nID : dlg.unitLabels)
                    labels.push_back(d.GetDlgItemText(static_cast<int>(nID)));
                d.SendMessage(WM_COMMAND, IDOK, 0);
                if (d.GetWidget()->isVisible()) {
                    ADD_FAILURE() << "OK without a change left the dialog open";
                    d.EndDialog(IDCANCEL);
                }
            });
            host.command(dlg.nCmd);
            ASSERT_EQ(script.Pending(), 0u) << "no dialog";
            ASSERT_EQ(shown.size(), dlg.fields.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                const UtField& f = dlg.fields[i];
                const double dExpected = f.bFixed ? f.dValue : f.dValue * dPerInch;
                bool ok = false;
                const double dShown = QString::fromStdString(shown[i].ToUtf8()).toDouble(&ok);
                EXPECT_TRUE(ok) << shown[i].ToUtf8();
                // The converter's factors are of single precision, and the texts hold six
                // decimals or are cut to the digits of the unit.
                EXPECT_NEAR(dShown, dExpected, 2e-6 * std::max(1.0, std::abs(dExpected)))
                    << "field " << f.nID << ": " << shown[i].ToUtf8();
            }
            for (const CString& strLabel : labels)
                EXPECT_EQ(strLabel.ToUtf8(), u.pszName);
            EXPECT_TRUE(UtSaved(host) == before) << "the page or the template changed";
            EXPECT_EQ(host.undoSteps(), nSteps);
            if (!dlg.bOkMarksModified)
                EXPECT_FALSE(host.modified());
        }
    }
}
