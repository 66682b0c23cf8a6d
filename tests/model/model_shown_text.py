"""How a report shows quoted input and file names: bytes that could steer a
terminal are written as \\xNN."""
from model_rules import SHOWN_TEXT

# The length of a UTF-8 sequence by its first byte; others start none.
LEAD_LENGTHS = [(0xC2, 0xDF, 2), (0xE0, 0xEF, 3), (0xF0, 0xF4, 4)]


def sequence_at(data, i):
    """The valid UTF-8 sequence at i (Python's strict decoder judges it), or b""."""
    for low, high, length in LEAD_LENGTHS:
        if low <= data[i] <= high:
            try:
                data[i:i + length].decode("utf-8")
            except UnicodeDecodeError:
                return b""
            return data[i:i + length] if len(data) - i >= length else b""
    return b""


def escaped(data):
    return "".join(f"\\x{byte:02x}" for byte in data)


def shown(text, rules):
    """`text` (bytes as latin-1 characters) as reports show it, once that
    rule holds: control bytes (tab aside), DEL, the C1 controls and every
    byte of invalid UTF-8 escaped."""
    if SHOWN_TEXT not in rules:
        return text
    data = text.encode("latin-1")
    out = []
    i = 0
    while i < len(data):
        byte = data[i]
        if byte < 0x80:
            out.append(escaped(data[i:i + 1]) if (byte < 0x20 and byte != 9) or byte == 0x7F
                       else chr(byte))
            i += 1
            continue
        sequence = sequence_at(data, i)
        if not sequence or (sequence[0] == 0xC2 and sequence[1] < 0xA0):
            step = len(sequence) or 1
            out.append(escaped(data[i:i + step]))
            i += step
            continue
        out.append(sequence.decode("latin-1"))
        i += len(sequence)
    return "".join(out)
