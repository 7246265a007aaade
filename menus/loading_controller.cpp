/*
 * Shows the loading screen and sends the scene flow on to the scene named in SessionData. Awake
 * subscribes to the load progress, and Start fills the labels before it asks for the change, so
 * the screen is complete when the next load begins. The base class decides what is shown and when;
 * the derived class only writes to its labels, each of which may be absent.
 */
#include "menus/loading_controller.h"

#include "data/session_data.h"
#include "localization/game_texts.h"
#include "localization/localization_manager.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/text_case.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "scene_flow/custom_scene_manager.h"

namespace Kovo {
namespace {

// Switches the label's whole object, not just its text.
void ShowLabel(Platform::RichLabel* label, bool active) {
  if (label) label->gameObject().SetActive(active);
}

void WriteLabel(Platform::RichLabel* label, const std::string& text) {
  if (label) label->SetText(text);
}

}  // namespace

void LoadingController::Awake() {
  if (CustomSceneManager* flow = CustomSceneManager::Instance()) {
    // The handler captures this, so the subscription is kept in _progress and reset in OnDestroy;
    // otherwise progress could reach a destroyed controller.
    _progress = flow->OnProgressChange.Subscribe([this](float progress) {
      if (slider) slider->SetValue(progress);
    });
  }
}

void LoadingController::OnDestroy() { _progress.Reset(); }

void LoadingController::Start() {
  const bool development = Platform::Application::IsDevelopmentBuild();
  // The build number is a build setting a packaging step may write; without it there is nothing to show.
  const std::string build = Platform::BuildSettings::GetString(kBuildNumberSetting);
  if (development) {
    SetVersionNumberText("Version " + Platform::Application::Version());
    SetBuildNumberText("Build " + build);
  }
  // Set in both kinds of build, so labels left visible in the scene are hidden in a release build.
  // A development build without a build number shows the version alone.
  SetVersionNumberState(development);
  SetBuildNumberState(development && !build.empty());
  SetMessageText(GameTexts::Get(GameTexts::kLoading) + " ...");
  SessionData* session = SessionData::Instance();
  CustomSceneManager* flow = CustomSceneManager::Instance();
  // Without a session, a scene flow or a target name the screen stays up, with the error in the
  // log.
  if (!session || !flow || session->SceneToLoad.empty()) {
    Platform::Log::Error("The loading screen has no scene to go on to");
    return;
  }
  // Asked for itself (a run that opens the loading screen alone): going on would load it again and again.
  if (EqualsIgnoringCase(session->SceneToLoad, CustomSceneManager::kLoadingScene)) return;
  (void)flow->ChangeScene(session->SceneToLoad);
}

void LoadingControllerKovo2::SetMessageText(const std::string& text) {
  if (!m_MessageText) return;
  // The font is changed before the text is written, so the message is set once, in the language's
  // font.
  if (const LocalizationManager* manager = LocalizationManager::Instance()) manager->SetFont(*m_MessageText);
  m_MessageText->SetText(text);
}

void LoadingControllerKovo2::SetVersionNumberText(const std::string& text) { WriteLabel(m_VersionNumberText, text); }
void LoadingControllerKovo2::SetVersionNumberState(bool active) { ShowLabel(m_VersionNumberText, active); }
void LoadingControllerKovo2::SetBuildNumberText(const std::string& text) { WriteLabel(m_BuildNumberText, text); }
void LoadingControllerKovo2::SetBuildNumberState(bool active) { ShowLabel(m_BuildNumberText, active); }

}  // namespace Kovo
