#!/usr/bin/python3
"""A stand-in for the cloud relay of the TCP link, on 127.0.0.1 only.

    cloudrelay.py STATE_DIR [options]

Listens on a port P and on P + 1 (P written to STATE_DIR/port once both
listen). Every connection on P has the bytes it sends recorded in
STATE_DIR/main.<n> (the first bytes of a link); a connection on P + 1 gets the
greeting, has the query it sends recorded in STATE_DIR/query.<n>, then gets
the reply, cut into --segments pieces --gap-ms apart, and is closed.

Options:
  --greeting TEXT   sent first on P + 1 (default "hello"; "" sends none)
  --reply HEX       the reply bytes in hex (default: none, the socket stays silent)
  --segments N      pieces of the reply (default 1)
  --gap-ms MS       pause between the pieces (default 100)
  --port P          use this port for P (default: two free neighbouring ports)
"""
import argparse
import os
import socket
import sys
import threading
import time


def listen(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(8)
    return s


def pair(fixed):
    if fixed:
        return fixed, listen(fixed), listen(fixed + 1)
    for _ in range(200):
        probe = listen(0)
        port = probe.getsockname()[1]
        probe.close()
        if port >= 65535:
            continue
        try:
            a = listen(port)
        except OSError:
            continue
        try:
            b = listen(port + 1)
        except OSError:
            a.close()
            continue
        return port, a, b
    sys.exit("no two free neighbouring ports")


def write_file(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def record(conn, path, quiet):
    """Receives until the peer closes, or `quiet` seconds pass without data once some came."""
    got = b""
    conn.settimeout(10.0)
    while True:
        try:
            chunk = conn.recv(8192)
        except socket.timeout:
            break
        if not chunk:
            break
        got += chunk
        write_file(path, got)
        if quiet:
            conn.settimeout(quiet)
    return got


def serve_main(server, state):
    n = 0
    while True:
        conn, _ = server.accept()
        n += 1
        path = os.path.join(state, "main.%d" % n)
        write_file(path, b"")
        threading.Thread(target=record, args=(conn, path, None), daemon=True).start()


def serve_query(server, state, args):
    n = 0
    reply = bytes.fromhex(args.reply) if args.reply else b""
    while True:
        conn, _ = server.accept()
        n += 1
        if args.greeting:
            conn.sendall(args.greeting.encode())
        record(conn, os.path.join(state, "query.%d" % n), 0.3)
        if reply:
            count = max(1, args.segments)
            size = (len(reply) + count - 1) // count
            for i in range(0, len(reply), size):
                conn.sendall(reply[i:i + size])
                time.sleep(args.gap_ms / 1000.0)
            conn.close()
        else:
            time.sleep(10)
            conn.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("state")
    p.add_argument("--greeting", default="hello")
    p.add_argument("--reply", default="")
    p.add_argument("--segments", type=int, default=1)
    p.add_argument("--gap-ms", type=int, default=100)
    p.add_argument("--port", type=int, default=0)
    args = p.parse_args()
    port, main_server, query_server = pair(args.port)
    threading.Thread(target=serve_main, args=(main_server, args.state), daemon=True).start()
    threading.Thread(target=serve_query, args=(query_server, args.state, args), daemon=True).start()
    write_file(os.path.join(args.state, "port"), str(port).encode())
    while True:
        time.sleep(1)


if __name__ == "__main__":
    main()
