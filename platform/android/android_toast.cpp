/*
 * Creates toasts for callers on the Java bridge and hands their display to the main loop.
 * RegisterToastClass puts makeText in the JavaRuntime registry, so it must run before a JavaClass
 * opens the name. makeText builds a Toast, whose show queues the text and its seconds for
 * ToastOverlay.
 */
#include "platform/android/android_toast.h"

#include "platform/android/java_class.h"
#include "platform/android/java_util.h"
#include "platform/android/main_loop_queue.h"
#include "platform/ui/toast_overlay.h"

namespace Platform {
namespace {

constexpr const char* kClassName = "android.widget.Toast";

class Toast final : public JavaObject {
 public:
  Toast(std::string text, std::int32_t duration) : JavaObject(kClassName), _text(std::move(text)), _duration(duration) {}

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) override {
    // The queued task holds copies of the text and seconds, not the toast itself, so the toast may
    // be released before the main loop runs it.
    if (method == "show") {
      RequireArgumentCount(kClassName, method, args, 0);
      // The overlay belongs to the main loop; each toast carries its own text there.
      MainLoopQueue::Post([text = _text, seconds = ToastSeconds(_duration)] { ToastOverlay::Show(text, seconds); });
      return {};
    }
    if (method == "getDuration") {
      RequireArgumentCount(kClassName, method, args, 0);
      return JavaValue(_duration);
    }
    NoSuchMethod(method);
  }

 private:
  std::string _text;
  std::int32_t _duration;
};

}  // namespace

// A duration other than LENGTH_LONG counts as short: 1 gives 3.5 seconds, while 0 and 7 both give
// 2.
double ToastSeconds(std::int32_t duration) { return duration == kToastLengthLong ? 3.5 : 2.0; }

void RegisterToastClass() {
  JavaRuntime::Register(
      {.name = kClassName,
       .staticMethods = {{"makeText",
                          [](JavaArgs args) {
                            RequireArgumentCount(kClassName, "makeText", args, 3);
                            // AsObject gives nullptr for null, which is refused here; a string or
                            // number raises ClassCastException instead.
                            if (!args[0].AsObject())
                              throw JavaException("java.lang.NullPointerException", "makeText without a context");
                            return JavaValue(std::static_pointer_cast<JavaObject>(
                                std::make_shared<Toast>(CharSequenceText(args[1]), args[2].AsInt())));
                          }}},
       .staticFields = {{"LENGTH_SHORT", [] { return JavaValue(kToastLengthShort); }},
                        {"LENGTH_LONG", [] { return JavaValue(kToastLengthLong); }}}});
}

}  // namespace Platform
