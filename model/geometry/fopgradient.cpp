/*
 * Manages the counted blocks behind gradient handles: copying shares a block, the last release
 * deletes it, and MakeUnique splits one off before a write.
 */
#include "geometry/fopgradient.h"

void FOPGradientData::CopyFrom(const FOPGradientData& o)
{
    nStyle = o.nStyle;
    crStart = o.crStart;
    crEnd = o.crEnd;
    nAngle = o.nAngle;
    nBorder = o.nBorder;
    nOffsetX = o.nOffsetX;
    nOffsetY = o.nOffsetY;
    nStartIntensity = o.nStartIntensity;
    nEndIntensity = o.nEndIntensity;
    nStepCount = o.nStepCount;
}

FOPGradient::FOPGradient() : m_pData(new FOPGradientData) {}

FOPGradient::FOPGradient(LONG nStyle) : m_pData(new FOPGradientData) { m_pData->nStyle = nStyle; }

FOPGradient::FOPGradient(const FOPGradient& other) : m_pData(other.m_pData) { ++m_pData->nRefCount; }

FOPGradient::~FOPGradient() { Release(); }

FOPGradient& FOPGradient::operator=(const FOPGradient& other)
{
    FOPGradientData* p = other.m_pData;  // other may be this
    // Counting up before Release keeps the block alive when both handles already share it.
    ++p->nRefCount;
    Release();
    m_pData = p;
    return *this;
}

void FOPGradient::Release()
{
    if (m_pData->nRefCount <= 1)
        delete m_pData;
    else
        --m_pData->nRefCount;
    m_pData = nullptr;
}

void FOPGradient::MakeUnique()
{
    if (m_pData->nRefCount == 1) return;
    if (m_pData->nRefCount > 0) --m_pData->nRefCount;
    auto* pCopy = new FOPGradientData;
    // The other owners keep the old block alive during the copy; the new one keeps its own count
    // of 1.
    pCopy->CopyFrom(*m_pData);
    m_pData = pCopy;
}
