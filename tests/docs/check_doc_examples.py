#!/usr/bin/env python3
"""Compiles and runs the C, C++ and Python examples of Markdown documents
against the built library, and checks every result their comments state.

The conventions an example follows are described in CONTRIBUTING.md:

- A fenced block whose info string starts with c, cpp (c++, cxx) or python
  (py, python3) is an example; other blocks are left alone.
- A C or C++ block that defines main is a whole program, built and run as it
  is. A Python block is a whole script, run as it is.
- A word after the language says what else the block is: `fragment`
  (statements: compiled inside main with the usual headers, #include lines
  kept at file scope; for Python, run after `import datetime` and
  `import tavro`) or `signatures` (declarations checked against the
  library's own: C prototypes, records and #define constants against
  tavro.h word for word, C++ declarations against the types of tavro.hpp,
  Python `tavro.name(...) -> Type` lines against the package).
- A comment states a result: in C and C++, every `expression == value` in a
  comment is checked where the comment stands (value a number, a "string" or
  a name); in Python, an expression statement followed by `# text` must have
  a repr equal to text. A comment `prints: text` (any language) states a
  line of the program's standard output. A stated result that is never
  reached, because a branch was not taken, fails like a wrong one.

Usage (CTest runs it once per document):
  check_doc_examples.py --source-dir DIR --work-dir DIR --cc CC --cxx CXX
      --library LIB [--flag F]... [--python-library LIB] DOC.md...
With --expect-failures every block must fail, and its failure report must
contain the text of the `<!-- expect: text -->` line before it: the test of
this checker itself.
"""

from __future__ import annotations

import argparse
import ast
import dataclasses
import inspect
import io
import os
import pathlib
import re
import subprocess
import sys
import tokenize

LANGUAGES = {
    "c": "c",
    "cpp": "cpp",
    "c++": "cpp",
    "cxx": "cpp",
    "python": "python",
    "py": "python",
    "python3": "python",
}
MARKERS = {"fragment", "signatures"}
CHECK_LINE = "@tavro-doc-check"
WARNINGS = ["-Wall", "-Wextra", "-Wpedantic", "-Wconversion", "-Wsign-conversion", "-Wshadow", "-Werror"]
RUN_TIMEOUT_SECONDS = 120


@dataclasses.dataclass
class Block:
    document: str  # path relative to the source directory
    line: int  # Markdown line of the block's first line of code
    language: str  # c, cpp or python
    markers: set[str]
    code: str
    expect: str | None = None  # what its failure must say (the checker's own test)

    @property
    def name(self) -> str:
        kind = " ".join([self.language, *sorted(self.markers)])
        return f"{self.document}:{self.line} ({kind})"


@dataclasses.dataclass
class Check:
    line: int  # Markdown line of the stated result
    text: str  # the result as the document states it


class ExampleError(Exception):
    pass


# ---- Markdown ----

FENCE = re.compile(r"^(\s*)(`{3,}|~{3,})(.*)$")
EXPECT = re.compile(r"^\s*<!--\s*expect:\s*(.*?)\s*-->\s*$")


def read_blocks(source_dir: pathlib.Path, document: str) -> list[Block]:
    """The example blocks of a document, with their Markdown line numbers."""
    lines = (source_dir / document).read_text(encoding="utf-8").split("\n")
    blocks = []
    expect = None
    index = 0
    while index < len(lines):
        opening = FENCE.match(lines[index])
        if not opening:
            marked = EXPECT.match(lines[index])
            if marked:
                expect = marked.group(1)
            elif lines[index].strip():
                expect = None
            index += 1
            continue
        indent, fence, info = opening.groups()
        words = info.split()
        body = []
        index += 1
        first_line = index + 1
        while index < len(lines):
            closing = lines[index].strip()
            if closing.startswith(fence[0] * len(fence)) and not closing.strip(fence[0]):
                break
            line = lines[index]
            body.append(line[len(indent) :] if line.startswith(indent) else line.lstrip())
            index += 1
        index += 1
        language = LANGUAGES.get(words[0].lower()) if words else None
        if language:
            code = "\n".join(body) + "\n"
            blocks.append(Block(document, first_line, language, set(words[1:]), code, expect))
        expect = None
    return blocks


# ---- C and C++: comments, stated results, the generated programs ----


def c_comments(code: str):
    """(start, end, text) of every comment, string and character literals skipped."""
    index = 0
    while index < len(code):
        char = code[index]
        if char in "\"'":
            index += 1
            while index < len(code) and code[index] != char:
                index += 2 if code[index] == "\\" else 1
            index += 1
        elif code.startswith("//", index):
            end = code.find("\n", index)
            end = len(code) if end < 0 else end
            yield index, end, code[index + 2 : end]
            index = end
        elif code.startswith("/*", index):
            end = code.find("*/", index + 2)
            if end < 0:
                raise ExampleError("a comment is not closed")
            yield index, end + 2, code[index + 2 : end]
            index = end + 2
        else:
            index += 1


PATH = r"[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*(?:\(\))?(?:(?:\.|->)[A-Za-z_]\w*(?:\(\))?|\[\d+\])*"
VALUE = r'"(?:[^"\\\n]|\\.)*"|-?\d+[uUlL]*|[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*(?:\(\))?'
CLAUSE = re.compile(rf"(?<![\w.>\]])({PATH})\s*==\s*({VALUE})")
PRINTS = re.compile(r"^\s*prints:\s*(.*?)\s*$", re.S)


def instrument_c(block: Block) -> tuple[str, list[Check], list[str]]:
    """The block's code with each stated result replaced by its check, the
    checks in order (a check's number is its index) and the stated output."""
    code = block.code
    pieces = []
    checks: list[Check] = []
    prints: list[str] = []
    done = 0
    for start, end, text in c_comments(code):
        stated = PRINTS.match(text)
        if stated:
            prints.append(stated.group(1))
            continue
        clauses = list(CLAUSE.finditer(text))
        if not clauses:
            continue
        calls = []
        for clause in clauses:
            expression, value = clause.groups()
            number = len(checks)
            line = block.line + code.count("\n", 0, start) + text.count("\n", 0, clause.start())
            checks.append(Check(line, clause.group(0)))
            if block.language == "cpp":
                calls.append(f"tavro_doc::check({number}, {expression}, {value});")
            elif value.startswith('"'):
                calls.append(f"tavro_doc_text({number}, {expression}, {value});")
            else:
                calls.append(
                    f"tavro_doc_number({number}, ({expression}) == ({value}), "
                    f"(unsigned long long)({expression}));"
                )
        # The checks take the comment's place; its line breaks are kept so
        # that every later line keeps its Markdown line number.
        pieces += [code[done:start], " ".join(calls), "\n" * text.count("\n")]
        done = end
    pieces.append(code[done:])
    return "".join(pieces), checks, prints


C_PRELUDE = r"""#include <stdio.h>
#include <string.h>
__attribute__((unused)) static void tavro_doc_number(int id, int ok, unsigned long long got) {
  if (ok) printf("@tavro-doc-check %d ok\n", id);
  else printf("@tavro-doc-check %d got %llu\n", id, got);
}
__attribute__((unused)) static void tavro_doc_text(int id, const char* got, const char* expected) {
  if (strcmp(got, expected) == 0) printf("@tavro-doc-check %d ok\n", id);
  else printf("@tavro-doc-check %d got \"%s\"\n", id, got);
}
"""

CPP_PRELUDE = r"""#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
namespace tavro_doc {
template <class T> constexpr bool is_text = std::is_convertible_v<const T&, std::string_view>;
template <class T> std::string_view text_of(const T& value) {
  if constexpr (std::is_array_v<T>) {
    const char* begin = value;
    return begin;
  } else {
    return value;
  }
}
template <class T> constexpr bool is_number = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <class A, class B> bool equal(const A& got, const B& expected) {
  if constexpr (is_text<A> && is_text<B>) return text_of(got) == text_of(expected);
  else if constexpr (is_number<A> && is_number<B>) return std::cmp_equal(got, expected);
  else return got == expected;
}
template <class T> std::string shown(const T& value) {
  if constexpr (is_text<T>) return '"' + std::string(text_of(value)) + '"';
  else if constexpr (std::is_enum_v<T>) return std::to_string(std::to_underlying(value));
  else if constexpr (std::is_arithmetic_v<T>) return std::to_string(value);
  else return "a value that cannot be shown";
}
template <class A, class B> void check(int id, const A& got, const B& expected) {
  if (equal(got, expected)) std::printf("@tavro-doc-check %d ok\n", id);
  else std::printf("@tavro-doc-check %d got %s\n", id, shown(got).c_str());
}
}  // namespace tavro_doc
"""

C_FRAGMENT_HEADERS = ["<stdint.h>", "<stdio.h>", "<stdlib.h>", "<string.h>", "<tavro.h>"]
CPP_FRAGMENT_HEADERS = [
    "<cstdint>", "<cstdio>", "<cstdlib>", "<cstring>", "<optional>", "<string>", "<tavro.hpp>"
]


def line_directive(line: int, document: str) -> str:
    return f'#line {line} "{document}"\n'


def program_source(block: Block, code: str, generated: str) -> str:
    """The whole translation unit of a program or a fragment."""
    prelude = CPP_PRELUDE if block.language == "cpp" else C_PRELUDE
    if "fragment" not in block.markers:
        return prelude + line_directive(block.line, block.document) + code
    # Preprocessor lines stay at file scope, the rest becomes main's body.
    hoisted = []
    body = []
    for offset, line in enumerate(code.split("\n")):
        if line.lstrip().startswith("#"):
            hoisted.append(line_directive(block.line + offset, block.document) + line + "\n")
            body.append("")
        else:
            body.append(line)
    headers = CPP_FRAGMENT_HEADERS if block.language == "cpp" else C_FRAGMENT_HEADERS
    main = "int main()" if block.language == "cpp" else "int main(void)"
    return (
        prelude
        + "".join(f"#include {header}\n" for header in headers)
        + "".join(hoisted)
        + f'#line 1 "{generated}"\n{main} {{\n'
        + line_directive(block.line, block.document)
        + "\n".join(body)
        + f'\n#line 3 "{generated}"\n  return 0;\n}}\n'
    )


def without_comments(code: str) -> str:
    """The code with comments and preprocessor lines blanked out, every offset kept."""
    for start, end, text in reversed(list(c_comments(code))):
        code = code[:start] + " " * (end - start - text.count("\n")) + "\n" * text.count("\n") + code[end:]
    return "\n".join(" " * len(line) if line.lstrip().startswith("#") else line for line in code.split("\n"))


def declarations(code: str, first_line: int):
    """(Markdown line, start, end, text) of each declaration ending in a `;` outside braces."""
    code = without_comments(code)
    depth, start = 0, 0
    for position, char in enumerate(code):
        depth += {"{": 1, "}": -1}.get(char, 0)
        if char == ";" and depth == 0:
            part = code[start:position]
            if part.strip():
                offset = start + len(part) - len(part.lstrip())
                yield first_line + code.count("\n", 0, offset), offset, position + 1, part.strip()
            start = position + 1


def normalised(declaration: str) -> str:
    declaration = re.sub(r"\s+", " ", declaration).strip()
    return re.sub(r"\s*([(){}\[\],;*&])\s*", r"\1", declaration)


def defines(code: str) -> dict[str, tuple[int, str]]:
    """Each #define of the code: its line (from 1) and its value, comments removed."""
    found = {}
    lines = code.split("\n")
    for number, line in enumerate(lines, 1):
        defined = re.match(r"^\s*#\s*define\s+(\w+)\b(.*)$", line)
        if defined:
            value = re.sub(r"/\*.*?(\*/|$)|//.*$", "", defined.group(2))
            found[defined.group(1)] = (number, " ".join(value.split()))
    return found


@dataclasses.dataclass
class Header:
    prototypes: dict[str, str]  # function name -> normalised prototype, without TAVRO_API
    records: dict[str, str]  # typedef name -> normalised typedef struct
    macros: dict[str, str]  # macro name -> value


def read_header(path: pathlib.Path) -> Header:
    text = path.read_text(encoding="utf-8")
    # The C++ linkage block of the header holds every declaration; open it.
    text = re.sub(r'^extern "C" \{|^\}(?= /\* extern "C" \*/)', "", text, flags=re.M)
    header = Header({}, {}, {name: value for name, (_, value) in defines(text).items()})
    for _, _, _, declaration in declarations(text, 1):
        declaration = normalised(declaration)
        if declaration.startswith("TAVRO_API "):
            declaration = declaration[len("TAVRO_API ") :]
            header.prototypes[re.search(r"(\w+)\(", declaration).group(1)] = declaration
        elif declaration.startswith("typedef struct"):
            header.records[re.search(r"(\w+)$", declaration).group(1)] = declaration
    return header


def c_signature_source(block: Block, header: Header) -> tuple[str, list[Check]]:
    """The block's prototypes, records and macros checked against tavro.h
    word for word, and a translation unit that compiles the rest after it."""
    checks = []
    for name, (offset, value) in defines(block.code).items():
        line = block.line + offset - 1
        if name not in header.macros:
            raise ExampleError(f"line {line}: tavro.h defines no {name}")
        if header.macros[name] != value:
            raise ExampleError(f"line {line}: {name} is {header.macros[name]} in tavro.h, not {value}")
        checks.append(Check(line, name))
    code = block.code
    for line, start, end, declaration in declarations(block.code, block.line):
        text = normalised(declaration)
        if text.startswith("typedef struct"):
            name = re.search(r"(\w+)$", text).group(1)
            if name not in header.records:
                raise ExampleError(f"line {line}: tavro.h declares no record {name}")
            if header.records[name] != text:
                raise ExampleError(
                    f"line {line}: the record differs from tavro.h:\n  here:    {text}\n"
                    f"  tavro.h: {header.records[name]}"
                )
            # A record cannot be defined twice; its text was compared instead.
            code = code[:start] + re.sub(r"[^\n]", " ", code[start:end]) + code[end:]
        else:
            function = re.search(r"\b(tavro_\w+)\(", text)
            if function and function.group(1) not in header.prototypes:
                raise ExampleError(f"line {line}: tavro.h declares no {function.group(1)}")
            if function and header.prototypes[function.group(1)] != text:
                raise ExampleError(
                    f"line {line}: the prototype differs from tavro.h:\n  here:    {text}\n"
                    f"  tavro.h: {header.prototypes[function.group(1)]}"
                )
        checks.append(Check(line, text))
    return "#include <tavro.h>\n" + line_directive(block.line, block.document) + code, checks


def split_top_level(text: str, separator: str = ",") -> list[str]:
    parts, depth, current = [], 0, ""
    for char in text:
        if char in "(<[{":
            depth += 1
        elif char in ")>]}":
            depth -= 1
        if char == separator and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += char
    if current.strip():
        parts.append(current)
    return [part.strip() for part in parts]


def parameter_type(parameter: str) -> str:
    """The type of `Type name` (a lone type is kept)."""
    named = re.match(r"^(.*[\s&*>])([A-Za-z_]\w*)$", parameter)
    return named.group(1).strip() if named and not named.group(1).strip().endswith("::") else parameter


def cpp_signature_checks(block: Block) -> tuple[str, list[Check]]:
    """A translation unit that compiles only when every declaration of the
    block names a tavro.hpp function of that type whose parameters given a
    default may be left out."""
    units = [CPP_PRELUDE, "#include <tavro.hpp>\n#include <utility>\nnamespace tavro {\n"]
    checks = []
    for line, _, _, declaration in declarations(block.code, block.line):
        found = re.search(r"(tavro::\w+)\s*\(", declaration)
        if not found:
            raise ExampleError(f"line {line}: not a declaration of a tavro:: function: {declaration}")
        name = found.group(1)
        result = declaration[: found.start()].strip()
        depth, close = 0, None
        for position in range(found.end() - 1, len(declaration)):
            depth += {"(": 1, ")": -1}.get(declaration[position], 0)
            if depth == 0:
                close = position
                break
        if close is None:
            raise ExampleError(f"line {line}: unbalanced parentheses: {declaration}")
        tail = declaration[close + 1 :].strip()
        parameters = split_top_level(declaration[found.end() : close])
        without_defaults = [split_top_level(parameter, "=")[0] for parameter in parameters]
        required = [parameter_type(p) for p, full in zip(without_defaults, parameters) if "=" not in full]
        number = len(checks)
        checks.append(Check(line, declaration))
        units.append(
            line_directive(line, block.document)
            + f"[[maybe_unused]] constexpr auto tavro_doc_signature_{number} = "
            + f"static_cast<{result} (*)({', '.join(without_defaults)}) {tail}>(&{name});\n"
            + line_directive(line, block.document)
            + f"using tavro_doc_call_{number} = decltype({name}("
            + ", ".join(f"std::declval<{t}>()" for t in required)
            + "));\n"
        )
    units.append("}  // namespace tavro\n")
    return "".join(units), checks


# ---- Python ----


def python_comments(code: str) -> dict[int, str]:
    """The comment of each line of the block (block line numbers from 1)."""
    comments = {}
    for token in tokenize.generate_tokens(io.StringIO(code).readline):
        if token.type == tokenize.COMMENT:
            comments[token.start[0]] = token.string[1:].strip()
    return comments


def python_checks(code: str, first_line: int) -> tuple[list[Check], list[str], dict[int, str]]:
    """The stated results (expression statements ending in a comment), the
    stated output and, by block line, the stated result of each check."""
    comments = python_comments(code)
    prints = []
    for text in comments.values():
        stated = PRINTS.match(text)
        if stated:
            prints.append(stated.group(1))
    stated_by_line = {}
    for node in ast.walk(ast.parse(code)):
        if isinstance(node, ast.Expr) and node.end_lineno in comments:
            text = comments[node.end_lineno]
            if not PRINTS.match(text):
                stated_by_line[node.end_lineno] = text
    checks = [Check(first_line + line - 1, text) for line, text in sorted(stated_by_line.items())]
    return checks, prints, stated_by_line


def python_signatures(code: str, first_line: int) -> list[tuple[int, str]]:
    """(Markdown line, text) of each `tavro.name(...)` line with its continuation lines."""
    entries = []
    for offset, line in enumerate(code.split("\n")):
        if re.match(r"^tavro\.\w+\(", line):
            entries.append((first_line + offset, line))
        elif line.strip() and entries:
            entries[-1] = (entries[-1][0], entries[-1][1] + " " + line.strip())
    return entries


def python_signature_fault(entry: str, package) -> str | None:
    """What is wrong with one documented signature, or None."""
    parsed = re.match(r"^tavro\.(\w+)\((.*)\)\s*(?:->\s*([\w.]+))?\s*$", entry)
    if not parsed:
        return "not of the form tavro.name(parameters) -> Type"
    name, parameters, returned = parsed.groups()
    function = getattr(package, name, None)
    if function is None:
        return f"tavro has no {name}"
    signature = inspect.signature(function)
    actual = signature.parameters
    listed = []
    keyword_only = False
    open_ended = False
    for parameter in split_top_level(parameters):
        if parameter == "*":
            keyword_only = True
        elif parameter.startswith("..."):
            open_ended = True
        else:
            parameter_name, _, default = (part.strip() for part in parameter.partition("="))
            listed.append(parameter_name)
            if parameter_name not in actual:
                return f"{name} has no parameter {parameter_name}"
            real = actual[parameter_name]
            kind = inspect.Parameter.KEYWORD_ONLY if keyword_only else inspect.Parameter.POSITIONAL_OR_KEYWORD
            if real.kind != kind:
                return f"{parameter_name} is {real.kind.description}, not {kind.description}"
            if not default and real.default is not inspect.Parameter.empty:
                return f"{parameter_name} has the default {real.default!r}"
            if default:
                if real.default is inspect.Parameter.empty:
                    return f"{parameter_name} has no default"
                if real.default != eval(default, vars(package)):
                    return f"{parameter_name} defaults to {real.default!r}, not {default}"
    if not open_ended and sorted(listed) != sorted(actual):
        return f"{name} takes {', '.join(actual)}"
    if returned:
        annotation = signature.return_annotation
        annotation = getattr(annotation, "__name__", annotation)
        if annotation is not inspect.Signature.empty and annotation != returned:
            return f"{name} returns {annotation}"
    return None


def run_python(arguments: argparse.Namespace) -> int:
    """Runs one Python block (in a process of its own, with the library's environment)."""
    code = pathlib.Path(arguments.run_python).read_text(encoding="utf-8")
    first_line = arguments.first_line
    if arguments.kind == "signatures":
        import tavro

        for line, entry in python_signatures(code, first_line):
            fault = python_signature_fault(entry, tavro)
            print(f"{CHECK_LINE} {line} " + ("ok" if fault is None else f"got {fault}"))
        return 0

    def check(line: int, value: object, stated: str) -> None:
        shown = repr(value)
        if shown == stated:
            print(f"{CHECK_LINE} {line} ok")
        elif value is None:
            hint = "a comment after a call states its value; `# prints: text` states output"
            print(f"{CHECK_LINE} {line} got None ({hint})")
        else:
            print(f"{CHECK_LINE} {line} got {shown}")

    _, _, stated_by_line = python_checks(code, first_line)

    class Instrument(ast.NodeTransformer):
        def visit_Expr(self, node: ast.Expr) -> ast.AST:
            if node.end_lineno not in stated_by_line:
                return node
            line = first_line + node.end_lineno - 1
            stated = stated_by_line[node.end_lineno]
            values = [ast.Constant(line), node.value, ast.Constant(stated)]
            call = ast.Call(ast.Name("_tavro_doc_check", ast.Load()), values, [])
            return ast.copy_location(ast.Expr(ast.copy_location(call, node)), node)

    if arguments.kind == "fragment":
        import datetime

        import tavro

        namespace = {"datetime": datetime, "tavro": tavro}
    else:
        namespace = {}
    namespace["_tavro_doc_check"] = check
    namespace["__name__"] = "__main__"
    tree = ast.fix_missing_locations(Instrument().visit(ast.parse(code)))
    ast.increment_lineno(tree, first_line - 1)
    exec(compile(tree, arguments.origin, "exec"), namespace)
    return 0


# ---- Running a block ----


def run(command: list[str], **options) -> subprocess.CompletedProcess:
    return subprocess.run(command, capture_output=True, text=True, timeout=RUN_TIMEOUT_SECONDS, **options)


def verdicts(output: str, checks: list[Check], ids: list[int], prints: list[str]) -> list[str]:
    """The faults found in a program's output: checks failed or never reached, lines not printed."""
    faults = []
    results: dict[int, list[str]] = {}
    printed = []
    for line in output.split("\n"):
        if line.startswith(CHECK_LINE + " "):
            id_text, _, verdict = line[len(CHECK_LINE) + 1 :].partition(" ")
            results.setdefault(int(id_text), []).append(verdict)
        else:
            printed.append(line.rstrip())
    for check, check_id in zip(checks, ids):
        seen = results.get(check_id)
        if not seen:
            faults.append(f"line {check.line}: `{check.text}` was never reached")
        for verdict in seen or []:
            if verdict != "ok":
                faults.append(f"line {check.line}: `{check.text}` does not hold: {verdict}")
    for line in prints:
        if line not in printed:
            faults.append(f"`{line}` was not printed")
    return faults


def standard_error(ran: subprocess.CompletedProcess) -> str:
    return f"\nstandard error:\n{ran.stderr}" if ran.stderr.strip() else ""


def check_block(block: Block, arguments: argparse.Namespace, work: pathlib.Path) -> tuple[str, int]:
    """Compiles and runs one block; returns ("ok" | "skipped", number of checks) or raises ExampleError."""
    unknown = block.markers - MARKERS
    if unknown:
        raise ExampleError(f"unknown marker {' '.join(sorted(unknown))} (known: {' '.join(sorted(MARKERS))})")
    if len(block.markers) > 1:
        raise ExampleError("a block is either a fragment or signatures, not both")
    work.mkdir(parents=True, exist_ok=True)
    if block.language == "python":
        return check_python(block, arguments, work)
    return check_c_family(block, arguments, work)


def compile_command(block: Block, arguments: argparse.Namespace) -> list[str]:
    include = str(pathlib.Path(arguments.source_dir) / "include")
    if block.language == "cpp":
        # The assertions make reading a refused call's result abort.
        flags = ["-std=c++23", "-D_GLIBCXX_ASSERTIONS"]
        return [arguments.cxx, *flags, *WARNINGS, *arguments.flag, "-I", include]
    return [arguments.cc, "-std=c11", *WARNINGS, *arguments.flag, "-I", include]


def compile_or_fail(command: list[str], source: str, path: pathlib.Path) -> None:
    path.write_text(source, encoding="utf-8")
    # Plain quotes in the compiler's messages, whatever the locale.
    built = run(command, env=dict(os.environ, LC_ALL="C"))
    if built.returncode != 0:
        numbered = "\n".join(f"{n:4} | {line}" for n, line in enumerate(source.split("\n"), 1))
        raise ExampleError(f"does not compile:\n{built.stderr}\ngenerated source ({path}):\n{numbered}")


def check_c_family(block: Block, arguments: argparse.Namespace, work: pathlib.Path) -> tuple[str, int]:
    suffix = ".cpp" if block.language == "cpp" else ".c"
    source_path = work / ("example" + suffix)
    command = compile_command(block, arguments)
    if "signatures" in block.markers:
        if block.language == "cpp":
            source, checks = cpp_signature_checks(block)
        else:
            header = read_header(pathlib.Path(arguments.source_dir) / "include" / "tavro.h")
            source, checks = c_signature_source(block, header)
        compile_or_fail([*command, "-fsyntax-only", str(source_path)], source, source_path)
        return "ok", len(checks)

    code, checks, prints = instrument_c(block)
    if "fragment" not in block.markers and not re.search(r"\bmain\s*\(", code):
        raise ExampleError(
            "is not a whole program (no main): put `fragment` after the language if it is statements, "
            "or `signatures` if it is declarations"
        )
    source = program_source(block, code, f"{block.document} (wrapper)")
    executable = work / "example"
    library = pathlib.Path(arguments.library).resolve()
    compile_or_fail(
        [*command, str(source_path), "-o", str(executable), str(library), f"-Wl,-rpath,{library.parent}"],
        source,
        source_path,
    )
    ran = run([str(executable)])
    faults = verdicts(ran.stdout, checks, list(range(len(checks))), prints)
    if ran.returncode != 0:
        faults.insert(0, f"exited with status {ran.returncode}")
    if faults:
        raise ExampleError("\n".join(faults) + standard_error(ran))
    return "ok", len(checks) + len(prints)


def check_python(block: Block, arguments: argparse.Namespace, work: pathlib.Path) -> tuple[str, int]:
    kind = next((marker for marker in ("signatures", "fragment") if marker in block.markers), "script")
    try:
        if kind == "signatures":
            checks = [Check(line, text) for line, text in python_signatures(block.code, block.line)]
            prints = []
        else:
            checks, prints, _ = python_checks(block.code, block.line)
    except SyntaxError as error:
        raise ExampleError(f"is not Python: {error}") from error
    if not arguments.python_library:
        return "skipped", 0
    script = work / "example.py"
    script.write_text(block.code, encoding="utf-8")
    environment = dict(os.environ)
    environment["TAVRO_LIBRARY"] = str(pathlib.Path(arguments.python_library).resolve())
    environment["PYTHONPATH"] = str(pathlib.Path(arguments.source_dir).resolve() / "bindings" / "python")
    ran = run(
        [sys.executable, __file__, "--run-python", str(script), "--origin", block.document,
         "--first-line", str(block.line), "--kind", kind],
        env=environment,
    )
    faults = verdicts(ran.stdout, checks, [check.line for check in checks], prints)
    if ran.returncode != 0:
        faults.insert(0, f"exited with status {ran.returncode}")
    if faults:
        raise ExampleError("\n".join(faults) + standard_error(ran))
    return "ok", len(checks) + len(prints)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("documents", nargs="*", help="Markdown files, relative to the source directory")
    parser.add_argument("--source-dir", default=".")
    parser.add_argument("--work-dir")
    parser.add_argument("--cc", default="cc")
    parser.add_argument("--cxx", default="c++")
    parser.add_argument("--library", help="the built libtavro.so")
    parser.add_argument("--flag", action="append", default=[], help="an extra compiler flag (sanitizers)")
    parser.add_argument("--python-library", help="the library for the Python examples; without it, skip them")
    parser.add_argument("--expect-failures", action="store_true", help="every block must fail as expected")
    parser.add_argument("--run-python", help=argparse.SUPPRESS)
    parser.add_argument("--origin", help=argparse.SUPPRESS)
    parser.add_argument("--first-line", type=int, help=argparse.SUPPRESS)
    parser.add_argument("--kind", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    if arguments.run_python:
        return run_python(arguments)
    if not arguments.work_dir or not arguments.library:
        parser.error("--work-dir and --library are required")

    source_dir = pathlib.Path(arguments.source_dir)
    failed = 0
    counted = {"ok": 0, "skipped": 0}
    checks = 0
    for document in arguments.documents:
        for block in read_blocks(source_dir, document):
            work = pathlib.Path(arguments.work_dir) / re.sub(r"[^\w.-]", "_", document) / f"{block.line}"
            try:
                outcome, found = check_block(block, arguments, work)
                fault = None
            except (ExampleError, subprocess.TimeoutExpired) as error:
                outcome, found, fault = "failed", 0, str(error)
            if arguments.expect_failures:
                if fault is None:
                    print(f"{block.name}: passed, but should have failed ({block.expect})")
                    failed += 1
                elif not block.expect or block.expect not in fault:
                    print(f"{block.name}: failed, but not with `{block.expect}`:\n{fault}\n")
                    failed += 1
                else:
                    print(f"{block.name}: failed as expected ({block.expect})")
                continue
            if fault is not None:
                print(f"{block.name}: FAILED {fault}\n")
                failed += 1
                continue
            counted[outcome] += 1
            checks += found
            print(f"{block.name}: {outcome}" + (f", {found} checked" if found else ""))
    if not arguments.expect_failures:
        passed, skipped = counted["ok"], counted["skipped"]
        print(f"{passed} examples passed, {skipped} skipped, {failed} failed; {checks} results checked")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
