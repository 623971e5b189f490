// The choice and rich-text editors at their sizes: a combo list filled with 10,000 items, a
// tabbed list of 10,000 lines sorted by a column, and 10,000 formatted characters going into the
// rich-text editor as RTF and out again.
#include "afxwin.h"
#include "inplace/focomboinplaceedit.h"
#include "inplace/forichedit.h"
#include "inplace/fotabbedcombo.h"
#include "wnd_p.h"

#include <benchmark/benchmark.h>

namespace {

// Returns nCount lines, each ended by CR LF, the last one included. Tabbed lines have three
// columns: the index, a shuffled name and a two-letter code.
CString BenchLines(int nCount, bool bTabbed)
{
    CString strLines;
    for (int i = 0; i < nCount; ++i) {
        CString s;
        if (bTabbed)
            s.Format(u"%d\tname %05d\t%c%c", i, (i * 7919) % nCount, u'a' + i % 26, u'a' + (i / 26) % 26);
        else
            s.Format(u"item %d", i);
        strLines += s;
        strLines += u"\r\n";
    }
    return strLines;
}

void BM_ComboFillsItsList(benchmark::State& state)
{
    ui::EnsureApplication();
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 380, 280), &host, 2236);
    CFOComboInplaceEdit combo(nullptr);
    // The text is built and handed over before the loop, so the timing covers FillList and the
    // count.
    combo.SetItems(BenchLines(static_cast<int>(state.range(0)), false));
    for (auto _ : state) {
        combo.FillList(&list);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComboFillsItsList)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TabbedLinesSortByColumn(benchmark::State& state)
{
    const CString strLines = CString(u"Id\tName\tCode\r\n") + BenchLines(static_cast<int>(state.range(0)), true);
    int nColumn = 0;
    for (auto _ : state) {
        // Alternates 1, 2, 1, 2 from a start of 0, so successive sorts use different columns.
        // strLines is const, so each sort starts from the same unsorted text.
        nColumn = nColumn % 2 + 1;
        benchmark::DoNotOptimize(FOSortLines(strLines, nColumn, TRUE).GetLength());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TabbedLinesSortByColumn)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RichTextToRtfAndBack(benchmark::State& state)
{
    ui::EnsureApplication();
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    CFORichEditControl rich(nullptr);
    rich.Create(&host, 2234, ES_MULTILINE | WS_VISIBLE, nullptr);
    // Runs of 50 characters, bold, italic, underlined or plain in turn.
    CString strIn(u"{\\rtf1 ");
    // Each entry opens an RTF group that the loop closes after 50 letters, so a run's format ends
    // with it and the fourth kind stays plain.
    static const char16_t* const kRuns[] = {u"{\\b ", u"{\\i ", u"{\\ul ", u"{"};
    for (int i = 0; i < kFORichEditMaxChars / 50; ++i) {
        strIn += kRuns[i % 4];
        for (int j = 0; j < 50; ++j)
            strIn += static_cast<TCHAR>(u'a' + (i + j) % 26);
        strIn += u"}";
        // A paragraph ends after every second run, that is after 100 letters. The blank only ends
        // the control word and adds no character.
        if (i % 2)
            strIn += u"\\par ";
    }
    strIn += u"}";
    for (auto _ : state) {
        // One iteration is the full round trip, parsing the prepared RTF and writing it out into a
        // fresh string.
        rich.StreamInRtf(strIn);
        CString strRtf;
        rich.GetRtf(strRtf);
        benchmark::DoNotOptimize(strRtf.GetLength());
    }
}
BENCHMARK(BM_RichTextToRtfAndBack)->Unit(benchmark::kMillisecond);

}  // namespace
