#include "imageencode.h"
#include "epollpool.h"

#include <QImage>

#include <libdeflate.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_nEncoderThreads{0};

// Rows 0 .. h of w pixels split into bands of whole rows; a band has a quarter of a million
// pixels at least, so that small pictures are not split, and there are never more than
// kMaxBands. The split does not depend on the number of threads that work through the bands,
// so that the bytes written never do.
constexpr long long kMaxBands = 16;

struct Bands {
    int nCount = 1;
    int nHeight = 0;
    int nThreads = 1;
    int First(int b) const { return static_cast<int>(1LL * nHeight * b / nCount); }
};

Bands SplitRows(int nWidth, int nHeight, int nThreads = 0)
{
    Bands bands;
    bands.nHeight = nHeight;
    const long long nBig = 1LL * std::max(nWidth, 1) * nHeight / (1 << 18);
    bands.nCount = static_cast<int>(std::max(1LL, std::min({kMaxBands, nBig, static_cast<long long>(nHeight)})));
    bands.nThreads = std::min(nThreads > 0 ? nThreads : GdiEncoderThreads(), bands.nCount);
    return bands;
}

// Worker threads kept for the encoders: a job runs f(0) .. f(n - 1) on the calling thread and
// on up to nThreads - 1 of them, and ends when every part has.
class BandPool {
public:
    static BandPool& Get()
    {
        static BandPool* pool = new BandPool;  // never destroyed: workers may outlive exit
        return *pool;
    }
    void Run(int nParts, int nThreads, const std::function<void(int)>& f)
    {
        nThreads = std::clamp(nThreads, 1, std::max(nParts, 1));
        if (nThreads <= 1) {
            for (int b = 0; b < nParts; ++b)
                f(b);
            return;
        }
        std::unique_lock<std::mutex> job(m_jobMutex, std::try_to_lock);
        if (!job.owns_lock()) {
            // Another image is being encoded: this one on its own threads.
            std::atomic<int> next{0};
            auto take = [&] {
                for (int b = next++; b < nParts; b = next++)
                    f(b);
            };
            std::vector<std::thread> threads;
            for (int t = 1; t < nThreads; ++t)
                threads.emplace_back(take);
            take();
            for (std::thread& t : threads)
                t.join();
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        while (static_cast<int>(m_workers.size()) < nThreads - 1)
            m_workers.emplace_back([this] { Work(); });
        m_f = &f;
        m_nParts = nParts;
        m_nNext = 0;
        m_nLeft = nParts;
        m_nSeats = nThreads - 1;
        ++m_generation;
        m_wake.notify_all();
        TakeParts(lock);
        m_done.wait(lock, [this] { return m_nLeft == 0; });
        m_f = nullptr;
    }

private:
    // Runs parts of the job until none is left; called with the lock held.
    void TakeParts(std::unique_lock<std::mutex>& lock)
    {
        while (m_f && m_nNext < m_nParts) {
            const int part = m_nNext++;
            const std::function<void(int)>* f = m_f;
            lock.unlock();
            (*f)(part);
            lock.lock();
            if (--m_nLeft == 0)
                m_done.notify_all();
        }
    }
    void Work()
    {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_generation != seen && m_f && m_nNext < m_nParts && m_nSeats > 0; });
            seen = m_generation;
            --m_nSeats;
            TakeParts(lock);
        }
    }

    std::mutex m_jobMutex;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_workers;
    const std::function<void(int)>* m_f = nullptr;
    int m_nParts = 0, m_nNext = 0, m_nLeft = 0, m_nSeats = 0;
    std::uint64_t m_generation = 0;
};

template <class F>
void EachBand(const Bands& bands, F f)
{
    const std::function<void(int)> job = f;
    BandPool::Get().Run(bands.nCount, bands.nThreads, job);
}

// A buffer that keeps its room from one image to the next (per band, per thread).
struct Scratch {
    std::unique_ptr<unsigned char[]> p;
    std::size_t n = 0;
    unsigned char* Room(std::size_t want)
    {
        if (want > n) {
            p.reset(new unsigned char[want]);
            n = want;
        }
        return p.get();
    }
};

// A small set of colours: open addressing over 1024 slots, at most 257 kept.
class ColourSet {
public:
    ColourSet() { std::fill(std::begin(m_used), std::end(m_used), false); }
    // False once there are more than 256.
    bool Add(QRgb c)
    {
        if (m_n > 256)
            return false;
        std::size_t i = Hash(c);
        while (m_used[i]) {
            if (m_slot[i] == c)
                return true;
            i = (i + 1) & (kSlots - 1);
        }
        m_used[i] = true;
        m_slot[i] = c;
        ++m_n;
        return m_n <= 256;
    }
    int Find(QRgb c) const
    {
        std::size_t i = Hash(c);
        while (m_used[i]) {
            if (m_slot[i] == c)
                return m_index[i];
            i = (i + 1) & (kSlots - 1);
        }
        return -1;
    }
    void SetIndex(QRgb c, int n)
    {
        std::size_t i = Hash(c);
        while (m_used[i] && m_slot[i] != c)
            i = (i + 1) & (kSlots - 1);
        m_index[i] = n;
    }
    int Size() const { return m_n; }
    template <class F>
    void Each(F f) const
    {
        for (std::size_t i = 0; i < kSlots; ++i)
            if (m_used[i])
                f(m_slot[i]);
    }

private:
    static constexpr std::size_t kSlots = 1024;
    static std::size_t Hash(QRgb c) { return (c * 2654435761u) >> 22; }
    QRgb m_slot[kSlots];
    int m_index[kSlots] = {};
    bool m_used[kSlots];
    int m_n = 0;
};

// ARGB32 (not premultiplied) or RGB32 pixels of the image: the image itself (never copied:
// a copy of an image being drawn on copies its pixels), else converted into `converted`.
const QImage& PlainPixels(const QImage& image, QImage& converted)
{
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
        return image;
    converted = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return converted;
}

void PutU32(std::string& out, std::uint32_t v)
{
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
    out.append(b, 4);
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t at = out.size();
    out.append(type, 4);
    out += data;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + at), static_cast<uInt>(data.size() + 4));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

// Huffman code lengths (at most nLimit bits) for the frequencies; unused symbols get 0. When
// the tree grows too deep, the frequencies are halved (keeping every used symbol) until it fits.
std::vector<int> HuffmanLengths(std::vector<std::uint32_t> freq, int nLimit)
{
    const std::size_t n = freq.size();
    std::vector<int> len(n, 0);
    for (;;) {
        struct Node {
            std::uint64_t weight;
            int left, right;  // -1 for a leaf
            int symbol;
        };
        std::vector<Node> nodes;
        using Item = std::pair<std::uint64_t, int>;
        std::vector<Item> heap;
        for (std::size_t i = 0; i < n; ++i) {
            if (freq[i]) {
                nodes.push_back({freq[i], -1, -1, static_cast<int>(i)});
                heap.emplace_back(freq[i], static_cast<int>(nodes.size() - 1));
            }
        }
        std::fill(len.begin(), len.end(), 0);
        if (heap.empty())
            return len;
        if (heap.size() == 1) {
            // A lone symbol still takes one bit; a second one completes the code.
            const std::size_t only = static_cast<std::size_t>(nodes[0].symbol);
            len[only] = 1;
            len[only == 0 ? 1 : 0] = 1;
            return len;
        }
        auto greater = [](const Item& x, const Item& y) { return x.first > y.first || (x.first == y.first && x.second > y.second); };
        std::make_heap(heap.begin(), heap.end(), greater);
        while (heap.size() > 1) {
            std::pop_heap(heap.begin(), heap.end(), greater);
            const Item x = heap.back();
            heap.pop_back();
            std::pop_heap(heap.begin(), heap.end(), greater);
            const Item y = heap.back();
            heap.pop_back();
            nodes.push_back({x.first + y.first, x.second, y.second, -1});
            heap.emplace_back(x.first + y.first, static_cast<int>(nodes.size() - 1));
            std::push_heap(heap.begin(), heap.end(), greater);
        }
        // Depths from the root down.
        int nDeepest = 0;
        std::vector<std::pair<int, int>> stack{{heap[0].second, 0}};
        while (!stack.empty()) {
            const auto [node, depth] = stack.back();
            stack.pop_back();
            const Node& nd = nodes[static_cast<std::size_t>(node)];
            if (nd.left < 0) {
                len[static_cast<std::size_t>(nd.symbol)] = depth;
                nDeepest = std::max(nDeepest, depth);
            } else {
                stack.emplace_back(nd.left, depth + 1);
                stack.emplace_back(nd.right, depth + 1);
            }
        }
        if (nDeepest <= nLimit)
            return len;
        for (std::uint32_t& f : freq)
            if (f)
                f = (f + 1) / 2;
    }
}

// Canonical codes of the lengths, bit-reversed for a stream written from the low bit.
std::vector<std::uint32_t> CanonicalCodes(const std::vector<int>& len)
{
    int nMax = 0;
    for (int l : len)
        nMax = std::max(nMax, l);
    std::vector<int> count(static_cast<std::size_t>(nMax) + 1, 0);
    for (int l : len)
        if (l)
            ++count[static_cast<std::size_t>(l)];
    std::vector<std::uint32_t> next(static_cast<std::size_t>(nMax) + 2, 0);
    std::uint32_t code = 0;
    for (int bits = 1; bits <= nMax; ++bits) {
        code = (code + static_cast<std::uint32_t>(count[static_cast<std::size_t>(bits) - 1])) << 1;
        next[static_cast<std::size_t>(bits)] = code;
    }
    std::vector<std::uint32_t> codes(len.size(), 0);
    for (std::size_t i = 0; i < len.size(); ++i) {
        const int l = len[i];
        if (!l)
            continue;
        const std::uint32_t c = next[static_cast<std::size_t>(l)]++;
        std::uint32_t rev = 0;
        for (int k = 0; k < l; ++k)
            rev |= ((c >> k) & 1u) << (l - 1 - k);
        codes[i] = rev;
    }
    return codes;
}

// A deflate coder for page rows of many colours: runs of a byte become matches at distance 1,
// other bytes literals, in blocks of Huffman codes made for each block. The caller gives a row
// like the one above as one run of zeros (the Up filter): much of a page costs a compare a row.
class RunDeflater {
public:
    explicit RunDeflater(std::string& out) : m_out(out) { m_tokens.reserve(kBlockTokens + 8); }

    // The end of the band: a band that is not last ends with an empty stored block on a byte
    // boundary (not final), so that the next band's blocks follow it.
    void EndBand(bool bLast)
    {
        WriteBlock(bLast);
        if (!bLast) {
            Put(0, 3);
            Align();
            for (unsigned char c : {0x00, 0x00, 0xFF, 0xFF})
                m_out += static_cast<char>(c);
        } else {
            Align();
        }
    }
    void Literal(unsigned v)
    {
        Token(v);
        m_a += v;
        m_b += m_a;
        if (++m_nSinceMod >= 5000)
            Mod();
    }
    // n >= 1 bytes of the value v.
    void Run(unsigned v, std::size_t n)
    {
        Literal(v);
        Mod();
        std::size_t m = n - 1;
        // Checksum of m more bytes of v at once.
        m_b = (m_b + (m % kMod) * m_a + (v * ((m * (m + 1) / 2) % kMod))) % kMod;
        m_a = (m_a + (m % kMod) * v) % kMod;
        while (m >= 258) {
            Token(kMatch | 258u);
            m -= 258;
        }
        if (m >= 3)
            Token(kMatch | static_cast<std::uint32_t>(m));
        else
            for (; m > 0; --m)
                Token(v);
    }
    void Bytes(const unsigned char* p, std::size_t n)
    {
        std::size_t i = 0;
        while (i < n) {
            std::size_t j = i + 1;
            while (j < n && p[j] == p[i])
                ++j;
            if (j - i >= 4) {
                Run(p[i], j - i);
            } else {
                for (std::size_t k = i; k < j; ++k)
                    Literal(p[k]);
            }
            i = j;
        }
    }
    std::uint32_t Adler()
    {
        Mod();
        return static_cast<std::uint32_t>((m_b << 16) | m_a);
    }

private:
    static constexpr std::uint64_t kMod = 65521;
    static constexpr std::uint32_t kMatch = 0x10000u;  // a token of a length at distance 1
    static constexpr std::size_t kBlockTokens = 1 << 16;

    static int LengthSlot(unsigned len)
    {
        int k = 28;
        while (kLengthBase[k] > len)
            --k;
        return k;
    }
    static constexpr unsigned kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

    void Token(std::uint32_t t)
    {
        m_tokens.push_back(t);
        if (m_tokens.size() >= kBlockTokens)
            WriteBlock(false);
    }
    void Mod()
    {
        m_a %= kMod;
        m_b %= kMod;
        m_nSinceMod = 0;
    }
    void Put(std::uint32_t v, int n)
    {
        m_bits |= static_cast<std::uint64_t>(v) << m_nBits;
        m_nBits += n;
        if (m_nBits >= 32) {
            const std::uint32_t w = static_cast<std::uint32_t>(m_bits);
            const char b[4] = {static_cast<char>(w), static_cast<char>(w >> 8), static_cast<char>(w >> 16),
                               static_cast<char>(w >> 24)};
            m_out.append(b, 4);
            m_bits >>= 32;
            m_nBits -= 32;
        }
    }
    void Align()
    {
        if (m_nBits % 8)
            Put(0, 8 - m_nBits % 8);
        while (m_nBits >= 8) {
            m_out += static_cast<char>(m_bits & 0xFF);
            m_bits >>= 8;
            m_nBits -= 8;
        }
    }
    // The tokens so far as one block with codes of their own (the end-of-block code included).
    void WriteBlock(bool bFinal)
    {
        std::vector<std::uint32_t> freq(286, 0);
        for (std::uint32_t t : m_tokens)
            ++freq[t & kMatch ? 257u + static_cast<unsigned>(LengthSlot(t & 0xFFFFu)) : t];
        freq[256] = 1;
        const std::vector<int> litLen = HuffmanLengths(freq, 15);
        const std::vector<std::uint32_t> litCode = CanonicalCodes(litLen);
        // Distance 1 only; two codes of one bit, as a lone code must still take one.
        const std::vector<int> distLen = {1, 1};
        int nLit = 286;
        while (nLit > 257 && litLen[static_cast<std::size_t>(nLit) - 1] == 0)
            --nLit;
        // The code lengths, run-length coded (16 repeats the last, 17 and 18 repeat zeros).
        std::vector<int> all(litLen.begin(), litLen.begin() + nLit);
        all.insert(all.end(), distLen.begin(), distLen.end());
        std::vector<std::pair<int, int>> cl;  // symbol, extra value
        for (std::size_t i = 0; i < all.size();) {
            std::size_t j = i + 1;
            while (j < all.size() && all[j] == all[i])
                ++j;
            std::size_t run = j - i;
            if (all[i] == 0) {
                while (run >= 11) {
                    const std::size_t r = std::min<std::size_t>(run, 138);
                    cl.emplace_back(18, static_cast<int>(r - 11));
                    run -= r;
                }
                if (run >= 3) {
                    cl.emplace_back(17, static_cast<int>(run - 3));
                    run = 0;
                }
            } else {
                cl.emplace_back(all[i], 0);
                --run;
                while (run >= 3) {
                    const std::size_t r = std::min<std::size_t>(run, 6);
                    cl.emplace_back(16, static_cast<int>(r - 3));
                    run -= r;
                }
            }
            for (; run > 0; --run)
                cl.emplace_back(all[i], 0);
            i = j;
        }
        std::vector<std::uint32_t> clFreq(19, 0);
        for (const auto& [sym, extra] : cl)
            ++clFreq[static_cast<std::size_t>(sym)];
        const std::vector<int> clLen = HuffmanLengths(clFreq, 7);
        const std::vector<std::uint32_t> clCode = CanonicalCodes(clLen);
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nCl = 19;
        while (nCl > 4 && clLen[static_cast<std::size_t>(order[nCl - 1])] == 0)
            --nCl;
        Put(bFinal ? 1u : 0u, 1);
        Put(2, 2);  // dynamic codes
        Put(static_cast<std::uint32_t>(nLit - 257), 5);
        Put(static_cast<std::uint32_t>(distLen.size() - 1), 5);
        Put(static_cast<std::uint32_t>(nCl - 4), 4);
        for (int k = 0; k < nCl; ++k)
            Put(static_cast<std::uint32_t>(clLen[static_cast<std::size_t>(order[k])]), 3);
        for (const auto& [sym, extra] : cl) {
            Put(clCode[static_cast<std::size_t>(sym)], clLen[static_cast<std::size_t>(sym)]);
            if (sym == 16)
                Put(static_cast<std::uint32_t>(extra), 2);
            else if (sym == 17)
                Put(static_cast<std::uint32_t>(extra), 3);
            else if (sym == 18)
                Put(static_cast<std::uint32_t>(extra), 7);
        }
        for (std::uint32_t t : m_tokens) {
            if (t & kMatch) {
                const unsigned len = t & 0xFFFFu;
                const int k = LengthSlot(len);
                Put(litCode[257u + static_cast<unsigned>(k)], litLen[257u + static_cast<unsigned>(k)]);
                if (kLengthExtra[k])
                    Put(len - kLengthBase[k], kLengthExtra[k]);
                Put(0, 1);  // distance code 0 (distance 1)
            } else {
                Put(litCode[t], litLen[t]);
            }
        }
        Put(litCode[256], litLen[256]);
        m_tokens.clear();
    }

    std::string& m_out;
    std::vector<std::uint32_t> m_tokens;
    std::uint64_t m_bits = 0;
    int m_nBits = 0;
    std::uint64_t m_a = 1, m_b = 0;
    int m_nSinceMod = 0;
};

// What a band of rows shows of its pixels: its colours while there are at most 256, whether
// every pixel is opaque, and which of its rows repeat the one above (those add nothing to
// learn, and a form without filters copies them).
struct BandSeen {
    bool bOpaque = true, bFew = true;
    ColourSet colours;
    QRgb last = 0;  // the pixel last looked at, as stored
    bool bHaveLast = false;
    std::vector<unsigned char> repeated;  // by row of the band

    // Nothing more to learn: many colours, and opaque or not known already.
    bool Done(bool bAlpha) const { return !bFew && (!bAlpha || !bOpaque); }

    void See(const QRgb* row, int w, bool bAlpha)
    {
        int x = 0;
        if (bFew) {
            const QRgb opaque = bAlpha ? 0u : 0xFF000000u;
            while (x < w) {
                // Pixels as the last one, two at a time.
                if (bHaveLast) {
                    const std::uint64_t pair = (std::uint64_t(last) << 32) | last;
                    std::uint64_t two;
                    while (x + 2 <= w && (std::memcpy(&two, row + x, 8), two == pair))
                        x += 2;
                    if (x < w && row[x] == last) {
                        ++x;
                        continue;
                    }
                    if (x >= w)
                        break;
                }
                last = row[x];
                bHaveLast = true;
                const QRgb c = last | opaque;
                bOpaque = bOpaque && qAlpha(c) == 255;
                if (!colours.Add(c)) {
                    bFew = false;
                    break;
                }
                ++x;
            }
        }
        if (bFew || !bAlpha || !bOpaque)
            return;
        // Many colours: only whether every pixel is opaque is left to learn.
        QRgb all = 0xFF000000u;
        for (; x < w; ++x)
            all &= row[x];
        bOpaque = (all >> 24) == 0xFF;
    }
};

bool SameAsAbove(const QImage& src, int y, int y0)
{
    return y > y0 && std::memcmp(src.constScanLine(y), src.constScanLine(y - 1), static_cast<std::size_t>(src.width()) * 4) == 0;
}

// Rows y0 .. y1 of 32-bit pixels as RGB (3 channels) or RGBA (4) through the coder; with
// `pSeen`, what the rows show is learnt in the same pass.
void RunDeflateRows(const QImage& src, int y0, int y1, int nChannels, bool bLast, std::string& part,
                    std::uint32_t& adler, BandSeen* pSeen = nullptr)
{
    const int w = src.width();
    const bool bAlpha = src.format() == QImage::Format_ARGB32;
    const std::size_t nRowBytes = static_cast<std::size_t>(w) * nChannels;
    std::vector<unsigned char> line(nRowBytes + 4);
    part.clear();
    RunDeflater z(part);
    for (int y = y0; y < y1; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const bool bRepeated = SameAsAbove(src, y, y0);
        if (pSeen)
            pSeen->repeated[static_cast<std::size_t>(y - y0)] = bRepeated;
        if (bRepeated) {
            z.Literal(2);  // Up: every byte as above
            z.Run(0, nRowBytes);
            continue;
        }
        if (pSeen && !pSeen->Done(bAlpha))
            pSeen->See(row, w, bAlpha);
        unsigned char* d = line.data();
        std::uint32_t prev = 0;
        for (int x = 0; x < w; ++x) {
            // The byte differences of the pixel at once (no borrow between bytes).
            const std::uint32_t c = row[x];
            const std::uint32_t h = 0x80808080u;
            const std::uint32_t v = ((c | h) - (prev & ~h)) ^ ((c ^ ~prev) & h);
            const std::uint32_t rgba = ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16) | (v & 0xFF000000u);
            std::memcpy(d, &rgba, 4);
            d += nChannels;
            prev = c;
        }
        z.Literal(1);  // Sub
        z.Bytes(line.data(), nRowBytes);
    }
    z.EndBand(bLast);
    adler = z.Adler();
}

// Rows y0 .. y1 looked at only.
void SeeRows(const QImage& src, int y0, int y1, BandSeen& seen)
{
    const bool bAlpha = src.format() == QImage::Format_ARGB32;
    for (int y = y0; y < y1 && !seen.Done(bAlpha); ++y) {
        const bool bRepeated = SameAsAbove(src, y, y0);
        seen.repeated[static_cast<std::size_t>(y - y0)] = bRepeated;
        if (!bRepeated)
            seen.See(reinterpret_cast<const QRgb*>(src.constScanLine(y)), src.width(), bAlpha);
    }
}

// The form of the whole image from what its bands show: grey when every colour of a palette is
// an opaque grey (more than 256 colours cannot all be opaque greys).
GdiPixelForm FormOf(const std::vector<BandSeen>& seen)
{
    GdiPixelForm form;
    ColourSet all;
    bool bFew = true;
    for (const BandSeen& s : seen) {
        form.bOpaque = form.bOpaque && s.bOpaque;
        bFew = bFew && s.bFew;
        if (bFew)
            s.colours.Each([&](QRgb c) { bFew = bFew && all.Add(c); });
    }
    form.bGrey = bFew && form.bOpaque;
    if (bFew) {
        all.Each([&](QRgb c) {
            form.palette.push_back(c);
            form.bGrey = form.bGrey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        });
        std::sort(form.palette.begin(), form.palette.end());
    }
    return form;
}

std::vector<BandSeen> NewSeen(const Bands& bands)
{
    std::vector<BandSeen> seen(static_cast<std::size_t>(bands.nCount));
    for (int b = 0; b < bands.nCount; ++b)
        seen[static_cast<std::size_t>(b)].repeated.assign(static_cast<std::size_t>(bands.First(b + 1) - bands.First(b)), 0);
    return seen;
}

std::vector<BandSeen> SeeImage(const QImage& src, const Bands& bands)
{
    std::vector<BandSeen> seen = NewSeen(bands);
    EachBand(bands, [&](int b) { SeeRows(src, bands.First(b), bands.First(b + 1), seen[static_cast<std::size_t>(b)]); });
    return seen;
}

// Whether the last image encoded had many colours (and was opaque): the next one is taken to be
// alike, and its pixels are learnt while they are coded in that form. A wrong guess costs a
// second pass, never other bytes.
std::atomic<bool> g_bLastMany{false};
std::atomic<bool> g_bLastOpaque{true};

}  // namespace

void GdiRunParts(int nParts, int nThreads, const std::function<void(int)>& f) { BandPool::Get().Run(nParts, nThreads, f); }

void GdiSetEncoderThreads(int nThreads) { g_nEncoderThreads = std::max(nThreads, 0); }

int GdiEncoderThreads()
{
    const int n = g_nEncoderThreads;
    // The cores this process may run on (a taskset limit counts), not the machine's.
    return n > 0 ? n : CEpollWorkerPool::UsableCores();
}

GdiPixelForm GdiAnalyzePixels(const QImage& image)
{
    QImage converted;
    const QImage& src = PlainPixels(image, converted);
    if (src.width() <= 0 || src.height() <= 0)
        return GdiPixelForm();
    return FormOf(SeeImage(src, SplitRows(src.width(), src.height())));
}

QImage GdiSmallestOpaqueForm(const QImage& image, bool bPalette)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const GdiPixelForm form = GdiAnalyzePixels(rgb);
    if (bPalette && !form.palette.isEmpty()) {
        QList<QRgb> table = form.palette;
        for (QRgb& c : table)
            c |= 0xFF000000u;
        QImage indexed(rgb.size(), QImage::Format_Indexed8);
        indexed.setColorTable(table);
        indexed.setDotsPerMeterX(rgb.dotsPerMeterX());
        indexed.setDotsPerMeterY(rgb.dotsPerMeterY());
        ColourSet index;
        for (int i = 0; i < static_cast<int>(table.size()); ++i) {
            index.Add(table[i]);
            index.SetIndex(table[i], i);
        }
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            uchar* d = indexed.scanLine(y);
            for (int x = 0; x < rgb.width(); ++x)
                d[x] = static_cast<uchar>(index.Find(row[x] | 0xFF000000u));
        }
        return indexed;
    }
    if (form.bGrey)
        return rgb.convertToFormat(QImage::Format_Grayscale8);
    return rgb;
}

bool GdiEncodePng(const QImage& image, std::string& out, int nThreads)
{
    out.clear();
    if (image.isNull())
        return false;
    QImage converted;
    const QImage& src = PlainPixels(image, converted);
    const int w = src.width(), h = src.height();
    const bool bAlpha = src.format() == QImage::Format_ARGB32;
    const Bands bands = SplitRows(w, h, nThreads);
    std::vector<std::string> parts(static_cast<std::size_t>(bands.nCount));
    std::vector<uLong> adlers(static_cast<std::size_t>(bands.nCount));
    std::vector<std::size_t> lengths(static_cast<std::size_t>(bands.nCount));

    // Like the image before, many colours: the rows coded so while their pixels are learnt.
    const int nGuessChannels = g_bLastMany ? (!bAlpha || g_bLastOpaque ? 3 : 4) : 0;
    std::vector<BandSeen> seen;
    if (nGuessChannels) {
        seen = NewSeen(bands);
        EachBand(bands, [&](int b) {
            const std::size_t i = static_cast<std::size_t>(b);
            const int y0 = bands.First(b), y1 = bands.First(b + 1);
            std::uint32_t adler = 1;
            RunDeflateRows(src, y0, y1, nGuessChannels, b == bands.nCount - 1, parts[i], adler, &seen[i]);
            adlers[i] = adler;
            lengths[i] = static_cast<std::size_t>(y1 - y0) * (static_cast<std::size_t>(w) * nGuessChannels + 1);
        });
    } else {
        seen = SeeImage(src, bands);
    }
    const GdiPixelForm form = FormOf(seen);

    // Colour type and bits per sample.
    enum { kGrey = 0, kRgb = 2, kPalette = 3, kRgba = 6 };
    int nType = kRgba, nBits = 8;
    const int nColours = static_cast<int>(form.palette.size());
    if (nColours > 0 && (nColours <= 16 || !form.bGrey)) {
        nType = kPalette;
        nBits = nColours <= 2 ? 1 : nColours <= 4 ? 2 : nColours <= 16 ? 4 : 8;
    } else if (form.bGrey) {
        nType = kGrey;
    } else if (form.bOpaque) {
        nType = kRgb;
    }
    const int nChannels = nType == kRgb ? 3 : nType == kRgba ? 4 : 1;
    const std::size_t nRowBytes = (static_cast<std::size_t>(w) * nChannels * nBits + 7) / 8;
    ColourSet index;
    if (nType == kPalette) {
        for (int i = 0; i < nColours; ++i) {
            index.Add(form.palette[i]);
            index.SetIndex(form.palette[i], i);
        }
    }

    g_bLastMany = nColours == 0;
    g_bLastOpaque = form.bOpaque;

    // Each band of rows filtered (Sub for RGB and RGBA, none for the others) and deflated on
    // its own; the bands' streams are joined by flushing all but the last to a byte boundary.
    std::atomic<bool> bFailed{false};
    // Coded already when the guess holds.
    const bool bCoded = nGuessChannels && nColours == 0 && nGuessChannels == nChannels;
    auto codeBand = [&](int b) {
        const int y0 = bands.First(b), y1 = bands.First(b + 1);
        if (nType == kRgb || nType == kRgba) {
            std::uint32_t adler = 1;
            RunDeflateRows(src, y0, y1, nChannels, b == bands.nCount - 1, parts[static_cast<std::size_t>(b)], adler);
            adlers[static_cast<std::size_t>(b)] = adler;
            lengths[static_cast<std::size_t>(b)] = static_cast<std::size_t>(y1 - y0) * (nRowBytes + 1);
            return;
        }
        const std::size_t nRaw = static_cast<std::size_t>(y1 - y0) * (nRowBytes + 1);
        thread_local Scratch rawRoom, packedRoom;
        unsigned char* p = rawRoom.Room(nRaw + 4);
        QRgb last = 0;
        int nLast = -1;
        const std::vector<unsigned char>& repeated = seen[static_cast<std::size_t>(b)].repeated;
        for (int y = y0; y < y1; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            unsigned char* line = p + static_cast<std::size_t>(y - y0) * (nRowBytes + 1);
            unsigned char* d = line + 1;
            if (repeated[static_cast<std::size_t>(y - y0)]) {
                std::memcpy(line, line - (nRowBytes + 1), nRowBytes + 1);
                continue;
            }
            switch (nType) {
            case kPalette: {
                line[0] = 0;
                std::memset(d, 0, nRowBytes);
                const int nPerByte = 8 / nBits;
                for (int x = 0; x < w; ++x) {
                    QRgb c = row[x];
                    if (!bAlpha)
                        c |= 0xFF000000u;
                    if (nLast < 0 || c != last) {
                        last = c;
                        nLast = index.Find(c);
                    }
                    if (nBits == 8) {
                        d[x] = static_cast<unsigned char>(nLast);
                    } else {
                        const int shift = 8 - nBits * (x % nPerByte + 1);
                        d[x / nPerByte] = static_cast<unsigned char>(d[x / nPerByte] | (nLast << shift));
                    }
                }
                break;
            }
            case kGrey:
                line[0] = 0;
                for (int x = 0; x < w; ++x)
                    d[x] = static_cast<unsigned char>(qRed(row[x]));
                break;
            case kRgb: {
                line[0] = 1;  // Sub
                std::uint32_t prev = 0;
                for (int x = 0; x < w; ++x) {
                    // The byte differences of the pixel at once (no borrow between bytes),
                    // written red, green, blue; the fourth byte written is overwritten next.
                    const std::uint32_t c = row[x];
                    const std::uint32_t h = 0x80808080u;
                    const std::uint32_t v = ((c | h) - (prev & ~h)) ^ ((c ^ ~prev) & h);
                    const std::uint32_t rgb = ((v >> 16) & 0xFFu) | (v & 0xFF00u) | ((v & 0xFFu) << 16);
                    std::memcpy(d, &rgb, 4);
                    d += 3;
                    prev = c;
                }
                break;
            }
            default: {
                line[0] = 1;  // Sub
                QRgb prev = 0;
                for (int x = 0; x < w; ++x) {
                    const QRgb c = row[x];
                    d[0] = static_cast<unsigned char>(qRed(c) - qRed(prev));
                    d[1] = static_cast<unsigned char>(qGreen(c) - qGreen(prev));
                    d[2] = static_cast<unsigned char>(qBlue(c) - qBlue(prev));
                    d[3] = static_cast<unsigned char>(qAlpha(c) - qAlpha(prev));
                    d += 4;
                    prev = c;
                }
            }
            }
        }
        const std::size_t i = static_cast<std::size_t>(b);
        adlers[i] = libdeflate_adler32(1, p, nRaw);
        lengths[i] = nRaw;
        std::string& part = parts[i];
        const bool bLast = b == bands.nCount - 1;
        // Run-length deflate: fast on the long runs of a page. Bands deflated apart join into
        // one stream: all but the last end with a sync flush (on a byte boundary, not final).
        z_stream z{};
        if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) {
            bFailed = true;
            return;
        }
        const std::size_t nBound = deflateBound(&z, static_cast<uLong>(nRaw)) + 16;
        unsigned char* packed = packedRoom.Room(nBound);
        z.next_in = p;
        z.avail_in = static_cast<uInt>(nRaw);
        z.next_out = packed;
        z.avail_out = static_cast<uInt>(nBound);
        const int rc = deflate(&z, bLast ? Z_FINISH : Z_SYNC_FLUSH);
        if (rc != (bLast ? Z_STREAM_END : Z_OK) || z.avail_in != 0)
            bFailed = true;
        else
            part.assign(reinterpret_cast<const char*>(packed), nBound - z.avail_out);
        deflateEnd(&z);
    };
    if (!bCoded)
        EachBand(bands, codeBand);
    if (bFailed)
        return false;

    std::string data;
    data.reserve(1024);
    out.append("\x89PNG\r\n\x1A\n", 8);
    PutU32(data, static_cast<std::uint32_t>(w));
    PutU32(data, static_cast<std::uint32_t>(h));
    data += static_cast<char>(nBits);
    data += static_cast<char>(nType);
    data.append(3, '\0');  // deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", data);
    if (src.dotsPerMeterX() > 0 && src.dotsPerMeterY() > 0) {
        data.clear();
        PutU32(data, static_cast<std::uint32_t>(src.dotsPerMeterX()));
        PutU32(data, static_cast<std::uint32_t>(src.dotsPerMeterY()));
        data += '\1';  // per metre
        PutChunk(out, "pHYs", data);
    }
    for (const QString& key : src.textKeys()) {
        const QByteArray k = key.toLatin1(), v = src.text(key).toLatin1();
        if (k.isEmpty() || k.size() > 79 || k.contains('\0'))
            continue;
        PutChunk(out, "tEXt", std::string(k.constData(), static_cast<std::size_t>(k.size())) + '\0' +
                                  std::string(v.constData(), static_cast<std::size_t>(v.size())));
    }
    if (nType == kPalette) {
        data.clear();
        std::string alpha;
        for (QRgb c : form.palette) {
            data += static_cast<char>(qRed(c));
            data += static_cast<char>(qGreen(c));
            data += static_cast<char>(qBlue(c));
            alpha += static_cast<char>(qAlpha(c));
        }
        PutChunk(out, "PLTE", data);
        if (!form.bOpaque) {
            // Opaque entries at the end of the palette's alphas may be left out.
            while (!alpha.empty() && static_cast<unsigned char>(alpha.back()) == 255)
                alpha.pop_back();
            PutChunk(out, "tRNS", alpha);
        }
    }
    uLong adler = adlers[0];
    for (std::size_t i = 1; i < adlers.size(); ++i)
        adler = adler32_combine(adler, adlers[i], static_cast<z_off_t>(lengths[i]));
    data.clear();
    data += '\x78';
    data += '\x01';
    for (const std::string& part : parts)
        data += part;
    PutU32(data, static_cast<std::uint32_t>(adler));
    PutChunk(out, "IDAT", data);
    PutChunk(out, "IEND", std::string());
    return true;
}

namespace {

// Dots per inch to 1/100 as the TIFF resolution, a whole number when within 1/50 of one.
float TiffDpi(int dotsPerMeter)
{
    if (dotsPerMeter <= 0)
        return 96.0f;
    const double dpi = dotsPerMeter * 0.0254;
    return static_cast<float>(std::abs(dpi - std::round(dpi)) < 0.02 ? std::round(dpi)
                                                                      : std::round(dotsPerMeter * 2.54) / 100.0);
}

}  // namespace

bool GdiWriteTiffPage(TIFF* tif, const QImage& image, int nIndex, int nPages)
{
    if (!tif || image.isNull())
        return false;
    QImage converted;
    const QImage& src = PlainPixels(image, converted);
    const int w = src.width(), h = src.height();
    const bool bAlpha = src.format() == QImage::Format_ARGB32;
    const GdiPixelForm form = GdiAnalyzePixels(src);
    const int nColours = static_cast<int>(form.palette.size());
    enum { kPalette, kGrey, kRgb, kRgba } kind = kRgba;
    int nBits = 8;
    if (form.bOpaque && nColours > 0 && (nColours <= 16 || !form.bGrey)) {
        kind = kPalette;
        nBits = nColours <= 2 ? 1 : nColours <= 4 ? 2 : nColours <= 16 ? 4 : 8;
    } else if (form.bGrey) {
        kind = kGrey;
    } else if (form.bOpaque) {
        kind = kRgb;
    }
    const int spp = kind == kRgb ? 3 : kind == kRgba ? 4 : 1;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, nBits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 kind == kPalette ? PHOTOMETRIC_PALETTE : kind == kGrey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    std::vector<uint16_t> map[3];
    ColourSet index;
    if (kind == kPalette) {
        for (auto& m : map)
            m.assign(std::size_t(1) << nBits, 0);
        for (int i = 0; i < nColours; ++i) {
            const QRgb c = form.palette[i];
            map[0][i] = static_cast<uint16_t>(qRed(c) * 257);
            map[1][i] = static_cast<uint16_t>(qGreen(c) * 257);
            map[2][i] = static_cast<uint16_t>(qBlue(c) * 257);
            index.Add(c);
            index.SetIndex(c, i);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    if (kind == kRgba) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, TiffDpi(src.dotsPerMeterX()));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, TiffDpi(src.dotsPerMeterY()));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    if (nPages != 0) {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tif, TIFFTAG_PAGENUMBER, uint16_t(nIndex), uint16_t(nPages < 0 ? 0 : nPages));
    }
    const std::size_t nRowBytes = (static_cast<std::size_t>(w) * spp * nBits + 7) / 8;
    std::vector<unsigned char> line(nRowBytes + 4);
    bool ok = true;
    QRgb last = 0;
    int nLast = -1;
    for (int y = 0; y < h && ok; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        unsigned char* d = line.data();
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < w; ++x) {
            QRgb c = row[x];
            if (!bAlpha)
                c |= 0xFF000000u;
            switch (kind) {
            case kPalette: {
                if (nLast < 0 || c != last) {
                    last = c;
                    nLast = index.Find(c);
                }
                const int nPerByte = 8 / nBits;
                const int shift = 8 - nBits * (x % nPerByte + 1);
                d[x / nPerByte] = static_cast<unsigned char>(d[x / nPerByte] | (nLast << shift));
                break;
            }
            case kGrey:
                d[x] = static_cast<unsigned char>(qRed(c));
                break;
            default:
                *d++ = static_cast<unsigned char>(qRed(c));
                *d++ = static_cast<unsigned char>(qGreen(c));
                *d++ = static_cast<unsigned char>(qBlue(c));
                if (kind == kRgba)
                    *d++ = static_cast<unsigned char>(qAlpha(c));
            }
        }
        ok = TIFFWriteScanline(tif, line.data(), uint32_t(y), 0) >= 0;
    }
    return ok && TIFFWriteDirectory(tif);
}
