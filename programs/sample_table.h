#pragma once
// The table of the sample template: the record's fields in cells, bound to the sample data.
class CExtTabModel;

// Adds the table to the page; false when it cannot be made.
bool AddSampleTable(CExtTabModel* pPage);
