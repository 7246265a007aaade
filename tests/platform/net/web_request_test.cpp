/*
 * Runs real downloads against a loopback server and local files, and checks their result, error
 * text and stored bytes. Requests finish while a world runs frames, so the tests pump frames
 * through Finish, RunFramesUntil or a loop of their own. Replies are set on the server before the
 * request starts. Delays and time limits run in real time, not in the world's time. The status
 * line check needs neither a world nor a server.
 */
#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/http_status_line.h"
#include "platform/net/sha256.h"
#include "tests/platform/net/frame_pump.h"
#include "tests/platform/net/loopback_server.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using KovoTest::LoopbackServer;
using KovoTest::Reply;
using KovoTest::RunFramesUntil;

WebRequest::Options Timeout(double seconds) {
  WebRequest::Options o;
  o.timeoutSeconds = seconds;
  return o;
}
// The digest is computed only on request; the time limit stays at its default unless the caller
// sets it.
WebRequest::Options ToFile(const fs::path& path, bool sha = false) {
  WebRequest::Options o;
  o.saveToFile = path.string();
  o.computeSha256 = sha;
  return o;
}

class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    // The process id keeps test programs running side by side out of each other's folder. Tests
    // within one process share the name, so TearDown must empty it.
    _dir = fs::temp_directory_path() / ("kovo_net_" + std::to_string(::getpid()));
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }

  // Runs frames until the request completes and counts its Completed events.
  int Finish(const std::shared_ptr<WebRequest>& request) {
    int completions = 0;
    // Subscribes before any frame is pumped, so a completion during them is counted.
    auto sub = request->Completed.Subscribe([&] { ++completions; });
    EXPECT_TRUE(RunFramesUntil(_world, [&] { return request->IsDone(); }));
    // One more frame gives a wrongly repeated event the chance to show up in the count.
    _world.RunFrame(1.0 / 60);
    return completions;
  }

  // Members are destroyed in reverse order, so the server has stopped its thread before the world
  // goes.
  World _world;
  LoopbackServer _server;
  fs::path _dir;
};

TEST_F(WebRequestTest, DownloadsTextWithRisingProgressThatReachesOneAtCompletion) {
  std::string body(256 * 1024, '\0');
  // The step of 31 runs through all 256 byte values, zero included, so a body cut at a zero byte
  // would be noticed.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 31);
  // Eight pieces with a pause before all but the first take about 0.14 seconds, long enough for
  // frames to see partial progress.
  _server.Serve("/big.bin", KovoTest::Paced(body, 32 * 1024, 0.02));

  auto request = WebRequest::Get(_server.Url("/big.bin"), Timeout(10));
  std::vector<float> seen;
  int completions = 0;
  auto sub = request->Completed.Subscribe([&] { ++completions; });
  // Progress is sampled before the done check, so the last sample comes from the same pass that
  // finds the request finished.
  ASSERT_TRUE(RunFramesUntil(_world, [&] {
    seen.push_back(request->DownloadProgress());
    return request->IsDone();
  }));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Text(), body);
  EXPECT_EQ(request->Bytes().size(), body.size());
  EXPECT_EQ(request->DownloadedBytes(), body.size());
  EXPECT_EQ(request->ExpectedBytes(), static_cast<std::int64_t>(body.size()));
  EXPECT_TRUE(request->Error().empty());
  EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Progress was seen part-way, and never 1 before the request was done.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0 && p < 1; }));
  // Exactly one sample may be 1, the final one. A second would mean full progress was reported
  // while the request was still running.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0f), 1);
}

TEST_F(WebRequestTest, SavesBodyToFileWithItsDigest) {
  std::string body = "bundle bytes\n" + std::string(70000, 'b');
  _server.Serve("/a.ogg", KovoTest::Body(body));
  fs::path target = _dir / "a.ogg";
  auto request = WebRequest::Get(_server.Url("/a.ogg"), ToFile(target, true));
  EXPECT_EQ(Finish(request), 1);
  ASSERT_TRUE(request->Succeeded()) << request->Error();
  // A body saved to a file is not kept in memory as well.
  EXPECT_TRUE(request->Text().empty());
  EXPECT_EQ(request->BodySha256(), Sha256::Of(body));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), body);
}

TEST_F(WebRequestTest, ReadsFileAddresses) {
  fs::path file = _dir / "clip.bin";
  { std::ofstream(file, std::ios::binary) << "local bytes"; }
  // The stream above is closed by its own braces, so the bytes are on disk before the request
  // reads them.
  auto request = WebRequest::Get("file://" + file.string());
  EXPECT_EQ(Finish(request), 1);
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Text(), "local bytes");
  // No HTTP exchange takes place, so there is no status code even on success.
  EXPECT_EQ(request->ResponseCode(), 0);

  // A missing local file fails through the same Completed event as a network error.
  auto missing = WebRequest::Get("file://" + (_dir / "none.bin").string());
  EXPECT_EQ(Finish(missing), 1);
  EXPECT_EQ(missing->GetResult(), WebRequest::Result::ConnectionError);
  EXPECT_FALSE(missing->Error().empty());
}

// One way to fail: the expected result and a piece of the error text. "onnect" leaves out the
// first letter so that either case of it matches.
struct FailureCase {
  const char* name;
  WebRequest::Result result;
  const char* errorPart;
};

TEST_F(WebRequestTest, EachFailureCompletesOnceWithItsOwnText) {
  _server.Serve("/slow", KovoTest::Slow("late", 5));
  // Announces 100000 bytes and closes after 40000, leaving 60000 outstanding.
  _server.Serve("/cut", KovoTest::CutShort(std::string(100000, 'c'), 40000));
  _server.Serve("/gone", KovoTest::Status(404, "not here"));
  _server.Serve("/ok", KovoTest::Body("fine"));
  // The server that held this port has already stopped, so connecting is refused at once.
  const int closedPort = KovoTest::ClosedPort();

  const FailureCase cases[] = {
      {"404", WebRequest::Result::ProtocolError, "404 Not Found"},
      {"refused", WebRequest::Result::ConnectionError, "onnect"},
      {"timeout", WebRequest::Result::ConnectionError, "timed out"},
      {"cut short", WebRequest::Result::ConnectionError, "bytes remaining"},
      {"disk full", WebRequest::Result::DataProcessingError, "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = c.name;
    // All cases save to the same path, so each must leave it free for the next.
    fs::path target = _dir / "out.bin";
    WebRequest::Options options = ToFile(target);
    options.timeoutSeconds = 10;
    std::string url;
    if (name == "404") url = _server.Url("/gone");
    if (name == "refused") url = "http://127.0.0.1:" + std::to_string(closedPort) + "/x";
    // The reply would take 5 seconds, far more than the 0.3 allowed here.
    if (name == "timeout") { url = _server.Url("/slow"); options.timeoutSeconds = 0.3; }
    if (name == "cut short") url = _server.Url("/cut");
    // On Linux every write to /dev/full fails with "No space left on device". The check after the
    // request uses symlink_status to look at the link itself, since following it would find the
    // device, which always exists.
    if (name == "disk full") {
      // Writes into the target fail as on a full disk.
      fs::create_symlink("/dev/full", target);
      url = _server.Url("/ok");
    }
    auto request = WebRequest::Get(url, options);
    EXPECT_EQ(Finish(request), 1);
    EXPECT_EQ(request->GetResult(), c.result);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
    // Nothing half-written is left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    // The server's error page stays readable as text, even though the request was meant to save to
    // a file.
    if (name == "404") {
      EXPECT_EQ(request->ResponseCode(), 404);
      EXPECT_EQ(request->Text(), "not here");
    }
  }
}

TEST_F(WebRequestTest, AnAnswerPastItsBoundFailsAndKeepsNothing) {
  _server.Serve("/big", KovoTest::Body(std::string(300000, 'b')));
  // Here the size limit outranks the status: the result is DataProcessingError, not the
  // ProtocolError a 500 would otherwise give.
  _server.Serve("/big-error", KovoTest::Status(500, std::string(300000, 'e')));
  // Exactly as large as the limit, which is still accepted.
  _server.Serve("/fits", KovoTest::Body(std::string(1000, 'f')));
  WebRequest::Options options = Timeout(10);
  options.maxBodyBytes = 1000;
  for (const char* path : {"/big", "/big-error"}) {
    auto request = WebRequest::Get(_server.Url(path), options);
    EXPECT_EQ(Finish(request), 1) << path;
    EXPECT_EQ(request->GetResult(), WebRequest::Result::DataProcessingError) << path;
    EXPECT_NE(request->Error().find("larger than 1000 bytes"), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Text().empty()) << path;
  }
  auto fits = WebRequest::Get(_server.Url("/fits"), options);
  Finish(fits);
  EXPECT_TRUE(fits->Succeeded()) << fits->Error();
  EXPECT_EQ(fits->Text().size(), 1000u);
}

TEST(HttpStatusLine, BecomesAPrintableErrorTextOfBoundedLength) {
  EXPECT_EQ(HttpStatusLine("HTTP/1.1 404 Not Found\r\n"), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(HttpStatusLine("Content-Type: text/html\r\n"), std::nullopt);
  // The escape byte and the invalid 0xFF each become U+FFFD, the bytes EF BF BD. The "[31m" after
  // the escape is printable and stays.
  EXPECT_EQ(HttpStatusLine("HTTP/1.1 500 \x1B[31mred\xFF\r\n"), "HTTP/1.1 500 \xEF\xBF\xBD[31mred\xEF\xBF\xBD");
  const auto longLine = HttpStatusLine("HTTP/1.1 500 " + std::string(100000, 'x') + "\r\n");
  ASSERT_TRUE(longLine.has_value());
  // The cut text keeps the maximum number of bytes, and the three dots come on top.
  EXPECT_EQ(longLine->size(), kMaximumStatusLineBytes + 3);
  EXPECT_TRUE(longLine->ends_with("..."));
}

TEST_F(WebRequestTest, RedirectsStayOnTheWeb) {
  fs::path secret = _dir / "secret.txt";
  { std::ofstream(secret) << "private"; }
  _server.Serve("/moved", KovoTest::Redirect("/ok"));
  _server.Serve("/ok", KovoTest::Body("fine"));
  // If this were followed, a web server's answer could make the game read a file from the player's
  // own disk.
  _server.Serve("/to-file", KovoTest::Redirect("file://" + secret.string()));

  auto moved = WebRequest::Get(_server.Url("/moved"));
  Finish(moved);
  EXPECT_TRUE(moved->Succeeded()) << moved->Error();
  EXPECT_EQ(moved->Text(), "fine");

  auto toFile = WebRequest::Get(_server.Url("/to-file"));
  Finish(toFile);
  EXPECT_FALSE(toFile->Succeeded());
  EXPECT_EQ(toFile->Text().find("private"), std::string::npos);
}

TEST_F(WebRequestTest, AbortEndsAStalledRequestPromptly) {
  _server.Serve("/slow", KovoTest::Slow("late", 5));
  fs::path target = _dir / "partial.bin";
  auto request = WebRequest::Get(_server.Url("/slow"), ToFile(target));
  // A few frames let the request get under way, so that Abort meets one still waiting for its
  // answer.
  for (int i = 0; i < 5; ++i) _world.RunFrame(1.0 / 60);
  request->Abort();
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Finish(request), 1);
  // The answer needs 5 seconds, so ending within 2 shows that the abort did not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_EQ(request->GetResult(), WebRequest::Result::Aborted);
  EXPECT_EQ(request->Error(), "Request aborted");
  EXPECT_FALSE(fs::exists(target));
  // The count is static and covers requests from anywhere in the program, so this also needs
  // earlier tests to have left none running.
  EXPECT_EQ(WebRequest::ActiveCount(), 0u);
}

// Fetches its url from a routine. Start launches Fetch, which suspends at co_await and continues
// once the request is done, with either the body or the error as text.
class Fetcher : public Component {
 public:
  std::string url;
  std::string text;
  bool finished = false;

 protected:
  void Start() override { StartRoutine(Fetch()); }

 private:
  Routine Fetch() {
    auto request = WebRequest::Get(url, Timeout(5));
    co_await request;
    text = request->Succeeded() ? request->Text() : request->Error();
    // Set last, so whoever sees finished as true can already read the text.
    finished = true;
  }
};

TEST_F(WebRequestTest, RoutinesAwaitRequests) {
  // The short delay makes the routine really wait across frames instead of finding the answer
  // ready.
  _server.Serve("/hello", KovoTest::Slow("hello", 0.05));
  auto& fetcher = GameObject::Create("Fetcher").AddComponent<Fetcher>();
  // Set after AddComponent, so this relies on Start running later, once frames are pumped.
  fetcher.url = _server.Url("/hello");
  ASSERT_TRUE(RunFramesUntil(_world, [&] { return fetcher.finished; }));
  EXPECT_EQ(fetcher.text, "hello");
}

TEST(WebRequestWorlds, KeepsPollingInEachNewWorld) {
  LoopbackServer server;
  server.Serve("/x", KovoTest::Body("x"));
  for (int round = 0; round < 3; ++round) {
    // Each round destroys its world and makes a new one. If polling were tied to the first world,
    // the second round would run into the time limit.
    World world;
    auto request = WebRequest::Get(server.Url("/x"));
    EXPECT_TRUE(RunFramesUntil(world, [&] { return request->IsDone(); })) << "round " << round;
    EXPECT_TRUE(request->Succeeded());
  }
}

}  // namespace
}  // namespace Platform
