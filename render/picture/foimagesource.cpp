#include "picture/foimagesource.h"

#include "picture/foresource.h"

#include "file.h"

#include <climits>
#include <cstring>

BYTE FOImageSource::ReadByte()
{
    BYTE b = 0;
    return Read(&b, 1) ? b : 0;
}

bool FOImageSource::ReadBigEndian32(DWORD& value)
{
    BYTE b[4];
    if (!Read(b, 4))
        return false;
    value = (DWORD(b[0]) << 24) | (DWORD(b[1]) << 16) | (DWORD(b[2]) << 8) | DWORD(b[3]);
    return true;
}

// ---------------------------------------------------------------------------------------

void FOMemoryImageSource::Attach(const void* pBlock, long nSize)
{
    m_pBlock = static_cast<const BYTE*>(pBlock);
    m_nSize = pBlock && nSize > 0 ? nSize : 0;
    m_nPos = 0;
}

bool FOMemoryImageSource::LoadFromResource(LPCTSTR lpszName, LPCTSTR lpszType)
{
    const BYTE* p = nullptr;
    std::size_t n = 0;
    if (!FOFindResource(lpszType, lpszName, p, n) || n > std::size_t(LONG_MAX))
        return false;
    Attach(p, long(n));
    return true;
}

bool FOMemoryImageSource::LoadFromResource(UINT nID, LPCTSTR lpszType)
{
    return LoadFromResource(FOResourceName(nID), lpszType);
}

bool FOMemoryImageSource::Read(void* pBuffer, long nLength)
{
    if (!m_pBlock || nLength < 0 || m_nPos < 0 || m_nPos > m_nSize || nLength > m_nSize - m_nPos)
        return false;
    if (nLength)
        std::memcpy(pBuffer, m_pBlock + m_nPos, std::size_t(nLength));
    m_nPos += nLength;
    return true;
}

bool FOMemoryImageSource::Skip(long nOffset)
{
    if (!m_pBlock)
        return false;
    const long long pos = (long long)m_nPos + nOffset;
    if (pos <= 0 || pos > m_nSize)
        return false;
    m_nPos = long(pos);
    return true;
}

bool FOMemoryImageSource::Rewind()
{
    if (!m_pBlock)
        return false;
    m_nPos = 0;
    return true;
}

bool FOMemoryImageSource::Seek(long nOffset, int nOrigin)
{
    if (!m_pBlock)
        return false;
    long long base;
    switch (nOrigin) {
    case 0: base = 0; break;
    case 1: base = m_nPos; break;
    case 2: base = m_nSize; break;
    default: return false;
    }
    const long long pos = base + nOffset;
    if (pos < 0 || pos > LONG_MAX)
        return false;
    m_nPos = long(pos);
    return true;
}

// ---------------------------------------------------------------------------------------

FOFileImageSource::~FOFileImageSource()
{
    if (m_fp)
        std::fclose(m_fp);
}

bool FOFileImageSource::Open(LPCTSTR lpszPath)
{
    if (m_fp) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    if (!lpszPath)
        return false;
    m_fp = std::fopen(AfxPathToUtf8(lpszPath).c_str(), "rb");
    return m_fp != nullptr;
}

bool FOFileImageSource::Read(void* pBuffer, long nLength)
{
    if (!m_fp || nLength < 0)
        return false;
    if (nLength == 0)
        return true;
    return std::fread(pBuffer, std::size_t(nLength), 1, m_fp) == 1;
}

bool FOFileImageSource::Skip(long nOffset) { return m_fp && std::fseek(m_fp, nOffset, SEEK_CUR) == 0; }

long FOFileImageSource::Tell() { return m_fp ? std::ftell(m_fp) : -1; }

bool FOFileImageSource::Rewind() { return m_fp && std::fseek(m_fp, 0, SEEK_SET) == 0; }

long FOFileImageSource::Size()
{
    if (!m_fp)
        return 0;
    const long pos = std::ftell(m_fp);
    if (pos < 0 || std::fseek(m_fp, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(m_fp);
    if (std::fseek(m_fp, pos, SEEK_SET) != 0 || size < 0)
        return 0;
    return size;
}

bool FOFileImageSource::Seek(long nOffset, int nOrigin)
{
    if (!m_fp || nOrigin < 0 || nOrigin > 2)
        return false;
    const int whence = nOrigin == 0 ? SEEK_SET : nOrigin == 1 ? SEEK_CUR : SEEK_END;
    return std::fseek(m_fp, nOffset, whence) == 0;
}

bool FOFileImageSource::IsEnd() { return !m_fp || std::feof(m_fp) != 0; }
