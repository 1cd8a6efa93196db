/*
 * Indexes every if, else and end of a script text in one pass, each with its nesting level. Find
 * can then locate a block's matching else and end by binary search instead of rescanning. m_endsAt
 * and m_elsesAt map a level to the indices of its end and else tokens, in text order.
 */
#include "script/if_block_index.h"

#include <algorithm>

namespace duvelin {
namespace {

// Letters, digits, "_", "\" and the double quote make words.
bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '\\' ||
         c == '"';
}

// The word must be followed by a non-word character, so a keyword at the very end of the text
// never matches.
bool FollowedByDelimiter(std::string_view text, size_t at, std::string_view word) {
  return text.substr(at, word.size()) == word && at + word.size() < text.size() &&
         !IsWordCharacter(text[at + word.size()]);
}

constexpr size_t npos = std::string_view::npos;

}  // namespace

bool IfBlockIndex::IfAt(std::string_view text, size_t at) { return FollowedByDelimiter(text, at, "if"); }

IfBlockIndex::IfBlockIndex(std::string_view text) {
  int level = 0;
  for (size_t j = 0; j < text.size(); ++j) {
    if (text[j] == 'i' && IfAt(text, j)) {
      m_tokens.push_back({j, Kind::If, level++});
    } else if (text[j] == 'e' && j > 0 && text.substr(j, 3) == "end" && !IsWordCharacter(text[j - 1])) {
      m_endsAt[level - 1].push_back(m_tokens.size());
      m_tokens.push_back({j, Kind::End, level--});
    } else if (text[j] == 'e' && FollowedByDelimiter(text, j, "else")) {
      m_elsesAt[level].push_back(m_tokens.size());
      m_tokens.push_back({j, Kind::Else, level});
    }
  }
}

IfBlockIndex::Match IfBlockIndex::Find(size_t from, size_t limit) const {
  Match match{npos, npos};
  const auto first = std::lower_bound(m_tokens.begin(), m_tokens.end(), from,
                                      [](const Token& token, size_t position) { return token.position < position; });
  const size_t start = static_cast<size_t>(first - m_tokens.begin());
  // The body's level is taken from the first token at or after from, or 0 if no token is left.
  const int level = first == m_tokens.end() ? 0 : first->level;
  // The "end" that brings the count one below where the body starts, and the first "else" of
  // the body's own level before it.
  size_t endToken = m_tokens.size();
  if (auto ends = m_endsAt.find(level - 1); ends != m_endsAt.end()) {
    const auto it = std::lower_bound(ends->second.begin(), ends->second.end(), start);
    // An end counts only if all three of its letters lie within limit. The else must come before
    // that end and lie within limit too.
    if (it != ends->second.end() && m_tokens[*it].position + 3 <= limit) {
      endToken = *it;
      match.endPosition = m_tokens[*it].position;
    }
  }
  if (auto elses = m_elsesAt.find(level); elses != m_elsesAt.end()) {
    const auto it = std::lower_bound(elses->second.begin(), elses->second.end(), start);
    if (it != elses->second.end() && *it < endToken && m_tokens[*it].position + 4 <= limit)
      match.elsePosition = m_tokens[*it].position;
  }
  return match;
}

}  // namespace duvelin
