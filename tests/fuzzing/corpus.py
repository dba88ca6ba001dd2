"""The seed corpus of each reader: the program tests and examples as source
texts (with the fixture files they name), their compiled forms (plain and
scrambled, compiled once and kept in the work folder's cache), the
compiled-code files among the fixtures, and the .RES images among them.
"""

import concurrent.futures
import glob
import hashlib
import os
import shutil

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


def code_seeds(repo, sources, compile_source, cache, stamp, jobs):
    """The compiled forms of the source seeds, and the compiled-code fixtures.
    compile_source(seed, data) gives the compiled bytes or None; the cache
    keeps them by the source and the stamp of the compiler that made them."""
    os.makedirs(cache, exist_ok=True)

    def compiled(seed, data):
        key = hashlib.sha1(stamp.encode() + data).hexdigest()
        path = os.path.join(cache, key + '.tmc')
        if os.path.exists(path + '.none'):
            return None
        if not os.path.exists(path):
            code = compile_source(seed, data)
            if code is None:
                open(path + '.none', 'w').close()
                return None
            with open(path, 'wb') as f:
                f.write(code)
        with open(path, 'rb') as f:
            return f.read()

    work = [(seed, data) for seed in sources for data in (seed.data, b'$P-\r\n' + seed.data)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda item: compiled(*item), work))
    seeds = []
    for (seed, _), code in zip(work, results):
        if code:
            seeds.append(Seed(os.path.splitext(seed.name)[0] + '.tmc', code))
    for path in sorted(glob.glob(os.path.join(repo, 'tests', 'programs', '*', 'fixtures', '*.tmc'))):
        with open(path, 'rb') as f:
            seeds.append(Seed(os.path.basename(path), f.read()))
    return seeds


def res_seeds(repo):
    seeds = []
    for path in sorted(glob.glob(os.path.join(repo, 'tests', 'programs', '*', 'fixtures', '*.res'))):
        with open(path, 'rb') as f:
            seeds.append(Seed('m.res', f.read()))
    return seeds
