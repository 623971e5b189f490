#include "kit/fokitutil.h"

#include "gdiobj.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

CString FOMakeRandomNumberText()
{
    const std::uint32_t a = std::uint32_t(std::rand()), b = std::uint32_t(std::rand()), c = std::uint32_t(std::rand());
    CString s;
    s.Format(u"%d", static_cast<int>(static_cast<std::int32_t>(a * b * c)));
    return s;
}

void FOEmptyString(CString& str) { str = CString(); }

CString FOGetFileExtension(const CString& strFileName)
{
    const int dot = strFileName.ReverseFind(u'.');
    return dot < 0 ? CString() : strFileName.Mid(dot + 1);
}

int FOGetImageTypeFromExt(const CString& ext)
{
    if (ext == u"bmp" || ext == u"dib") return FO_IMAGE_BMP;
    if (ext == u"ico" || ext == u"icon") return FO_IMAGE_ICO;
    if (ext == u"pcx") return FO_IMAGE_PCX;
    if (ext == u"jpg" || ext == u"jpeg") return FO_IMAGE_JPG;
    if (ext == u"png") return FO_IMAGE_PNG;
    if (ext == u"gif") return FO_IMAGE_GIF;
    if (ext == u"tga") return FO_IMAGE_TGA;
    if (ext == u"mng") return FO_IMAGE_MNG;
    if (ext == u"emf") return FO_IMAGE_EMF;
    if (ext == u"wmf") return FO_IMAGE_WMF;
    return FO_IMAGE_OTHER;
}

void FOPumpMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void FODelay(double dMilliseconds)
{
    if (!(dMilliseconds > 0.0))
        return;
    using clock = std::chrono::steady_clock;
    const auto target = clock::now() + std::chrono::duration_cast<clock::duration>(
                                           std::chrono::duration<double, std::milli>(dMilliseconds));
    while (clock::now() < target) {
        FOPumpMessages();
        // Waiting without spinning the processor.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

namespace {

CRect ToRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

CRect NearestWorkArea(const QRect& target)
{
    GdiEnsureApplication();
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* best = QGuiApplication::primaryScreen();
    long long bestScore = -1;
    for (QScreen* s : screens) {
        const QRect g = s->geometry();
        const QRect overlap = g.intersected(target);
        long long score;
        if (!overlap.isEmpty()) {
            score = (1LL << 62) + (long long)overlap.width() * overlap.height();
        } else {
            const long long dx = std::max({0, g.left() - target.right(), target.left() - g.right()});
            const long long dy = std::max({0, g.top() - target.bottom(), target.top() - g.bottom()});
            score = (1LL << 61) - (dx * dx + dy * dy);
        }
        if (score > bestScore)
            bestScore = score, best = s;
    }
    return best ? ToRect(best->availableGeometry()) : CRect(0, 0, 0, 0);
}

}  // namespace

CRect FOGetMonitorRect(const CRect& rcWindow)
{
    CRect r(rcWindow);
    r.NormalizeRect();
    return NearestWorkArea(QRect(r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height())));
}

CRect FOGetMonitorRectAtPoint(int x, int y) { return NearestWorkArea(QRect(x, y, 1, 1)); }
