#!/usr/bin/env python3
"""Runs the worked cases of tests/cases/*.jsonl through every front end.

Each line of a case file is one worked case:

  {"case": "what it shows", "request": {<a tavro batch request>}, "answer": {<its answer>}}

The request is written as `tavro batch` reads it (the entry's name and its facts
by their C names), the answer as `tavro batch` writes it: status 0 with the
result record under the C field names, or status 1 with the library's message.
One case is one fact about the law, stated once; each front end must give it:

  batch     tavro batch, every case of every file in one stream (the law handle's
            twins, tavro_law_calc_*)
  command   tavro <entry> --json, one process a case (the per-call entries,
            tavro_calc_*)
  python    tavro.per_call.<entry>(...) and tavro.<entry>(...) (per-call and twin)
  cpp       a driver built on tavro.hpp: tavro::<entry> and tavro::Law (both)

The python and cpp legs run only when their program is given. The answers are
compared byte for byte as JSON text in the batch's own form.

  run_cases.py --tavro PATH [--python-library PATH] [--cpp-driver PATH] [FILE ...]
"""

import argparse
import json
import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools" / "apigen"))

import model as declarations  # noqa: E402

# The subcommand of each entry, as the command line names it.
COMMANDS = {e.name: e.cli.get("command", e.command) for e in declarations.load().entry_list()}


def dump(value):
    return json.dumps(value, ensure_ascii=False)


def read_cases(paths):
    cases = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                if not line.strip():
                    continue
                case = json.loads(line)
                if set(case) != {"case", "request", "answer"}:
                    raise SystemExit(f"{path}:{number}: a case has exactly the keys case, request and answer")
                if case["answer"].get("status") not in (0, 1):
                    raise SystemExit(f"{path}:{number}: an answer's status is 0 or 1")
                case["where"] = f"{path.name}:{number} ({case['case']})"
                cases.append(case)
    return cases


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def check(self, leg, case, got, expected):
        if isinstance(got, str) and got.startswith('{"skipped": '):
            self.skipped += 1
            return
        if got == expected:
            self.passed += 1
            return
        self.failed += 1
        print(f"FAIL [{leg}] {case['where']}\n  expected: {expected}\n  got:      {got}", file=sys.stderr)


def batch_leg(tavro, cases, report):
    stream = "".join(dump(c["request"]) + "\n" for c in cases)
    run = subprocess.run([tavro, "batch"], input=stream.encode(), capture_output=True, check=False)
    lines = run.stdout.decode().splitlines()
    if run.returncode != 0 or len(lines) != len(cases):
        report.failed += 1
        print(f"FAIL [batch] exit {run.returncode}, {len(lines)} answers for {len(cases)} requests: "
              f"{run.stderr.decode()}", file=sys.stderr)
        return
    for case, line in zip(cases, lines):
        report.check("batch", case, line, dump(case["answer"]))


def command_arguments(request):
    """The command line of a request: its facts as options, by the command line's own rules."""
    arguments = [COMMANDS.get(request["entry"], request["entry"].replace("_", "-")), "--json"]
    for key, value in request.items():
        if key == "entry" or value is None:
            continue
        option = "--" + key.replace("_", "-")
        if value is True:
            arguments.append(option)
        elif value is False:
            arguments.append("--no-" + key.replace("_", "-"))
        elif isinstance(value, list) and value and all(isinstance(v, list) for v in value):
            # Records (an invoice's lines): the option once per record, its values joined by colons.
            for item in value:
                arguments += [option, ":".join(str(v) for v in item)]
        elif isinstance(value, list):
            arguments += [option, ",".join(str(v) for v in value)]
        else:
            arguments += [option, str(value)]
    return arguments


def command_leg(tavro, cases, report):
    for case in cases:
        run = subprocess.run([tavro] + command_arguments(case["request"]), capture_output=True, check=False)
        answer = case["answer"]
        if answer["status"] == 0:
            got = (run.returncode, run.stdout.decode(), run.stderr.decode())
            record = {k: v for k, v in answer.items() if k != "status"}
            report.check("command", case, got, (0, dump(record) + "\n", ""))
        else:
            got = (run.returncode, run.stdout.decode(), run.stderr.decode())
            # With --json a refusal is one JSON object on standard output.
            refusal = {"status": answer["status"], "message": answer["error"]}
            report.check("command", case, got, (1, dump(refusal) + "\n", ""))


def driver_leg(leg, command, cases, report, env=None):
    """A program that reads the requests as JSON Lines and answers each on
    both of its roads: two answer lines per request, per-call then twin, or
    {"skipped": why} for a request the front end cannot state."""
    stream = "".join(dump(c["request"]) + "\n" for c in cases)
    run = subprocess.run(command, input=stream.encode(), capture_output=True, check=False, env=env)
    lines = run.stdout.decode().splitlines()
    if run.returncode != 0 or len(lines) != 2 * len(cases):
        report.failed += 1
        print(f"FAIL [{leg}] exit {run.returncode}, {len(lines)} answers for {len(cases)} requests: "
              f"{run.stderr.decode()}", file=sys.stderr)
        return
    for i, case in enumerate(cases):
        expected = dump(case["answer"])
        report.check(f"{leg} per call", case, lines[2 * i], expected)
        report.check(f"{leg} law handle", case, lines[2 * i + 1], expected)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tavro", required=True, help="the tavro command")
    parser.add_argument("--python-library", help="libtavro for the Python leg (TAVRO_LIBRARY)")
    parser.add_argument("--python-path", help="where the tavro package is (PYTHONPATH)")
    parser.add_argument("--cpp-driver", help="the tavro.hpp driver program")
    parser.add_argument("files", nargs="*", type=Path)
    options = parser.parse_args()
    files = options.files or sorted(HERE.glob("*.jsonl"))
    cases = read_cases(files)
    report = Report()
    batch_leg(options.tavro, cases, report)
    command_leg(options.tavro, cases, report)
    if options.python_library:
        env = dict(os.environ, TAVRO_LIBRARY=options.python_library)
        if options.python_path:
            env["PYTHONPATH"] = options.python_path
        driver_leg("python", [sys.executable, str(HERE / "python_driver.py")], cases, report, env)
    if options.cpp_driver:
        driver_leg("cpp", [options.cpp_driver], cases, report)
    print(f"cases: {report.passed} passed, {report.failed} failed, {report.skipped} skipped")
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
