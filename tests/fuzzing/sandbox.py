"""The fuzz driver's Wine prefix and one run of a program in it.

Mutated programs can write, delete and start anything a program may, so they
run in a prefix of their own without the drive Z: that maps the machine's
root: they see only drive C: of the prefix (where the programs are copied to,
C:\\tolmic) and drive D:, the folder of the jobs. Each run goes through the
test launcher tmrun.exe, which answers boxes, reports exceptions, and ends a
program that runs past its time limit after watching its current line for a
second, or that takes more memory than allowed.
"""

import os
import shutil
import subprocess

from run_programs import Report, WINE_RUN, signed

PROGRAMS = ['TOLMIC.EXE', 'TOLMCOMP.EXE', 'TOLMRT32.EXE', 'tests/tmrun.exe', 'tests/tmhook.dll',
            'tests/tmfuzz.exe']
# Exception codes: NTSTATUS errors (0xC...) end a crashed process.
STACK_OVERFLOW = 0xC00000FD


class Sandbox:
    def __init__(self, build, workdir, whole=True):
        """whole: the prefix is a whole copy of the build tree's template
        prefix, sharing none of Wine's files with it as the other prefixes
        do: mutated programs may write anything on drive C:."""
        self.build = build
        self.whole = whole
        self.prefix = os.path.join(workdir, 'prefix')
        self.jobs = os.path.join(workdir, 'jobs')
        self.watch = {}

    def prepare(self):
        """Creates the prefix once, takes its drive Z: away and maps D: to
        the jobs' folder; copies the programs that changed."""
        os.makedirs(self.jobs, exist_ok=True)
        ready = os.path.join(self.prefix, '.tolmic-fuzz')
        if not os.path.exists(ready):
            # Made from the build tree's template prefix, as its other
            # prefixes are.
            env = dict(os.environ, WINEPREFIX=self.prefix,
                       TOLMIC_PREFIX_TEMPLATE=os.path.join(self.build, 'wineprefix-template'),
                       TOLMIC_PREFIX_WHOLE='1' if self.whole else '')
            subprocess.run([WINE_RUN, os.path.join(self.build, 'tests', 'tmrun.exe')], env=env,
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            open(ready, 'w').close()
        devices = os.path.join(self.prefix, 'dosdevices')
        for drive in ('z:', 'd:'):
            if os.path.lexists(os.path.join(devices, drive)):
                os.remove(os.path.join(devices, drive))
        os.symlink(self.jobs, os.path.join(devices, 'd:'))
        target = os.path.join(self.prefix, 'drive_c', 'tolmic')
        os.makedirs(target, exist_ok=True)
        for name in PROGRAMS:
            src = os.path.join(self.build, name)
            dst = os.path.join(target, os.path.basename(name))
            if not os.path.exists(dst) or os.path.getmtime(dst) != os.path.getmtime(src) or \
                    os.path.getsize(dst) != os.path.getsize(src):
                shutil.copy2(src, dst)
            if name.endswith('.EXE'):
                self.watch[name] = current_line_address(src)

    def job(self, name):
        """A fresh, empty job folder (D:\\name)."""
        path = os.path.join(self.jobs, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path

    def run(self, job, program, args, limit, memory_mb, env_extra=None, watch_as=None):
        """Runs one of the programs in C:\\tolmic (any other name: a program
        in the job folder) with args in the job folder; watch_as names the
        program whose current line a copy of it (a linked program) keeps at
        the same address. Returns the launcher's report and the text the
        launcher wrote to its error output."""
        report = os.path.join(job, '~tmrun-report.txt')
        if os.path.exists(report):
            os.remove(report)
        cmd = [WINE_RUN, 'C:\\tolmic\\tmrun.exe', '--report', '~tmrun-report.txt',
               '--limit', str(limit), '--memory', str(memory_mb)]
        address = self.watch.get(watch_as or program)
        if address:
            cmd += ['--watch', '%x' % address]
        path = 'C:\\tolmic\\' + program if program in self.watch else '.\\' + program
        cmd += ['--', path] + args
        env = dict(os.environ, WINEPREFIX=self.prefix, TOLMIC_TIMEOUT=str(int(limit) + 60))
        env.pop('TMR_PATH', None)
        env.update(env_extra or {})
        try:
            proc = subprocess.run(cmd, cwd=job, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=limit + 120)
            errors = proc.stderr
        except subprocess.TimeoutExpired as e:
            errors = e.stderr or b''
        return Report(report), errors.decode('latin-1')

    def stop(self):
        """Ends every process left in the prefix (programs that a mutant
        started and that outlived it) and its wineserver."""
        env = dict(os.environ, WINEPREFIX=self.prefix)
        subprocess.run(['/usr/lib/wine/wineserver64', '-k'], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def current_line_address(exe):
    """Address of the program's CurrentLine (the line being run), which the
    launcher watches at the time limit; None when it cannot be found."""
    for nm in ('x86_64-w64-mingw32-nm', 'nm'):
        try:
            out = subprocess.run([nm, exe], capture_output=True, text=True).stdout
        except OSError:
            continue
        for line in out.splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[2] == 'CurrentLine':
                return int(parts[0], 16)
    return None


def classify(program, report, errors):
    """What one run shows: 'ok', 'waits' or 'loops' (a program waiting for
    input, or running its own endless loop, at the time limit), or a finding:
    'crash' (an exception ended it, also a stack overflow that Wine ends with
    exit code 0, or an uncaught C++ exception), 'memory' (past the memory
    limit), 'hang' (the compiler past its limit, or a program busy inside one
    line). Returns (kind, detail)."""
    for code, chance in report.exceptions:
        if chance == 'last' or code == STACK_OVERFLOW:
            return 'crash', 'exception %08X (%s chance)' % (code, chance)
    if 'terminate called' in errors:
        return 'crash', 'uncaught C++ exception: ' + errors.strip().splitlines()[-1][:200]
    if report.memory is not None:
        return 'memory', '%d bytes' % report.memory
    if report.limit is not None:
        cpu, values = report.limit
        detail = 'cpu %d%%, lines %s' % (cpu, values)
        if program == 'TOLMCOMP.EXE':
            return 'hang', detail
        if cpu < 10:
            return 'waits', detail
        if len(values) > 1:
            return 'loops', detail
        return 'hang', detail
    if report.start_failed is not None:
        return 'start-failed', report.start_failed
    if report.exit is None:
        return 'hang', 'no exit code (the launcher was ended)'
    if report.exit & 0xF0000000 == 0xC0000000:
        return 'crash', 'exit code %08X' % report.exit
    return 'ok', 'exit %d' % signed(report.exit)
