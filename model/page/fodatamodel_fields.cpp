#include "page/fodatamodel.h"

#include "datetime.h"
#include "gdiobj.h"
#include "property/fogdiobjects.h"

namespace {

constexpr UINT IDS_FO_FIELD_PAGE = 28090;
constexpr UINT IDS_FO_FIELD_FILE = 28091;
constexpr UINT IDS_FO_FIELD_FILE_EXT = 28092;
constexpr UINT IDS_FO_FIELD_FILE_AND_EXT = 28093;
constexpr UINT IDS_FO_FIELD_TOTAL = 28185;

CString FormatUnsigned(const char16_t* pszFormat, int nValue)
{
    CString str;
    str.Format(pszFormat, static_cast<unsigned>(nValue));
    return str;
}

}  // namespace

CString FOLoadStringOr(UINT nID, const char16_t* pszDefault)
{
    CString str;
    if (!AfxLookupStringResource(nID, str))
        str = pszDefault;
    return str;
}

CString CFODataModel::ExpandPageFields(const CString& strText)
{
    CString strResult;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength; ++i) {
        const TCHAR ch = strText[i];
        if (ch != u'&') {
            strResult += ch;
            continue;
        }
        if (++i >= nLength)
            break;
        switch (strText[i]) {
        case u'&': strResult += u'&'; break;
        case u'p': strResult += FormatPageNumber(); break;
        case u'n': strResult += FormatPageName(); break;
        case u'P': strResult += FormatTotalPages(); break;
        case u't': strResult += FormatTime(); break;
        case u'd': strResult += FormatShortDate(); break;
        case u'D': strResult += FormatLongDate(); break;
        case u'f': strResult += FormatFileName(); break;
        case u'e': strResult += FormatFileExt(); break;
        default: strResult += strText[i]; break;
        }
    }
    return strResult;
}

CString CFODataModel::FormatPageNumber() { return FormatUnsigned(u"%u", m_nPageIndex); }

CString CFODataModel::FormatPageName()
{
    return FOLoadStringOr(IDS_FO_FIELD_PAGE, u"Page") + FormatUnsigned(u" %u", m_nPageIndex);
}

CString CFODataModel::FormatTotalPages()
{
    return FOLoadStringOr(IDS_FO_FIELD_TOTAL, u"Total") + FormatUnsigned(u" %u", m_nTotalPages);
}

CString CFODataModel::FormatTime()
{
    const COleDateTime now = GetFieldClock();
    CString str;
    str.Format(u"%u:%u:%u", static_cast<unsigned>(now.GetHour()), static_cast<unsigned>(now.GetMinute()),
               static_cast<unsigned>(now.GetSecond()));
    return str;
}

CString CFODataModel::FormatShortDate()
{
    const COleDateTime now = GetFieldClock();
    CString str;
    str.Format(u"%u/%u/%u", static_cast<unsigned>(now.GetYear()), static_cast<unsigned>(now.GetMonth()),
               static_cast<unsigned>(now.GetDay()));
    return str;
}

CString CFODataModel::FormatLongDate() { return FormatShortDate(); }

CString CFODataModel::FormatFileName() { return FOLoadStringOr(IDS_FO_FIELD_FILE, u"File"); }

CString CFODataModel::FormatFileExt() { return FOLoadStringOr(IDS_FO_FIELD_FILE_EXT, u"File Extension"); }

CString CFODataModel::FormatFieldText() { return FOLoadStringOr(IDS_FO_FIELD_FILE_AND_EXT, u"File and Ext"); }

COleDateTime CFODataModel::GetFieldClock() const { return COleDateTime::GetCurrentTime(); }

// ---- The page text font

void CFODataModel::SetLabelFontFace(LPCTSTR lpszFace)
{
    if (lpszFace == nullptr)
        return;
    DeleteLabelFont();
    m_strLabelFontFace = lpszFace;
}

void CFODataModel::SetLabelFontPointSize(float fPointSize, CDC* pDC)
{
    if (!(fPointSize >= 1.0f && fPointSize <= 1638.0f))
        return;
    DeleteLabelFont();
    m_fLabelFontPointSize = fPointSize;
    m_nLabelFontHeight = FOPointSizeToHeight(fPointSize, pDC, TRUE);
}

void CFODataModel::SetLabelFontHeight(int nHeight, CDC* pDC)
{
    DeleteLabelFont();
    m_nLabelFontHeight = nHeight;
    m_fLabelFontPointSize = FOHeightToPointSize(nHeight, pDC, TRUE);
}

void CFODataModel::SetLabelFontColor(COLORREF crColor)
{
    DeleteLabelFont();
    m_crLabelFont = crColor;
}

void CFODataModel::SetLabelFontWeight(int nWeight)
{
    if (nWeight < 0 || nWeight > 1000)
        return;
    DeleteLabelFont();
    m_nLabelFontWeight = nWeight;
}

CFont* CFODataModel::CreateLabelFont(CDC* pDC)
{
    LOGFONT lf;
    FOFillLogFont(lf, m_strLabelFontFace, FALSE, m_nLabelFontHeight, m_fLabelFontPointSize, m_nLabelFontWeight,
                  m_bLabelFontItalic, m_bLabelFontUnderline, m_bLabelFontStrikeOut, pDC);
    auto* pFont = new CFont;
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

CFont* CFODataModel::GetLabelFont(CDC* pDC)
{
    if (m_pLabelFont == nullptr)
        m_pLabelFont = CreateLabelFont(pDC);
    return m_pLabelFont;
}

void CFODataModel::DeleteLabelFont()
{
    delete m_pLabelFont;
    m_pLabelFont = nullptr;
}
