#pragma once
// Database files of the data library.
#include "cstring.h"

class CFoDbApi {
public:
    // Creates an empty database file at the path (an SQLite file under the ".mdb" name). FALSE
    // when the file already exists, its folder is missing or it cannot be written; an existing
    // file is never touched.
    static BOOL CreateAccessDB(const CString& strPath);
};
