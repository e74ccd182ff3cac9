"""The five observations of a call as the C interface takes them: one-dimensional float32 or
float64 columns of one length (a stride of 0 for a value that every row shares)."""
from __future__ import annotations

import math
from typing import Any, Sequence

import numpy as np


def as_observation_array(value: Any, name: str, caller: str) -> np.ndarray:
    """`value` as an array of float32 or float64 (float32 kept as it is: taken exactly; float16
    and integers made float64 exactly; None and pandas' NA in an object array are missing).
    Raises TypeError naming `name` for anything that is not numbers."""
    array = np.asarray(value)
    kind = array.dtype.kind
    if kind == "f":
        if array.dtype.itemsize not in (4, 8):
            if array.dtype.itemsize != 2:
                raise TypeError(
                    f"{caller}: {name} holds {array.dtype} numbers; give float32 or float64 "
                    "(a wider float would be rounded twice)")
            array = array.astype(np.float32)
    elif kind in "iu":
        array = array.astype(np.float64)
    elif kind == "O":
        array = _object_numbers(array, name, caller)
    elif kind == "b":
        raise TypeError(f"{caller}: {name} holds booleans, not numbers")
    else:
        raise TypeError(f"{caller}: {name} holds {_describe_dtype(array.dtype)}, not numbers "
                        "(give float32, float64 or integers)")
    if not array.dtype.isnative:
        array = array.astype(array.dtype.newbyteorder("="))
    return array


def _describe_dtype(dtype: np.dtype) -> str:
    names = {"U": "text", "S": "bytes", "c": "complex numbers", "M": "dates", "m": "time spans", "V": "records"}
    return f"{names.get(dtype.kind, 'values')} ({dtype})"


def _is_missing(element: Any) -> bool:
    return element is None or type(element).__name__ == "NAType"


def _object_numbers(array: np.ndarray, name: str, caller: str) -> np.ndarray:
    """An object array (a list that mixes numbers with None, a pandas column of objects) as
    float64; the first element that is no number is named with its index."""
    numbers = np.empty(array.shape, dtype=np.float64)
    for index, element in np.ndenumerate(array):
        if _is_missing(element):
            numbers[index] = math.nan
            continue
        if isinstance(element, (bool, np.bool_, str, bytes)) or not isinstance(element, (int, float, np.number)):
            where = f"[{', '.join(map(str, index))}]" if index else ""
            raise TypeError(f"{caller}: {name}{where} is {element!r}, not a number")
        numbers[index] = float(element)
    return numbers


def broadcast_columns(arrays: Sequence[np.ndarray], names: Sequence[str],
                      caller: str) -> tuple[tuple[int, ...], list[np.ndarray]]:
    """The broadcast shape of `arrays` and each array as a column of its rows in C order: a
    view where one exists (a whole array, or one value with a stride of 0), a copy otherwise."""
    if all(array.size == 1 and array.ndim == 0 for array in arrays):
        return (), [array.reshape(1) for array in arrays]
    try:
        shape = np.broadcast_shapes(*(array.shape for array in arrays))
    except ValueError:
        shapes = ", ".join(f"{name} {array.shape}" for name, array in zip(names, arrays))
        raise ValueError(f"{caller}: the shapes of the observations do not broadcast together: {shapes}") from None
    rows = math.prod(shape)
    columns = []
    for array in arrays:
        if array.shape == shape:
            columns.append(array.reshape(-1))
        elif array.size == 1:
            columns.append(np.broadcast_to(array.reshape(1), (rows,)))
        else:
            columns.append(np.ascontiguousarray(np.broadcast_to(array, shape)).reshape(-1))
    return shape, columns


def thread_count(threads: Any, caller: str) -> int:
    """The `threads=` argument: 0 for one thread per processor, or a count."""
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, (int, np.integer)):
        raise TypeError(f"{caller}: threads must be a whole number or None, not {threads!r}")
    if threads < 0:
        raise ValueError(f"{caller}: threads must be 0 (one per processor) or more, not {threads}")
    return int(threads)
