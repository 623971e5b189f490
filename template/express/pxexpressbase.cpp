#include "express/pxexpressbase.h"

#include "archive.h"
#include "coll.h"
#include "format/formatsupport.h"
#include "manager/templatetext.h"

IMPLEMENT_SERIAL(CPXExpressBase, CFOBaseProperties, 1)

CPXExpressBase::CPXExpressBase() : CPXExpressBase(nObjectId) {}

CPXExpressBase::CPXExpressBase(int nId) : CFOBaseProperties(nId) {}

CFOBaseProperties* CPXExpressBase::Clone() const { return new CPXExpressBase(m_nObjectId); }

BOOL CPXExpressBase::IsEqual(const CFOBaseProperties* pOther) const
{
    const auto* p = dynamic_cast<const CPXExpressBase*>(pOther);
    return p && p->m_nObjectId == m_nObjectId && p->m_nKind == m_nKind && p->m_strName == m_strName;
}

CString CPXExpressBase::Compute(int) { return CString(); }

CString CPXExpressBase::GetValue(int nRecord)
{
    CString v = Compute(nRecord);
    m_nLastRecord = nRecord;
    if (nRecord != -1) {
        if (m_bMultiLine == 1) {
            // "n:" then CR LF and one formatted line for each of the n lines that follow.
            const int k = v.Find(u':');
            const CString strCount = k < 0 ? CString() : v.Left(k);
            const CString strBody = k < 0 ? v : v.Mid(k + 1);
            const long long n = StringToInteger(strCount);
            CStringArray arPieces;
            const int nPieces = SplitString(strBody, arPieces, CString(u"\r\n"));
            const long long nLines = n < nPieces - 1 ? n : nPieces - 1;  // only the lines that exist
            CString strResult = strCount + u":";
            for (long long i = 1; i <= nLines; ++i) {
                strResult += u"\r\n";
                strResult += m_format.FormatValue(arPieces[static_cast<INT_PTR>(i)]);
            }
            v = strResult;
        } else {
            v = m_format.FormatValue(v);
        }
    }
    m_strLastValue = v;
    return v;
}

void CPXExpressBase::Serialize(CArchive& ar)
{
    CFOBaseProperties::Serialize(ar);
    if (ar.IsStoring()) {
        m_nLayout = nCurrentLayout;
        ar << static_cast<LONG>(m_nExpressVersion) << static_cast<LONG>(m_nLayout) << m_strName
           << static_cast<LONG>(m_nKind) << CString() << CString();
        m_format.Serialize(ar);
        return;
    }
    CString strReserved;
    ar >> m_nExpressVersion >> m_nLayout >> m_strName >> m_nKind >> strReserved >> strReserved;
    if (m_nLayout == 6) {
        // Older records kept three text formats of their own; they are read and dropped.
        CPXTextCutFormat cut;
        CPXTextMaxFormat length;
        CPXTextMaskFormat mask;
        cut.Serialize(ar);
        length.Serialize(ar);
        mask.Serialize(ar);
    } else if (m_nLayout == 5) {
        LONG nDropped = 0;
        ar >> nDropped >> nDropped >> strReserved >> strReserved;
    } else if (m_nLayout > 6) {
        m_format.Serialize(ar);
    }
}
