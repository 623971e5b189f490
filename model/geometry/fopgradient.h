/*
 * Separates a gradient into a counted block of settings and a handle that points to it. Getters
 * read straight through the pointer, while setters call MakeUnique before they write, so a change
 * through one handle does not show in others that shared the block.
 */
#pragma once
// Shared, copy-on-write description of a gradient fill.
#include "afxtypes.h"

struct FOPGradientData {
    // Number of handles on this block. It starts at 1 for the handle that creates it, so only
    // further sharers count up.
    long nRefCount = 1;
    LONG nStyle = 0;
    COLORREF crStart = RGB(0, 0, 0);
    COLORREF crEnd = RGB(255, 255, 255);
    SHORT nAngle = 0;
    SHORT nBorder = 0;
    SHORT nOffsetX = 50;
    SHORT nOffsetY = 50;
    SHORT nStartIntensity = 100;
    SHORT nEndIntensity = 100;
    SHORT nStepCount = 0;

    // Every field but the count.
    void CopyFrom(const FOPGradientData& other);
};

class FOPGradient {
public:
    FOPGradient();
    explicit FOPGradient(LONG nStyle);
    FOPGradient(const FOPGradient& other);
    virtual ~FOPGradient();
    FOPGradient& operator=(const FOPGradient& other);

    LONG GetStyle() const { return m_pData->nStyle; }
    COLORREF GetStartColor() const { return m_pData->crStart; }
    COLORREF GetEndColor() const { return m_pData->crEnd; }
    SHORT GetAngle() const { return m_pData->nAngle; }
    SHORT GetBorder() const { return m_pData->nBorder; }
    SHORT GetOffsetX() const { return m_pData->nOffsetX; }
    SHORT GetOffsetY() const { return m_pData->nOffsetY; }
    SHORT GetStartIntensity() const { return m_pData->nStartIntensity; }
    SHORT GetEndIntensity() const { return m_pData->nEndIntensity; }
    SHORT GetStepCount() const { return m_pData->nStepCount; }

    // MakeUnique has to come first in each setter, or the write would reach every sharer. The
    // split happens even if the new value equals the old one.
    void SetStyle(LONG n) { MakeUnique(); m_pData->nStyle = n; }
    void SetStartColor(COLORREF cr) { MakeUnique(); m_pData->crStart = cr; }
    void SetEndColor(COLORREF cr) { MakeUnique(); m_pData->crEnd = cr; }
    void SetAngle(SHORT n) { MakeUnique(); m_pData->nAngle = n; }
    void SetBorder(SHORT n) { MakeUnique(); m_pData->nBorder = n; }
    void SetOffsetX(SHORT n) { MakeUnique(); m_pData->nOffsetX = n; }
    void SetOffsetY(SHORT n) { MakeUnique(); m_pData->nOffsetY = n; }
    void SetStartIntensity(SHORT n) { MakeUnique(); m_pData->nStartIntensity = n; }
    void SetEndIntensity(SHORT n) { MakeUnique(); m_pData->nEndIntensity = n; }
    void SetStepCount(SHORT n) { MakeUnique(); m_pData->nStepCount = n; }

    // Takes a private copy of the description when it is shared.
    void MakeUnique();
    // TRUE when both handles share one description.
    BOOL IsSameData(const FOPGradient& other) const { return m_pData == other.m_pData; }

private:
    // Gives up this handle's share and leaves the pointer null; no getter may run until a block is
    // assigned again.
    void Release();

    // Not null from construction to destruction, except inside assignment after Release; the
    // getters rely on this.
    FOPGradientData* m_pData;
};
