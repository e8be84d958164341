#!/usr/bin/env python3
"""A second, independent reader and writer of a text's annotation files, for interoperability checks.

Anchor file "<base>.num": nothing but 12-byte records, three little-endian signed 32-bit integers
each: Position (byte position in the HTML source, counted with the marks of all earlier records in
place), Number (the comment's number), Length (the mark's length). A file whose size is not a
multiple of 12 is damaged: its whole records count.

Comment file "<base>.cmnt": Windows-1251 text, lines ended by CR LF (CR or LF alone also end a line
when reading). Line 1: the last number issued. Then per comment: "%%%%%", the number in decimal,
the text lines. A new file is "1", "%%%%%", "0". The block of N starts, from the second line on,
at a "%%%%%" line followed by the line N; the last line of a file is never a block start; the
text runs to the next "%%%%%" line or the end. A text line made only of '%', five or more, is
stored with one '%' more (and read back with one less when it has six or more).

Comment mark for N: <img alt="Комментарий$N$" src="F"/ > with F the picture's file name.

Listing line of a comment: lines joined by the two characters \\n, a backslash written \\\\, a TAB
\\t. A base name's anchors come first, in file order; then the comments of its comment file that
no anchor names (but for an empty block 0), with an empty POSITION.

Usage:
  annotation_ref.py list WORK_DIR     prints BASE TAB NUMBER TAB POSITION TAB TEXT per comment
"""
import os
import re
import struct
import sys

SEPARATOR = b"%%%%%"
RECORD = struct.Struct("<iii")
ALT_PREFIX = "Комментарий$".encode("cp1251")
NUMBER = re.compile(rb"[+-]?[0-9]+")


# ---- anchor file -------------------------------------------------------------------------------

def decode_anchors(data):
    """(list of (position, number, length), damaged)"""
    whole = len(data) - len(data) % RECORD.size
    anchors = [RECORD.unpack_from(data, at) for at in range(0, whole, RECORD.size)]
    return anchors, whole != len(data)


def read_anchors(path):
    with open(path, "rb") as f:
        return decode_anchors(f.read())


def encode_anchors(anchors):
    return b"".join(RECORD.pack(*a) for a in anchors)


def write_anchors(path, anchors):
    with open(path, "wb") as f:
        f.write(encode_anchors(anchors))


# ---- comment file ------------------------------------------------------------------------------

def split_lines(data):
    if not data:
        return []
    parts = re.split(rb"\r\n|\r|\n", data)
    if data.endswith(b"\r") or data.endswith(b"\n"):
        parts.pop()
    return parts


def join_lines(lines):
    return b"".join(line + b"\r\n" for line in lines)


def read_comment_lines(path):
    with open(path, "rb") as f:
        return split_lines(f.read())


def write_comment_lines(path, lines):
    with open(path, "wb") as f:
        f.write(join_lines(lines))


def new_comment_file():
    return [b"1", SEPARATOR, b"0"]


def as_number(line):
    if not NUMBER.fullmatch(line):
        return None
    value = int(line)
    return value if -2**31 <= value < 2**31 else None


def escape(line):
    return line + b"%" if len(line) >= 5 and line.strip(b"%") == b"" else line


def unescape(line):
    return line[1:] if len(line) >= 6 and line.strip(b"%") == b"" else line


def block_starts(lines):
    """Indexes of the lines that start a block."""
    return [i for i in range(1, len(lines) - 1) if lines[i] == SEPARATOR]


def find_block(lines, number):
    """(start, end) of N's block, or None."""
    starts = block_starts(lines)
    for k, i in enumerate(starts):
        if as_number(lines[i + 1]) == number:
            end = starts[k + 1] if k + 1 < len(starts) else len(lines)
            return i, end
    return None


def block_text(lines, number):
    found = find_block(lines, number)
    if found is None:
        return None
    start, end = found
    return [unescape(line) for line in lines[start + 2:end]]


def blocks(lines):
    """(number, text) of every block in file order."""
    starts = block_starts(lines)
    out = []
    for k, i in enumerate(starts):
        number = as_number(lines[i + 1])
        if number is not None:
            end = starts[k + 1] if k + 1 < len(starts) else len(lines)
            out.append((number, [unescape(line) for line in lines[i + 2:end]]))
    return out


def set_block(lines, number, text):
    lines = list(lines)
    block = [SEPARATOR, str(number).encode()] + [escape(t) for t in text]
    found = find_block(lines, number)
    if found:
        lines[found[0]:found[1]] = block
    else:
        if len(lines) >= 2 and lines[-1] == SEPARATOR:
            lines[-1] = escape(lines[-1])
        lines += block
    return lines


def delete_block(lines, number):
    found = find_block(lines, number)
    if not found:
        return list(lines), False
    return lines[:found[0]] + lines[found[1]:], True


def next_number(lines):
    """(number, new lines) for a new comment; lines None means no file yet."""
    if lines is None:
        return 1, new_comment_file()
    n = as_number(lines[0]) if lines else None
    if n is None or n < 0 or n == 2**31 - 1:
        raise ValueError("counter line is not a number")
    return n + 1, [str(n + 1).encode()] + list(lines[1:])


# ---- marks -------------------------------------------------------------------------------------

def mark(number, picture=b"comment.gif"):
    return b'<img alt="' + ALT_PREFIX + str(number).encode() + b'$" src="' + picture + b'"/ >'


def apply_anchors(source, anchors, picture=b"comment.gif"):
    """The source with the marks of a sound anchor file put in."""
    for position, number, _length in anchors:
        source = source[:position] + mark(number, picture) + source[position:]
    return source


# ---- listing -----------------------------------------------------------------------------------

def listing_text(lines):
    def one(line):
        return line.replace(b"\\", b"\\\\").replace(b"\t", b"\\t")
    return b"\\n".join(one(line) for line in lines).decode("cp1251")


def listing(work):
    """(rows as text lines, damaged) for a work folder, in anchor file name order."""
    rows = []
    damaged = False
    bases = set()
    if os.path.isdir(work):
        for name in os.listdir(os.fsencode(work)):
            path = os.path.join(os.fsencode(work), name)
            for end in (b".num", b".cmnt"):
                if name.endswith(end) and os.path.isfile(path):
                    bases.add(name[:-len(end)])
    for base in sorted(bases, key=lambda b: b + b".num"):
        path = os.path.join(os.fsencode(work), base + b".num")
        anchors, cut = read_anchors(path) if os.path.isfile(path) else ([], False)
        damaged |= cut
        comment_path = path[:-4] + b".cmnt"
        lines = read_comment_lines(comment_path) if os.path.isfile(comment_path) else []
        numbers = {number for _position, number, _length in anchors}
        seen = set()
        unanchored = []
        for number, text in blocks(lines):
            if number in seen:
                continue
            seen.add(number)
            if number not in numbers and not (number == 0 and not text):
                unanchored.append((number, text))
        if os.path.isfile(comment_path) and (anchors or unanchored) and (not lines or as_number(lines[0]) is None):
            damaged = True
        name = base.decode("utf-8", "surrogateescape")
        for position, number, _length in anchors:
            text = block_text(lines, number) or []
            rows.append("%s\t%d\t%d\t%s" % (name, number, position, listing_text(text)))
        for number, text in unanchored:
            rows.append("%s\t%d\t\t%s" % (name, number, listing_text(text)))
    return rows, damaged


def main(argv):
    if len(argv) == 3 and argv[1] == "list":
        rows, damaged = listing(argv[2])
        for row in rows:
            print(row)
        return 1 if damaged else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
