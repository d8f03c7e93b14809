"""include/tavro.hpp: every per-entry part of the C++ header.

The shared machinery (Result, Rate, Date, detail::run, the Law class) is
hand-written in api/tavro.hpp.in; this fills its two markers: @ENTRIES@ with
each entry's enums, structs, conversions and free function, and @LAW_MEMBERS@
with the Law member of each entry.

What the C declarations do not say, an entry's file says in its `[cpp]` table
(read through Entry.cpp; every key is optional):

  section = "..."            the /* ---- heading ---- */ above the entry
  doc = '''...'''            the comment above the free function
  [cpp.params.<name>]        a parameter: name (its C++ name)
  [cpp.records.<CName>]      a record the entry declares or uses first:
    comment                  the comment above the struct
    order = [...]            its members' order, when not the C order
    groups = [{member, struct, fields, strip, comment}, ...]
                             fields gathered in a struct of their own that are
                             no optional part; `strip` is the prefix the C
                             names lose in it
    parts = {has_x = "..."}  the comment above an optional part's struct
    [cpp.records.<CName>.fields.<name>]  comment, before (a comment line above)

The struct names are the records' `name`; an optional part (a has_* flag)
with a part_type is a std::optional of that struct, one of a single field
without one a std::optional of the field, the flag its presence. A part of
several fields without a part_type (a loose part) is its flag and its fields,
each a std::optional member (std::nullopt: not given): giving any field claims
the part, as on the command line, and the flag given false beside a field given
is refused before the call with an Error naming both (detail::contradiction).
  [cpp.codes.<group id>]     a code group with an enum, where first used:
    comment, none (the name of a 0 value, for a mask), none_comment,
    value_comments (false: no comment after each value)
    [cpp.codes.<id>.values.<TAVRO_NAME>]  comment, before
"""

from __future__ import annotations

import model as m

OUTPUT = "include/tavro.hpp"
TEMPLATE = "api/tavro.hpp.in"
WIDTH = 110

INT = {"uint8_t": "std::uint8_t", "uint16_t": "std::uint16_t", "uint32_t": "std::uint32_t",
       "uint64_t": "std::uint64_t", "int32_t": "std::int32_t"}


def camel(text: str) -> str:
    return "".join(part.capitalize() for part in text.lower().split("_"))


def snake(name: str) -> str:
    out = ""
    for i, ch in enumerate(name):
        if ch.isupper() and i > 0:
            out += "_"
        out += ch.lower()
    return out


class Facts:
    """The [cpp] tables of every entry, merged."""

    def __init__(self, model: m.Model):
        self.records: dict[str, dict] = {}
        self.codes: dict[str, dict] = {}
        for e in model.entry_list():
            self.records.update(e.cpp.get("records", {}))
            self.codes.update(e.cpp.get("codes", {}))

    def record(self, c_name: str) -> dict:
        return self.records.get(c_name, {})

    def field(self, c_name: str, field: str) -> dict:
        return self.record(c_name).get("fields", {}).get(field, {})


def comment_lines(text: str, indent: str) -> list[str]:
    return [f"{indent}// {line}".rstrip() for line in text.splitlines()] if text else []


def wrap_call(head: str, args: list[str], tail: str, indent: str) -> list[str]:
    """`head(args...)tail` on one line, or its arguments wrapped under the
    opening parenthesis (or, when that is too deep, four spaces in)."""
    one = f"{indent}{head}({', '.join(args)}){tail}"
    if len(one) <= WIDTH or not args:
        return [one]
    column = len(indent) + len(head) + 1
    if column + max(len(a) for a in args) + len(tail) + 2 > WIDTH:
        lines = [f"{indent}{head}("]
        inner = indent + "    "
        return lines + _fill(args, inner, inner, f"){tail}")
    first_prefix = f"{indent}{head}("
    return _fill(args, first_prefix, " " * column, f"){tail}")


def _break_after_equals(line: str) -> list[str]:
    """A declaration too wide for one line, broken after its `=`."""
    if len(line) <= WIDTH or " = " not in line:
        return [line]
    head, _, rest = line.partition(" = ")
    indent = " " * (len(head) - len(head.lstrip()) + 4)
    return [f"{head} =", f"{indent}{rest}"]


def _fill(args: list[str], first_prefix: str, prefix: str, tail: str) -> list[str]:
    lines: list[str] = []
    current = first_prefix
    for i, arg in enumerate(args):
        piece = arg + (", " if i + 1 < len(args) else tail)
        if len((current + piece).rstrip()) > WIDTH and current.strip() not in ("", first_prefix.strip()):
            lines.append(current.rstrip())
            current = prefix
        current += piece
    lines.append(current.rstrip())
    return lines


class Emitter:
    def __init__(self, model: m.Model):
        self.model = model
        self.facts = Facts(model)
        self.enums_done: set[str] = set()
        self.records_done: set[str] = set()
        self.contradicting: set[str] = set()  # the input records with a loose part
        self.out: list[str] = []

    # ---- names and types ----

    def cpp_name(self, c_name: str) -> str:
        return self.model.records[c_name].name

    def enum_of(self, group_id: str) -> str:
        return self.model.codes[group_id].enum

    def enumerators(self, group_id: str) -> list[tuple[str, m.Code]]:
        group = self.model.codes[group_id]
        return [(camel(group.member(v)), v) for v in group.values]

    def enum_default(self, group_id: str, code_name=None) -> str:
        facts = self.facts.codes.get(group_id, {})
        if self.model.codes[group_id].kind == "mask":
            return f"{self.enum_of(group_id)}::{facts.get('none', 'None')}"
        for name, v in self.enumerators(group_id):
            if code_name is None or v.name == code_name:
                return f"{self.enum_of(group_id)}::{name}"
        raise m.DeclarationError(f"{group_id}: no code {code_name}")

    def scalar(self, f: m.Field) -> str:
        return INT[f.c_type or "uint64_t"]

    @staticmethod
    def loose(fields) -> dict[str, list[m.Field]]:
        """The loose parts of fields: each has_* flag without a part_type that
        gathers several fields, with those fields."""
        out: dict[str, list[m.Field]] = {}
        for f in fields:
            if f.part:
                out.setdefault(f.part, []).append(f)
        flags = {f.name: f for f in fields}
        return {k: v for k, v in out.items() if len(v) > 1 and not flags[k].part_type}

    @staticmethod
    def optional(f: m.Field, fields) -> bool:
        """A field that is an optional part alone (its has_* flag gathers no
        record): a std::optional, the flag its presence."""
        if not f.part:
            return False
        flag = next(g for g in fields if g.name == f.part)
        return not flag.part_type and [g.name for g in fields if g.part == f.part] == [f.name]

    def member_type(self, f: m.Field, facts: dict) -> str:
        if f.kind == "flag":
            t = "bool"
        elif f.kind in ("code", "mask"):
            t = self.enum_of(f.codes) if self.enum_of(f.codes) else self.scalar(f)
        elif f.kind == "rate":
            t = "std::optional<Rate>" if f.zero_denom_is_none else "Rate"
        elif f.kind == "label":
            t = "std::string"
        elif f.kind == "table":
            t = f"std::vector<{self.cpp_name(f.record)}>"
        elif f.kind == "yen_list":
            t = "std::vector<std::uint64_t>"
        elif f.kind == "date":
            t = "Date"
        elif f.kind in ("record", "nested"):
            t = self.cpp_name(f.record)
        else:
            t = self.scalar(f)
        if facts.get("optional"):
            t = f"std::optional<{t}>"
        return t

    def initializer(self, f: m.Field, facts: dict) -> str:
        if facts.get("optional") or f.kind in ("rate", "label", "table", "yen_list", "date", "record", "nested"):
            return ""
        if f.kind == "flag":
            return " = true" if f.default else " = false"
        if f.kind in ("code", "mask") and self.enum_of(f.codes):
            default = f.default if isinstance(f.default, str) else None
            return f" = {self.enum_default(f.codes, default)}"
        return " = 0"

    # ---- enums ----

    def emit_enum(self, group_id: str) -> None:
        group = self.model.codes[group_id]
        if not group.enum or group_id in self.enums_done:
            return
        self.enums_done.add(group_id)
        facts = self.facts.codes.get(group_id, {})
        value_facts = facts.get("values", {})
        out = self.out
        out += comment_lines(facts.get("comment", ""), "")
        underlying = "std::uint64_t" if group.kind == "mask" else "std::uint32_t"
        out.append(f"enum class {group.enum} : {underlying} {{")
        rows: list[tuple[str, str]] = []  # (code, comment); a code "" is a comment line
        if group.kind == "mask":
            rows.append((f"{facts.get('none', 'None')} = 0,", facts.get("none_comment", "")))
        with_comments = facts.get("value_comments", True)
        for name, v in self.enumerators(group_id):
            vf = value_facts.get(v.name, {})
            if vf.get("before"):
                rows.append(("", vf["before"]))
            comment = vf.get("comment", v.meaning if with_comments else "")
            rows.append((f"{name} = {v.name},", comment))
        width = max((len(code) for code, c in rows if code and c), default=0)
        for code, comment in rows:
            if not code:
                out.append(f"  // {comment}")
            elif comment:
                line = f"  {code.ljust(width)}  // {comment}"
                if len(line) > WIDTH:
                    line = f"  {code}  // {comment}"
                out += _break_after_equals(line)
            else:
                out += _break_after_equals(f"  {code}")
        out.append("};")
        out.append("")
        if group.kind == "mask":
            e = group.enum
            out += [
                f"[[nodiscard]] constexpr {e} operator|({e} a, {e} b) noexcept {{",
                f"  return static_cast<{e}>(static_cast<std::uint64_t>(a) | static_cast<std::uint64_t>(b));",
                "}",
                f"[[nodiscard]] constexpr {e} operator&({e} a, {e} b) noexcept {{",
                f"  return static_cast<{e}>(static_cast<std::uint64_t>(a) & static_cast<std::uint64_t>(b));",
                "}",
                f"constexpr {e}& operator|=({e}& a, {e} b) noexcept {{ return a = a | b; }}",
                "",
            ]

    def enums_of(self, fields) -> None:
        for f in fields:
            if f.kind in ("code", "mask"):
                self.emit_enum(f.codes)
            if f.kind in ("table", "record", "array"):
                self.enums_of(self.model.records[f.record].fields)

    # ---- structs ----

    def members(self, rows: list[tuple[str, str, str]], indent: str = "  ") -> None:
        """Declarations with their comments aligned as clang-format aligns
        trailing comments of consecutive lines; a row ("", before, "") is a
        comment line above the next."""
        block: list[tuple[str, str]] = []

        def flush():
            width = max((len(code) for code, c in block if c), default=0)
            for code, comment in block:
                if comment:
                    line = f"{indent}{code.ljust(width)}  // {comment}"
                    self.out += _break_after_equals(line if len(line) <= WIDTH else f"{indent}{code}  // {comment}")
                else:
                    self.out += _break_after_equals(f"{indent}{code}")
            block.clear()

        for code, comment, before in rows:
            if before or not comment:
                flush()
            self.out.extend(comment_lines(before, indent))
            block.append((code, comment))
            if not comment:
                flush()
        flush()

    def result_struct(self, c_name: str) -> None:
        """A record the library writes: a struct, comparable, and its from_c."""
        if c_name in self.records_done:
            return
        record = self.model.records[c_name]
        for f in record.fields:
            if f.kind in ("table", "nested"):
                self.result_struct(f.record)
        self.records_done.add(c_name)
        self.enums_of(record.fields)
        facts = self.facts.record(c_name)
        name = self.cpp_name(c_name)
        counts = {f.count for f in record.fields if f.kind in ("table", "yen_list")}
        fields = [f for f in record.fields if f.name not in counts]
        self.out += comment_lines(facts.get("comment", ""), "")
        self.out.append(f"struct {name} {{")
        rows = []
        for f in fields:
            ff = self.facts.field(c_name, f.name)
            rows.append((f"{self.member_type(f, ff)} {f.name}{self.initializer(f, ff)};", ff.get("comment", ""),
                         ff.get("before", "")))
        self.members(rows)
        self.out.append("")
        self.out.append(f"  friend bool operator==(const {name}&, const {name}&) = default;")
        self.out.append("};")
        self.out.append("")
        values = []
        for f in fields:
            if f.kind == "flag":
                values.append(f"r.{f.name} != 0")
            elif f.kind in ("code", "mask") and self.enum_of(f.codes):
                values.append(f"static_cast<{self.enum_of(f.codes)}>(r.{f.name})")
            elif f.kind == "rate":
                rate = f"Rate{{r.{f.name}_numer, r.{f.name}_denom}}"
                values.append(f"r.{f.name}_denom == 0 ? std::nullopt : std::optional<Rate>({rate})"
                              if f.zero_denom_is_none else rate)
            elif f.kind == "label":
                values.append(f"label(r.{f.name})")
            elif f.kind == "table":
                values.append(f"elements(r.{f.name}, r.{f.count}, [](const auto& e) {{ return from_c(e); }})")
            elif f.kind == "nested":
                values.append(f"from_c(r.{f.name})")
            else:
                values.append(f"r.{f.name}")
        self.out.append("namespace detail {")
        self.out.append(f"[[nodiscard]] inline {name} from_c(const {c_name}& r) {{")
        self.out += self._braced(f"  return {name}", values, ";")
        self.out.append("}")
        self.out.append("}  // namespace detail")
        self.out.append("")

    def _braced(self, head: str, values: list[str], tail: str) -> list[str]:
        one = f"{head}{{{', '.join(values)}}}{tail}"
        if len(one) <= WIDTH:
            return [one]
        indent = " " * (len(head) - len(head.lstrip()))
        lines = [f"{head}{{"]
        for v in values:
            line = f"{indent}    {v},"
            if len(line) > WIDTH and " ? " in v:
                # A conditional too wide: its branches under its condition.
                condition, _, branches = v.partition(" ? ")
                first, _, second = branches.partition(" : ")
                lines += [f"{indent}    {condition} ? {first}", f"{indent}{' ' * (len(condition) + 2)}  : {second},"]
            else:
                lines.append(line)
        return lines + [f"{indent}}}{tail}"]

    def input_layout(self, c_name: str) -> list[tuple[str, object]]:
        """The members of the C++ struct of input record `c_name`, in order:
        ("field", Field) or ("group", {member, struct, fields, strip, flag?,
        comment}) for fields gathered in a struct of their own (with `flag`:
        an optional part). A yen list's count and the flag of a lone optional
        field are absorbed (the vector's size, the std::optional's presence)."""
        record = self.model.records[c_name]
        facts = self.facts.record(c_name)
        by_name = {f.name: f for f in record.fields}
        # The optional parts the declarations gather in a record of their own
        # (a has_* flag with a part_type), and the gatherings C++ alone makes.
        groups = list(facts.get("groups", []))
        for f in record.fields:
            if f.kind == "flag" and f.part_type:
                groups.append({"member": f.name.removeprefix("has_"), "struct": f.part_type, "flag": f.name,
                               "strip": f.part_prefix, "comment": facts.get("parts", {}).get(f.name, ""),
                               "fields": [g.name for g in record.fields if g.part == f.name]})
        grouped = {fn: g for g in groups for fn in g["fields"]}
        flags = {g["flag"]: g for g in groups if g.get("flag")}
        absorbed = {f.count for f in record.fields if f.kind == "yen_list"}
        for f in record.fields:
            if self.optional(f, record.fields):
                absorbed.add(f.part)
        # The C++ members in order: a field, or a group at its first field.
        order = facts.get("order") or [f.name for f in record.fields]
        items: list[tuple[str, object]] = []
        seen_groups: set[str] = set()
        for fname in order:
            g = grouped.get(fname) or flags.get(fname)
            if g is not None:
                if g["member"] not in seen_groups:
                    seen_groups.add(g["member"])
                    items.append(("group", g))
            elif fname not in absorbed:
                items.append(("field", by_name[fname]))
        return items

    def input_struct(self, c_name: str) -> None:
        """A record the caller fills: a struct with defaults, and its to_c."""
        if c_name in self.records_done:
            return
        self.records_done.add(c_name)
        record = self.model.records[c_name]
        self.enums_of(record.fields)
        facts = self.facts.record(c_name)
        loose = self.loose(record.fields)
        name = self.cpp_name(c_name)
        by_name = {f.name: f for f in record.fields}
        items = self.input_layout(c_name)
        # The groups' own structs first.
        for kind, item in items:
            if kind != "group":
                continue
            g = item
            self.out += comment_lines(g.get("comment", ""), "")
            self.out.append(f"struct {g['struct']} {{")
            rows = []
            for fname in g["fields"]:
                f = by_name[fname]
                ff = self.facts.field(c_name, fname)
                member = fname.removeprefix(g.get("strip", ""))
                rows.append((f"{self.member_type(f, {})} {member}{self.initializer(f, {})};", ff.get("comment", ""),
                             ff.get("before", "")))
            self.members(rows)
            self.out.append("};")
            self.out.append("")
        self.out += comment_lines(facts.get("comment", ""), "")
        self.out.append(f"struct {name} {{")
        rows = []
        for kind, item in items:
            if kind == "group":
                g = item
                t = f"std::optional<{g['struct']}>" if g.get("flag") else g["struct"]
                rows.append((f"{t} {g['member']};", g.get("member_comment", ""), ""))
                continue
            f = item
            optional = self.optional(f, record.fields) or f.name in loose or f.part in loose
            ff = dict(self.facts.field(c_name, f.name), optional=optional)
            rows.append((f"{self.member_type(f, ff)} {f.name}{self.initializer(f, ff)};", ff.get("comment", ""),
                         ff.get("before", "")))
        self.members(rows)
        self.out.append("};")
        self.out.append("")
        # to_c, in the C++ members' order.
        body: list[str] = []

        def assign(target: str, f: m.Field, source: str, indent: str) -> None:
            if f.kind == "flag":
                body.append(f"{indent}c.{target} = {source} ? 1 : 0;")
            elif f.kind in ("code", "mask") and self.enum_of(f.codes):
                body.append(f"{indent}c.{target} = static_cast<{INT[f.c_type]}>({source});")
            elif f.kind == "date":
                for member, part in zip(f.c_names, ("year", "month", "day")):
                    body.append(f"{indent}c.{member} = {source}.{part};")
            elif f.kind == "rate":
                numer, denom = f.c_names
                if f.zero_denom_is_none:
                    # Not given is 0/0, as C takes it.
                    body.append(f"{indent}if ({source}) {{")
                    body.append(f"{indent}  c.{numer} = {source}->numer;")
                    body.append(f"{indent}  c.{denom} = {source}->denom;")
                    body.append(f"{indent}}}")
                else:
                    body.append(f"{indent}c.{numer} = {source}.numer;")
                    body.append(f"{indent}c.{denom} = {source}.denom;")
            else:
                body.append(f"{indent}c.{target} = {source};")

        for kind, item in items:
            if kind == "group":
                g = item
                if g.get("flag"):
                    body.append(f"  if (in.{g['member']}) {{")
                    body.append(f"    c.{g['flag']} = 1;")
                    for fname in g["fields"]:
                        member = fname.removeprefix(g.get("strip", ""))
                        assign(fname, by_name[fname], f"in.{g['member']}->{member}", "    ")
                    body.append("  }")
                else:
                    for fname in g["fields"]:
                        member = fname.removeprefix(g.get("strip", ""))
                        assign(fname, by_name[fname], f"in.{g['member']}.{member}", "  ")
                continue
            f = item
            if f.name in loose:
                body.append(f"  c.{f.name} = in.{f.name}.value_or(false) ? 1 : 0;")
            elif f.part in loose:
                body.append(f"  if (in.{f.name}) {{")
                body.append(f"    c.{f.part} = 1;")
                assign(f.name, f, f"*in.{f.name}", "    ")
                body.append("  }")
            elif self.optional(f, record.fields):
                body.append(f"  if (in.{f.name}) {{")
                body.append(f"    c.{f.part} = 1;")
                body.append(f"    c.{f.name} = *in.{f.name};")
                body.append("  }")
            elif f.kind == "yen_list":
                body += [
                    "  {",
                    "    // A longer list is passed on as its count, for the library to refuse.",
                    f"    const std::size_t n = in.{f.name}.size();",
                    "    constexpr std::size_t kMaxCount = 0xFFFFFFFFU;",
                    f"    c.{f.count} = static_cast<std::uint32_t>(n < kMaxCount ? n : kMaxCount);",
                    f"    for (std::size_t i = 0; i < n && i < std::size(c.{f.name}); ++i) {{",
                    f"      c.{f.name}[i] = in.{f.name}[i];",
                    "    }",
                    "  }",
                ]
            else:
                assign(f.name, f, f"in.{f.name}", "  ")
        self.out.append("namespace detail {")
        self.out.append(f"[[nodiscard]] inline {c_name} to_c(const {name}& in) noexcept {{")
        self.out.append(f"  {c_name} c{{}};")
        self.out += body
        self.out.append("  return c;")
        self.out.append("}")
        if loose:
            self.contradicting.add(c_name)
            self.out.append("")
            self.out.append(f"[[nodiscard]] inline std::optional<Error> contradiction(const {name}& in) {{")
            for flag, fields in loose.items():
                self.out.append(f"  if (in.{flag} == false) {{")
                for g in fields:
                    self.out.append(f"    if (in.{g.name}) {{")
                    self.out.append(f'      return contradicted("{flag}", "{g.name}");')
                    self.out.append("    }")
                self.out.append("  }")
            self.out.append("  return std::nullopt;")
            self.out.append("}")
        self.out.append("}  // namespace detail")
        self.out.append("")

    # ---- functions ----

    def parameters(self, e: m.Entry) -> tuple[list[tuple[str, str, str]], list[str], bool]:
        """The C++ parameters (type, name, default), the C arguments before the
        result, and whether an input record is converted first."""
        pfacts = e.cpp.get("params", {})
        optional = {p.part: p for p in e.params if self.optional(p, e.params)}
        params: list[tuple[str, str, str]] = []
        c_args: list[str] = []
        converts = False
        for p in e.params:
            facts = pfacts.get(p.name, {})
            name = facts.get("name", p.name)
            if p.name in optional:
                owner = optional[p.name]
                c_args.append(f"{pfacts.get(owner.name, {}).get('name', owner.name)}.has_value() ? 1 : 0")
                continue
            if p.kind == "record":
                params.append((f"const {self.cpp_name(p.record)}&", name, ""))
                c_args.append(f"&c_{name}")
                converts = True
                continue
            if p.kind == "array":
                # Any contiguous run of elements: a std::vector, an array, a part of either.
                params.append((f"std::span<const {self.cpp_name(p.record)}>", name, ""))
                c_args += [f"c_{name}.data()", f"static_cast<std::uint32_t>(c_{name}.size())"]
                continue
            if self.optional(p, e.params):
                params.append((f"std::optional<{self.scalar(p)}>", name, ""))
                c_args.append(f"{name}.value_or(0)")
                continue
            if p.kind == "date":
                params.append(("Date", name, ""))
                c_args += [f"{name}.year", f"{name}.month", f"{name}.day"]
            elif p.kind == "flag":
                params.append(("bool", name, "false"))
                c_args.append(f"{name} ? 1 : 0")
            elif p.kind in ("code", "mask"):
                enum = self.enum_of(p.codes)
                default = self.enum_default(p.codes) if p.kind == "mask" else ""
                params.append((enum, name, default))
                c_args.append(f"static_cast<{INT[p.c_type]}>({name})")
            else:
                params.append((self.scalar(p), name, ""))
                c_args.append(name)
        # Only a trailing run of parameters keeps its defaults.
        kept = True
        for i in range(len(params) - 1, -1, -1):
            t, n, d = params[i]
            if not d:
                kept = False
            if not kept:
                params[i] = (t, n, "")
        return params, c_args, converts

    def emit_entry(self, e: m.Entry) -> list[str]:
        self.out = []
        for p in e.params:
            if p.kind in ("record", "array"):
                self.input_struct(p.record)
        self.enums_of([p for p in e.params if p.kind != "record"])
        self.result_struct(e.result)
        result = self.cpp_name(e.result)
        params, c_args, converts = self.parameters(e)
        plain = [f"{t} {n}" for t, n, _ in params]
        with_defaults = [f"{t} {n}" + (f" = {d}" if d else "") for t, n, d in params]
        names = [n for _, n, _ in params]
        out = self.out
        out.append("namespace detail {")
        out.append("template <class Via>")
        out += wrap_call(f"[[nodiscard]] Result<{result}> {e.name}", ["Via via"] + plain, " {", "")
        for t, n, _ in params:
            if t.startswith("const ") and t.endswith("&"):
                record = next(p.record for p in e.params if p.kind == "record")
                if record in self.contradicting:
                    out.append(f"  if (auto refused = detail::contradiction({n})) {{")
                    out.append("    return std::unexpected(std::move(*refused));")
                    out.append("  }")
                out.append(f"  const {record} c_{n} = detail::to_c({n});")
        for p in e.params:
            if p.kind != "array":
                continue
            n = e.cpp.get("params", {}).get(p.name, {}).get("name", p.name)
            out.append(f"  if ({n}.size() > 0xFFFFFFFFU) {{")
            # More than the C count holds: refused before the call, as C could not be told.
            out.append(f'    return std::unexpected(Error{{Status::Failed, "要素の数が4294967295を超えています: {n}"}});')
            out.append("  }")
            out.append(f"  std::vector<{p.record}> c_{n};")
            out.append(f"  c_{n}.reserve({n}.size());")
            out.append(f"  for (const {self.cpp_name(p.record)}& element : {n}) {{")
            out.append(f"    c_{n}.push_back(detail::to_c(element));")
            out.append("  }")
        out.append(f"  return detail::run<{e.result}>(")
        out.append(f"      [&]({e.result}& r, char* buffer, std::int32_t length) {{")
        out += wrap_call("        return call", ["via", e.c_function, e.c_twin] + c_args + ["&r", "buffer", "length"],
                         ";", "")
        out.append("      },")
        out.append(f"      [](const {e.result}& r) {{ return detail::from_c(r); }});")
        out.append("}")
        out.append("}  // namespace detail")
        out.append("")
        out += comment_lines(e.cpp.get("doc", ""), "")
        out += wrap_call(f"[[nodiscard]] inline Result<{result}> {e.name}", with_defaults, " {", "")
        out += wrap_call(f"  return detail::{e.name}", ["detail::Stateless{}"] + names, ";", "")
        out.append("}")
        out.append("")
        return out

    def law_member(self, e: m.Entry) -> list[str]:
        result = self.cpp_name(e.result)
        params, _, _ = self.parameters(e)
        with_defaults = [f"{t} {n}" + (f" = {d}" if d else "") for t, n, d in params]
        names = [n for _, n, _ in params]
        lines = wrap_call(f"  [[nodiscard]] Result<{result}> {e.name}", with_defaults, " const {", "")
        lines += wrap_call(f"    return detail::{e.name}", ["law_"] + names, ";", "")
        lines.append("  }")
        return lines


def emit_header(model: m.Model, template: str) -> str:
    emitter = Emitter(model)
    entries: list[str] = ["// clang-format off"]
    for e in model.entry_list():
        section = e.cpp.get("section")
        if section:
            entries.append(f"/* ---- {section} ---- */")
            entries.append("")
        entries += emitter.emit_entry(e)
    entries.append("// clang-format on")
    members = ["  // clang-format off"]
    for e in model.entry_list():
        members += emitter.law_member(e)
    members.append("  // clang-format on")
    text = template.replace("@ENTRIES@\n", "\n".join(entries) + "\n")
    text = text.replace("@LAW_MEMBERS@\n", "\n".join(members) + "\n")
    first = "// Generated by tools/apigen from api/tavro.hpp.in and api/entries/*.toml: do not edit.\n"
    return first + text


def outputs(model: m.Model) -> dict[str, str]:
    template = (m.ROOT / TEMPLATE).read_text(encoding="utf-8")
    return {OUTPUT: emit_header(model, template)}
