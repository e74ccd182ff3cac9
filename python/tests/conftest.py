"""Where the tests find the package and the programs.

PENMANPET_BUILD: a CMake build folder of the repository. Its staged package
(<build>/python/penmanpet) is imported, and its programs (<build>/pet_dewpoint,
<build>/pet_wetbulb) are the reference of the digit tests. Without it, the installed package
is imported. PENMANPET_PROGRAMS: the folder of the programs, when not that build's (by default
the repository's build/ folder)."""
from __future__ import annotations

import os
import sys
from pathlib import Path

import pytest

REPOSITORY = Path(__file__).resolve().parents[2]
BUILD = Path(os.environ.get("PENMANPET_BUILD", REPOSITORY / "build")).resolve()
PROGRAMS = Path(os.environ.get("PENMANPET_PROGRAMS", BUILD)).resolve()

if "PENMANPET_BUILD" in os.environ:
    staged = str(BUILD / "python")
    sys.path.insert(0, staged)
    # Worker processes of a Dask cluster import the package too.
    os.environ["PYTHONPATH"] = os.pathsep.join(filter(None, [staged, os.environ.get("PYTHONPATH")]))

sys.path.insert(0, str(Path(__file__).resolve().parent))  # day_tables


@pytest.fixture(scope="session")
def program_path():
    """The path of pet_dewpoint or pet_wetbulb of the build; skips when it is not built."""

    def path(name: str) -> Path:
        program = PROGRAMS / name
        if not program.is_file():
            pytest.skip(f"{program} is not built (set PENMANPET_BUILD or PENMANPET_PROGRAMS to a build folder)")
        return program

    return path
