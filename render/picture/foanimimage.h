#pragma once
// Animated pictures: MNG and GIF files held as frame lists with delays (and, for GIF, offsets,
// disposal and transparency on a canvas).
#include "picture/fodrawimage.h"

#include <algorithm>
#include <memory>
#include <vector>

class FOImageSource;

// An owning, growable array of frame records. Growing multiplies the grow step by 4 (up to
// 0x40000 entries) and adds that step, or what is missing when that is more.
template <typename T>
class FOFrameArray {
public:
    int GetSize() const { return int(m_items.size()); }
    // Grows with empty records or drops the records past the new size.
    void SetSize(int nSize)
    {
        if (nSize < 0)
            nSize = 0;
        if (std::size_t(nSize) > m_items.capacity()) {
            m_nGrowBy = std::min<std::size_t>(m_nGrowBy * 4, 0x40000);
            m_items.reserve(m_items.capacity() + std::max<std::size_t>(m_nGrowBy, nSize - m_items.capacity()));
        }
        m_items.resize(std::size_t(nSize));
    }
    void Add(std::unique_ptr<T> item)
    {
        SetSize(GetSize() + 1);
        m_items.back() = std::move(item);
    }
    void RemoveAll() { m_items.clear(); }
    T* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_items[std::size_t(i)].get() : nullptr; }
    void SetAt(int i, std::unique_ptr<T> item) { m_items[std::size_t(i)] = std::move(item); }
    void Swap(FOFrameArray& other)
    {
        m_items.swap(other.m_items);
        std::swap(m_nGrowBy, other.m_nGrowBy);
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
    std::size_t m_nGrowBy = 1;
};

struct FOImageFrame {
    std::unique_ptr<CFOBitmap> pBitmap;
    int nDelay = 0;  // milliseconds
};

struct FOGifFrame {
    std::unique_ptr<CFOBitmap> pBitmap;
    int nDelay = 0;  // milliseconds
    int nLeft = 0;
    int nTop = 0;
    int nDisposal = 0;      // 0 leave, 1 restore to background, 3 restore what was before
    int nTransparent = -1;  // palette index, -1 for none
};

// Most memory the frames of one animated picture may take.
constexpr std::size_t FOMaxAnimationBytes = std::size_t(512) << 20;

class CFODrawImageMNG : public CFODrawImage {
    DECLARE_SERIAL(CFODrawImageMNG)
public:
    CFODrawImageMNG() = default;

    // Frame 0's bitmap (the empty embedded bitmap while there is no frame).
    CFOBitmap* GetBitmap() override;
    CFOBitmap* GetFrameBitmap(int nIndex) override;
    // Frames kept (the picture reports one frame and shows the first).
    int GetStoredFrameCount() const { return m_frames.GetSize(); }
    int GetStoredFrameDelay(int nIndex) const;

    BOOL IsEqual(const CFODrawImage* pOther) const override { return CFODrawImage::IsEqual(pOther); }
    // TRUE when the stream reached its MEND chunk; frames read before a failure stay.
    virtual BOOL LoadFile(LPCTSTR lpszPath);
    virtual BOOL LoadResource(UINT nID, LPCTSTR lpszType);
    void Serialize(CArchive& ar) override;

protected:
    BOOL ReadStream(FOImageSource& source);
    FOFrameArray<FOImageFrame> m_frames;
};

class CFODrawImageGIF : public CFODrawImage {
    DECLARE_SERIAL(CFODrawImageGIF)
public:
    CFODrawImageGIF() = default;

    CFOBitmap* GetBitmap() override;
    CFOBitmap* GetFrameBitmap(int nIndex) override;
    int GetFrameCount() const override { return m_frames.GetSize(); }
    int GetFrameDelay(int nIndex) const override;
    int GetFrameLeft(int nIndex) const override;
    int GetFrameTop(int nIndex) const override;
    int GetFrameDisposal(int nIndex) const;
    int GetFrameTransparent(int nIndex) const;
    // The smallest rectangle from (0, 0) covering every frame.
    int GetCanvasWidth() const { return m_nCanvasWidth; }
    int GetCanvasHeight() const { return m_nCanvasHeight; }

    BOOL IsEqual(const CFODrawImage* pOther) const override { return CFODrawImage::IsEqual(pOther); }
    // TRUE when the stream reached its trailer; frames read before a failure stay.
    virtual BOOL LoadFile(LPCTSTR lpszPath);
    virtual BOOL LoadResource(UINT nID, LPCTSTR lpszType);
    void Serialize(CArchive& ar) override;

protected:
    BOOL ReadStream(FOImageSource& source);
    void WidenCanvas(long long left, long long top, long long width, long long height);
    FOFrameArray<FOGifFrame> m_frames;
    int m_nCanvasWidth = 0;
    int m_nCanvasHeight = 0;
};
