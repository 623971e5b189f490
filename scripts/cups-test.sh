#!/bin/bash
# A private CUPS server for the printing tests: its own configuration, spool and port in a
# temporary folder, with three file queues (qv-pdf takes PDF as it comes and has no trays,
# qv-ps turns jobs into PostScript, qv-trays is a PostScript printer with three input slots and
# a duplex option) and qv-fail, whose device cannot be opened: its backend fails and the server
# aborts every job sent to it. The jobs' output lands in <folder>/out/<queue>.out.
#
#   scripts/cups-test.sh start [FOLDER]   starts it and prints the CUPS_SERVER value to use
#                                         (FOLDER defaults to a new temporary folder)
#   scripts/cups-test.sh restart FOLDER   makes the server reread its configuration and queues
#                                         (same port) and waits until it answers again
#   scripts/cups-test.sh stop FOLDER      stops it and removes the folder
#   scripts/cups-test.sh stop-owned MARK  stops every server started with QV_CUPS_OWNER=MARK (those
#                                         of test programs killed before they could stop theirs)
#   scripts/cups-test.sh class FOLDER NAME N
#                                         adds N PDF file queues NAME-1 ... NAME-N (output in
#                                         <folder>/out/NAME-<k>.out) and the class NAME of them
#
# The tests read CUPS_SERVER and QV_CUPS_DIR (the folder); without them they skip.
set -euo pipefail

# TRUE once the server answers ("lpstat -r" ends with 0 also when no scheduler runs).
running() { [[ "$(lpstat -h "$1" -r 2>/dev/null)" == "scheduler is running"* ]]; }

cmd=${1:-}
case "$cmd" in
start)
    dir=${2:-$(mktemp -d /tmp/qv-cups.XXXXXX)}
    mkdir -p "$dir"/{spool/tmp,cache,state,log,ppd,out,tmp}
    chmod 1777 "$dir/out" "$dir/tmp" "$dir/spool/tmp"
    chmod 755 "$dir"
    # Whoever runs tests that may be killed before they stop their server names itself here.
    [ -n "${QV_CUPS_OWNER:-}" ] && echo "$QV_CUPS_OWNER" > "$dir/owner"
    cat > "$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
Sandboxing Relaxed
SystemGroup root
CONF
    touch "$dir/printers.conf" "$dir/classes.conf"
    # A free port on the loopback address. Another process may take it before the server listens,
    # or a busy machine start the server slowly: then it is started again on another port.
    server=
    for _ in 1 2 3; do
        port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
        cat > "$dir/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
Browsing Off
WebInterface No
DefaultAuthType None
LogLevel warn
MaxLogSize 0
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
        # In the foreground of a process of its own, so that its id can stop it.
        setsid cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
        pid=$!
        echo "$pid" > "$dir/cupsd.pid"
        for _ in $(seq 1 100); do
            if running "127.0.0.1:$port"; then server="127.0.0.1:$port"; break; fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        [ -n "$server" ] && break
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -z "$server" ]; then
        echo "cups-test.sh: cupsd did not answer:" >&2
        cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
        case "$dir" in /tmp/qv-cups.*) rm -rf "$dir" ;; esac
        exit 1
    fi
    # The PDF queue keeps jobs as PDF: its description takes PDF and sends it on as it is.
    cat > "$dir/qv-pdf.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QVPDF.PPD"
*Manufacturer: "Quorvantis"
*Product: "(QV PDF file)"
*ModelName: "QV PDF file"
*ShortNickName: "QV PDF file"
*NickName: "QV PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*VariablePaperSize: True
*MaxMediaWidth: "3000"
*MaxMediaHeight: "3000"
*HWMargins: 0 0 0 0
*CustomPageSize True: "pop pop pop <</PageSize[5 -2 roll]/ImagingBBox null>>setpagedevice"
*ParamCustomPageSize Width: 1 points 36 3000
*ParamCustomPageSize Height: 2 points 36 3000
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
PPD
    lpadmin -h "$server" -p qv-pdf -E -v "file://$dir/out/qv-pdf.out" -P "$dir/qv-pdf.ppd" 2>/dev/null
    lpadmin -h "$server" -p qv-ps -E -v "file://$dir/out/qv-ps.out" -m drv:///sample.drv/generic.ppd 2>/dev/null
    # A PostScript printer with paper trays.
    cat > "$dir/qv-trays.ppd" <<'PPD'
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QVTRAYS.PPD"
*Manufacturer: "Quorvantis"
*Product: "(QV tray printer)"
*ModelName: "QV tray printer"
*ShortNickName: "QV tray printer"
*NickName: "QV tray printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*DefaultResolution: 600dpi
*OpenUI *PageSize/Page Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "18 36 577 806"
*ImageableArea Letter/Letter: "18 36 594 756"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Tray1
*InputSlot Tray1/Upper tray: "<</MediaPosition 0>>setpagedevice"
*InputSlot Tray2/Lower tray: "<</MediaPosition 1>>setpagedevice"
*InputSlot Manual/Manual feed slot with a long name: "<</ManualFeed true>>setpagedevice"
*CloseUI: *InputSlot
*OpenUI *Duplex/Two-Sided: PickOne
*OrderDependency: 30 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true /Tumble false>>setpagedevice"
*CloseUI: *Duplex
PPD
    lpadmin -h "$server" -p qv-trays -E -v "file://$dir/out/qv-trays.out" -P "$dir/qv-trays.ppd" 2>/dev/null
    # The serial backend fails at once on a port that is not there; the policy aborts the job.
    lpadmin -h "$server" -p qv-fail -E -v "serial:/dev/qv-no-such-port" -P "$dir/qv-pdf.ppd" \
        -o printer-error-policy=abort-job 2>/dev/null
    lpadmin -h "$server" -d qv-pdf
    echo "CUPS_SERVER=$server QV_CUPS_DIR=$dir"
    ;;
class)
    dir=${2:?folder}
    name=${3:?class name}
    count=${4:?number of queues}
    server=$(awk '/^Listen /{print $2; exit}' "$dir/cupsd.conf")
    for k in $(seq 1 "$count"); do
        lpadmin -h "$server" -p "$name-$k" -E -v "file://$dir/out/$name-$k.out" -P "$dir/qv-pdf.ppd" 2>/dev/null
        lpadmin -h "$server" -p "$name-$k" -c "$name"
    done
    cupsenable -h "$server" "$name"
    cupsaccept -h "$server" "$name"
    ;;
restart)
    dir=${2:?folder}
    pid=$(cat "$dir/cupsd.pid")
    server=$(awk '/^Listen /{print $2; exit}' "$dir/cupsd.conf")
    kill -HUP "$pid"
    sleep 0.2
    for _ in $(seq 1 100); do
        if running "$server"; then break; fi
        sleep 0.1
    done
    running "$server"
    ;;
stop)
    dir=${2:?folder}
    if [ -f "$dir/cupsd.pid" ]; then
        pid=$(cat "$dir/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    case "$dir" in /tmp/qv-cups.*) rm -rf "$dir" ;; esac
    ;;
stop-owned)
    mark=${2:?mark}
    for d in /tmp/qv-cups.*/; do
        [ "$(cat "${d}owner" 2>/dev/null)" = "$mark" ] || continue
        "$0" stop "${d%/}" >/dev/null 2>&1 || true
    done
    ;;
*)
    echo "usage: $0 start [folder] | restart folder | stop folder | stop-owned mark | class folder name count" >&2
    exit 2
    ;;
esac
