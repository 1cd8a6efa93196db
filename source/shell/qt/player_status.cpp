/*
 * Shows the game's chat lines, a bag menu and the player's figures in the status bar. A
 * half-second timer rereads the game session's party table and hides the bag when there is no
 * player. The bag menu is rebuilt from the goods counts and the catalogue each time it opens. Chat
 * lines clear eight seconds after the last one, through a single-shot timer, and lines that arrive
 * together are joined.
 */
#include "shell/qt/player_status.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "common/qt/qt_text.h"
#include "content/goods_catalogue.h"
#include "script/core_commands.h"
#include "script/game_session.h"
#include "script/game_state.h"

namespace duvelin {
namespace {

constexpr int kChatShownMs = 8000;
constexpr int kRefreshMs = 500;

}  // namespace

PlayerStatus::PlayerStatus(GameSession& game, QWidget* parent) : QWidget(parent), m_game(game) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  m_chat = new QLabel(this);
  m_chat->setObjectName(QStringLiteral("ChatLine"));
  m_chat->setStyleSheet(QStringLiteral("color:#8a4b0f;font-weight:bold;padding:0 6px;"));
  m_bag = new QToolButton(this);
  m_bag->setObjectName(QStringLiteral("BagButton"));
  m_bag->setText(QStringLiteral("行囊"));
  m_bag->setToolTip(QStringLiteral("随身携带的物品"));
  m_bag->setAutoRaise(true);
  // InstantPopup opens the menu on any click of the button.
  m_bag->setPopupMode(QToolButton::InstantPopup);
  m_bagMenu = new QMenu(m_bag);
  m_bag->setMenu(m_bagMenu);
  connect(m_bagMenu, &QMenu::aboutToShow, this, &PlayerStatus::FillBagMenu);
  m_player = new QLabel(this);
  m_player->setObjectName(QStringLiteral("PlayerPanel"));
  m_player->setStyleSheet(QStringLiteral("color:#3a4f7a;padding:0 6px;"));
  layout->addWidget(m_chat);
  layout->addWidget(m_bag);
  layout->addWidget(m_player);
  m_chatTimer = new QTimer(this);
  m_chatTimer->setSingleShot(true);
  connect(m_chatTimer, &QTimer::timeout, m_chat, &QLabel::clear);
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &PlayerStatus::Refresh);
  timer->start(kRefreshMs);
  // Fills the panel now, before the timer's first tick half a second later.
  Refresh();
}

// Each line restarts the timer at 8000 ms, so more than 7000 ms left means the last line came
// within a second. A line at 0 ms and another at 400 ms (7600 left) are joined with an ideographic
// space; a line at 1500 ms (6500 left) replaces the text.
void PlayerStatus::ShowChat(const QString& line) {
  // Lines said within the same moment (a task's money, experience and level) stay together.
  const QString shown = m_chatTimer->isActive() && m_chatTimer->remainingTime() > kChatShownMs - 1000 &&
                                !m_chat->text().isEmpty()
                            ? m_chat->text() + QStringLiteral("　") + line
                            : line;
  m_chat->setText(shown);
  m_chatTimer->start(kChatShownMs);
}

void PlayerStatus::Refresh() {
  const PartyTable& party = m_game.State().party;
  QString text;
  if (party.HasPlayer()) {
    text = QStringLiteral("金钱 %1　经验 %2　等级 %3　灵力 %4/%5")
               .arg(party.Money())
               .arg(party.Attribute(0, PartyTable::kExperience))
               .arg(party.Level())
               .arg(party.Attribute(0, PartyTable::kSpirit))
               .arg(party.Attribute(0, PartyTable::kSpiritMaximum));
    const int32_t pills = party.Attribute(0, PartyTable::kSpeedUpPills);
    if (pills > 0) text += QStringLiteral("　加速丸 %1").arg(pills);
  }
  // Skipping an unchanged text avoids resetting the label twice a second.
  if (m_player->text() != text) m_player->setText(text);
  m_bag->setVisible(party.HasPlayer());
}

QStringList PlayerStatus::BagLines() const {
  QStringList lines;
  const GoodsCatalogue& catalogue = m_game.Core().Catalogue();
  const GoodsCounts& goods = m_game.State().goods;
  // Number 0 is never listed and zero counts are skipped. A number with no catalogue text gets a
  // generic line with its number and count.
  for (int32_t number = 1; number < GoodsCounts::kSize; ++number) {
    const int32_t count = goods.Count(number);
    if (count == 0) continue;
    const std::string text = catalogue.Text(number);
    lines << (text.empty() ? QStringLiteral("物品%1，数量：%2").arg(number).arg(count)
                           : FromGbk(GoodsListLine(text, count)));
  }
  if (lines.isEmpty()) lines << QStringLiteral("行囊里什么也没有。");
  return lines;
}

void PlayerStatus::FillBagMenu() {
  m_bagMenu->clear();
  // Disabled actions make the menu a plain list. Filling it on aboutToShow keeps it in step with
  // the goods at that moment.
  for (const QString& line : BagLines()) m_bagMenu->addAction(line)->setEnabled(false);
}

}  // namespace duvelin
