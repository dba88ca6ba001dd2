#!/usr/bin/python3
r"""Fuzz driver: runs the three programs on mutated inputs under Wine and
fails when one of them crashes, takes more memory than allowed, or runs past
its time limit in a way that is not a program's own endless loop.

    fuzz.py [--build DIR] [--workdir DIR] [--seed N] [--inputs N] [--start N]
            [--readers source,compile,code,res,dbf,dbt,ndx,tmgl] [--jobs N] [--limit S]
            [--in-process [--process-inputs N]] [--only READER:INDEX]
    fuzz.py --check-harness [--build DIR] [--workdir DIR]

Readers and what each input is:
  source   a mutated program test or example, run by TOLMIC
  compile  the same kind of input compiled by TOLMCOMP; when that succeeds,
           the compiled code run by TOLMRT32
  code     a mutated compiled-code file (a program test compiled plain or
           scrambled, or a fixture) run by TOLMRT32
  res      a mutated .RES image, listed by a program with ADDRES from a memory
           area, and every fourth one linked into an executable by TOLMCOMP
           (-RES) and run, which lists its own resources
  dbf, dbt, ndx
           a dBase table (written by the engine) with its .DBF, .DBT memo
           file or .NDX index mutated, walked and written through (a record
           appended, an index made, the table packed) by the in-process
           harness tests/tmfuzz.exe in a process of its own (no program
           statement reaches the dBase engine yet)
  tmgl     a TMGL model text or data file, read by both TMGL readers in the
           harness in a process of its own, as the dBase readers

With --in-process the readers run in the harness, a batch of inputs per Wine
start: TOLMIC's source reader and preprocessor (source), TOLMCOMP's passes
and the runtime's loader over the code they write (compile), TOLMRT32's
loader (code), the resource listing (res), the dBase walk and the TMGL
readers. That is some
hundred times faster than one process per input, but runs no program: a
candidate (an input that crashed the harness, ran past the limit or took too
much memory) is run again as above in a fresh process of the real program,
and only what that run shows counts as a finding; the others are counted as
unconfirmed and kept in WORKDIR/unconfirmed/. --process-inputs N also runs
the first N inputs of each program reader as above, programs and all.
--check-harness checks that the harness tells each way an input can end it.

Input number i of a reader is always the same for the same --seed (a seed
file and one to three mutations chosen by a generator seeded with seed,
reader and i), so a finding is repeated with --only READER:i. Inputs run in
a Wine prefix of their own without the drive Z: (WORKDIR/prefix, made once),
each in a job folder of its own on drive D: (WORKDIR/jobs). A finding keeps
its input and a note in WORKDIR/findings/READER-i-KIND/; every outcome is
added to WORKDIR/outcomes.txt and the counts so far are in
WORKDIR/progress.txt.

Outcomes: ok (the program ended, with any exit code that is no exception),
waits (idle at the time limit: waiting for input), loops (busy at the limit
on more than one line: the program's own endless loop); findings: crash (an
exception ended it, a stack overflow, which Wine ends with exit code 0, or an
uncaught C++ exception), memory (past --memory, 1 GB unless told; in the
harness also a peak between two looks of its watchdog), hang (busy at the limit on
one line, or the compiler past its limit; a hang is run again with three
times the time, and one that then ends counts as slow). A program that Wine
fails to start is started again, and counted as start-failed when it never
starts. Exit status 1 when any finding.
"""

import argparse
import concurrent.futures
import fcntl
import itertools
import os
import random
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, 'fuzzing'))

import corpus  # noqa: E402
import mutators  # noqa: E402
from inprocess import HARNESS, Harness  # noqa: E402
from run_programs import WINE_RUN  # noqa: E402
from sandbox import Sandbox, classify  # noqa: E402

REPO = os.path.dirname(HERE)
FINDINGS = {'crash', 'memory', 'hang'}
DBASE = ('dbf', 'dbt', 'ndx')
# Readers that only the harness runs: a fresh harness confirms a candidate.
HARNESS_ONLY = DBASE + ('tmgl',)
ALL_READERS = 'source,compile,code,res,dbf,dbt,ndx,tmgl'
# Inputs per harness start in an in-process run.
BATCH = 2000
# Files of a finding larger than this are not kept (the input is).
KEEP_BYTES = 64 << 20

# Lists the resources of the .RES image in m.res from a memory area, and
# those of its own module (a linked program holds the image's resources).
RES_LISTER = b"""DECLARE a#, n&
n& = FILESIZE("m.res")
DIM a#, n& + 16
n& = BLOCKREAD("m.res", a#)
ADDRES a#, 0
ADDRES 0, 0
"""


class Fuzzer:
    def __init__(self, opts):
        self.opts = opts
        self.build = os.path.abspath(opts.build)
        self.workdir = os.path.abspath(opts.workdir or os.path.join(self.build, 'fuzz'))
        # The harness's probes are no mutants: their prefix shares Wine's
        # files with the template.
        self.sandbox = Sandbox(self.build, self.workdir, whole=not opts.check_harness)
        self.harness = Harness(self.sandbox, opts.limit, opts.memory)
        self.findings = os.path.join(self.workdir, 'findings')
        self.corpora = {}
        self.only = None

    # --- seeds --------------------------------------------------------------------

    def compile_seeds(self, work):
        """The compiled code of each (seed, source text), or None: compiled
        in the harness, all in one Wine start, by the compiler's own code."""
        folder = self.sandbox.job('seed-code')
        entries = []
        for number, (seed, data) in enumerate(work):
            os.makedirs(os.path.join(folder, str(number)))
            seed.place(os.path.join(folder, str(number)), data)
            entries.append((number, str(number), seed.name))
        outcome = self.harness.run(folder, 'seedcode', entries, 60)
        codes = []
        for number, (seed, _) in enumerate(work):
            path = os.path.join(folder, str(number), os.path.splitext(seed.name)[0] + '.tmc')
            code = None
            if outcome.get(number, ('',))[0] == 'ok' and os.path.exists(path):
                with open(path, 'rb') as f:
                    code = f.read()
            codes.append(code)
        shutil.rmtree(folder, ignore_errors=True)
        return codes

    def load_corpora(self, readers):
        sources = corpus.source_seeds(REPO)
        self.corpora['source'] = self.corpora['compile'] = sources
        if 'code' in readers:
            compiler = os.path.join(self.build, 'tests', 'tmfuzz.exe')
            stamp = '%d-%d' % (os.path.getsize(compiler), os.path.getmtime(compiler))
            self.corpora['code'] = corpus.code_seeds(
                REPO, sources, self.compile_seeds, os.path.join(self.workdir, 'cache'), stamp)
        self.corpora['res'] = corpus.res_seeds(REPO, os.path.join(self.workdir, 'cache'))
        if any(r in DBASE for r in readers):
            harness = os.path.join(self.build, 'tests', 'tmfuzz.exe')
            stamp = '%d-%d' % (os.path.getsize(harness), os.path.getmtime(harness))
            self.corpora.update(corpus.dbase_seeds(
                self.make_tables, os.path.join(self.workdir, 'cache'), stamp))
        self.corpora['tmgl'] = corpus.tmgl_seeds(REPO)

    def make_tables(self, folder):
        """The dBase seed tables, written by the harness with the engine."""
        job = self.sandbox.job('dbase-seeds')
        env = dict(os.environ, WINEPREFIX=self.sandbox.prefix)
        subprocess.run([WINE_RUN, HARNESS, '--dbase-seeds', '.'], cwd=job, env=env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=300, check=True)
        for name in os.listdir(job):
            shutil.copy2(os.path.join(job, name), folder)
        shutil.rmtree(job, ignore_errors=True)

    # --- one input ----------------------------------------------------------------

    def make_input(self, reader, index):
        rng = random.Random('%d/%s/%d' % (self.opts.seed, reader, index))
        seeds = self.corpora[reader]
        seed = rng.choice(seeds)
        table = {'source': mutators.TEXT_MUTATIONS, 'compile': mutators.TEXT_MUTATIONS,
                 'code': mutators.CODE_MUTATIONS, 'res': mutators.RES_MUTATIONS,
                 'tmgl': mutators.TMGL_MUTATIONS}.get(reader, mutators.DBASE_MUTATIONS)
        others = [s.data for s in seeds]
        data, names = mutators.mutate(seed.data, rng, table, others)
        return seed, data, names

    def run_input(self, reader, index):
        """Runs input `index` of the reader; returns [(program, kind, detail)]."""
        seed, data, names = self.make_input(reader, index)
        job = self.sandbox.job('%s-%d' % (reader, index))
        seed.place(job, data)
        limit, memory = self.opts.limit, self.opts.memory
        outcomes = []

        def attempt(program, args, run_limit, env, watch_as):
            # A program that Wine could not start (it happens under load)
            # is started again.
            for _ in range(3):
                report, errors = self.sandbox.run(job, program, args, run_limit, memory, env,
                                                  watch_as)
                if report.start_failed is None:
                    break
            return (report,) + classify(watch_as or program, report, errors)

        def run(program, args, run_limit=limit, env=None, watch_as=None):
            report, kind, detail = attempt(program, args, run_limit, env, watch_as)
            if kind == 'hang':
                # Given three times the time, a run that was only slow (the
                # machine busy) ends; a hang stays one.
                seed.place(job, data)
                report, kind, detail = attempt(program, args, run_limit * 3, env, watch_as)
                if kind in ('ok', 'waits', 'loops'):
                    kind = 'slow'
            outcomes.append((program, kind, detail))
            return report

        if reader == 'source':
            run('TOLMIC.EXE', [seed.name])
        elif reader == 'compile':
            report = run('TOLMCOMP.EXE', [seed.name, '-c'], self.opts.compile_limit)
            code = os.path.splitext(seed.name)[0] + '.tmc'
            if report.exit == 0 and os.path.exists(os.path.join(job, code)):
                run('TOLMRT32.EXE', [code])
        elif reader == 'code':
            run('TOLMRT32.EXE', [seed.name])
        elif reader in HARNESS_ONLY:
            # The harness alone over this one input; a hang gets three times
            # the time, as above.
            kind, detail = self.harness.run(job, reader, [(index, '.', seed.entry)])[index]
            if kind == 'hang':
                seed.place(job, data)
                kind, detail = self.harness.run(job, reader, [(index, '.', seed.entry)],
                                                self.opts.limit * 3)[index]
                kind = 'slow' if kind == 'ok' else kind
            outcomes.append(('tmfuzz.exe', kind, detail))
        else:
            with open(os.path.join(job, 'lister.tms'), 'wb') as f:
                f.write(RES_LISTER)
            if index % 4 != 3:
                run('TOLMIC.EXE', ['lister.tms'])
            else:
                env = {'TMR_RUNTIME': 'C:\\tolmic\\TOLMRT32.EXE'}
                report = run('TOLMCOMP.EXE', ['lister.tms', '-C', '-L', '-RES', 'm.res'],
                             self.opts.compile_limit, env)
                if report.exit == 0 and os.path.exists(os.path.join(job, 'lister.exe')):
                    run('lister.exe', [], self.opts.compile_limit, watch_as='TOLMRT32.EXE')

        found = [o for o in outcomes if o[1] in FINDINGS]
        if found:
            self.keep_finding(reader, index, seed, names, job, found)
        shutil.rmtree(job, ignore_errors=True)
        return seed.name, names, outcomes

    def run_batch(self, reader, first, count):
        """In-process: inputs first .. first+count-1 of the reader in the
        harness, each candidate confirmed in a fresh process. Returns
        [(index, (seed name, mutations, outcomes))]."""
        batch = self.sandbox.job('%s-batch-%d' % (reader, first))
        made, entries = {}, []
        for index in range(first, first + count):
            seed, data, names = self.make_input(reader, index)
            sub = str(index)
            os.makedirs(os.path.join(batch, sub))
            seed.place(os.path.join(batch, sub), data)
            made[index] = (seed, names)
            entries.append((index, sub, seed.entry))
        outcome = self.harness.run(batch, reader, entries)
        shutil.rmtree(batch, ignore_errors=True)
        results = []
        for index in range(first, first + count):
            seed, names = made[index]
            kind, detail = outcome.get(index, ('start-failed', 'no result'))
            if kind not in FINDINGS:
                results.append((index, (seed.name, names, [('tmfuzz.exe', kind, detail)])))
                continue
            # A candidate: what a fresh process of the real program shows.
            _, _, confirmed = self.run_input(reader, index)
            if not any(k in FINDINGS for _, k, _ in confirmed):
                self.keep_unconfirmed(reader, index, kind, detail, confirmed)
                confirmed = [('tmfuzz.exe', 'unconfirmed-' + kind, detail)] + confirmed
            results.append((index, (seed.name, names, confirmed)))
        return results

    def check_harness(self):
        """Runs the harness's probes: each way an input can end the harness
        must come back as its kind. Returns the number of wrong answers."""
        expected = [('plain', 'ok'), ('access', 'crash'), ('throw', 'crash'),
                    ('stack', 'crash'), ('exit', 'crash'), ('loop', 'hang'),
                    ('memory', 'memory'), ('after', 'ok')]
        self.sandbox.prepare()
        folder = self.sandbox.job('probes')
        entries = []
        for index, (what, _) in enumerate(expected):
            os.makedirs(os.path.join(folder, str(index)))
            with open(os.path.join(folder, str(index), 'probe.txt'), 'w') as f:
                f.write(what)
            entries.append((index, str(index), 'probe.txt'))
        harness = Harness(self.sandbox, 10, 256)
        outcome = harness.run(folder, 'probe', entries)
        self.sandbox.stop()
        wrong = 0
        for index, (what, kind) in enumerate(expected):
            got = outcome.get(index, ('none', ''))
            print('%-7s %-7s %s' % (what, 'ok' if got[0] == kind else 'WRONG', ', '.join(got)))
            wrong += got[0] != kind
        return wrong

    def keep_unconfirmed(self, reader, index, kind, detail, confirmed):
        folder = os.path.join(self.workdir, 'unconfirmed')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'list.txt'), 'a') as f:
            f.write('%s:%d harness %s (%s); fresh process: %s\n'
                    % (reader, index, kind, detail,
                       '; '.join('%s %s, %s' % o for o in confirmed)))

    def keep_finding(self, reader, index, seed, names, job, found):
        folder = os.path.join(self.findings, '%s-%d-%s' % (reader, index, found[0][1]))
        shutil.rmtree(folder, ignore_errors=True)
        # A file written far past its end stays behind: --only makes it again.
        big = []

        def too_big(where, names):
            skip = [n for n in names if os.path.isfile(os.path.join(where, n))
                    and os.path.getsize(os.path.join(where, n)) > KEEP_BYTES]
            big.extend('%s (%d bytes)' % (n, os.path.getsize(os.path.join(where, n))) for n in skip)
            return skip
        shutil.copytree(job, folder, ignore=too_big)
        with open(os.path.join(folder, 'FINDING.txt'), 'w') as f:
            f.write('reader %s, input %d (--seed %d --only %s:%d)\n'
                    % (reader, index, self.opts.seed, reader, index))
            f.write('seed %s, mutations %s\n' % (seed.name, ', '.join(names)))
            for program, kind, detail in found:
                f.write('%s: %s, %s\n' % (program, kind, detail))
            if big:
                f.write('not kept: %s\n' % ', '.join(big))

    # --- the whole run --------------------------------------------------------------

    def run(self):
        opts = self.opts
        readers = [r.strip() for r in opts.readers.split(',') if r.strip()]
        if opts.only:
            reader, _, index = opts.only.partition(':')
            readers, self.only = [reader], int(index)
            tasks, total = [(reader, self.only)], 1
        elif opts.in_process:
            end = opts.start + opts.inputs
            whole = [r for r in readers if r not in HARNESS_ONLY]
            count = min(opts.process_inputs, opts.inputs)
            # Whole programs first: they take longest.
            tasks = itertools.chain(
                ((r, i) for i in range(opts.start, opts.start + count) for r in whole),
                ((r, i, min(BATCH, end - i)) for i in range(opts.start, end, BATCH)
                 for r in readers))
            total = opts.inputs * len(readers) + count * len(whole)
        else:
            tasks = ((r, i) for i in range(opts.start, opts.start + opts.inputs) for r in readers)
            total = opts.inputs * len(readers)
        os.makedirs(self.workdir, exist_ok=True)
        lock = open(os.path.join(self.workdir, 'fuzz.lock'), 'a')
        fcntl.flock(lock, fcntl.LOCK_EX)  # one driver at a time per work folder
        self.start = time.time()
        self.counts = {r: {} for r in readers}
        self.done = self.findings_count = 0
        self.sandbox.prepare()
        try:
            self.load_corpora(readers)
            print('fuzz: %d inputs, readers %s, seed %d, seeds %s'
                  % (total, ','.join(readers), opts.seed,
                     ', '.join('%s %d' % (r, len(self.corpora[r])) for r in readers)))
            sys.stdout.flush()
            with open(os.path.join(self.workdir, 'outcomes.txt'), 'a') as self.log:
                self.run_tasks(tasks, total)
        except KeyboardInterrupt:
            print('fuzz: interrupted')
        finally:
            self.sandbox.stop()
        for reader in readers:
            c = self.counts[reader]
            print('%-8s %s' % (reader, ', '.join('%s %d' % kv for kv in sorted(c.items()))))
        print('%d findings, %d inputs in %.0f s'
              % (self.findings_count, self.done, time.time() - self.start))
        return 1 if self.findings_count else 0

    def run_tasks(self, tasks, total):
        """Runs the inputs, a few more at a time than there are jobs, so a
        long run holds no more than those in memory; an interruption waits
        only for the runs under way."""
        jobs = max(1, self.opts.jobs)
        pool = concurrent.futures.ThreadPoolExecutor(max_workers=jobs)
        running = {}
        try:
            for task in tasks:
                work = self.run_batch if len(task) == 3 else self.run_input
                running[pool.submit(work, *task)] = task
                if len(running) < 2 * jobs:
                    continue
                finished, _ = concurrent.futures.wait(
                    running, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in finished:
                    self.record_task(running.pop(future), future.result(), total)
            for future in concurrent.futures.as_completed(list(running)):
                self.record_task(running.pop(future), future.result(), total)
        finally:
            pool.shutdown(wait=True, cancel_futures=True)

    def record_task(self, task, result, total):
        if len(task) == 3:
            for index, one in result:
                self.record((task[0], index), one, total)
        else:
            self.record(task, result, total)

    def record(self, task, result, total):
        reader, index = task
        seed, names, outcomes = result
        for program, kind, detail in outcomes:
            self.counts[reader][kind] = self.counts[reader].get(kind, 0) + 1
            line = '%s:%d %s (%s; %s): %s' % (reader, index, program, seed, '+'.join(names),
                                              detail if kind == 'ok' else kind + ', ' + detail)
            self.log.write(line + '\n')
            if kind in FINDINGS or kind.startswith('unconfirmed') or self.only is not None:
                self.findings_count += kind in FINDINGS
                print('%s %s' % ('FINDING' if kind in FINDINGS else
                                 'UNCONFIRMED' if kind.startswith('unconfirmed') else 'RESULT',
                                 line))
                sys.stdout.flush()
        self.done += 1
        if self.done % 100 == 0 or self.done == total:
            self.write_progress(total)

    def write_progress(self, total):
        self.log.flush()
        with open(os.path.join(self.workdir, 'progress.txt'), 'w') as f:
            f.write('%d of %d inputs, %.0f s\n' % (self.done, total, time.time() - self.start))
            for reader, c in self.counts.items():
                f.write('%s %s\n' % (reader, ', '.join('%s %d' % kv for kv in sorted(c.items()))))


def main():
    parser = argparse.ArgumentParser(description='Runs the programs on mutated inputs.')
    parser.add_argument('--build', default=os.path.join(REPO, 'build'), help='build tree')
    parser.add_argument('--workdir', help='prefix, jobs, cache and findings (default BUILD/fuzz)')
    parser.add_argument('--seed', type=int, default=1, help='generator seed (default 1)')
    parser.add_argument('--inputs', type=int, default=200, help='inputs per reader (default 200)')
    parser.add_argument('--start', type=int, default=0, help='number of the first input')
    parser.add_argument('--readers', default=ALL_READERS)
    parser.add_argument('--jobs', '-j', type=int, default=4, help='runs at once (default 4)')
    parser.add_argument('--limit', type=float, default=5, help='seconds per run (default 5)')
    parser.add_argument('--compile-limit', type=float, default=20,
                        help='seconds per compiler run (default 20)')
    parser.add_argument('--memory', type=int, default=1024, help='megabytes per run (default 1024)')
    parser.add_argument('--in-process', action='store_true',
                        help='run the readers in the harness, %d inputs per start' % BATCH)
    parser.add_argument('--process-inputs', type=int, default=0,
                        help='with --in-process: the first N inputs of each program reader '
                             'also run in the programs')
    parser.add_argument('--check-harness', action='store_true',
                        help='check that the harness tells crashes, hangs and memory')
    parser.add_argument('--only', help='READER:INDEX, one input, with its outcome')
    opts = parser.parse_args()
    sys.stdout.reconfigure(errors='backslashreplace')
    if opts.check_harness:
        return 1 if Fuzzer(opts).check_harness() else 0
    return Fuzzer(opts).run()


if __name__ == '__main__':
    sys.exit(main())
