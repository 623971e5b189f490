/*
 * Computes the text of constants, dates, times, serial numbers and random strings for a record
 * number, and stores, clones and compares their settings. Each Serialize lets the base class go
 * first and then reads fields in exactly the order it writes them, with m_nLayout deciding which
 * fields an older record holds. Clones start in NewLike and then receive the settings of their
 * kind. Dates and times share one Compute, which calls the Shift and FormatMoment of the concrete
 * class. Constants on one thread share an expansion budget, while a random expression keeps its
 * values per record until Reset.
 */
#include "express/pxexpresskinds.h"
#include "pxtemplate_p.h"

#include "archive.h"
#include "datetime.h"
#include "express/pxexpresssources.h"
#include "format/formatsupport.h"
#include "format/nlsformat.h"
#include "manager/extabmodelmanager.h"

#include <algorithm>
#include <climits>

// MFC creates the object from the class name held in the archive, so renaming one of these classes
// would stop stored templates from loading. Differences between stored records are handled by
// testing m_nLayout in Serialize, not by this schema number.
IMPLEMENT_SERIAL(CPXExpressConstant, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressDate, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressTime, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressSerial, CPXExpressBase, 1)
IMPLEMENT_SERIAL(CPXExpressRandom, CPXExpressBase, 1)

namespace {

// A stored width is bounded so that a bad record cannot ask for gigabytes of fill.
constexpr int kMaxSerialWidth = 1 << 16;

// Extraction goes through a LONG because that is the type read from the stream. The target is
// assigned only afterwards, so a read that throws leaves n as it was.
void ReadInt(CArchive& ar, int& n)
{
    LONG v = 0;
    ar >> v;
    n = static_cast<int>(v);
}

// The base's head is copied by a new object; the name travels with a clone as well.
template <class T>
T* NewLike(const CPXExpressBase& src, const CString& strName)
{
    // The caller owns the new object. Apart from id and name it still holds its constructor's
    // values, so each Clone must copy every setting of its own kind.
    T* p = new T;
    p->SetObjectId(src.GetObjectId());
    p->SetName(strName);
    return p;
}

}  // namespace

// ---- Constant

CPXExpressConstant::CPXExpressConstant() { m_nKind = kindConstant; }

void CPXExpressConstant::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strText;
    else
        ar >> m_strText;
}

// The clone keeps the object id, and since IsEqualSettings compares ids, it equals its source
// until one of them is changed.
CFOBaseProperties* CPXExpressConstant::Clone() const
{
    auto* p = NewLike<CPXExpressConstant>(*this, m_strName);
    p->m_strText = m_strText;
    return p;
}

// A null pointer or another kind fails the cast and gives FALSE. The name is not compared, so
// renaming alone does not make two constants differ.
BOOL CPXExpressConstant::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = dynamic_cast<const CPXExpressConstant*>(pOther);
    return p && p->m_nObjectId == m_nObjectId && p->m_strText == m_strText;
}

namespace {

// Constants that name constants: what one computation of a constant may expand in all, counted
// in the characters of the texts. Three constants that each name the other two would ask
// thousands of millions of values; past the budget a constant stays its "[name]" token.
constexpr long long kMaxConstantExpansion = 1 << 16;
// Both counters are shared by the constants computed on one thread, because the nested calls run
// on different objects. Separate threads do not use up each other's budget.
thread_local int t_nConstantDepth = 0;
thread_local long long t_nConstantSpent = 0;

// Counts the nesting level by scope. The destructor also runs when expansion throws; otherwise the
// depth would stay above zero and the next outermost call would not reset the spent count.
struct ConstantDepthGuard {
    ConstantDepthGuard() { ++t_nConstantDepth; }
    ~ConstantDepthGuard() { --t_nConstantDepth; }
    ConstantDepthGuard(const ConstantDepthGuard&) = delete;
    ConstantDepthGuard& operator=(const ConstantDepthGuard&) = delete;
};

}  // namespace

CString CPXExpressConstant::Compute(int nRecord)
{
    if (!m_pOwner)
        return CString();
    // Only the outermost call starts a new budget, and it is never refused itself. With an outer
    // text of 70000 characters that text is still expanded, but each constant reached from it
    // returns its token, as 70001 is already above 65536.
    if (t_nConstantDepth == 0)
        t_nConstantSpent = 0;
    else if (t_nConstantSpent + m_strText.GetLength() + 1 > kMaxConstantExpansion)
        return u"[" + m_strName + u"]";
    // The charge is made before expanding so that nested constants see it. The extra 1 gives even
    // an empty text a cost; a text of 9 characters costs 10.
    t_nConstantSpent += m_strText.GetLength() + 1;
    ConstantDepthGuard guard;
    return m_pOwner->ExpandBracketTokens(nRecord, m_strName, m_strText);
}

// ---- Date and time

CPXExpressDateBase::CPXExpressDateBase(int nKind) { m_nKind = nKind; }

// A new setting has to be added in both branches here, in CopySettingsTo and in IsEqualSettings,
// and its read has to depend on m_nLayout so that older records still load.
void CPXExpressDateBase::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_nOption1);
        WriteInt(ar, m_nOption2);
        WriteInt(ar, m_nOffsetMode);
        WriteInt(ar, m_nOffsetAmount);
        WriteInt(ar, m_nOffsetUnit);
        WriteInt(ar, m_nUpperCase);
        ar << m_strPicture;
        WriteInt(ar, m_nRecordsPerStep);
        WriteInt(ar, m_nStepDirection);
        WriteInt(ar, m_nStepAmount);
        WriteInt(ar, m_nStepUnit);
        return;
    }
    ReadInt(ar, m_nOption1);
    ReadInt(ar, m_nOption2);
    ReadInt(ar, m_nOffsetMode);
    ReadInt(ar, m_nOffsetAmount);
    ReadInt(ar, m_nOffsetUnit);
    ReadInt(ar, m_nUpperCase);
    ar >> m_strPicture;
    // Records below layout 2 end after the picture. Reading on would take bytes that belong to the
    // next item, so the step fields keep the values they had.
    if (m_nLayout >= 2) {
        ReadInt(ar, m_nRecordsPerStep);
        ReadInt(ar, m_nStepDirection);
        ReadInt(ar, m_nStepAmount);
        ReadInt(ar, m_nStepUnit);
    }
}

void CPXExpressDateBase::CopySettingsTo(CPXExpressDateBase* p) const
{
    p->m_nOption1 = m_nOption1;
    p->m_nOption2 = m_nOption2;
    p->m_nOffsetMode = m_nOffsetMode;
    p->m_nOffsetAmount = m_nOffsetAmount;
    p->m_nOffsetUnit = m_nOffsetUnit;
    p->m_nUpperCase = m_nUpperCase;
    p->m_strPicture = m_strPicture;
    p->m_nRecordsPerStep = m_nRecordsPerStep;
    p->m_nStepDirection = m_nStepDirection;
    p->m_nStepAmount = m_nStepAmount;
    p->m_nStepUnit = m_nStepUnit;
}

BOOL CPXExpressDateBase::IsEqualSettings(const CPXExpressBase* pOther) const
{
    // The cast accepts dates and times alike, so the comparison of m_nKind is what keeps a date
    // from equalling a time.
    const auto* p = dynamic_cast<const CPXExpressDateBase*>(pOther);
    return p && p->m_nObjectId == m_nObjectId && p->m_nKind == m_nKind && p->m_nOption1 == m_nOption1 &&
           p->m_nOption2 == m_nOption2 && p->m_nOffsetMode == m_nOffsetMode &&
           p->m_nOffsetAmount == m_nOffsetAmount && p->m_nOffsetUnit == m_nOffsetUnit &&
           p->m_nUpperCase == m_nUpperCase && p->m_strPicture == m_strPicture &&
           p->m_nRecordsPerStep == m_nRecordsPerStep && p->m_nStepDirection == m_nStepDirection &&
           p->m_nStepAmount == m_nStepAmount && p->m_nStepUnit == m_nStepUnit;
}

// Takes the current moment, moves it by the record-dependent step, then by the fixed offset, and
// formats it. The first failure skips the remaining steps and gives an empty text.
CString CPXExpressDateBase::Compute(int nRecord)
{
    COleDateTime dt = PXExpressNow();
    bool bValid = dt.GetStatus() == COleDateTime::valid;

    // Whole groups of records move together: with 3 records per step and an amount of 2, record 7
    // gives 7 / 3 = 2 steps, so 4 units. With a negative amount or a group size below 1 the record
    // number itself is the count. Widening before the multiplication keeps the product from
    // overflowing an int.
    long long n = nRecord;
    if (m_nStepAmount >= 0 && m_nRecordsPerStep >= 1)
        n = static_cast<long long>(nRecord / m_nRecordsPerStep) * m_nStepAmount;
    if (bValid && m_nStepDirection == stepAdd)
        bValid = Shift(dt, m_nStepUnit, n);
    else if (bValid && m_nStepDirection == stepSubtract)
        bValid = Shift(dt, m_nStepUnit, -n);

    // The offset comes after the step, and with months the order can matter. The amount is widened
    // before it is negated because the smallest int has no positive counterpart.
    if (bValid && m_nOffsetMode == offsetAdd)
        bValid = Shift(dt, m_nOffsetUnit, m_nOffsetAmount);
    else if (bValid && m_nOffsetMode == offsetSubtract)
        bValid = Shift(dt, m_nOffsetUnit, -static_cast<long long>(m_nOffsetAmount));

    CString str;
    if (!bValid || dt.GetStatus() != COleDateTime::valid || !FormatMoment(dt, str))
        return CString();
    if (m_nUpperCase != 0)
        str.MakeUpper();
    return str;
}

bool AddMonthsKeepDay(COleDateTime& dt, long long k)
{
    // Count months from year 0 so that December minus 12 months stays in December of the year before.
    if (k > 120000 || k < -120000)
        return false;
    // January 2024 with k = -1 gives 2024 * 12 + 0 - 1 = 24287, which splits into year 2023 and
    // month 12.
    const long long total = static_cast<long long>(dt.GetYear()) * 12 + (dt.GetMonth() - 1) + k;
    // Division in C++ rounds towards zero, so negative totals are rounded down by hand to keep the
    // month within 1 to 12. The range test below then refuses such years.
    const long long y2 = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const long long m2 = total - y2 * 12 + 1;
    if (y2 < 100 || y2 > 9999)
        return false;
    return dt.SetDateTime(static_cast<int>(y2), static_cast<int>(m2), dt.GetDay(), dt.GetHour(), dt.GetMinute(),
                          dt.GetSecond()) == 0;
}

CPXExpressDate::CPXExpressDate() : CPXExpressDateBase(kindDate) { m_strPicture = u"yyyy-MM-dd"; }

CFOBaseProperties* CPXExpressDate::Clone() const
{
    auto* p = NewLike<CPXExpressDate>(*this, m_strName);
    CopySettingsTo(p);
    return p;
}

// Units are 0 for days, 1 for months and 2 for years; any other unit leaves the date alone and
// counts as success. On false the caller discards dt, which may already have been changed.
bool CPXExpressDate::Shift(COleDateTime& dt, int nUnit, long long n) const
{
    switch (nUnit) {
    case 0:
        // The bound makes the cast to LONG lossless, and the year test after the addition keeps
        // the result within the range COleDateTime supports.
        if (n > 3650000 || n < -3650000)
            return false;
        dt += COleDateTimeSpan(static_cast<LONG>(n), 0, 0, 0);
        return dt.GetStatus() == COleDateTime::valid && dt.GetYear() >= 100 && dt.GetYear() <= 9999;
    case 1:
        return AddMonthsKeepDay(dt, n);
    case 2: {
        const long long y = dt.GetYear() + n;
        if (y < 100 || y > 9999)
            return false;
        return dt.SetDate(static_cast<int>(y), dt.GetMonth(), dt.GetDay()) == 0;
    }
    default:
        return true;
    }
}

bool CPXExpressDate::FormatMoment(const COleDateTime& dt, CString& out) const
{
    return NlsFormatDate(GetDefaultLocale(), m_strPicture, dt, out);
}

CPXExpressTime::CPXExpressTime() : CPXExpressDateBase(kindTime) { m_strPicture = u"HH:mm:ss"; }

CFOBaseProperties* CPXExpressTime::Clone() const
{
    auto* p = NewLike<CPXExpressTime>(*this, m_strName);
    CopySettingsTo(p);
    return p;
}

// The same unit numbers mean seconds, minutes and hours here. The shift can cross midnight and so
// change the date part of dt.
bool CPXExpressTime::Shift(COleDateTime& dt, int nUnit, long long n) const
{
    long long nUnitSeconds = 0;
    switch (nUnit) {
    case 0: nUnitSeconds = 1; break;
    case 1: nUnitSeconds = 60; break;
    case 2: nUnitSeconds = 3600; break;
    default: return true;
    }
    // Beyond what the calendar holds before the product could overflow.
    constexpr long long kMaxSeconds = 3650000LL * 86400;
    // Dividing the limit instead of multiplying n makes the test itself free of overflow.
    if (n > kMaxSeconds / nUnitSeconds || n < -kMaxSeconds / nUnitSeconds)
        return false;
    const long long nSeconds = n * nUnitSeconds;
    const long long nDays = nSeconds / 86400;
    if (nDays > 3650000 || nDays < -3650000)
        return false;
    // Splitting off whole days keeps the seconds small enough for an int. 90000 seconds become 1
    // day and 3600 seconds; -90000 become -1 day and -3600 seconds, both parts having the same
    // sign.
    dt += COleDateTimeSpan(static_cast<LONG>(nDays), 0, 0, static_cast<int>(nSeconds % 86400));
    return dt.GetStatus() == COleDateTime::valid && dt.GetYear() >= 100 && dt.GetYear() <= 9999;
}

bool CPXExpressTime::FormatMoment(const COleDateTime& dt, CString& out) const
{
    return NlsFormatTime(GetDefaultLocale(), m_strPicture, dt, out);
}

// ---- Serial

long long ParseLeadingInteger(const CString& str)
{
    // Reads an optional sign and the digits directly after it, and stops at the first other
    // character: "-12ab" gives -12, while "", "abc" and " 5" give 0.
    const int n = str.GetLength();
    int i = 0;
    bool bNegative = false;
    if (i < n && (str[i] == u'-' || str[i] == u'+')) {
        bNegative = str[i] == u'-';
        ++i;
    }
    long long v = 0;
    for (; i < n && str[i] >= u'0' && str[i] <= u'9'; ++i) {
        // Once v reaches this bound further digits are ignored, so the multiplication by 10 cannot
        // overflow.
        if (v < LLONG_MAX / 20)
            v = v * 10 + (str[i] - u'0');
    }
    return bNegative ? -v : v;
}

CPXExpressSerial::CPXExpressSerial() { m_nKind = kindSerial; }

void CPXExpressSerial::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_nOption1);
        ar << m_strStart;
        WriteInt(ar, m_nDirection);
        WriteInt(ar, m_nRepeat);
        WriteInt(ar, m_nStep);
        ar << m_strLimit << m_strRestart;
        WriteInt(ar, m_nWidth);
        WriteInt(ar, m_nFill);
        return;
    }
    ReadInt(ar, m_nOption1);
    ar >> m_strStart;
    ReadInt(ar, m_nDirection);
    // Layouts up to 10 have no repeat count between the direction and the step. Reading one there
    // would shift every later field.
    if (m_nLayout > 10)
        ReadInt(ar, m_nRepeat);
    ReadInt(ar, m_nStep);
    ar >> m_strLimit >> m_strRestart;
    ReadInt(ar, m_nWidth);
    ReadInt(ar, m_nFill);
}

CFOBaseProperties* CPXExpressSerial::Clone() const
{
    auto* p = NewLike<CPXExpressSerial>(*this, m_strName);
    p->m_nOption1 = m_nOption1;
    p->m_strStart = m_strStart;
    p->m_nDirection = m_nDirection;
    p->m_nRepeat = m_nRepeat;
    p->m_nStep = m_nStep;
    p->m_strLimit = m_strLimit;
    p->m_strRestart = m_strRestart;
    p->m_nWidth = m_nWidth;
    p->m_nFill = m_nFill;
    return p;
}

BOOL CPXExpressSerial::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = dynamic_cast<const CPXExpressSerial*>(pOther);
    return p && p->m_nObjectId == m_nObjectId && p->m_nOption1 == m_nOption1 && p->m_strStart == m_strStart &&
           p->m_nDirection == m_nDirection && p->m_nStep == m_nStep && p->m_strLimit == m_strLimit &&
           p->m_strRestart == m_strRestart && p->m_nWidth == m_nWidth && p->m_nFill == m_nFill;
}

CString CPXExpressSerial::Compute(int nRecord)
{
    // Protects the division below from a zero, and stores the corrected count in the object.
    if (m_nRepeat < 1)
        m_nRepeat = 1;
    // Consecutive records share a number. With repeat 3, start 10, step 5 and counting up, record
    // 7 gives q = 2 and the value 20. Any direction other than 1 counts down.
    const long long q = nRecord / m_nRepeat;
    const long long nStart = ParseLeadingInteger(m_strStart);
    const long long nLimit = ParseLeadingInteger(m_strLimit);
    const long long nStep = m_nStep;
    long long v = m_nDirection == 1 ? nStart + q * nStep : nStart - q * nStep;
    // A limit of zero, below zero or blank means no restart. With start 1, step 1, limit 5 and
    // restart 1, q = 5 would give 6 and gives 1 instead; q = 6 gives 2.
    if (nLimit > 0 && v > nLimit) {
        const long long nRestart = ParseLeadingInteger(m_strRestart);
        v = m_nDirection == 1 ? nRestart + (q % nLimit) * nStep : nRestart - (q % nLimit) * nStep;
    }
    CString str;
    // The format expects an int, so the long long has to be brought into that range first.
    str.Format(u"%d", ClampToInt(v));
    if (m_nFill == 0 || m_nFill == 1) {
        // Padding only adds on the left and never cuts: 42 with width 5 and fill 0 becomes
        // "00042", and 12345 with width 3 stays whole. Fill values other than 0 and 1 add nothing.
        const int nPad = std::min(m_nWidth, kMaxSerialWidth) - str.GetLength();
        if (nPad > 0)
            str = CString(m_nFill == 0 ? u'0' : u' ', nPad) + str;
    }
    return str;
}

// ---- Random

CPXExpressRandom::CPXExpressRandom() { m_nKind = kindRandom; }

void CPXExpressRandom::Serialize(CArchive& ar)
{
    CPXExpressBase::Serialize(ar);
    if (ar.IsStoring()) {
        WriteInt(ar, m_nOption1);
        WriteInt(ar, m_nOption2);
        WriteInt(ar, m_nOption3);
        WriteInt(ar, m_nLength);
        WriteInt(ar, m_nOption5);
        WriteInt(ar, m_nUseDigits);
        WriteInt(ar, m_nUseLower);
        WriteInt(ar, m_nUseUpper);
        WriteInt(ar, m_nUseOwn);
        ar << m_strOwnChars;
        return;
    }
    ReadInt(ar, m_nOption1);
    ReadInt(ar, m_nOption2);
    ReadInt(ar, m_nOption3);
    ReadInt(ar, m_nLength);
    ReadInt(ar, m_nOption5);
    // Records before layout 3 carry no character choices, so those settings stay as they were
    // before the read.
    if (m_nLayout >= 3) {
        ReadInt(ar, m_nUseDigits);
        ReadInt(ar, m_nUseLower);
        ReadInt(ar, m_nUseUpper);
        ReadInt(ar, m_nUseOwn);
        ar >> m_strOwnChars;
    }
}

CFOBaseProperties* CPXExpressRandom::Clone() const
{
    auto* p = NewLike<CPXExpressRandom>(*this, m_strName);
    p->m_nOption1 = m_nOption1;
    p->m_nOption2 = m_nOption2;
    p->m_nOption3 = m_nOption3;
    p->m_nLength = m_nLength;
    p->m_nOption5 = m_nOption5;
    p->m_nUseDigits = m_nUseDigits;
    p->m_nUseLower = m_nUseLower;
    p->m_nUseUpper = m_nUseUpper;
    p->m_nUseOwn = m_nUseOwn;
    p->m_strOwnChars = m_strOwnChars;
    return p;
}

BOOL CPXExpressRandom::IsEqualSettings(const CPXExpressBase* pOther) const
{
    const auto* p = dynamic_cast<const CPXExpressRandom*>(pOther);
    return p && p->m_nObjectId == m_nObjectId && p->m_nOption1 == m_nOption1 && p->m_nOption2 == m_nOption2 &&
           p->m_nOption3 == m_nOption3 && p->m_nLength == m_nLength && p->m_nOption5 == m_nOption5 &&
           p->m_nUseDigits == m_nUseDigits && p->m_nUseLower == m_nUseLower && p->m_nUseUpper == m_nUseUpper &&
           p->m_nUseOwn == m_nUseOwn && p->m_strOwnChars == m_strOwnChars;
}

// Forgets the values per record but keeps m_strLastRandom, which new draws are still compared
// with.
void CPXExpressRandom::Reset() { m_cache.clear(); }

CString CPXExpressRandom::Compute(int nRecord)
{
    // A record computed before gets the same text again, so repeated calls for it agree. The hit
    // also becomes the last value, against which the next draw is checked.
    auto it = m_cache.find(nRecord);
    if (it != m_cache.end() && !it->second.IsEmpty()) {
        m_strLastRandom = it->second;
        return m_strLastRandom;
    }
    if (m_nLastRecord != nRecord || m_strLastRandom.IsEmpty()) {
        CString strAlphabet;
        if (m_nUseDigits == 1)
            strAlphabet += u"0123456789";
        if (m_nUseLower == 1)
            strAlphabet += u"abcdefghijklmnopqrstuvwxyz";
        if (m_nUseUpper == 1)
            strAlphabet += u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (m_nUseOwn == 1)
            strAlphabet += m_strOwnChars;
        const int n = strAlphabet.GetLength();
        // Without a chosen character set there is nothing to draw from, and the empty result is
        // not cached, so a later change of the settings takes effect.
        if (n == 0)
            return CString();
        // The length is clamped in the object itself, so the corrected value is also what gets
        // stored and cloned later.
        if (m_nLength < nMinLength)
            m_nLength = nMinLength;
        if (m_nLength > nMaxLength)
            m_nLength = nMaxLength;

        // With a single distinct character there is only one candidate: it is taken even when
        // it equals the last value. Otherwise a bounded number of draws avoids a stuck source.
        bool bOneCandidate = true;
        // Repeated characters count as one here: an alphabet of "aaa" still has a single
        // candidate.
        for (int i = 1; i < n && bOneCandidate; ++i)
            bOneCandidate = strAlphabet[i] == strAlphabet[0];
        CString strCandidate;
        for (int nTry = 0; nTry < 1000; ++nTry) {
            strCandidate.Empty();
            int d = 0;
            for (int i = 0; i < m_nLength; ++i) {
                // One random number supplies several characters, as its digits in base n. With the
                // ten digits as alphabet, 473 yields 3, 7 and 4; d is then 0 and a new number is
                // drawn.
                if (d < 1)
                    d = PXExpressRandom();
                strCandidate += strAlphabet[d % n];
                d /= n;
            }
            // A candidate equal to the previous value is drawn again. If all 1000 tries repeat it,
            // the last one is accepted.
            if (bOneCandidate || strCandidate != m_strLastRandom)
                break;
        }
        m_strLastRandom = strCandidate;
        m_cache[nRecord] = m_strLastRandom;
    }
    return m_strLastRandom;
}
