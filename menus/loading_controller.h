#pragma once
// The loading screen's controller: follows the scene flow's load progress on its bar, shows the version and
// build in development builds and the "Loading ..." message, then asks the scene flow for the scene the
// change was going to, which then loads directly behind this screen.
#include "platform/core/component.h"
#include "platform/core/event.h"

#include <string>

namespace Platform {
class RichLabel;
class Slider;
}  // namespace Platform

namespace Kovo {

class LoadingController : public Platform::Component {
 public:
  static constexpr const char* kBuildNumberSetting = "buildNumber";
  // The progress bar, 0..1.
  Platform::Slider* slider = nullptr;

  virtual void SetMessageText(const std::string& text) = 0;
  virtual void SetVersionNumberText(const std::string& text) = 0;
  virtual void SetVersionNumberState(bool active) = 0;
  virtual void SetBuildNumberText(const std::string& text) = 0;
  virtual void SetBuildNumberState(bool active) = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Platform::Subscription _progress;
};

// This edition's loading screen: rich text labels; the message takes the language's font.
class LoadingControllerKovo2 : public LoadingController {
 public:
  Platform::RichLabel* m_MessageText = nullptr;
  Platform::RichLabel* m_VersionNumberText = nullptr;
  Platform::RichLabel* m_BuildNumberText = nullptr;

  void SetMessageText(const std::string& text) override;
  void SetVersionNumberText(const std::string& text) override;
  void SetVersionNumberState(bool active) override;
  void SetBuildNumberText(const std::string& text) override;
  void SetBuildNumberState(bool active) override;
};

}  // namespace Kovo
