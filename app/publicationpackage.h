#pragma once
// The publication package: a plain zip (deflate, no password) of a template and the data file
// of its main source, written and unpacked again into a "Publication" folder.
#include "cstring.h"

#include <memory>
#include <vector>

class CQuorvantisDoc;

struct CPackageEntry {
    int nKind = 0;  // 0: a file
    CString strSourcePath;
    CString strName;
};
using CPackageEntryList = std::vector<std::unique_ptr<CPackageEntry>>;

// Command 32872: the template and its data into a package the user names.
void PackTemplateAndData(CQuorvantisDoc& doc);
// Command 32873: a package the user picks into "Publication/" beside it.
void UnpackPublication(CQuorvantisDoc& doc);

// Writes the entries in order; the list is emptied in every case. A source that cannot be
// read fails the package, naming the file, and no zip is left behind.
BOOL WritePackage(const CString& strZipPath, CPackageEntryList& entries, CString& strError);
// Adds one file (zip is the open zip's handle); FALSE when the source cannot be read.
BOOL AddFileToPackage(void* zip, const CString& strName, const CString& strSourcePath);
// Unpacks into the folder (the zip's own folder when empty). Entries that would land outside
// it (absolute names, drives, ".." parts, links) are skipped; folders of file entries are
// created. strError gets one of the ZIP_ codes.
BOOL ExtractPackage(const CString& strZipPath, const CString& strTargetFolder, const CString& strPassword,
                    CString& strError);
// Creates every missing folder of the path up to its last '/'.
BOOL CreateFolderPath(const CString& strPath);
