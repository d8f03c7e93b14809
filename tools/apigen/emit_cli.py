"""The command line's per-entry code (cli/entries/), from the declarations.

For each entry, cli/entries/<name>.cpp holds what the command line knows of
it: its InputField table (option and batch key, type, help line, alias, the
optional part a fact belongs to), the call that fills the C input from a
Request and calls the entry or its law handle twin, and the result Record
(JSON keys, Japanese labels, which lines people see). cli/entries/list.cpp
lists the entries in the declared order and cli/entries/sources.cmake names
the files for cli/CMakeLists.txt, so that adding an entry edits no file of
cli/ by hand. The machinery those tables drive (entry.hpp, entries.cpp, the
readers, the outputs) stays hand-written.

What the command line reads of a declaration, beyond the C facts:
  entry    title, summary, example; cli.field_order = [field names] when the
           options are not in the C order (stamp tax: a part's flag first);
           cli.command = "..." when the subcommand is not the name's
           kebab-case form
  input    help, required, default, alias, part; cli.list = "documents" on a
           code or mask: `--list-documents` prints its names
  codes    on each value: cli.name (the name the command line and batch take
           beside the code), cli.number (the law's own numbering, taken too
           when it names one value only), cli.label (the Japanese name people
           see; else label, else meaning)
  result   label (no label: JSON only); show_when (people see the line only
           when it holds); a code with a label is the number in the JSON and
           its code's label for people (cli.label on a code overrides it);
           a rate with a label is its two numbers in the JSON and one rate
           line for people, right after them; a table's label heads its rows
  cli.label_when = [{field, equals|not_equals, label}]   on a result field:
           the first case that holds gives people's label instead of label
  cli.texts = {text = Japanese}   on a label field of a result: what people
           see for a text the library writes as a key (tier1); the JSON keeps
           the library's text

Every key under [cli] is one of these (others are refused). The model's
`hook` is not read here: what people see is declared as data above.

The files are written already laid out, and marked for clang-format to leave
alone: no formatter runs at generation time.
"""

from __future__ import annotations

import unicodedata

from model import DeclarationError, Entry, Field, Model, Record

LIST = "cli/entries/list.cpp"
SOURCES = "cli/entries/sources.cmake"
COLUMN_LIMIT = 110
INDENT = "  "


def entry_path(entry: Entry) -> str:
    return f"cli/entries/{entry.name}.cpp"


def camel(name: str) -> str:
    return "".join(part[:1].upper() + part[1:] for part in name.split("_"))


def constant(name: str) -> str:
    return f"k{camel(name)}"


def entry_variable(entry: Entry) -> str:
    return f"k{camel(entry.name)}Entry"


def width(text: str) -> int:
    return sum(2 if unicodedata.east_asian_width(c) in ("W", "F") else 1 for c in text)


def wrapped(head: str, items: list[str], tail: str, indent: str) -> list[str]:
    """head + items joined by ", " + tail, broken after a comma where a line
    would pass the column limit, continued at `indent`."""
    lines = [head]
    for i, item in enumerate(items):
        piece = item + (", " if i + 1 < len(items) else tail)
        if i > 0 and width(lines[-1] + piece.rstrip()) > COLUMN_LIMIT:
            lines[-1] = lines[-1].rstrip()
            lines.append(indent + piece)
        else:
            lines[-1] += piece
    return lines


def literal(text: str) -> str:
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return f'"{escaped}"'


def label_literal(text: str) -> str:
    return literal(text) if text else "{}"


# ---- the facts a request holds (InputField) ----

# The FieldType of a fact by its kind and C type: the reader checks each
# against the range of exactly that C type, so no other pairing may pass.
FIELD_TYPES = {
    ("yen", "uint64_t"): "Yen",
    ("count", "uint64_t"): "Count",
    ("number", "uint64_t"): "Count",
    ("count", "uint32_t"): "SmallCount",
    ("number", "uint32_t"): "SmallCount",
    ("code", "uint32_t"): "Code",
    ("mask", "uint64_t"): "Mask",
    ("flag", "int32_t"): "Flag",
    ("date", None): "Date",
    ("year", "uint16_t"): "Year",
    ("number", "uint16_t"): "Year",
    ("number", "uint8_t"): "Month",
    ("rate", None): "Rate",
    ("yen_list", "uint64_t"): "YenList",
    ("array", None): "Records",
}


def field_type(field: Field) -> str:
    kind = FIELD_TYPES.get((field.kind, field.c_type))
    if kind is None:
        raise DeclarationError(f"field {field.name}: the command line reads no {field.kind} of C type {field.c_type}")
    return kind


def input_fields(entry: Entry, model: Model) -> list[Field]:
    """The facts of an entry in the command line's order: the scalar
    parameters and the members of the input record. The count of a list is
    no fact: the list's length is."""
    facts: list[Field] = []
    for param in entry.params:
        if param.kind == "record":
            fields = model.records[param.record].fields
            counts = {f.count for f in fields if f.kind == "yen_list"}
            facts += [f for f in fields if f.name not in counts]
        else:
            facts.append(param)
    order = entry.cli.get("field_order")
    if order is not None:
        by_name = {f.name: f for f in facts}
        if sorted(order) != sorted(by_name):
            raise DeclarationError(f"{entry.name}: cli.field_order {order} is not a reordering of {list(by_name)}")
        facts = [by_name[name] for name in order]
    return facts


def named_codes(field: Field, model: Model) -> bool:
    """Whether the command line takes the values of a code or mask field by name."""
    return field.kind in ("code", "mask") and any(v.cli.get("name") for v in model.codes[field.codes].values)


def code_names_variable(group_id: str) -> str:
    return f"{constant(group_id)}Names"


def emit_code_names(group_id: str, model: Model) -> list[str]:
    """The names of a code group's values, as the command line takes them."""
    group = model.codes[group_id]
    lines = [f"constexpr CodeName {code_names_variable(group_id)}[] = {{"]
    for code in group.values:
        if not code.cli.get("name"):
            raise DeclarationError(f"{group_id}: {code.name} has no cli.name while others have")
        label = code.cli.get("label", code.label) or code.meaning
        items = [code.name, literal(code.cli["name"]), label_literal(code.cli.get("number", "")), literal(label)]
        lines += wrapped(f"{INDENT * 2}{{", items, "},", INDENT * 3)
    names = [c.cli["name"] for c in group.values]
    if len(set(names)) != len(names):
        raise DeclarationError(f"{group_id}: a cli.name given twice")
    return lines + ["};"]


def input_field_items(field: Field, index_of: dict[str, int], model: Model) -> list[str]:
    values = [literal(field.name), f"FieldType::{field_type(field)}", "true" if field.required else "false",
              literal(field.help)]
    if field.cli.get("list") and not named_codes(field, model):
        raise DeclarationError(f"field {field.name}: cli.list on a field whose values have no names")
    extra = [literal(field.alias) if field.alias else "{}",
             constant(field.part) if field.part else "kNoPart",
             str(field.length) if field.kind == "yen_list" else "0",
             code_names_variable(field.codes) if named_codes(field, model) else "{}",
             literal(field.cli["list"]) if field.cli.get("list") else "{}",
             elements_variable(field) if field.kind == "array" else "{}"]
    if field.kind == "array":
        extra[2] = str(field.length)
    defaults = ["{}", "kNoPart", "0", "{}", "{}", "{}"]
    while extra and extra[-1] == defaults[len(extra) - 1]:
        extra.pop()
    if field.part and field.part not in index_of:
        raise DeclarationError(f"field {field.name}: its part {field.part} is no fact of the entry")
    return values + extra


def elements_variable(field: Field) -> str:
    return f"{constant(field.name)}Elements"


def emit_elements(field: Field, model: Model) -> list[str]:
    """The fields of one record of an array parameter, as its reader takes them."""
    lines = [f"constexpr InputField {elements_variable(field)}[] = {{"]
    for f in model.records[field.record].fields:
        lines += wrapped(f"{INDENT * 2}{{", input_field_items(f, {}, model), "},", INDENT * 3)
    return lines + ["};"]


def emit_array(body: Body, param: Field, model: Model) -> None:
    """The C array of an array parameter, built from the request's records."""
    record = model.records[param.record]
    k = constant(param.name)
    n = len(record.fields)
    body.add(f"const auto {param.name}_values = request.records({k});")
    body.add(f"std::vector<{record.c_name}> {param.name}({param.name}_values.size() / {n});")
    body.add(f"for (std::size_t i = 0; i < {param.name}.size(); ++i) {{")
    for j, f in enumerate(record.fields):
        value = f"{param.name}_values[i * {n} + {j}]"
        if f.c_type != "uint64_t":
            value = f"static_cast<std::{f.c_type}>({value})"
        body.add(f"{INDENT}{param.name}[i].{f.name} = {value};")
    body.add("}")


def request_value(field: Field) -> str:
    """The C value of a scalar fact, as the request holds it."""
    k = constant(field.name)
    kind = field_type(field)
    if kind in ("Yen", "Count", "Mask"):
        value = f"request.number({k})"
    elif kind in ("SmallCount", "Code"):
        value = f"request.code({k})"
    elif kind == "Flag":
        value = f"request.flag({k})"
    elif kind == "Year":
        value = f"static_cast<std::uint16_t>(request.number({k}))"
    elif kind == "Month":
        value = f"static_cast<std::uint8_t>(request.number({k}))"
    else:
        raise DeclarationError(f"field {field.name}: no scalar value")
    if field.default is not None:
        value = f"request.given({k}) ? {value} : {field.default}"
    return value


# ---- the result (Record) ----

class Conditions:
    """The conditions of what people see, each computed once from the record
    as a named bool before the record is built: a flag by its own name
    (used_monthly_table), another field by its value (method_is_table)."""

    def __init__(self, record: Record, source: str, model: Model):
        self.record = record
        self.source = source
        self.model = model
        self.names: dict[tuple[str, str], tuple[str, str]] = {}  # (field, value) -> (name, C++ test)

    def value_name(self, value) -> str:
        """12 -> "12"; TAVRO_PAYROLL_METHOD_TABLE -> "table" (without its group's prefix)."""
        if isinstance(value, int):
            return str(value)
        for group in self.model.codes.values():
            names = [v.name for v in group.values]
            if value in names:
                prefix = names[0][:names[0].rfind("_") + 1]
                while not all(name.startswith(prefix) for name in names):
                    prefix = prefix[:prefix[:-1].rfind("_") + 1]
                return value[len(prefix):].lower()
        raise DeclarationError(f"{self.record.c_name}: {value} is no code")

    def test(self, when: dict) -> str:
        field = self.record.field(when["field"])
        value = when["equals"] if "equals" in when else when["not_equals"]
        holds = "equals" in when
        if field.kind == "flag" and value in (0, 1):
            key, name, test = (field.name, ""), field.name, f"{self.source}.{field.name} != 0"
            holds = holds == (value == 1)
        else:
            key = (field.name, str(value))
            name, test = f"{field.name}_is_{self.value_name(value)}", f"{self.source}.{field.name} == {value}"
        self.names.setdefault(key, (name, test))
        return name if holds else f"!{name}"

    def declarations(self) -> list[str]:
        return [f"const bool {name} = {test};" for name, test in self.names.values()]


class Body:
    """The lines of a function body."""

    def __init__(self, indent: str):
        self.lines: list[str] = []
        self.indent = indent

    def add(self, line: str = "") -> None:
        self.lines.append(self.indent + line if line else "")


def people_label(field: Field, conditions: Conditions, shown: bool = True) -> str:
    """The label people see, as a C++ expression: the declared label, or a
    case of cli.label_when, and (when `shown`) none when show_when does not
    hold."""
    if not field.label:
        return "{}"
    label = literal(field.label)
    for case in reversed(field.cli.get("label_when", [])):
        label = f"{conditions.test(case)} ? {literal(case['label'])} : {label}"
    if field.show_when and shown:
        if field.cli.get("label_when"):
            label = f"({label})"
        label = f"{conditions.test(field.show_when)} ? {label} : std::string_view{{}}"
    return label


def texts_variable(record: Record, field: Field) -> str:
    return f"k{camel(record.name)}{camel(field.name)}Texts"


def emit_texts(record: Record, model: Model) -> list[str]:
    """People's words for the key-like texts of `record`'s label fields, tables included."""
    lines: list[str] = []
    for f in record.fields:
        if f.kind in ("table", "nested"):
            lines += emit_texts(model.records[f.record], model)
        texts = f.cli.get("texts")
        if not texts:
            continue
        if f.kind != "label" or not isinstance(texts, dict):
            raise DeclarationError(f"{record.c_name}.{f.name}: cli.texts is a table of texts on a label")
        lines.append(f"constexpr ShownText {texts_variable(record, f)}[] = {{")
        for text, shown in texts.items():
            lines += wrapped(f"{INDENT * 2}{{", [literal(text), literal(shown)], "},", INDENT * 3)
        lines += ["};", ""]
    return lines


def code_name_function(group_id: str) -> str:
    return f"{group_id}_name"


def record_calls(record: Record, source: str, conditions: Conditions) -> list[tuple[str, str]]:
    """The Record's calls for the fields of `record` read from `source`: a
    list of (call, condition) with condition "" for an unconditional call."""
    calls: list[tuple[str, str]] = []
    for f in record.fields:
        value = f"{source}.{f.name}"
        label = people_label(f, conditions)
        if f.cli.get("section"):
            calls.append((f".heading({literal(f.cli['section'])})", ""))
        if f.kind == "nested":
            # A whole record of its own: a JSON object, shown to people as a
            # table of one row where it has a label.
            calls.append((f".object({literal(f.name)}, {label_literal(f.label)}, row_of({value}))", ""))
        elif f.kind == "yen":
            calls.append((f".yen({literal(f.name)}, {label}, {value})", ""))
        elif f.kind in ("count", "number", "year", "mask"):
            calls.append((f".number({literal(f.name)}, {label}, {value})", ""))
        elif f.kind == "flag":
            calls.append((f".flag({literal(f.name)}, {label}, {value})", ""))
        elif f.kind == "label":
            texts = f", {texts_variable(record, f)}" if f.cli.get("texts") else ""
            calls.append((f".text({literal(f.name)}, {label}, label_text({value}){texts})", ""))
        elif f.kind == "code":
            calls.append((f".number({literal(f.name)}, {{}}, {value})", ""))
            if f.label:
                calls.append((f".text({{}}, {label}, std::string({code_name_function(f.codes)}({value})))", ""))
        elif f.kind == "rate":
            numer, denom = f.c_names
            calls.append((f".number({literal(numer)}, {{}}, {source}.{numer})", ""))
            calls.append((f".number({literal(denom)}, {{}}, {source}.{denom})", ""))
            if f.label:
                # A rate line is people's only: show_when leaves it out altogether.
                shown = conditions.test(f.show_when) if f.show_when else ""
                label = people_label(f, conditions, shown=False)
                calls.append((f".rate({label}, {source}.{numer}, {source}.{denom})", shown))
        elif f.kind == "table":
            if f.show_when or f.cli.get("label_when"):
                raise DeclarationError(f"{record.c_name}.{f.name}: a table is shown whenever it has rows")
            calls.append((f".table(std::move({f.name}))", ""))  # filled by emit_tables
        elif f.kind == "date":
            raise DeclarationError(f"{record.c_name}.{f.name}: a date in a result is not shown yet")
        else:
            raise DeclarationError(f"{record.c_name}.{f.name}: kind {f.kind} in a result")
    return calls


def split_call(call: str) -> tuple[str, list[str]]:
    """".yen(a, f(b, c), "d")" -> (".yen(", ["a", "f(b, c)", '"d"'])."""
    head, rest = call[:call.index("(") + 1], call[call.index("(") + 1:-1]
    items, depth, quoted, start = [], 0, False, 0
    for i, c in enumerate(rest):
        if quoted:
            quoted = c != '"' or rest[i - 1] == "\\"
        elif c == '"':
            quoted = True
        elif c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
        elif c == "," and depth == 0:
            items.append(rest[start:i].strip())
            start = i + 1
    items.append(rest[start:].strip())
    return head, items


def chain(body: Body, target: str, calls: list[tuple[str, str]]) -> None:
    """target.call1(...)\n    .call2(...); with an if around each conditional call."""
    def put(start: str, call: str, end: str) -> None:
        head, items = split_call(call)
        body.lines += wrapped(start + head, items, ")" + end, start[:len(start) - len(start.lstrip())] + INDENT * 2)

    open_chain = False
    for call, shown in calls:
        if shown:
            if open_chain:
                body.lines[-1] += ";"
                open_chain = False
            body.add(f"if ({shown}) {{")
            put(f"{body.indent}{INDENT}{target}", call, ";")
            body.add("}")
        elif open_chain:
            put(f"{body.indent}{INDENT * 2}", call, "")
        else:
            put(f"{body.indent}{target}", call, "")
            open_chain = True
    if open_chain:
        body.lines[-1] += ";"


def code_groups(record: Record, model: Model, seen: list[str]) -> None:
    """The code groups whose names people see in `record`, tables included."""
    for f in record.fields:
        if f.kind == "code" and f.label and f.codes not in seen:
            seen.append(f.codes)
        elif f.kind in ("table", "nested"):
            code_groups(model.records[f.record], model, seen)


def table_records(record: Record, model: Model, seen: list[str]) -> None:
    for f in record.fields:
        if f.kind in ("table", "nested"):
            row = model.records[f.record]
            table_records(row, model, seen)
            if row.c_name not in seen:
                seen.append(row.c_name)


def emit_row_function(record: Record, model: Model) -> list[str]:
    """Record row_of(const TavroXStep& row): one row of a table."""
    body = Body(INDENT)
    body.add("Record record;")
    emit_tables(body, record, "row", model)
    conditions = Conditions(record, "row", model)
    calls = record_calls(record, "row", conditions)
    body.lines += [INDENT + line for line in conditions.declarations()]
    chain(body, "record", calls)
    body.add("return record;")
    return [f"Record row_of(const {record.c_name}& row) {{"] + body.lines + ["}"]


def emit_tables(body: Body, record: Record, source: str, model: Model) -> None:
    """Fills a Table for each table field of `record`, named after the field."""
    for f in record.fields:
        if f.kind != "table":
            continue
        count = record.field(f.count)
        body.add(f"Table {f.name}{{{literal(f.name)}, {label_literal(f.label)}, {{}}}};")
        body.add(f"for (std::{count.c_type} i = 0; i < {source}.{count.name} && i < {f.length}; ++i) {{")
        body.add(f"{INDENT}{f.name}.rows.push_back(row_of({source}.{f.name}[i]));")
        body.add("}")


def emit_code_name(group_id: str, model: Model) -> list[str]:
    group = model.codes[group_id]
    lines = [f"std::string_view {code_name_function(group_id)}(std::uint32_t code) {{", f"{INDENT}switch (code) {{"]
    for code in group.values:
        name = code.cli.get("label", code.label)
        if not name:
            continue
        lines += [f"{INDENT * 2}case {code.name}:", f"{INDENT * 3}return {literal(name)};"]
    lines += [f"{INDENT * 2}default:", f"{INDENT * 3}return {{}};", f"{INDENT}}}", "}"]
    return lines


# ---- the call ----

def emit_call(entry: Entry, model: Model, facts: list[Field]) -> list[str]:
    body = Body(INDENT)
    if any(f.default is not None for f in facts):
        body.add("// A fact not given takes its declared default, as in the C++ and Python front ends;")
        body.add("// one given, even 0, reaches the library, which judges it.")
    for f in facts:
        if f.kind == "date":
            body.add(f"const Date {f.name} = request.date({constant(f.name)});")
    args: list[str] = []
    for param in entry.params:
        if param.kind == "record":
            record = model.records[param.record]
            body.add(f"{record.c_name} {param.name}{{}};")
            for f in record.fields:
                emit_member(body, param.name, f, record)
            args.append(f"&{param.name}")
        elif param.kind == "array":
            emit_array(body, param, model)
            args += [f"{param.name}.data()", f"static_cast<std::uint32_t>({param.name}.size())"]
        elif param.kind == "date":
            args += ["date.year", "date.month", "date.day"]
        else:
            args.append(request_value(param))
    result = model.records[entry.result]
    body.add(f"{result.c_name} result{{}};")
    body.add("char error[kErrorBufferLength];")
    call_args = ["session", entry.c_function, entry.c_twin] + args + ["&result", "error", "kErrorBufferLength"]
    body.lines += wrapped(f"{INDENT}const std::int32_t status = calc(", call_args, ");", INDENT * 3)
    body.add("if (status != 0) {")
    body.add(f"{INDENT}return refused(status, error);")
    body.add("}")
    conditions = Conditions(result, "result", model)
    calls = record_calls(result, "result", conditions)
    if conditions.names:
        body.add("// The JSON holds every field; people see the lines of the way taken.")
        body.lines += [INDENT + line for line in conditions.declarations()]
    emit_tables(body, result, "result", model)
    body.add("Outcome outcome;")
    chain(body, "outcome.record", calls)
    body.add("return outcome;")
    return ["Outcome call(const Request& request, const Session& session) {"] + body.lines + ["}"]


def emit_member(body: Body, target: str, f: Field, record: Record) -> None:
    if f.kind == "date":
        for member, part in zip(f.c_names, ("year", "month", "day")):
            body.add(f"{target}.{member} = {f.name}.{part};")
    elif f.kind == "rate":
        numer, denom = f.c_names
        body.add(f"std::tie({target}.{numer}, {target}.{denom}) = request.rate({constant(f.name)});")
    elif f.kind == "yen_list":
        count = record.field(f.count)
        k = constant(f.name)
        body.add(f"{{  // the reader holds at most the array's length (the field's capacity)")
        body.add(f"{INDENT}const auto values = request.list({k});")
        body.add(f"{INDENT}const std::size_t count = std::min(values.size(), std::size({target}.{f.name}));")
        body.add(f"{INDENT}std::copy_n(values.begin(), count, {target}.{f.name});")
        body.add(f"{INDENT}{target}.{count.name} = static_cast<std::{count.c_type}>(count);")
        body.add("}")
    elif any(g.count == f.name for g in record.fields if g.kind == "yen_list"):
        pass  # set with its list
    else:
        body.add(f"{target}.{f.name} = {request_value(f)};")


# ---- the files ----

def entry_file(entry: Entry, model: Model) -> str:
    facts = input_fields(entry, model)
    index_of = {f.name: i for i, f in enumerate(facts)}
    if len(facts) > 64:
        raise DeclarationError(f"{entry.name}: more facts than a Request holds (kMaxFields)")
    result = model.records[entry.result]
    groups: list[str] = []
    code_groups(result, model, groups)
    rows: list[str] = []
    table_records(result, model, rows)
    uses_list = any(f.kind == "yen_list" for f in facts)
    uses_array = any(f.kind == "array" for f in facts)

    shared = any(model.records[r].origin == "shared" for r in rows + [entry.result])
    shared = shared or any(model.codes[g].origin == "shared" for g in groups)
    shared = shared or any(p.kind == "record" and model.records[p.record].origin == "shared" for p in entry.params)
    sources = f"api/entries/{entry.name}.toml" + (" and api/shared.toml" if shared else "")
    out = [f"// Generated by tools/apigen from {sources}: do not edit.",
           f"// tavro {entry.cli.get('command', entry.command)}: {entry.c_function} or its law handle twin.",
           "// clang-format off", ""]
    if uses_list:
        out += ["#include <algorithm>", "#include <iterator>", ""]
    if uses_array:
        out += ["#include <vector>", ""]
    out += ['#include "entries.hpp"', "", "namespace tavro::cli {", "namespace {", ""]
    out.append("enum : std::size_t {")
    out += [f"{INDENT}{constant(f.name)}," for f in facts]
    out += ["};", ""]
    named: list[str] = []
    for f in facts:
        if named_codes(f, model) and f.codes not in named:
            named.append(f.codes)
            out += emit_code_names(f.codes, model) + [""]
    for f in facts:
        if f.kind == "array":
            for g in model.records[f.record].fields:
                if named_codes(g, model) and g.codes not in named:
                    named.append(g.codes)
                    out += emit_code_names(g.codes, model) + [""]
            out += emit_elements(f, model) + [""]
    out.append("constexpr InputField kFields[] = {")
    for f in facts:
        out += wrapped(f"{INDENT * 2}{{", input_field_items(f, index_of, model), "},", INDENT * 3)
    out += ["};", ""]
    for group in groups:
        out += emit_code_name(group, model) + [""]
    out += emit_texts(result, model)
    for row in rows:
        out += emit_row_function(model.records[row], model) + [""]
    out += emit_call(entry, model, facts) + [""]
    out += ["}  // namespace", "", "// Listed in list.cpp.", f"extern const Entry {entry_variable(entry)};", ""]
    out.append(f"const Entry {entry_variable(entry)}{{")
    for value in (literal(entry.name), literal(entry.title), literal(entry.summary), "kFields", "call",
                  literal(entry.example)) + ((literal(entry.cli["command"]),) if "command" in entry.cli else ()):
        out.append(f"{INDENT * 2}{value},")
    out += ["};", "", "}  // namespace tavro::cli", ""]
    return "\n".join(out)


def list_file(model: Model) -> str:
    entries = model.entry_list()
    out = ["// Generated by tools/apigen from api/shared.toml and api/entries/*.toml: do not edit.",
           "// Every calculation the command line offers, in the order of `tavro --help`.",
           "// clang-format off", "", '#include "entries.hpp"', "", "namespace tavro::cli {", ""]
    out += [f"extern const Entry {entry_variable(e)};" for e in entries]
    out += ["", "namespace {", "", "constexpr const Entry* kEntries[] = {"]
    out += [f"{INDENT * 2}&{entry_variable(e)}," for e in entries]
    out += ["};", "", "}  // namespace", "", "std::span<const Entry* const> entries() { return kEntries; }", "",
            "}  // namespace tavro::cli", ""]
    return "\n".join(out)


def sources_file(model: Model) -> str:
    out = ["# Generated by tools/apigen from api/shared.toml and api/entries/*.toml: do not edit.",
           "# The command line's files of the entries, for cli/CMakeLists.txt.", "set(TAVRO_CLI_ENTRY_SOURCES",
           "  entries/list.cpp"]
    out += [f"  entries/{e.name}.cpp" for e in model.entry_list()]
    out += [")", ""]
    return "\n".join(out)


def check_cli_keys(model: Model) -> None:
    """The [cli] keys this emitter reads, and no others: a misspelt key fails."""
    def check(table: dict, allowed: set[str], where: str) -> None:
        if set(table) - allowed:
            raise DeclarationError(f"{where}: unknown cli keys {sorted(set(table) - allowed)}")

    def check_fields(fields, where: str) -> None:
        for f in fields:
            check(f.cli, {"label_when", "list", "texts", "section"}, f"{where}.{f.name}")
            for case in f.cli.get("label_when", []):
                if set(case) not in ({"field", "equals", "label"}, {"field", "not_equals", "label"}):
                    raise DeclarationError(f"{where}.{f.name}: a label_when case is {{field, equals|not_equals, label}}")

    for e in model.entry_list():
        check(e.cli, {"field_order", "command"}, e.name)
        check_fields(e.params, e.name)
    for r in model.records.values():
        check(r.cli, set(), r.c_name)
        check_fields(r.fields, r.c_name)
    for g in model.codes.values():
        check(g.cli, set(), g.id)
        for v in g.values:
            check(v.cli, {"label", "name", "number"}, v.name)


def outputs(model: Model) -> dict[str, str]:
    check_cli_keys(model)
    files = {entry_path(e): entry_file(e, model) for e in model.entry_list()}
    files[LIST] = list_file(model)
    files[SOURCES] = sources_file(model)
    return files
