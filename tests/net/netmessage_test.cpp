/*
 * Checks that messages turn into exact bytes and back, that a receiver cuts those bytes out of a
 * stream however it is split, and that a packet manages its own and borrowed blocks. Frame and
 * Load carry a message through a temporary packet, Command builds the messages, and Feed drives a
 * receiver through its protocol. That protocol is AppendData until it answers TRUE, then
 * ExtractMessage until it answers FALSE, deleting each message handed out. Hex fixtures fix the
 * layout independently of the writer, so a matching mistake in reading and writing would still
 * show.
 */
#include "netmessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Splits at white space, so the fixtures can be laid out freely. std::stoul throws on a token that
// is not hex, which makes a mistyped fixture fail loudly instead of giving wrong bytes.
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<BYTE>(std::stoul(byte, nullptr, 16)));
    return out;
}

// The bytes are copied out because the packet dies on return. EXPECT_TRUE is used since the ASSERT
// macros return without a value and do not compile in a function that returns one.
Bytes Frame(CNetMessage& message)
{
    CNetPacket packet;
    EXPECT_TRUE(message.WriteToPacket(&packet));
    return Bytes(packet.GetData(), packet.GetData() + packet.GetLength());
}

// A temporary cannot bind to the overload above, so this one lets Frame(Command(...)) compile.
// Inside it the named parameter is an lvalue, so the call goes to the other overload and does not
// recurse.
Bytes Frame(CNetMessage&& message)
{
    return Frame(message);
}

// Loads a frame given as bytes; FALSE when it cannot be loaded.
BOOL Load(const Bytes& frame, CNetMessage& message, CString* pError = nullptr)
{
    CNetPacket packet;
    packet.Append(frame.data(), frame.size());
    return message.ReadFromPacket(&packet, pError);
}

// Sets just the envelope kind, the command kind and the text. The parts that belong to a kind keep
// their start values until the test fills them.
CNetMessage Command(int nKind, const CString& strText)
{
    CNetMessage m;
    m.m_nKind = CNetMessage::kindCommand;
    m.m_command.m_nKind = nKind;
    m.m_command.m_strText = strText;
    return m;
}

// make is a plain function pointer, so the lambdas in the table must not capture anything.
struct FixtureCase {
    const char* name;
    CNetMessage (*make)();
    const char* hex;
};

// Integers are little-endian and the leading length counts itself. The task-list request is six
// fields of 4 bytes: length, envelope kind, command kind, empty text, empty program name and name
// count, 24 bytes or 0x18. The print request has four strings and three integers after its text,
// 16 + 16 + 12 = 44 bytes or 0x2C.
TEST(NetMessage, WritesAndReadsTheWireFixtures)
{
    const FixtureCase cases[] = {
        {"task-list request", [] { return Command(1, CString()); },
         "18 00 00 00 01 00 00 00 01 00 00 00 FF FE FF 00 FF FE FF 00 00 00 00 00"},
        {"default print request", [] { return Command(2, CString()); },
         "2C 00 00 00 01 00 00 00 02 00 00 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 FF FE FF 00 "
         "00 00 00 00 E8 03 00 00 01 00 00 00"},
        {"unknown command kind", [] { return Command(7, CString(u"x")); },
         "12 00 00 00 01 00 00 00 07 00 00 00 FF FE FF 01 78 00"},
        {"note", [] {
             // The envelope kind is left at its start value, which the fixture shows as 0 and
             // which selects the note. The code -2 is stored in two's complement as FE FF FF FF.
             CNetMessage m;
             m.m_note.m_nCode = -2;
             m.m_note.m_strText = u"\u00e9";
             return m;
         },
         "12 00 00 00 00 00 00 00 FE FF FF FF FF FE FF 01 E9 00"},
        {"other envelope kind", [] {
             // An envelope kind that is neither note nor command stores no body, so the frame is
             // just length and kind, 8 bytes, and the note's text is dropped.
             CNetMessage m;
             m.m_nKind = 9;
             m.m_note.m_strText = u"not stored";
             return m;
         },
         "08 00 00 00 09 00 00 00"},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes expected = FromHex(c.hex);
        // Kept as a named object so that, once Frame has written it, its GetLength can be compared
        // with the number of bytes produced.
        CNetMessage written = c.make();
        EXPECT_EQ(Frame(written), expected);
        EXPECT_EQ(written.GetLength(), static_cast<int>(expected.size()));

        CNetMessage read;
        ASSERT_TRUE(Load(expected, read));
        EXPECT_EQ(read.GetLength(), static_cast<int>(expected.size()));
        EXPECT_EQ(read.m_nKind, written.m_nKind);
        // Reading the frame again gives the same bytes.
        EXPECT_EQ(Frame(read), expected);
    }
}

// For a kind without a part of its own the frame ends after the text, so the other parts must come
// from the constructors. Two of those values are not zero: 1000 records per batch and 1 for moving
// the processed file, the same numbers the default print request puts on the wire.
TEST(NetMessage, UnknownCommandKindKeepsEveryPartAtItsStart)
{
    CNetMessage read;
    ASSERT_TRUE(Load(FromHex("12 00 00 00 01 00 00 00 07 00 00 00 FF FE FF 01 78 00"), read));
    const CNetCommand& c = read.m_command;
    EXPECT_EQ(c.m_nKind, 7);
    EXPECT_EQ(c.m_strText, u"x");
    EXPECT_TRUE(c.m_taskList.m_strProgramName.IsEmpty());
    EXPECT_TRUE(c.m_taskList.m_arNames.empty());
    EXPECT_TRUE(c.m_printRequest.m_strTemplate.IsEmpty());
    EXPECT_TRUE(c.m_printRequest.m_strDataFile.IsEmpty());
    EXPECT_TRUE(c.m_printRequest.m_strArchiveFolder.IsEmpty());
    EXPECT_TRUE(c.m_printRequest.m_strErrorFolder.IsEmpty());
    EXPECT_EQ(c.m_printRequest.m_nSplitPrint, 0);
    EXPECT_EQ(c.m_printRequest.m_nRecordsPerBatch, 1000);
    EXPECT_EQ(c.m_printRequest.m_nMoveProcessedFile, 1);
    EXPECT_TRUE(c.m_taskResult.m_strTaskName.IsEmpty());
    EXPECT_EQ(c.m_taskResult.m_nRecordCount, 0);
    EXPECT_EQ(c.m_runInfo.m_nStatus, 0);
    EXPECT_EQ(c.m_runInfo.m_nSubStatus, 0);
    EXPECT_EQ(c.m_runInfo.m_nDone, 0);
    EXPECT_EQ(c.m_runInfo.m_nTotal, 0);
    EXPECT_TRUE(c.m_runInfo.m_strMessage.IsEmpty());
    EXPECT_TRUE(c.m_dbCommand.m_strText.IsEmpty());
    EXPECT_TRUE(c.m_dbResult.m_strText.IsEmpty());
}

// A string starts with FF FE FF and a count of UTF-16 units in the shortest form that fits. Up to
// 254 takes one byte; from 255 an FF byte is followed by 16 bits; from 0xFFFE the 16 bits are FFFF
// and 32 bits follow. 0xFFFE itself must take the long form, and the cases sit on both sides of
// each switch.
TEST(NetMessage, StringLengthTakesItsThreeForms)
{
    struct Case {
        int nChars;
        const char* prefixHex;  // the string's bytes after the note's code
    } const cases[] = {
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {0xFFFD, "FF FE FF FF FD FF"},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nChars);
        CNetMessage m;
        m.m_note.m_strText = CString(u'a', c.nChars);
        const Bytes frame = Frame(m);
        const Bytes prefix = FromHex(c.prefixHex);
        // The 12 bytes are the length, the envelope kind and the note's code. For 254 characters
        // the sum is 12 + 4 + 508 = 524.
        ASSERT_EQ(frame.size(), 12 + prefix.size() + 2 * static_cast<std::size_t>(c.nChars));
        EXPECT_EQ(Bytes(frame.begin() + 12, frame.begin() + 12 + static_cast<long>(prefix.size())), prefix);
        CNetMessage read;
        ASSERT_TRUE(Load(frame, read));
        EXPECT_EQ(read.m_note.m_strText.GetLength(), c.nChars);
    }
}

TEST(NetMessage, EveryCommandPartRoundTrips)
{
    CNetMessage m = Command(1, u"Get all Task List.");
    m.m_command.m_taskList.m_strProgramName = u"Quorvantis";
    m.m_command.m_taskList.m_arNames = {CString(u"/t/a.kbt"), CString(u"/t/\u4e2d.kbt")};
    // Fills a part that does not belong to kind 1; it must come back empty, which shows that the
    // command kind decides what is stored.
    m.m_command.m_printRequest.m_strTemplate = u"not stored for kind 1";
    CNetMessage r;
    ASSERT_TRUE(Load(Frame(m), r));
    EXPECT_EQ(r.m_command.m_strText, u"Get all Task List.");
    EXPECT_EQ(r.m_command.m_taskList.m_strProgramName, u"Quorvantis");
    EXPECT_EQ(r.m_command.m_taskList.m_arNames, m.m_command.m_taskList.m_arNames);
    EXPECT_TRUE(r.m_command.m_printRequest.m_strTemplate.IsEmpty());

    // Assigning a whole new message clears what the step before filled in, so nothing of kind 1
    // can leak into this one.
    m = Command(2, u"p");
    PrintRequest& pr = m.m_command.m_printRequest;
    pr.m_strTemplate = u"T";
    pr.m_strDataFile = u"D";
    pr.m_strArchiveFolder = u"A";
    pr.m_strErrorFolder = u"E";
    pr.m_nSplitPrint = 1;
    pr.m_nRecordsPerBatch = 25;
    pr.m_nMoveProcessedFile = 0;
    CNetMessage r2;
    ASSERT_TRUE(Load(Frame(m), r2));
    const PrintRequest& got = r2.m_command.m_printRequest;
    // One letter per field makes the joined text depend on the order: two swapped fields would not
    // give TDAE.
    EXPECT_EQ(got.m_strTemplate + got.m_strDataFile + got.m_strArchiveFolder + got.m_strErrorFolder, u"TDAE");
    EXPECT_EQ(got.m_nSplitPrint, 1);
    EXPECT_EQ(got.m_nRecordsPerBatch, 25);
    EXPECT_EQ(got.m_nMoveProcessedFile, 0);

    m = Command(3, u"r");
    m.m_command.m_taskResult.m_strTaskName = u"task";
    m.m_command.m_taskResult.m_strDataFile = u"data";
    m.m_command.m_taskResult.m_nRecordCount = 12;
    CNetMessage r3;
    ASSERT_TRUE(Load(Frame(m), r3));
    EXPECT_EQ(r3.m_command.m_taskResult.m_strTaskName, u"task");
    EXPECT_EQ(r3.m_command.m_taskResult.m_strDataFile, u"data");
    EXPECT_EQ(r3.m_command.m_taskResult.m_nRecordCount, 12);

    m = Command(4, u"Send Running Information to Client");
    CNetRunInfoPart& ri = m.m_command.m_runInfo;
    ri.m_nStatus = 3;
    ri.m_nSubStatus = 2;
    ri.m_strTaskName = u"t";
    ri.m_strMessage = u"failed";
    ri.m_nDone = 5;
    ri.m_nTotal = 9;
    CNetMessage r4;
    ASSERT_TRUE(Load(Frame(m), r4));
    const CNetRunInfoPart& gi = r4.m_command.m_runInfo;
    // Each value is a single digit with a decimal place of its own, 3000 + 200 + 50 + 9, so one
    // comparison catches both a wrong value and two swapped fields.
    EXPECT_EQ(gi.m_nStatus * 1000 + gi.m_nSubStatus * 100 + gi.m_nDone * 10 + gi.m_nTotal, 3259);
    EXPECT_EQ(gi.m_strTaskName, u"t");
    EXPECT_EQ(gi.m_strMessage, u"failed");

    // Kinds 5 and 6 each carry one string, so a mix-up would still load. The test therefore also
    // checks that the other kind's part stays empty.
    for (int kind : {5, 6}) {
        m = Command(kind, u"Database command In.");
        (kind == 5 ? m.m_command.m_dbCommand.m_strText : m.m_command.m_dbResult.m_strText) = u"Return IN";
        CNetMessage r5;
        ASSERT_TRUE(Load(Frame(m), r5));
        EXPECT_EQ(kind == 5 ? r5.m_command.m_dbCommand.m_strText : r5.m_command.m_dbResult.m_strText, u"Return IN");
        EXPECT_EQ(kind == 5 ? r5.m_command.m_dbResult.m_strText : r5.m_command.m_dbCommand.m_strText, u"");
    }
}

// The counts in these frames promise more than the bytes deliver: a string announces 5 characters
// with one present, and a name count of 0x7FFFFFFF is followed by no names. The loader has to
// check a count against what is left, and refuse -1, before it relies on it. Each refusal must
// also fill in the error text.
TEST(NetMessage, FramesThatCannotBeLoadedAreRefused)
{
    struct Case {
        const char* name;
        const char* hex;
    } const cases[] = {
        {"ends inside the kind", "06 00 00 00 01 00"},
        {"string past the end", "12 00 00 00 00 00 00 00 00 00 00 00 FF FE FF 05 78 00"},
        {"name count past the end", "1C 00 00 00 01 00 00 00 01 00 00 00 FF FE FF 00 FF FE FF 00 FF FF FF 7F"},
        {"negative name count", "1C 00 00 00 01 00 00 00 01 00 00 00 FF FE FF 00 FF FE FF 00 FF FF FF FF"},
        {"print request cut short", "14 00 00 00 01 00 00 00 02 00 00 00 FF FE FF 00 FF FE FF 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetMessage m;
        CString error;
        EXPECT_FALSE(Load(FromHex(c.hex), m, &error));
        EXPECT_FALSE(error.IsEmpty());
    }
}

// Three frames of different kinds, one after the other.
Bytes ThreeFrames()
{
    Bytes all;
    // Kinds 1, 7 and 5 give frames with different bodies, so the receiver cannot get by with one
    // fixed size. The order must match kThreeTexts.
    for (Bytes f : {Frame(Command(1, u"first")), Frame(Command(7, u"second")), Frame(Command(5, u"third"))})
        all.insert(all.end(), f.begin(), f.end());
    return all;
}

// Feeds the stream in pieces of the given sizes and answers the texts of the messages cut.
std::vector<CString> Feed(CNetReceiver& receiver, const Bytes& stream, const std::vector<std::size_t>& pieces)
{
    // The stream must be well formed, since the message pointer is used without a check, and the
    // pieces must add up to the stream's size.
    std::vector<CString> texts;
    std::size_t pos = 0;
    for (std::size_t piece : pieces) {
        if (receiver.AppendData(stream.data() + pos, piece)) {
            // A TRUE from AppendData means at least one whole frame is there, so the first
            // extraction needs no test. One piece may complete several frames, and the loop goes
            // on while ExtractMessage says another is waiting.
            BOOL bMore;
            do {
                CNetMessage* pMessage = nullptr;
                bMore = receiver.ExtractMessage(&pMessage);
                texts.push_back(pMessage->m_command.m_strText);
                // The message now belongs to the caller. It is deleted before the next round,
                // where the pointer to it is lost.
                delete pMessage;
            } while (bMore);
        }
        pos += piece;
    }
    EXPECT_EQ(pos, stream.size());
    return texts;
}

const std::vector<CString> kThreeTexts = {CString(u"first"), CString(u"second"), CString(u"third")};

TEST(NetReceiver, CutsFramesOutOfAnySplit)
{
    const Bytes stream = ThreeFrames();
    {
        SCOPED_TRACE("byte by byte");
        CNetReceiver receiver;
        // A vector of stream.size() ones: each call brings a single byte, so even the length field
        // arrives in four pieces.
        EXPECT_EQ(Feed(receiver, stream, std::vector<std::size_t>(stream.size(), 1)), kThreeTexts);
        EXPECT_EQ(receiver.GetBufferedLength(), 0u);
    }
    {
        SCOPED_TRACE("all at once");
        CNetReceiver receiver;
        // The braces make a vector with one element, the whole size, so a single append completes
        // three frames.
        EXPECT_EQ(Feed(receiver, stream, {stream.size()}), kThreeTexts);
    }
    // The fixed seed gives the same splits on each run, so a failing trial number can be repeated.
    std::mt19937 random(38);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<std::size_t> pieces;
        for (std::size_t left = stream.size(); left > 0;) {
            // Pieces are 1 to 20 bytes, and the last is cut to what is left so that the sum is
            // exactly the stream's size.
            const std::size_t piece = std::min<std::size_t>(left, 1 + random() % 20);
            pieces.push_back(piece);
            left -= piece;
        }
        CNetReceiver receiver;
        EXPECT_EQ(Feed(receiver, stream, pieces), kThreeTexts);
        EXPECT_FALSE(receiver.HasError());
    }
}

TEST(NetReceiver, TellsWhenAnotherFrameIsWaiting)
{
    const Bytes a = Frame(Command(1, u"a"));
    const Bytes b = Frame(Command(1, u"b"));
    Bytes two = a;
    two.insert(two.end(), b.begin(), b.end());

    CNetReceiver receiver;
    ASSERT_TRUE(receiver.AppendData(two.data(), two.size()));
    CNetMessage* pMessage = nullptr;
    // TRUE here does not mean success but that a second whole frame is still buffered. The next
    // call hands out b and answers FALSE because nothing follows it.
    EXPECT_TRUE(receiver.ExtractMessage(&pMessage));
    EXPECT_EQ(pMessage->m_command.m_strText, u"a");
    delete pMessage;
    EXPECT_FALSE(receiver.ExtractMessage(&pMessage));
    EXPECT_EQ(pMessage->m_command.m_strText, u"b");
    delete pMessage;

    // A frame and the first four bytes of the next.
    Bytes partial = a;
    // Four bytes are exactly the length field of b, with none of its body.
    partial.insert(partial.end(), b.begin(), b.begin() + 4);
    ASSERT_TRUE(receiver.AppendData(partial.data(), partial.size()));
    EXPECT_FALSE(receiver.ExtractMessage(&pMessage));
    delete pMessage;
    // The length field of b is already buffered, yet the expected length is still 0 after the
    // extraction. It is taken up by the next AppendData, after which it shows b's full size.
    EXPECT_EQ(receiver.GetExpectedLength(), 0);
    EXPECT_EQ(receiver.GetBufferedLength(), 4u);
    EXPECT_TRUE(receiver.AppendData(b.data() + 4, b.size() - 4));
    EXPECT_EQ(receiver.GetExpectedLength(), static_cast<int>(b.size()));
    EXPECT_FALSE(receiver.ExtractMessage(&pMessage));
    EXPECT_EQ(pMessage->m_command.m_strText, u"b");
    delete pMessage;
    EXPECT_FALSE(receiver.HasError());
}

// The first four lengths are refused as soon as AppendData sees them: 5 and 0 are too small for a
// length and a kind, and the other two are far too large. The last frame has a correct length of
// 18, so AppendData accepts it and the damage shows up only when the message is read.
TEST(NetReceiver, BrokenStreamsAreReported)
{
    struct Case {
        const char* name;
        const char* hex;
        bool bAppendSays;  // what AppendData answers
    } const cases[] = {
        {"length 5", "05 00 00 00 01", false},
        {"length 0", "00 00 00 00", false},
        {"length 0x7FFFFFFF", "FF FF FF 7F 01 00 00 00", false},
        {"length with the top bit", "00 00 00 80 01 00 00 00", false},
        {"string past the end", "12 00 00 00 00 00 00 00 00 00 00 00 FF FE FF 05 78 00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes frame = FromHex(c.hex);
        CNetReceiver receiver;
        EXPECT_EQ(receiver.AppendData(frame.data(), frame.size()), c.bAppendSays ? TRUE : FALSE);
        if (c.bAppendSays) {
            CNetMessage* pMessage = nullptr;
            EXPECT_FALSE(receiver.ExtractMessage(&pMessage));
            // The pointer started as null, so the delete is right whether or not a message was
            // handed out.
            delete pMessage;
        }
        EXPECT_TRUE(receiver.HasError());
        EXPECT_FALSE(receiver.GetErrorText().IsEmpty());
        // Nothing more is taken from a broken stream.
        const Bytes good = Frame(Command(1, u"ok"));
        // The error sticks: after a bad length there is no telling where the next frame starts, so
        // even a good frame is refused.
        EXPECT_FALSE(receiver.AppendData(good.data(), good.size()));
    }
    // The cap is the receiver's setting.
    CNetReceiver small(16);
    // The 19 characters make a frame of 12 + 4 + 38 + 8 = 62 bytes. It is over a cap of 16, just
    // fits a cap of 62 and fails with 61.
    const Bytes frame = Frame(Command(1, u"longer than sixteen"));
    EXPECT_FALSE(small.AppendData(frame.data(), frame.size()));
    EXPECT_TRUE(small.HasError());
    // A frame of exactly the cap is taken; one byte over it is not.
    CNetReceiver exact(static_cast<DWORD>(frame.size()));
    EXPECT_TRUE(exact.AppendData(frame.data(), frame.size()));
    EXPECT_FALSE(exact.HasError());
    CNetReceiver under(static_cast<DWORD>(frame.size() - 1));
    EXPECT_FALSE(under.AppendData(frame.data(), frame.size()));
    EXPECT_TRUE(under.HasError());
}

// The buffer grows with what came, never to a length only announced, and gives a large block
// back once its frame was taken.
TEST(NetReceiver, HoldsMemoryOnlyForBytesThatCame)
{
    CNetReceiver receiver;
    Bytes start = {0x00, 0x00, 0xF0, 0x00};  // announces 15 MiB
    // Only 100 bytes have come, so at most 200 may be reserved, however much the header announces.
    start.resize(100, 0x01);
    EXPECT_FALSE(receiver.AppendData(start.data(), start.size()));
    EXPECT_LE(receiver.GetReservedSize(), 2 * start.size());
    // 1,048,576 characters give a frame a little over 2 MiB, which the loop below sends in 64 KiB
    // pieces.
    Bytes big = Frame(Command(1, CString(std::u16string(1u << 20, u'x').c_str())));
    CNetReceiver large;
    const Bytes tail = Frame(Command(1, u"next"));
    for (std::size_t pos = 0; pos < big.size(); pos += 65536)
        large.AppendData(big.data() + pos, std::min<std::size_t>(65536, big.size() - pos));
    EXPECT_LE(large.GetReservedSize(), 2 * big.size());
    // The answer is TRUE for the big frame, which has not been taken yet. The three bytes added
    // behind it are less than a length field.
    EXPECT_TRUE(large.AppendData(tail.data(), 3));
    CNetMessage* pMessage = nullptr;
    EXPECT_FALSE(large.ExtractMessage(&pMessage));
    std::unique_ptr<CNetMessage> message(pMessage);
    EXPECT_EQ(message->m_command.m_strText.GetLength(), 1 << 20);
    // The large block must be gone at once although three bytes of the next frame are still held,
    // so these have to move to a smaller block.
    EXPECT_LE(large.GetReservedSize(), 256u * 1024u);
    // What was left of the next frame is kept.
    EXPECT_TRUE(large.AppendData(tail.data() + 3, tail.size() - 3));
    EXPECT_FALSE(large.ExtractMessage(&pMessage));
    message.reset(pMessage);
    EXPECT_EQ(message->m_command.m_strText, u"next");
}

// One packet written again and again (as a server thread does): each time it holds exactly the
// new frame, whether the one before was longer, shorter, or the packet was borrowing.
TEST(NetMessage, APacketWrittenAgainHoldsExactlyTheNewFrame)
{
    // Declared outside the loop on purpose: the same packet, with its old block and length, is
    // written four times.
    CNetPacket packet;
    BYTE outside[8] = {};
    for (const CString& text : {CString(u"a long first message text"), CString(u"b"), CString(u"a longer one than the one before"), CString(u"c")}) {
        SCOPED_TRACE(text.ToUtf8());
        CNetMessage m = Command(1, text);
        if (text == u"c")
            packet.Borrow(outside, sizeof(outside));
        ASSERT_TRUE(m.WriteToPacket(&packet));
        // The comparison is with a frame from a fresh packet, so bytes left over from a longer
        // message before it would show.
        EXPECT_EQ(Bytes(packet.GetData(), packet.GetData() + packet.GetLength()), Frame(Command(1, text)));
        EXPECT_EQ(packet.GetReadPos(), 0u);
        EXPECT_NE(packet.GetData(), outside);
        CNetMessage back;
        ASSERT_TRUE(back.ReadFromPacket(&packet));
        EXPECT_EQ(back.m_command.m_strText, text);
    }
}

// The length field is the frame's size in all four bytes: for a frame of 16 MiB or more, and for a
// message written again whose length before had a high byte (a receiver with a larger cap reads
// both back).
TEST(NetMessage, LengthFieldHoldsTheFrameSizeInAllFourBytes)
{
    // 8 << 20 characters take 16 MiB, and with 22 bytes in front the length is 0x01000016, which
    // needs the fourth byte. The short message after it is 18 bytes long; a fourth byte left
    // standing would turn 0x00000012 into 0x01000012.
    struct Case {
        const char* name;
        int nChars;
    } const cases[] = {
        {"16 MiB and more", 8 << 20},
        {"short, written again after the long one", 1},
    };
    // Message, packet and receiver are shared by both cases, since the second one is about what
    // the first leaves behind.
    CNetMessage m;
    CNetPacket packet;
    CNetReceiver receiver(32u << 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.m_note.m_strText = CString(u'a', c.nChars);
        ASSERT_TRUE(m.WriteToPacket(&packet));
        const BYTE* p = packet.GetData();
        // Each byte is widened before the shift; a BYTE would be promoted to int, where a large
        // value shifted by 24 reaches the sign bit.
        const std::size_t nField = std::size_t(p[0]) | std::size_t(p[1]) << 8 | std::size_t(p[2]) << 16 |
                                   std::size_t(p[3]) << 24;
        EXPECT_EQ(nField, packet.GetLength());
        EXPECT_EQ(m.GetLength(), static_cast<int>(packet.GetLength()));
        ASSERT_TRUE(receiver.AppendData(&packet));
        CNetMessage* pMessage = nullptr;
        EXPECT_FALSE(receiver.ExtractMessage(&pMessage));
        std::unique_ptr<CNetMessage> back(pMessage);
        // FALSE from ExtractMessage covers both "nothing more waiting" and "could not be read", so
        // HasError is needed to tell them apart.
        EXPECT_FALSE(receiver.HasError());
        EXPECT_EQ(back->m_note.m_strText.GetLength(), c.nChars);
    }
}

TEST(NetPacket, GrowsBorrowsAndDropsWhatWasRead)
{
    CNetPacket p;
    EXPECT_EQ(p.GetData(), nullptr);
    p.Append("abcdef", 6);
    EXPECT_EQ(p.GetCapacity(), 6u);  // exact growth
    p.Reserve(3);                    // smaller: the block and the bytes stay
    EXPECT_EQ(p.GetLength(), 6u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.GetData()), 6), "abcdef");

    char two[2];
    // The position may not pass the 6 bytes held. Going to 1 and reading 2 then leaves it at 3, so
    // DropRead removes "abc" and moves "def" to the front.
    EXPECT_FALSE(p.SetReadPos(7));
    ASSERT_TRUE(p.SetReadPos(1));
    ASSERT_TRUE(p.Read(two, 2));
    EXPECT_EQ(std::string(two, 2), "bc");
    p.DropRead();
    EXPECT_EQ(p.GetReadPos(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.GetData()), p.GetLength()), "def");
    // Three bytes are left, so a read of four is refused as a whole.
    EXPECT_FALSE(p.Read(two, 4));

    BYTE outside[4] = {1, 2, 3, 4};
    BYTE* own = p.GetData();
    p.Borrow(outside, 4);
    EXPECT_EQ(p.GetData(), outside);
    EXPECT_EQ(p.GetLength(), 4u);
    // GiveBack returns the borrowed block and puts the packet's own one back with length 0: the
    // address is the same as before, but "def" no longer counts as content.
    EXPECT_EQ(p.GiveBack(), outside);
    EXPECT_EQ(p.GetData(), own);
    EXPECT_EQ(p.GetLength(), 0u);

    CNetPacket copy;
    p.Append("xy", 2);
    copy.CopyFrom(p);
    EXPECT_EQ(copy.GetLength(), 2u);
    // The copy takes over the capacity as well as the two bytes, in a block of its own.
    EXPECT_EQ(copy.GetCapacity(), p.GetCapacity());
    EXPECT_NE(copy.GetData(), p.GetData());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.GetData()), 2), "xy");
}

// Whatever fills a packet that is borrowing a block first gives the block back: the borrowed
// bytes are neither written over nor freed, and the packet holds its own block again.
TEST(NetPacket, FillingABorrowingPacketLeavesTheBorrowedBlockAlone)
{
    struct Case {
        const char* name;
        std::function<void(CNetPacket&)> fill;
        std::string expect;
    } const cases[] = {
        {"assign", [](CNetPacket& p) { p.Assign("ab", 2); }, "ab"},
        {"assign more than the block holds", [](CNetPacket& p) { p.Assign("abcdefgh", 8); }, "abcdefgh"},
        {"attach", [](CNetPacket& p) { p.Attach(new BYTE[3]{'x', 'y', 'z'}, 3); }, "xyz"},
        {"borrow another", [](CNetPacket& p) {
             // Static because the packet keeps the pointer after the lambda has returned, and the
             // test reads through it later.
             static BYTE other[2] = {'o', 'k'};
             p.Borrow(other, 2);
         }, "ok"},
        {"release", [](CNetPacket& p) { p.Release(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNetPacket p;
        // Gives the packet a 3-byte block of its own before it borrows. The 8-byte assign must
        // therefore grow that block and not write into the 4 borrowed bytes.
        p.Append("own", 3);
        BYTE outside[4] = {1, 2, 3, 4};
        p.Borrow(outside, 4);
        c.fill(p);
        // The extra parentheses keep the commas in the braces from splitting the macro's argument.
        EXPECT_EQ(std::vector<BYTE>(outside, outside + 4), (std::vector<BYTE>{1, 2, 3, 4}));
        EXPECT_NE(p.GetData(), outside);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.GetData()), p.GetLength()), c.expect);
    }
}

}  // namespace
