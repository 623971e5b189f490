#pragma once
// What the output runs of the print view share: the picture settings handed to the page image
// and HTML writers, the message-step items of the text output, the text file reader and writer
// and the naming of per-record files.
#include "coll.h"
#include "cstring.h"
#include "picture/foimagecodecinfo.h"

#include <string>

class CExtTabModelManager;

// Extension (with its "."; may be empty), encoder and dots per inch of the pictures written.
struct ImageSaveSettings {
    CString strExtension;
    FOCodecClsid clsid;
    int nResolutionX = 96;
    int nResolutionY = 96;
};

// One "Generation MMS" or "Generation SMS" step: a text template filled per record.
struct TextOutputItem {
    int nCodePage = 0;
    CString strTemplateFile;
    CString strOutputFolder;
    CString strNamePattern;
    CStringArray templateLines;
    CStringArray writtenFiles;
};

// The lines of a text file: a byte-order mark (FF FE, FE FF, EF BB BF) decides the encoding,
// else the code page; CR and LF are stripped. FALSE for an empty path or an unreadable file.
BOOL ReadTextFileLines(int nCodePage, const CString* pPath, CStringArray* pLines);
// Every line in the code page followed by CR LF, without a byte-order mark; the file is
// replaced whole. FALSE for an empty path or a write failure, with the reason in pReason.
BOOL WriteTextFileLines(int nCodePage, const CString* pPath, const CStringArray* pLines, CString* pReason = nullptr);

// The record's number, zero-padded to the digits of the count, put with "_" before the last
// "." of the file name (at its end when it has none): "photo.jpg", 2 of 250 -> "photo_002.jpg".
CString PXInsertSerialNumber(const CString& strName, int nNumber, int nCount);
// TRUE when a name made from record values may be joined to its output folder: not empty,
// not "." or "..", and without separators.
BOOL PXIsPlainFileName(const CString& strName);
// The text in code page 936: a character the code page cannot hold becomes "&#N;" (its code
// point in decimal). FALSE only when the code page is not available.
BOOL PXEncodeHtmlGbk(const CString& strText, std::string& out);
// The encoder's MIME type ("image/png", ...) for its format description; empty for none.
CString PXMimeTypeForFormat(const CString& strFormat);
// The first record of the template's current record group; -1 in design view.
int PXCurrentRecordOf(CExtTabModelManager& tmpl);
