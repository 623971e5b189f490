#include "splashwnd.h"

#include "resource.h"
#include "templateprompts.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>

namespace {

constexpr UINT kSplashNcLButtonDown = 0x00A1;
constexpr UINT kSplashNcRButtonDown = 0x00A4;
constexpr UINT kSplashNcMButtonDown = 0x00A7;

// The window's surface: the picture with its own transparency, nothing else.
class SplashLayerWidget : public QWidget {
public:
    explicit SplashLayerWidget(Qt::WindowFlags f) : QWidget(nullptr, f)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
    }
    void SetLayer(const QImage& image, qreal opacity)
    {
        m_image = image;
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        if (m_image.isNull())
            return;
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity(m_opacity);
        p.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
    qreal m_opacity = 1.0;
};

// The template: a pop-up with a thin border, centred, not visible until shown.
void RegisterSplashTemplate()
{
    static const bool bDone = [] {
        AFX_DIALOG_TEMPLATE t;
        t.rect = CRect(0, 0, 199, 130);
        t.dwStyle = WS_POPUP | WS_BORDER | DS_CENTER;
        AfxRegisterDialogTemplate(CSplashWnd::IDD, t);
        return true;
    }();
    (void)bDone;
}

// The built-in artwork when the program carries no picture of its own: a rounded panel whose
// corners and shadow let the screen show through.
QImage DrawSplashArtwork()
{
    QImage img(420, 260, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shadow;
    shadow.addRoundedRect(QRectF(8, 10, 408, 246), 22, 22);
    p.fillPath(shadow, QColor(0, 0, 0, 70));
    QPainterPath panel;
    panel.addRoundedRect(QRectF(2, 2, 404, 242), 20, 20);
    QLinearGradient g(0, 0, 0, 244);
    g.setColorAt(0, QColor(32, 86, 160));
    g.setColorAt(1, QColor(12, 38, 84));
    p.fillPath(panel, g);
    p.setPen(QColor(255, 255, 255));
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(2, 70, 404, 60), Qt::AlignCenter, QStringLiteral("Corvane Pellarion"));
    f.setPixelSize(15);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRect(2, 140, 404, 30), Qt::AlignCenter, QStringLiteral("Starting ..."));
    return img;
}

}  // namespace

CSplashWnd::CSplashWnd(const CString& strImagePath, int nDisplayTime)
    : m_strImagePath(strImagePath), m_nTimerId(kCloseTimerId),
      m_nDisplayTime(std::clamp(nDisplayTime, kMinDisplayTime, kMaxDisplayTime))
{
    m_nIDTemplate = IDD;
}

CSplashWnd::~CSplashWnd()
{
    if (IsWindow())
        DestroyWindow();
}

BOOL CSplashWnd::Create()
{
    if (QvIsBatchRun())
        return FALSE;
    RegisterSplashTemplate();
    if (!CDialog::Create(IDD, nullptr))
        return FALSE;
    if (QWidget* w = GetWidget()) {
        w->activateWindow();
        w->setFocus();
    }
    return TRUE;
}

QWidget* CSplashWnd::NewWidget(QWidget*, const CREATESTRUCT&)
{
    return new SplashLayerWidget(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

QImage CSplashWnd::LoadPicture() const
{
    QImage img;
    // A file only: an empty picture name leaves the path at the Config folder itself.
    const QString path = QString::fromUtf16(m_strImagePath.GetString(), m_strImagePath.GetLength());
    if (QFileInfo(path).isFile() && !img.load(path))
        qWarning("splash picture %s cannot be read: the built-in one is shown", m_strImagePath.ToUtf8().c_str());
    if (img.isNull()) {
        if (HRSRC h = FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(kPictureResource), u"PNG")) {
            const auto* p = static_cast<const uchar*>(LockResource(LoadResource(AfxGetResourceHandle(), h)));
            img.loadFromData(p, static_cast<int>(SizeofResource(AfxGetResourceHandle(), h)), "PNG");
        }
    }
    if (img.isNull())
        img = DrawSplashArtwork();
    return img;
}

void CSplashWnd::UpdateLayeredWindow()
{
    CRect rc;
    GetWindowRect(&rc);
    MoveWindow(rc.left, rc.top, m_pLayer->width(), m_pLayer->height());
    if (auto* w = dynamic_cast<SplashLayerWidget*>(GetWidget()))
        w->SetLayer(*m_pLayer, m_blend.SourceConstantAlpha / 255.0);
}

BOOL CSplashWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (GetExStyle() & kExLayered)
        ModifyStyleEx(kExLayered, 0);
    else
        ModifyStyleEx(0, kExLayered);

    // The picture drawn at its full size into memory, then put on the window.
    const QImage picture = LoadPicture();
    m_pLayer = std::make_unique<QImage>(picture.size(), QImage::Format_ARGB32_Premultiplied);
    m_pLayer->fill(Qt::transparent);
    {
        QPainter p(m_pLayer.get());
        p.drawImage(0, 0, picture);
    }
    UpdateLayeredWindow();
    SetTimer(m_nTimerId, static_cast<UINT>(m_nDisplayTime));
    return TRUE;
}

BOOL CSplashWnd::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case kSplashNcLButtonDown:
    case kSplashNcRButtonDown:
    case kSplashNcMButtonDown:
        PostMessage(WM_CLOSE);
        return TRUE;
    default:
        return CDialog::PreTranslateMessage(pMsg);
    }
}

void CSplashWnd::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTimerId)
        PostMessage(WM_CLOSE);
    else
        CDialog::OnTimer(nIDEvent);
}

void CSplashWnd::OnCancel()
{
    KillTimer(m_nTimerId);
    CDialog::OnCancel();
}
