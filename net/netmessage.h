#pragma once
// The message record of both programs and the receiver that cuts a byte stream into messages.
// A frame is an int32 total length (these four bytes included), an int32 envelope kind, and
// the body named by the kind in archive form.
#include "cstring.h"
#include "netpacket.h"

#include <vector>

class CArchive;

class CNetRecord {
public:
    virtual ~CNetRecord() = default;
    virtual void Serialize(CArchive& ar) = 0;

    int m_nValue = 0;  // the message's length; the bodies do not store it
};

class CNetNote : public CNetRecord {
public:
    void Serialize(CArchive& ar) override;

    int m_nCode = 0;
    CString m_strText;
};

// Command kind 1.
class CNetTaskListPart {
public:
    virtual ~CNetTaskListPart() = default;
    virtual void Serialize(CArchive& ar);

    CString m_strProgramName;
    std::vector<CString> m_arNames;
};

// Command kind 2; also what the hot folders hand to the print-request worker.
class PrintRequest {
public:
    virtual ~PrintRequest() = default;
    virtual void Serialize(CArchive& ar);

    CString m_strTemplate;
    CString m_strDataFile;
    CString m_strArchiveFolder;
    CString m_strErrorFolder;
    int m_nSplitPrint = 0;
    int m_nRecordsPerBatch = 1000;
    int m_nMoveProcessedFile = 1;
};

// Command kind 3.
class CNetTaskResultPart {
public:
    virtual ~CNetTaskResultPart() = default;
    virtual void Serialize(CArchive& ar);

    CString m_strTaskName;
    CString m_strDataFile;
    int m_nRecordCount = 0;
};

// Command kind 4.
class CNetRunInfoPart {
public:
    virtual ~CNetRunInfoPart() = default;
    virtual void Serialize(CArchive& ar);

    int m_nStatus = 0;
    int m_nSubStatus = 0;
    CString m_strTaskName;
    CString m_strMessage;
    int m_nDone = 0;
    int m_nTotal = 0;
};

// Command kinds 5 and 6: one text.
class CNetTextPart {
public:
    void Serialize(CArchive& ar);

    CString m_strText;
};
class CNetDbCommandPart : public CNetTextPart {};
class CNetDbResultPart : public CNetTextPart {};

class CNetCommand : public CNetRecord {
public:
    void Serialize(CArchive& ar) override;

    int m_nKind = 0;
    CString m_strText;
    CNetTaskListPart m_taskList;        // kind 1
    PrintRequest m_printRequest;        // kind 2
    CNetTaskResultPart m_taskResult;    // kind 3
    CNetRunInfoPart m_runInfo;          // kind 4
    CNetDbCommandPart m_dbCommand;      // kind 5
    CNetDbResultPart m_dbResult;        // kind 6
};

class CNetMessage : public CNetRecord {
public:
    enum { kindNote = 0, kindCommand = 1 };

    // Writes the frame into the packet (its block reused), which then holds exactly the frame;
    // the length field becomes the frame's size. FALSE (the packet left empty) when the archive
    // failed.
    BOOL WriteToPacket(CNetPacket* pPacket);
    // Loads the message from the packet's bytes, a frame. FALSE when the frame cannot be
    // loaded; the reason goes to pError.
    BOOL ReadFromPacket(CNetPacket* pPacket, CString* pError = nullptr);
    void Serialize(CArchive& ar) override;

    int GetLength() const { return m_nValue; }

    int m_nKind = kindNote;  // envelope kind
    CNetCommand m_command;
    CNetNote m_note;
};

// One per connection: buffers received bytes and cuts whole frames from the front.
// Calling order: AppendData; when TRUE, ExtractMessage (handle and delete the message) and
// repeat while it answers TRUE. A broken stream (a length below 8 or above the cap, or a frame
// that cannot be loaded) answers FALSE and HasError: the caller logs "ERR: " with the error
// text and drops the connection.
class CNetReceiver {
public:
    static constexpr int kMinFrameLength = 8;
    static constexpr DWORD kDefaultMaxFrameLength = 16u * 1024u * 1024u;

    explicit CNetReceiver(DWORD nMaxFrameLength = kDefaultMaxFrameLength) : m_nMaxFrameLength(nMaxFrameLength) {}

    // Appends the packet's bytes; TRUE when a whole frame is buffered.
    BOOL AppendData(const CNetPacket* pPacket);
    BOOL AppendData(const void* pData, std::size_t nCount);
    // Takes the front frame into a new message stored in *ppMessage (always, also when FALSE
    // is answered; the caller deletes it) and consumes its bytes; TRUE when another whole frame
    // is already buffered.
    BOOL ExtractMessage(CNetMessage** ppMessage);

    int GetExpectedLength() const { return m_nExpected; }
    std::size_t GetBufferedLength() const { return m_buffer.GetLength(); }
    // The memory the buffer holds: it grows with the bytes that came (never to a length only
    // announced) and shrinks again once a large frame was taken.
    std::size_t GetReservedSize() const { return m_buffer.GetCapacity(); }
    BOOL HasError() const { return !m_strError.IsEmpty(); }
    const CString& GetErrorText() const { return m_strError; }

private:
    // Reads the length at the front when at least nNeed bytes are buffered; FALSE when the
    // length is out of bounds (error set).
    BOOL ReadExpected(std::size_t nNeed);
    BOOL IsFrameBuffered() const;
    // A block far larger than what is left of it goes back.
    void ShrinkBuffer();

    CNetPacket m_buffer;
    int m_nExpected = 0;
    DWORD m_nMaxFrameLength;
    CString m_strError;
};
