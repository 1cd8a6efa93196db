/*
 * Implements the state's rules. Goods counts are clamped to a byte, and the player's attribute row
 * is kept with its level worked out from experience. The row is also written and read in a save's
 * text form. Starting a player and reading a saved row both reset the level-check mark, so a
 * starting or loaded level is never announced as a rise.
 */
#include "script/game_state.h"

#include <algorithm>
#include <cmath>

namespace duvelin {

void GoodsCounts::Change(int32_t number, int32_t change) {
  // Byte 0 holds a save's check digit and is never changed here.
  if (number < 1 || number >= kSize) return;
  uint8_t& count = m_counts[static_cast<size_t>(number)];
  if (change == 0) {
    count = 0;
    return;
  }
  // The sum is taken in 64 bits so it cannot overflow before the clamp. For example, 250 + 10
  // gives 255, and 3 − 5 gives 0.
  const int64_t sum = int64_t{count} + change;
  count = static_cast<uint8_t>(std::clamp<int64_t>(sum, 0, 255));
}

void PartyTable::StartPlayer() {
  m_player = true;
  m_row.fill(0);
  m_row[kMoney] = kStartMoney;
  m_row[kSpirit] = kStartSpirit;
  m_row[kSpiritMaximum] = kStartSpirit;
  m_checkedLevel = Level();
}

int32_t PartyTable::Attribute(int32_t member, int32_t attribute) const {
  if (!m_player || member != 0 || attribute < 0 || attribute >= kAttributeCount) return 0;
  return m_row[static_cast<size_t>(attribute)];
}

void PartyTable::SetAttribute(int32_t member, int32_t attribute, int32_t value) {
  if (!m_player || member != 0 || attribute < 0 || attribute >= kAttributeCount) return;
  m_row[static_cast<size_t>(attribute)] = std::max(value, 0);
}

int32_t PartyTable::ExperienceForLevel(int32_t level) {
  if (level <= 1) return 0;
  // Capped at INT32_MAX. For example, level 10 gives 20·10·9 = 1800.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{20} * level * (level - 1), INT32_MAX));
}

int32_t PartyTable::LevelForExperience(int32_t experience) {
  if (experience <= 0) return 1;
  // 20·n·(n−1) ≤ experience: n from the square root, then settled by the exact rule.
  auto needs = [](int64_t n) { return 20 * n * (n - 1); };
  // Solving 20n(n−1) = e gives n = (1+√(1+e/5))/2, and the loops correct any floating-point error.
  // For e = 120, √25 = 5 gives n = 3, and needs(4) = 240 > 120 keeps it at 3.
  int64_t level = static_cast<int64_t>((1.0 + std::sqrt(1.0 + experience / 5.0)) / 2.0);
  while (level > 1 && needs(level) > experience) --level;
  while (needs(level + 1) <= experience) ++level;
  return static_cast<int32_t>(std::max<int64_t>(level, 1));
}

std::optional<int32_t> PartyTable::CheckLevel() {
  const int32_t level = Level();
  // A fall also lowers the mark, so climbing back up is reported again.
  if (level <= m_checkedLevel) {
    m_checkedLevel = level;
    return std::nullopt;
  }
  m_checkedLevel = level;
  return level;
}

std::vector<std::string> PartyTable::RowLines() const {
  std::vector<std::string> lines;
  if (!m_player) return lines;
  for (int32_t attribute = 0; attribute < kAttributeCount; ++attribute)
    if (m_row[static_cast<size_t>(attribute)] != 0)
      lines.push_back(std::to_string(attribute) + "=" + std::to_string(m_row[static_cast<size_t>(attribute)]));
  return lines;
}

Status PartyTable::ReadRowLines(const std::vector<std::string>& lines) {
  // Lines are parsed into a local row, so a bad line returns before the table changes.
  std::array<int32_t, kAttributeCount> row{};
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    int64_t attribute = -1, value = -1;
    // The attribute may have at most three digits and the value at most ten, so stoll cannot
    // overflow. Since only digits and the one '=' are accepted, negative values are refused.
    bool ok = equals != std::string::npos && equals > 0 && equals + 1 < line.size() && equals <= 3 &&
              line.size() - equals - 1 <= 10;
    for (size_t i = 0; ok && i < line.size(); ++i) ok = i == equals || (line[i] >= '0' && line[i] <= '9');
    if (ok) {
      attribute = std::stoll(line.substr(0, equals));
      value = std::stoll(line.substr(equals + 1));
    }
    if (!ok || attribute >= kAttributeCount || value > INT32_MAX) return Error{"行“" + line + "”不是“属性=数值”"};
    row[static_cast<size_t>(attribute)] = static_cast<int32_t>(value);
  }
  m_player = true;
  m_row = row;
  m_checkedLevel = Level();
  return Status::Ok();
}

bool PartyTable::CompanionSlotsFull() const {
  // Slot 0 is the player. The zero-initialised companion roles count as taken.
  return std::all_of(m_roles.begin() + 1, m_roles.end(), [](uint16_t role) { return role != kFreeSlot; });
}

void GameState::StartNewGame() {
  events = EventStore::NewGame();
  party.StartPlayer();
  UnsavedGame = true;
}

void GameState::EnterScene(int32_t attributes) {
  NoEscape = false;
  SceneAttributes = attributes;
  // TempsMark 2 spares the temps only once, since it is reset to 0 right after.
  if (!(attributes & SCENE_KEEPS_TEMPS) && TempsMark != 2) ClearTemps();
  TempsMark = 0;
}

void GameState::ClearTemps() {
  Factor = 0;
  temps.Clear();
}

}  // namespace duvelin
