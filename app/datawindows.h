#pragma once
// The data library's windows in the processor: its data centre marks the template's current
// record group, and a double click on a record shows that record's group; the main frame's data
// pane previews the main source.

class CLNVDPSource;
class CString;
class CStringArray;
class CWnd;

// Installs the library's windows with the processor's record focus.
void InstallDataWindows();

// The content of the data pane: the record preview pane, a child of the parent; null when it
// cannot be made.
CWnd* CreateDataPreviewPane(CWnd* pParent, unsigned nID);

// The document's dialogs of a data exchange: the fields a replacement file lacks (the file's
// fields and those the template needs), and a table of a database, preset with strTable (TRUE
// on OK with a chosen one).
void ShowExchangeFieldsDialog(const CStringArray& arFileFields, const CStringArray& arRequired);
int RunSelectTableDialog(const CStringArray& arTables, CString& strTable);
