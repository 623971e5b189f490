#include "netmessage.h"

#include "archive.h"
#include "file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

void SerializeInt(CArchive& ar, int& n)
{
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(n);
    } else {
        LONG v = 0;
        ar >> v;
        n = v;
    }
}

void SerializeString(CArchive& ar, CString& s)
{
    if (ar.IsStoring())
        ar << s;
    else
        ar >> s;
}

// A file that writes into a packet from its start, the block growing by doubling.
class CPacketFile : public CFile {
public:
    explicit CPacketFile(CNetPacket& packet) : m_packet(packet) {}

    void Write(const void* lpBuf, UINT nCount) override
    {
        const std::size_t nEnd = m_nPosition + nCount;
        if (m_packet.GetCapacity() < nEnd)
            m_packet.Reserve(std::max<std::size_t>({nEnd, m_packet.GetCapacity() * 2, 256}));
        if (nCount)
            std::memcpy(m_packet.GetData() + m_nPosition, lpBuf, nCount);
        m_nPosition = nEnd;
        if (nEnd > m_packet.GetLength())
            m_packet.SetLength(nEnd);
    }
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override
    {
        const LONGLONG base = nFrom == begin ? 0
                              : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                                                 : static_cast<LONGLONG>(m_packet.GetLength());
        if (base + lOff < 0 || static_cast<ULONGLONG>(base + lOff) > m_packet.GetLength())
            AfxThrowFileException(CFileException::badSeek, -1, u"packet");
        m_nPosition = static_cast<std::size_t>(base + lOff);
        return m_nPosition;
    }
    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG GetLength() const override { return m_packet.GetLength(); }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    CNetPacket& m_packet;
    std::size_t m_nPosition = 0;
};

DWORD ReadLength(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

void CNetNote::Serialize(CArchive& ar)
{
    SerializeInt(ar, m_nCode);
    SerializeString(ar, m_strText);
}

void CNetTaskListPart::Serialize(CArchive& ar)
{
    SerializeString(ar, m_strProgramName);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_arNames.size());
        for (const CString& name : m_arNames)
            ar << name;
        return;
    }
    LONG nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, CString(), CString(u"negative name count"));
    // Each name takes at least one byte: a count beyond what is left is refused before any work.
    ar.CheckRemaining(static_cast<ULONGLONG>(nCount), 1);
    m_arNames.clear();
    for (LONG i = 0; i < nCount; ++i) {
        CString name;
        ar >> name;
        m_arNames.push_back(std::move(name));
    }
}

void PrintRequest::Serialize(CArchive& ar)
{
    SerializeString(ar, m_strTemplate);
    SerializeString(ar, m_strDataFile);
    SerializeString(ar, m_strArchiveFolder);
    SerializeString(ar, m_strErrorFolder);
    SerializeInt(ar, m_nSplitPrint);
    SerializeInt(ar, m_nRecordsPerBatch);
    SerializeInt(ar, m_nMoveProcessedFile);
}

void CNetTaskResultPart::Serialize(CArchive& ar)
{
    SerializeString(ar, m_strTaskName);
    SerializeString(ar, m_strDataFile);
    SerializeInt(ar, m_nRecordCount);
}

void CNetRunInfoPart::Serialize(CArchive& ar)
{
    SerializeInt(ar, m_nStatus);
    SerializeInt(ar, m_nSubStatus);
    SerializeString(ar, m_strTaskName);
    SerializeString(ar, m_strMessage);
    SerializeInt(ar, m_nDone);
    SerializeInt(ar, m_nTotal);
}

void CNetTextPart::Serialize(CArchive& ar)
{
    SerializeString(ar, m_strText);
}

void CNetCommand::Serialize(CArchive& ar)
{
    SerializeInt(ar, m_nKind);
    SerializeString(ar, m_strText);
    switch (m_nKind) {
    case 1: m_taskList.Serialize(ar); break;
    case 2: m_printRequest.Serialize(ar); break;
    case 3: m_taskResult.Serialize(ar); break;
    case 4: m_runInfo.Serialize(ar); break;
    case 5: m_dbCommand.Serialize(ar); break;
    case 6: m_dbResult.Serialize(ar); break;
    default: break;
    }
}

void CNetMessage::Serialize(CArchive& ar)
{
    SerializeInt(ar, m_nValue);
    SerializeInt(ar, m_nKind);
    if (m_nKind == kindNote)
        m_note.Serialize(ar);
    else if (m_nKind == kindCommand)
        m_command.Serialize(ar);
}

BOOL CNetMessage::WriteToPacket(CNetPacket* pPacket)
{
    // A borrowed block is not the packet's to grow.
    pPacket->GiveBack();
    pPacket->SetLength(0);
    try {
        CPacketFile file(*pPacket);
        {
            // Most messages fit the archive's buffer on the stack: one copy into the packet.
            BYTE buffer[512];
            CArchive ar(&file, CArchive::store, sizeof(buffer), buffer);
            Serialize(ar);
            ar.Close();
        }
        const std::size_t nTotal = pPacket->GetLength();
        if (nTotal > static_cast<std::size_t>(std::numeric_limits<int>::max()) || nTotal < 4) {
            pPacket->SetLength(0);
            return FALSE;
        }
        m_nValue = static_cast<int>(nTotal);
        const DWORD n = static_cast<DWORD>(nTotal);
        BYTE* p = pPacket->GetData();
        p[0] = static_cast<BYTE>(n);
        p[1] = static_cast<BYTE>(n >> 8);
        p[2] = static_cast<BYTE>(n >> 16);
        p[3] = static_cast<BYTE>(n >> 24);
        pPacket->SetReadPos(0);
        return TRUE;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    pPacket->SetLength(0);
    return FALSE;
}

BOOL CNetMessage::ReadFromPacket(CNetPacket* pPacket, CString* pError)
{
    try {
        CMemFile file(pPacket->GetData(), static_cast<UINT>(pPacket->GetLength()));
        BYTE buffer[512];
        CArchive ar(&file, CArchive::load, sizeof(buffer), buffer);
        Serialize(ar);
        return TRUE;
    } catch (const CException& e) {
        if (pError)
            *pError = e.GetMessage();
    } catch (const std::bad_alloc&) {
        if (pError)
            *pError = CString(u"out of memory");
    }
    return FALSE;
}

BOOL CNetReceiver::AppendData(const CNetPacket* pPacket)
{
    return AppendData(pPacket->GetData(), pPacket->GetLength());
}

BOOL CNetReceiver::AppendData(const void* pData, std::size_t nCount)
{
    if (HasError())
        return FALSE;
    // Doubling, so a large frame costs few copies, yet never more than twice what came.
    const std::size_t nNeeded = m_buffer.GetLength() + nCount;
    if (m_buffer.GetCapacity() < nNeeded)
        m_buffer.Reserve(std::max(nNeeded, m_buffer.GetCapacity() * 2));
    m_buffer.Append(pData, nCount);
    return ReadExpected(4) && IsFrameBuffered();
}

BOOL CNetReceiver::ReadExpected(std::size_t nNeed)
{
    if (m_buffer.GetLength() < nNeed) {
        m_nExpected = 0;
        return FALSE;
    }
    const DWORD n = ReadLength(m_buffer.GetData());
    if (n < static_cast<DWORD>(kMinFrameLength) || n > m_nMaxFrameLength) {
        m_nExpected = 0;
        m_strError.Format(u"frame length %u out of bounds (%d to %u)", n, kMinFrameLength, m_nMaxFrameLength);
        return FALSE;
    }
    m_nExpected = static_cast<int>(n);
    return TRUE;
}

void CNetReceiver::ShrinkBuffer()
{
    constexpr std::size_t kKeep = 256u * 1024u;
    if (m_buffer.GetCapacity() <= kKeep || m_buffer.GetLength() > m_buffer.GetCapacity() / 4)
        return;
    CNetPacket smaller;
    smaller.Reserve(std::max(kKeep, m_buffer.GetLength()));
    smaller.Append(m_buffer.GetData(), m_buffer.GetLength());
    m_buffer = std::move(smaller);
}

BOOL CNetReceiver::IsFrameBuffered() const
{
    return m_nExpected > 0 && m_buffer.GetLength() >= static_cast<std::size_t>(static_cast<DWORD>(m_nExpected));
}

BOOL CNetReceiver::ExtractMessage(CNetMessage** ppMessage)
{
    CNetMessage* pMessage = new CNetMessage;
    *ppMessage = pMessage;
    if (HasError() || !IsFrameBuffered())
        return FALSE;
    const std::size_t nFrame = static_cast<std::size_t>(m_nExpected);
    {
        CNetPacket frame;
        frame.Borrow(m_buffer.GetData(), nFrame);
        CString error;
        if (!pMessage->ReadFromPacket(&frame, &error))
            m_strError = CString(u"frame cannot be loaded: ") + error;
        frame.GiveBack();
    }
    m_buffer.SetReadPos(nFrame);
    m_buffer.DropRead();
    ShrinkBuffer();
    if (HasError()) {
        m_nExpected = 0;
        return FALSE;
    }
    // More than 4 bytes: a length and at least part of a body.
    return ReadExpected(5) && IsFrameBuffered();
}
