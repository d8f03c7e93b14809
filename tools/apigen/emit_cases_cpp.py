"""tests/cases/cpp_driver_entries.hpp: the per-entry half of the worked cases'
C++ driver (tests/cases/cpp_driver.cpp, which holds the reading of requests
and the writing of JSON).

For each entry it writes
  - a function answering one request twice: through the free function
    tavro::<name>(...) and through the tavro::Law member, each in the batch's
    answer form. The request's facts (by their C names) are put into the
    tavro.hpp input as a C++ caller states them: the struct's members by their
    C++ names, enums, optional parts (a struct of their own or a lone
    std::optional), the gatherings C++ alone makes (Dependents), vectors;
  - write_fields for each result record (and each table's element record),
    turning the tavro.hpp result back into the C record's JSON in C order:
    rates as numer/denom (std::nullopt as 0/0), bools as 0/1, enums as their
    codes, vectors with their count field;
  - answer_request, choosing the entry by its name.

Names, types and the layout of the input structs come from emit_cpp.py (the
generator of tavro.hpp), so the driver states requests exactly as the header
declares them. A fact a field's C type cannot hold is refused by the driver's
Request (the case is skipped): tavro.hpp could not be called with it.
"""

from __future__ import annotations

import re

import emit_cpp
import model as m

OUTPUT = "tests/cases/cpp_driver_entries.hpp"


def qualified(cpp_type: str) -> str:
    """A type of tavro.hpp as written outside namespace tavro."""
    return re.sub(r"(?<![:\w])([A-Z]\w*)", r"tavro::\1", cpp_type)


def fallback(f: m.Field) -> str:
    """The C value an argument takes when the request leaves it out: its
    declared default ("" for none: 0)."""
    if isinstance(f.default, str):
        return f.default
    if isinstance(f.default, int) and f.default != 0:
        return str(f.default)
    return ""


def either(head: str, terms: list[str], tail: str) -> list[str]:
    """`head a || b || ...tail`, its terms wrapped under the first when too wide."""
    one = f"{head}{' || '.join(terms)}{tail}"
    if len(one) <= emit_cpp.WIDTH:
        return [one]
    indent = " " * len(head)
    lines = [f"{head}{terms[0]}"]
    for term in terms[1:]:
        if len(f"{lines[-1]} || {term}") <= emit_cpp.WIDTH - len(tail):
            lines[-1] += f" || {term}"
        else:
            lines.append(f"{indent}|| {term}")
    lines[-1] += tail
    return lines


class Driver:
    def __init__(self, model: m.Model):
        self.model = model
        self.cpp = emit_cpp.Emitter(model)
        self.written: set[str] = set()
        self.out: list[str] = []

    # ---- requests -> tavro.hpp inputs ----

    def value(self, f: m.Field, otherwise: str = "") -> str:
        """The expression reading field f of the request as its C++ type
        (`otherwise`: the C value when left out, for a number)."""
        key = f'"{f.name}"'
        extra = f", {otherwise}" if otherwise else ""
        if f.kind == "flag":
            if f.default:  # a flag that is set unless the request says no
                return f"(!request.given({key}) || request.flag({key}))"
            return f"request.flag({key})"
        if f.kind == "date":
            return f"request.date({key})"
        if f.kind == "rate":
            return f"request.rate({key})"
        if f.kind == "yen_list":
            return f"request.list({key})"
        number = f"request.number<{emit_cpp.INT[f.c_type]}>({key}{extra})"
        if f.kind in ("code", "mask") and self.cpp.enum_of(f.codes):
            return f"static_cast<tavro::{self.cpp.enum_of(f.codes)}>({number})"
        return number

    @staticmethod
    def given(names) -> list[str]:
        return [f'request.given("{n}")' for n in names]

    def fill_record(self, c_name: str, target: str, body: list[str]) -> None:
        """Statements setting the members of the input struct `target` from
        the request; a fact left out keeps the struct's own default."""
        record = self.model.records[c_name]
        by_name = {f.name: f for f in record.fields}
        loose = self.cpp.loose(record.fields)
        for kind, item in self.cpp.input_layout(c_name):
            if kind == "group":
                g = item
                strip = g.get("strip", "")
                if g.get("flag"):
                    # An optional part: present when its flag or any of its facts is given.
                    body += either("  if (", [f'request.flag("{g["flag"]}")'] + self.given(g["fields"]), ") {")
                    body.append(f"    tavro::{g['struct']} part{{}};")
                    for fname in g["fields"]:
                        f = by_name[fname]
                        member = fname.removeprefix(strip)
                        body.append(f'    if (request.given("{fname}")) {{')
                        body.append(f"      part.{member} = {self.value(f)};")
                        body.append("    }")
                    body.append(f"    {target}.{g['member']} = std::move(part);")
                    body.append("  }")
                else:
                    for fname in g["fields"]:
                        member = fname.removeprefix(strip)
                        body.append(f'  if (request.given("{fname}")) {{')
                        body.append(f"    {target}.{g['member']}.{member} = {self.value(by_name[fname])};")
                        body.append("  }")
                continue
            f = item
            if self.cpp.optional(f, record.fields):
                body.append(f'  if (request.given("{f.name}")) {{')
                body.append(f"    {target}.{f.name} = {self.value(f)};")
                body.append(f'  }} else if (request.flag("{f.part}")) {{')
                body.append(f"    {target}.{f.name} = 0;")
                body.append("  }")
                continue
            if f.name in loose or f.part in loose:
                # A loose part's members are optional in C++, which claims the
                # part itself when a fact of it is given: only what is given.
                body.append(f'  if (request.given("{f.name}")) {{')
                body.append(f"    {target}.{f.name} = {self.value(f)};")
                body.append("  }")
                continue
            if f.kind == "flag":
                # A flag kept flat: giving a fact of its part sets it, as the batch does.
                facts = [g.name for g in record.fields if g.part == f.name]
                body += either(f"  {target}.{f.name} = ", [self.value(f)] + self.given(facts), ";")
                continue
            body.append(f'  if (request.given("{f.name}")) {{')
            body.append(f"    {target}.{f.name} = {self.value(f)};")
            body.append("  }")

    def request_keys(self, e: m.Entry) -> list[str]:
        """The facts a request may give: the entry's fields but a list's
        count, which the list's length says."""
        fields = []
        for p in e.params:
            fields += self.model.records[p.record].fields if p.kind == "record" else [p]
        counts = {f.count for f in fields if f.kind == "yen_list"}
        return [f.name for f in fields if f.name not in counts]

    def elements(self, p: m.Field, name: str, body: list[str]) -> None:
        """A vector of an array parameter's elements, each from an array of
        its record's values in their C order."""
        record = self.model.records[p.record]
        body.append(f"  std::vector<tavro::{self.cpp.cpp_name(p.record)}> {name};")
        body.append(f'  for (const auto& values : request.records("{p.name}", {len(record.fields)})) {{')
        body.append(f"    tavro::{self.cpp.cpp_name(p.record)} element{{}};")
        for i, f in enumerate(record.fields):
            number = f'Request::in_range<{emit_cpp.INT[f.c_type]}>("{p.name}", values[{i}])'
            if f.kind in ("code", "mask") and self.cpp.enum_of(f.codes):
                number = f"static_cast<tavro::{self.cpp.enum_of(f.codes)}>({number})"
            body.append(f"    element.{f.name} = {number};")
        body.append(f"    {name}.push_back(element);")
        body.append("  }")

    def arguments(self, e: m.Entry, body: list[str]) -> list[str]:
        """Statements declaring the C++ arguments of entry e; their names."""
        params, _, _ = self.cpp.parameters(e)
        absorbed = {p.part for p in e.params if self.cpp.optional(p, e.params)}
        stated = [p for p in e.params if p.name not in absorbed]
        names = []
        for p, (cpp_type, _, _) in zip(stated, params, strict=True):
            name = f"arg_{p.name}"
            names.append(name)
            if p.kind == "record":
                record = qualified(cpp_type.removeprefix("const ").removesuffix("&"))
                body.append(f"  {record} {name}{{}};")
                self.fill_record(p.record, name, body)
            elif p.kind == "array":
                self.elements(p, name, body)
            elif self.cpp.optional(p, e.params):
                body.append(f"  {qualified(cpp_type)} {name};")
                body.append(f'  if (request.given("{p.name}")) {{')
                body.append(f"    {name} = {self.value(p)};")
                body.append(f'  }} else if (request.flag("{p.part}")) {{')
                body.append(f"    {name} = 0;")
                body.append("  }")
            else:
                body.append(f"  const {qualified(cpp_type)} {name} = {self.value(p, fallback(p))};")
        return names

    def entry(self, e: m.Entry) -> None:
        out = self.out
        keys = [f'"{k}"' for k in self.request_keys(e)]
        out.append(f"// tavro::{e.name} and tavro::Law::{e.name}.")
        out.append(f"inline Answers {e.name}(const Request& request, const tavro::Law& law) {{")
        body: list[str] = ["  static constexpr std::string_view kFacts[] = {"]
        body += emit_cpp._fill(keys, "      ", "      ", "")
        body += ["  };", "  request.only(kFacts);"]
        reads: list[str] = []
        names = self.arguments(e, reads)
        # A fact the request may give but no statement reads would pass
        # every case that leaves it out: refuse to write such a driver.
        for key in keys:
            if not any(key in line for line in reads):
                raise m.DeclarationError(f"{e.name}: the C++ driver states no fact {key}")
        body += reads
        out += [wrapped for line in body for wrapped in emit_cpp._break_after_equals(line)]
        out += emit_cpp.wrap_call(f"const auto per_call = tavro::{e.name}", names, ";", "  ")
        out += emit_cpp.wrap_call(f"const auto twin = law.{e.name}", names, ";", "  ")
        out.append("  return {answer(per_call), answer(twin)};")
        out.append("}")
        out.append("")

    # ---- tavro.hpp results -> the C record's JSON ----

    def writer(self, c_name: str) -> None:
        if c_name in self.written:
            return
        record = self.model.records[c_name]
        for f in record.fields:
            if f.kind in ("table", "nested"):
                self.writer(f.record)
        self.written.add(c_name)
        counted = {f.count: f for f in record.fields if f.kind in ("table", "yen_list")}
        out = self.out
        out.append(f"inline void write_fields(Json& json, const tavro::{self.cpp.cpp_name(c_name)}& r) {{")
        for f in record.fields:
            key = f'"{f.name}"'
            if f.name in counted:
                out.append(f"  json.number({key}, r.{counted[f.name].name}.size());")
            elif f.kind == "flag":
                out.append(f"  json.number({key}, r.{f.name} ? 1U : 0U);")
            elif f.kind in ("code", "mask") and self.cpp.enum_of(f.codes):
                out.append(f"  json.number({key}, static_cast<std::uint64_t>(r.{f.name}));")
            elif f.kind == "rate":
                numer, denom = f.c_names
                out.append(f'  json.rate("{numer}", "{denom}", r.{f.name});')
            elif f.kind == "date":
                out.append(f"  json.date(r.{f.name});")
            elif f.kind == "label":
                out.append(f"  json.text({key}, r.{f.name});")
            elif f.kind == "table":
                out.append(f"  json.table({key}, r.{f.name});")
            elif f.kind == "nested":
                out.append(f"  json.object({key}, r.{f.name});")
            elif f.kind == "yen_list":
                out.append(f"  json.list({key}, r.{f.name});")
            else:
                out.append(f"  json.number({key}, r.{f.name});")
        out.append("}")
        out.append("")


def emit(model: m.Model) -> str:
    driver = Driver(model)
    out = driver.out
    out += [
        "// Generated by tools/apigen from api/entries/*.toml: do not edit.",
        "// The worked cases' C++ driver, entry by entry: a request stated through tavro.hpp",
        "// (the free function and the tavro::Law member), its results as the C record's JSON.",
        "// Included by tests/cases/cpp_driver.cpp after Request, Json, Answers and answer().",
        "// clang-format off",
        "",
        "namespace cases {",
        "",
    ]
    for e in model.entry_list():
        driver.writer(e.result)
    for e in model.entry_list():
        driver.entry(e)
    out.append("// The answers of a request to entry `name`; std::nullopt for no such entry.")
    out.append("inline std::optional<Answers> answer_request(std::string_view name, const Request& request,")
    out.append("                                             const tavro::Law& law) {")
    for e in model.entry_list():
        out.append(f'  if (name == "{e.name}") {{')
        out.append(f"    return {e.name}(request, law);")
        out.append("  }")
    out.append("  return std::nullopt;")
    out.append("}")
    out.append("")
    out.append("}  // namespace cases")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def outputs(model: m.Model) -> dict[str, str]:
    return {OUTPUT: emit(model)}
