#pragma once
// DSC PostScript drawn through QPainter: a paint device whose document is handed to a writer
// page by page, as each page ends. Text stays text (the printer's standard fonts by name,
// placed glyph by glyph); what those fonts cannot show is drawn as outlines.
#include <QByteArray>
#include <QPaintDevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QGlyphRun;
class QPainter;

namespace gdi {

class PsPaintEngine;

// The device settings of one page.
struct PsPageSetup {
    int nWidthPx = 0;  // the page in device pixels
    int nHeightPx = 0;
    bool bLandscape = false;
    QByteArray trayKeyword;  // the printer's InputSlot keyword; empty: keep the printer's tray
    QByteArray trayCode;
};

class PsPaintDevice : public QPaintDevice {
public:
    // The writer receives the document's bytes in order; false from it fails the document.
    using Writer = std::function<bool(const QByteArray&)>;
    PsPaintDevice(int nDpi, Writer writer);
    ~PsPaintDevice() override;
    PsPaintDevice(const PsPaintDevice&) = delete;
    PsPaintDevice& operator=(const PsPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;

    // Header, prolog and document setup with the duplex mode (1 simplex, 2 long edge, 3 short
    // edge) and the printer's code for it (empty: a generic setpagedevice).
    bool BeginDocument(const QString& strTitle, int nDuplex, const QByteArray& duplexKeyword,
                       const QByteArray& duplexCode);
    // The size the device answers outside pages (before the first one).
    void SetPageSize(int nWidthPx, int nHeightPx)
    {
        if (!m_bInPage) {
            m_page.nWidthPx = nWidthPx;
            m_page.nHeightPx = nHeightPx;
        }
    }
    // The page's comments and setup go out with its first drawing (or at its end).
    bool BeginPage(const PsPageSetup& setup);
    bool EndPage();
    // Pass-through text that arrives after the last page goes out before the trailer.
    bool EndDocument();
    // Printer code passed through: into the page setup while the page has no drawing yet (the
    // next page's between pages), else among the drawing.
    void PassThrough(const QByteArray& text);
    bool InPage() const { return m_bInPage; }
    int PageCount() const { return m_nPages; }
    bool Failed() const { return m_bFailed; }

    // For the engine: drawing operators of the current page, and the page's serial number.
    void Emit(const QByteArray& ops);
    int PageSerial() const { return m_nPages; }
    int Dpi() const { return m_nDpi; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    void WritePageHead();
    void Flush();

    int m_nDpi;
    Writer m_writer;
    std::unique_ptr<PsPaintEngine> m_pEngine;
    PsPageSetup m_page;
    QByteArray m_pending;  // pass-through for the next page setup
    QByteArray m_out;      // written, not yet handed to the writer
    int m_nPages = 0;
    bool m_bInPage = false;
    bool m_bHeadDone = false;
    bool m_bFailed = false;
};

// Before the DC draws a glyph run: the character of each of its glyphs, so that a PostScript
// device shows them as text. Does nothing on other devices.
void PsNoteGlyphText(QPainter* p, const QGlyphRun& run, const std::vector<char32_t>& chars);

}  // namespace gdi
