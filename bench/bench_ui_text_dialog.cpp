// Text Properties opened to its first paint with 500 installed font families: the dialog made,
// its face list filled, and the whole window drawn once (target: under 150 ms). The families
// are small copies of one face under 500 names (python3-fonttools), seen through a fontconfig
// file of their own.
#include "afxwin.h"
#include "dialogs/fotextpropdlg.h"
#include "support/foglobals.h"
#include "wnd_p.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int kFamilies = 500;

const char* const kMakeFonts = R"(
import sys
from fontTools import subset
from fontTools.ttLib import TTFont
src, out, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
opts = subset.Options()
base = TTFont(src)
sub = subset.Subsetter(opts)
sub.populate(text="AaBbCcXxYyZz 0123456789")
sub.subset(base)
base.save(out + "/base.ttf")
for i in range(n):
    f = TTFont(out + "/base.ttf")
    name = "Bench Family %03d" % i
    for rec in f["name"].names:
        if rec.nameID in (1, 4, 16):
            rec.string = name
        elif rec.nameID == 6:
            rec.string = name.replace(" ", "")
    f.save(out + "/f%03d.ttf" % i)
)";

// The fontconfig file of the families, made once before the application starts.
bool MakeFamilies(QTemporaryDir& dir)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(kMakeFonts),
             QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"), dir.path(),
             QString::number(kFamilies)});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return false;
    QFile::remove(dir.path() + QStringLiteral("/base.ttf"));
    const std::string conf = (dir.path() + QStringLiteral("/fonts.conf")).toStdString();
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir.path().toStdString()
                        << "</dir><cachedir>" << dir.path().toStdString() << "/cache</cachedir></fontconfig>\n";
    return ::setenv("FONTCONFIG_FILE", conf.c_str(), 1) == 0;
}

void BM_TextPropertiesFirstPaint(benchmark::State& state)
{
    static QTemporaryDir s_dir;
    static const bool s_ready = s_dir.isValid() && MakeFamilies(s_dir);
    if (!s_ready) {
        state.SkipWithError("the font families were not made (python3-fonttools)");
        return;
    }
    ui::EnsureApplication();
    static const bool s_init = [] {
        FOInitGlobals(nullptr, 1);
        return true;
    }();
    (void)s_init;
    int nFamilies = 0;
    for (auto _ : state) {
        CFOTextPropDlg dlg;
        dlg.m_strFaceName = u"Bench Family 250";
        dlg.m_fPointSize = dlg.m_fInitPointSize = 12.0f;
        dlg.Create(CFOTextPropDlg::IDD);
        QWidget* w = dlg.GetWidget();
        benchmark::DoNotOptimize(w->grab().toImage().constBits());
        nFamilies = dlg.GetFaceCombo().GetCount();
        dlg.DestroyWindow();
    }
    state.counters["families"] = nFamilies;
}
BENCHMARK(BM_TextPropertiesFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
