#pragma once
// Owner drawing of a control's widget whatever kind of widget its window has: one paint goes
// through the control's DrawItem on an off-screen bitmap of the widget's size.
#include "controls.h"

class QWidget;

// ODS_ flags of the widget's state: pressed (a button held down), disabled, focused.
UINT FOOwnerDrawState(QWidget* w);
// Paints the widget through pButton->DrawItem with the state; TRUE when it was painted.
BOOL FOPaintThroughDrawItem(QWidget* w, CButton* pButton, UINT nState);
