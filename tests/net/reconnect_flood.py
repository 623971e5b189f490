#!/usr/bin/env python3
"""Keeps COUNT connections to a server open from 127.0.0.1: each one the server closes is
connected again at once. They never send a byte.

Usage: reconnect_flood.py PORT COUNT SECONDS
Prints "ready\\n" once COUNT connections were tried. Each line "report" on standard input is
answered with "open NNNNN again NNNNNNN\\n": the connections open and how many were made again.
It ends when standard input closes or SECONDS have passed.
"""
import os
import resource
import selectors
import socket
import sys
import time


def connect(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    try:
        s.connect(("127.0.0.1", port))
    except OSError:
        s.close()
        return None
    s.setblocking(False)
    return s


def main():
    port, count, seconds = (int(a) for a in sys.argv[1:4])
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    end = time.monotonic() + seconds
    sel = selectors.DefaultSelector()
    socks = set()
    again = 0
    missing = 0
    for _ in range(count):
        s = connect(port)
        if s is None:
            missing += 1
            continue
        socks.add(s)
        sel.register(s, selectors.EVENT_READ)
    sel.register(sys.stdin.fileno(), selectors.EVENT_READ)
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    while time.monotonic() < end:
        for key, _ in sel.select(0.05):
            if key.fileobj == sys.stdin.fileno():
                line = os.read(sys.stdin.fileno(), 4096)
                if not line:
                    return 0
                for _ in range(line.count(b"report")):
                    sys.stdout.write("open %05d again %07d\n" % (len(socks), again))
                    sys.stdout.flush()
                continue
            s = key.fileobj
            try:
                data = s.recv(65536)
            except OSError:
                data = b""
            if data:
                continue
            sel.unregister(s)
            s.close()
            socks.discard(s)
            missing += 1
        # Every connection closed is made again.
        while missing > 0:
            s = connect(port)
            if s is None:
                break
            missing -= 1
            again += 1
            socks.add(s)
            sel.register(s, selectors.EVENT_READ)
    return 0


if __name__ == "__main__":
    sys.exit(main())
