#pragma once
// The data library's windows in the processor: its data centre marks the template's current
// record group, and a double click on a record shows that record's group.

// Installs the library's windows with the processor's record focus.
void InstallDataWindows();
