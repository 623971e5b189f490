#pragma once
// A table cell that names a picture by its file name alone finds it in the program's graphics
// folder, once the program has handed that folder to the kit.
#include "programfolders.h"
#include "coll.h"
#include "dc.h"
#include "table/fotablecell.h"
#include "table/fotableshape.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

inline void ExpectATableCellFindsItsPictureInTheGraphicsFolder()
{
    const std::filesystem::path folder = GetGraphicsFolder().ToUtf8();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "cell-picture.png";
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG"));
    auto* pTable = new CFOPTableShape;
    pTable->AddRef();
    CArray<int, int> widths, heights;
    widths.Add(40);
    heights.Add(20);
    pTable->CreateFromSizes(CPoint(0, 0), widths, heights, CString());
    pTable->GetCell(0, 0)->m_strImageFile = u"cell-picture.png";
    {
        CImageDC dc(60, 40);
        pTable->OnDraw(&dc);
    }
    EXPECT_NE(pTable->GetCell(0, 0)->GetLoadedPicture(), nullptr);
    pTable->Release();
    std::filesystem::remove(file);
}
