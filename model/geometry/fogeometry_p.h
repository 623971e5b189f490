#pragma once
// Helpers shared by the polygon files of this folder (not part of their interface).
#include "archive.h"
#include "exception.h"

namespace {

// Bezier control distance of a quarter circle, as a fraction of the radius.
constexpr double kCircle = 0.552284749;

[[noreturn]] inline void ThrowBadCount(CArchive& ar, const char16_t* what)
{
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName, CString(what));
}

}  // namespace
