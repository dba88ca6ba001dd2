"""The seed corpus of each reader: the program tests and examples as source
texts (with the fixture files they name), their compiled forms (plain and
scrambled, compiled once and kept in the work folder's cache), the
compiled-code files among the fixtures, and the .RES images among them.
"""

import glob
import hashlib
import os
import shutil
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
