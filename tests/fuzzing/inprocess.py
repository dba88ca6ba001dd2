"""The in-process harness (tests/tools/tmfuzz.cpp) from the driver's side:
one Wine start runs a reader over a batch of inputs, each in a folder of its
own, and the results file tells which input ended the process or ran past
its limit. What it finds are candidates; the driver confirms each in a fresh
process.
"""

import os
import subprocess

from run_programs import WINE_RUN

HARNESS = 'C:\\tolmic\\tmfuzz.exe'
# The exit code of wine-run when a run passed its TOLMIC_TIMEOUT.
RUNNER_TIMEOUT = 124


class Harness:
    def __init__(self, sandbox, limit, memory_mb):
        self.sandbox = sandbox
        self.limit = limit
        self.memory = memory_mb

    def start(self, folder, reader, entries, limit):
        """Runs the harness in folder over entries [(index, subfolder, file)];
        returns the lines of its results file and its exit code."""
        with open(os.path.join(folder, 'list.txt'), 'w') as f:
            for index, sub, name in entries:
                f.write('%d %s %s\n' % (index, sub, name))
        results = os.path.join(folder, 'results.txt')
        if os.path.exists(results):
            os.remove(results)
        # The harness bounds each input; the batch as a whole may take long
        # on a busy machine.
        whole = int(limit * 3 + len(entries) + 300)
        env = dict(os.environ, WINEPREFIX=self.sandbox.prefix, TOLMIC_TIMEOUT=str(whole))
        env.pop('TMR_PATH', None)
        try:
            proc = subprocess.run([WINE_RUN, HARNESS, reader, 'list.txt', 'results.txt',
                                   str(limit), str(self.memory)],
                                  cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=whole + 60)
            code = proc.returncode
        except subprocess.TimeoutExpired:
            code = None
        lines = []
        if os.path.exists(results):
            with open(results, 'rb') as f:
                lines = f.read().decode('latin-1').splitlines()
        return lines, code

    def run(self, folder, reader, entries, limit=None):
        """Runs every entry; returns {index: (kind, detail)} with kind 'ok'
        or a candidate: 'crash', 'hang', 'memory', or 'start-failed' when
        the harness never started."""
        limit = limit or self.limit
        outcome = {}
        pending = list(entries)
        failed_starts = 0
        while pending:
            lines, code = self.start(folder, reader, pending, limit)
            started = None
            ended = False
            for line in lines:
                word, _, rest = line.partition(' ')
                number, _, detail = rest.partition(' ')
                if word == 'start':
                    started = int(number)
                elif word == 'done':
                    started = None
                    if detail.startswith('exception'):
                        outcome[int(number)] = ('crash', 'uncaught C++ ' + detail)
                    else:
                        outcome[int(number)] = ('ok', detail)
                elif word in ('crash', 'hang', 'memory'):
                    outcome[int(number)] = (word, ('exception ' + detail) if word == 'crash'
                                            else detail or 'past %g s' % limit)
                    started = None
                elif word == 'end':
                    ended = True
            if started is not None and code not in (RUNNER_TIMEOUT, None):
                outcome[started] = ('crash', 'ended without its end (exit code %s)' % code)
            if ended:
                break
            if not any(index in outcome for index, _, _ in pending):
                failed_starts += 1
                if failed_starts < 3:
                    continue
                for index, _, _ in pending:
                    outcome[index] = ('start-failed', 'harness exit code %s' % code)
                break
            pending = [e for e in pending if e[0] not in outcome]
        return outcome
