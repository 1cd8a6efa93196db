// The core of the game's command set: moving between scenes, events and scene values, temps and
// the factor, money and goods counts, the chat layer and page elements, message boxes, texts of
// the content store and numbers. This object is the holder of the commands and of the
// operations the rest of the command set (command_groups.h) shares; scene files, battles, the
// goods catalogue, the windows and the voices are reached through the services given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "content/goods_catalogue.h"
#include "common/program_folder.h"
#include "common/prompter.h"
#include "content/goods_catalogue.h"
#include "script/browser/browser.h"
#include "script/command_table.h"

namespace duvelin {

struct GameState;
struct TGameOptions;
class Interpreter;
class ScenePages;
class BattleRunner;
class EventStore;
class Clock;
class Random;
class Scheduler;
class GameHost;

struct CoreCommandServices {
  GameState& state;
  Interpreter& interpreter;
  Browser& browser;
  Prompter& prompter;
  TGameOptions& options;
  const ProgramFolder& folder;
  ScenePages& scenes;
  BattleRunner& battles;
  Clock& clock;
  Random& random;
  GameHost& host;
  Scheduler* scheduler = nullptr;                 // none: game_delay sleeps through its wait
  std::function<void()> loadGoodsCatalogue = {};  // run when a new game starts
  // The per-user place of save games (beside the program folder's "save"); empty: none.
  std::filesystem::path userSaveFolder = {};
};

// Element ids of the chat layer (page composition).
inline constexpr char kChatLayerId[] = "layer_chat1";
// The caption of the game's own message boxes (game_infobox): the program's name.
inline constexpr char kInfoBoxCaption[] = "Duvelin";
inline constexpr char kChatCellId[] = "cell_chat1";
inline constexpr int32_t kInlineBattleHeight = 268;

// The message of the event commands for numbers up to 1000 (UTF-8).
inline constexpr char kReservedEventMessage[] = "错误，事件编号1000及以下为系统保留，请使用1000以上。";
// game_include_str's text for a missing or empty file.
inline constexpr char kNoStringFound[] = "no string find";

class CoreCommands {
 public:
  explicit CoreCommands(CoreCommandServices services) : m_services(std::move(services)) {}

  void Register(CommandTable& table);

  // The operations behind the scene commands, for the rest of the command set and the notices.
  int32_t ShowScene(int32_t number);
  int32_t DirectScene(int32_t number);
  int32_t Page(int32_t offset);
  int32_t Reload();
  int32_t ReloadDirect();
  int32_t StartNewGame(int32_t showFirstScene);
  int32_t ReloadChatList();
  void HideChatLayer();
  // Shows the chat layer with `html` in its cell.
  void ShowChatLayer(std::string_view html);
  // A line for game_chat (GBK): the chat line shows nothing in this system; the host hears it.
  void Chat(std::string_view gbkText);
  // The level check: a rise of the player's level goes to the chat as "等级提升到：" + level.
  void CheckLevel();

  // The event store of the started game; writing before the first new game is an error.
  EventStore& StoreForWriting();
  int32_t CheckSceneEvent(int32_t number) const;
  int32_t CheckResEvent(int32_t number) const;
  // Numbers up to 1000 are the system's: the message is shown and true returned.
  bool RefuseReservedNumber(int32_t number);

  CoreCommandServices& Services() { return m_services; }
  // The goods catalogue, loaded when a battle's find must be named.
  GoodsCatalogue& Catalogue() { return m_catalogue; }

 private:
  // The scene numbers move on to `number` (the previous one kept when it changes), the weather
  // clears, and the scene's page is made: what showing a scene and redisplaying one share.
  std::string EnterScene(int32_t number);
  void RegisterScenes(CommandTable& table);
  void RegisterEvents(CommandTable& table);
  void RegisterTemps(CommandTable& table);
  void RegisterGoodsAndMoney(CommandTable& table);
  void RegisterPageAndMessages(CommandTable& table);
  void RegisterNumbers(CommandTable& table);

  CoreCommandServices m_services;
  GoodsCatalogue m_catalogue;
};

}  // namespace duvelin
