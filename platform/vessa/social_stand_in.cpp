// "com.orbelin.vessa.facebook.FacebookFacade": sharing a link opens the social network's share page for
// it through the desktop's URL handler, as the SDK opens the share dialog on a phone.
#include <mutex>

#include "platform/android/java_class.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/net/url_encoding.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.facebook.FacebookFacade";

}  // namespace

void RegisterSocial(const VessaSdk::Options& options) {
  const std::string shareTemplate = options.shareUrlTemplate;
  JavaRuntime::Register(
      {.name = kClassName,
       .staticMethods = {
           {"Init", [](JavaArgs args) {
              RequireArgumentCount(kClassName, "Init", args, 2);
              RequireActivity(kClassName, "Init", args[0]);
              (void)RequireListener(kClassName, "Init", args[1]);  // the SDK calls none of its methods
              return JavaValue();
            }},
           {"ShareFacebookLink", [shareTemplate](JavaArgs args) {
              RequireArgumentCount(kClassName, "ShareFacebookLink", args, 1);
              const std::string& url = args[0].AsString();
              // Only web addresses are shared; the share page gets the address as one encoded value.
              if (!url.starts_with("https://") && !url.starts_with("http://"))
                throw JavaException("java.lang.IllegalArgumentException", "not a web address: " + url);
              std::string share = shareTemplate;
              const std::string encoded = PercentEncode(url);
              if (auto at = share.find("{0}"); at != std::string::npos) {
                share.replace(at, 3, encoded);
              } else {
                share += encoded;
              }
              if (!Application::OpenURL(share)) Log::Warning("FacebookFacade: the share page couldn't be opened");
              return JavaValue();
            }},
       }});
}

}  // namespace Platform::VessaClasses
