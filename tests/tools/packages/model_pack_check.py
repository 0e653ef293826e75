#!/usr/bin/python3
"""Reads a model package (.datz) on its own: the container header, the zlib
stream and the image table, and prints what it finds as key=value lines."""
import struct
import sys
import zlib

STREAM_AT = {1: 28, 2: 1232, 3: 392, 4: 1232}

data = open(sys.argv[1], 'rb').read()
version, packed_crc, packed_len = struct.unpack_from('<III', data, 0)
magic = data[12:19]
plain_crc, plain_len = struct.unpack_from('<II', data, 20)
start = STREAM_AT[version]
stream = data[start:start + packed_len]
image = zlib.decompress(stream)
print('container=%d' % version)
print('magic=%s' % magic.rstrip(b'\0').decode())
print('crc_ok=%d' % (zlib.crc32(stream) == packed_crc and zlib.crc32(image) == plain_crc
                     and len(image) == plain_len and start + packed_len == len(data)))
ver, = struct.unpack_from('<I', image, 0)
print('version=%d' % ver)
print('tag=%s' % image[4:12].rstrip(b'\0').decode())
print('tag_nul=%d' % (image[11] == 0))
n, = struct.unpack_from('<I', image, 12)
print('count=%d' % n)
total, = struct.unpack_from('<I', image, 336)
print('total=%d' % total)
print('length=%d' % len(image))
clean = True
sum_sizes = 0
for i in range(8):
    name = image[16 + 32 * i:16 + 32 * (i + 1)]
    size, = struct.unpack_from('<I', image, 272 + 4 * i)
    offset, = struct.unpack_from('<I', image, 304 + 4 * i)
    if i < n:
        text = name.split(b'\0')[0]
        print('name%d=%s' % (i, text.decode('gbk')))
        print('size%d=%d' % (i, size))
        print('offset%d=%d' % (i, offset))
        print('nul%d=%d' % (i, image[340 + offset + size] == 0))
        sum_sizes += size + 1
        clean = clean and all(b == 0 for b in name[len(text):])
    else:
        clean = clean and name == bytes(32) and size == 0 and offset == 0
print('slots_clean=%d' % clean)
print('sum=%d' % sum_sizes)
