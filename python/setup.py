"""The build of the module penmanpet._native: the pybind11 binding (binding/) compiled with the
sources of the C interface's library, by setuptools alone (no CMake).

The sources are in cpp/ beside this file. In a checkout of the repository this file copies
them there first (tools/copy-library-sources, afresh on every run, so never stale); an sdist
carries that copy, so that it builds anywhere. cpp/library_sources.txt names the folders and
the floating-point flags; the version is the one of cpp/capi/penman_pet_version.h."""
import os
import platform
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
SOURCES = HERE / "cpp"
COPY_TOOL = HERE.parent / "tools" / "copy-library-sources"
X86 = {"x86_64", "amd64", "i386", "i486", "i586", "i686"}

if COPY_TOOL.is_file() and (HERE.parent / "capi" / "penman_pet.h").is_file():
    subprocess.run([str(COPY_TOOL), str(SOURCES)], check=True)
if not (SOURCES / "library_sources.txt").is_file():
    sys.exit(f"penmanpet: {SOURCES} holds no sources; build from an sdist or a checkout of the repository")


def version() -> str:
    header = (SOURCES / "capi" / "penman_pet_version.h").read_text()
    return re.search(r'#define PET_VERSION_STRING "([^"]+)"', header).group(1)


def soft_extended() -> bool:
    """The software Extended where there is no x87 unit, or when PENMAN_SOFT_EXTENDED=ON."""
    return platform.machine().lower() not in X86 or os.environ.get("PENMAN_SOFT_EXTENDED", "").upper() in ("ON", "1")


def pkg_config(package: str) -> tuple[list[str], list[str]] | None:
    """The compile flags and the libraries of a pkg-config package, or None where pkg-config
    does not find it."""
    try:
        found = [subprocess.run(["pkg-config", option, package], check=True, capture_output=True, text=True)
                 .stdout.split() for option in ("--cflags", "--libs")]
    except (OSError, subprocess.CalledProcessError):
        return None
    return found[0], found[1]


def library_extension() -> Extension:
    flags, folders, includes, link_flags = [], [], [], []
    arithmetic = "soft" if soft_extended() else "x87"
    macros = [("PENMAN_PET_STATIC", None)] + ([("PENMAN_SOFT_EXTENDED", None)] if arithmetic == "soft" else [])
    for line in (SOURCES / "library_sources.txt").read_text().splitlines():
        words = line.split()
        if not words or line.startswith("#"):
            continue
        if line.startswith("-"):
            flags.append(line.strip())
            continue
        if words[0] == "define":
            macros.append((words[1], None))
            continue
        if words[0] == "optional":
            package, without = words[1], words[2]
            found = os.environ.get(without, "").upper() != "ON" and pkg_config(package)
            if found:
                flags.extend(found[0])
                link_flags.extend(found[1])
            else:
                macros.append((without, None))
            print(f"penmanpet: {'with' if found else 'without'} {package}")
            continue
        if len(words) == 1 or words[1] == arithmetic:
            folders.append(SOURCES / words[0])
        if len(words) == 1:
            includes.append(str(SOURCES / words[0]))
    sources = [str(path.relative_to(HERE)) for folder in folders for path in sorted(folder.glob("*.cpp"))
               if path.name != "main.cpp"]
    return Extension(
        "penmanpet._native",
        sources=["binding/native_module.cpp"] + sources,
        include_dirs=includes,
        define_macros=macros,
        language="c++",
        extra_compile_args=["-std=c++20", "-fvisibility=hidden", "-fvisibility-inlines-hidden", *flags],
        extra_link_args=["-pthread", "-Wl,--exclude-libs,ALL", *link_flags],
    )


class ParallelBuild(build_ext):
    """Compiles the sources on PENMAN_JOBS threads (default: the processors), one file each."""

    def build_extensions(self) -> None:
        compile_one = self.compiler.compile
        jobs = int(os.environ.get("PENMAN_JOBS") or os.cpu_count() or 1)

        def compile_all(sources, *args, **kwargs):
            with ThreadPoolExecutor(jobs) as pool:
                return [obj for objects in pool.map(lambda source: compile_one([source], *args, **kwargs), sources)
                        for obj in objects]

        self.compiler.compile = compile_all
        print(f"penmanpet: the arithmetic is {'the software Extended' if soft_extended() else 'the x87 unit'}")
        super().build_extensions()


setup(version=version(), ext_modules=[library_extension()], cmdclass={"build_ext": ParallelBuild})
