#pragma once
// The captcha: the characters of the value spread over a grid of cells, each with its own size,
// colour and angle, optionally shuffled and jittered inside its cell.
#include "coll.h"
#include "forms/foeditboxshape.h"
#include "randomsource.h"

class CPXTextCaptchaShape : public CFOEditBoxShape {
    DECLARE_SERIAL(CPXTextCaptchaShape)
public:
    static constexpr int kTypeId = 631;

    CPXTextCaptchaShape();
    // Settings, texts and clones of the stops; the random tables start empty.
    CPXTextCaptchaShape(const CPXTextCaptchaShape& other);
    CPXTextCaptchaShape& operator=(const CPXTextCaptchaShape&) = delete;
    ~CPXTextCaptchaShape() override;

    CFODrawShape* Copy() const override;
    void Serialize(CArchive& ar) override;
    void DrawEditContent(CDC* pDC) override { DrawCaptcha(pDC); }

    // Clones of the stops; the colour list follows them (the font colour when there are none).
    void SetStops(const CObList& stops);
    const CObList& GetStops() const { return m_stops; }
    // Comma-separated point sizes and angles in degrees; parts that are no number become 0.
    void SetSizes(const CString& strSizes);
    void SetAngles(const CString& strAngles);
    CString GetSizesText() const { return m_strSizes; }
    CString GetAnglesText() const { return m_strAngles; }

    // The frame, the grid and one character per cell.
    void DrawCaptcha(CDC* pDC);
    // New tables for the options that are on, when the shape asks for a new order or a table
    // is too short for the text or the cells.
    void RefreshRandomTables(const CString& strText, int nCells);
    // The generator of the tables; a fixed seed repeats them.
    CRandomSource& GetRandomSource() { return m_random; }

    int m_nRows = 3;
    int m_nChars = 9;
    int m_bShuffle = 0;
    int m_bRandomPos = 0;
    int m_bRandomColor = 1;
    int m_bRandomSize = 1;
    int m_bRandomAngle = 1;

    CArray<int, int> m_arShuffle;
    CArray<int, int> m_arPosX;
    CArray<int, int> m_arPosY;
    CArray<int, int> m_arColorOrder;
    CArray<int, int> m_arSizeOrder;
    CArray<int, int> m_arAngleOrder;
    CArray<int, int> m_arAngles;
    CArray<float, float> m_arSizes;
    CDWordArray m_arColors;

private:
    void RebuildColors();
    void DrawCaptchaChar(CDC* pDC, TCHAR ch, const CRect& rcCell, int nAngle, float fSize, COLORREF crText, int nCell);

    CObList m_stops;
    CString m_strAngles;
    CString m_strSizes;
    CRandomSource m_random;
};
