#!/usr/bin/env python3
"""A client of the processor's print server, written from the frame layout alone.

A frame: int32 total length (these four bytes included), int32 envelope kind, then the body:
kind 0 a note (int32 code, string), kind 1 a command (int32 command kind, string text, then the
part of that kind). Integers are little-endian. A string is FF, FE FF, its length in UTF-16
units (one byte below 255; FF and two bytes up to 0xFFFD; FF FF FF and four bytes beyond), then
the UTF-16LE units.

A server sends every client connected the task list, unasked, after a template opened (the
names: the paths of every template open then). Where the server answers nothing, such lists
are the only bytes taken; anything else fails, its bytes printed in hex.

Usage:
  print_client.py tasklist PORT [NAME...]    asks for the task list; the reply must be exactly
                                             the frame built here for "Quorvantis" and the names
  print_client.py twoframes PORT             a command and a note in one send, then the reply
                                             to the command
  print_client.py request PORT TEMPLATE DATA ARCHIVE ERROR SPLIT RECORDS MOVE
                                             one print request; the server answers nothing
                                             and closes
  print_client.py dbresult PORT TEXT         a database result (kind 6); the server answers
                                             nothing and closes
  print_client.py session PORT TEMPLATE DATA OUTSIDE [NAME...]
                                             on one connection: kinds 3, 4 and 5 get no answer
                                             and the connection stays; the task list names
                                             exactly NAME...; then a request of TEMPLATE with
                                             DATA and one with the data file OUTSIDE (unasked
                                             lists must name exactly NAME... too)
Exit status 0 when everything went as expected; the reason is printed otherwise.
"""
import socket
import struct
import sys
import time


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


def frame(envelope_kind, body):
    return struct.pack("<ii", 8 + len(body), envelope_kind) + body


def command(kind, text, part):
    return frame(1, struct.pack("<i", kind) + string(text) + part)


def task_list_part(program, names):
    return string(program) + struct.pack("<i", len(names)) + b"".join(string(n) for n in names)


def print_request_part(template, data, archive, error, split, records, move):
    return (string(template) + string(data) + string(archive) + string(error)
            + struct.pack("<iii", split, records, move))


def task_result_part(task, data, records):
    return string(task) + string(data) + struct.pack("<i", records)


def run_info_part(status, sub_status, task, message, done, total):
    return (struct.pack("<ii", status, sub_status) + string(task) + string(message)
            + struct.pack("<ii", done, total))


def read_string(data, pos):
    """The text of the string at pos and the position after it; ValueError when it is none."""
    if data[pos:pos + 3] != b"\xff\xfe\xff":
        raise ValueError("no string at %d" % pos)
    pos += 3
    (n,) = struct.unpack_from("<B", data, pos)
    pos += 1
    if n == 0xFF:
        (n,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if n == 0xFFFF:
            (n,) = struct.unpack_from("<I", data, pos)
            pos += 4
    units = data[pos:pos + 2 * n]
    if len(units) != 2 * n:
        raise ValueError("string cut short at %d" % pos)
    return units.decode("utf-16-le"), pos + 2 * n


def is_unasked_task_list(data, names=None):
    """True when data is exactly one task-list frame of the processor naming at least one
    absolute path (exactly names, when given)."""
    head = command(1, "Get all Task List.", string("Quorvantis"))[4:]
    if data[4:4 + len(head)] != head:
        return False
    listed = []
    try:
        pos = 4 + len(head)
        (count,) = struct.unpack_from("<i", data, pos)
        pos += 4
        for _ in range(max(count, 0)):
            name, pos = read_string(data, pos)
            listed.append(name)
    except (ValueError, struct.error, UnicodeDecodeError):
        return False
    if data != command(1, "Get all Task List.", task_list_part("Quorvantis", listed)):
        return False
    if names is not None:
        return listed == names
    return len(listed) > 0 and all(n.startswith("/") for n in listed)


def only_unasked_task_lists(data, names=None):
    """True when data is nothing but whole unasked task-list frames."""
    while data:
        length = struct.unpack("<i", data[:4])[0] if len(data) >= 4 else 0
        if length < 8 or length > len(data) or not is_unasked_task_list(data[:length], names):
            return False
        data = data[length:]
    return True


def expect_close(sock):
    """True when the peer closes having sent nothing but unasked task lists."""
    data = read_to_end(sock)
    if only_unasked_task_lists(data):
        return True
    print("unexpected reply: %s" % data.hex())
    return False


def expect_silence(sock, seconds, names):
    """True when for that long nothing but unasked task lists of names arrives and the peer
    has not closed."""
    deadline = time.monotonic() + seconds
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            return True
        sock.settimeout(left)
        try:
            first = sock.recv(1, socket.MSG_PEEK)
        except socket.timeout:
            return True
        finally:
            sock.settimeout(10)
        if not first:
            print("connection closed")
            return False
        try:
            got = read_frame(sock)
        except (EOFError, ValueError) as e:
            print("unexpected bytes: %s" % e)
            return False
        if not is_unasked_task_list(got, names):
            print("unexpected bytes: %s" % got.hex())
            return False


def session(port, template, data, outside, names):
    with connect(port) as sock:
        sock.sendall(command(3, "Result", task_result_part("t", "d", 3))
                     + command(4, "Run", run_info_part(1, 2, "t", "m", 3, 4))
                     + command(5, "Database command In.", string("Return IN")))
        if not expect_silence(sock, 1.0, names):
            return 1
        sock.sendall(command(1, "Get all Task List.", task_list_part("", [])))
        if not expect_task_list(sock, names):
            return 1
        sock.sendall(command(2, "Print", print_request_part(template, data, "", "", 0, 10, 0))
                     + command(2, "Print", print_request_part(template, outside, "", "", 0, 10, 0)))
        if not expect_silence(sock, 0.5, names):
            return 1
    return 0


def note(code, text):
    return frame(0, struct.pack("<i", code) + string(text))


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        piece = sock.recv(count - len(data))
        if not piece:
            raise EOFError("connection closed after %d of %d bytes" % (len(data), count))
        data += piece
    return data


def read_to_end(sock):
    """Everything the peer sends until it closes."""
    data = b""
    while True:
        piece = sock.recv(65536)
        if not piece:
            return data
        data += piece


def read_frame(sock):
    head = read_exactly(sock, 4)
    (length,) = struct.unpack("<i", head)
    if length < 8 or length > 1 << 20:
        raise ValueError("bad frame length %d" % length)
    return head + read_exactly(sock, length - 4)


def connect(port):
    sock = socket.create_connection(("127.0.0.1", port), timeout=10)
    sock.settimeout(10)
    return sock


def expect_task_list(sock, names):
    expected = command(1, "Get all Task List.", task_list_part("Quorvantis", names))
    got = read_frame(sock)
    if got != expected:
        print("reply differs:\n got      %s\n expected %s" % (got.hex(), expected.hex()))
        return False
    return True


def main(argv):
    mode, port = argv[1], int(argv[2])
    if mode == "tasklist":
        with connect(port) as sock:
            sock.sendall(command(1, "Get all Task List.", task_list_part("", [])))
            return 0 if expect_task_list(sock, argv[3:]) else 1
    if mode == "twoframes":
        with connect(port) as sock:
            sock.sendall(command(1, "first", task_list_part("", [])) + note(7, "second"))
            return 0 if expect_task_list(sock, []) else 1
    if mode == "request":
        template, data, archive, error = argv[3:7]
        split, records, move = (int(v) for v in argv[7:10])
        with connect(port) as sock:
            sock.sendall(command(2, "Print", print_request_part(template, data, archive, error,
                                                               split, records, move)))
            sock.shutdown(socket.SHUT_WR)
            # The server answers nothing; its close ends the wait.
            return 0 if expect_close(sock) else 1
    if mode == "dbresult":
        with connect(port) as sock:
            sock.sendall(command(6, "Database command out.", string(argv[3])))
            sock.shutdown(socket.SHUT_WR)
            return 0 if expect_close(sock) else 1
    if mode == "session":
        return session(port, argv[3], argv[4], argv[5], argv[6:])
    print("unknown mode", mode)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
