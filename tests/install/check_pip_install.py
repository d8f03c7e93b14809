"""The Python package as a Debian 12 user installs it, offline: the library
and the command line installed into a fresh virtual environment's prefix,
then `pip install ./bindings/python` with no index reachable (the package
builds with its own backend), and the installed package finding the
installed libtavro.so.4 by itself.

Usage: check_pip_install.py BUILD_DIR SOURCE_DIR WORK_DIR CMAKE
The environment is made by Debian's own interpreter, /usr/bin/python3, the
one a Debian user has. Exits 77 (skipped) where that interpreter or its venv
module is missing (scripts/install-deps installs them).
"""

import os
import shutil
import subprocess
import sys

SKIPPED = 77
DEBIAN_PYTHON = "/usr/bin/python3"


def run(*command, **options):
    print("+", " ".join(command), flush=True)
    subprocess.run(command, check=True, **options)


def main():
    build_dir, source_dir, work_dir, cmake = sys.argv[1:5]
    if not os.path.exists(DEBIAN_PYTHON):
        print(f"skipped: no {DEBIAN_PYTHON}")
        return SKIPPED
    if subprocess.run([DEBIAN_PYTHON, "-c", "import ensurepip, venv"], check=False).returncode != 0:
        print(f"skipped: {DEBIAN_PYTHON} cannot make a virtual environment (Debian's python3-venv)")
        return SKIPPED

    shutil.rmtree(work_dir, ignore_errors=True)
    environment = os.path.join(work_dir, "venv")
    run(DEBIAN_PYTHON, "-m", "venv", environment)
    python = os.path.join(environment, "bin", "python")
    run(cmake, "--install", build_dir, "--prefix", environment)

    # A copy of the package, so that building it leaves nothing in the source tree.
    package = os.path.join(work_dir, "python")
    shutil.copytree(os.path.join(source_dir, "bindings", "python"), package,
                    ignore=shutil.ignore_patterns("tests", "__pycache__", "build", "*.egg-info"))
    clean = {k: v for k, v in os.environ.items()
             if not k.startswith(("PIP_", "PYTHON", "TAVRO_")) and k != "LD_LIBRARY_PATH"}
    # What the user types, with every index out of reach.
    run(os.path.join(environment, "bin", "pip"), "install", "--quiet", package,
        env=dict(clean, PIP_NO_INDEX="1"))

    check = (
        "import datetime, os, tavro, tavro._native as n\n"
        "tax = tavro.income_tax(taxable_income=5_000_000, date=datetime.date(2024, 4, 1),"
        " apply_reconstruction_tax=True)\n"
        "assert tax.total_tax_amount == 584500, tax\n"
        "loaded = n.library()._name\n"
        "assert os.path.realpath(loaded).startswith(os.path.realpath(os.environ['EXPECTED_PREFIX'])), loaded\n"
        "assert tavro.__file__.startswith(os.environ['EXPECTED_PREFIX']), tavro.__file__\n"
        "print('loaded', loaded)\n"
    )
    run(python, "-c", check, cwd=work_dir, env=dict(clean, EXPECTED_PREFIX=environment))
    # The command line installed beside the library finds it too.
    run(os.path.join(environment, "bin", "tavro"), "--version", env=clean)
    return 0


if __name__ == "__main__":
    sys.exit(main())
