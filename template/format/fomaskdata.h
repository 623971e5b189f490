#pragma once
// The masked-input engine: a mask of input positions (governed by a mask character) and
// literal positions, and the text entered into it. Without positions it works in free mode,
// a plain list of characters up to a maximum length.
#include "coll.h"
#include "cstring.h"
#include "object.h"

class CFOMaskData : public CObject {
    DECLARE_DYNCREATE(CFOMaskData)
public:
    CFOMaskData() = default;

    virtual void ClearMask();
    virtual void SetMask(const TCHAR* pszMask);
    virtual void GetEnteredText(CString& out, int nStart, int nEnd, int bTrimRight) const;
    virtual int SetInputText(const TCHAR* pszText, int nStart, int bInsert);
    virtual void GetInputText(CString& out, int nStart, int nEnd) const;
    virtual int SetWholeText(const TCHAR* pszText, int nStart, int bInsert);
    virtual int IsValidChar(int nPos, CString& ch) const;
    virtual int NextInputPos(int nPos) const;
    virtual int PrevInputPos(int nPos) const;
    virtual int GetCaretPos(int nPos) const;
    virtual int InsertChar(int nPos, const CString& ch, int& nNext);
    virtual void DeleteRange(int nEnd, int nStart);
    virtual int IsInputValid() const;
    virtual int IsMaskEmpty() const;
    virtual int GetInputCount() const;
    virtual int MapPosition(int nPos) const { return nPos; }
    virtual int MapPositionBack(int nPos) const { return nPos; }
    virtual void ResetInput();
    virtual int GetMaxLength() const { return m_nMaxLength; }
    virtual void SetMaxLength(int nMax) { m_nMaxLength = nMax; }
    virtual int IsMaskChar(TCHAR ch) const;
    virtual int IsLiteral(int nPos) const;

    // 1 and the new prompt; a text of two or more characters is refused with 0; an empty text
    // sets "_". With bReplace the input positions that show the old prompt get the new one.
    int SetPromptChar(const CString& strPrompt, int bReplace);
    const CString& GetPromptChar() const { return m_strPrompt; }

    CStringArray m_arrMaskChars;
    CByteArray m_arrLiteral;
    CStringArray m_arrInput;
    CString m_strPrompt = u"_";
    int m_bFreeText = 1;
    int m_nMaxLength = 2147483647;

private:
    bool FreeMode() const { return m_bFreeText != 0 && m_arrMaskChars.GetSize() == 0; }
    int Count() const { return static_cast<int>(m_arrMaskChars.GetSize()); }
    bool IsFilled(int nPos) const;
    int LastInputPos() const;
};
