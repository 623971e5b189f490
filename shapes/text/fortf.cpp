/*
 * Converts value text between RTF and a QTextDocument, in both directions. Reading walks the text
 * once: braces push and pop a group state, control words change that state or the paragraph
 * format, and characters gather in a buffer that is inserted whenever the format or group changes.
 * Text that does not start as RTF is taken as plain text. Writing goes block by block and fragment
 * by fragment, collecting fonts and colours on the way, and puts the two tables in front of the
 * finished body. The writer emits only control words that the reader handles, apart from header
 * words it ignores.
 */
#include "text/fortf.h"

#include "codepage.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <map>
#include <string>
#include <vector>

namespace {

// Where the characters of a group go: into the document, into a font name, into the end marks of
// colour entries, or nowhere.
enum class RtfDest { Text, FontTable, ColorTable, Skip };

// Copied at each opening brace and dropped at the closing one, so destination, format, fallback
// count and font all return to the outer group's values. Paragraph format is not in here and
// survives the brace.
struct RtfGroupState {
    RtfDest dest = RtfDest::Text;
    QTextCharFormat cf;
    int nUc = 1;
    int nFont = -1;  // the font table entry in effect; -1 for the default font
};

// The code page of a font's character set; 0 where the document's own applies.
int RtfCharsetCodePage(int nCharset)
{
    switch (nCharset) {
    case 77: return 2;  // Macintosh
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    // Covers charset 0 as well; the caller then forgets the entry's code page, and its bytes are
    // read with the document's.
    default: return 0;
    }
}

// Groups whose content is dropped, nested groups included. A field's instruction is listed but its
// fldrslt is not, so the visible result of a field stays in the text.
const char* const kRtfSkippedDestinations[] = {
    "pict",      "object",    "fldinst", "stylesheet", "info",      "header",     "headerl",   "headerr",
    "headerf",   "footer",    "footerl", "footerr",    "footerf",   "footnote",   "listtable", "listoverridetable",
    "revtbl",    "rsidtbl",   "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
    "filetbl",   "nonshppict", "bkmkstart", "bkmkend", "generator", "datafield",  "objdata",   "result",
};

bool IsRtfSkippedDestination(const QString& word)
{
    for (const char* psz : kRtfSkippedDestinations)
        if (word == QLatin1String(psz))
            return true;
    return false;
}

// Serves one text: fonts, colours and the group stack are not reset by Run. It keeps references,
// so the string and the document must outlive it.
class RtfReader {
public:
    RtfReader(const QString& text, QTextDocument& doc) : m_text(text), m_doc(doc), m_cursor(&doc) {}

    void Run()
    {
        m_doc.clear();
        // The cursor is taken anew after the clear so that insertion starts in the emptied
        // document.
        m_cursor = QTextCursor(&m_doc);
        // This base state lies below the text's own outermost group and is never popped, so Top()
        // is valid even with surplus closing braces.
        m_stack.push_back(RtfGroupState{});
        m_stack.back().cf = PlainFormat();
        const int n = std::min<int>(int(m_text.size()), kFORtfMaxChars);
        m_nPos = 0;
        while (m_nPos < n) {
            const QChar c = m_text[m_nPos];
            if (m_nOverflow > 0) {
                SkipOverflow(c);
                continue;
            }
            if (c == u'{') {
                ++m_nPos;
                // Flushed before the push, so waiting text and bytes still use the outer group's
                // format, font and destination.
                Flush();
                if (int(m_stack.size()) >= kFORtfMaxDepth) {
                    // Beyond the depth limit no state is pushed; the whole group is dropped, and
                    // the counter finds its matching brace.
                    m_nOverflow = 1;
                    continue;
                }
                RtfGroupState next = m_stack.back();
                // Each entry such as {\f1 Arial;} starts with an empty name.
                if (next.dest == RtfDest::FontTable)
                    m_strFontName.clear();
                m_stack.push_back(next);
            } else if (c == u'}') {
                ++m_nPos;
                // Flushed before the pop: in {\b x}y the x must be inserted while the bold state
                // is still on top.
                Flush();
                if (m_stack.size() > 1)
                    m_stack.pop_back();
            } else if (c == u'\\') {
                ++m_nPos;
                ReadControl(n);
            } else if (c == u'\r' || c == u'\n') {
                // Raw line breaks only lay out the RTF source; paragraphs come from \par or an
                // escaped line break.
                ++m_nPos;
            } else {
                ++m_nPos;
                Text(c);
            }
        }
        Flush();
        // The last paragraph has no \par to apply its format, so it is done here.
        m_cursor.setBlockFormat(m_bf);
    }

private:
    // The state after \plain: 12 points, and the default font if the font table has already named
    // it.
    QTextCharFormat PlainFormat() const
    {
        QTextCharFormat cf;
        cf.setFontPointSize(12.0);
        if (auto it = m_fonts.find(m_nDefaultFont); it != m_fonts.end())
            cf.setFontFamilies({it->second});
        return cf;
    }

    RtfGroupState& Top() { return m_stack.back(); }

    void SkipOverflow(QChar c)
    {
        ++m_nPos;
        if (c == u'\\')
            ++m_nPos;  // an escaped brace does not count
        else if (c == u'{')
            ++m_nOverflow;
        else if (c == u'}')
            --m_nOverflow;
    }

    // Turns the collected \' bytes into characters, using the code page of the font in effect,
    // else the document's. It must run before the font, group or destination changes, or the bytes
    // would be read by the wrong rules.
    void DecodeBytes()
    {
        if (m_bytes.empty())
            return;
        std::string bytes;
        bytes.swap(m_bytes);
        CString strWide;
        int nCodePage = m_nCodePage;
        const int nFont = Top().nFont < 0 ? m_nDefaultFont : Top().nFont;
        if (auto it = m_fontCodePages.find(nFont); it != m_fontCodePages.end())
            nCodePage = it->second;
        if (!MultiByteToWideString(UINT(nCodePage), bytes.data(), bytes.size(), strWide)) {
            // Undecodable bytes stay visible, one replacement character for each byte.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                TextChar(QChar(QChar::ReplacementCharacter));
            return;
        }
        const int nLength = strWide.GetLength();
        for (int i = 0; i < nLength; ++i)
            TextChar(QChar(strWide.GetString()[i]));
    }

    void Text(QChar c)
    {
        DecodeBytes();
        TextChar(c);
    }

    void TextChar(QChar c)
    {
        if (m_nSkipAfterUnicode > 0) {
            --m_nSkipAfterUnicode;
            return;
        }
        switch (Top().dest) {
        case RtfDest::Text: m_pending += c; break;
        case RtfDest::FontTable:
            if (c == u';') {
                m_fonts[m_nFontEntry] = m_strFontName.trimmed();
                m_strFontName.clear();
            } else {
                m_strFontName += c;
            }
            break;
        case RtfDest::ColorTable:
            if (c == u';') {
                // An entry without colour words, as the usual empty first one, becomes an invalid
                // colour, which \cf treats as the default text colour.
                m_colors.push_back(m_bColorSet ? QColor(m_nRed, m_nGreen, m_nBlue) : QColor());
                m_bColorSet = false;
                m_nRed = m_nGreen = m_nBlue = 0;
            }
            break;
        case RtfDest::Skip: break;
        }
    }

    void Flush()
    {
        DecodeBytes();
        if (m_pending.isEmpty())
            return;
        m_cursor.insertText(m_pending, m_stack.back().cf);
        m_pending.clear();
    }

    void ReadControl(int n)
    {
        if (m_nPos >= n)
            return;
        const QChar c = m_text[m_nPos];
        if (!c.isLetter() || c.unicode() > 127) {
            ++m_nPos;
            ControlSymbol(c, n);
            return;
        }
        const int nStart = m_nPos;
        // At most 32 letters make a word; what follows is read as ordinary input.
        while (m_nPos < n && m_text[m_nPos].unicode() < 128 && m_text[m_nPos].isLetter() && m_nPos - nStart < 32)
            ++m_nPos;
        const QString word = m_text.mid(nStart, m_nPos - nStart);
        bool bHasParam = false;
        long long nParam = 0;
        bool bNegative = false;
        if (m_nPos < n && m_text[m_nPos] == u'-') {
            bNegative = true;
            ++m_nPos;
        }
        int nDigits = 0;
        while (m_nPos < n && m_text[m_nPos].isDigit() && m_text[m_nPos].unicode() < 128) {
            // Digits after the tenth are consumed but not counted, so the 64-bit value cannot
            // overflow; 99999999999 becomes 9999999999 and is then clamped to the int range.
            if (nDigits < 10)
                nParam = nParam * 10 + (m_text[m_nPos].unicode() - u'0');
            ++nDigits;
            ++m_nPos;
        }
        bHasParam = nDigits > 0;
        if (bNegative)
            nParam = -nParam;
        // One space ends the control word and is not text; a second space would be.
        if (m_nPos < n && m_text[m_nPos] == u' ')
            ++m_nPos;
        ControlWord(word, bHasParam, int(std::clamp<long long>(nParam, -2147483647LL, 2147483647LL)));
    }

    void ControlSymbol(QChar c, int n)
    {
        // Only another \' may continue a run of bytes; any other symbol closes it.
        if (c != u'\'')
            DecodeBytes();
        if (c == u'\\' || c == u'{' || c == u'}') {
            Text(c);
        } else if (c == u'~') {
            Text(QChar(0x00A0));
        } else if (c == u'_') {
            Text(QChar(0x2011));
        } else if (c == u'*') {
            Flush();
            Top().dest = RtfDest::Skip;
        } else if (c == u'\'') {
            if (m_nPos + 2 > n)
                return;
            bool ok = false;
            const int nByte = m_text.mid(m_nPos, 2).toInt(&ok, 16);
            m_nPos += 2;
            if (!ok)
                return;
            // An escaped byte counts as one fallback character, so it must not reach the byte run.
            if (m_nSkipAfterUnicode > 0) {
                --m_nSkipAfterUnicode;
                return;
            }
            // Consecutive bytes make one run: a double-byte code page spreads a character
            // over two of them.
            m_bytes.push_back(char(nByte));
            return;
        } else if (c == u'\r' || c == u'\n') {
            // In an escaped CR LF pair the LF is then skipped by Run, so the pair gives one
            // paragraph.
            Par();
        }
    }

    // Ends a paragraph. The format is applied at its end, so \qc counts even when it comes after
    // the text; the next paragraph starts with the same format until \pard.
    void Par()
    {
        if (Top().dest != RtfDest::Text)
            return;
        Flush();
        m_cursor.setBlockFormat(m_bf);
        m_cursor.insertBlock(m_bf, Top().cf);
    }

    void ControlWord(const QString& w, bool bHasParam, int nParam)
    {
        DecodeBytes();
        RtfGroupState& g = Top();
        // A bare \b or \b1 switches on, \b0 switches off.
        const bool bOn = !bHasParam || nParam != 0;
        if (w == u"u") {
            // The parameter is a signed 16-bit number: -3913 becomes 61623, which is U+F0B7.
            if (g.dest == RtfDest::Text)
                Text(QChar(char16_t(nParam < 0 ? nParam + 65536 : nParam)));
            m_nSkipAfterUnicode = g.nUc;
            return;
        }
        m_nSkipAfterUnicode = 0;
        if (w == u"bin") {
            // Raw bytes follow: skipped, never more than are left.
            const int nLeft = static_cast<int>(m_text.size()) - m_nPos;
            // With \bin500 and 20 characters left, the position moves by 20.
            m_nPos += std::clamp(bHasParam ? nParam : 0, 0, std::max(0, nLeft));
            return;
        }
        if (w == u"fonttbl") {
            Flush();
            g.dest = RtfDest::FontTable;
        } else if (w == u"colortbl") {
            Flush();
            g.dest = RtfDest::ColorTable;
        } else if (IsRtfSkippedDestination(w)) {
            Flush();
            g.dest = RtfDest::Skip;
        } else if (g.dest == RtfDest::FontTable) {
            if (w == u"f") {
                m_nFontEntry = nParam;
            } else if (w == u"fcharset") {
                if (const int nCodePage = RtfCharsetCodePage(nParam))
                    m_fontCodePages[m_nFontEntry] = nCodePage;
                else
                    m_fontCodePages.erase(m_nFontEntry);
            }
        } else if (g.dest == RtfDest::ColorTable) {
            // Any word in an entry marks it as set; components not named stay 0.
            m_bColorSet = true;
            if (w == u"red")
                m_nRed = std::clamp(nParam, 0, 255);
            else if (w == u"green")
                m_nGreen = std::clamp(nParam, 0, 255);
            else if (w == u"blue")
                m_nBlue = std::clamp(nParam, 0, 255);
        } else if (g.dest == RtfDest::Skip) {
            return;
        } else if (w == u"ansicpg") {
            m_nCodePage = nParam;
        } else if (w == u"deff") {
            m_nDefaultFont = nParam;
        } else if (w == u"uc") {
            g.nUc = std::clamp(nParam, 0, 8);
        } else if (w == u"par") {
            Par();
        } else if (w == u"line") {
            Text(QChar(QChar::LineSeparator));
        } else if (w == u"tab") {
            Text(u'\t');
        } else if (w == u"pard") {
            m_bf = QTextBlockFormat();
        } else if (w == u"ql") {
            m_bf.setAlignment(Qt::AlignLeft);
        } else if (w == u"qc") {
            m_bf.setAlignment(Qt::AlignHCenter);
        } else if (w == u"qr") {
            m_bf.setAlignment(Qt::AlignRight);
        } else if (w == u"qj") {
            m_bf.setAlignment(Qt::AlignJustify);
        } else if (w == u"tx") {
            QList<QTextOption::Tab> tabs = m_bf.tabPositions();
            // The position is kept in twips, unconverted, as the writer puts it out again.
            tabs.append(QTextOption::Tab(qreal(std::max(nParam, 0)), QTextOption::LeftTab));
            m_bf.setTabPositions(tabs);
        } else {
            CharControl(w, bHasParam, nParam, bOn);
        }
    }

    // Works on a copy of the format: waiting text is flushed in the old one before the new one is
    // stored. Unknown words return earlier and change nothing.
    void CharControl(const QString& w, bool bHasParam, int nParam, bool bOn)
    {
        QTextCharFormat cf = Top().cf;
        if (w == u"plain") {
            cf = PlainFormat();
            Top().nFont = -1;
        } else if (w == u"f") {
            Top().nFont = nParam;
            // A font missing from the table keeps the previous family, though its number is still
            // remembered for the code page.
            if (auto it = m_fonts.find(nParam); it != m_fonts.end())
                cf.setFontFamilies({it->second});
        } else if (w == u"fs") {
            // The parameter counts half points: \fs21 is 10.5 points. The cap of 3276 gives 1638
            // points; a missing, zero or negative size gives 12.
            cf.setFontPointSize(bHasParam && nParam > 0 ? std::min(nParam, 3276) / 2.0 : 12.0);
        } else if (w == u"b") {
            cf.setFontWeight(bOn ? QFont::Bold : QFont::Normal);
        } else if (w == u"i") {
            cf.setFontItalic(bOn);
        } else if (w == u"ul") {
            cf.setFontUnderline(bOn);
        } else if (w == u"ulnone") {
            cf.setFontUnderline(false);
        } else if (w == u"strike") {
            cf.setFontStrikeOut(bOn);
        } else if (w == u"protect") {
            if (bOn)
                cf.setProperty(kFORtfProtectedProperty, true);
            else
                cf.clearProperty(kFORtfProtectedProperty);
        } else if (w == u"cf") {
            if (nParam > 0 && nParam < int(m_colors.size()) && m_colors[std::size_t(nParam)].isValid())
                cf.setForeground(m_colors[std::size_t(nParam)]);
            else
                cf.clearForeground();
        } else {
            return;
        }
        Flush();
        Top().cf = cf;
    }

    const QString& m_text;
    QTextDocument& m_doc;
    QTextCursor m_cursor;
    std::vector<RtfGroupState> m_stack;
    // Text in a single format, not yet inserted. Flush it before the top state's format changes.
    QString m_pending;
    std::string m_bytes;
    QTextBlockFormat m_bf;
    std::map<int, QString> m_fonts;
    std::map<int, int> m_fontCodePages;
    std::vector<QColor> m_colors;
    QString m_strFontName;
    int m_nFontEntry = 0;
    int m_nDefaultFont = 0;
    int m_nCodePage = 1252;
    int m_nRed = 0, m_nGreen = 0, m_nBlue = 0;
    bool m_bColorSet = false;
    int m_nSkipAfterUnicode = 0;
    // Open braces inside a group dropped for depth; 0 while reading normally.
    int m_nOverflow = 0;
    int m_nPos = 0;
};

QString RtfEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\t') {
            // The trailing space is the delimiter; without it a tab before "le" would read as the
            // word \table.
            out += u"\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += u"\\line ";
        } else if (u == 0x00A0) {
            out += u"\\~";
        } else if (u < 0x20) {
            continue;
        } else if (u > 127) {
            out += QStringLiteral("\\u%1?").arg(int(int16_t(u)));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QString FOToQString(const CString& strText) { return QString::fromUtf16(strText.GetString(), strText.GetLength()); }

CString FOFromQString(const QString& text)
{
    return CString(reinterpret_cast<const char16_t*>(text.utf16()), int(text.size()));
}

BOOL FOIsRtfText(const CString& strText)
{
    const QString text = FOToQString(strText).trimmed();
    // Leading white space is allowed; the match is case-sensitive.
    return text.startsWith(u"{\\rtf");
}

void FOReadRtf(const CString& strText, QTextDocument& doc)
{
    const QString text = FOToQString(strText);
    if (!FOIsRtfText(strText)) {
        doc.setPlainText(text);
        return;
    }
    RtfReader reader(text, doc);
    reader.Run();
}

CString FOWriteRtf(const QTextDocument& doc)
{
    std::vector<QString> fonts;
    std::vector<QColor> colors;
    // Returns the family's table index, adding it on first use. The linear search keeps the order
    // in which the table is written.
    auto fontIndex = [&fonts](const QString& family) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == family)
                return int(i);
        fonts.push_back(family);
        return int(fonts.size() - 1);
    };
    auto colorIndex = [&colors](const QColor& c) {
        for (std::size_t i = 0; i < colors.size(); ++i)
            if (colors[i].rgb() == c.rgb())
                return int(i) + 1;
        colors.push_back(c);
        return int(colors.size());
    };
    const QString strDefaultFamily = doc.defaultFont().family();
    // Registered first so that it gets index 0, which \deff0 names.
    fontIndex(strDefaultFamily);
    QString body;
    bool bFirst = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // \par separates paragraphs rather than ending them: three blocks give two, so reading
        // back adds no empty paragraph.
        if (!bFirst)
            body += u"\\par\n";
        bFirst = false;
        // Clears the previous paragraph's alignment and tabs; left alignment therefore needs no
        // word of its own.
        body += u"\\pard";
        const QTextBlockFormat bf = block.blockFormat();
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            body += u"\\qc";
        else if (a & Qt::AlignRight)
            body += u"\\qr";
        else if (a & Qt::AlignJustify)
            body += u"\\qj";
        for (const QTextOption::Tab& tab : bf.tabPositions())
            body += QStringLiteral("\\tx%1").arg(int(tab.position));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            const QStringList families = cf.fontFamilies().toStringList();
            const int nFont = fontIndex(families.isEmpty() ? strDefaultFamily : families.first());
            const double dPoints = cf.fontPointSize() > 0 ? cf.fontPointSize() : 12.0;
            // \plain drops the effects of the fragment before, so only those switched on are
            // written. Sizes round to half points: 10.3 gives \fs21, read back as 10.5.
            body += QStringLiteral("\\plain\\f%1\\fs%2").arg(nFont).arg(int(dPoints * 2 + 0.5));
            if (cf.fontWeight() >= QFont::Bold)
                body += u"\\b";
            if (cf.fontItalic())
                body += u"\\i";
            if (cf.fontUnderline())
                body += u"\\ul";
            if (cf.fontStrikeOut())
                body += u"\\strike";
            if (cf.boolProperty(kFORtfProtectedProperty))
                body += u"\\protect";
            if (cf.hasProperty(QTextFormat::ForegroundBrush))
                body += QStringLiteral("\\cf%1").arg(colorIndex(cf.foreground().color()));
            // Ends the last control word; a space that starts the fragment's own text is thus
            // kept.
            body += u' ';
            body += RtfEscaped(frag.text());
        }
    }
    // The header is built after the body because only then are all fonts and colours known.
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl");
    for (std::size_t i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1 %2;}").arg(int(i)).arg(RtfEscaped(fonts[i]));
    out += u"}";
    if (!colors.empty()) {
        out += u"{\\colortbl ;";
        for (const QColor& c : colors)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += u"}";
    }
    out += u"\n";
    out += body;
    out += u"}\n";
    return FOFromQString(out);
}
