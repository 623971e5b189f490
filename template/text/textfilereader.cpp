/*
 * Raw bytes come in and wide strings go out, one line at a time. Open picks the encoding, and
 * ReadString then hands over to a reader for 8-bit text or one for UTF-16. Both pull single bytes
 * through NextByte, which serves held-back bytes first and then the read-ahead buffer that Fill
 * refills. Because reading runs ahead, the position of the underlying file is not that of the next
 * line. Writing bypasses these buffers and converts straight to the code page.
 */
#include "text/textfilereader.h"

#include "codepage.h"
#include "exception.h"

#include <string>
#include <sys/stat.h>

namespace {

constexpr size_t kReadChunk = 65536;

// Turns the two placeholder code pages into a real number, because the tests below compare with
// numbers such as 936. The conversions themselves still get m_nCodePage unchanged.
UINT EffectiveCodePage(UINT nCodePage)
{
    return nCodePage == CP_ACP || nCodePage == CP_OEMCP ? static_cast<UINT>(GetAnsiCodePage()) : nCodePage;
}

bool IsDoubleByteCodePage(UINT nCodePage)
{
    switch (EffectiveCodePage(nCodePage)) {
    case 932: case 936: case 949: case 950: case 54936: case 51949: return true;
    default: return false;
    }
}

// The longest prefix of the bytes that ends on a character boundary.
size_t SafeCut(const std::vector<BYTE>& line, UINT nCodePage, bool bUtf8)
{
    size_t n = line.size();
    if (bUtf8) {
        // Back to the start of the last sequence; keep it when it is complete.
        size_t start = n;
        int nBack = 0;
        while (start > 0 && nBack < 4 && (line[start - 1] & 0xC0) == 0x80) {
            --start;
            ++nBack;
        }
        // Nothing but continuation bytes: there is no lead byte to cut at, so the piece stays
        // whole.
        if (start == 0)
            return n;
        const BYTE lead = line[start - 1];
        size_t need = 1;
        if ((lead & 0xE0) == 0xC0)
            need = 2;
        else if ((lead & 0xF0) == 0xE0)
            need = 3;
        else if ((lead & 0xF8) == 0xF0)
            need = 4;
        // For 41 E2 82 the walk back passes 82 and stops at E2, which needs 3 bytes but has 2. The
        // cut is 1, and E2 82 wait for the next piece.
        if (need > 1 && n - (start - 1) < need)
            return start - 1;
        return n;
    }
    if (IsDoubleByteCodePage(nCodePage)) {
        const bool bFour = EffectiveCodePage(nCodePage) == 54936;
        // A trail byte can have the value of a lead byte, so boundaries are found only by walking
        // from the start. In GB18030 a second byte from 30 to 39 marks a four-byte character.
        size_t i = 0;
        size_t last = 0;
        while (i < n) {
            last = i;
            if (line[i] >= 0x81 && line[i] <= 0xFE)
                i += (bFour && i + 1 < n && line[i + 1] >= 0x30 && line[i + 1] <= 0x39) ? 4 : 2;
            else
                i += 1;
        }
        // Overshooting n means the last character is incomplete. For 41 81, i goes from 1 to 3
        // while n is 2, so the cut is at last = 1.
        return i == n ? n : last;
    }
    return n;
}

}  // namespace

CTextFileReader::CTextFileReader(int nCodePage) : m_nCodePage(nCodePage) {}

CTextFileReader::~CTextFileReader()
{
    // A destructor must not let an exception out, or the program terminates, so a failing Close is
    // swallowed here. Call Close directly to learn of the failure.
    if (IsOpen()) {
        try {
            Close();
        } catch (const CException&) {
        }
    }
}

int CTextFileReader::DetectEncoding(LPCTSTR lpszFileName)
{
    BYTE bytes[3] = {0, 0, 0};
    CFile file;
    if (file.Open(lpszFileName, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) {
        try {
            UINT nGot = 0;
            // Read may deliver fewer bytes than asked for, so it repeats until three are there or
            // the file ends. Missing bytes stay zero and match no mark: a file holding only FF
            // counts as ANSI.
            while (nGot < 3) {
                const UINT n = file.Read(bytes + nGot, 3 - nGot);
                if (n == 0)
                    break;
                nGot += n;
            }
        } catch (const CFileException&) {
            // classify what was read
        }
        file.Close();
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xFE)
        m_nEncoding = encodingUtf16LE;
    else if (bytes[0] == 0xFE && bytes[1] == 0xFF)
        m_nEncoding = encodingUtf16BE;
    else if (bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        m_nEncoding = encodingUtf8;
    else
        m_nEncoding = encodingAnsi;
    return m_nEncoding;
}

BOOL CTextFileReader::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    const bool bReading = (nOpenFlags & CFile::modeWrite) == 0;
    if (bReading && lpszFileName) {
        // A pipe or a device is no text file: opening it would wait for a writer or never end.
        struct stat st {};
        if (::stat(CString(lpszFileName).ToUtf8().c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            if (pError)
                *pError = CFileException(CFileException::accessDenied, -1, CString(lpszFileName));
            return FALSE;
        }
    }
    if (bReading)
        DetectEncoding(lpszFileName);
    // The object can be opened again, so bytes and the error of an earlier file must go before the
    // first read of the new one.
    m_buffer.clear();
    m_nBufferPos = 0;
    m_pending.clear();
    m_bFailed = false;
    m_strReadError.Empty();
    if (!CStdioFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    if (bReading) {
        // The marks are 3 bytes in UTF-8 and 2 in UTF-16. A read error while skipping them does
        // not fail Open; it shows in HasReadError.
        const int nMark = m_nEncoding == encodingUtf8 ? 3 : (m_nEncoding == encodingAnsi ? 0 : 2);
        for (int i = 0; i < nMark; ++i)
            NextByte();
    }
    return TRUE;
}

bool CTextFileReader::Fill()
{
    // A failure sticks until the next Open, so reading never resumes behind a gap in the data.
    if (m_bFailed || !IsOpen())
        return false;
    m_buffer.resize(kReadChunk);
    m_nBufferPos = 0;
    UINT n = 0;
    try {
        n = CFile::Read(m_buffer.data(), static_cast<UINT>(kReadChunk));
    } catch (const CFileException& e) {
        m_bFailed = true;
        m_strReadError.Format(u"Error: When read data from %s!",
                              (e.m_strFileName.IsEmpty() ? GetFilePath() : e.m_strFileName).GetString());
        n = 0;
    }
    m_buffer.resize(n);
    return n > 0;
}

int CTextFileReader::NextByte()
{
    // Held-back bytes were read before those in the buffer, so they must come out first.
    if (!m_pending.empty()) {
        const BYTE b = m_pending.front();
        m_pending.erase(m_pending.begin());
        return b;
    }
    if (m_nBufferPos >= m_buffer.size() && !Fill())
        return -1;
    return m_buffer[m_nBufferPos++];
}

BOOL CTextFileReader::ReadString(CString& rString)
{
    rString.Empty();
    // Bytes read ahead belong to the file: a closed file has no more lines.
    if (!IsOpen())
        return FALSE;
    switch (m_nEncoding) {
    case encodingAnsi:
    case encodingUtf8: return ReadAnsiOrUtf8(rString);
    case encodingUtf16LE:
    case encodingUtf16BE: return ReadUtf16(rString);
    default: return FALSE;
    }
}

BOOL CTextFileReader::ReadAnsiOrUtf8(CString& rString)
{
    const bool bUtf8 = m_nEncoding == encodingUtf8;
    std::vector<BYTE> line;
    bool bEnded = false;
    while (line.size() < static_cast<size_t>(nPieceLimit)) {
        const int b = NextByte();
        if (b < 0)
            break;
        if (b == '\n') {
            bEnded = true;
            break;
        }
        line.push_back(static_cast<BYTE>(b));
    }
    // An empty line still has its LF and is returned; only no bytes and no LF mean the end.
    if (line.empty() && !bEnded)
        return FALSE;
    if (bEnded) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    } else if (line.size() >= static_cast<size_t>(nPieceLimit)) {
        // A piece: end it on a character boundary and never between CR and LF.
        size_t cut = SafeCut(line, static_cast<UINT>(m_nCodePage), bUtf8);
        // A CR at the cut may belong to an LF not yet read. Held back, it meets that LF in the
        // next call and is dropped there as part of the line end.
        if (cut > 1 && line[cut - 1] == '\r')
            --cut;
        // An empty piece would put every byte back, and the next call would read the same ones
        // again.
        if (cut == 0)
            cut = line.size();
        m_pending.insert(m_pending.begin(), line.begin() + static_cast<std::ptrdiff_t>(cut), line.end());
        line.resize(cut);
    }
    CString str;
    MultiByteToWideString(bUtf8 ? CP_UTF8 : static_cast<UINT>(m_nCodePage), reinterpret_cast<const char*>(line.data()),
                          line.size(), str);
    rString = str;
    if (bEnded)
        rString += u"\r\n";
    return TRUE;
}

BOOL CTextFileReader::ReadUtf16(CString& rString)
{
    const bool bBig = m_nEncoding == encodingUtf16BE;
    std::u16string units;
    bool bEnded = false;
    while (units.size() < static_cast<size_t>(nPieceLimit)) {
        const int b0 = NextByte();
        if (b0 < 0)
            break;
        const int b1 = NextByte();
        if (b1 < 0)
            break;  // a lone last byte is no unit
        const char16_t u = bBig ? static_cast<char16_t>((b0 << 8) | b1) : static_cast<char16_t>((b1 << 8) | b0);
        if (u == u'\n') {
            bEnded = true;
            break;
        }
        units += u;
    }
    if (units.empty() && !bEnded)
        return FALSE;
    if (bEnded) {
        if (!units.empty() && units.back() == u'\r')
            units.pop_back();
    } else if (units.size() >= static_cast<size_t>(nPieceLimit)) {
        size_t cut = units.size();
        // A high surrogate at the end is held back with the low one still to come: a limit reached
        // on D83D cuts at 20479 units.
        if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF)
            --cut;
        if (cut > 1 && units[cut - 1] == u'\r')
            --cut;
        // m_pending holds bytes as they stand in the file, so the units are split again in its
        // byte order. D83D goes back as D8 3D in big endian and 3D D8 in little endian.
        std::vector<BYTE> rest;
        for (size_t i = cut; i < units.size(); ++i) {
            const BYTE hi = static_cast<BYTE>(units[i] >> 8);
            const BYTE lo = static_cast<BYTE>(units[i] & 0xFF);
            rest.push_back(bBig ? hi : lo);
            rest.push_back(bBig ? lo : hi);
        }
        m_pending.insert(m_pending.begin(), rest.begin(), rest.end());
        units.resize(cut);
    }
    rString = CString(units.c_str(), static_cast<int>(units.size()));
    if (bEnded)
        rString += u"\r\n";
    return TRUE;
}

BOOL CTextFileReader::WriteString(const CString& strText)
{
    if (strText.IsEmpty())
        return TRUE;
    std::string bytes;
    if (!WideToMultiByteString(static_cast<UINT>(m_nCodePage), strText, bytes))
        return FALSE;
    try {
        CFile::Write(bytes.data(), static_cast<UINT>(bytes.size()));
    } catch (const CFileException&) {
        return FALSE;
    }
    return TRUE;
}

// The explicit CString selects the overload above; passing lpsz itself would call this one again
// without end.
void CTextFileReader::WriteString(LPCTSTR lpsz) { WriteString(CString(lpsz)); }
