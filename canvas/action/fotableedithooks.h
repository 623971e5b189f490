#pragma once
// Installs the table's edit hooks: every cell-text edit made on a table becomes one undoable
// key-data action of its page. Programs get it at start-up; tests call it.
void FOInstallTableEditHooks();
