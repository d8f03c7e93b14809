#!/usr/bin/env python3
"""The Python leg of the worked cases: reads tavro batch requests on standard
input and answers each twice, through tavro.per_call (the per-call entry) and
through the module's function (the twin, on the law handle the process
shares), in the batch's answer form; a
request Python cannot state is answered {"skipped": why}, twice.

How a request's C names become keywords and how a result becomes the C record
again are read from the entries' declarations (tools/apigen), the same ones the
package is generated from, so this driver holds no table of its own.
"""

import datetime
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "apigen"))

import emit_python  # noqa: E402
import model as declarations  # noqa: E402

import tavro  # noqa: E402


def value_of(field, value):
    if field.kind == "date":
        return datetime.date.fromisoformat(value)
    if field.kind == "rate":
        # "N/D" as written: a Rate keeps it unreduced, as the command line passes it.
        numer, denom = value.split("/")
        return tavro.Rate(int(numer), int(denom))
    if field.kind == "array":
        # Each record an array of its values, as a tuple.
        return [tuple(item) for item in value]
    return value


def keywords(entry, request, model):
    """The keyword arguments of a request, as the package's calculation takes them."""
    out = {}
    for argument in emit_python.arguments(entry.params, model):
        flag = argument.part_flag
        if argument.part:
            # A part given as a dataclass: its fields without their prefix.
            prefix = flag.part_prefix
            given = {f.name.removeprefix(prefix): value_of(f, request[f.name])
                     for f in argument.part if request.get(f.name) is not None}
            if given or request.get(flag.name):
                out[argument.name] = getattr(tavro, flag.part_type)(**given)
        elif flag is not None:
            field = argument.field
            if request.get(field.name) is not None:
                out[argument.name] = value_of(field, request[field.name])
            elif request.get(flag.name):
                out[argument.name] = 0
        elif argument.field is not None:
            field = argument.field
            if request.get(field.name) is not None:
                out[argument.name] = value_of(field, request[field.name])
    return out


def record(fields, value, model):
    """A result (or an element of its table) as the C record's JSON: C names in C order."""
    out = {}
    counts = {f.count: f for f in fields if f.count}
    for field in fields:
        if field.name in counts:
            out[field.name] = len(getattr(value, counts[field.name].name))
            continue
        item = getattr(value, field.name)
        if field.kind == "rate":
            numer, denom = field.c_names
            out[numer], out[denom] = (0, 0) if item is None else (item.numer, item.denom)
        elif field.kind == "date":
            out["year"], out["month"], out["day"] = item.year, item.month, item.day
        elif field.kind == "table":
            element = model.records[field.record].fields
            out[field.name] = [record(element, e, model) for e in item]
        elif field.kind == "nested":
            out[field.name] = record(model.records[field.record].fields, item, model)
        elif field.kind == "yen_list":
            out[field.name] = list(item)
        else:
            out[field.name] = int(item) if not isinstance(item, str) else item
    return out


def answer(calculation, kwargs, entry, model):
    try:
        result = calculation(**kwargs)
    except tavro.TavroError as error:
        return {"status": error.status, "error": str(error)}
    return dict({"status": 0}, **record(model.records[entry.result].fields, result, model))


def main():
    model = declarations.load()
    entries = model.entries
    for line in sys.stdin:
        request = json.loads(line)
        entry = entries[request["entry"]]
        try:
            kwargs = keywords(entry, request, model)
        except ValueError as error:
            # A fact Python cannot hold (datetime.date has no 30 February).
            print(json.dumps({"skipped": str(error)}) + "\n" + json.dumps({"skipped": str(error)}))
            continue
        for calculation in (getattr(tavro.per_call, entry.name), getattr(tavro, entry.name)):
            print(json.dumps(answer(calculation, kwargs, entry, model), ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
