#include "netpacket.h"

#include <cstring>

BOOL CNetPacket::Append(const void* pData, std::size_t nCount)
{
    if (nCount == 0)
        return TRUE;
    if (m_nCapacity < m_nLength + nCount)
        Reserve(m_nLength + nCount);
    std::memcpy(m_pData + m_nLength, pData, nCount);
    m_nLength += nCount;
    return TRUE;
}

void CNetPacket::Reserve(std::size_t nSize)
{
    if (!m_pData) {
        m_pData = nSize ? new BYTE[nSize] : nullptr;
        m_nLength = 0;
        m_nReadPos = 0;
    } else if (m_nCapacity < nSize) {
        BYTE* pNew = new BYTE[nSize];
        std::memcpy(pNew, m_pData, m_nLength);
        delete[] m_pData;
        m_pData = pNew;
    } else {
        // A smaller size keeps the block and what is in use.
        return;
    }
    m_nCapacity = nSize;
}

void CNetPacket::CopyFrom(const CNetPacket& other)
{
    if (&other == this)
        return;
    m_nLength = 0;
    m_nReadPos = 0;
    Reserve(other.m_nCapacity);
    if (other.m_nCapacity)
        std::memcpy(m_pData, other.m_pData, other.m_nCapacity);
    m_nLength = other.m_nLength;
}

void CNetPacket::Attach(BYTE* pBlock, std::size_t nSize)
{
    if (m_bBorrowing)
        GiveBack();
    delete[] m_pData;
    m_pData = pBlock;
    m_nCapacity = nSize;
    m_nLength = nSize;
    m_nReadPos = 0;
}

void CNetPacket::Assign(const void* pData, std::size_t nSize)
{
    if (m_bBorrowing)
        GiveBack();
    if (m_nCapacity < nSize) {
        BYTE* pNew = new BYTE[nSize];
        delete[] m_pData;
        m_pData = pNew;
        m_nCapacity = nSize;
    }
    if (nSize)
        std::memcpy(m_pData, pData, nSize);
    m_nLength = nSize;
    m_nReadPos = 0;
}

void CNetPacket::Borrow(BYTE* pBlock, std::size_t nSize)
{
    if (m_bBorrowing)
        GiveBack();
    m_pSavedData = m_pData;
    m_nSavedCapacity = m_nCapacity;
    m_bBorrowing = true;
    m_pData = pBlock;
    m_nCapacity = nSize;
    m_nLength = nSize;
    m_nReadPos = 0;
}

BYTE* CNetPacket::GiveBack()
{
    if (!m_bBorrowing)
        return nullptr;
    BYTE* pBorrowed = m_pData;
    m_pData = m_pSavedData;
    m_nCapacity = m_nSavedCapacity;
    m_pSavedData = nullptr;
    m_nSavedCapacity = 0;
    m_bBorrowing = false;
    m_nLength = 0;
    m_nReadPos = 0;
    return pBorrowed;
}

BOOL CNetPacket::SetLength(std::size_t nLength)
{
    if (nLength > m_nCapacity)
        return FALSE;
    m_nLength = nLength;
    if (m_nReadPos > m_nLength)
        m_nReadPos = m_nLength;
    return TRUE;
}

BOOL CNetPacket::SetReadPos(std::size_t nPos)
{
    if (nPos > m_nLength)
        return FALSE;
    m_nReadPos = nPos;
    return TRUE;
}

void CNetPacket::DropRead()
{
    if (m_nReadPos == 0)
        return;
    std::memmove(m_pData, m_pData + m_nReadPos, m_nLength - m_nReadPos);
    m_nLength -= m_nReadPos;
    m_nReadPos = 0;
}

BOOL CNetPacket::Read(void* pDest, std::size_t nCount)
{
    if (nCount > m_nLength - m_nReadPos)
        return FALSE;
    if (nCount)
        std::memcpy(pDest, m_pData + m_nReadPos, nCount);
    m_nReadPos += nCount;
    return TRUE;
}

void CNetPacket::Release()
{
    if (m_bBorrowing)
        GiveBack();
    delete[] m_pData;
    m_pData = nullptr;
    m_nCapacity = 0;
    m_nLength = 0;
    m_nReadPos = 0;
}
