/*
 * Answers questions about print queues through libcups, holding nothing between calls. Each public
 * function opens its own connection with Connect, and the per-queue ones then resolve the name
 * with FindDest. From there the work forks: if OpenPpd yields a PPD, PpdTrays or PpdCaps reads it;
 * otherwise IppTrays or IppCaps asks the queue over IPP. Both branches fill the same structs, in
 * the same units and with the same id scheme, so callers cannot tell which one answered. Output
 * arguments are reset before connecting, so a FALSE result leaves them empty.
 */
#include "spooler.h"

// The PPD interface is the only way to a queue's own description of its trays.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>

#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kConnectMsec = 1000;
constexpr double kRequestSeconds = 5.0;
constexpr int kDefaultDpi = 300;

struct HttpCloser {
    void operator()(http_t* p) const { httpClose(p); }
};
using HttpPtr = std::unique_ptr<http_t, HttpCloser>;

// Matches cupsGetNamedDest, which allocates a single destination, hence the count of 1. The array
// from cupsGetDests2 must not go into a DestPtr, since it has to be freed with its own count.
struct DestFree {
    void operator()(cups_dest_t* p) const { cupsFreeDests(1, p); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

struct DinfoFree {
    void operator()(cups_dinfo_t* p) const { cupsFreeDestInfo(p); }
};
using DinfoPtr = std::unique_ptr<cups_dinfo_t, DinfoFree>;

struct PpdClose {
    void operator()(ppd_file_t* p) const { ppdClose(p); }
};
using PpdPtr = std::unique_ptr<ppd_file_t, PpdClose>;

// libcups calls this when a request has waited kRequestSeconds. A nonzero result would start
// another wait of the same length, so a stalled server could hold the caller indefinitely.
int RequestTimeout(http_t*, void*)
{
    return 0;  // give up instead of waiting again
}

// A connection to the server with bounded waits, or null.
HttpPtr Connect()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMsec, nullptr);
    if (http)
        httpSetTimeout(http, kRequestSeconds, RequestTimeout, nullptr);
    return HttpPtr(http);
}

// Turns the null that libcups gives for a missing option or value into an empty string, so callers
// need no check of their own.
CString Text(const char* psz)
{
    return psz ? CString::FromUtf8(psz) : CString();
}

// "queue/instance" into its two parts.
void SplitName(const CString& strName, std::string& queue, std::string& instance)
{
    // Cuts at the first slash: "office/duplex" gives "office" and "duplex". Without a slash, find
    // returns npos, substr takes the whole name and the instance stays empty.
    const std::string s = strName.ToUtf8();
    const std::size_t slash = s.find('/');
    queue = s.substr(0, slash);
    instance = slash == std::string::npos ? std::string() : s.substr(slash + 1);
}

DestPtr FindDest(http_t* http, const CString& strQueue)
{
    std::string queue, instance;
    SplitName(strQueue, queue, instance);
    // An empty queue part, as in "" or "/duplex", counts as an unknown queue, so the caller
    // returns FALSE.
    if (queue.empty())
        return nullptr;
    return DestPtr(cupsGetNamedDest(http, queue.c_str(), instance.empty() ? nullptr : instance.c_str()));
}

// The queue's PPD, or null when it has none (a driverless queue).
PpdPtr OpenPpd(http_t* http, const char* pszQueue)
{
    // With an empty file name and a zero time, cupsGetPPD3 picks a temporary file and writes its
    // name here. Removing that file is then up to this function, which does so whether or not
    // parsing succeeds; the parsed PPD lives in memory.
    char file[1024] = "";
    time_t modtime = 0;
    if (cupsGetPPD3(http, pszQueue, &modtime, file, sizeof file) != HTTP_STATUS_OK)
        return nullptr;
    ppd_file_t* ppd = ppdOpenFile(file);
    unlink(file);
    if (ppd) {
        // PpdCaps relies on this: ppdPageSize with a null name and ppdFindMarkedChoice look at
        // marked choices, and a freshly opened PPD has none.
        ppdMarkDefaults(ppd);
    }
    return PpdPtr(ppd);
}

CString TrayName(const CString& strText)
{
    return strText.GetLength() > kSpoolerTrayNameLength ? strText.Left(kSpoolerTrayNameLength) : strText;
}

void PpdTrays(ppd_file_t* ppd, std::vector<SpoolerTray>& trays)
{
    // A PPD without this option leaves the list empty, and SpoolerGetTrays still returns TRUE.
    ppd_option_t* slot = ppdFindOption(ppd, "InputSlot");
    if (!slot)
        return;
    for (int i = 0; i < slot->num_choices; ++i) {
        const ppd_choice_t& c = slot->choices[i];
        SpoolerTray tray;
        tray.strKeyword = Text(c.choice);
        tray.strName = TrayName(c.text[0] ? Text(c.text) : tray.strKeyword);
        // The id comes from the position among the choices, so the third one gets 256 + 2 = 258.
        tray.nId = kSpoolerFirstTrayId + i;
        trays.push_back(tray);
    }
}

void IppTrays(http_t* http, cups_dest_t* dest, std::vector<SpoolerTray>& trays)
{
    DinfoPtr info(cupsCopyDestInfo(http, dest));
    if (!info)
        return;
    // The attribute belongs to info, so info must outlive the loop below.
    ipp_attribute_t* sources = cupsFindDestSupported(http, dest, info.get(), "media-source");
    const int nCount = sources ? ippGetCount(sources) : 0;
    for (int i = 0; i < nCount; ++i) {
        const char* keyword = ippGetString(sources, i, nullptr);
        // A skipped entry still uses up its id: if entry 1 has no keyword, the trays get 256 and
        // 258.
        if (!keyword)
            continue;
        SpoolerTray tray;
        tray.strKeyword = Text(keyword);
        const char* text = cupsLocalizeDestValue(http, dest, info.get(), "media-source", keyword);
        tray.strName = TrayName(text && *text ? Text(text) : tray.strKeyword);
        tray.nId = kSpoolerFirstTrayId + i;
        trays.push_back(tray);
    }
}

// "600dpi", "600x300dpi".
void ParseResolution(const char* psz, int& nX, int& nY)
{
    int x = 0, y = 0;
    if (!psz)
        return;
    // "600dpi" stops at the "d" with n == 1, so 600 serves both axes; "600x300dpi" gives n == 2.
    // Text without a leading number leaves nX and nY as they were, which lets SpoolerGetQueueCaps
    // apply its default.
    const int n = std::sscanf(psz, "%dx%d", &x, &y);
    if (n >= 1 && x > 0) {
        nX = x;
        nY = n == 2 && y > 0 ? y : x;
    }
}

void PpdCaps(ppd_file_t* ppd, SpoolerQueueCaps& caps)
{
    const ppd_size_t* pDefault = ppdPageSize(ppd, nullptr);
    for (int i = 0; i < ppd->num_sizes; ++i) {
        // Must stay a reference: the default is recognised by its address within ppd->sizes, and a
        // copy would never match.
        const ppd_size_t& s = ppd->sizes[i];
        if (s.width <= 0 || s.length <= 0)
            continue;  // the custom size entry
        if (&s == pDefault)
            caps.nDefaultPaper = static_cast<int>(caps.papers.size());
        caps.papers.push_back(
            SpoolerPaper{Text(s.name), s.width, s.length, s.left, s.bottom, s.right, s.top});
    }
    if (ppd_choice_t* choice = ppdFindMarkedChoice(ppd, "Resolution"))
        ParseResolution(choice->choice, caps.nResolutionX, caps.nResolutionY);
    else if (ppd_attr_t* attr = ppdFindAttr(ppd, "DefaultResolution", nullptr))
        ParseResolution(attr->value, caps.nResolutionX, caps.nResolutionY);
}

void IppCaps(http_t* http, cups_dest_t* dest, SpoolerQueueCaps& caps)
{
    DinfoPtr info(cupsCopyDestInfo(http, dest));
    if (!info)
        return;
    cups_size_t size{};
    if (cupsGetDestMediaDefault(http, dest, info.get(), 0, &size)) {
        // Hundredths of a millimetre into points.
        auto pt = [](int n) { return n * 72.0 / 2540.0; };
        // CUPS gives right and top as margins, while SpoolerPaper wants positions from the lower
        // left corner, hence the subtractions. A width of 21000 becomes 595.28 points; with a
        // right margin of 423 the printable edge lies at 20577, or 583.29 points.
        caps.papers.push_back(SpoolerPaper{Text(size.media), pt(size.width), pt(size.length), pt(size.left),
                                           pt(size.bottom), pt(size.width - size.right),
                                           pt(size.length - size.top)});
        caps.nDefaultPaper = 0;
    }
    if (ipp_attribute_t* res = cupsFindDestDefault(http, dest, info.get(), "printer-resolution")) {
        ipp_res_t units = IPP_RES_PER_INCH;
        int y = 0;
        const int x = ippGetResolution(res, 0, &y, &units);
        if (x > 0 && y > 0) {
            // Converts dots per centimetre and rounds: 118 gives 299.72, stored as 300.
            caps.nResolutionX = units == IPP_RES_PER_CM ? static_cast<int>(x * 2.54 + 0.5) : x;
            caps.nResolutionY = units == IPP_RES_PER_CM ? static_cast<int>(y * 2.54 + 0.5) : y;
        }
    }
}

}  // namespace

BOOL SpoolerGetDestinations(std::vector<SpoolerDestination>& dests)
{
    dests.clear();
    HttpPtr http = Connect();
    if (!http)
        return FALSE;
    cups_dest_t* pDests = nullptr;
    const int nCount = cupsGetDests2(http.get(), &pDests);
    for (int i = 0; i < nCount; ++i) {
        const cups_dest_t& d = pDests[i];
        SpoolerDestination dest;
        dest.strName = Text(d.name);
        if (d.instance)
            (dest.strName += u"/") += Text(d.instance);
        auto option = [&d](const char* name) { return Text(cupsGetOption(name, d.num_options, d.options)); };
        dest.strInfo = option("printer-info");
        dest.strLocation = option("printer-location");
        dest.strDeviceUri = option("device-uri");
        dest.strMakeModel = option("printer-make-and-model");
        dest.bDefault = d.is_default ? TRUE : FALSE;
        dest.bShared = option("printer-is-shared") == CString(u"true") ? TRUE : FALSE;
        dests.push_back(dest);
    }
    // Only now may the array go, because d and the options read by the lambda point into it.
    cupsFreeDests(nCount, pDests);
    return TRUE;
}

CString SpoolerGetDefaultDestination()
{
    HttpPtr http = Connect();
    if (!http)
        return CString();
    // A null name asks libcups for the default destination.
    DestPtr dest(cupsGetNamedDest(http.get(), nullptr, nullptr));
    if (!dest)
        return CString();
    CString strName = Text(dest->name);
    // Joined the same way as in SpoolerGetDestinations, so the result can be handed back as
    // strQueue and taken apart by SplitName.
    if (dest->instance)
        (strName += u"/") += Text(dest->instance);
    return strName;
}

BOOL SpoolerGetTrays(const CString& strQueue, std::vector<SpoolerTray>& trays)
{
    trays.clear();
    HttpPtr http = Connect();
    if (!http)
        return FALSE;
    DestPtr dest = FindDest(http.get(), strQueue);
    if (!dest)
        return FALSE;
    // The PPD is looked up by dest->name alone, as it describes the queue and not an instance of
    // it.
    if (PpdPtr ppd = OpenPpd(http.get(), dest->name))
        PpdTrays(ppd.get(), trays);
    else
        IppTrays(http.get(), dest.get(), trays);
    return TRUE;
}

BOOL SpoolerGetQueueCaps(const CString& strQueue, SpoolerQueueCaps& caps)
{
    caps = SpoolerQueueCaps();
    HttpPtr http = Connect();
    if (!http)
        return FALSE;
    DestPtr dest = FindDest(http.get(), strQueue);
    if (!dest)
        return FALSE;
    if (PpdPtr ppd = OpenPpd(http.get(), dest->name))
        PpdCaps(ppd.get(), caps);
    else
        IppCaps(http.get(), dest.get(), caps);
    // One missing axis replaces both, so a pair never mixes a reported value with the default.
    if (caps.nResolutionX <= 0 || caps.nResolutionY <= 0)
        caps.nResolutionX = caps.nResolutionY = kDefaultDpi;
    return TRUE;
}
