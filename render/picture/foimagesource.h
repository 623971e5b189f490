#pragma once
// Byte sources the picture decoders read through: a memory block (or a program resource) and
// a file.
#include "afxtypes.h"

#include <cstdio>

class FOImageSource {
public:
    virtual ~FOImageSource() = default;
    // Copies nLength bytes and advances; FALSE (nothing copied) when fewer remain.
    virtual bool Read(void* pBuffer, long nLength) = 0;
    // Moves by the offset from the current position.
    virtual bool Skip(long nOffset) = 0;
    virtual long Tell() = 0;
    virtual bool Rewind() = 0;
    virtual long Size() = 0;
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    virtual bool Seek(long nOffset, int nOrigin) = 0;
    virtual bool IsEnd() = 0;

    // The next byte; 0 when the read fails (callers test the end of data themselves).
    BYTE ReadByte();
    // Four bytes, most significant first.
    bool ReadBigEndian32(DWORD& value);
};

class FOMemoryImageSource : public FOImageSource {
public:
    FOMemoryImageSource() = default;
    FOMemoryImageSource(const void* pBlock, long nSize) { Attach(pBlock, nSize); }
    // The block is not owned; it must outlive the source.
    void Attach(const void* pBlock, long nSize);
    // A program resource registered with FORegisterResource (by name, or "#id").
    bool LoadFromResource(LPCTSTR lpszName, LPCTSTR lpszType);
    bool LoadFromResource(UINT nID, LPCTSTR lpszType);

    bool Read(void* pBuffer, long nLength) override;
    bool Skip(long nOffset) override;
    long Tell() override { return m_nPos; }
    bool Rewind() override;
    long Size() override { return m_nSize; }
    bool Seek(long nOffset, int nOrigin) override;
    bool IsEnd() override { return !m_pBlock || m_nPos >= m_nSize; }

private:
    const BYTE* m_pBlock = nullptr;
    long m_nPos = 0;
    long m_nSize = 0;
};

class FOFileImageSource : public FOImageSource {
public:
    FOFileImageSource() = default;
    ~FOFileImageSource() override;
    FOFileImageSource(const FOFileImageSource&) = delete;
    FOFileImageSource& operator=(const FOFileImageSource&) = delete;
    // Opens the path for reading in byte mode.
    bool Open(LPCTSTR lpszPath);

    bool Read(void* pBuffer, long nLength) override;
    bool Skip(long nOffset) override;
    long Tell() override;
    bool Rewind() override;
    long Size() override;
    bool Seek(long nOffset, int nOrigin) override;
    bool IsEnd() override;

private:
    std::FILE* m_fp = nullptr;
};
