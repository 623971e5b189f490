#pragma once
// The default style of new shapes, the model-wide table of styles and the line description
// record of the thick line and link shapes.
#include "cstring.h"
#include "object.h"

#include <memory>

class CObList;

// A named set of defaults for new shapes (font, line, fill and shadow).
class CFOPShapeDefaultStyle : public CObject {
    DECLARE_SERIAL(CFOPShapeDefaultStyle)
public:
    CFOPShapeDefaultStyle();
    CFOPShapeDefaultStyle(const CFOPShapeDefaultStyle& other);
    CFOPShapeDefaultStyle& operator=(const CFOPShapeDefaultStyle& other) { CopyFrom(other); return *this; }
    ~CFOPShapeDefaultStyle() override = default;

    void CopyFrom(const CFOPShapeDefaultStyle& other);
    virtual CFOPShapeDefaultStyle* Clone() const { return new CFOPShapeDefaultStyle(*this); }
    void Serialize(CArchive& ar) override;

    CString m_strStyleName;
    int m_nReserved = 0;
    CString m_strFaceName;
    BOOL m_bVertical = FALSE;
    int m_nPointSize;
    int m_nWeight = 400;
    BOOL m_bItalic = FALSE;
    int m_nClosedLineWidth = 1;
    COLORREF m_crClosedLineColor = 0;
    COLORREF m_crFillColor = 0xFFFFFF;
    int m_nBrushType = 1;
    COLORREF m_crPatternColor = 0;
    BOOL m_bShadow = FALSE;
    COLORREF m_crShadowColor = 0xF7F2EE;
    COLORREF m_crSecondFillColor = 0xFFFFFF;
    COLORREF m_crOpenLineColor = 0;
    int m_nOpenLineWidth = 1;
    int m_nReservedIndex1 = -1;
    int m_nReservedIndex2 = -1;
};

// The model-wide table of default styles; its archive form is empty.
class CFODefStyleData : public CObject {
    DECLARE_SERIAL(CFODefStyleData)
public:
    CFODefStyleData();
    ~CFODefStyleData() override;
    CFODefStyleData(const CFODefStyleData&) = delete;
    CFODefStyleData& operator=(const CFODefStyleData&) = delete;

    void Serialize(CArchive& ar) override;
    // Deletes every style of the list and empties it.
    void DeleteStyles();

    CFOPShapeDefaultStyle m_style1;
    CFOPShapeDefaultStyle m_style2;
    std::unique_ptr<CObList> m_styles;  // owns its styles
};

// The one table of the process, made on first use and destroyed at exit.
CFODefStyleData& FOGetDefStyleData();

// The line description of the thick line and link shapes; linked in memory only.
class FOPLineInfo : public CObject {
    DECLARE_SERIAL(FOPLineInfo)
public:
    FOPLineInfo(FOPLineInfo* pNext = nullptr, SHORT nShort1 = 1, int nSize1 = 20, SHORT nShort2 = 1, int nSize2 = 20,
                int nSize3 = 20);
    FOPLineInfo(const FOPLineInfo& other) : CObject() { CopyFrom(other); }
    FOPLineInfo& operator=(const FOPLineInfo& other) { CopyFrom(other); return *this; }
    ~FOPLineInfo() override = default;

    void CopyFrom(const FOPLineInfo& other);
    virtual FOPLineInfo* Clone() const { return new FOPLineInfo(*this); }
    // The link slot is written as 0 and not restored; the fifth value is not archived.
    void Serialize(CArchive& ar) override;

    int m_nFlag1 = 1;
    int m_nValue2 = 0;
    FOPLineInfo* m_pNext = nullptr;
    SHORT m_nShort1 = 1;
    int m_nSize1 = 20;
    SHORT m_nShort2 = 1;
    int m_nSize2 = 20;
    int m_nSize3 = 20;
    int m_nFlag3 = 1;
    int m_nValue4 = 0;
    COLORREF m_crColor1 = 0xFFFFFF;
    COLORREF m_crColor2 = 0xFFFFFF;
    int m_nFlag4 = 1;
    int m_nValue5 = 0;
};
