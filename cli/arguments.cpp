#include "arguments.hpp"

#include <bitset>

#include "output.hpp"
#include "values.hpp"

namespace tavro::cli {

namespace {

std::string quote(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

// The field an option names, or the field count when none does.
std::size_t field_of(const Entry& entry, std::string_view option) {
  for (std::size_t i = 0; i < entry.fields.size(); ++i) {
    const InputField& field = entry.fields[i];
    if (command_name(field.key) == option || (!field.alias.empty() && field.alias == option)) {
      return i;
    }
  }
  return entry.fields.size();
}

}  // namespace

std::expected<EntryCommand, std::string> parse_entry_arguments(const Entry& entry,
                                                               std::span<const std::string_view> args) {
  EntryCommand command;
  bool json_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      command.help = true;
      return command;
    }
  }
  for (const std::string_view arg : args) {
    for (const InputField& field : entry.fields) {
      if (!field.list.empty() && arg.starts_with("--list-") && arg.substr(7) == field.list) {
        if (args.size() != 1) {
          return std::unexpected(std::string(arg) + " takes no other option");
        }
        command.list = &field;
        return command;
      }
    }
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("--") || arg == "--") {
      return std::unexpected(std::string("unexpected argument ") + quote(arg));
    }
    std::string_view name = arg.substr(2);
    std::string_view value;
    bool has_value = false;
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
      has_value = true;
    }
    if (name == "json") {
      if (has_value) {
        return std::unexpected("--json takes no value");
      }
      if (json_given) {
        return std::unexpected("--json is given twice");
      }
      json_given = command.json = true;
      continue;
    }
    std::size_t index = field_of(entry, name);
    // --no-<flag> says no, for a flag whose default is yes (the retirement
    // allowance's declaration): the option alone can only say yes.
    bool negated = false;
    if (index == entry.fields.size() && name.starts_with("no-")) {
      const std::size_t flag = field_of(entry, name.substr(3));
      if (flag != entry.fields.size() && entry.fields[flag].type == FieldType::Flag) {
        index = flag;
        negated = true;
      }
    }
    if (index == entry.fields.size()) {
      return std::unexpected(std::string("unknown option ") + quote(std::string("--") + std::string(name)));
    }
    const InputField& field = entry.fields[index];
    const std::string option = std::string("--") + std::string(name);
    if (command.request.given(index) && field.type != FieldType::Records) {
      return std::unexpected(option + " is given twice");
    }
    if (field.type == FieldType::Flag) {
      if (has_value) {
        return std::unexpected(option + " takes no value");
      }
      command.request.set(index, negated ? 0 : 1);
      continue;
    }
    if (!has_value) {
      if (i + 1 == args.size()) {
        return std::unexpected(option + " needs a value: " + expectation(field));
      }
      value = args[++i];
    }
    if (field.type == FieldType::Records) {
      if (const auto record = parse_record(field, index, value, command.request); !record) {
        return std::unexpected(option + ": " + record.error() + ", found " + quote(value));
      }
    } else if (field.type == FieldType::YenList) {
      if (const auto list = parse_list(field, index, value, command.request); !list) {
        return std::unexpected(option + ": " + list.error() + ", found " + quote(value));
      }
    } else if (field.type == FieldType::Rate) {
      if (const auto rate = parse_rate(index, value, command.request); !rate) {
        return std::unexpected(option + ": " + rate.error() + ", found " + quote(value));
      }
    } else if (field.type == FieldType::Date) {
      const auto date = parse_date(value);
      if (!date) {
        return std::unexpected(option + ": " + date.error() + ", found " + quote(value));
      }
      command.request.set_date(index, *date);
    } else {
      const auto number = parse_code(field, value);
      if (!number) {
        return std::unexpected(option + ": " + number.error() + ", found " + quote(value));
      }
      command.request.set(index, *number);
    }
  }
  if (const auto completed = complete(entry, command.request, Naming::Option); !completed) {
    return std::unexpected(completed.error());
  }
  return command;
}

}  // namespace tavro::cli
