// The facades' single instances, in a program of its own so that the first read of each happens here:
// reading Instance twice gives one object, and the game-services facade initialises the SDK exactly once,
// at its first read, handing it a listener.
#include <gtest/gtest.h>

#include "platform/android/android_activity.h"
#include "services/ads_facade.h"
#include "services/facebook_facade.h"
#include "services/firebase_facade.h"
#include "services/gps_facade.h"
#include "services/remote_config_facade.h"
#include "tests/services/recording_sdk.h"

namespace VessaCore {
namespace {

TEST(FacadeInstanceTest, OneObjectEachAndTheGameServicesInitOnceAtTheFirstRead) {
  Platform::AndroidActivity::Start({.deviceDirectory = std::string(KOVO_BINARY_DIR) + "/test-data/services/instance-device"});
  KovoTest::RecordingSdkClass gps(GPSFacade::kClassName, {"Init", "SignIn"});
  EXPECT_TRUE(gps.Calls().empty());

  GPSFacade& first = GPSFacade::Instance();
  ASSERT_EQ(gps.Calls(), std::vector<std::string>{"Init(android.app.Activity, com.orbelin.vessa.gps.GPSFacadeListener)"});
  const auto args = gps.LastArguments();
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0].AsObject(), Platform::AndroidActivity::Current());
  ASSERT_NE(args[1].AsObject(), nullptr);
  EXPECT_EQ(args[1].AsObject(), first.events);

  GPSFacade& second = GPSFacade::Instance();
  second.SignIn();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(gps.Calls().size(), 2u);
  EXPECT_EQ(gps.Calls().back(), "SignIn()");

  // The other facades make no call of their own when made.
  KovoTest::RecordingSdkClass ads(AdsFacade::kClassName, {"Init"});
  EXPECT_EQ(&AdsFacade::Instance(), &AdsFacade::Instance());
  EXPECT_EQ(&FirebaseFacade::Instance(), &FirebaseFacade::Instance());
  EXPECT_EQ(&RemoteConfigFacade::Instance(), &RemoteConfigFacade::Instance());
  EXPECT_EQ(&FacebookFacade::Instance(), &FacebookFacade::Instance());
  EXPECT_TRUE(ads.Calls().empty());
  Platform::AndroidActivity::Stop();
}

}  // namespace
}  // namespace VessaCore
