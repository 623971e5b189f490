/*
 * Defines a small exception hierarchy whose base keeps a message as CString and as UTF-8, plus an
 * optional shorter reason. Derived classes either pass a fixed text to the base constructor or
 * compose one and hand it to SetMessage. File and archive exceptions also carry a numeric cause
 * that handlers can test.
 */
#pragma once
// Exceptions of the base types. Thrown by value; catch by reference to CException.
#include "cstring.h"

#include <exception>
#include <string>

class CException : public std::exception {
public:
    CException() = default;
    // Leaves the reason empty, so GetReason falls back to the whole message.
    explicit CException(const CString& message) : m_strMessage(message), m_utf8(message.ToUtf8()) {}
    // Points into m_utf8, which is converted ahead of time because a noexcept function must not
    // fail on an allocation. The pointer is good only while the exception lives and its message is
    // unchanged.
    const char* what() const noexcept override { return m_utf8.c_str(); }
    const CString& GetMessage() const { return m_strMessage; }
    // The message without the file it names, for callers that name the file themselves.
    const CString& GetReason() const { return m_strReason.IsEmpty() ? m_strMessage : m_strReason; }
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

protected:
    // Sets all three strings together; m_utf8 has to follow m_strMessage or what() and GetMessage
    // would disagree.
    void SetMessage(const CString& message, const CString& reason = CString())
    {
        m_strMessage = message;
        m_strReason = reason;
        m_utf8 = message.ToUtf8();
    }

private:
    CString m_strMessage;
    CString m_strReason;
    std::string m_utf8;
};

class CMemoryException : public CException {
public:
    CMemoryException() : CException(CString(u"Out of memory.")) {}
};

class CFileException : public CException {
public:
    // Values count up from none = 0, so inserting a name shifts the later ones. CArchiveException
    // numbers its causes separately: endOfFile is 14 here and 3 there, so compare a cause only
    // with the enum of its own class.
    enum {
        none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
        removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull, endOfFile
    };
    explicit CFileException(int cause = none, LONG lOsError = -1, const CString& fileName = CString());
    // The message is composed in the constructor; assigning to these fields later does not change
    // it.
    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, bufferFull };
    // detail says what was wrong, for the message; it is not part of the cause.
    explicit CArchiveException(int cause = none, const CString& fileName = CString(), const CString& detail = CString());
    int m_cause;
    CString m_strFileName;
};

class CNotSupportedException : public CException {
public:
    CNotSupportedException() : CException(CString(u"Operation not supported.")) {}
};

class CInvalidArgException : public CException {
public:
    explicit CInvalidArgException(const CString& what = CString(u"Invalid argument.")) : CException(what) {}
};

// The noreturn mark lets callers use these as guards: code after such a call may rely on the
// checked condition.
[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString(), const CString& detail = CString());
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, const CString& fileName = CString());
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
