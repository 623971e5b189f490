#!/usr/bin/env python3
"""Holds many connections to a server: some that never send, some that send a frame one byte at
a time and never finish it.

Usage: flood_clients.py PORT SILENT TRICKLE INTERVAL_MS HEXBYTES
Prints "ready\\n" once every connection was tried; then sends the next byte of HEXBYTES on each
trickling connection every INTERVAL_MS. Each line "report" on standard input is answered with
"open SSSSS TTTTT\\n": the silent and trickling connections the server has not closed. It ends
when standard input closes.
"""
import errno
import os
import resource
import selectors
import socket
import sys
import time


def main():
    port, n_silent, n_trickle, interval = (int(a) for a in sys.argv[1:5])
    frame = bytes.fromhex(sys.argv[5])
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    sel = selectors.DefaultSelector()
    open_socks = {}  # socket -> [kind, bytes sent]
    left = {"s": n_silent, "t": n_trickle}
    for i in range(n_silent + n_trickle):
        # The two kinds in turn, so both fill the server's table.
        kind = "t" if (i % 2 and left["t"]) or not left["s"] else "s"
        left[kind] -= 1
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            s.connect(("127.0.0.1", port))
        except OSError:
            s.close()
            continue
        s.setblocking(False)
        open_socks[s] = [kind, 0]
        sel.register(s, selectors.EVENT_READ)
    sel.register(sys.stdin.fileno(), selectors.EVENT_READ)
    sys.stdout.write("ready\n")
    sys.stdout.flush()

    def close(s):
        sel.unregister(s)
        s.close()
        del open_socks[s]

    next_tick = time.monotonic()
    while True:
        for key, _ in sel.select(max(0.0, next_tick - time.monotonic())):
            if key.fileobj == sys.stdin.fileno():
                line = os.read(sys.stdin.fileno(), 4096)
                if not line:
                    return 0
                for _ in range(line.count(b"report")):
                    n_s = sum(1 for v in open_socks.values() if v[0] == "s")
                    sys.stdout.write("open %05d %05d\n" % (n_s, len(open_socks) - n_s))
                    sys.stdout.flush()
                continue
            s = key.fileobj
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            if not data:
                close(s)
        if time.monotonic() >= next_tick:
            next_tick = time.monotonic() + interval / 1000.0
            for s, state in list(open_socks.items()):
                if state[0] != "t" or state[1] >= len(frame) - 1:
                    continue
                try:
                    s.send(frame[state[1]:state[1] + 1])
                    state[1] += 1
                except OSError as e:
                    if e.errno not in (errno.EAGAIN, errno.EWOULDBLOCK):
                        close(s)


if __name__ == "__main__":
    sys.exit(main())
