#pragma once
// Code-page conversion of file contents (iconv).
#include <string>
#include <string_view>

namespace vesko {

// The code page that CP_ACP and undetected 8-bit files mean (1252 unless a language says otherwise).
int AnsiCodePage();
void SetAnsiCodePage(int codePage);

// The iconv name of a Windows code page number; "" for one this library cannot convert.
std::string IconvName(int codePage);

// Converts file bytes to UTF-8. codePage -1 detects: a byte-order mark, else UTF-8 when the
// bytes are valid UTF-8, else the ANSI code page. A byte-order mark always wins and is dropped.
// Throws VdpError naming the file and line of the first byte that does not convert.
std::string DecodeToUtf8(std::string_view bytes, int codePage, const std::string& fileName);

// The same in place: UTF-8 stays where it is (a byte-order mark dropped), other text is
// converted. Answers where the text lay unchanged in the bytes given (the length of the
// byte-order mark), or npos when it was converted.
std::size_t DecodeToUtf8InPlace(std::string& bytes, int codePage, const std::string& fileName);

// The same with an iconv encoding name (an XML declaration's), no byte-order mark expected.
std::string DecodeNamedToUtf8(std::string_view bytes, const std::string& encoding, const std::string& fileName);

// The encoding in which DecodeToUtf8 reads bytes that start with head, and the length of their
// byte-order mark; "" for code page -1 without a mark (UTF-8 when the bytes are valid UTF-8,
// else the ANSI code page). Throws VdpError for a code page that cannot be converted.
std::string EncodingOf(std::string_view head, int codePage, const std::string& fileName, std::size_t& bom);

// Text of an iconv encoding converted to UTF-8 a part at a time, as DecodeNamedToUtf8 does.
class TextDecoder {
public:
    // Throws VdpError when the encoding cannot be converted.
    TextDecoder(const std::string& encoding, const std::string& fileName);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;
    // Appends the UTF-8 of the next part to out and answers how many of its bytes were taken: a
    // sequence cut at the end of a part that is not the last is left for the next. bad receives
    // the offset of the first byte that does not convert, else npos.
    std::size_t Convert(std::string_view part, bool last, std::string& out, std::size_t& bad);

private:
    void* m_cd;
};

// The messages of text that does not decode, at a line of the file.
std::string NotValidUtf8Text(const std::string& fileName, std::size_t line);
std::string NotValidInText(const std::string& fileName, const std::string& encoding, std::size_t line);

// UTF-8 to a code page (for exports and lines written back); throws VdpError when a character
// cannot be written in it.
std::string EncodeFromUtf8(std::string_view utf8, int codePage);

// The code unit (1, 2 or 4 bytes, little- or big-endian) in which text of the code page is
// read, the byte-order mark at the start of the bytes deciding as DecodeToUtf8 does.
struct TextUnit {
    int bytes = 1;
    bool bigEndian = false;
};
TextUnit TextUnitOf(std::string_view head, int codePage);

// 1-based line of a byte offset in text of that unit; a line ends at LF, CR LF or a lone CR.
std::size_t LineOfOffset(std::string_view bytes, std::size_t offset, TextUnit unit);

// Offset of the first invalid UTF-8 sequence, or npos.
std::size_t FindInvalidUtf8(std::string_view s);

}  // namespace vesko
