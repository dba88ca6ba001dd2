"""The seed corpus of each reader: the program tests and examples as source
texts (with the fixture files they name), their compiled forms (plain and
scrambled, compiled once and kept in the work folder's cache), the
compiled-code files among the fixtures, the .RES images among them, dBase
tables written by the engine, and TMGL model text and data files.
"""

import glob
import hashlib
import os
import shutil
import struct
import subprocess

from run_programs import SyntaxFault, read_spec

# Areas whose programs are no seeds: the runner's own tests run other
# programs, and the DLL tests call native code that a mutant can crash on its
# own account.
SKIPPED_AREAS = {'harness', 'dll'}


class Seed:
    def __init__(self, name, data, fixtures=(), folder=None):
        self.name = name          # file name the mutant gets
        self.data = data
        self.fixtures = list(fixtures)  # paths relative to folder, copied alike
        self.folder = folder
        self.entry = name         # the file the reader opens

    def place(self, job, data):
        """Writes the mutant and the seed's fixtures into the job folder."""
        for rel in self.fixtures:
            src, dst = os.path.join(self.folder, rel), os.path.join(job, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if os.path.isdir(src):
                shutil.copytree(src, dst, dirs_exist_ok=True)
            else:
                shutil.copy2(src, dst)
        with open(os.path.join(job, self.name), 'wb') as f:
            f.write(data)


def source_seeds(repo):
    seeds = []
    files = sorted(glob.glob(os.path.join(repo, 'tests', 'programs', '*', '*.tms')))
    files += sorted(glob.glob(os.path.join(repo, 'examples', '*.tms')))
    for path in files:
        area = os.path.basename(os.path.dirname(path))
        if area in SKIPPED_AREAS:
            continue
        try:
            spec = read_spec(path)
        except SyntaxFault:
            continue
        if spec.program and spec.program.upper() not in ('TOLMCOMP', 'TOLMRT32'):
            continue
        folder = os.path.dirname(path)
        fixtures = [f for f in spec.files if os.path.exists(os.path.join(folder, f))]
        with open(path, 'rb') as f:
            seeds.append(Seed(os.path.basename(path), f.read(), fixtures, folder))
    return seeds


def code_seeds(repo, sources, compile_all, cache, stamp):
    """The compiled forms of the source seeds, and the compiled-code fixtures.
    compile_all([(seed, data)]) gives the compiled bytes (or None) of each;
    the cache keeps them by the source and the stamp of the compiler that
    made them."""
    os.makedirs(cache, exist_ok=True)
    work = [(seed, data) for seed in sources for data in (seed.data, b'$P-\r\n' + seed.data)]
    paths = [os.path.join(cache, hashlib.sha1(stamp.encode() + data).hexdigest() + '.tmc')
             for _, data in work]
    missing = [i for i, path in enumerate(paths)
               if not os.path.exists(path) and not os.path.exists(path + '.none')]
    if missing:
        for i, code in zip(missing, compile_all([work[i] for i in missing])):
            if code is None:
                open(paths[i] + '.none', 'w').close()
            else:
                with open(paths[i], 'wb') as f:
                    f.write(code)
    seeds = []
    for (seed, _), path in zip(work, paths):
        if os.path.exists(path):
            with open(path, 'rb') as f:
                code = f.read()
            if code:
                seeds.append(Seed(os.path.splitext(seed.name)[0] + '.tmc', code))
    for path in sorted(glob.glob(os.path.join(repo, 'tests', 'programs', '*', 'fixtures', '*.tmc'))):
        with open(path, 'rb') as f:
            seeds.append(Seed(os.path.basename(path), f.read()))
    return seeds


def res_seeds(repo, cache):
    """The .RES fixtures, and the images the resource compiler makes of the
    programs' own resource scripts (icons, manifest, version information),
    made once and kept in the cache."""
    seeds = []
    for path in sorted(glob.glob(os.path.join(repo, 'tests', 'programs', '*', 'fixtures', '*.res'))):
        with open(path, 'rb') as f:
            seeds.append(Seed('m.res', f.read()))
    os.makedirs(cache, exist_ok=True)
    scripts = sorted(glob.glob(os.path.join(repo, 'resources', '*.rc')))
    scripts += sorted(glob.glob(os.path.join(repo, 'tests', 'dll', '*.rc')))
    for script in scripts:
        with open(script, 'rb') as f:
            key = hashlib.sha1(f.read()).hexdigest()
        out = os.path.join(cache, 'rc-' + key + '.res')
        if not os.path.exists(out):
            try:
                subprocess.run(['x86_64-w64-mingw32-windres', '-O', 'res', '-I',
                                os.path.join(repo, 'resources'), '-i', script, '-o', out + '.tmp'],
                               capture_output=True, check=True)
            except (OSError, subprocess.CalledProcessError):
                continue
            os.replace(out + '.tmp', out)
        with open(out, 'rb') as f:
            seeds.append(Seed('m.res', f.read()))
    return seeds


class DbaseSeed(Seed):
    """A table with its memo file and index; name is the file mutated, entry
    the .DBF the reader opens."""

    def __init__(self, name, files, entry):
        super().__init__(name, files[name])
        self.files = files
        self.entry = entry

    def place(self, job, data):
        for name, content in self.files.items():
            with open(os.path.join(job, name), 'wb') as f:
                f.write(content if name != self.name else data)


def dbase_seeds(make_tables, cache, stamp):
    """The seeds of the dBase readers by reader ('dbf', 'dbt', 'ndx'):
    make_tables(folder) writes the tables (the harness writes them with the
    engine); the cache keeps them by the stamp of the harness."""
    folder = os.path.join(cache, 'dbase-' + hashlib.sha1(stamp.encode()).hexdigest()[:12])
    if not os.path.exists(os.path.join(folder, '.done')):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        make_tables(folder)
        open(os.path.join(folder, '.done'), 'w').close()
    tables = {}
    for name in sorted(os.listdir(folder)):
        base, ext = os.path.splitext(name)
        if ext.upper() in ('.DBF', '.DBT', '.NDX'):
            with open(os.path.join(folder, name), 'rb') as f:
                tables.setdefault(base, {})[name] = f.read()
    seeds = {'dbf': [], 'dbt': [], 'ndx': []}
    for base, files in sorted(tables.items()):
        entry = base + '.DBF'
        for name in files:
            reader = os.path.splitext(name)[1][1:].lower()
            seeds[reader].append(DbaseSeed(name, files, entry))
    return seeds


# TMGL model texts: a header line (type; layout; primitives; optionally the
# reference point and normal length) and one line per element.
TMGL_MODELS = [
    b'T;VC;1\n-1,0,0;1,0,0,1\n1,0,0;0,1,0,1\n0,1,0;0,0,1,1\n',
    b'/ two quads\nQ ; VN ; 2\n1,-2,0;\n0,0,0; 1,1,1\n\n0,1,0;\n1,1,0;\n/ c\n2,2,2;\n3,3,3;0,0,1\n4,4,4;\n5,5,5;\n',
    b'P;VTCN;3;0,0,0,2\n1,1,1;0.5,0.5;1,1,1,1;\n2,2,2;1,0;0,0,0,1;0,1,0\n3,3,3;0,1;1,0,0,0.5;\n',
    b'LS;V;4\n0,0,0\n1,0,0\n1,1,0\n0,1,0\n',
    b'TF;VC;3\n0,0,0;1,1,1,1\n1,0,0;1,0,0,1\n0,1,0;0,1,0,1\n',
]


def tmgl_data(type_code, layout, count):
    """A TMGL data file as OGL.SAVETMGLDATA writes it, with simple values."""
    sizes = {'V': 24, 'T': 16, 'C': 32, 'N': 24}
    offsets, at = [], 32
    for letter in 'VTCN':
        offsets.append(at)
        if letter in layout:
            at += sizes[letter] * count
    head = b'TMGL\x01\x00' + type_code.ljust(2).encode() + layout.ljust(4).encode()
    head += struct.pack('<i4I', count, *offsets)
    body = b''
    for letter in 'VTCN':
        if letter in layout:
            body += b''.join(struct.pack('<d', i * 0.5) for i in range(sizes[letter] // 8 * count))
    return head + body


def tmgl_seeds(repo):
    """Model texts (the fixtures and the ones above) as m.txt, data files as
    m.tmg."""
    seeds = [Seed('m.txt', text) for text in TMGL_MODELS]
    for path in sorted(glob.glob(os.path.join(repo, 'tests', 'programs', '*', 'fixtures', 'opengl',
                                              '*.txt'))):
        with open(path, 'rb') as f:
            seeds.append(Seed('m.txt', f.read()))
    for type_code, layout, count in [('T', 'VC', 3), ('Q', 'VN', 4), ('P', 'VTCN', 2),
                                     ('LL', 'V', 5)]:
        seeds.append(Seed('m.tmg', tmgl_data(type_code, layout, count)))
    return seeds
