"""The module gives, cell for cell, what the table mode (--csv) writes and what the dialogue
prints for the same days: each result's number text and each error text."""
from __future__ import annotations

import csv
import io
import subprocess

import numpy as np
import pytest

import day_tables
import penmanpet

# Days that end in each fault the programs can reach (one row for each code and location),
# and the wet-bulb range bounds.
FAULT_DAYS = {
    "dewpoint": [
        ("4.135,-19.923,-41.109,334.32,-1344", "Error 5 at pgm-ctr: 11"),
        ("0,25,25,0,1000", "Error 5 at pgm-ctr: 20"),
        ("-3.40285E38,1525E-42,-1.828,0,1017.22", "Error 6 at pgm-ctr: 1"),
        ("14.492,3.40288E38,-21.124,737.64,3.40283E38", "Error 6 at pgm-ctr: 2"),
        ("36.991,16.548,629242E36,-71560.0,-130E13", "Error 6 at pgm-ctr: 3"),
        ("-124.4,-25.186,-0,-3.40287E38,-0", "Error 6 at pgm-ctr: 4"),
        ("28.371,-1.324,-21.391,520.67,-3.40284E38", "Error 6 at pgm-ctr: 5"),
        ("8.076,519073E32,10.367,794.43,1018.41", "Error 6 at pgm-ctr: 12"),
        ("33.536,18E14,-25.104,750.30,1061.71", "Error 6 at pgm-ctr: 17"),
        ("4.617,31.233,1E9,84962.4,855.46", "Error 6 at pgm-ctr: 19"),
        ("1915,92199.1,-109.4,-583676E23,1009.78", "Error 6 at pgm-ctr: 21"),
        ("40E19,16.781,3.086,579.99,-124.4", "Error 6 at pgm-ctr: 22"),
    ],
    "wetbulb": [
        ("4.135,-19.923,-32.634,334.32,-1344", "Error 5 at pgm-ctr: 11"),
        ("36.018,-17.77,0.955,286.10,1025.14", "Error 5 at pgm-ctr: 31"),
        ("-3.40285E38,1525E-42,0.765,0,1017.22", "Error 6 at pgm-ctr: 1"),
        ("14.492,3.40288E38,-19.641,737.64,3.40283E38", "Error 6 at pgm-ctr: 2"),
        ("36.991,16.548,629242E36,-71560.0,-130E13", "Error 6 at pgm-ctr: 3"),
        ("-124.4,-25.186,-0,-3.40287E38,-0", "Error 6 at pgm-ctr: 4"),
        ("28.371,-1.324,-13.364,520.67,-3.40284E38", "Error 6 at pgm-ctr: 5"),
        ("8.076,519073E32,16.313,794.43,1018.41", "Error 6 at pgm-ctr: 12"),
        ("33.536,18E14,-15.174,750.30,1061.71", "Error 6 at pgm-ctr: 17"),
        ("4.617,31.233,1E9,84962.4,855.46", "Error 6 at pgm-ctr: 19"),
        ("31.117,290E3,4.431,277.01,3.40281E38", "Error 6 at pgm-ctr: 28"),
        ("30.120,-4.072,-14.225,-109.35,-0", "Error 11 at pgm-ctr: 29"),
        ("20.488,45517.1,34.233,-1971,-3.40281E38", "Error 6 at pgm-ctr: 30"),
        ("1E8,1478,2.785,-3.40282E38,-27848.3", "Error 6 at pgm-ctr: 32"),
        ("40E19,16.781,8.564,579.99,-124.4", "Error 6 at pgm-ctr: 33"),
        ("20,25,-17.79,150,1000", "wet bulb temp. out of range"),
        ("20,25,65.57,150,1000", "wet bulb temp. out of range"),
        ("20,-17.78,-17.78,150,1000", ""),
        ("20,65.56,65.56,150,1000", ""),
        ("20,10,0,150,1000", ""),
        ("20,10,-0,150,1000", ""),
    ],
}

PROGRAMS = {"dewpoint": (penmanpet.dewpoint, "Td"), "wetbulb": (penmanpet.wetbulb, "Tw")}
ROWS = 5000


def table_rows(program: str) -> list[list[str]]:
    """The fault days, then ordinary days with every tenth observation an extreme or a bound."""
    fixed = [line.split(",") for line, _ in FAULT_DAYS[program]]
    return fixed + day_tables.days(17, ROWS, program == "wetbulb")


def run_table(path, humidity: str, rows: list[list[str]]) -> list[list[str]]:
    table = f"Qs,Ta,{humidity},vp,p\n" + "".join(",".join(row) + "\n" for row in rows)
    done = subprocess.run([str(path), "--csv"], input=table.encode(), capture_output=True, check=True, timeout=600)
    return list(csv.reader(io.StringIO(done.stdout.decode())))


@pytest.mark.parametrize("program", ["dewpoint", "wetbulb"])
def test_every_cell_is_the_table_modes(program, program_path):
    compute, humidity = PROGRAMS[program]
    rows = table_rows(program)
    written = run_table(program_path(f"pet_{program}"), humidity, rows)
    header, body = written[0], written[1:]
    assert len(body) == len(rows)
    # The results stand between the five observations and the error column (a reason column
    # may follow it).
    error_column = header.index("error")
    names = header[5:error_column]
    observations = np.array([[float(cell) for cell in row] for row in rows])
    result = compute(*observations.T)
    assert list(result.names) == names

    texts = {name: penmanpet.number_text(result[name], "table") for name in names}
    ok, error = result.ok, result.error
    differing = []
    for i, row in enumerate(body):
        ours = [texts[name][i] if ok[i] else "" for name in names] + [error[i]]
        if ours != row[5 : error_column + 1]:
            differing.append((rows[i], row[5:], ours))
    assert not differing, f"{len(differing)} of {len(rows)} rows differ, the first: {differing[:3]}"

    # The fixed days still reach the fault each stands for.
    for i, (_, expected) in enumerate(FAULT_DAYS[program]):
        assert body[i][error_column] == expected, rows[i]
    # Every outcome kind is among the rows.
    assert {penmanpet.Outcome(kind) for kind in np.unique(result.kind)} >= (
        {penmanpet.Outcome.OK, penmanpet.Outcome.FAULT} | (
            {penmanpet.Outcome.OUT_OF_RANGE} if program == "wetbulb" else set()))


def dialogue_lines(path, fields: list[str]) -> list[str]:
    done = subprocess.run([str(path)], input="".join(f + "\n" for f in fields).encode(), capture_output=True,
                          check=True, timeout=60)
    return done.stdout.decode().splitlines()


@pytest.mark.parametrize("program", ["dewpoint", "wetbulb"])
def test_a_sample_is_what_the_dialogue_prints(program, program_path):
    compute, _ = PROGRAMS[program]
    path = program_path(f"pet_{program}")
    rows = table_rows(program)
    sample = rows[: len(FAULT_DAYS[program])] + rows[len(FAULT_DAYS[program])::400]
    for fields in sample:
        result = compute(*(float(cell) for cell in fields))
        printed = dialogue_lines(path, fields)
        if result.ok:
            lines = printed[-len(result.names):]
            for quantity, line in zip(result.program.results, lines):
                # The label, the blanks of its print zones, the dialogue's number text.
                text = penmanpet.number_text(result[quantity.name])
                assert line.startswith(quantity.label) and line.endswith(text), (fields, line, text)
                assert line[len(quantity.label):-len(text)].strip() == "", (fields, line)
        else:
            assert printed[-1] == result.error, (fields, printed[-1], result.error)


@pytest.mark.parametrize("program", ["dewpoint", "wetbulb"])
def test_the_exact_path_alone_gives_the_same_digits(program):
    """Inside exact_only() every day takes the exact path: results and outcomes are the
    fast path's bit for bit (the fault days, bounds, extremes and ordinary days), also
    nested and on several threads."""
    compute, _ = PROGRAMS[program]
    observations = np.array([[float(cell) for cell in row] for row in table_rows(program)])
    fast = compute(*observations.T)
    with penmanpet.exact_only():
        with penmanpet.exact_only():
            exact = compute(*observations.T, threads=3)
        exact_after_inner = compute(*observations.T, threads=1)
    for other in (exact, exact_after_inner):
        for name in fast.names:
            assert np.array_equal(fast[name].view(np.uint32), other[name].view(np.uint32)), name
        for outcome in ("kind", "code", "location"):
            assert np.array_equal(getattr(fast, outcome), getattr(other, outcome)), outcome
    assert penmanpet.paths().startswith("fast path: "), penmanpet.paths()
    assert penmanpet.paths().endswith(("exact path: x87", "exact path: software Extended")), penmanpet.paths()
