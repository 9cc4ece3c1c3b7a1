#!/usr/bin/env python3
"""Writes the fuzz regression inputs too big to keep in the tree into OUT/<target>/.

These are the files that once crashed or exhausted the game (a store nested 100,000 deep, a
store of 8 MiB of '[', a valid PNG of 16384 x 16384) and their kin for the other JSON and XML
readers. Usage: make_regressions.py OUT
"""
import os
import struct
import sys
import zlib


def write(out, target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def png(width, height, depth, colour_type, row_bytes, after_header=b"", rows=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    z = zlib.compressobj(9)
    row = bytes(1 + row_bytes)
    idat = b"".join(z.compress(row) for _ in range(height if rows is None else rows)) + z.flush()
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + after_header + chunk(b"IDAT", idat) +
            chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    deep = 100000
    write(out, "store", "value-nested-100000.json", b'{"k":' + b"[" * deep + b"]" * deep + b"}")
    write(out, "store", "objects-nested-100000.json", b'{"a":' * deep + b"1" + b"}" * deep)
    write(out, "store", "brackets-8MiB.json", b"[" * (8 << 20))
    write(out, "skeleton", "bones-nested-100000.json", b'{"bones":' + b"[" * deep + b"]" * deep + b"}")
    write(out, "particles", "dict-nested-100000.plist", b"<plist>" + b"<dict>" * deep + b"</dict>" * deep + b"</plist>")
    # 1 bit a pixel, 16384 x 16384: 33 KB on disk, a gigabyte decoded.
    write(out, "png", "bitmap-16384x16384.png", png(16384, 16384, 1, 0, 2048))
    # What once reached the atlas pages' strip decoder unchecked: a page declaring 16384 x 16384
    # RGBA (1 GB decoded; its first 256 rows are there, which is all a decoder that ignores the
    # header's size needs to get going), and a good 64 x 64 page with a 113-byte sPLT chunk put
    # in after its header whose length field claims 1.4 GB.
    write(out, "png_strips", "page-16384x16384.png", png(16384, 16384, 8, 6, 16384 * 4, rows=256))
    splt = struct.pack(">I", 1409286156) + b"sPLT" + b"v" * 105
    page = png(64, 64, 8, 6, 64 * 4, after_header=splt)
    write(out, "png_strips", "page-with-splt-claiming-1400MB.png", page)
    write(out, "png", "page-with-splt-claiming-1400MB.png", page)


if __name__ == "__main__":
    main()
