#pragma once
// The pictures a program's windows load by resource id: each row names how a window loads it,
// and the check that it resolves to a picture with ink (a drawing, not an empty or blank image).
#include "bitmap/foimageicon.h"
#include "gdiobj.h"
#include "resource.h"
#include "wnd.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <cstddef>

enum class WindowPicture {
    Icon,      // AfxLoadIcon (buttons, tabs, title bars)
    KitIcon,   // an icon resource read into a CFOImageIcon (toolbox items)
    Bitmap,    // CBitmap::LoadBitmap
    Png,       // a "PNG" resource (button strips)
    Cursor,    // AfxLoadCursor of a picture, with its hot spot
    Shaped,    // AfxLoadCursor answered by a system cursor shape
};

struct WindowPictureRow {
    WindowPicture kind;
    UINT nId;
    const char* pszWhere;
    int hotX = 0, hotY = 0;
};

// Pixels that differ from the image's first one, and pixels not fully transparent.
inline int WpInk(const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int nInk = 0;
    const QRgb ground = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            nInk += img.pixel(x, y) != ground && qAlpha(img.pixel(x, y)) != 0;
    return nInk;
}

inline QImage WpResourceImage(LPCTSTR lpType, UINT nId)
{
    HRSRC h = FindResource(nullptr, MAKEINTRESOURCE(nId), lpType);
    if (!h)
        return QImage();
    const auto* p = static_cast<const uchar*>(LockResource(LoadResource(nullptr, h)));
    return QImage::fromData(p, static_cast<int>(SizeofResource(nullptr, h)));
}

// A picture with ink over at least a tenth of it.
inline void ExpectWindowPicture(const WindowPictureRow& row)
{
    SCOPED_TRACE(testing::Message() << row.nId << " (" << row.pszWhere << ")");
    QImage img;
    switch (row.kind) {
    case WindowPicture::Icon: {
        const auto* pIcon = static_cast<const QIcon*>(AfxLoadIcon(row.nId));
        ASSERT_NE(pIcon, nullptr);
        ASSERT_FALSE(pIcon->availableSizes().isEmpty());
        img = pIcon->pixmap(pIcon->availableSizes().first()).toImage();
        // Windows show an icon in a square cell: a wider or taller picture is scaled to fit it.
        EXPECT_EQ(img.width(), img.height());
        break;
    }
    case WindowPicture::KitIcon: {
        CFOImageIcon icon;
        ASSERT_TRUE(icon.LoadIconResource(row.nId, RGB(255, 255, 255)));
        ASSERT_GT(icon.GetWidth(), 0u);
        // Drawn on white: its pixels as an image.
        img = QImage(static_cast<int>(icon.GetWidth()), static_cast<int>(icon.GetHeight()), QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const COLORREF c = icon.GetPixelColor(x, y);
                img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        break;
    }
    case WindowPicture::Bitmap: {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(row.nId));
        ASSERT_NE(bitmap.GetImage(), nullptr);
        img = *bitmap.GetImage();
        break;
    }
    case WindowPicture::Png:
        img = WpResourceImage(u"PNG", row.nId);
        break;
    case WindowPicture::Cursor: {
        HCURSOR hCursor = AfxLoadCursor(row.nId, FALSE);
        ASSERT_NE(hCursor, nullptr);
        EXPECT_EQ(AfxGetCursorShape(hCursor), -1) << "a picture, not a system shape";
        img = WpResourceImage(RT_CURSOR, row.nId);
        EXPECT_EQ(img.text(QStringLiteral("HotSpot")).toStdString(),
                  QStringLiteral("%1,%2").arg(row.hotX).arg(row.hotY).toStdString());
        // The hot spot is where the tool acts: on its drawing, not beside it.
        ASSERT_TRUE(img.valid(row.hotX, row.hotY));
        EXPECT_GT(qAlpha(img.pixel(row.hotX, row.hotY)), 64);
        break;
    }
    case WindowPicture::Shaped: {
        HCURSOR hCursor = AfxLoadCursor(row.nId, FALSE);
        ASSERT_NE(hCursor, nullptr);
        EXPECT_GE(AfxGetCursorShape(hCursor), 0);
        return;
    }
    }
    ASSERT_FALSE(img.isNull());
    EXPECT_GT(WpInk(img), img.width() * img.height() / 10);
}
