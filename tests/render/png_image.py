"""Reads a PNG file into pixels, for the render checks: 8-bit RGB or RGBA, not
interlaced, every one of the five row filters; anything else is refused.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {2: 3, 6: 4}  # colour type -> samples a pixel


class PngError(ValueError):
    pass


class Image:
    """WIDTH x HEIGHT pixels, row 0 at the top; each pixel a tuple of 3 (RGB)
    or 4 (RGBA) values 0..255."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    def pixel(self, column, row):
        return self.rows[row][column]

    def rgb(self, column, row):
        return self.rows[row][column][:3]

    def contains(self, column, row):
        return 0 <= column < self.width and 0 <= row < self.height

    def positions(self):
        """Every (column, row), row by row."""
        return ((c, r) for r in range(self.height) for c in range(self.width))


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    to_left, to_up, to_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if to_left <= to_up and to_left <= to_up_left:
        return left
    return up if to_up <= to_up_left else up_left


def _unfilter(data, width, height, step):
    """The raw sample bytes of each row; STEP is the bytes of one pixel."""
    stride = width * step
    if len(data) != height * (stride + 1):
        raise PngError(f"image data holds {len(data)} bytes, wanted {height * (stride + 1)}")
    rows, previous = [], bytearray(stride)
    for r in range(height):
        start = r * (stride + 1)
        kind, line = data[start], bytearray(data[start + 1:start + 1 + stride])
        if kind == 1:  # Sub
            for i in range(step, stride):
                line[i] = (line[i] + line[i - step]) & 0xFF
        elif kind == 2:  # Up
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 0xFF
        elif kind == 3:  # Average
            for i in range(stride):
                left = line[i - step] if i >= step else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:  # Paeth
            for i in range(stride):
                if i >= step:
                    line[i] = (line[i] + _paeth(line[i - step], previous[i], previous[i - step])) & 0xFF
                else:
                    line[i] = (line[i] + previous[i]) & 0xFF
        elif kind != 0:
            raise PngError(f"row {r} has filter type {kind}")
        rows.append(line)
        previous = line
    return rows


def decode_png(data):
    """The Image in the PNG file bytes DATA."""
    if not data.startswith(SIGNATURE):
        raise PngError("not a PNG file")
    at, header, compressed = len(SIGNATURE), None, bytearray()
    while True:
        if at + 8 > len(data):
            raise PngError("the file ends before its IEND chunk")
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length or at + 12 + length > len(data):
            raise PngError(f"chunk {kind!r} is cut short")
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise PngError(f"chunk {kind!r} fails its CRC")
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS:
        raise PngError(f"bit depth {depth}, colour type {colour}: only 8-bit RGB and RGBA are read")
    if interlace != 0:
        raise PngError("interlaced images are not read")
    step = CHANNELS[colour]
    rows = _unfilter(zlib.decompress(bytes(compressed)), width, height, step)
    pixels = [[tuple(line[c * step:(c + 1) * step]) for c in range(width)] for line in rows]
    return Image(width, height, pixels)


def read_png(path):
    with open(path, "rb") as source:
        return decode_png(source.read())
