#!/usr/bin/env python3
"""A client of the data manager's command server, written from the frame layout alone.

Frames as in tests/net/print_client.py. Replies are printed one line each:
  1|PROGRAM|NAME,...            task list
  3|TASK|DATAFILE|COUNT         task begin
  4|STATUS|SUB|TASK|DONE|TOTAL|TEXT
  6|TEXT|PARTTEXT               database command answer

Usage:
  dm_client.py tasklist PORT
  dm_client.py task PORT NAME DATA DONE FAILED   sends the task, prints the replies up to a
                                                 report with status 3, then asks for the task
                                                 list and prints it
  dm_client.py dbcommand PORT TEXT
  dm_client.py dbflood PORT COUNT TEXT   COUNT database commands at once, numbered TEXT1...;
                                         prints the number of replies and the last one
"""
import socket
import struct
import sys


def string(text):
    units = text.encode("utf-16-le")
    n = len(units) // 2
    if n < 255:
        length = struct.pack("<B", n)
    elif n < 0xFFFE:
        length = b"\xff" + struct.pack("<H", n)
    else:
        length = b"\xff\xff\xff" + struct.pack("<I", n)
    return b"\xff\xfe\xff" + length + units


def command(kind, text, part):
    body = struct.pack("<i", kind) + string(text) + part
    return struct.pack("<ii", 8 + len(body), 1) + body


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def int32(self):
        (v,) = struct.unpack_from("<i", self.data, self.pos)
        self.pos += 4
        return v

    def string(self):
        d = self.data
        if d[self.pos:self.pos + 3] != b"\xff\xfe\xff":
            raise ValueError("no unicode marker at %d" % self.pos)
        self.pos += 3
        n = d[self.pos]
        self.pos += 1
        if n == 0xFF:
            (n,) = struct.unpack_from("<H", d, self.pos)
            self.pos += 2
            if n == 0xFFFF:
                (n,) = struct.unpack_from("<I", d, self.pos)
                self.pos += 4
        text = d[self.pos:self.pos + 2 * n].decode("utf-16-le")
        self.pos += 2 * n
        return text


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        piece = sock.recv(count - len(data))
        if not piece:
            raise EOFError("connection closed")
        data += piece
    return data


def read_reply(sock):
    (length,) = struct.unpack("<i", read_exactly(sock, 4))
    r = Reader(read_exactly(sock, length - 4))
    if r.int32() != 1:
        return None, "note"
    kind = r.int32()
    text = r.string()
    if kind == 1:
        program = r.string()
        names = [r.string() for _ in range(r.int32())]
        return kind, "1|%s|%s" % (program, ",".join(names))
    if kind == 3:
        return kind, "3|%s|%s|%d" % (r.string(), r.string(), r.int32())
    if kind == 4:
        status, sub = r.int32(), r.int32()
        task, message = r.string(), r.string()
        done, total = r.int32(), r.int32()
        return (kind, status), "4|%d|%d|%s|%d|%d|%s" % (status, sub, task, done, total, message)
    if kind == 6:
        return kind, "6|%s|%s" % (text, r.string())
    return kind, "%d|%s" % (kind, text)


def connect(port):
    sock = socket.create_connection(("127.0.0.1", port), timeout=60)
    sock.settimeout(60)
    return sock


def ask_task_list(sock):
    sock.sendall(command(1, "Get all Task List.", string("") + struct.pack("<i", 0)))
    print(read_reply(sock)[1])


def main(argv):
    mode, port = argv[1], int(argv[2])
    with connect(port) as sock:
        if mode == "tasklist":
            ask_task_list(sock)
            return 0
        if mode == "task":
            name, data, done, failed = argv[3:7]
            sock.sendall(command(2, "Import", string(name) + string(data) + string(done) + string(failed)
                                 + struct.pack("<iii", 0, 1000, 1)))
            while True:
                kind, line = read_reply(sock)
                print(line)
                if isinstance(kind, tuple) and kind[1] == 3:
                    break
            ask_task_list(sock)
            return 0
        if mode == "dbflood":
            count, text = int(argv[3]), argv[4]
            sock.sendall(b"".join(command(5, "Database command In.", string(text + str(i + 1)))
                                  for i in range(count)))
            replies = [read_reply(sock)[1] for _ in range(count)]
            print(len(replies), replies[-1])
            return 0
        if mode == "dbcommand":
            sock.sendall(command(5, "Database command In.", string(argv[3])))
            print(read_reply(sock)[1])
            return 0
    print("unknown mode", mode)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
