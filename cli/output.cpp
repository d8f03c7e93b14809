#include "output.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tavro::cli {

namespace {

// Decodes the UTF-8 sequence at `text[i]`: its code point and length, or
// length 0 when the bytes there are not UTF-8.
struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;
};

Decoded decode(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) {
    return {lead, 1};
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u, min = 0x10000;
  } else {
    return {};
  }
  if (text.size() - i < length) {
    return {};
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0u) != 0x80u) {
      return {};
    }
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {};
  }
  return {value, length};
}

bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string decimal(std::uint64_t value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A rate for people: an exact percentage where one exists within four
// decimals (10.21%), else the fraction as the law data writes it.
std::string rate_text(std::uint64_t numerator, std::uint64_t denominator) {
  if (denominator == 0) {
    return decimal(numerator) + "/0";
  }
  std::uint64_t scaled = 0;  // percent with four decimals, when it fits
  if (!__builtin_mul_overflow(numerator, std::uint64_t{1'000'000}, &scaled) && scaled % denominator == 0) {
    const std::uint64_t units = scaled / denominator;  // units of 0.0001 %
    std::string text = decimal(units / 10'000u);
    if (const std::uint64_t fraction = units % 10'000u; fraction != 0) {
      std::string digits = decimal(fraction + 10'000u).substr(1);
      while (digits.back() == '0') {
        digits.pop_back();
      }
      text += std::string(".") + digits;
    }
    return text + "%";
  }
  return decimal(numerator) + "/" + decimal(denominator);
}

// An amount of four digits or more inside a label, right before 円 or 万円,
// grouped by thousands as everywhere else: 1000000円以下の部分 ->
// 1,000,000円以下の部分. Other digits (years, codes) stay as written.
std::string grouped_amounts(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] < '0' || text[i] > '9') {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      ++end;
    }
    const std::string_view digits = text.substr(i, end - i);
    const std::string_view rest = text.substr(end);
    const bool after_separator = i > 0 && (text[i - 1] == ',' || text[i - 1] == '.');
    if (digits.size() >= 4 && !after_separator && (rest.starts_with("円") || rest.starts_with("万円"))) {
      for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k != 0 && (digits.size() - k) % 3 == 0) {
          out += ',';
        }
        out += digits[k];
      }
    } else {
      out += digits;
    }
    i = end;
  }
  return out;
}

std::string item_text(const Item& item) {
  switch (item.show) {
    case Show::Yen:
      return grouped(item.value) + "円";
    case Show::Number:
      return decimal(item.value);
    case Show::Flag:
      return item.value != 0 ? "はい" : "いいえ";
    case Show::Rate:
      return rate_text(item.value, item.denominator);
    case Show::Text:
      if (item.text.empty()) {
        return "—";
      }
      return grouped_amounts(item.shown.empty() ? std::string_view(item.text) : item.shown);
    case Show::Heading:
      return {};
  }
  return {};
}

bool is_numeric(const Item& item) {
  return item.show == Show::Yen || item.show == Show::Number || item.show == Show::Rate;
}

void pad(std::string& out, std::size_t columns) { out.append(columns, ' '); }

void append_json_item(std::string& out, const Item& item) {
  append_json_string(out, item.key);
  out += ": ";
  if (item.show == Show::Text) {
    append_json_string(out, item.text);
  } else {
    append_json_number(out, item.value);
  }
}

void append_table(std::string& out, const Table& table) {
  // The columns of the first row: the tables of a record have rows of one shape.
  if (table.rows.empty()) {
    return;
  }
  std::vector<const Item*> header;
  for (const Element& element : table.rows.front().elements) {
    if (const auto* item = std::get_if<Item>(&element); item != nullptr && !item->label.empty()) {
      header.push_back(item);
    }
  }
  std::vector<std::vector<std::string>> cells;
  std::vector<std::size_t> widths(header.size());
  for (std::size_t c = 0; c < header.size(); ++c) {
    widths[c] = display_width(header[c]->label);
  }
  for (const Record& row : table.rows) {
    std::vector<std::string> line;
    for (const Element& element : row.elements) {
      if (const auto* item = std::get_if<Item>(&element); item != nullptr && !item->label.empty()) {
        line.push_back(item_text(*item));
      }
    }
    line.resize(header.size());
    for (std::size_t c = 0; c < header.size(); ++c) {
      widths[c] = std::max(widths[c], display_width(line[c]));
    }
    cells.push_back(std::move(line));
  }
  const auto put_line = [&](const std::vector<std::string_view>& line) {
    out += "  ";
    for (std::size_t c = 0; c < line.size(); ++c) {
      const std::size_t gap = widths[c] - display_width(line[c]);
      const bool last = c + 1 == line.size();
      if (is_numeric(*header[c])) {
        pad(out, gap);
        out += line[c];
      } else {
        out += line[c];
        if (!last) {
          pad(out, gap);
        }
      }
      if (!last) {
        out += "  ";
      }
    }
    out += '\n';
  };
  out += table.label;
  out += '\n';
  std::vector<std::string_view> labels;
  for (const Item* item : header) {
    labels.push_back(item->label);
  }
  put_line(labels);
  for (const auto& line : cells) {
    put_line(std::vector<std::string_view>(line.begin(), line.end()));
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const Decoded d = decode(text, i);
      if (d.length == 0) {
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, d.length));
        i += d.length;
      }
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xFu];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
}

void append_json_number(std::string& out, std::uint64_t value) {
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void append_json_members(std::string& out, const Record& record) {
  bool first = true;
  const auto separate = [&] {
    if (!first) {
      out += ", ";
    }
    first = false;
  };
  for (const Element& element : record.elements) {
    if (const auto* item = std::get_if<Item>(&element)) {
      if (!item->key.empty()) {
        separate();
        append_json_item(out, *item);
      }
      continue;
    }
    const auto& table = std::get<Table>(element);
    separate();
    append_json_string(out, table.key);
    if (table.object) {
      out += ": {";
      if (!table.rows.empty()) {
        append_json_members(out, table.rows.front());
      }
      out += '}';
      continue;
    }
    out += ": [";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      out += r == 0 ? "{" : ", {";
      append_json_members(out, table.rows[r]);
      out += '}';
    }
    out += ']';
  }
}

std::string json_line(const Record& record) {
  std::string out = "{";
  append_json_members(out, record);
  out += "}\n";
  return out;
}

std::string human_text(const Entry& entry, std::string_view when, const Record& record) {
  std::string out;
  out += entry.title;
  out += "（";
  out += when;
  out += "）\n";
  // The record's single fields first, in one aligned block: labels on the
  // left, numbers right-aligned in one column, texts starting where it starts.
  std::vector<std::pair<const Item*, std::string>> lines;
  std::size_t label_width = 0;
  std::size_t number_width = 0;
  // A heading stands on a line of its own, and the lines under it are
  // indented once more.
  bool headed = false;
  for (const Element& element : record.elements) {
    if (const auto* item = std::get_if<Item>(&element); item != nullptr && item->show == Show::Heading) {
      headed = true;
      lines.emplace_back(item, std::string());
    } else if (item != nullptr && !item->label.empty()) {
      std::string text = item_text(*item);
      label_width = std::max(label_width, display_width(item->label));
      if (is_numeric(*item)) {
        number_width = std::max(number_width, display_width(text));
      }
      lines.emplace_back(item, std::move(text));
    }
  }
  for (const auto& [item, text] : lines) {
    if (item->show == Show::Heading) {
      out += item->label;
      out += '\n';
      continue;
    }
    out += headed ? "    " : "  ";
    out += item->label;
    pad(out, label_width - display_width(item->label) + 2);
    if (is_numeric(*item)) {
      pad(out, number_width - display_width(text));
    }
    out += text;
    out += '\n';
  }
  for (const Element& element : record.elements) {
    if (const auto* table = std::get_if<Table>(&element);
        table != nullptr && !table->rows.empty() && !(table->object && table->label.empty())) {
      out += '\n';
      append_table(out, *table);
    }
  }
  return out;
}

std::string grouped(std::uint64_t value) {
  const std::string digits = decimal(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) {
      out += ',';
    }
    out += digits[i];
  }
  return out;
}

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const Decoded d = decode(text, i);
    if (d.length == 0) {
      ++width;
      ++i;
      continue;
    }
    width += is_wide(d.code_point) ? 2u : 1u;
    i += d.length;
  }
  return width;
}

}  // namespace tavro::cli
