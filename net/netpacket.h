#pragma once
// A growable byte buffer: frames are built, sent and received in it.
#include "afxtypes.h"

#include <cstddef>

class CNetPacket {
public:
    CNetPacket() = default;
    ~CNetPacket() { Release(); }
    CNetPacket(const CNetPacket&) = delete;
    CNetPacket& operator=(const CNetPacket&) = delete;
    // The block (and a borrowing) goes with the packet; the source is left empty.
    CNetPacket(CNetPacket&& other) noexcept { Take(other); }
    CNetPacket& operator=(CNetPacket&& other) noexcept
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }

    // Adds bytes at the end, growing the block to exactly the length needed; TRUE.
    BOOL Append(const void* pData, std::size_t nCount);
    // Makes the capacity nSize: a larger block is allocated (the bytes in use copied), a
    // smaller size keeps the block.
    void Reserve(std::size_t nSize);
    // Becomes a copy of the other packet's whole capacity with its length; read position 0.
    void CopyFrom(const CNetPacket& other);
    // Frees the own block and takes pBlock (allocated with new BYTE[]) with capacity and
    // length nSize.
    void Attach(BYTE* pBlock, std::size_t nSize);
    // Becomes a copy of nSize bytes (read position 0), in the own block when it is large enough.
    void Assign(const void* pData, std::size_t nSize);
    // Uses a block owned by someone else (capacity and length nSize) until GiveBack, which
    // restores the own block, sets length 0 and answers the borrowed block.
    void Borrow(BYTE* pBlock, std::size_t nSize);
    BYTE* GiveBack();

    BYTE* GetData() const { return m_pData; }
    std::size_t GetLength() const { return m_nLength; }
    std::size_t GetCapacity() const { return m_nCapacity; }
    std::size_t GetReadPos() const { return m_nReadPos; }
    // Sets the bytes in use (at most the capacity; FALSE otherwise).
    BOOL SetLength(std::size_t nLength);
    // FALSE when the position is past the length.
    BOOL SetReadPos(std::size_t nPos);
    // Moves the bytes after the read position to the front; read position 0.
    void DropRead();
    // Copies nCount bytes from the read position and advances it; FALSE (nothing copied) when
    // fewer remain.
    BOOL Read(void* pDest, std::size_t nCount);
    // Gives a borrowed block back, then frees the own block.
    void Release();

private:
    void Take(CNetPacket& other) noexcept
    {
        m_pData = other.m_pData;
        m_nCapacity = other.m_nCapacity;
        m_nLength = other.m_nLength;
        m_nReadPos = other.m_nReadPos;
        m_pSavedData = other.m_pSavedData;
        m_nSavedCapacity = other.m_nSavedCapacity;
        m_bBorrowing = other.m_bBorrowing;
        other.m_pData = other.m_pSavedData = nullptr;
        other.m_nCapacity = other.m_nLength = other.m_nReadPos = other.m_nSavedCapacity = 0;
        other.m_bBorrowing = false;
    }

    BYTE* m_pData = nullptr;
    std::size_t m_nCapacity = 0;
    std::size_t m_nLength = 0;
    std::size_t m_nReadPos = 0;
    // While borrowing: the own block and its capacity.
    BYTE* m_pSavedData = nullptr;
    std::size_t m_nSavedCapacity = 0;
    bool m_bBorrowing = false;
};
