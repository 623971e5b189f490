#pragma once
// What a program's start-up fills in for the shapes, seen as the user sees it: a shape's
// message box is the program's, a picture fill paints its picture.
#include "bitmap/fobitmap.h"
#include "dc.h"
#include "gdiobj.h"
#include "property/fostdprops.h"
#include "shape/fodrawshape.h"
#include "winapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::vector<std::string>& FilledJointBoxes()
{
    static std::vector<std::string> boxes;
    return boxes;
}

inline void ExpectShapesUseTheProgramsServices()
{
    {
        // A shape's message box goes through the program's message box (which logs in a run
        // without a screen), not answered silently.
        struct Boxes {
            AfxMessageBoxHook pBefore = AfxGetMessageBoxHook();
            Boxes()
            {
                FilledJointBoxes().clear();
                AfxSetMessageBoxHook([](LPCTSTR lpszText, UINT) {
                    FilledJointBoxes().push_back(CString(lpszText).ToUtf8());
                    return IDOK;
                });
            }
            ~Boxes() { AfxSetMessageBoxHook(pBefore); }
        } boxes;
        CFODrawShape shape;
        shape.EditCustomProperties();
        EXPECT_EQ(FilledJointBoxes(), std::vector<std::string>{"Sorry! No custom property."});
    }
    {
        // A picture fill paints the picture, not its background colour.
        CFOBitmap picture;
        ASSERT_TRUE(picture.Create(4, 4, 24));
        for (long y = 0; y < 4; ++y)
            for (long x = 0; x < 4; ++x)
                picture.SetPixelColor(x, y, RGB(10, 200, 30));
        CFOFillProperties fill;
        fill.m_nBrushType = 92;
        fill.m_crBkColor = RGB(250, 0, 0);
        fill.SetPicture(&picture);
        CImageDC dc(8, 8);
        CBrush* pBrush = fill.CreateBrush(&dc);
        ASSERT_NE(pBrush, nullptr);
        CRect r(0, 0, 8, 8);
        dc.FillRect(&r, pBrush);
        delete pBrush;
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(10, 200, 30));
        EXPECT_EQ(dc.GetPixel(6, 6), RGB(10, 200, 30));
    }
}
