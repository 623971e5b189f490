#pragma once
// Rich text of the rich-text shape: a reader and a writer of the subset of RTF the kit writes,
// over QTextDocument. Read: \rtf1 \ansi \ansicpg \deff \uc, the font and colour tables,
// \pard \par \line \tab \ql \qc \qr \qj \tx, \plain \f \fs \b \i \ul \ulnone \strike \protect
// \cf and their 0 forms, \'hh in the \ansicpg code page, \uN and the escaped characters. A field
// shows only its result; \* destinations, pictures, objects and field instructions are skipped,
// and so is every other control word. Nothing is fetched or opened. Groups nest at most
// kFORtfMaxDepth deep (deeper ones are skipped) and at most kFORtfMaxChars characters are read;
// damaged RTF keeps what was read. A text that does not start with "{\rtf" is plain text.
#include "cstring.h"

class QString;
class QTextDocument;

inline constexpr int kFORtfMaxDepth = 200;
inline constexpr int kFORtfMaxChars = 4 * 1024 * 1024;

// The character property the editor marks as protected (\protect).
inline constexpr int kFORtfProtectedProperty = 0x100100;

// TRUE when the text starts (after blanks) with "{\rtf".
BOOL FOIsRtfText(const CString& strText);
// Replaces the document's contents with the text read.
void FOReadRtf(const CString& strText, QTextDocument& doc);
// The document as RTF of the subset above; characters beyond ASCII as \uN with a "?" stand-in.
CString FOWriteRtf(const QTextDocument& doc);

// Texts between the shape's strings and Qt's.
QString FOToQString(const CString& strText);
CString FOFromQString(const QString& text);
