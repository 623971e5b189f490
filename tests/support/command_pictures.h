#pragma once
// The pictures commands show: each command its own drawing at 16 and 32 pixels, never the
// lettered tile the ribbon falls back to, none alike another command's; a disabled button shows
// its picture without colour and its caption in another ink than an enabled one.
#include "ribbon.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

struct CommandPicture {
    std::string name;
    QImage small, large;
};

inline QImage PictureAt(const QIcon& icon, int n)
{
    return icon.pixmap(n, n).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of two images of one size whose colour or cover differs by more than a trace.
inline int DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            n += d > 48;
        }
    return n;
}

// Every command item of the ribbon (its panels, tab row, quick access bar, drop-downs and File
// view) and every folded panel's button, by command id.
inline std::map<UINT, CommandPicture> RibbonPictures(CRibbonBar& ribbon)
{
    std::map<UINT, CommandPicture> pictures;
    for (QAction* a : ribbon.GetCommandItems()) {
        const UINT nID = a->data().toUInt();
        // A gallery's own item holds its state and shows no button.
        if (a->text().isEmpty())
            continue;
        const std::string name = std::to_string(nID) + " " + a->text().toStdString();
        SCOPED_TRACE(name);
        CommandPicture picture{name, PictureAt(a->icon(), 16), PictureAt(a->icon(), 32)};
        EXPECT_FALSE(picture.large.isNull());
        const QIcon tile = CRibbonBar::MakeTileIcon(nID, CString::FromUtf8(a->text().toStdString()));
        EXPECT_TRUE(picture.large != PictureAt(tile, 32)) << "a lettered tile";
        EXPECT_TRUE(picture.small != PictureAt(tile, 16)) << "a lettered tile";
        const auto [it, bAdded] = pictures.emplace(nID, picture);
        if (!bAdded)
            EXPECT_EQ(DifferentPixels(it->second.large, picture.large), 0) << "another picture where " << it->second.name << " stands";
    }
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c)
        for (int p = 0; p < ribbon.GetCategory(c)->GetPanelCount(); ++p) {
            CRibbonPanel* pPanel = ribbon.GetCategory(c)->GetPanel(p);
            SCOPED_TRACE("folded " + pPanel->GetName().ToUtf8());
            const QImage folded = PictureAt(pPanel->GetCollapsedButton()->icon(), 32);
            EXPECT_FALSE(folded.isNull());
            EXPECT_TRUE(folded != PictureAt(CRibbonBar::MakeTileIcon(0, pPanel->GetName()), 32)) << "a lettered tile";
        }
    return pictures;
}

// No two commands look alike at either size: each pair differs in a few pixels at 16 and in
// more at 32.
inline void ExpectNoTwoAlike(const std::map<UINT, CommandPicture>& pictures)
{
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b) {
            if (!a->second.small.isNull() && !b->second.small.isNull())
                EXPECT_GE(DifferentPixels(a->second.small, b->second.small), 6) << a->second.name << " / " << b->second.name;
            EXPECT_GE(DifferentPixels(a->second.large, b->second.large), 20) << a->second.name << " / " << b->second.name;
        }
}

// The largest spread of a pixel's channels in the rows [y0, y1): 0 for greys.
inline int MostColour(const QImage& img, int y0, int y1)
{
    int nMost = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            nMost = std::max(nMost, std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}));
        }
    return nMost;
}

// A large button drawn enabled and disabled: the disabled picture is grey, and its caption
// (the rows below the picture) is drawn, in none of the enabled caption's darkest ink.
inline void ExpectDrawnDisabled(const QImage& enabled, const QImage& disabled)
{
    ASSERT_EQ(enabled.size(), disabled.size());
    const int nCaption = 2 + 32 + 2;
    EXPECT_GT(MostColour(enabled, 0, nCaption), 50) << "the enabled picture has colour";
    EXPECT_LT(MostColour(disabled, 0, nCaption), 30) << "the disabled picture is grey";
    const QRgb ground = enabled.pixel(1, enabled.height() - 2);
    auto darkness = [](QRgb p) { return 3 * 255 - qRed(p) - qGreen(p) - qBlue(p); };
    QRgb ink = ground;
    for (int y = nCaption; y < enabled.height(); ++y)
        for (int x = 0; x < enabled.width(); ++x)
            if (darkness(enabled.pixel(x, y)) > darkness(ink))
                ink = enabled.pixel(x, y);
    ASSERT_NE(ink, ground) << "the enabled caption is drawn";
    int nDrawn = 0, nInEnabledInk = 0;
    for (int y = nCaption; y < disabled.height(); ++y)
        for (int x = 0; x < disabled.width(); ++x) {
            const QRgb p = disabled.pixel(x, y);
            nDrawn += std::abs(qGray(p) - qGray(ground)) > 40;
            nInEnabledInk += std::max({std::abs(qRed(p) - qRed(ink)), std::abs(qGreen(p) - qGreen(ink)),
                                       std::abs(qBlue(p) - qBlue(ink))}) < 24;
        }
    EXPECT_GT(nDrawn, 5) << "the disabled caption is drawn";
    EXPECT_EQ(nInEnabledInk, 0) << "the disabled caption is in the enabled ink";
}
