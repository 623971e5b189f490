// Typing into the in-place editor: one keystroke in an editor holding 10,000 characters, and
// one completion step (a typed character lists the matches) over 100,000 candidates. Each
// should stay well under a frame (16 ms).
#include "afxwin.h"
#include "controls/foautocomplete.h"
#include "inplace/foinplaceedit.h"
#include "wnd_p.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

namespace {

void BenchKey(QWidget* w, int nKey, const QString& strText)
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, strText);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, strText);
    QCoreApplication::sendEvent(w, &release);
}

void BM_InplaceKeystrokeInLongText(benchmark::State& state)
{
    ui::EnsureApplication();
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    CFOInplaceEdit edit(nullptr);
    edit.Create(&host, WS_CHILD | WS_VISIBLE | ES_MULTILINE | 0x1000, CRect(0, 0, 580, 380), 2237);
    static_cast<CEdit*>(edit.GetWindow())->LimitText(0);
    CString strText;
    for (int i = 0; i < 10000; ++i)
        strText += static_cast<TCHAR>(u'a' + i % 26);
    edit.SetEditText(strText);
    QWidget* w = edit.GetWindow()->GetWidget();
    int n = 0;
    for (auto _ : state) {
        // Type at the middle, then take it back, so the text stays 10,000 long.
        edit.SetSel(5000, 5000);
        const bool bX = (n++ % 2) != 0;
        BenchKey(w, bX ? Qt::Key_X : Qt::Key_Y, bX ? QStringLiteral("x") : QStringLiteral("y"));
        BenchKey(w, Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InplaceKeystrokeInLongText)->Unit(benchmark::kMillisecond);

void BM_CompletionStep(benchmark::State& state)
{
    ui::EnsureApplication();
    CWnd host;
    host.CreateEx(0, nullptr, u"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    CEdit edit;
    edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 40), &host, 77);
    CFOPathAutoEdit complete;
    complete.AttachAutoComplete(&edit);
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        CString s;
        s.Format(u"%c%c candidate %d", u'a' + i % 26, u'a' + (i / 26) % 26, i);
        complete.AddCandidate(s);
    }
    int n = 0;
    for (auto _ : state) {
        // A new prefix each step: "k" lists about 1/26 of the candidates, "kq" about 1/676.
        edit.SetWindowText((n++ % 2) ? CString(u"k") : CString(u"kq"));
        benchmark::DoNotOptimize(complete.GetList().GetMatchCount());
    }
    complete.GetList().HideList();
}
BENCHMARK(BM_CompletionStep)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
