"""The five observations of a call as the C interface takes them: one-dimensional float32 or
float64 columns of one length (a stride of 0 for a value that every row shares)."""
from __future__ import annotations

import math
from typing import Any, Sequence

import numpy as np


# Integers beyond this many bits do not all fit a float64: they are rounded to their nearest
# float32 directly, once, as a typed integer is stored.
_EXACT_BITS = 53
_SINGLE_MAX_EXPONENT = 127


def nearest_single(integer: int) -> float:
    """The float32 nearest to a whole number (ties to even), as a float; an infinity beyond
    the float32 range (a store fault, as typing the number is). Exact for any size."""
    magnitude = abs(integer)
    if magnitude.bit_length() <= _EXACT_BITS:
        return float(np.float32(float(integer)))  # one rounding: the float64 is exact
    shift = magnitude.bit_length() - 24
    kept, rest = magnitude >> shift, magnitude & ((1 << shift) - 1)
    half = 1 << (shift - 1)
    if rest > half or (rest == half and kept & 1):
        kept += 1
    top_bit = kept.bit_length() + shift - 1
    value = math.inf if top_bit > _SINGLE_MAX_EXPONENT else float(kept << shift)
    return -value if integer < 0 else value


def as_observation_array(value: Any, name: str, caller: str) -> np.ndarray:
    """`value` as an array of float32 or float64 (float32 kept as it is: taken exactly; float16
    and integers made float64 exactly, integers beyond 2**53 their nearest float32; None,
    pandas' NA and the masked elements of a masked array are missing, NaN). Raises TypeError
    or ValueError naming `name` for anything that is not numbers of one shape."""
    mask = np.ma.getmask(value) if isinstance(value, np.ma.MaskedArray) else np.ma.nomask
    if mask is not np.ma.nomask:
        value = np.ma.getdata(value)
    try:
        array = np.asarray(value)
    except ValueError as error:  # a ragged list
        raise ValueError(f"{caller}: {name} is not a list of numbers of one shape ({error})") from None
    kind = array.dtype.kind
    if kind == "f":
        if array.dtype.itemsize not in (4, 8):
            if array.dtype.itemsize != 2:
                raise TypeError(
                    f"{caller}: {name} holds {array.dtype} numbers; give float32 or float64 "
                    "(a wider float would be rounded twice)")
            array = array.astype(np.float32)
    elif kind in "iu":
        array = _integer_numbers(array)
    elif kind == "O":
        array = _object_numbers(array, name, caller)
    elif kind == "b":
        raise TypeError(f"{caller}: {name} holds booleans, not numbers")
    else:
        raise TypeError(f"{caller}: {name} holds {_describe_dtype(array.dtype)}, not numbers "
                        "(give float32, float64 or integers)")
    if not array.dtype.isnative:
        array = array.astype(array.dtype.newbyteorder("="))
    if mask is not np.ma.nomask and np.any(mask):
        array = np.where(np.broadcast_to(mask, array.shape), array.dtype.type(np.nan), array)
    return array


def _integer_numbers(array: np.ndarray) -> np.ndarray:
    """Integers as float64: exact up to 2**53, beyond it each its nearest float32 (which a
    float64 holds exactly, so the store keeps it)."""
    numbers = array.astype(np.float64)
    large = np.abs(numbers) > 2.0 ** _EXACT_BITS
    if large.any():
        flat, integers = numbers.reshape(-1), array.reshape(-1)
        for i in np.flatnonzero(large):
            flat[i] = nearest_single(int(integers[i]))
    return numbers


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
        if isinstance(element, (int, np.integer)):
            numbers[index] = nearest_single(int(element))
        else:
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


_MOST_THREADS = 2**31 - 1


def thread_count(threads: Any, caller: str) -> int:
    """The `threads=` argument: 0 for one thread per processor, or a count."""
    if isinstance(threads, (bool, np.bool_)) or not isinstance(threads, (int, np.integer)):
        raise TypeError(f"{caller}: threads must be a whole number or None, not {threads!r}")
    if threads < 0 or threads > _MOST_THREADS:
        raise ValueError(f"{caller}: threads must be 0 (one per processor) or more, up to {_MOST_THREADS}, "
                         f"not {threads}")
    return int(threads)


def missing_codes(na: Any, caller: str) -> list[float]:
    """The `na=` argument: None, one number or a list of numbers, the missing-value codes."""
    if na is None:
        return []
    values = na if isinstance(na, (list, tuple, np.ndarray)) else [na]
    codes = []
    for value in np.asarray(values, dtype=object).reshape(-1):
        if isinstance(value, (bool, np.bool_, str, bytes)) or not isinstance(value, (int, float, np.number)):
            raise TypeError(f"{caller}: na must be a number or a list of numbers (the missing-value codes), "
                            f"not {value!r}")
        codes.append(nearest_single(int(value)) if isinstance(value, (int, np.integer)) else float(value))
    return codes
