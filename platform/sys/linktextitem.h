#pragma once
// The small text record of the link-text shape: a text and two numbers.
#include "cstring.h"

class CArchive;

class LinkTextItem {
public:
    void Copy(const LinkTextItem& other);
    // int32 version (1 when written, skipped when read), the text, the first and second number.
    void Serialize(CArchive& ar);

    CString m_strText;
    int m_nFirst = 0;
    int m_nSecond = 0;
};
