#!/usr/bin/env python3
"""Checks Standard MIDI files against an independent reader and writer
(python3-mido): the unit-test program (MidoOracle.*) writes oracle.mid into
a scratch directory and reads mido.mid, which this script wrote there with
mido first, into mido.txt; then mido reads oracle.mid here and the strings
in mido.txt are compared.

  check_mido.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile

import mido


def write_mido_file(path):
    """A format-0 file as another program writes it: one track, channels
    changing, a long delta time, a system-exclusive message, running status
    as mido writes it."""
    track = mido.MidiTrack()
    track.append(mido.MetaMessage('set_tempo', tempo=600000, time=0))
    track.append(mido.Message('program_change', channel=0, program=19, time=0))
    track.append(mido.Message('note_on', channel=0, note=60, velocity=80, time=0))
    track.append(mido.Message('note_off', channel=0, note=60, velocity=64, time=240))
    track.append(mido.Message('sysex', data=[1] * 200, time=0))
    track.append(mido.Message('note_on', channel=3, note=62, velocity=80, time=20000))
    track.append(mido.Message('control_change', channel=3, control=123, value=0, time=120))
    track.append(mido.Message('pitchwheel', channel=3, pitch=0, time=0))
    track.append(mido.MetaMessage('end_of_track', time=0))
    midi = mido.MidiFile(type=0, ticks_per_beat=240)
    midi.tracks.append(track)
    midi.save(path)


def events(track):
    """The messages of a track with absolute times, meta events as names."""
    out, now = [], 0
    for msg in track:
        now += msg.time
        if msg.is_meta:
            if msg.type == 'set_tempo':
                out.append((now, 'tempo', msg.tempo))
            elif msg.type != 'end_of_track':
                out.append((now, msg.type))
        else:
            out.append((now,) + tuple(msg.bytes()))
    return out


def main():
    build = sys.argv[1]
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with tempfile.TemporaryDirectory() as out:
        write_mido_file(os.path.join(out, 'mido.mid'))
        env = dict(os.environ, TOLMIC_MIDI_OUT='Z:' + out.replace('/', '\\'))
        run = subprocess.run(
            [os.path.join(repo, 'scripts', 'wine-run'),
             os.path.join(build, 'tests', 'tolmic_unit_tests.exe'),
             '--gtest_filter=MidoOracle.*', '--gtest_color=no'],
            env=env, capture_output=True, text=True)
        print(run.stdout[-2000:])
        if run.returncode != 0 or '[  PASSED  ] 1 test' not in run.stdout:
            print(run.stderr[-2000:])
            return 1

        # What the writer made of "Q96T100I41V90CD8X:20000Y8192Z64,127" and
        # "K9L8N36N38MSE": division 96, two tracks, each with its prologue.
        midi = mido.MidiFile(os.path.join(out, 'oracle.mid'))
        assert midi.type == 1 and midi.ticks_per_beat == 96, (midi.type, midi.ticks_per_beat)
        assert len(midi.tracks) == 2, len(midi.tracks)
        first = events(midi.tracks[0])
        expected_first = [
            (0, 0xB0, 7, 100), (0, 0xB0, 10, 63), (0, 0xC0, 0),
            (0, 'tempo', 600000), (0, 0xC0, 41),
            (0, 0x90, 48, 90), (84, 0xB0, 123, 0),
            (96, 0x90, 50, 90), (138, 0xB0, 123, 0),
            (144, 'text'), (20144, 0xE0, 0, 64), (20144, 0xB0, 64, 127),
        ]
        assert first == expected_first, first
        second = events(midi.tracks[1])
        expected_second = [
            (0, 0xB1, 7, 100), (0, 0xB1, 10, 63), (0, 0xC1, 0),
            (0, 0x99, 36, 100), (42, 0xB9, 123, 0),
            (48, 0x99, 38, 100), (90, 0xB9, 123, 0),
            (96, 0x99, 52, 100), (120, 0xB9, 123, 0),
        ]
        assert second == expected_second, second

        with open(os.path.join(out, 'mido.txt'), encoding='latin-1') as f:
            strings = f.read().split('\n')[:-1]
        expected_strings = [
            'Q240 ML L0 T100 K0 I19 V80 N60 X:240 V64 N60! X:20000 K3 V80 N62 X:120 Z123,0 Y8192 ',
        ]
        assert strings == expected_strings, strings
    print('mido reads the files back, and they read mido\'s')
    return 0


if __name__ == '__main__':
    sys.exit(main())
