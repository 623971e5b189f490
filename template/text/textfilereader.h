#pragma once
// Text files read line by line in the encoding their byte-order mark names (UTF-16 in either
// byte order, UTF-8, else ANSI text in a code page) and written in a code page.
#include "file.h"

#include <vector>

class CTextFileReader : public CStdioFile {
public:
    enum { encodingAnsi = 1, encodingUtf16LE = 2, encodingUtf16BE = 3, encodingUtf8 = 4 };
    // A line longer than this many bytes (8-bit encodings) or units (UTF-16) comes in pieces.
    enum { nPieceLimit = 20480 };

    explicit CTextFileReader(int nCodePage);
    ~CTextFileReader() override;

    // Without write-only access the encoding is detected first; then the file opens as a
    // CStdioFile does. A byte-order mark is skipped when reading.
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    // The next line with its line end, which is always CR LF: a line ends at LF in every
    // encoding (a CR before it is kept, a missing one added). The last line may lack an end.
    // A piece of a long line never splits a character. FALSE when no data is left or the file
    // cannot be read.
    BOOL ReadString(CString& rString) override;

    // The text in the code page, without a terminating zero and without a line end. FALSE
    // when the code page is unknown or the file cannot be written; an empty text writes nothing.
    BOOL WriteString(const CString& strText);
    void WriteString(LPCTSTR lpsz) override;

    // Classifies the first bytes of the file; a file that cannot be read is ANSI.
    int DetectEncoding(LPCTSTR lpszFileName);

    // TRUE once reading the file failed: ReadString then returned FALSE before the end of the
    // data, so the lines read so far are not the whole file.
    BOOL HasReadError() const { return m_bFailed; }
    // "Error: When read data from <file name>!" after a read error, else empty.
    CString GetReadErrorText() const { return m_strReadError; }

    int GetEncoding() const { return m_nEncoding; }
    int GetCodePage() const { return m_nCodePage; }

private:
    // Refills the read buffer; FALSE at the end of the data.
    bool Fill();
    // The next byte, or -1 at the end of the data.
    int NextByte();
    BOOL ReadAnsiOrUtf8(CString& rString);
    BOOL ReadUtf16(CString& rString);

    int m_nEncoding = encodingAnsi;
    int m_nCodePage = 0;
    bool m_bFailed = false;
    CString m_strReadError;
    std::vector<BYTE> m_buffer;  // bytes read ahead from the file
    size_t m_nBufferPos = 0;
    std::vector<BYTE> m_pending;  // bytes held back for the next piece
};

