#!/usr/bin/env python3
"""A second, independent builder and reader of the content archive, for interoperability checks.

It lays the archive out differently from quill on purpose: folders are numbered depth-first with
subfolders before their parent (the root comes last), the entry ranges of the folders follow that
order, and member data is written in reverse entry order. Members are deflated (zlib level 6)
when that makes them smaller, else stored; a member can be forced to stay stored.

Format (integers 32-bit little-endian, signed):
  0    (U - P) ^ MASK1          U = unpacked directory size
  4    P ^ MASK2                P = packed directory size
  8    directory, P bytes (stored when U == P, else zlib)
  8+P  data area
Directory: F, E, unused, root, F x {first entry, entry count}, E x 80-byte entries
{name[64] folded cp1251, offset or folder index, packed, unpacked, kind 1 file / 2 folder}.

Usage:
  archive_ref.py pack SRC_DIR OUT.dat
  archive_ref.py ls ARCHIVE
  archive_ref.py cat ARCHIVE PATH
"""
import os
import struct
import sys
import zlib

MASK1 = 0x51A7E3C5
MASK2 = 0x2B9D4F17
FILE, FOLDER = 1, 2


class Damaged(Exception):
    pass


def fold(name: bytes) -> bytes:
    out = bytearray()
    for b in name:
        if b == 0x2F:
            b = 0x5C
        elif 0x61 <= b <= 0x7A or b >= 0xE0:
            b -= 0x20
        out.append(b)
    return bytes(out)


def split_path(path) -> list:
    if isinstance(path, str):
        path = path.encode("cp1251")
    return [p for p in fold(path).split(b"\\")]


def build(files: dict, stored=()) -> bytes:
    """files: {path (str, '\\' or '/', or cp1251 bytes): bytes}. Returns the archive bytes."""
    stored = {tuple(split_path(p)) for p in stored}
    tree = {}
    for path, data in files.items():
        parts = split_path(path)
        node = tree
        for part in parts[:-1]:
            node = node.setdefault(part, {})
            if not isinstance(node, dict):
                raise ValueError("file used as folder: %r" % (path,))
        node[parts[-1]] = (data, tuple(parts) in stored)

    folders = []  # (node, index) in post order: subfolders before their parent

    def number(node):
        for name in sorted(node, reverse=True):
            if isinstance(node[name], dict):
                number(node[name])
        folders.append(node)

    number(tree)
    index_of = {id(n): i for i, n in enumerate(folders)}

    folder_records = []
    entries = []  # [name, offset/index, packed, unpacked, kind, payload]
    for node in folders:
        folder_records.append((len(entries), len(node)))
        for name in sorted(node, reverse=True):
            if len(name) > 64:
                raise ValueError("name over 64 bytes: %r" % name)
            value = node[name]
            if isinstance(value, dict):
                entries.append([name, index_of[id(value)], 0, 0, FOLDER, None])
            else:
                data, keep = value
                packed = zlib.compress(data, 6)
                payload = data if keep or len(packed) >= len(data) else packed
                entries.append([name, 0, len(payload), len(data), FILE, payload])

    area = bytearray()
    for entry in reversed(entries):
        if entry[4] == FILE:
            entry[1] = len(area)
            area += entry[5]

    directory = bytearray(struct.pack("<iiii", len(folders), len(entries), 0x5EED, len(folders) - 1))
    for first, count in folder_records:
        directory += struct.pack("<ii", first, count)
    for name, offset, packed, unpacked, kind, _ in entries:
        directory += name.ljust(64, b"\0") + struct.pack("<iiii", offset, packed, unpacked, kind)
    packed_dir = zlib.compress(bytes(directory), 9)
    if len(packed_dir) >= len(directory):
        packed_dir = bytes(directory)
    header = struct.pack("<II", ((len(directory) - len(packed_dir)) & 0xFFFFFFFF) ^ MASK1, len(packed_dir) ^ MASK2)
    return header + packed_dir + bytes(area)


def header_words(unpacked: int, packed: int) -> bytes:
    return struct.pack("<II", ((unpacked - packed) & 0xFFFFFFFF) ^ MASK1, (packed & 0xFFFFFFFF) ^ MASK2)


def _signed(v):
    return v - (1 << 32) if v & 0x80000000 else v


def read(blob: bytes) -> dict:
    """Returns {cp1251 path with '\\': bytes} for every file member reachable from the root."""
    if len(blob) < 8:
        raise Damaged("short header")
    w1, w2 = struct.unpack_from("<II", blob, 0)
    packed = _signed(w2 ^ MASK2)
    unpacked = _signed(w1 ^ MASK1) + packed
    if packed < 0 or 8 + packed > len(blob) or unpacked < 16:
        raise Damaged("bad header")
    raw = blob[8:8 + packed]
    if unpacked == packed:
        directory = raw
    else:
        try:
            directory = zlib.decompress(raw)
        except zlib.error as e:
            raise Damaged("directory: %s" % e)
        if len(directory) != unpacked:
            raise Damaged("directory size")
    fcount, ecount, _, root = struct.unpack_from("<iiii", directory, 0)
    if fcount < 0 or ecount < 0 or 16 + 8 * fcount + 80 * ecount > len(directory) or not 0 <= root < fcount:
        raise Damaged("counts")
    folders = [struct.unpack_from("<ii", directory, 16 + 8 * i) for i in range(fcount)]
    base = 16 + 8 * fcount
    entries = []
    for i in range(ecount):
        at = base + 80 * i
        name = directory[at:at + 64].split(b"\0", 1)[0]
        entries.append((name,) + struct.unpack_from("<iiii", directory, at + 64))
    data_start = 8 + packed
    out = {}
    seen = set()

    def walk(folder, prefix):
        if folder in seen:
            return
        seen.add(folder)
        first, count = folders[folder]
        if first < 0 or count < 0 or first + count > ecount:
            raise Damaged("folder range")
        for name, offset, psize, usize, kind in entries[first:first + count]:
            if kind == FOLDER:
                if not 0 <= offset < fcount:
                    raise Damaged("folder index")
                walk(offset, prefix + name + b"\\")
            elif kind == FILE:
                if offset < 0 or psize < 0 or usize < 0 or data_start + offset + psize > len(blob):
                    raise Damaged("member bounds")
                data = blob[data_start + offset:data_start + offset + psize]
                if psize != usize:
                    try:
                        data = zlib.decompress(data)
                    except zlib.error as e:
                        raise Damaged("member: %s" % e)
                    if len(data) != usize:
                        raise Damaged("member size")
                out[prefix + name] = data

    walk(root, b"")
    return out


def tree_files(src: str) -> dict:
    files = {}
    for dirpath, _, names in os.walk(src):
        for n in names:
            full = os.path.join(dirpath, n)
            rel = os.path.relpath(full, src).replace(os.sep, "\\")
            with open(full, "rb") as f:
                files[rel] = f.read()
    return files


def main(argv):
    if len(argv) == 4 and argv[1] == "pack":
        with open(argv[3], "wb") as f:
            f.write(build(tree_files(argv[2])))
        return 0
    if len(argv) == 3 and argv[1] == "ls":
        with open(argv[2], "rb") as f:
            for path, data in sorted(read(f.read()).items()):
                print("%s\t%d" % (path.decode("cp1251"), len(data)))
        return 0
    if len(argv) == 4 and argv[1] == "cat":
        with open(argv[2], "rb") as f:
            members = read(f.read())
        key = fold(argv[3].encode("cp1251")).lstrip(b"\\")
        if key not in members:
            print("not found", file=sys.stderr)
            return 1
        sys.stdout.buffer.write(members[key])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
