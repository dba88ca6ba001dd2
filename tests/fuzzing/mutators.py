"""Mutations of the inputs the programs read: source texts, compiled-code
files, .RES images, dBase tables and indexes, and TMGL files. Every mutation takes the bytes and a random.Random and
returns new bytes, so one seed and one input number always give the same
input. A mutant is one to three mutations of a seed.
"""

import struct

# Bytes that carry structure in source text.
TEXT_BYTES = b'"()[],:;$%&!#@\'\r\n*+-/<>=\\ \t{}|.?~\x00\xff\x15'
# Words and pieces of the language, inserted whole.
TOKENS = [
    b'IF ', b'IFNOT ', b'ELSEIF ', b'ELSE', b'ENDIF', b'WHILE ', b'WHILENOT ', b'WHILELOOP ',
    b'WEND', b'ENDWHILE', b'REPEAT', b'UNTIL ', b'FOR ', b'FOREACH ', b'ENDFOR', b'BREAK',
    b'CONTINUE', b'PROC ', b'ENDPROC', b'SUBPROC ', b'ERRORPROC', b'SUBCLASSPROC', b'RETURN ',
    b'GOSUB ', b'GOTO ', b'SELECT ', b'CASEOF ', b'OTHERWISE', b'ENDSELECT', b'CASE ',
    b'CASENOT ', b'DECLARE ', b'PARAMETERS ', b'DIM ', b'PRINT ', b'END', b'PROGEND', b'DEF ',
    b'STRUCT ', b'CLASS ', b'WITH ', b'ENDWITH', b'$IFDEF ', b'$IFNDEF ', b'$ELSE', b'$ENDIF',
    b'$DEFINE ', b'$I ', b'/*', b'*/', b'//', b"'", b'REM ', b'@', b'~', b' AND ', b' OR ',
    b' MOD ', b'<>', b'>=', b'==', b'&&', b'||', b'<<', b' $ ', b'#', b'[', b']', b'(', b')',
    b'"', b':', b',', b'%ERRNUMBER', b'$ERRSTR', b'&LOOP', b'LEN(', b'MID$(', b'STR$(', b'VAL(',
    b'SPACE$(', b'STRING$(', b'SET("ERRORLEVEL", -1)', b'SET("ONERROR", 1)', b'-1', b'0',
    b'2147483647', b'-2147483648', b'9223372036854775807', b'1E308', b'1E-400',
]
# Openers and closers of blocks for deep nesting.
NESTS = [
    (b'IF 1', b'ENDIF'), (b'IFNOT 0', b'ENDIF'), (b'WHILE 0', b'WEND'), (b'REPEAT', b'UNTIL 1'),
    (b'FOR i%, 1, 1', b'ENDFOR'), (b'SELECT 1\r\nCASEOF 1', b'ENDSELECT'),
    (b'$IFNDEF X', b'$ENDIF'), (b'PROC P', b'ENDPROC'), (b'WITH a#', b'ENDWITH'),
]
# Bytes that carry structure in compiled code: the operator-code lead byte,
# line-target marks, call marks, brackets, quotes, separators and frequent
# statement codes.
CODE_BYTES = b'\x00\xff\xfe\x14\x15\x02\x27@()[]":,;|\x7f\x80\x85\x86\x84\x88\x8a\x8f\x8c\xf8\xf9'
BLOCK_CODES = [31, 42, 43, 51, 59, 60, 80, 93, 117, 121, 122, 132, 133, 134, 135, 136, 137,
               138, 139, 140, 141, 142, 143, 174, 191, 239, 243, 248, 249, 254, 255, 2, 39, 64]
WORDS = [0, 1, 2, 7, 31, 32, 33, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000,
         0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF]


# --- shared byte mutations --------------------------------------------------------

def flip_bits(data, rng, other):
    if not data:
        return data
    out = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        i = rng.randrange(len(out))
        out[i] ^= 1 << rng.randrange(8)
    return bytes(out)


def put_bytes(table):
    def mutate(data, rng, other):
        if not data:
            return bytes([rng.choice(table)])
        out = bytearray(data)
        for _ in range(rng.randint(1, 8)):
            out[rng.randrange(len(out))] = rng.choice(table)
        return bytes(out)
    mutate.__name__ = 'put_bytes'
    return mutate


def delete_chunk(data, rng, other):
    if not data:
        return data
    at = rng.randrange(len(data))
    return data[:at] + data[at + rng.randint(1, 64):]


def duplicate_chunk(data, rng, other):
    if not data:
        return data
    at = rng.randrange(len(data))
    chunk = data[at:at + rng.randint(1, 256)]
    to = rng.randrange(len(data) + 1)
    return data[:to] + chunk * rng.choice([1, 2, 10, 100, 1000]) + data[to:]


def truncate(data, rng, other):
    return data[:rng.randrange(len(data) + 1)]


def splice(data, rng, other):
    """The front of this input and the back of another seed."""
    return data[:rng.randrange(len(data) + 1)] + other[rng.randrange(len(other) + 1):]


# --- source texts ---------------------------------------------------------------

def line_starts(data):
    return [0] + [i + 1 for i, b in enumerate(data) if b == 0x0A]


def at_line(data, rng, piece):
    starts = line_starts(data)
    at = rng.choice(starts)
    return data[:at] + piece + b'\r\n' + data[at:]


def insert_token(data, rng, other):
    token = rng.choice(TOKENS)
    if rng.random() < 0.5:
        return at_line(data, rng, token + rng.choice([b'', b'1', b'x', b'a%', b'"s"']))
    at = rng.randrange(len(data) + 1)
    return data[:at] + token + data[at:]


def long_line(data, rng, other):
    """A line near the 32,767-character limit of a line: a long literal, name,
    number or bracket nesting, sometimes with a stray comment end."""
    length = rng.choice([32700, 32750, 32760, 32766, 32767, 32768, 33000])
    kind = rng.randrange(6)
    if kind == 0:
        line = b'x$ = "' + b'a' * length + b'"'
    elif kind == 1:
        line = b'PRINT ' + b'v' * length
    elif kind == 2:
        line = b'PRINT ' + b'9' * length
    elif kind == 3:
        half = length // 2
        line = b'PRINT ' + b'(' * half + b'1' + b')' * half
    elif kind == 4:
        line = b'DECLARE ' + b'a%, ' * (length // 4)
    else:
        line = b"' " + b'c' * length
    line = line[:length]
    if rng.random() < 0.3:
        line = line[:length - 3] + b' */'
    return at_line(data, rng, line)


def deep_nesting(data, rng, other):
    """Blocks or brackets nested thousands deep, sometimes left open."""
    depth = rng.choice([50, 500, 5000, 20000, 30000])
    if rng.random() < 0.3:
        depth = min(depth, 15000)
        inner = rng.choice([b'(', b'LEN(STR$(', b'a%[', b'@LEN('])
        closer = {b'(': b')', b'LEN(STR$(': b'))', b'a%[': b']', b'@LEN(': b')'}[inner]
        line = b'PRINT ' + inner * depth + b'1' + closer * (depth if rng.random() < 0.8 else 0)
        return at_line(data, rng, line[:32767])
    opener, closer = rng.choice(NESTS)
    closers = depth if rng.random() < 0.8 else rng.randrange(depth)
    block = b'\r\n'.join([opener] * depth + [b'PRINT 1'] + [closer] * closers)
    return at_line(data, rng, block)


def recursion(data, rng, other):
    """A procedure or GOSUB that calls itself without end."""
    piece = rng.choice([b'PROC Rx\r\nRx\r\nENDPROC\r\nRx',
                        b'Rl:\r\nGOSUB "Rl"',
                        b'PROC Rf\r\nRETURN Rf()\r\nENDPROC\r\nPRINT Rf()'])
    return at_line(data, rng, piece)


def swap_lines(data, rng, other):
    lines = data.split(b'\n')
    if len(lines) < 2:
        return data
    i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
    lines[i], lines[j] = lines[j], lines[i]
    return b'\n'.join(lines)


TEXT_MUTATIONS = [
    (flip_bits, 3), (put_bytes(TEXT_BYTES), 4), (insert_token, 6), (delete_chunk, 3),
    (duplicate_chunk, 2), (long_line, 1), (deep_nesting, 1), (recursion, 1), (truncate, 1),
    (splice, 2), (swap_lines, 2),
]


# --- compiled code ------------------------------------------------------------------

HEADER = 32


def records(data):
    """(offset, length) of each line record after the header that lies whole
    in the data."""
    out, at = [], HEADER
    while at + 2 <= len(data):
        (length,) = struct.unpack_from('<H', data, at)
        if at + 2 + length > len(data):
            break
        out.append((at, length))
        at += 2 + length
    return out


def plain(data):
    """Bytes 20 and 21 of the header are blanks in a file without scrambling."""
    return len(data) >= HEADER and data[20:22] == b'  '


def set_target(data, rng, other):
    """A line target set to a line near its own, outside the program, or any."""
    recs = records(data)
    if not recs:
        return flip_bits(data, rng, other)
    number = rng.randrange(len(recs))
    at, length = recs[number]
    if length < 5:
        return data
    own = number + 1
    target = rng.choice([0, 1, own - 1, own, own + 1, own + 2, len(recs), len(recs) + 1,
                         rng.randrange(len(recs) + 2), 0xFFFFFFFF, 0x80000000])
    key = 0 if plain(data) else rng.randrange(256)
    out = bytearray(data)
    out[at + 3:at + 7] = bytes(b ^ key for b in struct.pack('<I', target & 0xFFFFFFFF))
    return bytes(out)


def set_code(data, rng, other):
    """A line's statement code replaced, mostly by one of a block statement."""
    recs = records(data)
    if not recs:
        return flip_bits(data, rng, other)
    at, length = rng.choice(recs)
    if length < 1:
        return data
    out = bytearray(data)
    out[at + 2] = rng.choice(BLOCK_CODES) if rng.random() < 0.8 else rng.randrange(256)
    return bytes(out)


def set_length(data, rng, other):
    recs = records(data)
    if not recs:
        return truncate(data, rng, other)
    at, length = rng.choice(recs)
    value = rng.choice([0, 1, length - 1, length + 1, length * 2, 0x7FFF, 0x8000, 0xFFFF])
    return data[:at] + struct.pack('<H', max(0, value) & 0xFFFF) + data[at + 2:]


def move_records(data, rng, other):
    """A line record deleted, doubled or moved."""
    recs = records(data)
    if not recs:
        return data
    at, length = rng.choice(recs)
    record = data[at:at + 2 + length]
    rest = data[:at] + data[at + 2 + length:]
    choice = rng.randrange(3)
    if choice == 0:
        return rest
    if choice == 1:
        return data[:at] + record * rng.choice([2, 3, 100]) + data[at + 2 + length:]
    to, _ = rng.choice(records(rest) or [(HEADER, 0)])
    return rest[:to] + record + rest[to:]


def long_record(data, rng, other):
    length = rng.choice([32766, 32767, 32768, 65535])
    body = bytes([rng.choice([162, 206, 64])]) + b'v' * (length - 1)
    recs = records(data)
    at = rng.choice(recs)[0] if recs else len(data)
    return data[:at] + struct.pack('<H', length) + body + data[at:]


def stray_operator(data, rng, other):
    """An operator-code byte, a colon or a call mark inside a line's data."""
    recs = [r for r in records(data) if r[1] > 1]
    if not recs:
        return data
    at, length = rng.choice(recs)
    pos = at + 3 + rng.randrange(length - 1)
    out = bytearray(data)
    out[pos] = rng.choice(b'\x15:@(")\x14\xff\xfe')
    return bytes(out)


CODE_MUTATIONS = [
    (flip_bits, 3), (put_bytes(CODE_BYTES), 3), (delete_chunk, 1), (duplicate_chunk, 1),
    (truncate, 1), (splice, 1), (set_target, 4), (set_code, 3), (set_length, 2),
    (move_records, 2), (long_record, 1), (stray_operator, 3),
]


# --- .RES images ---------------------------------------------------------------------

def res_entries(data):
    """Offsets of the entries: each a data size and a header size (both
    32-bit), the header and the data, each padded to 4 bytes."""
    out, at = [], 0
    while at + 8 <= len(data) and len(out) < 10000:
        size, header = struct.unpack_from('<II', data, at)
        out.append(at)
        step = ((header + 3) & ~3) + ((size + 3) & ~3)
        if header < 8 or step <= 0:
            break
        at += step
    return out


def set_res_field(data, rng, other):
    """An entry's data size, header size, type or name set to an edge value."""
    entries = res_entries(data)
    if not entries:
        return flip_bits(data, rng, other)
    at = rng.choice(entries) + rng.choice([0, 4, 8, 10, 12, 14, 16, 20, 24, 28])
    if at + 4 > len(data):
        return data
    value = rng.choice(WORDS + [len(data), len(data) - at, rng.randrange(1 << 32)])
    return data[:at] + struct.pack('<I', value & 0xFFFFFFFF) + data[at + 4:]


def unterminated_name(data, rng, other):
    """A type or name field turned into a text that runs to the end."""
    entries = res_entries(data)
    if not entries:
        return data
    at = rng.choice(entries) + 8
    return data[:at] + b'A\x00' * ((len(data) - at) // 2)


RES_MUTATIONS = [
    (flip_bits, 3), (put_bytes(bytes([0, 0xFF, 0x7F, 0x80, 0x20, 0x41])), 2), (delete_chunk, 1),
    (duplicate_chunk, 1), (truncate, 1), (splice, 1), (set_res_field, 5), (unterminated_name, 1),
]


# --- dBase tables, memo files and indexes ----------------------------------------

def dbase_fields(data):
    """Offsets that carry structure in a .DBF, .DBT or .NDX file: the header
    words (counts, lengths, root and page numbers, key length and type), the
    field descriptors' type, length and decimals, and the first words of the
    512-byte pages (key counts, child pages, record numbers)."""
    out = [0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 18, 20, 24]
    at = 32
    while at + 18 <= min(len(data), 32 * 130) and data[at] != 0x0D:
        out += [at, at + 11, at + 12, at + 16, at + 17]
        at += 32
    for page in range(512, len(data), 512):
        out += [page, page + 4, page + 8, page + 12]
    return [o for o in out if o < len(data)]


def set_dbase_field(data, rng, other):
    """A structural field set to an edge value, as one, two or four bytes."""
    fields = dbase_fields(data)
    if not fields:
        return flip_bits(data, rng, other)
    at = rng.choice(fields)
    width = rng.choice([1, 2, 4])
    value = rng.choice(WORDS + [len(data), len(data) // 512, rng.randrange(1 << 32)])
    piece = (value & 0xFFFFFFFF).to_bytes(4, 'little')[:width]
    return data[:at] + piece + data[at + len(piece):]


def put_word(data, at, value, width=4):
    if at + width > len(data):
        return data
    return data[:at] + (value & 0xFFFFFFFF).to_bytes(4, 'little')[:width] + data[at + width:]


def set_dbf_header(data, rng, other):
    """A table's record count, header length or record length set to claim
    more or less than the file holds; or a field made 255 characters long."""
    if len(data) < 32 or data[0] not in (3, 0x83):
        return set_dbase_field(data, rng, other)
    count = int.from_bytes(data[4:8], 'little')
    header = int.from_bytes(data[8:10], 'little')
    length = int.from_bytes(data[10:12], 'little')
    what = rng.randrange(4)
    if what == 0:
        value = rng.choice([count + 1, count + 2, count * 2, 1000, 1000000, 999999999,
                            0x7FFFFFFF, 0x80000000 + count, 0xFFFFFFFF, 0])
        return put_word(data, 4, value)
    if what == 1:
        value = rng.choice([header - 32, header - 1, header + 1, header + 32, 33, len(data),
                            0xFFFF, 0])
        return put_word(data, 8, value, 2)
    if what == 2:
        value = rng.choice([length - 1, length + 1, length * 2, 255, 0xFFFF, 1, 0])
        return put_word(data, 10, value, 2)
    fields = max(0, (min(header, len(data)) - 33) // 32)
    if not fields:
        return data
    at = 32 + 32 * rng.randrange(fields)
    out = bytearray(data)
    out[at + 11] = ord('C')
    out[at + 16] = 255
    # The record length follows, or not.
    if rng.random() < 0.7:
        out[10:12] = ((length + 255 - data[at + 16]) & 0xFFFF).to_bytes(2, 'little')
    return bytes(out)


def set_ndx_field(data, rng, other):
    """An index's page numbers (a child of any group set to -1, 0, its own
    page, the root, the last page or a page past the end), key counts, and
    the header's root, key length, keys per page and group size."""
    if len(data) < 1024:
        return set_dbase_field(data, rng, other)
    pages = len(data) // 512
    root = int.from_bytes(data[0:4], 'little')
    group = int.from_bytes(data[18:20], 'little') or 1
    per_page = int.from_bytes(data[14:16], 'little')
    page_numbers = [0xFFFFFFFF, 0, 1, root, pages - 1, pages, pages + 1, pages + 1000,
                    0x7FFFFFFF, 0x80000000, rng.randrange(pages + 2)]
    what = rng.randrange(5)
    if what == 0:
        at = rng.choice([0, 4])
        return put_word(data, at, rng.choice(page_numbers))
    if what == 1:
        at = rng.choice([12, 14, 18])
        value = rng.choice([0, 1, 2, 8, 99, 100, 101, 244, 245, 252, 255, 256, 504, 0xFFFF,
                            per_page + 1, group - 4, group + 4])
        return put_word(data, at, value, 2)
    # The root is a branch page in any index of more than one page, so a
    # child set there is followed by every search.
    page = 512 * (root if 0 < root < pages and rng.random() < 0.5 else rng.randrange(1, pages))
    if what == 2:
        value = rng.choice([0, 1, per_page - 1, per_page, per_page + 1, 0xFFFF, 0x8000])
        return put_word(data, page, value, rng.choice([2, 4]))
    slot = rng.randrange(max(1, min(per_page + 1, 504 // group + 1)))
    at = page + 4 + slot * group + (4 if what == 4 else 0)
    if what == 4:  # a record number
        return put_word(data, at, rng.choice([0, 0xFFFFFFFF, 0x7FFFFFFF, 1, 1000000]))
    own = page // 512
    return put_word(data, at, rng.choice(page_numbers + [own, own - 1, own + 1]))


DBASE_MUTATIONS = [
    (flip_bits, 3), (put_bytes(bytes([0, 0xFF, 0x7F, 0x80, 0x20, 0x0D, 0x1A, 0x2A, 0x30])), 2),
    (delete_chunk, 1), (duplicate_chunk, 1), (truncate, 1), (splice, 1), (set_dbase_field, 4),
    (set_dbf_header, 4), (set_ndx_field, 4),
]


# --- TMGL model text and data files ---------------------------------------------------

COUNTS = [0, 1, 2, 3, 999999999, 2147483647, 2147483648, 4294967295, 536870911, 715827882,
          715827883, 1073741824, 100000000, 1000000]


def set_tmgl_count(data, rng, other):
    """The count of a TMGL file set to an edge value: the number of
    primitives in a model text's header line, or the element count, a
    array offset or the layout of a data file."""
    if data[:4] == b'TMGL' and len(data) >= 32:
        at = rng.choice([12, 12, 12, 16, 20, 24, 28, 8])
        if at == 8:
            return data[:8] + rng.choice([b'VTCN', b'VVVV', b'NNNN', b'CX  ', b'    ']) + data[12:]
        return put_word(data, at, rng.choice(COUNTS + [len(data), 0xFFFFFFF0]))
    lines = data.split(b'\n')
    for number, line in enumerate(lines):
        fields = line.split(b';')
        if line.strip() and not line.strip().startswith(b'/') and len(fields) > 2:
            value = rng.choice(COUNTS + [-1, -2147483648])
            fields[2] = str(value).encode() if rng.random() < 0.9 else b'9' * 30
            lines[number] = b';'.join(fields)
            break
    return b'\n'.join(lines)


TMGL_MUTATIONS = [
    (flip_bits, 2), (put_bytes(TEXT_BYTES), 2), (delete_chunk, 1), (duplicate_chunk, 2),
    (truncate, 1), (splice, 1), (swap_lines, 1), (set_tmgl_count, 5),
]


def mutate(data, rng, table, others):
    """One to three mutations chosen by weight; returns the bytes and the
    names of the mutations."""
    names = []
    for _ in range(rng.choice([1, 1, 2, 3])):
        functions, weights = zip(*table)
        function = rng.choices(functions, weights)[0]
        other = rng.choice(others) if others else data
        data = function(data, rng, other)
        names.append(function.__name__)
    return data, names
