#!/usr/bin/env python3
"""Checks the dBase III tables that the engine writes with an independent
reader (python3-dbfread): the unit-test program writes them into a scratch
directory (DbOracle.*), then every field and memo is read back here.

  check_dbfread.py BUILD_DIR
"""
import datetime
import os
import subprocess
import sys
import tempfile

import dbfread


def main():
    build = sys.argv[1]
    repo = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, TOLMIC_DBF_OUT="Z:" + out.replace("/", "\\"))
        run = subprocess.run(
            [os.path.join(repo, "scripts", "wine-run"),
             os.path.join(build, "tests", "tolmic_unit_tests.exe"),
             "--gtest_filter=DbOracle.*", "--gtest_color=no"],
            env=env, capture_output=True, text=True)
        print(run.stdout[-2000:])
        if run.returncode != 0:
            print(run.stderr[-2000:])
            return 1
        table = dbfread.DBF(os.path.join(out, "KUNDEN.DBF"), load=True,
                            char_decode_errors="strict")
        names = [f.name for f in table.fields]
        types = [f.type for f in table.fields]
        assert names == ["NAME", "PREIS", "AKTIV", "DATUM", "NOTIZ"], names
        assert types == ["C", "N", "L", "D", "M"], types
        rows = [dict(r) for r in table.records]
        deleted = [dict(r) for r in table.deleted]
        expected = [
            ("Anna", 12.5, True, datetime.date(2008, 12, 24),
             "\r\n".join("Anna %d" % i for i in range(30)) + "\r\n"),
            ("Bert", -3.25, False, datetime.date(1999, 12, 31), None),
            ("Carla", 1234.56, None, None,
             "\r\n".join("Carla %d" % i for i in range(40)) + "\r\n"),
        ]
        got = [(r["NAME"], r["PREIS"], r["AKTIV"], r["DATUM"], r["NOTIZ"] or None) for r in rows]
        assert got == expected, got
        assert [r["NAME"] for r in deleted] == ["Gone"], deleted
        assert deleted[0]["NOTIZ"] == "Gone 0\r\n", deleted
        assert table.date == datetime.date.today(), table.date
        # Every memo ends with two end markers, as dBase III writes them.
        with open(os.path.join(out, "KUNDEN.DBT"), "rb") as f:
            dbt = f.read()
        for memo in [r["NOTIZ"] for r in rows + deleted if r["NOTIZ"]]:
            assert (memo.encode("latin-1") + b"\x1a\x1a") in dbt, memo
    print("dbfread reads the tables back")
    return 0


if __name__ == "__main__":
    sys.exit(main())
