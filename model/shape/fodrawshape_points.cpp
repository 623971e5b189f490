// The draw shape's point list: single points, whole lists, insertion and removal, and point
// lists loaded from resources and text files.
#include "shape/fodrawshape.h"
#include "shape/fodrawshape_p.h"

#include "coll.h"
#include "exception.h"
#include "file.h"
#include "geometry/foarea.h"
#include "picture/foresource.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Point files are small texts; anything larger is refused before it is read.
constexpr ULONGLONG kMaxPointFileSize = 64u << 20;
// Coordinates a shape can move, scale and bound without leaving the int range.
constexpr int kMaxCoordinate = 0x3FFFFFFF;

// Two coordinates at opposite limits differ by 0x7FFFFFFE, which still fits an int.
bool IsCoordinate(int v) { return v >= -kMaxCoordinate && v <= kMaxCoordinate; }

// A failed open, a short read and a CException all end as false; the buffer may already have been
// resized by then.
bool ReadWholeFile(const CString& strPath, std::string& strBytes)
{
    try {
        CFile file;
        if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
            return false;
        const ULONGLONG nLength = file.GetLength();
        if (nLength > kMaxPointFileSize)
            return false;
        strBytes.resize(static_cast<std::size_t>(nLength));
        if (nLength > 0 && file.Read(strBytes.data(), static_cast<UINT>(nLength)) != nLength)
            return false;
        return true;
    } catch (const CException&) {
        return false;
    }
}

// Takes any char value, including the negative ones that UTF-8 bytes can have, and does not depend
// on the locale as std::isspace does.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading white space, an optional sign and at least one digit; the value saturates at the int
// range. Advances the position past the number only when one was read.
bool ScanInt(const std::string& s, std::size_t& pos, int& nValue)
{
    std::size_t p = pos;
    while (p < s.size() && IsSpace(s[p]))
        ++p;
    bool bNegative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        bNegative = s[p] == '-';
        ++p;
    }
    if (p >= s.size() || !IsDigit(s[p]))
        return false;
    std::int64_t v = 0;
    // The cap is one above INT_MAX so that -2147483648 can still be reached; without a minus sign
    // the clamp below brings it back to 2147483647. Capping at each digit also keeps v * 10 within
    // 64 bits however long the number is.
    for (; p < s.size() && IsDigit(s[p]); ++p)
        v = std::min<std::int64_t>(v * 10 + (s[p] - '0'), std::int64_t(INT_MAX) + 1);
    v = bNegative ? -v : v;
    nValue = static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    pos = p;
    return true;
}

void SkipSpaces(const std::string& s, std::size_t& pos)
{
    while (pos < s.size() && IsSpace(s[pos]))
        ++pos;
}

// The run-time library's text-to-integer conversion: 0 when no number stands at the start.
int TextToInt(const std::string& s, std::size_t pos)
{
    // Reading stops at the first character that is no digit: "12,5" gives 12 from position 0 and 5
    // from position 3.
    int n = 0;
    return ScanInt(s, pos, n) ? n : 0;
}

}  // namespace

// --- Points

void CFODrawShape::SetPointCount(int n)
{
    // A negative count changes nothing. Any other count sets all points in both lists to (0, 0),
    // even when the number stays the same, so callers that want to keep points must copy them
    // first.
    if (n < 0)
        return;
    m_points.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_basePoints.assign(static_cast<std::size_t>(n), POINT{0, 0});
    m_nPointCount = n;
    SetTrackPointCount(n);
}

// Copies m_points, the list in the shape's current position, and not the base points.
void CFODrawShape::GetPoints(FOPPointList& arPoints)
{
    arPoints.SetSize(m_nPointCount);
    for (int i = 0; i < m_nPointCount; ++i)
        arPoints[i] = m_points[static_cast<std::size_t>(i)];
}

// The pointer is null for a shape without points, and a later SetPointCount may leave it dangling.
POINT* CFODrawShape::GetPointArray() { return m_points.empty() ? nullptr : m_points.data(); }

void CFODrawShape::SetPointsFromList(const FOPPointList& arPoints)
{
    const std::vector<POINT> v = ToVector(arPoints);
    const int n = static_cast<int>(v.size());
    SetPoints(v.data(), &n);
}

// A null count empties the shape; a null array with a positive count leaves that many points at
// (0, 0). The array must not be the one GetPointArray returns, because SetPointCount clears that
// before the copy. BakeMatrix comes last since it needs the new points in place.
void CFODrawShape::SetPoints(const POINT* pPoints, const int* pnCount)
{
    const int n = pnCount ? *pnCount : 0;
    SetPointCount(n);
    if (pPoints)
        for (int i = 0; i < m_nPointCount; ++i)
            m_points[static_cast<std::size_t>(i)] = pPoints[i];
    BakeMatrix();
}

CPoint CFODrawShape::GetPoint(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return CPoint(0, 0);
    // Worked out from the base point and the matrix rather than read from m_points. An index out
    // of range gives (0, 0), which a caller cannot tell from a real point there.
    POINT pt = m_basePoints[static_cast<std::size_t>(nIndex)];
    GetOrCreateMatrix()->TransformPoint(pt);
    return CPoint(pt);
}

void CFODrawShape::SetPoint(int nIndex, const CPoint& point)
{
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return;
    // The base list takes the point with the matrix undone, so that GetPoint maps it back to the
    // given place; m_points takes the point as it is.
    POINT base = point;
    GetOrCreateMatrix()->InverseTransformPoint(base);
    m_basePoints[static_cast<std::size_t>(nIndex)] = base;
    m_points[static_cast<std::size_t>(nIndex)] = point;
}

int CFODrawShape::InsertPoint(int nIndex, const CPoint& point)
{
    // An index equal to the count is allowed and appends, which AppendPoint relies on.
    if (nIndex < 0 || nIndex > m_nPointCount)
        return 0;
    // The old bounds must be read before the points change, because the anchors are updated from
    // the old and new rectangles.
    const CRect rcOld = m_areaOutline.GetBoundRect();
    POINT base = point;
    GetOrCreateMatrix()->InverseTransformPoint(base);
    // The insertion is made in a copy, since SetPointCount clears both lists. Once the copy is
    // back, ApplyMatrixToPoints has to run, as m_points holds only zeros until then.
    std::vector<POINT> basePoints = m_basePoints;
    basePoints.insert(basePoints.begin() + nIndex, base);
    SetPointCount(m_nPointCount + 1);
    m_basePoints = basePoints;
    ApplyMatrixToPoints();
    UpdateBounds();
    const CRect rcNew = m_areaOutline.GetBoundRect();
    UpdateCenterAnchor(rcOld, rcNew);
    UpdateTextAnchor(rcOld, rcNew);
    return 1;
}

int CFODrawShape::InsertPointArray(int nIndex, const POINT* pPoints, int nCount)
{
    if (nIndex < 0 || nIndex > m_nPointCount || !pPoints || nCount <= 0)
        return 0;
    // The points are copied before SetPointCount clears the lists, so pPoints may point into this
    // shape's own array.
    std::vector<POINT> added(pPoints, pPoints + nCount);
    for (POINT& pt : added)
        GetOrCreateMatrix()->InverseTransformPoint(pt);
    std::vector<POINT> basePoints = m_basePoints;
    basePoints.insert(basePoints.begin() + nIndex, added.begin(), added.end());
    SetPointCount(static_cast<int>(basePoints.size()));
    m_basePoints = basePoints;
    ApplyMatrixToPoints();
    UpdateBounds();
    return 1;
}

int CFODrawShape::InsertPoints(int nIndex, const FOPPointList& arPoints)
{
    // An empty list arrives as a count of 0, and the result is then 0 with the shape unchanged.
    const std::vector<POINT> v = ToVector(arPoints);
    return InsertPointArray(nIndex, v.data(), static_cast<int>(v.size()));
}

int CFODrawShape::AppendPoint(const CPoint& point) { return InsertPoint(m_nPointCount, point); }

int CFODrawShape::AppendPoints(const FOPPointList& arPoints) { return InsertPoints(m_nPointCount, arPoints); }

int CFODrawShape::AppendPointArray(const POINT* pPoints, int nCount)
{
    return InsertPointArray(m_nPointCount, pPoints, nCount);
}

int CFODrawShape::RemovePoint(int nIndex)
{
    // Here the index must name an existing point, so the count itself is refused. Removing the
    // last remaining point is allowed and leaves an empty list.
    if (nIndex < 0 || nIndex >= m_nPointCount)
        return 0;
    const CRect rcOld = m_areaOutline.GetBoundRect();
    std::vector<POINT> basePoints = m_basePoints;
    basePoints.erase(basePoints.begin() + nIndex);
    SetPointCount(m_nPointCount - 1);
    m_basePoints = basePoints;
    ApplyMatrixToPoints();
    UpdateBounds();
    const CRect rcNew = m_areaOutline.GetBoundRect();
    UpdateCenterAnchor(rcOld, rcNew);
    UpdateTextAnchor(rcOld, rcNew);
    return 1;
}

// Looks for a resource first and, if there is none, takes strName as a file path. The text is
// numbers parted by white space: "2 10 20 30 40" gives (10, 20) and (30, 40), while a comma
// between them makes the load fail.
BOOL CFODrawShape::LoadPointsFromResource(const CString& strName, const CString& strType)
{
    std::string strText;
    const BYTE* pData = nullptr;
    std::size_t nSize = 0;
    if (FOFindResource(strType, strName, pData, nSize))
        strText.assign(reinterpret_cast<const char*>(pData), nSize);
    else if (!ReadWholeFile(strName, strText))
        return FALSE;
    // The text ends at the first zero byte, as a C string would, so padding after it is not
    // parsed.
    const std::size_t nNul = strText.find('\0');
    if (nNul != std::string::npos)
        strText.resize(nNul);

    // The count, then the pairs; a missing number or a coordinate out of range is a broken text
    // and leaves the shape as it was. A negative count reads no pair and keeps the points.
    std::size_t pos = 0;
    int n = 0;
    if (!ScanInt(strText, pos, n))
        return FALSE;
    SkipSpaces(strText, pos);
    std::vector<POINT> points;
    // The list grows pair by pair instead of being sized from the count, so a huge count with few
    // numbers fails at the end of the text without taking the memory.
    for (int i = 0; i < n; ++i) {
        int x = 0, y = 0;
        if (!ScanInt(strText, pos, x))
            return FALSE;
        SkipSpaces(strText, pos);
        if (!ScanInt(strText, pos, y) || !IsCoordinate(x) || !IsCoordinate(y))
            return FALSE;
        SkipSpaces(strText, pos);
        points.push_back(POINT{x, y});
    }
    // The shape is first touched here, after the whole text has been parsed.
    SetPointCount(n);
    for (std::size_t i = 0; i < points.size(); ++i)
        m_points[i] = points[i];
    ResetTrackPoints();
    BakeMatrix();
    UpdateBounds();
    return TRUE;
}

// The first line holds the count and later lines one "x,y" each; lines without a comma are
// skipped. With the lines "3", "10,20", "note" and "30,40" the shape gets (10, 20), (30, 40) and a
// third point at (0, 0).
BOOL CFODrawShape::LoadPointsFromFile(const CString& strPath)
{
    std::string strText;
    if (!ReadWholeFile(strPath, strText))
        return FALSE;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test includes the end position, so an empty text still yields one empty line. Its count
    // reads as 0, and such a file empties the shape.
    while (start <= strText.size()) {
        std::size_t end = strText.find('\n', start);
        if (end == std::string::npos)
            end = strText.size();
        std::string line = strText.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    if (lines.empty())
        return FALSE;
    // Each point takes a line of its own: a count above the file's lines is a broken file,
    // refused before room is made for it. A negative count takes no point and keeps the points.
    const int n = TextToInt(lines.front(), 0);
    if (n > 0 && static_cast<std::size_t>(n) > lines.size())
        return FALSE;
    std::vector<POINT> points;
    for (std::size_t i = 1; i < lines.size() && static_cast<int>(points.size()) < n; ++i) {
        const std::string& line = lines[i];
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            continue;
        // The first number ends at the comma by itself. White space after the comma is skipped,
        // and a side without a number counts as 0.
        const POINT pt{TextToInt(line, 0), TextToInt(line, comma + 1)};
        if (!IsCoordinate(pt.x) || !IsCoordinate(pt.y))
            return FALSE;
        points.push_back(pt);
    }
    // Points the lines did not give stay at (0, 0).
    SetPointCount(n);
    for (std::size_t i = 0; i < points.size(); ++i)
        m_points[i] = points[i];
    ResetTrackPoints();
    BakeMatrix();
    UpdateBounds();
    return TRUE;
}

// A null area is allowed and skips only the outline. Otherwise the area is cleared first, so that
// BuildOutlineArea starts from an empty one, and ApplyMatrixToPoints runs after the outline is
// built.
void CFODrawShape::ApplyTrackPoints(CFOArea* pArea)
{
    ResetTrackPoints();
    if (pArea) {
        pArea->Clear();
        BuildOutlineArea(pArea);
    }
    ApplyMatrixToPoints();
}

