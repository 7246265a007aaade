/*
 * Dispatches calls and field reads by name for the bridge's objects. The public Call and Get
 * forward to the virtual Invoke and Field, which subclasses override; JavaTableObject answers from
 * its maps and JavaProxy passes calls on to OnInvoke. Names that find no match end in NoSuchMethod
 * or NoSuchField, which throw.
 */
#include "platform/android/files/java_object.h"

namespace Platform {
namespace {

// Objects may be made on several threads. Relaxed order is enough because the counter only has to
// give distinct numbers and guards no other data.
std::atomic<std::uint64_t> nextObjectId{1};

class Runnable final : public JavaProxy {
 public:
  explicit Runnable(std::function<void()> run) : JavaProxy("java.lang.Runnable"), _run(std::move(run)) {}

 protected:
  JavaValue OnInvoke(std::string_view method, JavaArgs args) override {
    if (method != "run") NoSuchMethod(method);
    RequireArgumentCount(InterfaceName(), method, args, 0);
    // The function runs on the calling thread, and an exception it throws reaches the caller. An
    // empty function raises std::bad_function_call here, not in MakeRunnable.
    _run();
    return {};
  }

 private:
  std::function<void()> _run;
};

}  // namespace

JavaObject::JavaObject(std::string className)
    : _className(std::move(className)), _id(nextObjectId.fetch_add(1, std::memory_order_relaxed)) {}

JavaValue JavaObject::Call(std::string_view method, JavaArgs args) { return Invoke(method, args); }

JavaValue JavaObject::Get(std::string_view field) const { return Field(field); }

// NoSuchMethod never returns, so no value is needed here.
JavaValue JavaObject::Invoke(std::string_view method, JavaArgs) { NoSuchMethod(method); }

JavaValue JavaObject::Field(std::string_view field) const { NoSuchField(field); }

void JavaObject::NoSuchMethod(std::string_view method) const {
  throw JavaException("java.lang.NoSuchMethodError", "no method " + std::string(method) + " in " + _className);
}

void JavaObject::NoSuchField(std::string_view field) const {
  throw JavaException("java.lang.NoSuchFieldError", "no field " + std::string(field) + " in " + _className);
}

JavaValue JavaTableObject::Invoke(std::string_view method, JavaArgs args) {
  auto it = _methods.find(method);
  if (it == _methods.end()) NoSuchMethod(method);
  return it->second(args);
}

JavaValue JavaTableObject::Field(std::string_view field) const {
  auto it = _fields.find(field);
  if (it == _fields.end()) NoSuchField(field);
  // The caller gets a copy of the value; an object handle in it still refers to the same object.
  return it->second;
}

JavaProxy::JavaProxy(std::string interfaceName) : JavaObject(std::move(interfaceName)) {}

JavaValue JavaProxy::OnInvoke(std::string_view method, JavaArgs) { NoSuchMethod(method); }

std::shared_ptr<JavaProxy> MakeRunnable(std::function<void()> run) {
  return std::make_shared<Runnable>(std::move(run));
}

}  // namespace Platform
