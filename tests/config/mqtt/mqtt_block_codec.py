#!/usr/bin/env python3
"""Encoder and decoder of a channel's MQTT block, written from the block's
tables, to check the program's writer and reader.

check <cases.json> <ours.bin> <theirs.bin>: for every case, encodes the case's
record and commands, compares the container byte for byte with ours, decodes
ours and compares the values; writes our own containers to theirs.bin.
Prints one line per mismatch and "ok <n>" at the end.
"""
import json
import struct
import sys

CONTAINER = 8196
CRED = {1: ["ProductId", "DeviceName", "DeviceKey", "RegionId"], 2: ["DeviceName", "DeviceKey"],
        3: ["ProductId", "DeviceName", "DeviceKey"], 4: ["ProductId", "DeviceName", "DeviceKey"],
        5: ["ProductId", "DeviceName", "DeviceKey"]}


def ipv4(text):
    t = text.strip()
    parts = t.split(".")
    if len(parts) != 4 or not all(p.isdigit() for p in parts):
        return None
    nums = [int(p) for p in parts]
    return bytes(nums) if all(0 <= n <= 255 for n in nums) else None


def names_of(tags):
    if tags == "":
        return []
    pieces = tags.split(",")
    if pieces[-1] == "":
        pieces = pieces[:-1]
    return [p.strip() for p in pieces]


def encode(case):
    p, f, n = case["p"], {k: bytes.fromhex(v) for k, v in case["f"].items()}, case["n"]
    sec1 = b""
    if p in CRED:
        texts = [f[k] + b"\0" for k in CRED[p]]
        sec1 = b"".join(struct.pack("<H", len(t)) for t in texts) + b"".join(texts)
    host = f["ServerUrl"].decode("ascii")
    a = ipv4(host)
    hostfield = a if a is not None else host.strip().encode("ascii") + b"\0"
    cid, user, pw = (f[k] + b"\0" for k in ("ClientId", "UserName", "Password"))
    sec2 = struct.pack("<BBBBHHHBBBB", 0, n["SslTls"], 1 if a is not None else 0, n["AuthEnable"], n["KeepAlive"], 0,
                       n["Port"], len(hostfield), len(cid), len(user), len(pw)) + hostfield + cid + user + pw
    sec3 = bytes(10) if n["SslTls"] else b""
    tops = [f[k] + b"\0" for k in ("PublishTopic", "CommandTopic", "ResponseTopic")]
    sec4 = struct.pack("<HHHHHH", n["PublishInterval"], n["ResponseDelay"], *(len(t) for t in tops), 0) + b"".join(tops)
    recs, count = b"", 0
    for poll, tags_hex in case["cmds"]:
        tags = bytes.fromhex(tags_hex).decode("utf-8")
        if tags == "":
            continue
        names = b"".join(x.encode("utf-8") + b"\0" for x in names_of(tags))
        recs += struct.pack("<HHBB", poll, len(names), len(names_of(tags)), 0) + names
        count += 1
    odd = len(recs) % 2
    sec5 = struct.pack("<HH", count, len(recs) + odd) + recs + (b"\0" if odd else b"")
    head = struct.pack("<BB4sHHHHH", 0, p, b"mqtt", len(sec1), len(sec2), len(sec3), len(sec4), len(sec5)) + bytes(16)
    block = head + sec1 + sec2 + sec3 + sec4 + sec5
    out = struct.pack("<BBH", (case["ch"] & 0x3F) | 0x80, 1, len(block)) + block
    return out + bytes(CONTAINER - len(out))


def cstr(b, at, end, width):
    raw = b[at:end]
    z = raw.find(b"\0")
    raw = raw if z < 0 else raw[:z]
    return raw[:width - 1]


def decode(c):
    size = struct.unpack_from("<H", c, 2)[0]
    b = c[4:4 + size]
    p = b[1]
    lens = struct.unpack_from("<5H", b, 6)
    starts = [32]
    for L in lens[:-1]:
        starts.append(starts[-1] + L)
    f, n = {}, {}
    s = starts[0]
    if p in CRED:
        k = len(CRED[p])
        at = s + 2 * k
        for i, name in enumerate(CRED[p]):
            f[name] = cstr(b, at, s + lens[0], 1024)
            at += struct.unpack_from("<H", b, s + 2 * i)[0]
    s = starts[1]
    n["SslTls"], flag, n["AuthEnable"] = b[s + 1], b[s + 2], b[s + 3]
    n["KeepAlive"], n["Port"] = struct.unpack_from("<H", b, s + 4)[0], struct.unpack_from("<H", b, s + 8)[0]
    at = s + 14
    f["ServerUrl"] = ("%d.%d.%d.%d" % tuple(b[at:at + 4])).encode() if flag == 1 else cstr(b, at, s + lens[1], 1024)
    n["UrlIsIpv4"] = flag
    at += b[s + 10]
    for i, name in enumerate(("ClientId", "UserName", "Password")):
        f[name] = cstr(b, at, s + lens[1], 1024)
        at += b[s + 11 + i]
    s = starts[3]
    n["PublishInterval"], n["ResponseDelay"] = struct.unpack_from("<HH", b, s)
    at = s + 12
    for i, name in enumerate(("PublishTopic", "CommandTopic", "ResponseTopic")):
        f[name] = cstr(b, at, s + lens[3], 1024)
        at += struct.unpack_from("<H", b, s + 4 + 2 * i)[0]
    s = starts[4]
    count = struct.unpack_from("<H", b, s)[0]
    cmds, at = [], s + 4
    for _ in range(count):
        poll, nb, k, _z = struct.unpack_from("<HHBB", b, at)
        names = [x.decode("utf-8") for x in b[at + 6:at + 6 + nb].split(b"\0")[:k] if x]
        cmds.append([poll, ",".join(names)])
        at += 6 + nb
    return p, f, n, cmds


def expected(case):
    p = case["p"]
    f = {k: bytes.fromhex(v) for k, v in case["f"].items()}
    n = dict(case["n"])
    host = f["ServerUrl"].decode("ascii")
    a = ipv4(host)
    n["UrlIsIpv4"] = 1 if a is not None else 0
    f["ServerUrl"] = ("%d.%d.%d.%d" % tuple(a)).encode() if a is not None else host.strip().encode()
    keep = ["ClientId", "UserName", "Password", "ServerUrl", "PublishTopic", "CommandTopic", "ResponseTopic"]
    keep += CRED.get(p, [])
    f = {k: v for k, v in f.items() if k in keep}
    cmds = []
    for poll, tags_hex in case["cmds"]:
        tags = bytes.fromhex(tags_hex).decode("utf-8")
        if tags:
            cmds.append([poll, ",".join(x for x in names_of(tags) if x)])
    return p, f, n, cmds


def main():
    cases = json.load(open(sys.argv[2]))
    ours = open(sys.argv[3], "rb").read()
    bad = 0
    with open(sys.argv[4], "wb") as theirs:
        for i, case in enumerate(cases):
            c = ours[i * CONTAINER:(i + 1) * CONTAINER]
            mine = encode(case)
            theirs.write(mine)
            if mine != c:
                bad += 1
                print("case %d: containers differ at byte %d" % (i, next(k for k in range(CONTAINER) if mine[k] != c[k])))
            if decode(c) != expected(case):
                bad += 1
                print("case %d: decoded %r expected %r" % (i, decode(c), expected(case)))
    print("ok %d" % (len(cases) - bad) if bad == 0 else "bad %d" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
