#!/usr/bin/python3
"""Reads a package (.datz) on its own: the container header, the zlib stream
and the image table of a model package ("model") or a code-template package
("template"), and prints what it finds as key=value lines."""
import struct
import sys
import zlib

STREAM_AT = {1: 28, 2: 1232, 3: 392, 4: 1232}

# Where the tables of each kind of image lie: slots, names, sizes, offsets,
# data length, data area.
LAYOUT = {
    'model': dict(slots=8, names=16, sizes=272, offsets=304, total=336, data=340),
    'template': dict(slots=32, names=56, sizes=1080, offsets=1208, total=1336, data=1340),
}

kind, path = sys.argv[1], sys.argv[2]
lay = LAYOUT[kind]
data = open(path, 'rb').read()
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
if kind == 'template':
    print('kind=%s' % image[12:20].rstrip(b'\0').decode())
    print('kind_clean=%d' % (image[12:20] == b'c_plc.\0\0'))
    family = image[20:52]
    text = family.split(b'\0')[0]
    print('family=%s' % text.decode('gbk'))
    print('family_clean=%d' % all(b == 0 for b in family[len(text):]))
    n, = struct.unpack_from('<I', image, 52)
else:
    n, = struct.unpack_from('<I', image, 12)
print('count=%d' % n)
total, = struct.unpack_from('<I', image, lay['total'])
print('total=%d' % total)
print('length=%d' % len(image))
clean = True
sum_sizes = 0
for i in range(lay['slots']):
    name = image[lay['names'] + 32 * i:lay['names'] + 32 * (i + 1)]
    size, = struct.unpack_from('<I', image, lay['sizes'] + 4 * i)
    offset, = struct.unpack_from('<I', image, lay['offsets'] + 4 * i)
    if i < n:
        text = name.split(b'\0')[0]
        print('name%d=%s' % (i, text.decode('gbk')))
        print('size%d=%d' % (i, size))
        print('offset%d=%d' % (i, offset))
        print('nul%d=%d' % (i, image[lay['data'] + offset + size] == 0))
        sum_sizes += size + 1
        clean = clean and all(b == 0 for b in name[len(text):])
    else:
        clean = clean and name == bytes(32) and size == 0 and offset == 0
print('slots_clean=%d' % clean)
print('sum=%d' % sum_sizes)
