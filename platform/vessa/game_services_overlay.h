#pragma once
// The game services' own screens on the desktop, drawn above every scene as the services' pop-ups are
// on a phone: a banner when an achievement is unlocked (a few seconds, then it fades), and the
// achievements and leaderboards views, which stay until their Close button or the back key closes
// them and take every tap meant for the screen below meanwhile. Main thread only; the overlay lives in
// the persistent scene of the current world and is made on first use.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Platform {

class Button;
class CanvasGroup;
class GameObject;
class Label;
class RectTransform;

class GameServicesOverlay : public Component {
 public:
  static constexpr int kSortingOrder = 30010;
  static constexpr const char* kObjectName = "GameServicesOverlay";
  static constexpr double kBannerSeconds = 3.5;

  // One line of a view: what it names, a line below it, and its state on the right.
  struct Row {
    std::string name;
    std::string detail;
    std::string state;
    bool done = false;  // unlocked: drawn bright
  };
  struct View {
    std::string title;
    std::vector<Row> rows;
    std::string closeText;
  };

  // Queues a banner ("Achievement unlocked" over the achievement's name); it shows at the next update.
  static void ShowBanner(std::string title, std::string name);
  // Opens a view, replacing one that is open.
  static void ShowView(View view);
  static GameServicesOverlay* Instance();

  bool BannerShowing() const { return _bannerShowing; }
  const std::string& BannerName() const { return _bannerName; }
  bool ViewOpen() const { return _viewRoot != nullptr; }
  // The open view's object (for layout checks); nullptr when none is open.
  GameObject* ViewObject() const { return _viewRoot; }
  GameObject& BannerObject() const;
  // Closes the open view (what its Close button does).
  void CloseView();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Banner {
    std::string title;
    std::string name;
  };
  static GameServicesOverlay& Ensure();
  void BeginBanner(Banner banner);
  void BuildView(const View& view);

  std::deque<Banner> _banners;
  std::deque<View> _pendingViews;
  bool _bannerShowing = false;
  std::string _bannerName;
  double _bannerElapsed = 0;
  RectTransform* _bannerBox = nullptr;
  CanvasGroup* _bannerGroup = nullptr;
  Label* _bannerTitle = nullptr;
  Label* _bannerText = nullptr;
  GameObject* _viewRoot = nullptr;
  bool _viewJustOpened = false;
};

}  // namespace Platform
