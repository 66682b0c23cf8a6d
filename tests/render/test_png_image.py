#!/usr/bin/env python3
"""The PNG reader against images written here with each row filter, and the
files it must refuse."""
import random
import struct
import sys
import unittest
import zlib

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from png_image import PngError, decode_png  # noqa: E402


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def _filtered(kind, line, previous, step):
    """LINE written with row filter KIND: each byte less its predictor."""
    out = bytearray()
    for i, value in enumerate(line):
        a = line[i - step] if i >= step else 0
        b = previous[i]
        c = previous[i - step] if i >= step else 0
        predictor = [0, a, b, (a + b) // 2, _paeth(a, b, c)][kind]
        out.append((value - predictor) & 0xFF)
    return bytes([kind]) + bytes(out)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def encode_png(rows, filters, colour=2, depth=8, idat_pieces=1):
    """A PNG of ROWS (lists of pixel tuples), row r written with filter FILTERS[r]."""
    height, width, step = len(rows), len(rows[0]), len(rows[0][0])
    raw = [bytes(v for pixel in row for v in pixel) for row in rows]
    previous, data = bytes(width * step), b""
    for line, kind in zip(raw, filters):
        data += _filtered(kind, line, previous, step)
        previous = line
    packed = zlib.compress(data)
    cut = len(packed) // idat_pieces
    pieces = [packed[i * cut:(i + 1) * cut if i + 1 < idat_pieces else len(packed)] for i in range(idat_pieces)]
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"gAMA", struct.pack(">I", 45455))
            + b"".join(_chunk(b"IDAT", p) for p in pieces) + _chunk(b"IEND", b""))


def random_rows(rnd, width, height, step):
    # Runs of near values beside random ones, so Paeth picks each of its three predictors.
    rows = []
    for _ in range(height):
        base = rnd.randrange(256)
        rows.append([tuple((base + rnd.randrange(-3, 4)) % 256 if rnd.random() < 0.5 else rnd.randrange(256)
                           for _ in range(step)) for _ in range(width)])
    return rows


class DecodeTest(unittest.TestCase):
    def test_each_filter_and_both_layouts(self):
        rnd = random.Random(7)
        for colour, step in ((2, 3), (6, 4)):
            rows = random_rows(rnd, 9, 6, step)
            layouts = [[kind] * 6 for kind in range(5)] + [[4, 3, 2, 1, 0, 4], [0, 1, 2, 3, 4, 1]]
            for filters in layouts:
                with self.subTest(colour=colour, filters=filters):
                    image = decode_png(encode_png(rows, filters, colour, idat_pieces=3))
                    self.assertEqual((image.width, image.height), (9, 6))
                    self.assertEqual(image.rows, rows)
                    self.assertEqual(image.rgb(8, 5), rows[5][8][:3])

    def test_refused(self):
        rows = [[(1, 2, 3)] * 2] * 2
        good = encode_png(rows, [0, 0])
        broken_crc = good[:40] + bytes([good[40] ^ 1]) + good[41:]
        cases = {
            "not a PNG": b"GIF89a" + good[6:],
            "16-bit": encode_png([[(1, 2, 3, 4, 5, 6)] * 2] * 2, [0, 0], depth=16),
            "grey": encode_png([[(1,)] * 2] * 2, [0, 0], colour=0),
            "bad CRC": broken_crc,
            "cut short": good[:-20],
            "filter type 5": (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0))
                              + _chunk(b"IDAT", zlib.compress(b"\x05" + bytes(6) + b"\x00" + bytes(6)))
                              + _chunk(b"IEND", b"")),
        }
        for name, data in cases.items():
            with self.subTest(name):
                with self.assertRaises(PngError):
                    decode_png(data)


if __name__ == "__main__":
    unittest.main()
