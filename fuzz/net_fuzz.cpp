// Message frames: the input after its first two bytes is a byte stream a peer sends, handed to
// the receiver in pieces as reads would deliver them (the first two bytes choose the sizes).
// Every message taken writes a frame that reads back as a message writing the same bytes, and
// the receiver never keeps a frame it could hand out.
#include "fuzz_support.h"

#include "netmessage.h"
#include "netpacket.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A small frame cap, so that lengths near it are reached.
constexpr DWORD kMaxFrame = 64u * 1024u;

std::vector<BYTE> Bytes(const CNetPacket& packet)
{
    const BYTE* p = packet.GetData();
    return p ? std::vector<BYTE>(p, p + packet.GetLength()) : std::vector<BYTE>();
}

void CheckRoundTrip(CNetMessage& message)
{
    CNetPacket written;
    if (!message.WriteToPacket(&written))
        fuzz::Fail("a message taken from a frame cannot be written");
    const std::vector<BYTE> first = Bytes(written);
    if (first.size() < std::size_t(CNetReceiver::kMinFrameLength))
        fuzz::Fail("a written frame has %zu bytes", first.size());

    CNetMessage back;
    CString error;
    if (!back.ReadFromPacket(&written, &error))
        fuzz::Fail("a written frame does not read back: %s", error.ToUtf8().c_str());
    CNetPacket again;
    if (!back.WriteToPacket(&again))
        fuzz::Fail("a message read back cannot be written");
    if (Bytes(again) != first)
        fuzz::Fail("a message read back writes %zu other bytes than its %zu", again.GetLength(), first.size());

    // The written frame goes through a receiver of its own as one message.
    CNetReceiver receiver(kMaxFrame);
    if (first.size() <= kMaxFrame) {
        if (!receiver.AppendData(first.data(), first.size()))
            fuzz::Fail("a written frame is not taken whole (%s)", receiver.GetErrorText().ToUtf8().c_str());
        CNetMessage* pTaken = nullptr;
        const BOOL bMore = receiver.ExtractMessage(&pTaken);
        std::unique_ptr<CNetMessage> taken(pTaken);
        if (bMore || receiver.HasError() || receiver.GetBufferedLength() != 0)
            fuzz::Fail("a written frame is not exactly one message");
        CNetPacket third;
        if (!taken->WriteToPacket(&third) || Bytes(third) != first)
            fuzz::Fail("a written frame taken by a receiver writes other bytes");
    }
}

// Piece sizes as reads deliver them: up to a limit chosen by the first byte, varied by the second.
class Pieces {
public:
    Pieces(BYTE nLimit, BYTE nSeed) : m_nState(nSeed | 1u)
    {
        static const std::size_t limits[] = {1, 2, 3, 5, 8, 64, 512, 4096};
        m_nLimit = limits[nLimit % 8];
    }
    std::size_t Next()
    {
        m_nState = m_nState * 1103515245u + 12345u;
        return 1 + (m_nState >> 16) % m_nLimit;
    }

private:
    std::size_t m_nLimit;
    unsigned m_nState;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    Pieces pieces(data[0], data[1]);
    const BYTE* p = data + 2;
    const std::size_t n = size - 2;

    CNetReceiver receiver(kMaxFrame);
    std::size_t pos = 0;
    while (pos < n && !receiver.HasError()) {
        const std::size_t take = std::min(pieces.Next(), n - pos);
        BOOL bWhole = receiver.AppendData(p + pos, take);
        pos += take;
        while (bWhole) {
            CNetMessage* pMessage = nullptr;
            bWhole = receiver.ExtractMessage(&pMessage);
            std::unique_ptr<CNetMessage> message(pMessage);
            if (!message)
                fuzz::Fail("no message object handed out");
            if (receiver.HasError())
                break;
            CheckRoundTrip(*message);
        }
        if (receiver.HasError())
            break;
        // What stays buffered is less than one whole frame.
        const int nExpected = receiver.GetExpectedLength();
        if (nExpected > 0 && receiver.GetBufferedLength() >= std::size_t(nExpected))
            fuzz::Fail("a whole frame of %d bytes stays buffered", nExpected);
        if (receiver.GetBufferedLength() > kMaxFrame)
            fuzz::Fail("%zu bytes buffered above the frame cap", receiver.GetBufferedLength());
    }
    if (receiver.HasError() && receiver.GetErrorText().IsEmpty())
        fuzz::Fail("an error without text");
    return 0;
}
