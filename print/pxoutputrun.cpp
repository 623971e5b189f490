// The frame of an output run (data mode on, one record group after another, design state
// back), the naming of per-record files and the image encoder catalogue.
#include "pxtabpageview.h"

#include "manager/extabmodelmanager.h"
#include "programfolders.h"
#include "texthelpers.h"

#include <iconv.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>

namespace {

}  // namespace

int PXCurrentRecordOf(CExtTabModelManager& tmpl)
{
    const int nSheet = tmpl.GetCurrentSheetIndex();
    if (nSheet < 0)
        return -1;
    // Multiplied in 64 bits so that a product beyond INT_MAX is noticed instead of overflowing; it
    // then gives the same -1 as design view. A RecordsPerSheet below 1 counts as 1, and sheet 3 at
    // 4 records per sheet starts at record 12.
    const long long n = 1LL * nSheet * std::max(tmpl.GetTemplateProperty().RecordsPerSheet, 1);
    return n > INT_MAX ? -1 : static_cast<int>(n);
}

namespace {

// The count only sets the minimum width: 7 of 120 gives "007", while a number with more digits
// than the count is written in full.
CString PxOutPadded(int nNumber, int nCount)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", std::max(CountDecimalDigits(nCount), 1), nNumber);
    return CString::FromUtf8(text);
}

// Index of the last "." of the file name part (after the last separator); -1 without one.
int PxOutExtensionAt(const CString& strName)
{
    const int nSep = std::max(strName.ReverseFind(u'/'), strName.ReverseFind(u'\\'));
    const int nDot = strName.ReverseFind(u'.');
    // A dot before the last separator belongs to a folder: in "v1.2/photo" nDot is 2 and nSep is
    // 4, so there is no extension. With neither found both are -1 and the result is -1 as well.
    return nDot > nSep ? nDot : -1;
}

}  // namespace

CString PXInsertSerialNumber(const CString& strName, int nNumber, int nCount)
{
    const CString strSerial = u"_" + PxOutPadded(nNumber, nCount);
    const int nDot = PxOutExtensionAt(strName);
    if (nDot < 0)
        return strName + strSerial;
    return strName.Left(nDot) + strSerial + strName.Mid(nDot);
}

BOOL PXIsPlainFileName(const CString& strName)
{
    if (strName.IsEmpty() || strName == u"." || strName == u"..")
        return FALSE;
    return strName.Find(u'/') < 0 && strName.Find(u'\\') < 0 && strName.Find(u'\0') < 0;
}

BOOL PXEncodeHtmlGbk(const CString& strText, std::string& out)
{
    out.clear();
    // One converter per thread (workflow runs write from their worker), closed with it.
    struct Converter {
        // The byte order is named because the char16_t units are handed over as they lie in
        // memory, which fits a little-endian host.
        iconv_t cd = iconv_open("GBK", "UTF-16LE");
        ~Converter()
        {
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
        }
    };
    static thread_local Converter converter;
    const iconv_t cd = converter.cd;
    if (cd == reinterpret_cast<iconv_t>(-1))
        return FALSE;
    // The converter outlives the call, so it is put back into its initial state before new text
    // goes through it.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::u16string s(strText.GetString(), static_cast<std::size_t>(strText.GetLength()));
    std::size_t nPos = 0;
    char buffer[1024];
    while (nPos < s.size()) {
        char* pIn = const_cast<char*>(reinterpret_cast<const char*>(s.data() + nPos));
        std::size_t nIn = (s.size() - nPos) * 2;
        char* pOut = buffer;
        std::size_t nOut = sizeof buffer;
        const std::size_t r = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        out.append(buffer, static_cast<std::size_t>(pOut - buffer));
        // nIn is what iconv left unread, in bytes, two per unit. It is also right after an error,
        // so nPos then stands on the first unit not converted.
        nPos = s.size() - nIn / 2;
        if (r != static_cast<std::size_t>(-1))
            break;
        // The buffer was full, not the text faulty: its content is already in out, and the next
        // round goes on from nPos.
        if (errno == E2BIG)
            continue;
        // A character the code page cannot hold (or a lone surrogate): its reference.
        char32_t c = s[nPos];
        std::size_t nLen = 1;
        if (c >= 0xD800 && c < 0xDC00 && nPos + 1 < s.size() && s[nPos + 1] >= 0xDC00 && s[nPos + 1] < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200
            // = 0x1F600, written as "&#128512;". Both units are then skipped, otherwise the low
            // half would be reported a second time.
            c = 0x10000 + ((c - 0xD800) << 10) + (s[nPos + 1] - 0xDC00);
            nLen = 2;
        }
        char ref[24];
        std::snprintf(ref, sizeof ref, "&#%u;", static_cast<unsigned>(c));
        out += ref;
        nPos += nLen;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return TRUE;
}

CString PXMimeTypeForFormat(const CString& strFormat)
{
    static const char16_t* const kMime[][2] = {{u"BMP", u"image/bmp"},
                                              {u"JPEG", u"image/jpeg"},
                                              {u"GIF", u"image/gif"},
                                              {u"TIFF", u"image/tiff"},
                                              {u"PNG", u"image/png"}};
    for (const auto& row : kMime)
        if (strFormat.CompareNoCase(row[0]) == 0)
            return CString(row[1]);
    return CString();
}

// ---------------------------------------------------------------------------------------
// The run

BOOL CPXTabPageView::BeginDataOutput()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return FALSE;
    // Asked first, so that a refusal returns before the inplace edit is ended and the selection
    // cleared.
    if (!ConfirmBoundFields(*pTemplate))
        return FALSE;
    EndInplaceEdit();
    ClearSelection(FALSE, FALSE, FALSE);
    // The run writes the selection as it stands: nothing selected, nothing written.
    if (!pTemplate->PrepareRecordSelection(1))
        return FALSE;
    pTemplate->ValidatePageLayout();
    VariablePageMode = pTemplate->m_bVariablePages ? 1 : 0;
    if (pTemplate->m_bChangingShapes || pTemplate->m_bConditionShift)
        pTemplate->SaveShapeStates();
    if (pTemplate->m_bVariablePages)
        pTemplate->SavePageStates();
    // Besides the template's record count, this sets the width of the serial numbers in
    // MakeRecordFileName.
    m_nOutputCount = pTemplate->CountSelectedRecords();
    pTemplate->m_nRecordCount = m_nOutputCount;
    // PrepareOutputRecord keeps the first failure it meets, so texts left from an earlier run have
    // to go before the first record.
    m_strOutputFailure.Empty();
    pTemplate->ClearPageConditionFailure();
    // The old counter is destroyed before the new one is built; a plain assignment would construct
    // the new one first and have both alive for a moment.
    m_pOutputStops.reset();
    m_pOutputStops = std::make_unique<CScriptStopCounter>();
    return TRUE;
}

// Called for each sheet between BeginDataOutput and EndDataOutput. FALSE means that the sheet must
// not be written; when a script stop or a page condition is the cause, m_strOutputFailure holds
// the first reason of the run.
BOOL CPXTabPageView::PrepareOutputRecord(int nRecordIndex)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    if (!pTemplate)
        return FALSE;
    // The counter of the thread that writes the records (a run on a worker has its own).
    if (const CScriptStopCounter* pStops = CScriptStopCounter::Current(); pStops && pStops->IsExceeded()) {
        if (m_strOutputFailure.IsEmpty())
            m_strOutputFailure = pStops->GetFailure();
        return FALSE;
    }
    if (pTemplate->m_bVariablePages)
        pTemplate->ResetFilledPages(0);
    if (pTemplate->m_bFilled)
        pTemplate->ResetFilledShapes(0);
    // Despite its name the index counts sheets, not records: with 4 records per sheet, sheet 2
    // starts at record 8 and m_nRecordNumber becomes 9. The resets above run while the previous
    // sheet is still current.
    pTemplate->SetCurrentSheet(nRecordIndex);
    // A page whose condition cannot be decided is not written as if it held.
    if (!pTemplate->GetPageConditionFailure().IsEmpty()) {
        if (m_strOutputFailure.IsEmpty())
            m_strOutputFailure = pTemplate->GetPageConditionFailure();
        return FALSE;
    }
    // What the record counters of the pages show.
    pTemplate->m_nRecordNumber = PXCurrentRecordOf(*pTemplate) + 1;
    if (pTemplate->m_bChangingShapes)
        pTemplate->ResetPageRecordState();
    return TRUE;
}

// Ends what BeginDataOutput started. The stop counter is released even without a template, and the
// result is 1 in either case.
int CPXTabPageView::EndDataOutput()
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    m_pOutputStops.reset();
    if (!pTemplate)
        return 1;
    pTemplate->RefreshPdfShapes();
    if (pTemplate->m_bVariablePages)
        pTemplate->ResetFilledPages(1);
    if (pTemplate->m_bFilled)
        pTemplate->ResetFilledShapes(1);
    // The pages show the design again.
    pTemplate->SetCurrentSheet(-1);
    return 1;
}

// The bracket tokens are filled from the template's current sheet, not from the index passed in,
// so PrepareOutputRecord has to come first. A pattern that expansion leaves unchanged gets the
// serial number, as it would otherwise name the same file for every record.
CString CPXTabPageView::MakeRecordFileName(const CString& strPattern, int /*nRecordIndex*/, int nNumber, BOOL bHtml)
{
    CExtTabModelManager* pTemplate = GetTemplateModel();
    // Outside a run no count has been stored yet, and the padding needs one.
    if (pTemplate && m_nOutputCount <= 0)
        m_nOutputCount = pTemplate->CountSelectedRecords();
    const int nCount = m_nOutputCount;
    const CString strExpanded =
        pTemplate ? pTemplate->ExpandBracketTokens(PXCurrentRecordOf(*pTemplate), CString(), strPattern) : strPattern;
    CString strName;
    const int nDot = PxOutExtensionAt(strExpanded);
    const CString strTitle = nDot < 0 ? strExpanded : strExpanded.Left(nDot);
    // Tested on the expanded name, so tokens with empty values end up here too: ".htm" has an
    // empty title and becomes "Page_007.htm" for number 7 of 120.
    if (bHtml && strTitle.IsEmpty())
        strName = u"Page_" + PxOutPadded(nNumber, nCount) + u".htm";
    else if (strExpanded == strPattern)
        strName = PXInsertSerialNumber(strPattern, nNumber, nCount);
    else
        strName = strExpanded;
    return MakeSafeFileName(strName);
}

// ---------------------------------------------------------------------------------------
// The image encoders

void CPXTabPageView::LoadImageEncoders()
{
    // The catalogue is read on first use and then kept; an empty result is not remembered, so the
    // next call reads it again.
    if (!m_encoders.empty())
        return;
    FOGetImageEncoders(m_encoders);
    ++m_nEncoderLoads;
}

FOCodecClsid CPXTabPageView::GetEncoderClsid(const CString& strFormat)
{
    LoadImageEncoders();
    return FOFindEncoderClsid(m_encoders, strFormat);
}

// An unknown format gives a bare ".", not an empty string, which callers have to expect when they
// append the result to a name.
CString CPXTabPageView::GetEncoderExtension(const CString& strFormat)
{
    LoadImageEncoders();
    for (const auto& p : m_encoders)
        if (p && p->GetFormatName().CompareNoCase(strFormat.GetString()) == 0)
            return u"." + p->GetDefaultExtension();
    return CString(u".");
}

BOOL CPXTabPageView::IsTiffFormat(const CString& strFormat) { return strFormat.CompareNoCase(u"TIFF") == 0; }

// Goes from the class id to the encoder's format name and from there through the table of
// PXMimeTypeForFormat, so an encoder whose format is not in that table gives an empty string.
CString CPXTabPageView::GetEncoderMimeType(const FOCodecClsid& clsid)
{
    LoadImageEncoders();
    if (clsid.IsNull())
        return CString();
    for (const auto& p : m_encoders)
        if (p && p->GetClsid() == clsid)
            return PXMimeTypeForFormat(p->GetFormatName());
    return CString();
}
