"""An independent implementation of the reader's index search and of the index build, for checking
quill against it. Standard library only. All text is Windows-1251 bytes.

Search: split_words, split_by, match_word, match_word_lists, search_index, search_contents.
Index: html_title, visible_text, build_index, collection_texts.
"""

import html.entities

MIN_WORD = 3
ANY_WORD, ALL_WORDS = 0, 1

DELIMITERS = frozenset(
    b'\t\n\r !"\'()*+,-./:;<=>?[\\]_`{|}~'
    + bytes([0x84, 0x85, 0x87, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0xA0, 0xA4, 0xA6, 0xA7,
             0xAB, 0xAD, 0xB0, 0xB1, 0xB7, 0xBB]))
assert len(DELIMITERS) == 49


class NoGoodWords(Exception):
    pass


def _strip_controls(b):
    i, j = 0, len(b)
    while i < j and b[i] < 33:
        i += 1
    while j > i and b[j - 1] < 33:
        j -= 1
    return b[i:j]


def split_words(text, strict):
    nul = text.find(b'\0')
    if nul >= 0:
        text = text[:nul]
    words, current = [], bytearray()
    for c in text + b' ':  # a final delimiter ends the last word
        if c in DELIMITERS:
            word = _strip_controls(bytes(current))
            if len(word) >= MIN_WORD:
                words.append(word)
            current = bytearray()
        else:
            current.append(c)
    if strict and not words:
        raise NoGoodWords()
    return words


def split_by(sep, text):
    if not sep:
        return [text] if text else []
    pieces, seen, start, i = [], False, 0, 0
    while i + len(sep) <= len(text):
        if text[i:i + len(sep)] == sep:
            piece = _strip_controls(text[start:i])
            if piece:
                pieces.append(piece)
            seen = True
            i += len(sep)
            start = i
        else:
            i += 1
    rest = text[start:]
    if seen and len(pieces) == 1:
        pieces.append(rest)
    elif rest:
        pieces.append(rest)
    return pieces


def upper(b):
    out = bytearray(b)
    for i, c in enumerate(out):
        if 0x61 <= c <= 0x7A or c >= 0xE0:
            out[i] = c - 0x20
        elif c == 0xB8:
            out[i] = 0xA8
    return bytes(out)


def lower(b):
    out = bytearray(b)
    for i, c in enumerate(out):
        if 0x41 <= c <= 0x5A or 0xC0 <= c <= 0xDF:
            out[i] = c + 0x20
        elif c == 0xA8:
            out[i] = 0xB8
    return bytes(out)


def match_word(query, candidate, whole, case):
    if not query:
        return False
    if not case:
        query, candidate = upper(query), upper(candidate)
    if whole:
        return query == candidate
    return query in candidate


def match_word_lists(candidates, queries, mode, whole, case):
    if not candidates:
        return False
    found = [any(match_word(q, c, whole, case) for c in candidates) for q in queries]
    return all(found) and bool(found) if mode == ALL_WORDS else any(found)


def read_lines(data):
    """Lines as the reader's line reader gives them: a line ends at CR, LF bytes vanish."""
    lines, pos = [], 0
    while pos < len(data):
        cr = data.find(b'\r', pos)
        end = len(data) if cr < 0 else cr
        lines.append(data[pos:end].replace(b'\n', b''))
        pos = end + 1
    return lines


def _to_int(piece):
    s = piece.decode('latin-1')
    body = s[1:] if s[:1] in ('+', '-') else s
    if not body or not all('0' <= ch <= '9' for ch in body):
        raise ValueError(piece)
    value = int(s)
    if not -2 ** 31 <= value < 2 ** 31:
        raise ValueError(piece)
    return value


class _Abandon(Exception):
    pass


def _keyword_phase(keywords, query, mode, whole, case):
    words = split_words(query, True)
    result, numbers = False, []
    lines = read_lines(keywords)
    for word in words:
        collected, hit = b'', False
        for line in lines:
            p = line.find(b':') + 1  # 1-based, 0 when missing
            key = line[:p - 2] if p >= 2 else b''
            if p and match_word(word, key, whole, case):
                hit = True
                collected += line[p - 1:]
        if hit:
            got = split_by(b':', collected)
            if not numbers:
                numbers = got
            elif mode == ALL_WORDS:
                numbers = [n for n in got if n in numbers]
                if not numbers:
                    return result, b''
            else:
                for n in got:
                    if n not in numbers:
                        numbers.append(n)
            result = True
        elif mode == ALL_WORDS:
            return False, b''
    return result, b':'.join(numbers)


def _file_phase(files, number_list, refs, titles):
    numbers = split_by(b':', number_list)
    for k, line in enumerate(read_lines(files), 1):
        for n in numbers:
            try:
                value = _to_int(n)
            except ValueError:
                raise _Abandon()
            if value == k:
                pieces = split_by(b'#:#', line)
                if pieces:
                    refs.append(pieces[0])
                    titles.append(pieces[1] if len(pieces) > 1 else pieces[0])
                break
    return bool(refs)


def search_index(pairs, query, mode=ANY_WORD, whole=False, case=False):
    """pairs: [(keyword index bytes or None, file index bytes or None)]. Returns (refs, titles,
    result, warnings); raises NoGoodWords."""
    refs, titles, warnings, result = [], [], [], False
    for keywords, files in pairs:
        try:
            if keywords is None:
                continue
            hit, number_list = _keyword_phase(keywords, query, mode, whole, case)
            if not hit:
                continue
            if files is None:
                warnings.append('missing file index')
                result = result or bool(refs)
                continue
            if _file_phase(files, number_list, refs, titles):
                result = True
        except _Abandon:
            pass
    return refs, titles, result, warnings


# --- Contents lists ---

def parse_contents(data):
    """[(caption, path, depth, parent)] in file order."""
    entries = []
    for line in read_lines(data):
        if not line or b';' not in line:
            continue
        tabs = len(line) - len(line.lstrip(b'\t'))
        path, caption = line.split(b';', 1)
        path = path.lstrip(bytes(range(33)))
        caption = caption.strip(bytes(range(33)))
        parent = -1
        if entries and tabs > 0:
            prev = len(entries) - 1
            depth = entries[prev][2]
            if tabs > depth:
                parent = prev
            elif tabs == depth:
                parent = entries[prev][3]
            else:
                parent = next(i for i in range(prev, -1, -1) if entries[i][2] == tabs - 1)
        entries.append((caption, path, 0 if parent < 0 else entries[parent][2] + 1, parent))
    return entries


def search_contents(entries, query, mode=ANY_WORD, whole=False, case=False):
    words = split_words(query, True)
    refs, titles = [], []
    for i, (caption, path, _depth, _parent) in enumerate(entries):
        if match_word_lists(split_words(caption, False), words, mode, whole, case):
            refs.append(b'index=%d=' % i + path)
            titles.append(caption)
    return refs, titles


def layout_sections(struct_txt, collection_folder):
    """[(number, list file)] of the htmltree records in order; a light reading of struct.txt that
    is enough for files whose keys stand one record after the other."""
    records, current = [], None
    for line in read_lines(struct_txt):
        low = line.lower()
        stripped = low.strip()
        if stripped.startswith(b'*') and not stripped.startswith(b'*workpath'):
            current = {}
            records.append(current)
        if current is None:
            continue
        for key in (b'idnf=', b'fnlist=', b'number='):
            at = low.find(key)
            if at >= 0:
                value = line[at + len(key):].split(b';')[0].strip()
                current.setdefault(key, value)
    sections = []
    for r in records:
        if r.get(b'idnf=', b'').lower() == b'htmltree':
            sections.append((int(r.get(b'number=', b'0')), collection_folder + r.get(b'fnlist=', b'')))
    return sections


# --- HTML ---

INLINE = {'a', 'abbr', 'acronym', 'b', 'bdi', 'bdo', 'big', 'cite', 'code', 'del', 'dfn', 'em', 'font',
          'i', 'ins', 'kbd', 'mark', 'nobr', 'q', 's', 'samp', 'small', 'span', 'strike', 'strong', 'sub',
          'sup', 'tt', 'u', 'var', 'wbr'}
HIDDEN = {'title', 'script', 'style'}
# Every named entity of HTML 4, as the reader's viewer knows them, with the upper-case forms of four
# and "apos" and "percnt".
ENTITIES = dict(html.entities.name2codepoint)
ENTITIES.update({'apos': 0x27, 'AMP': 0x26, 'GT': 0x3E, 'LT': 0x3C, 'QUOT': 0x22, 'percnt': 0x25})
_ALNUM = b'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'


def _char(code):
    try:
        return chr(code).encode('cp1251') if 0 < code < 0x110000 else b' '
    except UnicodeEncodeError:
        return b' '


def _entity(html, i):
    """(bytes, length) for the entity at html[i] == '&', or None."""
    j = i + 1
    if html[j:j + 1] == b'#':
        j += 1
        hex_ = html[j:j + 1] in (b'x', b'X')
        if hex_:
            j += 1
        digits = b'0123456789abcdefABCDEF' if hex_ else b'0123456789'
        k = j
        while k < len(html) and html[k] in digits:
            k += 1
        if k == j or html[k:k + 1] != b';':
            return None
        code = min(int(html[j:k], 16 if hex_ else 10), 0x110000)
        return _char(code), k + 1 - i
    k = j
    while k < len(html) and html[k] in _ALNUM:
        k += 1
    name = html[j:k].decode('ascii')
    if k == j or html[k:k + 1] != b';' or name not in ENTITIES:
        return None
    return _char(ENTITIES[name]), k + 1 - i


def _decode(text):
    out, i = bytearray(), 0
    while i < len(text):
        if text[i] == 0x26:
            e = _entity(text, i)
            if e:
                out += e[0]
                i += e[1]
                continue
        out += b' ' if text[i] == 0 else text[i:i + 1]
        i += 1
    return bytes(out)


def _tag(html, i):
    """(name, closing, end) of the tag opened at html[i] == '<', or None."""
    nxt = html[i + 1:i + 2]
    if not nxt or not (nxt.isalpha() or nxt in b'/!?'):
        return None
    j = i + 1
    closing = nxt == b'/'
    if closing:
        j += 1
    k = j
    while k < len(html) and html[k] in _ALNUM:
        k += 1
    gt = html.find(b'>', k)
    return html[j:k].decode('ascii').lower(), closing, len(html) if gt < 0 else gt + 1


def _closing(html, start, name):
    i = html.find(b'</', start)
    while i >= 0:
        after = i + 2 + len(name)
        if html[i + 2:after].lower() == name.encode() and (after >= len(html) or html[after] not in _ALNUM):
            return i
        i = html.find(b'</', i + 2)
    return -1


def html_title(html):
    i = html.find(b'<')
    while i >= 0:
        t = _tag(html, i)
        if t and t[0] == 'title' and not t[1]:
            end = _closing(html, t[2], 'title')
            if end < 0:
                return b''
            raw = _decode(html[t[2]:end])
            title = b' '.join(w for w in bytes(b if b > 32 else 32 for b in raw).split(b' ') if w)
            out = bytearray()
            for k, c in enumerate(title):
                out.append(c)
                if c == 0x3A and 0 < k < len(title) - 1 and title[k - 1] == 0x23 and title[k + 1] == 0x23:
                    out.append(0x20)
            return bytes(out)
        i = html.find(b'<', i + 1)
    return b''


def visible_text(html):
    out, i = bytearray(), 0
    while i < len(html):
        c = html[i]
        if c == 0x3C:
            if html.startswith(b'<!--', i):
                end = html.find(b'-->', i + 4)
                i = len(html) if end < 0 else end + 3
                out += b' '
                continue
            t = _tag(html, i)
            if t:
                name, closing, i = t
                if not closing and name in HIDDEN:
                    end = _closing(html, i, name)
                    i = len(html) if end < 0 else _tag(html, end)[2]
                if name not in INLINE:
                    out += b' '
                continue
        elif c == 0x26:
            e = _entity(html, i)
            if e:
                out += e[0]
                i += e[1]
                continue
        out += b' ' if c == 0 else bytes([c])
        i += 1
    return bytes(out)


# --- Index build ---

def fold(path):
    out = bytearray(path.replace(b'/', b'\\'))
    for i, c in enumerate(out):
        if 0x61 <= c <= 0x7A or c >= 0xE0:
            out[i] = c - 0x20
    return bytes(out)


def _is_html(name):
    low = lower(name)
    return low.endswith(b'.htm') or low.endswith(b'.html')


def collection_texts(collection_folder, contents_lists, archive_names):
    """[(reference, program path, caption)]: the contents lists' texts in the collection folder, in
    order and once each, then the archive's other pages there (names folded), in byte order, in
    lower case."""
    texts, known = [], set()
    prefix = fold(collection_folder)

    def add(reference, path, caption):
        if reference and _is_html(reference) and fold(reference) not in known:
            known.add(fold(reference))
            texts.append((reference, path, caption))

    for data in contents_lists:
        for caption, path, _depth, _parent in parse_contents(data):
            path = path.split(b'=')[0]
            if fold(path).startswith(prefix):
                add(path[len(prefix):], path, caption)
    for name in sorted(archive_names):
        if name.startswith(prefix):
            ref = lower(name[len(prefix):])
            add(ref, collection_folder + ref, b'')
    return texts


def build_index(texts):
    """texts: [(reference, title, html)] -> (keyword index bytes, file index bytes)."""
    files, keywords = [], {}
    for number, (reference, title, html) in enumerate(texts, 1):
        files.append(reference + b'#:#' + title + b'\r\n')
        for word in split_words(visible_text(html), False):
            numbers = keywords.setdefault(lower(word), [])
            if not numbers or numbers[-1] != number:
                numbers.append(number)
    lines = [k + b'\t' + b''.join(b':%d' % n for n in keywords[k]) + b'\r\n' for k in sorted(keywords)]
    return b''.join(lines), b''.join(files)


# --- Phrase search ---
#
# A page as a reader sees it, for the phrase step: text between block elements stays apart (a
# separator that no query byte matches), inline elements join, white space runs are one blank, and
# a blank next to a separator is dropped. Enough for plain pages; the reader's own reading of
# tricky pages is checked against its viewer elsewhere.

SEPARATOR = 0x00
_LETTERS = frozenset(b'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\xa8\xb8' + bytes(range(0xC0, 0x100)))


def displayed_text(html):
    out, i = bytearray(), 0

    def blank():
        if out and out[-1] not in (0x20, SEPARATOR):
            out.append(0x20)

    def separator():
        while out and out[-1] == 0x20:
            out.pop()
        if out and out[-1] != SEPARATOR:
            out.append(SEPARATOR)

    head = html.lower().find(b'<body')
    while i < len(html):
        c = html[i]
        if c == 0x3C:
            if html.startswith(b'<!--', i):
                end = html.find(b'-->', i + 4)
                i = len(html) if end < 0 else end + 3
                continue
            t = _tag(html, i)
            if t:
                name, closing, end = t
                if not closing and (name in HIDDEN or name == 'head'):
                    close = _closing(html, end, name)
                    end = len(html) if close < 0 else _tag(html, close)[2]
                if name == 'img':
                    separator()  # a picture is no letter and no blank
                elif name not in INLINE and name not in ('html', 'body') and not (i < head and name == 'meta'):
                    separator()
                i = end
                continue
        elif c == 0x26:
            e = _entity(html, i)
            if e:
                if e[0] in (b' ',) and html[i:i + 6] != b'&#32;':
                    out.append(SEPARATOR)  # a character the code page lacks
                else:
                    out += e[0]
                i += e[1]
                continue
        if c in b' \t\r\n':
            if out and out[-1] != SEPARATOR:
                blank()
            i += 1
            continue
        out.append(c)
        i += 1
    return bytes(out)


def document_title(html):
    """The text of the first title element, entities decoded, white space as it stands."""
    i = html.find(b'<')
    while i >= 0:
        t = _tag(html, i)
        if t and t[0] == 'title' and not t[1]:
            end = _closing(html, t[2], 'title')
            return _decode(html[t[2]:end]) if end >= 0 else b''
        i = html.find(b'<', i + 1)
    return b''


def find_phrase(text, phrase, whole, case):
    hay, needle = (text, phrase) if case else (upper(text), upper(phrase))
    i = hay.find(needle)
    while i >= 0:
        before = text[i - 1] if i > 0 else None
        after = text[i + len(phrase)] if i + len(phrase) < len(text) else None
        if not whole or (before not in _LETTERS and after not in _LETTERS):
            return True
        i = hay.find(needle, i + 1)
    return False


def phrase_search_texts(pairs, query, whole, case, read_text):
    """read_text(file name) -> the page's bytes or None. [(reference, document title)]."""
    refs, _titles, _result, _warnings = search_index(pairs, query, ALL_WORDS, True, case)
    hits = []
    for ref in refs:
        if not lower(ref).endswith(b'.htm'):
            continue
        html = read_text(ref.replace(b'/', b'\\').split(b'\\')[-1])
        if html is not None and find_phrase(displayed_text(html), query, whole, case):
            hits.append((ref, document_title(html)))
    return hits


def phrase_search_contents(entries, query, whole, case):
    refs, titles = search_contents(entries, query, ALL_WORDS, whole, case)
    q = query if case else lower(query)
    return [(r, t) for r, t in zip(refs, titles) if q in (t if case else lower(t))]
