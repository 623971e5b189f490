/*
 * Turns numeric error causes into English sentences and builds exception messages from them. A
 * constructor looks up the cause text, adds any detail in brackets, then appends the file name. It
 * stores both the full message and the part before the file name through SetMessage in the base
 * class. The AfxThrow functions construct one of these exceptions and throw it, so callers need no
 * throw expression of their own.
 */
#include "exception.h"

#include <algorithm>

// Copies as much of the message as fits and always terminates it when there is a buffer with room
// for at least one character. The result tells whether there was a message, not whether it fitted:
// with nMaxError 5, "The disk is full." gives "The " and TRUE.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // Cleared before the buffer check, so the caller gets a defined help context even when the
    // call returns FALSE.
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (!lpszError || nMaxError == 0)
        return FALSE;
    const std::u16string& s = m_strMessage.str();
    // One place is kept for the terminator; the zero check above keeps nMaxError - 1 from wrapping
    // around to a huge unsigned value.
    std::size_t n = std::min<std::size_t>(s.size(), nMaxError - 1);
    std::copy_n(s.data(), n, lpszError);
    lpszError[n] = 0;
    // A default-constructed CException has no text, so it yields an empty string in the buffer and
    // FALSE.
    return !s.empty();
}

namespace {

CString FileCauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return u"No error occurred.";
    case CFileException::fileNotFound: return u"The file could not be located.";
    case CFileException::badPath: return u"All or part of the path is invalid.";
    case CFileException::tooManyOpenFiles: return u"Too many files are open.";
    case CFileException::accessDenied: return u"Access to the file was denied.";
    case CFileException::invalidFile: return u"The file is not open or its handle is invalid.";
    case CFileException::removeCurrentDir: return u"The current folder cannot be removed.";
    case CFileException::directoryFull: return u"There are no more directory entries.";
    case CFileException::badSeek: return u"Error trying to set the file pointer.";
    case CFileException::hardIO: return u"A hardware error occurred.";
    case CFileException::sharingViolation: return u"A sharing violation occurred.";
    case CFileException::lockViolation: return u"A locking violation occurred.";
    case CFileException::diskFull: return u"The disk is full.";
    case CFileException::endOfFile: return u"The end of the file was reached.";
    // genericException has no case of its own and shares this text with values outside the enum.
    default: return u"An unexpected file error occurred.";
    }
}

CString ArchiveCauseText(int cause)
{
    switch (cause) {
    case CArchiveException::none: return u"No error occurred.";
    case CArchiveException::readOnly: return u"Tried to write to an archive opened for loading.";
    case CArchiveException::endOfFile: return u"Reached the end of the file while reading an object.";
    case CArchiveException::writeOnly: return u"Tried to read from an archive opened for storing.";
    case CArchiveException::badIndex: return u"Invalid file format.";
    case CArchiveException::badClass: return u"Tried to read an object into an object of the wrong type.";
    case CArchiveException::badSchema: return u"Tried to read an object with a different version of the class.";
    case CArchiveException::bufferFull: return u"The archive buffer is full.";
    default: return u"An unexpected archive error occurred.";
    }
}

CString Reason(const CString& cause, const CString& detail)
{
    return detail.IsEmpty() ? cause : cause + u" (" + detail + u")";
}

// Runs last, so the reason is already complete when the name is added: diskFull with "a.txt"
// becomes "The disk is full. File: a.txt", while GetReason still answers "The disk is full."
CString WithFile(const CString& reason, const CString& fileName)
{
    return fileName.IsEmpty() ? reason : reason + u" File: " + fileName;
}

}  // namespace

CFileException::CFileException(int cause, LONG lOsError, const CString& fileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(fileName)
{
    const CString reason = FileCauseText(cause);
    SetMessage(WithFile(reason, fileName), reason);
}

CArchiveException::CArchiveException(int cause, const CString& fileName, const CString& detail)
    : m_cause(cause), m_strFileName(fileName)
{
    // The detail goes into the reason as well as the message, so callers that print only GetReason
    // still see it.
    const CString reason = Reason(ArchiveCauseText(cause), detail);
    SetMessage(WithFile(reason, fileName), reason);
}

void AfxThrowArchiveException(int cause, const CString& fileName, const CString& detail)
{
    throw CArchiveException(cause, fileName, detail);
}
void AfxThrowFileException(int cause, LONG lOsError, const CString& fileName)
{
    throw CFileException(cause, lOsError, fileName);
}
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
