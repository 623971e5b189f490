/*
 * Writes one template settings record straight into an archive, item after item, and adds the
 * groups of items that the given version carries. Nothing in the stream marks an item, so the
 * order and the width of what is written here are the format itself. T and N give literals the
 * string and LONG types the archive stores.
 */
#include "template_fixtures.h"

#include "archive.h"
#include "cstring.h"

namespace {

CString T(const char* utf8) { return CString::FromUtf8(utf8); }
// Makes a literal a LONG, so that the archive's LONG operator stores it whatever type the literal
// had.
LONG N(LONG n) { return n; }

}  // namespace

void WriteTemplateHead(CArchive& ar, float v, bool hugeList)
{
    ar << T("Pellarion") << v;
    ar << T("author") << T("comments") << T("manager") << T("subject") << T("title") << T("guid") << T("blank")
       << T("HASH") << T("textA");
    ar << N(11) << N(1) << N(12);
    if (v > 25.0f)
        ar << N(0) << T("note");
    ar << N(0) << N(13) << N(14);
    ar << N(1) << 1.5 << 2.5;
    ar << N(15);
    if (v > 24.0f)
        ar << 6.5 << 7.5;
    ar << N(0) << N(0) << N(3) << N(0);
    ar << N(16) << N(17) << N(18);
    ar << T("C") << T("D") << T("E") << T("F") << T("company");
    if (v > 5.0f)
        ar << N(1) << N(2) << N(3) << N(4);
    if (hugeList) {
        ar << N(0x7FFFFFFF) << T("only");
        return;
    }
    if (v > 6.0f)
        ar << N(1) << T("l1");
    // The strict and the inclusive tests are not interchangeable: at exactly 12.0 this list is
    // left out, while the OPHASH group below is written.
    if (v > 12.0f)
        ar << N(2) << T("l2a") << T("l2b");
    if (v >= 8.0f)
        ar << N(0);
    if (v >= 9.0f) {
        for (LONG i = 0; i < 6; ++i)
            ar << N(30 + i);
    }
    if (v >= 24.0f)
        ar << N(36) << N(37);
    if (v >= 9.0f)
        ar << N(5) << 8.5 << 9.5 << N(1) << N(0x123456) << 10.5;
    if (v >= 10.0f)
        ar << N(19) << N(500);
    if (v >= 11.0f)
        ar << T("textB");
    if (v >= 12.0f) {
        ar << N(1) << T("OPHASH") << N(0) << N(0) << N(0) << N(0) << N(0);
        for (int i = 0; i < 9; ++i)
            ar << N(0);
    }
    if (v >= 14.0f)
        ar << N(0) << N(0x111111) << N(0x222222);
    if (v >= 17.0f)
        ar << N(300) << N(301) << T("PNG") << T("pat") << T("fold") << N(96) << N(97) << T("GIF") << T("wp")
           << T("wf") << T("wt");
    if (v >= 18.0f)
        ar << N(2) << N(1) << N(1) << N(1) << T("mine") << T("d") << T("p") << T("j") << T("s");
    if (v >= 19.0f)
        ar << N(4);
    if (v >= 21.0f)
        ar << N(1) << N(2) << N(3) << T("JScript") << T("code");
    if (v >= 22.0f)
        ar << N(9) << T("textH");
    if (v >= 23.0f)
        ar << T("textI") << N(1) << T("t1");
}
