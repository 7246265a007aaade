// The Java bridge on the desktop: classes found by name in the registry, static calls with boxed
// arguments, object handles, proxies the Java side calls back by method name, and the exceptions the
// bridge raises for names it cannot find.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/java_class.h"
#include "platform/android/files/java_object.h"
#include "platform/android/files/java_value.h"
#include "platform/android/task_thread.h"

namespace Platform {
namespace {

// The Java class name of the exception a call raises, or "" when it raises none.
template <typename F>
std::string Raised(F&& call) {
  // Only JavaException is turned into a name. Another kind of exception passes through and fails
  // the test, so it cannot be mistaken for a Java error.
  try {
    call();
  } catch (const JavaException& e) {
    return e.JavaClass();
  }
  return "";
}

class JavaBridgeTest : public ::testing::Test {
 protected:
  void TearDown() override { JavaRuntime::Clear(); }
};

TEST_F(JavaBridgeTest, StaticCallsCarryEveryBoxedTypeByName) {
  // The stand-in answers with the Java type and text of what it received, so each value is seen as the
  // Java side would see it.
  JavaRuntime::Register({.name = "test.Echo",
                         .staticMethods = {{"describe",
                                            [](JavaArgs args) {
                                              // A call with another number of arguments raises
                                              // NoSuchMethodError here, before args[0] is read.
                                              RequireArgumentCount("test.Echo", "describe", args, 1);
                                              return JavaValue(args[0].TypeName() + " " + args[0].ToString());
                                            }}}});
  // Made before the table because its expected text contains its id, which is known once the
  // object exists.
  auto object = std::make_shared<JavaObject>("test.Thing");
  // 1 << 40 does not fit in 32 bits, so it shows that a Long keeps its full value. An empty object
  // pointer must arrive as the same null as a value with nothing in it.
  const struct {
    JavaValue value;
    std::string expected;
  } cases[] = {
      {JavaValue(true), "java.lang.Boolean true"},
      {JavaValue(std::int32_t{-7}), "java.lang.Integer -7"},
      {JavaValue(std::int64_t{1} << 40), "java.lang.Long 1099511627776"},
      {JavaValue(1.5), "java.lang.Double 1.5"},
      {JavaValue("text with ; and ünïcode"), "java.lang.String text with ; and ünïcode"},
      {JavaValue(), "null null"},
      {JavaValue(std::shared_ptr<JavaObject>()), "null null"},
      {JavaValue(object), "test.Thing test.Thing@" + std::to_string(object->Id())},
  };
  JavaClass echo("test.Echo");
  EXPECT_EQ(echo.Name(), "test.Echo");
  for (const auto& c : cases) EXPECT_EQ(echo.CallStatic("describe", {c.value}).AsString(), c.expected);
}

TEST_F(JavaBridgeTest, ReadingAValueAsAnotherTypeRaisesWhatJavaWould) {
  // Boxed numbers are not widened: reading an Integer as a Long raises, as the same cast does in
  // Java, so callers must pass the exact width the other side reads.
  EXPECT_EQ(Raised([] { (void)JavaValue(std::int32_t{3}).AsLong(); }), "java.lang.ClassCastException");
  EXPECT_EQ(Raised([] { (void)JavaValue("1").AsInt(); }), "java.lang.ClassCastException");
  EXPECT_EQ(Raised([] { (void)JavaValue(true).AsString(); }), "java.lang.ClassCastException");
  EXPECT_EQ(Raised([] { (void)JavaValue().AsString(); }), "java.lang.NullPointerException");
  EXPECT_EQ(Raised([] { (void)JavaValue().AsBoolean(); }), "java.lang.NullPointerException");
  EXPECT_EQ(Raised([] { (void)JavaValue("x").AsObject(); }), "java.lang.ClassCastException");
  // Null is a valid object reference, so this read gives a null pointer, while reading null as a
  // string or a boolean raises.
  EXPECT_EQ(JavaValue().AsObject(), nullptr);
  EXPECT_EQ(JavaValue(std::int64_t{-5}).AsLong(), -5);
  EXPECT_DOUBLE_EQ(JavaValue(0.25).AsDouble(), 0.25);
}

TEST_F(JavaBridgeTest, UnknownNamesRaiseTheBridgesErrors) {
  JavaRuntime::Register({.name = "test.Known",
                         .staticMethods = {{"twice", [](JavaArgs args) {
                                              RequireArgumentCount("test.Known", "twice", args, 1);
                                              return JavaValue(args[0].AsInt() * 2);
                                            }}},
                         .staticFields = {{"LIMIT", [] { return JavaValue(std::int32_t{9}); }}}});
  JavaClass known("test.Known");
  EXPECT_EQ(known.CallStatic("twice", {std::int32_t{21}}).AsInt(), 42);
  EXPECT_EQ(known.GetStatic("LIMIT").AsInt(), 9);

  // A missing class is reported when the handle is made, before any method is called on it.
  EXPECT_EQ(Raised([] { JavaClass("test.Missing"); }), "java.lang.ClassNotFoundException");
  EXPECT_EQ(Raised([&] { known.CallStatic("thrice", {std::int32_t{1}}); }), "java.lang.NoSuchMethodError");
  // Java picks an overload by its parameters: a call with another count finds no method.
  EXPECT_EQ(Raised([&] { known.CallStatic("twice", {}); }), "java.lang.NoSuchMethodError");
  // The count is right this time, so the method is entered and the error comes from its own AsInt
  // on a string.
  EXPECT_EQ(Raised([&] { known.CallStatic("twice", {"21"}); }), "java.lang.ClassCastException");
  EXPECT_EQ(Raised([&] { known.GetStatic("MISSING"); }), "java.lang.NoSuchFieldError");
  // The class was registered without a constructor, so it offers static members but cannot be
  // created.
  EXPECT_EQ(Raised([&] { known.New(); }), "java.lang.InstantiationException");

  // A plain JavaObject has a class name and an id but no tables, so it knows no method or field.
  auto plain = std::make_shared<JavaObject>("test.Plain");
  EXPECT_EQ(Raised([&] { plain->Call("anything"); }), "java.lang.NoSuchMethodError");
  EXPECT_EQ(Raised([&] { plain->Get("field"); }), "java.lang.NoSuchFieldError");

  try {
    // That this call raises was checked above. This time the message is examined: it must name
    // both the method and the class, so a log line alone tells what was asked for.
    known.CallStatic("thrice", {std::int32_t{1}});
  } catch (const JavaException& e) {
    EXPECT_NE(std::string(e.what()).find("thrice"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("test.Known"), std::string::npos) << e.what();
  }
}

TEST_F(JavaBridgeTest, RegistryReplacesRemovesAndListsClasses) {
  JavaRuntime::Register({.name = "test.B", .staticMethods = {{"v", [](JavaArgs) { return JavaValue(1); }}}});
  JavaRuntime::Register({.name = "test.A", .staticMethods = {{"v", [](JavaArgs) { return JavaValue(2); }}}});
  // A handle keeps the class it opened even when the registry changes under it.
  JavaClass oldB("test.B");
  JavaRuntime::Register({.name = "test.B", .staticMethods = {{"v", [](JavaArgs) { return JavaValue(3); }}}});
  EXPECT_EQ(JavaClass("test.B").CallStatic("v").AsInt(), 3);
  EXPECT_EQ(oldB.CallStatic("v").AsInt(), 1);
  // The names come back sorted, although test.B was registered first, and the replaced class is
  // listed once.
  EXPECT_EQ(JavaRuntime::ClassNames(), (std::vector<std::string>{"test.A", "test.B"}));
  JavaRuntime::Unregister("test.A");
  EXPECT_FALSE(JavaRuntime::IsRegistered("test.A"));
  EXPECT_TRUE(JavaRuntime::IsRegistered("test.B"));
}

TEST_F(JavaBridgeTest, ObjectsAnswerMethodsAndFieldsByName) {
  int calls = 0;
  JavaRuntime::Register({.name = "test.Counter",
                         .constructor = [&calls](JavaArgs args) -> std::shared_ptr<JavaObject> {
                           RequireArgumentCount("test.Counter", "<init>", args, 1);
                           // The number lives behind a shared pointer held by the "next" function,
                           // so it lasts as long as the object's method table. Each construction
                           // makes its own, while calls counts across the objects.
                           auto start = std::make_shared<std::int64_t>(args[0].AsLong());
                           return std::make_shared<JavaTableObject>(
                               "test.Counter",
                               JavaMethodTable{{"next", [start, &calls](JavaArgs) {
                                                  ++calls;
                                                  return JavaValue(++*start);
                                                }}},
                               std::map<std::string, JavaValue, std::less<>>{{"name", JavaValue("counter")}});
                         }});
  // The argument must be 64 bits wide, because the constructor reads it with AsLong and a 32-bit
  // value would raise a cast error.
  auto counter = JavaClass("test.Counter").New({std::int64_t{10}});
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->ClassName(), "test.Counter");
  // The number is raised before it is returned, so a counter started at 10 answers 11 first.
  EXPECT_EQ(counter->Call("next").AsLong(), 11);
  EXPECT_EQ(counter->Call("next").AsLong(), 12);
  EXPECT_EQ(counter->Get("name").AsString(), "counter");
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Raised([&] { counter->Call("previous"); }), "java.lang.NoSuchMethodError");
  auto other = JavaClass("test.Counter").New({std::int64_t{0}});
  EXPECT_NE(other->Id(), counter->Id());
}

// A listener implemented in C++ for a Java interface, as the game's facades implement the SDK's.
class RecordingListener final : public JavaProxy {
 public:
  RecordingListener() : JavaProxy("test.Listener") {}
  // A promise can be filled once, so this listener is good for a single onValue; a second would
  // throw.
  std::promise<std::pair<std::string, std::thread::id>> heard;

 protected:
  JavaValue OnInvoke(std::string_view method, JavaArgs args) override {
    // Names this listener does not know go to the base class, which raises NoSuchMethodError. The
    // test below counts on that for "onOther".
    if (method != "onValue") return JavaProxy::OnInvoke(method, args);
    RequireArgumentCount(InterfaceName(), method, args, 2);
    heard.set_value({args[0].AsString() + "=" + std::to_string(args[1].AsLong()), std::this_thread::get_id()});
    return {};
  }
};

TEST_F(JavaBridgeTest, ProxiesAreCalledBackByNameOnTheJavaSidesThread) {
  TaskThread sdkThread("test-sdk");
  std::atomic<int> failures{0};
  // The stand-in keeps the listener it was given and answers later from its own thread, as an SDK does.
  JavaRuntime::Register(
      {.name = "test.Service",
       .staticMethods = {{"request", [&](JavaArgs args) {
                            RequireArgumentCount("test.Service", "request", args, 2);
                            std::shared_ptr<JavaObject> listener = args[0].AsObject();
                            std::string key = args[1].AsString();
                            // The listener and the key are copied into the task, because it may
                            // run after the request has returned and its arguments are gone. The
                            // shared pointer also keeps the listener alive until then.
                            sdkThread.Post([listener, key, &failures] {
                              listener->Call("onValue", {JavaValue(key), JavaValue(std::int64_t{7})});
                              // The error is caught on the thread where it is raised and passed to
                              // the test as a count, which is why the counter is atomic.
                              try {
                                listener->Call("onOther");
                              } catch (const JavaException& e) {
                                if (e.JavaClass() == "java.lang.NoSuchMethodError") ++failures;
                              }
                            });
                            return JavaValue();
                          }}}});
  auto listener = std::make_shared<RecordingListener>();
  auto answer = listener->heard.get_future();
  // The request itself returns null; the answer comes later through the listener.
  EXPECT_TRUE(JavaClass("test.Service").CallStatic("request", {JavaValue(listener), JavaValue("level")}).IsNull());
  // The wait has a limit, so a callback that does not come fails the test instead of hanging it.
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto [text, thread] = answer.get();
  EXPECT_EQ(text, "level=7");
  EXPECT_NE(thread, std::this_thread::get_id());
  // The promise is filled by the first callback, while "onOther" is called after it. Without this
  // wait the count could be read too early.
  sdkThread.WaitIdle();
  EXPECT_EQ(failures.load(), 1);
  EXPECT_EQ(listener->InterfaceName(), "test.Listener");
}

TEST_F(JavaBridgeTest, RunnableRunsItsFunctionAndKnowsOnlyRun) {
  int runs = 0;
  auto runnable = MakeRunnable([&runs] { ++runs; });
  // The function is kept after a run, so the same runnable can be called again and counts twice.
  runnable->Call("run");
  runnable->Call("run");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(runnable->ClassName(), "java.lang.Runnable");
  EXPECT_EQ(Raised([&] { runnable->Call("start"); }), "java.lang.NoSuchMethodError");
  // An extra argument gives the same error as an unknown name, in line with how overloads are
  // matched for static calls.
  EXPECT_EQ(Raised([&] { runnable->Call("run", {JavaValue(1)}); }), "java.lang.NoSuchMethodError");
}

}  // namespace
}  // namespace Platform
