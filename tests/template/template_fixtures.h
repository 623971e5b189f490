#pragma once
// Template file records written in the layouts of older versions, for the readers' tests.
class CArchive;

// A template property record of version v, item by item, with values that differ from the
// defaults (author "author", records per sheet 3, ...). hugeList replaces list 1 by a count
// that the bytes cannot hold and ends the record there.
void WriteTemplateHead(CArchive& ar, float v, bool hugeList = false);
