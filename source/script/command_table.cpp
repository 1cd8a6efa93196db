/*
 * Adding a command turns its one-letter-per-parameter spelling into parameter kinds and stores it
 * under the lower-cased name; Find lowers the asked name the same way, so lookup ignores ASCII
 * letter case. CommandArguments then reads a call's values through that kind list, and Names and
 * DescribeParameters give the entries back in the form the command lists write.
 */
#include "script/command_table.h"

#include <algorithm>

namespace duvelin {

CommandArguments::CommandArguments(const std::vector<ParameterKind>& parameters, const std::vector<ScriptValue>& values) {
  // Both vectors get one slot per parameter, so an index past the values supplied still reads 0 or
  // the null text, and values beyond the parameter list are dropped.
  m_numbers.resize(parameters.size(), 0);
  m_texts.resize(parameters.size());
  for (size_t i = 0; i < parameters.size() && i < values.size(); ++i) {
    const ScriptValue& value = values[i];
    if (parameters[i] == ParameterKind::Integer) {
      m_numbers[i] = value.Number();
    } else if (value.IsText() || !value.IsZero()) {
      m_texts[i] = value.Text();
    }
  }
}

const std::optional<std::string>& CommandArguments::Text(size_t index) const {
  // A static null lets an index past the parameter list still return a reference.
  static const std::optional<std::string> kNull;
  return index < m_texts.size() ? m_texts[index] : kNull;
}

void CommandTable::Add(std::string_view name, std::string_view parameters, CommandFunction run) {
  CommandEntry entry;
  entry.name = std::string(name);
  entry.signature = std::string(parameters);
  // Only 't' means text; "atb", for example, gives Integer, Text, Integer.
  for (char kind : parameters) entry.parameters.push_back(kind == 't' ? ParameterKind::Text : ParameterKind::Integer);
  entry.run = std::move(run);
  // Two spellings that differ only in case share one key, so the later Add replaces the entry and
  // its spelling is the one Names reports.
  m_entries[AsciiLower(name)] = std::move(entry);
}

const CommandEntry* CommandTable::Find(std::string_view name) const {
  auto it = m_entries.find(AsciiLower(name));
  return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<std::string> CommandTable::Names() const {
  std::vector<std::string> names;
  names.reserve(m_entries.size());
  // The registered spelling is listed, not the lower-case key.
  for (const auto& [key, entry] : m_entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::string CommandTable::DescribeParameters(const CommandEntry& entry) {
  if (entry.signature.empty()) return "any";
  std::string text;
  for (char kind : entry.signature) {
    if (!text.empty()) text += ',';
    text += kind;
  }
  return text;
}

}  // namespace duvelin
