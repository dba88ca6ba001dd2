#!/usr/bin/python3
r"""Runs the program tests: every *.tms directly in the given area folders (or
the *.tms files given) is run by TOLMIC under Wine and checked against the
expectations written in its own comments.

    run_programs.py [--build DIR] [--jobs N] [--keep] [--differential [--switch-off NAME]]
                    [--shard K/N]
                    AREA_DIR_OR_FILE...

Each program runs in a fresh temporary working directory holding a copy of the
program and of its fixture files, through the test launcher tmrun.exe, which
records debug output lines, message boxes (answering them), top-level windows
and the full exit code. Output: one line PASS or FAIL per program with the
seconds it took, the differences below a FAIL; exit status 1 when any program
failed.

With --differential each program runs twice, as usual and with no prepared
form kept and no shortcut taken (the test switches TOLMIC_PREPARED=0 and
TOLMIC_SHORTCUTS=0), each way of a THREEWAY program apart, and everything the two runs leave is compared instead of the
expectations (see "the differential run" below); --switch-off NAME switches
off only that one of them in the second run.

Expectations are comment lines of the program: an apostrophe, one blank, a
keyword, and for most keywords a colon and a value. Other comments are
ignored; a line whose keyword begins with EXPECT- or SELFTEST- but is unknown
or lacks its colon is an error. A program that must not carry them (e.g. a file that must fail
to load) keeps the same lines in a sidecar file NAME.expect beside NAME.tms
(there the leading "' " may be left out); then the .tms is not read for them.

Set-up (all optional):
  ' ARGS: prog.tms|Main 5 "a b"   command line after TOLMIC.EXE; blanks separate,
                                 double quotes group, backslashes are plain;
                                 default: the program's own file name;
                                 "' ARGS:" alone gives an empty command line
  ' FILES: data.txt inc/x.tmi    fixture files or folders, relative to the
                                 program's folder, copied to the same relative
                                 place in the working directory
  ' ANSWER: Caption=OK           answer for boxes with this caption (repeatable;
                                 split at the last "=", or before "=file:"):
                                 OK, CANCEL, YES, NO, ABORT, RETRY, IGNORE, a
                                 button id, file:PATH for a file dialog, or
                                 steps:STEP;STEP;... for a dialog built at run
                                 time (wait MS, set ID TEXT, press ID with 1
                                 Enter and 2 Escape, focus ID, answer ID
                                 CAPTION for a box the steps open, to PREFIX
                                 for the window the next steps work on,
                                 found by its caption's start, select ID N
                                 and dblclick ID N for entry N of a list
                                 box, post MSG WPARAM LPARAM, cursor X Y to
                                 move the mouse pointer to a client point of
                                 the window); a caption ending
                                 in "*" matches every caption beginning with the
                                 rest; boxes not named are closed with Cancel,
                                 OK or No
  ' ENV: NAME=value              environment variable for the program
                                 (repeatable); TMR_PATH is removed unless set here
  ' TIMEOUT: 30                  seconds before the program is killed (default 60)
  ' ALONE                        no other program runs in the Wine prefix at the
                                 same time (implied by EXPECT-LOG/EXPECT-NO-LOG):
                                 such runs go one at a time to a companion
                                 prefix of their own (NAME-alone)
  ' SERIAL: COM1 COM2            the two serial ports are joined to each other
                                 for the run: a pty pair made by socat, each end
                                 linked in as one port of the prefix (implies
                                 ALONE; the ports' old links come back after)
  ' HTTP: web                    an HTTP server on 127.0.0.1 serves the folder
                                 web of the working directory for the run; its
                                 address (ending in "/") is in the environment
                                 variable TOLMIC_HTTP; below /slow/ it sends
                                 each file 1024 bytes every 0.1 s, below
                                 /stall/ 1024 bytes and then nothing for 15 s
  ' PROGRAM: boxprobe            run BUILD/tests/boxprobe.exe in place of
                                 TOLMIC.EXE (the runner's own tests);
                                 "' PROGRAM: TOLMCOMP" runs BUILD/TOLMCOMP.EXE,
                                 "' PROGRAM: TOLMRT32" BUILD/TOLMRT32.EXE
  ' THREEWAY                     run the program three times, each in a fresh
                                 working directory, and check the same
                                 expectations each time: (1) by TOLMIC.EXE;
                                 (2) compiled by TOLMCOMP.EXE (-c) and run by
                                 TOLMRT32.EXE with the .tmc in place of the .tms
                                 in the first argument; (3) that .tmc (as the
                                 compiler left it) linked by
                                 TOLMCOMP.EXE -link -c with BUILD/TOLMRT32.EXE
                                 into prog.exe and run with the arguments after
                                 the first (skipped when the first argument
                                 names a start procedure with "|", which a
                                 linked program ignores)

Expectations:
  ' EXPECT-EXIT: 2               full 32-bit exit code (decimal or 0x hex);
                                 default 0
  ' EXPECT-BOX: caption | text   the message boxes shown, all of them, in order
                                 (repeatable; caption before the first "|")
  ' EXPECT-NO-BOX                no box was shown
  ' EXPECT-DEBUG: text           the debug output lines, all of them, in order,
                                 each exact (repeatable)
  ' EXPECT-NO-DEBUG              no debug output line
  ' EXPECT-OUTPUT: text          the lines the program wrote to its standard
                                 output, all of them, in order (repeatable;
                                 trailing blanks of a line are not compared)
  ' EXPECT-FILE: name = text     the file in the working directory holds exactly
                                 text; lines for the same name are joined in order
  ' EXPECT-NO-FILE: name         the file does not exist after the run
  ' EXPECT-SAME-FILE: a = b      the two files of the working directory hold
                                 the same bytes
  ' EXPECT-LOG: KEY=value        key of section DEBUG in TOLMIC.LOG of the Wine
                                 prefix's Windows directory (deleted before the run)
  ' EXPECT-NO-LOG                the program wrote no TOLMIC.LOG
  ' EXPECT-WINDOW: CLASS         a top-level window of this class was created
  ' EXPECT-NO-WINDOW[: CLASS]    no top-level window of this class (default
                                 FENSTER) was created
  ' SELFTEST-FAILS: text         the runner's own tests: the program must FAIL,
                                 and text must occur in the differences

Values are trimmed; in texts of ANSWER, ENV and the EXPECT- lines \\, \t, \r,
\n and \xHH stand for a backslash, tab, CR, LF and any byte (any other
backslash is an error: write paths with \\), {DIR} stands for the working
directory as the program sees it (Z:\...) and {BUILD} for the build tree.
Texts compare byte for byte as Windows-1252; program files are Windows-1252
bytes.
"""

import argparse
import concurrent.futures
import fcntl
import functools
import http.server
import threading
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
WINE_RUN = os.path.join(REPO, 'scripts', 'wine-run')
DEFAULT_TIMEOUT = 60
LOG_NAME = 'tolmic.log'

SETUP_KEYS = {'ARGS', 'FILES', 'ANSWER', 'ENV', 'TIMEOUT', 'ALONE', 'PROGRAM', 'THREEWAY',
              'SERIAL', 'HTTP'}
EXPECT_KEYS = {'EXPECT-EXIT', 'EXPECT-BOX', 'EXPECT-NO-BOX', 'EXPECT-DEBUG',
               'EXPECT-NO-DEBUG', 'EXPECT-OUTPUT', 'EXPECT-FILE', 'EXPECT-NO-FILE',
               'EXPECT-SAME-FILE', 'EXPECT-LOG',
               'EXPECT-NO-LOG', 'EXPECT-WINDOW', 'EXPECT-NO-WINDOW',
               'SELFTEST-FAILS'}
FLAG_KEYS = {'ALONE', 'THREEWAY', 'EXPECT-NO-BOX', 'EXPECT-NO-DEBUG', 'EXPECT-NO-LOG'}
OPTIONAL_VALUE_KEYS = {'ARGS', 'EXPECT-NO-WINDOW'}
DIRECTIVE = re.compile(r"^' ([A-Z][A-Z0-9-]*)(.*)$")


class SyntaxFault(Exception):
    pass


# --- texts --------------------------------------------------------------------
# Texts are kept as str whose code points are the file's bytes (latin-1), so
# every comparison is byte for byte.

def unescape(text, strict=True):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c != '\\':
            out.append(c)
            i += 1
            continue
        nxt = text[i + 1:i + 2]
        if nxt in ('\\', 't', 'r', 'n') and nxt:
            out.append({'\\': '\\', 't': '\t', 'r': '\r', 'n': '\n'}[nxt])
            i += 2
        elif nxt == 'x' and re.fullmatch(r'[0-9A-Fa-f]{2}', text[i + 2:i + 4]):
            out.append(chr(int(text[i + 2:i + 4], 16)))
            i += 4
        elif strict:
            raise SyntaxFault('unknown escape "\\%s" in "%s" (write \\\\ for a backslash)'
                              % (nxt, to_unicode(text)))
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def to_unicode(text):
    """Windows-1252 bytes (as latin-1 str) to the characters they stand for."""
    out = []
    for ch in text:
        try:
            out.append(bytes([ord(ch)]).decode('cp1252'))
        except UnicodeDecodeError:
            out.append(ch)  # the five unassigned bytes map to themselves, as in Windows
    return ''.join(out)


def show(text):
    """A text for the output, written with the escapes of the expectations."""
    out = []
    for ch in text:
        o = ord(ch)
        if ch == '\\':
            out.append('\\\\')
        elif ch in '\t\r\n':
            out.append({'\t': '\\t', '\r': '\\r', '\n': '\\n'}[ch])
        elif o < 0x20 or o == 0x7F or o > 0xFF:
            out.append('\\x%02X' % (o & 0xFF))
        elif o >= 0x80:
            u = to_unicode(ch)
            out.append(u if u != ch or o >= 0xA0 else '\\x%02X' % o)
        else:
            out.append(ch)
    return ''.join(out)


def win_path(unix_path):
    return 'Z:' + os.path.abspath(unix_path).replace('/', '\\')


# --- expectations ---------------------------------------------------------------

class Spec:
    def __init__(self):
        self.args = None
        self.files = []
        self.answers = []
        self.env = []
        self.timeout = DEFAULT_TIMEOUT
        self.alone = False
        self.program = None
        self.threeway = False
        self.serial = []           # two port names joined by a pty pair
        self.http = None           # folder served over HTTP, or None
        self.exit = 0
        self.boxes = None          # list of (caption, text), or None = unchecked
        self.debug = None          # list of lines, or None = unchecked
        self.output = None         # standard output lines, or None = unchecked
        self.files_expected = {}   # name -> text (None = must not exist)
        self.same_files = []       # (name, name) that must hold the same bytes
        self.log = []              # (key, value)
        self.no_log = False
        self.windows = []          # classes that must appear
        self.no_windows = []       # classes that must not appear
        self.selftest_fails = []


def read_spec(tms_path):
    base = os.path.splitext(tms_path)[0]
    sidecar = base + '.expect'
    source = sidecar if os.path.exists(sidecar) else tms_path
    with open(source, 'rb') as f:
        lines = f.read().decode('latin-1').split('\n')
    spec = Spec()
    for number, line in enumerate(lines, 1):
        line = line.rstrip('\r')
        if source == sidecar and not line.startswith("' ") and line.strip():
            line = "' " + line
        m = DIRECTIVE.match(line)
        if not m:
            continue
        key, rest = m.group(1), m.group(2)
        if key not in SETUP_KEYS and key not in EXPECT_KEYS:
            if key.startswith('EXPECT-') or key.startswith('SELFTEST-'):
                raise SyntaxFault('%s:%d: unknown keyword %s' % (os.path.basename(source), number, key))
            continue
        if key in SETUP_KEYS and rest.strip() and not rest.startswith(':'):
            continue  # prose that begins with a set-up word
        try:
            if key in FLAG_KEYS:
                if rest.strip():
                    raise SyntaxFault('%s takes no value' % key)
                value = None
            elif rest.startswith(':'):
                value = rest[1:].strip()
            elif rest.strip() == '' and key in OPTIONAL_VALUE_KEYS:
                value = None
            else:
                raise SyntaxFault('%s needs ": value"' % key)
            apply_directive(spec, key, value)
        except (SyntaxFault, ValueError) as e:
            raise SyntaxFault('%s:%d: %s' % (os.path.basename(source), number, e))
    return spec


def split_pair(value, sep, key):
    if sep not in value:
        raise SyntaxFault('%s needs "%s" in its value' % (key, sep))
    left, right = value.split(sep, 1)
    return left.strip(), right.strip()


def apply_directive(spec, key, value):
    if key == 'ARGS':
        lexer = shlex.shlex(value or '', posix=True)
        lexer.whitespace_split = True
        lexer.escape = ''
        lexer.commenters = ''
        spec.args = list(lexer)
    elif key == 'FILES':
        spec.files += shlex.split(value)
    elif key == 'ANSWER':
        # The answer never holds "=" except in a file path, a caption may.
        at = value.find('=file:')
        if at < 0:
            at = value.rfind('=')
        if at < 0:
            raise SyntaxFault('ANSWER needs "=" in its value')
        caption, answer = value[:at].strip(), value[at + 1:].strip()
        spec.answers.append((unescape(caption), unescape(answer)))
    elif key == 'ENV':
        name, text = split_pair(value, '=', key)
        spec.env.append((name, unescape(text)))
    elif key == 'TIMEOUT':
        spec.timeout = int(value)
    elif key == 'ALONE':
        spec.alone = True
    elif key == 'HTTP':
        spec.http = value
    elif key == 'PROGRAM':
        spec.program = value
    elif key == 'THREEWAY':
        spec.threeway = True
    elif key == 'SERIAL':
        spec.serial = value.split()
        if len(spec.serial) != 2 or not all(re.fullmatch(r'(?i)COM[1-9][0-9]?', p)
                                            for p in spec.serial):
            raise SyntaxFault('SERIAL needs two port names such as COM1 COM2')
        spec.alone = True
    elif key == 'EXPECT-EXIT':
        spec.exit = int(value, 0) & 0xFFFFFFFF
    elif key == 'EXPECT-BOX':
        caption, text = split_pair(value, '|', key)
        spec.boxes = (spec.boxes or []) + [(unescape(caption), unescape(text))]
    elif key == 'EXPECT-NO-BOX':
        spec.boxes = []
    elif key == 'EXPECT-DEBUG':
        spec.debug = (spec.debug or []) + [unescape(value)]
    elif key == 'EXPECT-NO-DEBUG':
        spec.debug = []
    elif key == 'EXPECT-OUTPUT':
        spec.output = (spec.output or []) + [unescape(value)]
    elif key == 'EXPECT-FILE':
        name, text = split_pair(value, '=', key)
        spec.files_expected[name] = (spec.files_expected.get(name) or '') + unescape(text)
    elif key == 'EXPECT-NO-FILE':
        spec.files_expected[value] = None
    elif key == 'EXPECT-SAME-FILE':
        spec.same_files.append(split_pair(value, '=', key))
    elif key == 'EXPECT-LOG':
        k, v = split_pair(value, '=', key)
        spec.log.append((k, unescape(v)))
    elif key == 'EXPECT-NO-LOG':
        spec.no_log = True
    elif key == 'EXPECT-WINDOW':
        spec.windows.append(value)
    elif key == 'EXPECT-NO-WINDOW':
        spec.no_windows.append(value or 'FENSTER')
    elif key == 'SELFTEST-FAILS':
        spec.selftest_fails.append(unescape(value))


# The build tree as the programs see it (Z:\...); set by main.
BUILD_DIR = ''


def with_dir(text, work):
    return text.replace('{DIR}', win_path(work)).replace('{BUILD}', BUILD_DIR)


# --- the launcher's report ---------------------------------------------------------

class Report:
    def __init__(self, path):
        self.debug, self.boxes, self.windows = [], [], []
        self.exit = None
        self.start_failed = None
        self.started = False   # the launcher created the program
        self.watching = False
        self.exceptions = []   # (code, 'first' or 'last'): crashes the launcher saw
        self.limit = None      # (cpu percent, [watched values]) when ended at --limit
        self.memory = None     # private bytes when ended at --memory
        if not os.path.exists(path):
            return
        with open(path, 'rb') as f:
            for line in f.read().decode('latin-1').split('\n'):
                kind, _, rest = line.partition(' ')
                if kind == 'DEBUG':
                    self.debug.append(unescape(rest, strict=False))
                elif kind in ('BOX', 'WINDOW'):
                    a, _, b = rest.partition('\t')
                    item = (unescape(a, strict=False), unescape(b, strict=False))
                    (self.boxes if kind == 'BOX' else self.windows).append(item)
                elif kind == 'EXIT':
                    self.exit = int(rest) & 0xFFFFFFFF
                elif kind == 'STARTED':
                    self.started = True
                elif kind == 'START-FAILED':
                    self.start_failed = rest
                elif kind == 'EXCEPTION':
                    code, _, chance = rest.partition(' ')
                    self.exceptions.append((int(code, 16), chance))
                elif kind == 'LIMIT':
                    fields = dict(f.split('=', 1) for f in rest.split(' ') if '=' in f)
                    values = [int(v) for v in fields.get('values', '').split(',') if v]
                    self.limit = (int(fields.get('cpu', '0')), values)
                elif kind == 'MEMORY':
                    self.memory = int(rest)
                elif line == 'WATCHING windows':
                    self.watching = True


def read_log(windows_dir):
    """Keys of section DEBUG of TOLMIC.LOG (upper-cased), or None when absent."""
    path = find_log(windows_dir)
    if not path:
        return None
    keys, section = {}, None
    with open(path, 'rb') as f:
        for line in f.read().decode('latin-1').splitlines():
            line = line.strip()
            if line.startswith('[') and line.endswith(']'):
                section = line[1:-1].strip().upper()
            elif section == 'DEBUG' and '=' in line:
                k, v = line.split('=', 1)
                keys[k.strip().upper()] = v.strip()
    return keys


def find_log(windows_dir):
    try:
        for name in os.listdir(windows_dir):
            if name.lower() == LOG_NAME:
                return os.path.join(windows_dir, name)
    except OSError:
        pass
    return None


# --- checking --------------------------------------------------------------------

def compare_list(what, expected, got, fmt):
    if expected == got:
        return []
    out = ['%s differ:' % what]
    for label, items in (('expected', expected), ('got', got)):
        out.append('  %s (%d):' % (label, len(items)))
        for i, item in enumerate(items[:30], 1):
            out.append('    %d: %s' % (i, fmt(item)))
        if len(items) > 30:
            out.append('    ... %d more' % (len(items) - 30))
    return out


def output_lines(stdout):
    text = stdout.decode('latin-1').replace('\r\n', '\n')
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    return [line.rstrip(' ') for line in lines]


def check(spec, report, work, windows_dir, stdout=b''):
    faults = []
    if report.start_failed is not None:
        return ['the program could not be started (error %s)' % report.start_failed]
    if report.exit is None:
        return ['no exit code reported (launcher killed or crashed)']
    if report.exit != spec.exit:
        faults.append('exit code: expected %d, got %d (0x%08X)'
                      % (signed(spec.exit), signed(report.exit), report.exit))
    box = lambda b: '%s | %s' % (show(b[0]), show(b[1]))
    if spec.boxes is not None:
        expected = [(with_dir(c, work), with_dir(t, work)) for c, t in spec.boxes]
        faults += compare_list('boxes', expected, report.boxes, box)
    if spec.debug is not None:
        expected = [with_dir(d, work) for d in spec.debug]
        faults += compare_list('debug lines', expected, report.debug, show)
    if spec.output is not None:
        expected = [with_dir(o, work).rstrip(' ') for o in spec.output]
        faults += compare_list('output lines', expected, output_lines(stdout), show)
    for name, text in spec.files_expected.items():
        path = os.path.join(work, name.replace('\\', '/'))
        if text is None:
            if os.path.exists(path):
                faults.append('file %s exists' % name)
            continue
        if not os.path.isfile(path):
            faults.append('file %s missing' % name)
            continue
        with open(path, 'rb') as f:
            got = f.read().decode('latin-1')
        text = with_dir(text, work)
        if got != text:
            faults.append('file %s:' % name)
            faults.append('  expected: %s' % show(text))
            faults.append('  got:      %s' % show(got))
    for a, b in spec.same_files:
        datas = []
        for name in (a, b):
            path = os.path.join(work, name.replace('\\', '/'))
            if not os.path.isfile(path):
                faults.append('file %s missing' % name)
                break
            with open(path, 'rb') as f:
                datas.append(f.read())
        if len(datas) == 2 and datas[0] != datas[1]:
            at = next((i for i, (x, y) in enumerate(zip(*datas)) if x != y),
                      min(map(len, datas)))
            faults.append('files %s (%d bytes) and %s (%d bytes) differ from byte %d on'
                          % (a, len(datas[0]), b, len(datas[1]), at))
    if spec.log or spec.no_log:
        keys = read_log(windows_dir)
        if spec.no_log and keys is not None:
            faults.append('TOLMIC.LOG was written: %s'
                          % ', '.join('%s=%s' % (k, show(v)) for k, v in keys.items()))
        if spec.log and keys is None:
            faults.append('TOLMIC.LOG missing')
        for k, v in spec.log:
            if keys is None:
                break
            v = with_dir(v, work)
            got = keys.get(k.upper())
            if got != v:
                faults.append('TOLMIC.LOG %s: expected %s, got %s'
                              % (k, show(v), 'nothing' if got is None else show(got)))
    if spec.windows or spec.no_windows:
        created = [c for c, _ in report.windows]
        if not report.watching:
            faults.append('window creation not watched (tmhook.dll missing?)')
        for cls in spec.windows:
            if cls not in created:
                faults.append('no window of class %s created (created: %s)'
                              % (cls, ', '.join(created) or 'none'))
        for cls in spec.no_windows:
            if cls in created:
                faults.append('a window of class %s was created' % cls)
    return faults


def signed(code):
    return code - (1 << 32) if code & 0x80000000 else code


# --- running --------------------------------------------------------------------

class PrefixLock:
    """Shared or exclusive use of the Wine prefix among all runs in it (ctest
    runs several areas and the unit tests at once); the same locks as
    scripts/wine-run takes. A gate lock taken first keeps waiting exclusive
    users from being starved by a stream of shared ones."""

    def __init__(self, prefix, exclusive):
        self.base = prefix + '.programs'
        self.exclusive = exclusive

    def __enter__(self):
        with open(self.base + '.gate', 'a') as gate:
            fcntl.flock(gate, fcntl.LOCK_EX)
            self.main = open(self.base + '.lock', 'a')
            fcntl.flock(self.main, fcntl.LOCK_EX if self.exclusive else fcntl.LOCK_SH)
        return self

    def __exit__(self, *exc):
        self.main.close()


class SerialPair:
    """Two serial ports of the prefix joined to each other for one run: socat
    makes a pty pair, and each port's link in the prefix's dosdevices folder
    (where Wine finds the device of COMn) points at one end. The old links
    come back afterwards. Used under the exclusive prefix lock only."""

    def __init__(self, ports, prefix, top):
        self.ports = [p.lower() for p in ports]
        self.devices = os.path.join(prefix, 'dosdevices')
        self.ends = [os.path.join(top, 'tty-' + p) for p in self.ports]
        self.proc = None
        self.saved = {}

    def __enter__(self):
        if not shutil.which('socat'):
            raise SyntaxFault('SERIAL needs socat (scripts/setup.sh installs it)')
        self.proc = subprocess.Popen(
            ['socat'] + ['pty,raw,echo=0,link=' + end for end in self.ends],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not all(os.path.exists(end) for end in self.ends):
            if time.time() > deadline or self.proc.poll() is not None:
                self.__exit__()
                raise SyntaxFault('socat made no pty pair')
            time.sleep(0.05)
        for port, end in zip(self.ports, self.ends):
            link = os.path.join(self.devices, port)
            self.saved[link] = os.readlink(link) if os.path.islink(link) else None
            if os.path.lexists(link):
                os.remove(link)
            os.symlink(end, link)
        return self

    def __exit__(self, *exc):
        for link, old in self.saved.items():
            if os.path.lexists(link):
                os.remove(link)
            if old is not None:
                os.symlink(old, link)
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class SlowFileHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the files of its folder; a path below /slow/ sends the file
    1024 bytes every 0.1 s, so that a program can see a download running,
    and one below /stall/ sends its first 1024 bytes and then nothing for 15 s
    (a server that stops answering)."""

    def do_GET(self):
        stall = self.path.startswith('/stall/')
        if not self.path.startswith('/slow/') and not stall:
            return super().do_GET()
        path = self.translate_path(self.path[len('/stall' if stall else '/slow'):])
        if not os.path.isfile(path):
            return self.send_error(404)
        with open(path, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', 'application/octet-stream')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        try:
            for at in range(0, len(data), 1024):
                self.wfile.write(data[at:at + 1024])
                self.wfile.flush()
                time.sleep(15 if stall else 0.1)
                if stall:
                    break
        except OSError:
            pass  # the client went away

    def log_message(self, *args):
        pass


class HttpServer:
    """An HTTP server on 127.0.0.1 (a free port) serving a folder for one
    run; url is its address ending in "/"."""

    def __init__(self, folder):
        handler = functools.partial(SlowFileHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        self.server.daemon_threads = True
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


class NoSerial:
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


def copy_fixtures(spec, folder, work):
    for name in spec.files:
        src = os.path.join(folder, name)
        dst = os.path.join(work, name)
        if not os.path.exists(src):
            raise SyntaxFault('fixture %s not found' % name)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if os.path.isdir(src):
            shutil.copytree(src, dst, dirs_exist_ok=True)
        else:
            shutil.copy2(src, dst)


# The environment of a run under Wine, as scripts/wine-run sets it up (X
# server, prefix, persistent wineserver), by build tree. The runs start the
# Wine loader directly with it: the runner takes the prefix locks and the
# time limit on itself, and a shell script around every one of the many runs
# cost more processor time than the programs.
WINE_ENVIRONMENTS = {}
WINE_ENVIRONMENTS_LOCK = threading.Lock()

# The Wine prefix of the runs, a folder of the build tree (--prefix). One
# wineserver serves all programs of a prefix, one request at a time: the
# differential entries have a prefix of their own, so that the suite's
# entries are not all queued at one server.
PREFIX_NAME = 'wineprefix'


def wine_prefix(build, alone=False):
    """The prefix of a run. A run that must have its prefix to itself (ALONE,
    SERIAL, or one that checks TOLMIC.LOG) runs in the companion prefix
    NAME-alone, where only such runs go, one at a time: waiting there for the
    prefix to empty holds up no other program, as it would where the many
    shared runs come and go."""
    return os.path.join(build, PREFIX_NAME + ('-alone' if alone else ''))


def wine_environment(prefix):
    with WINE_ENVIRONMENTS_LOCK:
        if prefix not in WINE_ENVIRONMENTS:
            env = dict(os.environ, WINEPREFIX=prefix)
            text = subprocess.run([WINE_RUN, '--print-env'], env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, check=True).stdout.decode()
            WINE_ENVIRONMENTS[prefix] = dict(line.split('=', 1) for line in text.splitlines()
                                             if '=' in line)
        return WINE_ENVIRONMENTS[prefix]


def run_under_wine(cmd, work, env, timeout):
    """Runs cmd (a Windows program and its arguments) under Wine in work;
    returns (exit status, standard output, standard error), with status 124
    when it ran past timeout seconds and was killed. The program writes into
    files: Wine's helper processes (services, explorer), started on demand,
    outlive it and would hold pipes open."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([env['WINELOADER']] + cmd, cwd=work, env=env,
                                stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        try:
            rc = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.terminate()
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            rc = 124
        out.seek(0)
        err.seek(0)
        return rc, out.read(), err.read()


def launch(spec, exe, args, work, top, build, prefix, env_extra=(), name='report'):
    """Runs exe with args in the working directory through the launcher, in
    the Wine prefix prefix (whose lock the caller holds); returns (report,
    launcher exit status, launcher output, standard output)."""
    report_path = os.path.join(top, name + '.txt')
    cmd = [os.path.join(build, 'tests', 'tmrun.exe'), '--report', win_path(report_path)]
    for caption, answer in spec.answers:
        cmd += ['--answer', to_unicode(with_dir(caption, work) + '=' + with_dir(answer, work))]
    cmd += ['--', win_path(exe)] + args
    env = dict(os.environ)
    env.pop('TMR_PATH', None)
    for proxy in ('http_proxy', 'HTTP_PROXY', 'https_proxy', 'HTTPS_PROXY'):
        env.pop(proxy, None)
    for var, text in list(spec.env) + list(env_extra):
        env[var] = to_unicode(with_dir(text, work))
    env.update(wine_environment(prefix))
    for attempt in (1, 2):
        if os.path.exists(report_path):
            os.remove(report_path)
        rc, stdout, stderr = run_under_wine(cmd, work, env, spec.timeout)
        output = stdout + stderr
        report = Report(report_path)
        # Wine now and then fails to create a process on a loaded machine
        # (CreateProcess error 1359), or the launcher itself ends before it
        # creates the program; either way the program never ran, so it is
        # started once more, saying so.
        never_ran = report.start_failed is not None or (report.exit is None and
                                                        not report.started and rc != 124)
        if not never_ran or attempt == 2:
            break
        said = output.decode('utf-8', 'replace').strip().splitlines()
        print('note: %s could not be started (%s); started again%s'
              % (' '.join([os.path.basename(exe)] + args), 'error %s' % report.start_failed
                 if report.start_failed else 'launcher status %s' % rc,
                 ''.join('\n    ' + t for t in said[-5:])))
        time.sleep(1)
    return report, rc, output, stdout


def run_in_prefix(spec, exe, args, work, top, build, env_extra, inspect):
    """One run of the program under the prefix lock, with its serial ports and
    HTTP server; inspect(report, stdout, windows_dir) looks at what it left
    while the lock is still held. Returns (report, launcher status, launcher
    output, what inspect returned)."""
    uses_log = bool(spec.log or spec.no_log)
    alone = spec.alone or uses_log
    prefix = wine_prefix(build, alone)
    windows_dir = os.path.join(prefix, 'drive_c', 'windows')
    wine_environment(prefix)  # makes the prefix, whose serial ports are linked below
    with PrefixLock(prefix, alone):
        if uses_log:
            log = find_log(windows_dir)
            if log:
                os.remove(log)
        with SerialPair(spec.serial, prefix, top) if spec.serial else NoSerial(), \
             HttpServer(os.path.join(work, spec.http)) if spec.http else NoSerial() as web:
            if spec.http:
                env_extra = list(env_extra) + [('TOLMIC_HTTP', web.url)]
            report, rc, output, stdout = launch(spec, exe, args, work, top, build, prefix,
                                                env_extra)
        return report, rc, output, inspect(report, stdout, windows_dir)


def run_checked(spec, exe, args, work, top, build, env_extra=()):
    """One run of the program, checked against the expectations; returns the
    list of differences."""
    try:
        report, rc, output, faults = run_in_prefix(
            spec, exe, args, work, top, build, env_extra,
            lambda report, stdout, windows_dir: check(spec, report, work, windows_dir, stdout))
    except SyntaxFault as e:
        return [str(e)]
    if rc == 124 and report.exit is None:
        faults[0] = 'timed out after %d s' % spec.timeout
    elif report.exit is None and report.start_failed is None:
        faults[0] += ': launcher status %s, program %s' % (
            rc, 'started' if report.started else 'never started')
    if faults and output.strip():
        text = output.decode('utf-8', 'replace').strip().splitlines()
        faults += ['launcher output:'] + ['  ' + t for t in text[-15:]]
    return faults


def fresh_work(tms_path, spec, top, name):
    work = os.path.join(top, name)
    os.mkdir(work)
    shutil.copy2(tms_path, work)
    copy_fixtures(spec, os.path.dirname(tms_path), work)
    return work


def prepare_step(spec, build, work, top, args, name, env_extra=()):
    """A compiler run that prepares a three-way mode; its differences (exit
    code not 0) or an empty list."""
    exe = os.path.join(build, 'TOLMCOMP.EXE')
    earlier = []
    for attempt in (1, 2):
        prefix = wine_prefix(build)
        with PrefixLock(prefix, False):
            report, rc, output, _ = launch(spec, exe, args, work, top, build, prefix, env_extra,
                                           name)
        # A report without an exit line means the launcher itself did not
        # finish; that once happened on a loaded machine and is tried once
        # more, saying so, rather than failing the program on the first go.
        if report.exit is not None or attempt == 2:
            break
        earlier = ['  (the first try ended without a report: launcher status %s)' % rc]
        print('note: TOLMCOMP %s tried again' % ' '.join(args))
    if report.exit == 0:
        return []
    faults = ['%s failed (exit code %s, launcher status %s)' % (' '.join(['TOLMCOMP'] + args),
                                                                report.exit, rc)] + earlier
    if rc == 124 and report.exit is None:
        faults[0] += ': timed out after %d s' % spec.timeout
    if report.start_failed:
        faults.append('  start failed: %s' % report.start_failed)
    faults += ['  exception %08X (%s chance)' % e for e in report.exceptions]
    faults += ['  box: %s | %s' % (show(c), show(t)) for c, t in report.boxes]
    text = output.decode('utf-8', 'replace').strip().splitlines()
    return faults + ['  ' + t for t in text[-15:]]


def folder_state(work):
    """Size and change time of every file below work, by relative path."""
    state = {}
    for folder, _, names in os.walk(work):
        for name in names:
            path = os.path.join(folder, name)
            st = os.stat(path)
            state[os.path.relpath(path, work)] = (st.st_size, st.st_mtime_ns)
    return state


def files_made(work, before):
    """The files below work that are new or changed since before
    (folder_state), with their bytes."""
    made = {}
    for rel, state in folder_state(work).items():
        if before.get(rel) != state:
            with open(os.path.join(work, rel), 'rb') as f:
                made[rel] = f.read()
    return made


def put_files(work, files):
    for rel, data in files.items():
        path = os.path.join(work, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


def run_threeway(tms_path, spec, build, top, raw_args, run=None, env_extra=(), made=None):
    """The three runs of a THREEWAY program; differences labelled by run.
    run(label, exe, args, work) runs the program of one way (default: checked
    against the expectations); env_extra goes to every step.

    The compiler runs once: the linked way links the .tmc the runtime way's
    compile made, copied before the runtime ran. made (a dict) keeps what the
    compiler and linker made, by way; a second call with the same dict (the
    second pass of the differential run, in the same folders) puts those
    files in place of running them again, as they do not depend on the
    executors' test switch."""
    if run is None:
        run = lambda label, exe, args, work: run_checked(spec, exe, args, work, top, build,
                                                         env_extra)
    if made is None:
        made = {}
    faults = []
    source = os.path.basename(tms_path)
    code = os.path.splitext(source)[0] + '.tmc'
    linked = os.path.splitext(source)[0] + '.exe'
    runtime = os.path.join(build, 'TOLMRT32.EXE')

    def args_in(work):
        return [to_unicode(with_dir(a, work)) for a in raw_args]

    def prepared(way, work, steps):
        """Runs the compiler steps of a way in work, or puts what an earlier
        run of them made; their differences."""
        if way in made:
            put_files(work, made[way])
            return []
        before = folder_state(work)
        faults = steps()
        if not faults:
            made[way] = files_made(work, before)
        return faults

    work = fresh_work(tms_path, spec, top, 'interpreter')
    faults += ['[interpreter] ' + f for f in
               run('interpreter', os.path.join(build, 'TOLMIC.EXE'), args_in(work), work)]

    work = fresh_work(tms_path, spec, top, 'runtime')
    args = args_in(work)
    if args:
        args[0] = re.sub(r'\.tms(?=\||$)', '.tmc', args[0], flags=re.I)
    steps = prepared('runtime', work, lambda: prepare_step(spec, build, work, top,
                                                           [source, '-c'], 'compile-rt',
                                                           env_extra))
    if not steps:
        steps = run('runtime', runtime, args, work)
    faults += ['[runtime] ' + f for f in steps]

    if raw_args and '|' in raw_args[0]:
        return faults
    work = fresh_work(tms_path, spec, top, 'linked')
    runtime_env = [('TMR_RUNTIME', win_path(runtime))]

    def compile_and_link():
        if 'runtime' in made:
            put_files(work, made['runtime'])
            steps = []
        else:
            steps = prepare_step(spec, build, work, top, [source, '-c'], 'compile-ln', env_extra)
        if not steps:
            steps = prepare_step(spec, build, work, top, [code, '-link', '-c'], 'link',
                                 runtime_env + list(env_extra))
        return steps
    steps = prepared('linked', work, compile_and_link)
    if not steps:
        steps = run('linked', os.path.join(work, linked), args_in(work)[1:], work)
    faults += ['[linked] ' + f for f in steps]
    return faults


# --- the differential run ----------------------------------------------------------
# With --differential every program runs twice, each way (one, or three for
# THREEWAY) once as usual and once with the test switches TOLMIC_PREPARED=0,
# under which nothing is kept and every expression is read again each time
# it is evaluated, and TOLMIC_SHORTCUTS=0, under which every expression runs
# by the general path (no shortcut of the engine is taken). Both runs
# of a way use the same working directory path, one after the other, and
# everything they leave is compared: the exit code, the boxes, the debug
# lines, the standard output, TOLMIC.LOG (for programs that check it) and
# every file of the working directory, byte for byte.

PREPARED_ON = [('TOLMIC_PREPARED', '1'), ('TOLMIC_SHORTCUTS', '1')]
PREPARED_OFF = [('TOLMIC_PREPARED', '0'), ('TOLMIC_SHORTCUTS', '0')]

# Programs whose output differs between any two runs, prepared form or not
# (found by running the areas twice with the prepared form on both times,
# --differential-same): for them only what their expectations check is
# compared, by checking both runs against the expectations.
VARYING = {
    # reg.exe and cmd.exe, started by SHELL or RUN, write to the inherited
    # standard output at no fixed point of the run (after RUN ends the
    # program, too).
    'threeway/file_queries.tms',
    'system/registry_round_trip.tms',
    'system/run_ends_program.tms',
    'system/writeini_registry.tms',
    # The compiler scrambles every compiled-code file with a fresh key.
    'compiler/link_without_runtime.tms',
    'compiler/window_success.tms',
    'linker/directive_runtime.tms',
    'linker/directive_runtime_found.tms',
    'linker/link_console.tms',
    'linker/link_window.tms',
}


def observe(spec, exe, args, work, top, build, env_extra, made=()):
    """Runs the program of one way; returns what it left as a list of
    (item, value). made names files the compiler made before the run, which
    are left out."""
    def inspect(report, stdout, windows_dir):
        if not (spec.log or spec.no_log):
            return stdout, None
        path = find_log(windows_dir)
        if not path:
            return stdout, b'(none)'
        with open(path, 'rb') as f:
            return stdout, f.read()
    try:
        report, rc, _, (stdout, log) = run_in_prefix(spec, exe, args, work, top, build, env_extra, inspect)
    except SyntaxFault as e:
        return [('runner', str(e))]
    if report.exit is not None:
        ended = '%d (0x%08X)' % (signed(report.exit), report.exit)
    elif rc == 124:
        ended = 'none: timed out'
    else:
        ended = 'none: launcher status %s' % rc
    items = [('exit code', ended), ('boxes', report.boxes), ('debug lines', report.debug),
             ('standard output', stdout)]
    if log is not None:
        items.append(('TOLMIC.LOG', log))
    files = []
    for folder, _, names in os.walk(work):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, work).replace(os.sep, '/')
            if rel in made:
                continue
            try:
                with open(path, 'rb') as f:
                    files.append(('file ' + rel, f.read()))
            except OSError as e:
                files.append(('file ' + rel, 'unreadable: %s' % e))
    items.append(('files', sorted(rel for rel, _ in files)))
    return items + sorted(files)


def first_difference(on, off):
    """The first item that differs between two observations, described; None
    when they are the same."""
    a, b = dict(on), dict(off)
    for key in list(a) + [k for k in b if k not in a]:
        x, y = a.get(key), b.get(key)
        if x == y:
            continue
        if isinstance(x, bytes) and isinstance(y, bytes):
            at = next((i for i, (p, q) in enumerate(zip(x, y)) if p != q), min(len(x), len(y)))
            text = lambda v: show(v.decode('latin-1'))
            return ['%s: first difference at byte %d (%d and %d bytes):' % (key, at, len(x), len(y)),
                    '  prepared on:  %s' % text(x[max(0, at - 20):at + 60]),
                    '  prepared off: %s' % text(y[max(0, at - 20):at + 60])]
        if isinstance(x, list) and isinstance(y, list):
            at = next((i for i, (p, q) in enumerate(zip(x, y)) if p != q), min(len(x), len(y)))
            item = lambda v: ('(none)' if at >= len(v) else show(' | '.join(v[at]))
                              if isinstance(v[at], tuple) else show(v[at]))
            return ['%s: first difference at entry %d (%d and %d entries):' % (key, at + 1, len(x), len(y)),
                    '  prepared on:  %s' % item(x), '  prepared off: %s' % item(y)]
        return ['%s:' % key, '  prepared on:  %s' % x, '  prepared off: %s' % y]
    return None


def run_differential(tms_path, spec, exe, build, top, raw_args, same=False):
    """The differential run of one program; its differences. same runs both
    passes with the prepared form on."""
    name = '/'.join(tms_path.replace(os.sep, '/').split('/')[-2:])
    modes = [('on', PREPARED_ON), ('off', PREPARED_ON if same else PREPARED_OFF)]
    made = {}
    if name in VARYING:
        faults = []
        for mode, env in modes:
            if spec.threeway:
                steps = run_threeway(tms_path, spec, build, top, raw_args, env_extra=env,
                                     made=made)
            else:
                work = fresh_work(tms_path, spec, top, 'work')
                args = [to_unicode(with_dir(a, work)) for a in raw_args]
                steps = run_checked(spec, exe, args, work, top, build, env)
            faults += ['[prepared %s] %s' % (mode, f) for f in steps]
            clear_folder(top)
        return faults
    base = os.path.splitext(os.path.basename(tms_path))[0]
    passes = []
    for mode, env in modes:
        seen = {}

        def run(label, exe, args, work):
            made = () if label == 'interpreter' else (base + '.tmc', base + '.exe')
            seen[label] = observe(spec, exe, args, work, top, build, env, made)
            return []
        if spec.threeway:
            steps = run_threeway(tms_path, spec, build, top, raw_args, run, env, made)
        else:
            work = fresh_work(tms_path, spec, top, 'work')
            steps = run('interpreter', exe, [to_unicode(with_dir(a, work)) for a in raw_args],
                        work)
        if steps:
            return ['[prepared %s] %s' % (mode, f) for f in steps]
        passes.append(seen)
        clear_folder(top)
    faults = []
    for label in passes[0]:
        diff = first_difference(passes[0][label], passes[1].get(label, []))
        if diff:
            faults += ['[%s] %s' % (label, diff[0])] + diff[1:]
    return faults


def clear_folder(folder):
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            os.remove(path)


def run_one(tms_path, build, keep, differential=None):
    """Runs one program; returns (passed, lines of differences, seconds).
    differential: None, 'prepared' (the differential run) or 'same' (the same
    with the prepared form on in both runs)."""
    start = time.time()
    passed, faults = run_program(tms_path, build, keep, differential)
    return passed, faults, time.time() - start


def run_program(tms_path, build, keep, differential):
    try:
        spec = read_spec(tms_path)
    except SyntaxFault as e:
        return False, ['bad expectations: %s' % e]
    if spec.program and spec.program.upper() in ('TOLMCOMP', 'TOLMRT32'):
        exe = os.path.join(build, spec.program.upper() + '.EXE')
    elif spec.program:
        exe = os.path.join(build, 'tests', spec.program if spec.program.lower().endswith('.exe')
                           else spec.program + '.exe')
    else:
        exe = os.path.join(build, 'TOLMIC.EXE')
    needed = [exe, os.path.join(build, 'tests', 'tmrun.exe')]
    if spec.threeway:
        needed += [os.path.join(build, 'TOLMCOMP.EXE'), os.path.join(build, 'TOLMRT32.EXE')]
    for path in needed:
        if not os.path.exists(path):
            return False, ['%s not built' % path]

    # Always under /tmp, whatever TMPDIR says: a test that needs a path of an
    # exact length (the file dialogs' long names) counts on "Z:\tmp\tms-XXXXXXXX".
    top = tempfile.mkdtemp(prefix='tms-', dir='/tmp')
    try:
        args = spec.args if spec.args is not None else [os.path.basename(tms_path)]
        if differential:
            faults = run_differential(tms_path, spec, exe, build, top, args,
                                      differential == 'same')
            if faults:
                # A difference the prepared form makes is made again; one a
                # loaded machine made (a debug line Wine lost, a run cut
                # short) mostly is not. The pair runs once more, and only a
                # difference seen twice counts; the first one is still shown.
                clear_folder(top)
                first = faults
                faults = run_differential(tms_path, spec, exe, build, top, args,
                                          differential == 'same')
                if not faults:
                    print('differed once, the same when run again: %s' % tms_path)
                    for line in first:
                        print('    ' + line)
        elif spec.threeway:
            # Each run gets a working directory of its own.
            faults = run_threeway(tms_path, spec, build, top, args)
        else:
            work = fresh_work(tms_path, spec, top, 'work')
            args = [to_unicode(with_dir(a, work)) for a in args]
            faults = run_checked(spec, exe, args, work, top, build)
    except SyntaxFault as e:
        faults = ['bad expectations: %s' % e]
    except (OSError, subprocess.SubprocessError) as e:
        faults = ['runner error: %s' % e]
    passed = not faults
    if spec.selftest_fails and not differential:
        joined = '\n'.join(faults)
        missing = [t for t in spec.selftest_fails if t not in joined]
        if passed:
            faults = ['expected to fail, but passed']
        elif missing:
            faults = ['failed, but not with: %s' % ', '.join(show(t) for t in missing)] + \
                     ['  ' + f for f in faults]
        else:
            faults = []
        passed = not faults
    if keep and not passed:
        faults.append('working directory kept: %s' % top)
    else:
        shutil.rmtree(top, ignore_errors=True)
    return passed, faults


def prepare_prefix(build):
    """Creates the Wine prefix (once per build tree, some seconds) and starts
    the X server and the wineserver before the programs start, so that time
    does not count against their timeouts. The companion prefix of the runs
    that need one to themselves is made at its first use, outside their
    time limit too."""
    wine_environment(wine_prefix(build))


def collect(paths):
    programs = []
    for p in paths:
        if os.path.isdir(p):
            programs += sorted(os.path.join(p, n) for n in os.listdir(p)
                               if n.lower().endswith('.tms') and os.path.isfile(os.path.join(p, n)))
        elif os.path.isfile(p):
            programs.append(p)
        else:
            sys.exit('run_programs: %s not found' % p)
    return programs


def shard_of(text):
    """Reads K/N with 1 <= K <= N."""
    try:
        k, n = (int(x) for x in text.split('/'))
    except ValueError:
        raise argparse.ArgumentTypeError('K/N expected, got %r' % text)
    if not 1 <= k <= n:
        raise argparse.ArgumentTypeError('K/N needs 1 <= K <= N, got %r' % text)
    return k, n


def main():
    global BUILD_DIR, PREFIX_NAME, PREPARED_OFF
    parser = argparse.ArgumentParser(description='Runs the .tms program tests under Wine.')
    parser.add_argument('--build', default=os.path.join(REPO, 'build'),
                        help='build tree with TOLMIC.EXE and tests/tmrun.exe (default: build)')
    parser.add_argument('--jobs', '-j', type=int, default=3, help='programs run at once (default 3)')
    parser.add_argument('--keep', action='store_true',
                        help='keep the working directory of a failed program')
    parser.add_argument('--differential', action='store_true',
                        help='run each program (each way of a THREEWAY program) '
                        'the usual way and with no form kept and no shortcut taken (TOLMIC_PREPARED=0, '
                        'TOLMIC_SHORTCUTS=0) and compare everything '
                        'the two runs leave, in place of checking the expectations')
    parser.add_argument('--differential-same', action='store_true',
                        help='the same with the prepared form on in both runs: finds programs '
                        'whose output differs between any two runs')
    parser.add_argument('--switch-off', choices=[name for name, _ in PREPARED_OFF],
                        help='with --differential: the second run switches off only this one '
                        '(the other stays on), to tell which switch a difference comes from')
    parser.add_argument('--shard', type=shard_of,
                        help='K/N: only the K-th of N equal parts of the programs (in name '
                        'order, every N-th from the K-th on), so that a large area runs as '
                        'several entries at once')
    parser.add_argument('--prefix', default=PREFIX_NAME,
                        help='the Wine prefix, a folder of the build tree (default %s)'
                        % PREFIX_NAME)
    parser.add_argument('paths', nargs='+', help='area folders or single .tms files')
    opts = parser.parse_args()
    sys.stdout.reconfigure(errors='backslashreplace')
    build = os.path.abspath(opts.build)
    BUILD_DIR = win_path(build)
    PREFIX_NAME = opts.prefix
    if opts.switch_off:
        PREPARED_OFF = [(name, '0' if name == opts.switch_off else '1') for name, _ in PREPARED_OFF]
    programs = collect(opts.paths)
    if opts.shard:
        k, n = opts.shard
        programs = programs[k - 1::n]
    start = time.time()
    prepare_prefix(build)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.jobs)) as pool:
        differential = ('same' if opts.differential_same else
                        'prepared' if opts.differential else None)
        futures = [pool.submit(run_one, os.path.abspath(p), build, opts.keep, differential)
                   for p in programs]
        for path, future in zip(programs, futures):
            passed, faults, seconds = future.result()
            name = os.path.join(os.path.basename(os.path.dirname(os.path.abspath(path))),
                                os.path.basename(path))
            print('%s %s (%.1f s)' % ('PASS' if passed else 'FAIL', name, seconds))
            for f in faults:
                print('    ' + f)
            sys.stdout.flush()
            failed += not passed
    print('%d passed, %d failed (%.1f s)' % (len(programs) - failed, failed, time.time() - start))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
