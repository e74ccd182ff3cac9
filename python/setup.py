"""The build of the module penmanpet._native: cmake on the repository around this folder
(the same CMake files as the project's own build, Release), its target penmanpet_native
only, and the module copied into the package. No second list of C++ sources."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
REPOSITORY = HERE.parent


class CMakeExtension(Extension):
    def __init__(self, name: str, target: str):
        super().__init__(name, sources=[])
        self.target = target


class CMakeBuild(build_ext):
    def build_extension(self, ext: CMakeExtension) -> None:
        if not (REPOSITORY / "CMakeLists.txt").is_file() or not (REPOSITORY / "capi" / "penman_pet.h").is_file():
            sys.exit(f"penmanpet: {REPOSITORY} is not the penman_pet repository; build from a checkout "
                     "(pip install --no-build-isolation ./python)")
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(REPOSITORY), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython3_EXECUTABLE={sys.executable}",
            "-DPENMAN_BUILD_PYTHON=ON", "-DPENMAN_BUILD_TESTS=OFF", "-DPENMAN_BUILD_BENCHMARKS=OFF",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", ext.target, "--parallel",
                        str(os.cpu_count() or 1)], check=True)
        built = build / "python" / "penmanpet" / Path(self.get_ext_filename(ext.name)).name
        if not built.is_file():
            sys.exit(f"penmanpet: cmake did not make {built} (are python3-dev and pybind11-dev installed?)")
        destination = Path(self.get_ext_fullpath(ext.name))
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, destination)


setup(ext_modules=[CMakeExtension("penmanpet._native", "penmanpet_native")], cmdclass={"build_ext": CMakeBuild})
