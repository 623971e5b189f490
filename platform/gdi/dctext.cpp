// Fonts, text output and measuring.
#include "gdi_p.h"
#include "pspaintengine.h"

#include <QGlyphRun>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace gdi;

namespace {

// Decides which characters Layout stands upright in a vertical face. U+4E00 falls in the 0x2E80 to
// 0xA4CF range and counts as wide; Latin letters do not, and everything from 0x20000 up does.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

// Tried in this order after the mapped family, when that one has no glyph for a character.
// MakeFont leaves out an entry equal to the family itself.
const char* const kFallbacks[] = {"WenQuanYi Zen Hei", "DejaVu Sans"};

}  // namespace

namespace {

// The cache key for realised fonts. Whatever MakeFont's result depends on must be compared here,
// or a font made for other settings would be reused. The scales may be compared exactly because
// they are stored as they were passed in, not recomputed. The LOGFONT is compared bytewise, so a
// difference in any byte merely leads to another font being made.
bool SameRealFont(const RealFont& f, const LOGFONT& lf, double scale, double scaleX, int dpiY, bool mono)
{
    return f.valid && f.scale == scale && f.scaleX == scaleX && f.dpiY == dpiY && f.mono == mono &&
           std::memcmp(&f.lf, &lf, sizeof(LOGFONT)) == 0;
}

// Fonts realised lately on this thread: measuring DCs come and go, their fonts stay the same.
struct RecentFonts {
    static constexpr int kSize = 8;
    RealFont fonts[kSize];
    // The slot to overwrite next. Slots are replaced in turn, whether or not they were used
    // lately, so the ninth new font takes the place of the first.
    int next = 0;
};

// One ring per thread, so lookups and replacements need no lock.
RecentFonts& ThreadRecentFonts()
{
    thread_local RecentFonts recent;
    return recent;
}

}  // namespace

// Looks for the font in three places: the one this DC used last, the thread's ring, and finally
// MakeFont. The result is a reference to the member rf, so a later call after a font, map or mono
// change overwrites what an earlier caller still holds.
const RealFont& DCImpl::Font()
{
    const LOGFONT& lf = s.font->lf;
    const double scale = s.map.ScaleY(), scaleX = s.map.ScaleX();
    const bool mono = IsMono();
    if (SameRealFont(rf, lf, scale, scaleX, dpiY, mono))
        return rf;
    RecentFonts& recent = ThreadRecentFonts();
    for (const RealFont& f : recent.fonts)
        if (SameRealFont(f, lf, scale, scaleX, dpiY, mono)) {
            // Copied rather than referred to, because the slot in the ring may be overwritten by
            // another DC while this one still uses its font.
            rf = f;
            return rf;
        }
    RealFont& made = recent.fonts[recent.next];
    recent.next = (recent.next + 1) % RecentFonts::kSize;
    made = MakeFont(lf, scale, scaleX, mono);
    rf = made;
    return rf;
}

// Builds the font in device pixels: the logical height gives the em size, the first raw face gives
// the metrics, and a requested width becomes a horizontal stretch. The fields set first are the
// ones SameRealFont compares, so a new input has to be stored here and compared there.
RealFont DCImpl::MakeFont(const LOGFONT& lf, double scale, double scaleX, bool mono) const
{
    // Qt needs its application object before fonts can be used, so this comes ahead of the first
    // QFont.
    GdiEnsureApplication();
    RealFont rf;
    rf.valid = true;
    rf.lf = lf;
    rf.scale = scale;
    rf.scaleX = scaleX;
    rf.dpiY = dpiY;
    rf.mono = mono;
    // A face name starting with @ asks for the vertical variant, in which wide characters are
    // turned against the line.
    rf.vertical = lf.lfFaceName[0] == u'@';
    rf.escapement = lf.lfEscapement;

    const QString family = ToQ(GdiMapFaceName(lf.lfFaceName));
    QFont q(family);
    q.setKerning(false);
    // A weight of 0 means no preference and becomes 400; the rest is held to the 1 to 1000 range
    // that QFont accepts.
    q.setWeight(QFont::Weight(std::clamp(lf.lfWeight == 0 ? 400 : int(lf.lfWeight), 1, 1000)));
    q.setItalic(lf.lfItalic != 0);
    q.setUnderline(lf.lfUnderline != 0);
    q.setStrikeOut(lf.lfStrikeOut != 0);
    const bool aa = !rf.mono && lf.lfQuality != NONANTIALIASED_QUALITY;
    // Merging is off because Layout chooses the fallback face itself, from rf.raw.
    q.setStyleStrategy(QFont::StyleStrategy((aa ? QFont::PreferAntialias : QFont::NoAntialias) | QFont::NoFontMerging));

    // The magnitude is capped before conversion to keep large requests within bounds. The sign is
    // not a direction but selects the meaning below: negative is the em height, positive the cell
    // height, zero the default size.
    const int h = s.map.LenYtoD(std::min(std::abs(int(lf.lfHeight)), 1 << 20));
    int em;
    if (lf.lfHeight < 0) {
        em = h;
    } else if (lf.lfHeight > 0) {
        // A cell height has to be turned into an em size, so the face is measured at 1000 pixels,
        // where rounding hardly matters. With h = 40 and a measured cell of 1250, em is 40 * 1000
        // / 1250 = 32.
        QFont probe(q);
        probe.setPixelSize(1000);
        const QRawFont pr = QRawFont::fromFont(probe);
        const qreal cell = pr.isValid() ? pr.ascent() + pr.descent() : 1000;
        em = qRound(h * 1000.0 / std::max<qreal>(cell, 1));
    } else {
        // Twelve points at the device's resolution: 16 pixels at 96 dpi. This is why dpiY belongs
        // to the cache key.
        em = MulDiv(12, dpiY, 72);
    }
    // QFont takes only pixel sizes above zero, and a small height under a small scale can come out
    // as 0.
    em = std::clamp(em, 1, 1 << 15);
    q.setPixelSize(em);
    rf.qfont = q;
    rf.em = em;
    // The first entry is present even when the face is not valid, so raw.front() and index 0 can
    // be used without a size check; validity still has to be tested.
    rf.raw.push_back(QRawFont::fromFont(q));
    for (const char* fb : kFallbacks) {
        if (family == QLatin1String(fb))
            continue;
        QFont f2(q);
        f2.setFamily(QString::fromLatin1(fb));
        rf.raw.push_back(QRawFont::fromFont(f2));
    }
    const QRawFont& r0 = rf.raw.front();
    // Cell height rounded, ascent rounded up, as the interface reports them.
    const int cell = r0.isValid() ? qRound(r0.ascent() + r0.descent()) : em;
    // The small subtraction keeps an ascent a hair above a whole number from gaining a pixel. With
    // ascent 14.2 and descent 3.9 the cell is 18, the ascent 15 and the descent the remaining 3.
    // Capping at the cell keeps the descent from going negative.
    rf.ascent = r0.isValid() ? std::min(cell, int(std::ceil(r0.ascent() - 1e-6))) : em;
    rf.descent = std::max(0, cell - rf.ascent);
    rf.externalLeading = r0.isValid() ? std::max(0, qRound(r0.leading())) : 0;
    rf.internalLeading = std::max(0, rf.ascent + rf.descent - em);
    rf.aveWidth = r0.isValid() ? qRound(r0.averageCharWidth()) : em / 2;
    rf.maxWidth = r0.isValid() ? qRound(r0.maxCharWidth()) : em;
    // Only widths change here; em, ascent and descent stay as the height made them. With a natural
    // average of 6.4 and a requested width of 16 the stretch is 2.5, which Layout applies to
    // advances and DrawTextD to the drawn glyphs.
    if (lf.lfWidth != 0 && rf.aveWidth > 0) {
        const int w = s.map.LenXtoD(std::min(std::abs(int(lf.lfWidth)), 1 << 20));
        // From the unrounded width, so that a small font stretched far keeps its width; a thousand
        // times at most.
        const qreal natural = r0.isValid() && r0.averageCharWidth() > 0 ? r0.averageCharWidth() : qreal(rf.aveWidth);
        rf.stretch = std::clamp(qreal(w) / natural, 0.001, 1000.0);
        rf.aveWidth = std::max(1, w);
        rf.maxWidth = qRound(rf.maxWidth * rf.stretch);
    }
    return rf;
}

// Maps text to glyphs one code point at a time, in text order, without shaping or kerning. A
// glyph's source is the index of its first UTF-16 unit. Advances are unrounded device units with
// the stretch included, but without character or break extra, which the callers add. Control
// characters give no glyph, so the result can be shorter than the text.
std::vector<DCImpl::Glyph> DCImpl::Layout(const QString& text)
{
    // Brings rf up to date. It is then used through a non-const reference because the ASCII table
    // is filled in below.
    Font();
    RealFont& f = rf;
    std::vector<Glyph> out;
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        int len = 1;
        char32_t cp = text[i].unicode();
        // A surrogate pair makes one glyph and uses up two units; D840 DC00 becomes U+20000. A
        // surrogate without its partner is looked up as it stands.
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            len = 2;
        }
        // Tabs and line breaks are among these: they have no width here, and DrawText deals with
        // them before it gets this far.
        if (cp < 0x20 || cp == 0x7F) {
            i += len;
            continue;
        }
        // A negative font index marks a character not looked up yet. Known ones skip the face
        // search and the advance query.
        if (cp < 0x80 && f.ascii[cp].font >= 0) {
            const RealFont::Known& k = f.ascii[cp];
            out.push_back(Glyph{i, k.font, k.index, k.advance, false});
            i += len;
            continue;
        }
        // If no face has the character, these starting values remain: glyph 0 of the first face,
        // the missing-glyph shape. Glyph 0 from a face is therefore taken as not found in the
        // loop.
        int font = 0;
        quint32 index = 0;
        for (int k = 0; k < int(f.raw.size()); ++k) {
            if (!f.raw[k].isValid())
                continue;
            quint32 g = 0;
            int ng = 1;
            if (f.raw[k].glyphIndexesForChars(text.constData() + i, len, &g, &ng) && ng >= 1 && g != 0) {
                font = k;
                index = g;
                break;
            }
        }
        Glyph gl{i, font, index, 0, false};
        // An upright glyph takes a whole cell height along the line, since it will be turned by a
        // quarter. Other characters in a vertical face keep their usual advance and lie along the
        // line.
        if (f.vertical && IsWide(cp)) {
            gl.upright = true;
            gl.advance = f.ascent + f.descent;
        } else if (f.raw[font].isValid()) {
            QPointF adv;
            f.raw[font].advancesForGlyphIndexes(&index, &adv, 1, QRawFont::SeparateAdvances);
            gl.advance = adv.x() * f.stretch;
        }
        // TextWidthD sums straight from this table, so the advance stored must be the final one,
        // stretch included.
        if (cp < 0x80 && !gl.upright)
            f.ascii[cp] = RealFont::Known{font, index, gl.advance};
        out.push_back(gl);
        i += len;
    }
    return out;
}

// The extra device units for the character at i, nonzero only for one of the first breakCount
// blanks. The remainder of the division goes to the earliest blanks one unit at a time: a total of
// 10 over 4 blanks gives 3, 3, 2, 2, and -10 gives -3, -3, -2, -2, so the sum is exact. Blanks are
// counted from the start of the given text, so a line put out in pieces starts anew with each
// piece.
int DCImpl::BreakExtraD(const QString& text, int i)
{
    if (s.breakCount <= 0 || i < 0 || i >= int(text.size()) || text[i] != u' ')
        return 0;
    const int nBlank = int(std::count(text.begin(), text.begin() + i, u' '));
    if (nBlank >= s.breakCount)
        return 0;
    const int total = s.map.LenXtoD(std::abs(s.breakExtra)) * (s.breakExtra < 0 ? -1 : 1);
    return total / s.breakCount + (nBlank < std::abs(total % s.breakCount) ? (total < 0 ? -1 : 1) : 0);
}

// Width in whole device units. Glyph advances are summed unrounded and rounded once at the end, so
// fractions do not pile up over a long string.
int DCImpl::TextWidthD(const QString& text)
{
    // Break extra depends on a blank's position in the text, which the table of advances cannot
    // supply, so justified text takes the long way.
    if (s.breakCount <= 0) {
        // Text of characters whose glyphs are known already is summed without laying it out;
        // the sum is the one the glyphs below give.
        const RealFont& f = Font();
        const QChar* p = text.constData();
        const int n = int(text.size());
        qreal w = 0;
        int nGlyphs = 0, i = 0;
        for (; i < n; ++i) {
            const char16_t c = p[i].unicode();
            // Skipped just as Layout skips them, so that they get neither width nor character
            // extra.
            if (c < 0x20 || c == 0x7F)
                continue;
            // One character that is not ASCII or not known yet sends the whole text through
            // Layout, which also fills in the table for the next time.
            if (c >= 0x80 || f.ascii[c].font < 0)
                break;
            w += f.ascii[c].advance;
            ++nGlyphs;
        }
        if (i == n)
            return qRound(w) + nGlyphs * s.map.LenXtoD(s.charExtra);
    }
    const auto glyphs = Layout(text);
    qreal w = 0;
    for (const Glyph& g : glyphs)
        w += g.advance + BreakExtraD(text, g.source);
    return qRound(w) + int(glyphs.size()) * s.map.LenXtoD(s.charExtra);
}

void DCImpl::DrawTextD(QPoint ref, const QString& text, const std::vector<int>* dx, UINT align, bool opaque,
                       const QRect* clip)
{
    // Draws one line of text with its reference point at ref, in device units. Everything is first
    // placed in a frame whose origin is ref and whose x axis is the baseline direction; x0 and
    // base then shift the text for its alignment. Given dx, its widths replace the natural
    // advances together with character and break extra.
    QPainter* p = P();
    if (!p)
        return;
    const RealFont& f = Font();
    const auto glyphs = Layout(text);
    const int extra = s.map.LenXtoD(s.charExtra);
    // Glyph positions along the baseline.
    std::vector<qreal> xs(glyphs.size());
    qreal width = 0;
    if (dx) {
        // Running sums over UTF-16 units, not glyphs, because dx has an entry per unit. Widths 10,
        // 12, 8 give 0, 10, 22, 30: glyph starts at the first three and a total width of 30. Units
        // without a glyph still move what follows, and entries missing from dx count as 0.
        std::vector<qreal> at(text.size() + 1, 0);
        for (int i = 0; i < int(text.size()); ++i)
            at[i + 1] = at[i] + (i < int(dx->size()) ? (*dx)[i] : 0);
        for (std::size_t k = 0; k < glyphs.size(); ++k)
            xs[k] = at[glyphs[k].source];
        width = at.back();
    } else {
        qreal x = 0;
        for (std::size_t k = 0; k < glyphs.size(); ++k) {
            xs[k] = x;
            x += glyphs[k].advance + extra + BreakExtraD(text, glyphs[k].source);
        }
        // Rounded as a whole, as TextWidthD does, so that the background and alignment agree with
        // the measured width.
        width = qRound(x);
    }
    qreal x0 = 0;
    // TA_CENTER contains the TA_RIGHT bit, so it must be compared as a whole and tested first. The
    // same holds for TA_BASELINE and TA_BOTTOM below.
    if ((align & TA_CENTER) == TA_CENTER)
        x0 = -std::floor(width / 2);
    else if (align & TA_RIGHT)
        x0 = -width;
    // Distance from the reference point down to the baseline. With top alignment the baseline lies
    // one ascent below the point, with bottom alignment one descent above it.
    int base;
    if ((align & TA_BASELINE) == TA_BASELINE)
        base = 0;
    else if (align & TA_BOTTOM)
        base = -f.descent;
    else
        base = f.ascent;

    // Each run sets its transform; the painter's state is not saved and restored (a restore
    // writes the whole state into a PDF page again, though nothing is drawn with it): the next
    // use of the painter sets what it needs.
    const QTransform world = p->worldTransform();
    // The clip is set before the line's transform, so the rectangle is not moved or turned along
    // with the text.
    if (clip) {
        p->save();
        p->setClipRect(*clip, s.hasClip ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    QTransform line = world;
    line.translate(ref.x(), ref.y());
    // Escapement is in tenths of a degree counter-clockwise, while a positive angle turns
    // clockwise with y pointing down, hence the minus. 900 turns by -90 and the text runs upwards.
    if (f.escapement % 3600 != 0)
        line.rotate(-(f.escapement / 10.0));
    p->setWorldTransform(line);
    // Filled in the line's frame and ahead of the glyphs, so the background turns with the text
    // and does not cover it.
    if (opaque)
        p->fillRect(QRectF(x0, base - f.ascent, width, f.ascent + f.descent), Color(s.bkColor));
    p->setPen(QPen(Color(s.textColor)));
    p->setRenderHint(QPainter::TextAntialiasing, !f.mono && f.lf.lfQuality != NONANTIALIASED_QUALITY);
    const bool underline = f.lf.lfUnderline != 0, strike = f.lf.lfStrikeOut != 0;
    std::size_t k = 0;
    while (k < glyphs.size()) {
        if (glyphs[k].upright) {
            const Glyph& g = glyphs[k];
            const QRawFont& raw = f.raw[g.font];
            // The glyph's natural width is needed to centre it; g.advance holds the cell height
            // instead.
            QPointF adv;
            raw.advancesForGlyphIndexes(&g.index, &adv, 1, QRawFont::SeparateAdvances);
            const qreal cell = f.ascent + f.descent;
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes({g.index});
            run.setPositions({QPointF(0, 0)});
            // Moving to the cell's centre before turning makes the glyph rotate about that centre.
            // Turned by -90 against the line, it stands upright once the escapement is 2700, where
            // the line runs downwards.
            QTransform t = line;
            t.translate(x0 + xs[k] + cell / 2, base - f.ascent + cell / 2);
            t.rotate(-90);
            p->setWorldTransform(t);
            // Positions are relative to the cell's centre: half the width to the left, and the
            // baseline ascent - cell / 2 below. With ascent 15 and descent 3 that is 15 - 9 = 6.
            p->drawGlyphRun(QPointF(-adv.x() / 2, f.ascent - cell / 2), run);
            ++k;
            continue;
        }
        // A glyph run holds a single raw face, so it ends where the face changes or an upright
        // glyph comes.
        std::size_t e = k;
        while (e < glyphs.size() && !glyphs[e].upright && glyphs[e].font == glyphs[k].font)
            ++e;
        QList<quint32> idx;
        QList<QPointF> pos;
        for (std::size_t j = k; j < e; ++j) {
            idx << glyphs[j].index;
            // The transform below stretches positions as well as shapes, so the distance is
            // divided beforehand. At a stretch of 2 a glyph 30 units along is put at 15 and lands
            // at 30.
            pos << QPointF((xs[j] - xs[k]) / f.stretch, 0);
        }
        QGlyphRun run;
        run.setRawFont(f.raw[glyphs[k].font]);
        run.setGlyphIndexes(idx);
        run.setPositions(pos);
        QTransform t = line;
        t.translate(x0 + xs[k], base);
        if (f.stretch != 1.0)
            t.scale(f.stretch, 1.0);
        p->setWorldTransform(t);
        // The printer path also gets the characters behind the glyphs, one code point per glyph in
        // the same order as idx. Surrogate pairs are joined so that the two lists stay the same
        // length.
        if (type == DeviceType::Printer) {
            std::vector<char32_t> chars;
            for (std::size_t j = k; j < e; ++j)
                chars.push_back(text.at(glyphs[j].source).isHighSurrogate() && glyphs[j].source + 1 < text.size()
                                    ? QChar::surrogateToUcs4(text.at(glyphs[j].source), text.at(glyphs[j].source + 1))
                                    : text.at(glyphs[j].source).unicode());
            PsNoteGlyphText(p, run, chars);
        }
        p->drawGlyphRun(QPointF(0, 0), run);
        k = e;
    }
    // Back to the unstretched line frame, since width already includes the stretch.
    p->setWorldTransform(line);
    // The lines across the whole string, as the face places them (a glyph run's own lines land
    // away from the text under a translated painter).
    if ((underline || strike) && !f.raw.empty() && !glyphs.empty()) {
        const QRawFont& raw = f.raw.front();
        const qreal thick = std::max<qreal>(1.0, std::round(raw.lineThickness()));
        const QColor color = Color(s.textColor);
        if (underline)
            p->fillRect(QRectF(x0, base + std::max<qreal>(1.0, std::round(raw.underlinePosition())), width, thick), color);
        // The strike line is centred a third of the ascent above the baseline: 5 pixels up for an
        // ascent of 15.
        if (strike)
            p->fillRect(QRectF(x0, base - std::round(f.ascent / 3.0) - thick / 2, width, thick), color);
    }
    if (clip)
        p->restore();
}

// ---------------------------------------------------------------------------------------
// Text output

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    DCImpl& d = *m_impl;
    const QString text = ToQ(lpszString, nCount < 0 ? -1 : nCount);
    if (d.logTextState) {
        const COLORREF cr = d.s.textColor;
        Rec(d, u"TextOut(%d,%d,\"%s\") esc=%d color=%02X%02X%02X align=%u", x, y, FromQ(text),
            int(d.s.font->lf.lfEscapement), GetRValue(cr), GetGValue(cr), GetBValue(cr), d.s.textAlign);
    } else {
        Rec(d, u"TextOut(%d,%d,\"%s\")", x, y, FromQ(text));
    }
    if (!lpszString)
        return FALSE;
    // With TA_UPDATECP the arguments x and y are ignored: output starts at the current position,
    // which then moves past the text.
    const bool update = (d.s.textAlign & TA_UPDATECP) != 0;
    const CPoint at = update ? d.s.curPos : CPoint(x, y);
    d.DrawTextD(d.ToD(at), text, nullptr, d.s.textAlign, d.s.bkMode == OPAQUE, nullptr);
    if (update) {
        const int w = d.s.map.LenXtoL(d.TextWidthD(text));
        // The width is a length without direction. Under a mirrored x axis, moving on along the
        // device means going down in logical x.
        d.s.curPos.x += d.s.map.ScaleX() < 0 ? -w : w;
    }
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     const INT* lpDxWidths)
{
    DCImpl& d = *m_impl;
    const QString text = lpszString ? ToQ(lpszString, int(nCount)) : QString();
    if (d.logTextState) {
        const COLORREF cr = d.s.textColor;
        Rec(d, u"ExtTextOut(%d,%d,%u,\"%s\") esc=%d color=%02X%02X%02X align=%u height=%d", x, y, nOptions,
            FromQ(text), int(d.s.font->lf.lfEscapement), GetRValue(cr), GetGValue(cr), GetBValue(cr), d.s.textAlign,
            int(d.s.font->lf.lfHeight));
    } else {
        Rec(d, u"ExtTextOut(%d,%d,%u,\"%s\")", x, y, nOptions, FromQ(text));
    }
    QRect r;
    if (lpRect)
        r = d.RectToD(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    // Comes before the test for empty text, because a call with no text is a common way to fill a
    // rectangle.
    if ((nOptions & ETO_OPAQUE) && lpRect && !r.isEmpty()) {
        if (QPainter* p = d.P())
            p->fillRect(r, d.Color(d.s.bkColor));
    }
    if (text.isEmpty())
        return TRUE;
    std::vector<int> dx;
    // The caller's array must hold an entry for each UTF-16 unit of the text, or two with ETO_PDY.
    // In that case it consists of x, y pairs, and the x distance of the third character is at
    // index 4.
    if (lpDxWidths) {
        dx.resize(text.size());
        for (int i = 0; i < int(text.size()); ++i) {
            const int v = lpDxWidths[(nOptions & ETO_PDY) ? 2 * i : i];
            // The magnitude is converted and the sign put back, so negative distances still move
            // the next character backwards.
            dx[i] = d.s.map.LenXtoD(std::abs(v)) * (v < 0 ? -1 : 1);
        }
    }
    const bool update = (d.s.textAlign & TA_UPDATECP) != 0;
    const CPoint at = update ? d.s.curPos : CPoint(x, y);
    const QRect* clip = (nOptions & ETO_CLIPPED) && lpRect ? &r : nullptr;
    d.DrawTextD(d.ToD(at), text, lpDxWidths ? &dx : nullptr, d.s.textAlign, d.s.bkMode == OPAQUE, clip);
    if (update) {
        int w = 0;
        // Follows DrawTextD, which takes the sum of the given widths as the width of the text.
        if (lpDxWidths)
            for (int v : dx)
                w += v;
        else
            w = d.TextWidthD(text);
        w = d.s.map.LenXtoL(w);
        d.s.curPos.x += d.s.map.ScaleX() < 0 ? -w : w;
    }
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const INT* lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), UINT(str.GetLength()), lpDxWidths);
}

// ---------------------------------------------------------------------------------------
// Measuring

CSize CDC::GetTextExtent(LPCTSTR s, int n) const
{
    // Measuring goes to the attribute DC if there is one; the Output variants use this DC's own
    // font and map. The other measuring methods with such a pair follow the same rule.
    const CDC* a = m_pAttribDC ? m_pAttribDC : this;
    return a->GetOutputTextExtent(s, n);
}

CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }

CSize CDC::GetOutputTextExtent(LPCTSTR s, int n) const
{
    DCImpl& d = *m_impl;
    if (!s)
        return CSize(0, 0);
    const QString text = ToQ(s, n < 0 ? -1 : n);
    const int w = d.TextWidthD(text);
    const RealFont& f = d.Font();
    return CSize(d.s.map.LenXtoL(w), d.s.map.LenYtoL(f.ascent + f.descent));
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent(str.GetString(), str.GetLength());
}

BOOL CDC::GetTextExtentPoint32(LPCTSTR s, int n, LPSIZE lpSize) const
{
    // A negative count is refused here, whereas GetTextExtent accepts one.
    if (!s || !lpSize || n < 0)
        return FALSE;
    *lpSize = GetTextExtent(s, n);
    return TRUE;
}

// Reports how far the text reaches after each character and how many characters fit within
// nMaxExtent. Any of the three output pointers may be null.
BOOL CDC::GetTextExtentExPoint(LPCTSTR s, int n, int nMaxExtent, LPINT lpnFit, LPINT alpDx, LPSIZE lpSize) const
{
    const CDC* a = m_pAttribDC ? m_pAttribDC : this;
    DCImpl& d = *a->m_impl;
    if (!s || n < 0)
        return FALSE;
    const QString text = ToQ(s, n);
    const auto glyphs = d.Layout(text);
    const int extra = d.s.map.LenXtoD(d.s.charExtra);
    std::vector<qreal> end(text.size(), 0);
    qreal x = 0;
    std::size_t k = 0;
    for (int i = 0; i < int(text.size()); ++i) {
        // A unit without a glyph of its own, such as a control character or the second half of a
        // surrogate pair, repeats the end of the one before it.
        while (k < glyphs.size() && glyphs[k].source == i) {
            x += glyphs[k].advance + extra;
            ++k;
        }
        end[i] = x;
    }
    int fit = 0;
    for (int i = 0; i < int(text.size()); ++i) {
        // The running sum is rounded, not the single advances: three advances of 7.4 end at 7, 15
        // and 22, so the error stays below one unit.
        const int li = d.s.map.LenXtoL(qRound(end[i]));
        if (alpDx)
            alpDx[i] = li;
        // A negative limit means none, and the whole text fits.
        if (nMaxExtent < 0 || li <= nMaxExtent)
            fit = i + 1;
    }
    if (lpnFit)
        *lpnFit = fit;
    if (lpSize) {
        const RealFont& f = d.Font();
        *lpSize = SIZE{d.s.map.LenXtoL(qRound(x)), d.s.map.LenYtoL(f.ascent + f.descent)};
    }
    return TRUE;
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const
{
    const CDC* a = m_pAttribDC ? m_pAttribDC : this;
    return a->GetOutputTextMetrics(tm);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC tm) const
{
    if (!tm)
        return FALSE;
    DCImpl& d = *m_impl;
    if (d.type == DeviceType::None)
        return FALSE;
    const RealFont& f = d.Font();
    const Mapping& m = d.s.map;
    *tm = TEXTMETRIC{};
    tm->tmAscent = m.LenYtoL(f.ascent);
    tm->tmDescent = m.LenYtoL(f.descent);
    tm->tmHeight = m.LenYtoL(f.ascent + f.descent);
    tm->tmInternalLeading = m.LenYtoL(f.internalLeading);
    tm->tmExternalLeading = m.LenYtoL(f.externalLeading);
    tm->tmAveCharWidth = m.LenXtoL(f.aveWidth);
    tm->tmMaxCharWidth = m.LenXtoL(f.maxWidth);
    tm->tmWeight = f.lf.lfWeight == 0 ? FW_NORMAL : f.lf.lfWeight;
    tm->tmDigitizedAspectX = d.dpiX;
    tm->tmDigitizedAspectY = d.dpiY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f.lf.lfItalic ? 0xFF : 0;
    tm->tmUnderlined = f.lf.lfUnderline ? 0xFF : 0;
    tm->tmStruckOut = f.lf.lfStrikeOut ? 0xFF : 0;
    // Asks for the pitch of the font Qt really found, which may differ from the one requested.
    const bool fixed = QFontInfo(f.qfont).fixedPitch();
    // TMPF_FIXED_PITCH set means a variable-pitch font.
    tm->tmPitchAndFamily = BYTE((f.lf.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = f.lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : f.lf.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(CString& rString) const
{
    rString = CString(m_impl->s.font->lf.lfFaceName);
    return rString.GetLength() + 1;
}

// Without a buffer the result is the size needed with the terminator; with one it is the number of
// characters copied without it. For "Arial" that is 6 and 5, and a buffer of 4 receives "Ari" and
// returns 3.
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    const CString face(m_impl->s.font->lf.lfFaceName);
    if (!lpszFacename)
        return face.GetLength() + 1;
    if (nCount <= 0)
        return 0;
    const int n = std::min(nCount - 1, face.GetLength());
    std::copy(face.GetString(), face.GetString() + n, lpszFacename);
    lpszFacename[n] = 0;
    return n;
}

BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    const CDC* a = m_pAttribDC ? m_pAttribDC : this;
    return a->GetOutputCharWidth(nFirstChar, nLastChar, lpBuffer);
}

BOOL CDC::GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    // The upper limit keeps the conversion to a single UTF-16 unit lossless and the loop counter
    // from wrapping. The buffer must hold nLastChar - nFirstChar + 1 entries.
    if (!lpBuffer || nLastChar < nFirstChar || nLastChar > 0xFFFF)
        return FALSE;
    DCImpl& d = *m_impl;
    for (UINT c = nFirstChar; c <= nLastChar; ++c) {
        const QString ch = QString(QChar(char16_t(c)));
        lpBuffer[c - nFirstChar] = d.s.map.LenXtoL(d.TextWidthD(ch));
    }
    return TRUE;
}

BOOL CDC::GetCharABCWidths(UINT nFirstChar, UINT nLastChar, ABC* lpabc) const
{
    const CDC* a = m_pAttribDC ? m_pAttribDC : this;
    return a->GetOutputCharABCWidths(nFirstChar, nLastChar, lpabc);
}

// Splits each advance into the space before the ink, the ink, and the space after it, so that for
// a measured glyph A + B + C is the advance. A or C is negative where the ink reaches beyond the
// advance.
BOOL CDC::GetOutputCharABCWidths(UINT nFirstChar, UINT nLastChar, ABC* lpabc) const
{
    if (!lpabc || nLastChar < nFirstChar || nLastChar > 0xFFFF)
        return FALSE;
    DCImpl& d = *m_impl;
    for (UINT c = nFirstChar; c <= nLastChar; ++c) {
        const QString ch = QString(QChar(char16_t(c)));
        const auto glyphs = d.Layout(ch);
        // Layout has just brought rf up to date, so it can be read directly.
        const RealFont& f = d.rf;
        ABC& abc = lpabc[c - nFirstChar];
        const int nAdvance = d.s.map.LenXtoL(d.TextWidthD(ch) - d.s.map.LenXtoD(d.s.charExtra));
        // The result for characters without a usable ink box, such as those with no glyph or set
        // upright: the whole advance counts as ink.
        abc = ABC{0, UINT(std::max(nAdvance, 0)), 0};
        if (glyphs.empty() || glyphs[0].upright)
            continue;
        const QRawFont& raw = f.raw[std::size_t(glyphs[0].font)];
        if (!raw.isValid())
            continue;
        const QRectF ink = raw.boundingRect(glyphs[0].index);
        if (ink.width() <= 0) {
            // A blank: all advance, no ink.
            abc.abcA = nAdvance;
            abc.abcB = 0;
            continue;
        }
        const int left = d.s.map.LenXtoL(qRound(ink.left() * f.stretch));
        const int width = std::max(1, d.s.map.LenXtoL(qRound(ink.width() * f.stretch)));
        abc.abcA = left;
        abc.abcB = UINT(width);
        // Taken as the remainder, so rounding cannot break the sum: advance 10, left 1 and width 7
        // leave 2.
        abc.abcC = nAdvance - left - width;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// DrawText

namespace {

struct TextLine {
    QString text;
    int underline = -1;  // index in text of the prefixed character
};

}  // namespace

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    // Works in stages: strip prefixes, split into paragraphs, wrap, shorten with dots, then either
    // report the size or draw line by line. All layout is in device units; only the rectangle and
    // the returned height are logical.
    DCImpl& d = *m_impl;
    if (!lpszString || !lpRect)
        return 0;
    QString src = ToQ(lpszString, nCount < 0 ? -1 : nCount);
    Rec(d, u"DrawText(\"%s\",%d,%d,%d,%d,%X)", FromQ(src), lpRect->left, lpRect->top, lpRect->right,
        lpRect->bottom, nFormat);
    const RealFont& f = d.Font();
    const QPoint a = d.ToD(lpRect->left, lpRect->top), c = d.ToD(lpRect->right, lpRect->bottom);
    // A side longer than the int range (device points at its two ends) is held at its end.
    const auto side = [](int p, int q) {
        return static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(q) - p), INT_MAX));
    };
    // The map may flip either axis, so the corners are sorted first. The right and bottom of a
    // QRect are inclusive, hence the + 1 where they serve as edges below.
    const QRect R(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())), QSize(side(a.x(), c.x()), side(a.y(), c.y())));
    const int W = R.width();
    const bool single = (nFormat & DT_SINGLELINE) != 0;
    const bool wrap = !single && (nFormat & DT_WORDBREAK);
    const int tabW = 8 * std::max(1, f.aveWidth);
    const bool tabs = (nFormat & DT_EXPANDTABS) != 0;

    // Prefix characters: "&x" underlines x, "&&" is one "&".
    QString text;
    int underline = -1;
    if (!(nFormat & DT_NOPREFIX)) {
        for (int i = 0; i < int(src.size()); ++i) {
            if (src[i] == u'&' && i + 1 < int(src.size())) {
                ++i;
                // The index the character is about to get in text, not the one it has in src. The
                // first prefixed character wins; DT_HIDEPREFIX drops the marks without
                // underlining, and a lone & at the end is dropped too.
                if (src[i] != u'&' && underline < 0 && !(nFormat & DT_HIDEPREFIX))
                    underline = int(text.size());
            } else if (src[i] == u'&') {
                continue;
            }
            text += src[i];
        }
    } else {
        text = src;
    }

    // Width of a piece of a line, with tabs if they are expanded. A tab goes to the next stop
    // strictly beyond x: with stops every 56 units, 50 goes to 56 and 56 goes to 112.
    auto width = [&](const QString& s) {
        if (!tabs || !s.contains(u'\t'))
            return d.TextWidthD(s);
        int x = 0;
        const QStringList parts = s.split(u'\t');
        for (int i = 0; i < int(parts.size()); ++i) {
            x += d.TextWidthD(parts[i]);
            if (i + 1 < int(parts.size()))
                x = (x / tabW + 1) * tabW;
        }
        return x;
    };

    // Paragraphs, each with its offset in text.
    std::vector<std::pair<QString, int>> paras;
    if (single) {
        QString t;
        for (QChar ch : text)
            if (ch != u'\r' && ch != u'\n')
                t += ch;
        paras.push_back({t, 0});
        // Removing line breaks shifts the index, so it becomes the number of characters kept
        // before it. In "a\r\nbc" an underline at 4 moves to 2.
        underline = underline >= 0 ? int(text.left(underline).remove(u'\r').remove(u'\n').size()) : -1;
    } else {
        int start = 0;
        const int n = int(text.size());
        for (int i = 0; i <= n; ++i) {
            if (i == n || text[i] == u'\r' || text[i] == u'\n') {
                // A break ends a paragraph even if it is empty, but nothing is added for the end
                // of the text right after a break: "a\n\nb" gives three paragraphs, "a\n" one. CR
                // LF counts as a single break.
                if (i < n || i > start)
                    paras.push_back({text.mid(start, i - start), start});
                if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
        }
    }

    std::vector<TextLine> lines;
    // The offset is where the line starts in text; it decides which line receives the underlined
    // character and at which index.
    auto addLine = [&](const QString& s, int offset) {
        TextLine l;
        l.text = s;
        if (underline >= offset && underline < offset + int(s.size()))
            l.underline = underline - offset;
        lines.push_back(l);
    };
    for (const auto& [para, offset] : paras) {
        if (!wrap) {
            addLine(para, offset);
            continue;
        }
        // Words with their leading blanks.
        const std::size_t before = lines.size();
        int pos = 0, lineStart = 0;
        QString line;
        const int n = int(para.size());
        bool first = true;
        while (pos < n) {
            // A word takes the blanks before it along: "ab  cd" splits into "ab" and "  cd".
            // Joining words then restores the spacing without further bookkeeping.
            int e = pos;
            while (e < n && para[e] == u' ')
                ++e;
            while (e < n && para[e] != u' ')
                ++e;
            const QString word = para.mid(pos, e - pos);
            if (line.isEmpty()) {
                QString w = word;
                int skip = 0;
                // Blanks are kept at the start of a paragraph, as indentation, but dropped where a
                // line was wrapped. lineStart moves by the same amount to keep the underline in
                // place.
                if (!first)
                    while (skip < int(w.size()) && w[skip] == u' ')
                        ++skip;
                w = w.mid(skip);
                lineStart = pos + skip;
                // Without DT_EDITCONTROL a word wider than the rectangle stays whole and sticks
                // out.
                if ((nFormat & DT_EDITCONTROL) && width(w) > W && w.size() > 1) {
                    // Break a word wider than the line by characters.
                    int k = 0;
                    while (k < int(w.size())) {
                        // At least one character is taken, so the loop moves on even if the
                        // rectangle is narrower than a single character. The last piece becomes
                        // the current line, so that following words can still join it.
                        int m = 1;
                        while (k + m < int(w.size()) && width(w.mid(k, m + 1)) <= W)
                            ++m;
                        if (k + m < int(w.size()))
                            addLine(w.mid(k, m), offset + lineStart + k);
                        else
                            line = w.mid(k), lineStart += k;
                        k += m;
                    }
                } else {
                    line = w;
                }
            } else if (width(line + word) <= W) {
                line += word;
            } else {
                while (line.endsWith(u' '))
                    line.chop(1);
                addLine(line, offset + lineStart);
                line.clear();
                first = false;
                continue;  // the same word starts the next line
            }
            first = false;
            pos = e;
        }
        // An empty paragraph still gets a line of its own, which keeps blank lines in the output.
        if (!line.isEmpty() || lines.size() == before)
            addLine(line, offset + lineStart);
    }

    if (nFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
        const QString dots = QStringLiteral("...");
        for (TextLine& l : lines) {
            if (width(l.text) <= W)
                continue;
            // Finds the longest beginning that fits together with the dots; if none does, the dots
            // alone remain. An underlined character at or after the cut loses its underline, which
            // would otherwise land on a dot.
            int k = int(l.text.size());
            while (k > 0 && width(l.text.left(k) + dots) > W)
                --k;
            l.text = l.text.left(k) + dots;
            if (l.underline >= k)
                l.underline = -1;
        }
    }

    const int lineH = f.ascent + f.descent + ((nFormat & DT_EXTERNALLEADING) ? f.externalLeading : 0);
    const int totalH = lineH * int(lines.size());
    int maxW = 0;
    for (const TextLine& l : lines)
        maxW = std::max(maxW, width(l.text));
    int y0 = R.top();
    // Vertical alignment applies to single-line text only. Text taller than the rectangle is
    // centred as well and starts above it.
    if (single) {
        if (nFormat & DT_VCENTER)
            y0 = static_cast<int>(std::clamp<long long>(R.top() + (static_cast<long long>(R.height()) - lineH) / 2, INT_MIN, INT_MAX));
        else if (nFormat & DT_BOTTOM)
            y0 = R.bottom() + 1 - lineH;
    }
    const Mapping& m = d.s.map;
    // Nothing is drawn; left and top stay and the opposite corner moves. With a y axis pointing
    // up, ScaleY is negative and bottom becomes top minus the height.
    if (nFormat & DT_CALCRECT) {
        const int sx = m.ScaleX() < 0 ? -1 : 1, sy = m.ScaleY() < 0 ? -1 : 1;
        lpRect->right = lpRect->left + sx * m.LenXtoL(maxW);
        lpRect->bottom = lpRect->top + sy * m.LenYtoL(totalH);
        return m.LenYtoL(totalH);
    }

    const QRect* clip = (nFormat & DT_NOCLIP) ? nullptr : &R;
    const bool opaque = d.s.bkMode == OPAQUE;
    int y = y0;
    for (const TextLine& l : lines) {
        const int lw = width(l.text);
        int x = R.left();
        if (nFormat & DT_CENTER)
            x = R.left() + (W - lw) / 2;
        else if (nFormat & DT_RIGHT)
            x = R.right() + 1 - lw;
        // Draws the parts at the same stops that the width lambda uses. The two must stay in step,
        // or alignment and underline would no longer match the text.
        if (tabs && l.text.contains(u'\t')) {
            int tx = 0;
            const QStringList parts = l.text.split(u'\t');
            for (int i = 0; i < int(parts.size()); ++i) {
                d.DrawTextD(QPoint(x + tx, y), parts[i], nullptr, TA_LEFT | TA_TOP, opaque, clip);
                tx += d.TextWidthD(parts[i]);
                if (i + 1 < int(parts.size()))
                    tx = (tx / tabW + 1) * tabW;
            }
        } else {
            // Passes its own alignment instead of the DC's, because x and y are already the top
            // left corner of the line.
            d.DrawTextD(QPoint(x, y), l.text, nullptr, TA_LEFT | TA_TOP, opaque, clip);
        }
        if (l.underline >= 0 && l.underline < int(l.text.size())) {
            const int ux = x + width(l.text.left(l.underline));
            const int uw = width(l.text.mid(l.underline, 1));
            if (QPainter* p = d.P()) {
                p->save();
                if (clip)
                    p->setClipRect(*clip, d.s.hasClip ? Qt::IntersectClip : Qt::ReplaceClip);
                // One pixel below the baseline, with a thickness that grows with the font: 2
                // pixels at an em of 28.
                p->fillRect(QRect(ux, y + f.ascent + 1, std::max(uw, 1), std::max(1, f.em / 14)),
                            d.Color(d.s.textColor));
                p->restore();
            }
        }
        y += lineH;
    }
    // For centred or bottom-aligned text the result runs from the rectangle's top to the end of
    // the text. A line of 18 centred in 40 starts at 11 and gives 29.
    const int result = single && (nFormat & (DT_VCENTER | DT_BOTTOM)) ? (y0 - R.top()) + totalH : totalH;
    return m.LenYtoL(result);
}
