"""The declarations of tavro's entries, read and checked: the one reader of api/.

Every emitter imports this module and nothing reads the TOML files but it.

Files
-----
api/shared.toml            the canonical order of the entries (`order`), and the
                           records, code groups and functions that belong to no
                           single entry (shared records, the law handle's calls).
api/entries/<name>.toml    one entry: tavro_calc_<name>, tavro_law_calc_<name>.
api/tavro.h.in             the prose of tavro.h around the entries, with markers
                           (see emit_c.py).

An entry file
-------------
  name     = "salary_withholding"   # C tavro_calc_<name>; C++ tavro::<name>;
                                    # Python tavro.<name>; CLI <name> in kebab-case
  style    = "record"               # "record": f(const Input*, [scalars,] Result*, char*, int32_t)
                                    # "arguments": scalar C parameters in order
  title    = "給与の源泉徴収税額"     # Japanese heading
  summary  = "..."                  # one line of English (CLI --help)
  example  = "--date ... "          # CLI arguments of a typical call
  documents = ["withholding_tax/payroll_withholding.json"]  # as in documents.cmake
  result   = "TavroSalaryWithholdingResult"   # the result record (a [[records]] here or shared)
  section  = "Income tax withheld ... (給与・賞与の源泉徴収税額)"  # optional tavro.h heading
  header   = ["section", "codes:payroll_column", "record:TavroSalaryWithholdingInput", ...,
              "function"]           # what the entry's block of tavro.h holds, in order:
                                    # section | codes:<group> | record:<CName> | function
                                    # | function:<shared function name>
  doc      = '''...'''              # the prose of the function's comment in tavro.h
  [[params]]  ...                   # the C parameters before result/error_buffer (fields)
  [[records]] c_name, comment, name (the C++ struct's and Python dataclass's
              name; default the C name without Tavro and Result), [[records.fields]]
  [[codes]]   ...                   # code groups (see below)

A record's fields may take in a field set of api/shared.toml ([[field_sets]]
id, [[field_sets.fields]]): an item `use = "<id>"` stands for the set's fields,
in order, so that records sharing a run of fields declare it once.

A field (a [[params]] or a [[records.fields]] item) is one LOGICAL field; it may
stand for several C members:
  name     C name; for kind "date" the members are year, month, day (name
           "date") or <x>_year, <x>_month, <x>_day (name "<x>_date"); for kind
           "rate" they are <name>_numer and <name>_denom.
  kind     yen | count | number | code | mask | flag | date | year | rate |
           label | table | yen_list | record
             yen       whole yen (uint64_t)
             count     a number of persons/things (a count of a table/list names
                       it in that field's `count`)
             number    any other integer (a divisor)
             code      one of the values of code group `codes`
             mask      bits of code group `codes`
             flag      yes/no: int32_t (input, non-zero is set) or uint32_t 0/1
             date      the year/month/day triple -> one date
             year      the uint16_t year of a calculation for a whole year
             rate      numer/denom pair -> Rate; `zero_denom_is_none` says 0/0
                       means "no rate" (C++ std::optional, Python None); as
                       an input, given as a fraction (Python Fraction, the
                       command line N/D), 0/0 when not given
             label     char[length] text -> string
             table     array [length] of record `record`, count in field `count`
             yen_list  array [length] of uint64_t yen, count in field `count`
             record    a parameter: const <record>* input (the record style)
             nested    a result's member that is a whole result record of
                       its own, `record` (a payslip's premiums)
             array     a parameter after the input record: const <record>*
                       <name> and its uint32_t count (named in `count`), a
                       caller's array of any length; `length` is the most
                       the command line and batch take
  c_type   the C type (implied for date, rate, label, table, record)
  length   array length (label, table, yen_list)
  comment  the trailing C comment in tavro.h (a "\n" continues it on the next
           line, as written); `comments` = [..] per member for date and rate
  before   a C comment block in tavro.h above the member (prose)
  break_after_type  tavro.h breaks the member's line after its type (as
           clang-format does for a comment it will not wrap); otherwise a
           line of tavro.h longer than the column limit is an error: wrap the
           comment with "\n" where it should continue
  label    Japanese label (result: the human output's label; input: its name)
  help     one line of help (inputs: CLI --help)
  required inputs: the call needs it (default false)
  default  inputs: a value used when not given: a code name or an integer
  examples inputs: values the test builders draw most often, where few of a
           type's values are valid (a grade's standard amounts)
  alias    inputs: a second CLI option name
  part     inputs: the has_* flag field (beside it) of the optional part the
           field belongs to: giving the field sets the flag
  part_type, part_prefix   on a has_* flag: the C++/Python record gathering
           its part's fields (Spouse), which lose part_prefix there
           (spouse_total_income_amount -> total_income_amount); absent: the
           part stays flat
  show_when  results: people see the field only when {field = "method",
           equals = "TAVRO_PAYROLL_METHOD_TABLE"} (or not_equals) holds; the
           value is a code's name or an integer
  hook     the name of a hand-written front-end hook the field needs
  cpp, python, cli   free tables of front-end specific keys, passed through
                     untouched as dicts (Field.cpp, Field.python, Field.cli)

A code group ([[codes]]):
  id        the name other declarations use (codes = "payroll_column")
            (CodeGroup.prefix and .member(code) give the enum member's name:
            TAVRO_PAYROLL_COLUMN_KO -> KO; camel(KO) -> Ko)
  enum      C++/Python enum name, or absent when it is no enum (constants)
  kind      code | mask | constant
  comment   the C comment above the group in tavro.h
  clang_format_off  the group is laid out by hand (aligned to its longest line)
  values = [{...}, ...]: name (TAVRO_*), value (integer), text (as written in C,
           default decimal), meaning (trailing comment), before (a comment
           line above it), label (Japanese name for people), cpp/python/cli
  An entry-less group lives in shared.toml; several groups may share one C
  comment by leaving `comment` out of the later ones.

Entry, Record, CodeGroup, Code and Field carry `cpp`, `python`, `cli` dicts for
emitter keys the model does not check, so adding a front end needs no model
change (the stamp tax's [cli] field_order is one).

Reading
-------
  m = model.load()            # Model; raises DeclarationError naming the fault
  m.entry_list()              # Entries in the canonical order
  e.params, m.records[e.result].fields, m.records[e.input_record]   # Fields
  f.members                   # the C members a Field stands for
  e.c_parameters()            # every C parameter of tavro_calc_<name>
  m.codes[f.codes].values     # a code group's Codes
  m.exported_symbols()        # every exported name
"""

from __future__ import annotations

import dataclasses
import pathlib
import tomllib
from typing import Any, Optional

ROOT = pathlib.Path(__file__).resolve().parents[2]
API = ROOT / "api"

KINDS = {
    "yen", "count", "number", "code", "mask", "flag", "date", "year", "rate",
    "label", "table", "yen_list", "record", "nested", "array",
}
C_SCALARS = {"uint8_t", "uint16_t", "uint32_t", "uint64_t", "int32_t"}
FRONT_ENDS = ("cpp", "python", "cli")


class DeclarationError(Exception):
    pass


@dataclasses.dataclass(frozen=True)
class Member:
    """One C member or parameter."""
    c_type: str           # "uint64_t", "char", "TavroIncomeTaxStep", "const TavroIncomeDeductionInput*"
    name: str
    length: Optional[int]  # array length
    comment: str           # trailing comment ("" none; "\n" continues it)
    before: str            # comment block above it ("" none)
    break_after_type: bool = False  # tavro.h breaks the line after the type

    def declaration(self) -> str:
        suffix = f"[{self.length}]" if self.length is not None else ""
        return f"{self.c_type} {self.name}{suffix};"

    def parameter(self) -> str:
        return f"{self.c_type} {self.name}"


@dataclasses.dataclass(frozen=True)
class Field:
    name: str
    kind: str
    c_type: Optional[str]
    length: Optional[int]
    members: tuple[Member, ...]
    label: str
    help: str
    required: bool
    default: Any
    alias: str
    part: str
    codes: str             # code group id (code, mask)
    record: str            # record C name (table, record)
    count: str             # count field (table, yen_list)
    zero_denom_is_none: bool
    show_when: Optional[dict]
    hook: str
    examples: tuple[int, ...]  # inputs: values the test builders favour
    part_type: str         # a has_* flag: the C++/Python record of its part ("" none)
    part_prefix: str       # the prefix its fields lose there ("spouse_")
    cpp: dict
    python: dict
    cli: dict

    @property
    def c_names(self) -> tuple[str, ...]:
        return tuple(m.name for m in self.members)


@dataclasses.dataclass(frozen=True)
class Record:
    c_name: str
    name: str              # C++ struct and Python dataclass: IncomeDeductions
    comment: str
    fields: tuple[Field, ...]
    origin: str            # "shared" or the entry's name
    cpp: dict
    python: dict
    cli: dict

    @property
    def members(self) -> tuple[Member, ...]:
        return tuple(m for f in self.fields for m in f.members)

    def field(self, name: str) -> Field:
        for f in self.fields:
            if f.name == name:
                return f
        raise KeyError(name)


@dataclasses.dataclass(frozen=True)
class Code:
    name: str
    value: int
    text: str
    meaning: str
    before: str
    label: str
    cpp: dict
    python: dict
    cli: dict


@dataclasses.dataclass(frozen=True)
class CodeGroup:
    id: str
    enum: str
    kind: str
    comment: Optional[str]
    clang_format_off: bool
    values: tuple[Code, ...]
    origin: str
    cpp: dict
    python: dict
    cli: dict

    @property
    def prefix(self) -> str:
        """What every name of the group starts with, up to an underscore:
        TAVRO_PAYROLL_COLUMN_ (TAVRO_ for a group of one)."""
        if len(self.values) == 1:
            return "TAVRO_"
        parts = [v.name.split("_") for v in self.values]
        common = []
        for words in zip(*parts):
            if len(set(words)) != 1:
                break
            common.append(words[0])
        return "_".join(common) + "_"

    def member(self, code: Code) -> str:
        """The code's name without the prefix: KO, ARTICLE1_REAL_ESTATE_TRANSFER
        (Python's enum member; C++'s is its CamelCase, see camel())."""
        return code.name[len(self.prefix):]


def camel(upper: str) -> str:
    """ARTICLE1_REAL_ESTATE_TRANSFER -> Article1RealEstateTransfer."""
    return "".join(word.capitalize() for word in upper.split("_"))


@dataclasses.dataclass(frozen=True)
class Function:
    """An exported function that is no entry (tavro_law_open, ...)."""
    name: str
    returns: str
    params: tuple[Member, ...]
    doc: str               # comment above it; "" none
    doc_style: str         # "block" (/*\n * ...\n */) or "compact" (/* ... */)


@dataclasses.dataclass(frozen=True)
class Entry:
    name: str
    style: str
    title: str
    summary: str
    example: str
    documents: tuple[str, ...]
    params: tuple[Field, ...]
    result: str
    section: str
    header: tuple[str, ...]
    doc: str
    records: tuple[Record, ...]   # declared in this entry's file
    codes: tuple[CodeGroup, ...]  # declared in this entry's file
    cpp: dict
    python: dict
    cli: dict

    @property
    def c_function(self) -> str:
        return f"tavro_calc_{self.name}"

    @property
    def c_twin(self) -> str:
        return f"tavro_law_calc_{self.name}"

    @property
    def command(self) -> str:
        return self.name.replace("_", "-")

    @property
    def input_record(self) -> Optional[str]:
        for p in self.params:
            if p.kind == "record":
                return p.record
        return None

    def c_parameters(self) -> tuple[Member, ...]:
        """Every C parameter of tavro_calc_<name>, in order."""
        result = Member(f"{self.result}*", "result", None, "", "")
        tail = (result, Member("char*", "error_buffer", None, "", ""),
                Member("int32_t", "error_buffer_length", None, "", ""))
        return tuple(m for p in self.params for m in p.members) + tail


@dataclasses.dataclass(frozen=True)
class Model:
    order: tuple[str, ...]
    entries: dict[str, Entry]          # in `order`
    records: dict[str, Record]         # every record, by C name
    codes: dict[str, CodeGroup]        # every code group, by id
    functions: dict[str, Function]     # the shared non-entry functions
    api: pathlib.Path                  # the folder read (templates beside the declarations)

    def entry_list(self) -> list[Entry]:
        return [self.entries[n] for n in self.order]

    def exported_symbols(self) -> list[str]:
        """Every exported name, in the order of tavro.h's sections: the
        interface version, the entries, the law handle, the twins."""
        for name in ("tavro_c_ffi_version", "tavro_law_open", "tavro_law_close"):
            if name not in self.functions:
                raise DeclarationError(f"api/shared.toml declares no function {name}")
        return (["tavro_c_ffi_version"] + [e.c_function for e in self.entry_list()]
                + ["tavro_law_open", "tavro_law_close"] + [e.c_twin for e in self.entry_list()])


# ---- reading ----

def _take(table: dict, where: str, required: tuple[str, ...], optional: tuple[str, ...]) -> dict:
    unknown = set(table) - set(required) - set(optional) - set(FRONT_ENDS)
    if unknown:
        raise DeclarationError(f"{where}: unknown keys {sorted(unknown)}")
    missing = [k for k in required if k not in table]
    if missing:
        raise DeclarationError(f"{where}: missing {missing}")
    return table


def _front(table: dict) -> dict:
    return {k: dict(table.get(k, {})) for k in FRONT_ENDS}


def _prose(text: str) -> str:
    """A multi-line TOML string without its first newline (tomllib keeps none)
    and without the final newline."""
    return text[:-1] if text.endswith("\n") else text


FIELD_KEYS = ("kind", "c_type", "length", "comment", "comments", "before", "label", "help", "required",
              "default", "alias", "part", "codes", "record", "count", "zero_denom_is_none", "show_when", "hook",
              "break_after_type", "part_type", "part_prefix", "examples")


def _field(table: dict, where: str, is_param: bool) -> Field:
    _take(table, where, ("name", "kind"), FIELD_KEYS)
    name, kind = table["name"], table["kind"]
    where = f"{where} {name}"
    if kind not in KINDS:
        raise DeclarationError(f"{where}: unknown kind {kind!r}")
    c_type = table.get("c_type")
    length = table.get("length")
    comment = _prose(table.get("comment", ""))
    before = _prose(table.get("before", ""))
    comments = table.get("comments")
    if kind == "date":
        if not (name == "date" or name.endswith("_date")) or c_type is not None:
            raise DeclarationError(f"{where}: a date is named date or <x>_date and has no c_type")
        prefix = name.removesuffix("date")
        types, names = ("uint16_t", "uint8_t", "uint8_t"), (f"{prefix}year", f"{prefix}month", f"{prefix}day")
    elif kind == "rate":
        if c_type is not None:
            raise DeclarationError(f"{where}: a rate has no c_type (uint64_t numer and denom)")
        types, names = ("uint64_t", "uint64_t"), (f"{name}_numer", f"{name}_denom")
    elif kind == "label":
        types, names = ("char",), (name,)
        if not isinstance(length, int):
            raise DeclarationError(f"{where}: a label needs its length")
    elif kind == "table":
        if "record" not in table or "count" not in table or not isinstance(length, int):
            raise DeclarationError(f"{where}: a table needs record, count and length")
        types, names = (table["record"],), (name,)
    elif kind == "nested":
        if is_param or "record" not in table:
            raise DeclarationError(f"{where}: a nested field is a record's member naming its record")
        types, names = (table["record"],), (name,)
    elif kind == "record":
        if not is_param or "record" not in table:
            raise DeclarationError(f"{where}: a record field is a parameter naming its record")
        types, names = (f"const {table['record']}*",), (name,)
    elif kind == "array":
        if not is_param or "record" not in table or "count" not in table or not isinstance(length, int):
            raise DeclarationError(f"{where}: an array is a parameter with record, count and length")
        types, names = (f"const {table['record']}*", "uint32_t"), (name, table["count"])
    else:
        if c_type not in C_SCALARS:
            raise DeclarationError(f"{where}: c_type {c_type!r} is no C scalar")
        if kind == "yen_list" and ("count" not in table or not isinstance(length, int)):
            raise DeclarationError(f"{where}: a yen list needs count and length")
        if kind == "flag" and c_type not in ("int32_t", "uint32_t"):
            raise DeclarationError(f"{where}: a flag is int32_t or uint32_t")
        types, names = (c_type,), (name,)
    if kind in ("code", "mask") and "codes" not in table:
        raise DeclarationError(f"{where}: a {kind} names its code group (codes)")
    if comments is not None:
        if comment or len(comments) != len(names):
            raise DeclarationError(f"{where}: comments has one item per member ({len(names)}), no comment")
        comments = [_prose(c) for c in comments]
    else:
        comments = [comment] + [""] * (len(names) - 1)
    members = tuple(
        Member(t, n, length if kind in ("label", "table", "yen_list") else None, c,
               before if i == 0 else "", bool(table.get("break_after_type", False)))
        for i, (t, n, c) in enumerate(zip(types, names, comments)))
    show_when = table.get("show_when")
    if show_when is not None:
        if set(show_when) not in ({"field", "equals"}, {"field", "not_equals"}):
            raise DeclarationError(f"{where}: show_when is {{field, equals|not_equals}}")
    front = _front(table)
    return Field(name=name, kind=kind, c_type=c_type, length=length, members=members,
                 label=table.get("label", ""), help=table.get("help", ""),
                 required=bool(table.get("required", False)), default=table.get("default"),
                 alias=table.get("alias", ""), part=table.get("part", ""), codes=table.get("codes", ""),
                 record=table.get("record", ""), count=table.get("count", ""),
                 zero_denom_is_none=bool(table.get("zero_denom_is_none", False)),
                 show_when=dict(show_when) if show_when else None, hook=table.get("hook", ""),
                 examples=tuple(table.get("examples", ())),
                 part_type=table.get("part_type", ""), part_prefix=table.get("part_prefix", ""),
                 cpp=front["cpp"], python=front["python"], cli=front["cli"])


def _record(table: dict, where: str, origin: str, sets: dict[str, tuple[Field, ...]]) -> Record:
    _take(table, where, ("c_name", "fields"), ("comment", "name"))
    c_name = table["c_name"]
    where = f"{where} {c_name}"
    if not c_name.startswith("Tavro"):
        raise DeclarationError(f"{where}: a record's C name starts with Tavro")
    fields: list[Field] = []
    for f in table["fields"]:
        if "use" in f:
            _take(f, where, ("use",), ())
            if f["use"] not in sets:
                raise DeclarationError(f"{where}: no field set {f['use']}")
            fields += sets[f["use"]]
        else:
            fields.append(_field(f, where, False))
    fields = tuple(fields)
    front = _front(table)
    name = table.get("name", c_name.removeprefix("Tavro").removesuffix("Result"))
    return Record(c_name=c_name, name=name, comment=_prose(table.get("comment", "")), fields=fields,
                  origin=origin, cpp=front["cpp"], python=front["python"], cli=front["cli"])


def _codes(table: dict, where: str, origin: str) -> CodeGroup:
    _take(table, where, ("id", "kind", "values"), ("enum", "comment", "clang_format_off"))
    where = f"{where} codes {table['id']}"
    if table["kind"] not in ("code", "mask", "constant"):
        raise DeclarationError(f"{where}: kind is code, mask or constant")
    values = []
    for v in table["values"]:
        _take(v, where, ("name", "value"), ("text", "meaning", "before", "label"))
        if not v["name"].startswith("TAVRO_") or not isinstance(v["value"], int):
            raise DeclarationError(f"{where}: {v['name']}: a TAVRO_ name and an integer value")
        text = v.get("text", str(v["value"]))
        if int(text, 0) != v["value"]:
            raise DeclarationError(f"{where}: {v['name']}: text {text} is not {v['value']}")
        f = _front(v)
        values.append(Code(name=v["name"], value=v["value"], text=text, meaning=v.get("meaning", ""),
                           before=_prose(v.get("before", "")), label=v.get("label", ""),
                           cpp=f["cpp"], python=f["python"], cli=f["cli"]))
    front = _front(table)
    comment = table.get("comment")
    return CodeGroup(id=table["id"], enum=table.get("enum", ""), kind=table["kind"],
                     comment=_prose(comment) if comment is not None else None,
                     clang_format_off=bool(table.get("clang_format_off", False)), values=tuple(values),
                     origin=origin, cpp=front["cpp"], python=front["python"], cli=front["cli"])


def _function(table: dict, where: str) -> Function:
    _take(table, where, ("name", "returns", "params"), ("doc", "doc_style"))
    params = []
    for p in table["params"]:
        c_type, _, name = p.rpartition(" ")
        params.append(Member(c_type, name, None, "", ""))
    style = table.get("doc_style", "block")
    if style not in ("block", "compact"):
        raise DeclarationError(f"{where}: doc_style is block or compact")
    return Function(name=table["name"], returns=table["returns"], params=tuple(params),
                    doc=_prose(table.get("doc", "")), doc_style=style)


ENTRY_KEYS = ("section", "header", "doc", "records", "codes")


def _entry(path: pathlib.Path, sets: dict[str, tuple[Field, ...]]) -> Entry:
    with path.open("rb") as f:
        table = tomllib.load(f)
    where = f"api/entries/{path.name}"
    _take(table, where, ("name", "style", "title", "summary", "example", "documents", "params", "result"),
          ENTRY_KEYS)
    name = table["name"]
    if path.stem != name:
        raise DeclarationError(f"{where}: the file of entry {name} is {name}.toml")
    if table["style"] not in ("record", "arguments"):
        raise DeclarationError(f"{where}: style is record or arguments")
    params = tuple(_field(p, f"{where} param", True) for p in table["params"])
    has_record = bool(params) and params[0].kind == "record"
    if has_record != (table["style"] == "record"):
        raise DeclarationError(f"{where}: a record entry's first parameter is its input record, and only its")
    records = tuple(_record(r, where, name, sets) for r in table.get("records", []))
    codes = tuple(_codes(c, where, name) for c in table.get("codes", []))
    front = _front(table)
    header = tuple(table.get("header", [])) or (
        tuple(f"codes:{c.id}" for c in codes) + tuple(f"record:{r.c_name}" for r in records) + ("function",))
    return Entry(name=name, style=table["style"], title=table["title"], summary=table["summary"],
                 example=table["example"], documents=tuple(table["documents"]), params=params,
                 result=table["result"], section=table.get("section", ""), header=header,
                 doc=_prose(table.get("doc", "")), records=records, codes=codes,
                 cpp=front["cpp"], python=front["python"], cli=front["cli"])


def _documents() -> set[str]:
    text = (ROOT / "src/registry/data/documents.cmake").read_text(encoding="utf-8")
    return {line.strip().split(":")[0] for line in text.splitlines() if line.strip().endswith("_json")}


def load(api: pathlib.Path = API) -> Model:
    with (api / "shared.toml").open("rb") as f:
        shared = tomllib.load(f)
    _take(shared, "api/shared.toml", ("order",), ("records", "codes", "functions", "field_sets"))
    sets: dict[str, tuple[Field, ...]] = {}
    for t in shared.get("field_sets", []):
        _take(t, "api/shared.toml field_sets", ("id", "fields"), ())
        sets[t["id"]] = tuple(_field(f, f"api/shared.toml field set {t['id']}", False) for f in t["fields"])
    records: dict[str, Record] = {}
    codes: dict[str, CodeGroup] = {}

    def add(rs, cs):
        for r in rs:
            if r.c_name in records:
                raise DeclarationError(f"record {r.c_name} declared twice")
            records[r.c_name] = r
        for c in cs:
            if c.id in codes:
                raise DeclarationError(f"code group {c.id} declared twice")
            codes[c.id] = c

    add([_record(r, "api/shared.toml", "shared", sets) for r in shared.get("records", [])],
        [_codes(c, "api/shared.toml", "shared") for c in shared.get("codes", [])])
    functions = {}
    for t in shared.get("functions", []):
        fn = _function(t, "api/shared.toml function")
        functions[fn.name] = fn
    entries = {}
    files = sorted((api / "entries").glob("*.toml"))
    for path in files:
        e = _entry(path, sets)
        entries[e.name] = e
        add(e.records, e.codes)
    order = tuple(shared["order"])
    if sorted(order) != sorted(entries):
        raise DeclarationError(f"api/shared.toml order {list(order)} != the entry files {sorted(entries)}")
    model = Model(order=order, entries={n: entries[n] for n in order}, records=records, codes=codes,
                  functions=functions, api=api)
    _check(model)
    return model


def _check(model: Model) -> None:
    known_documents = _documents()
    names: set[str] = set()
    for group in model.codes.values():
        for v in group.values:
            if v.name in names:
                raise DeclarationError(f"code {v.name} declared twice")
            names.add(v.name)

    def check_fields(fields, where, is_input):
        by_name = {f.name: f for f in fields}
        members = [m.name for f in fields for m in f.members]
        for name in members:
            if members.count(name) > 1:
                raise DeclarationError(f"{where}: two members named {name}")
        for f in fields:
            if f.codes and f.codes not in model.codes:
                raise DeclarationError(f"{where}.{f.name}: no code group {f.codes}")
            if f.record and f.record not in model.records:
                raise DeclarationError(f"{where}.{f.name}: no record {f.record}")
            if f.count and f.kind != "array" and (f.count not in by_name or by_name[f.count].kind != "count"):
                raise DeclarationError(f"{where}.{f.name}: count {f.count} is no count field beside it")
            if f.part and (f.part not in by_name or by_name[f.part].kind != "flag"):
                raise DeclarationError(f"{where}.{f.name}: part {f.part} is no flag beside it")
            if f.part and not f.name.startswith(by_name[f.part].part_prefix):
                raise DeclarationError(f"{where}.{f.name}: a field of part {f.part} starts with "
                                       f"{by_name[f.part].part_prefix}")
            if f.show_when and f.show_when["field"] not in by_name:
                raise DeclarationError(f"{where}.{f.name}: show_when names no field")
            if isinstance(f.default, str) and f.default not in names:
                raise DeclarationError(f"{where}.{f.name}: default {f.default} is no code")

    for r in model.records.values():
        check_fields(r.fields, r.c_name, False)
    for e in model.entry_list():
        for d in e.documents:
            if d not in known_documents:
                raise DeclarationError(f"{e.name}: {d} is not in src/registry/data/documents.cmake")
        if e.result not in model.records:
            raise DeclarationError(f"{e.name}: no result record {e.result}")
        check_fields(e.params, e.name, True)
        for item in e.header:
            kind, _, what = item.partition(":")
            ok = ((kind == "section" and e.section and not what) or (kind == "function" and not what)
                  or (kind == "function" and what in model.functions) or (kind == "codes" and what in model.codes)
                  or (kind == "record" and what in model.records))
            if not ok:
                raise DeclarationError(f"{e.name}: header item {item!r} names nothing")
