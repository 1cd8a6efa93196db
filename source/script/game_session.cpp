#include "script/game_session.h"

namespace duvelin {
namespace {

// The placeholder is made only when no scene pages were given, so Placeholder() stays null
// otherwise.
ScenePages& ScenesOf(const GameSessionServices& services, std::unique_ptr<PlaceholderScenePages>& placeholder,
                     GameState& state) {
  if (services.scenes) return *services.scenes;
  placeholder = std::make_unique<PlaceholderScenePages>(state);
  return *placeholder;
}

}  // namespace

// m_placeholder is declared before m_core, so it already exists when ScenesOf assigns it inside
// m_core's initializer.
GameSession::GameSession(const GameSessionServices& services)
    : m_interpreter(&m_commands, m_state, services.options, services.prompter),
      m_core(CoreCommandServices{m_state, m_interpreter, services.browser, services.prompter, services.options,
                                 services.folder, ScenesOf(services, m_placeholder, m_state),
                                 services.battles ? *services.battles : m_unfoughtBattles,
                                 services.clock ? *services.clock : m_systemClock,
                                 services.random ? *services.random : m_seededRandom,
                                 services.host ? *services.host : m_plainHost, services.scheduler,
                                 services.loadGoodsCatalogue, services.userSaveFolder}),
      m_handler(m_interpreter, m_state, services.browser, services.scheduler) {
  // Registration runs only once m_core is fully constructed.
  m_core.Register(m_commands);
}

}  // namespace duvelin
