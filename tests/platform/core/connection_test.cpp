// A subsystem's connection point: installed while the subsystem exists, gone with its token, and a missing
// subsystem logged once per absence.
#include "platform/core/connection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace {

struct Greeter : Platform::Connection<Greeter> {
  static constexpr std::string_view kSubsystem = "greeter";
  virtual ~Greeter() = default;
  virtual std::string Greet() = 0;
};

struct NamedGreeter : Greeter {
  explicit NamedGreeter(std::string n) : name(std::move(n)) {}
  std::string Greet() override { return name; }
  std::string name;
};

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Greeter::Clear();
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel, std::string_view line) {
      if (line.find("greeter") != std::string_view::npos) missingLines.emplace_back(line);
    });
  }
  void TearDown() override {
    Greeter::Clear();
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }
  std::vector<std::string> missingLines;
};

TEST_F(ConnectionTest, TheInstalledServiceAnswersUntilItsTokenIsDropped) {
  NamedGreeter first("first"), second("second");
  EXPECT_FALSE(Greeter::IsConnected());
  {
    Platform::ConnectionToken a = Greeter::Install(first);
    ASSERT_EQ(Greeter::Get(), &first);
    EXPECT_EQ(Greeter::Get()->Greet(), "first");
    // A later installation takes over; dropping the earlier token then leaves it connected.
    Platform::ConnectionToken b = Greeter::Install(second);
    a.Reset();
    EXPECT_EQ(Greeter::Get(), &second);
    // A moved token still disconnects, once.
    Platform::ConnectionToken moved = std::move(b);
    b.Reset();
    EXPECT_EQ(Greeter::Get(), &second);
  }
  EXPECT_FALSE(Greeter::IsConnected());
  EXPECT_EQ(Greeter::Get(), nullptr);
}

TEST_F(ConnectionTest, AMissingServiceIsLoggedOnceForEachAbsence) {
  EXPECT_FALSE(Greeter::IsConnected());
  EXPECT_TRUE(missingLines.empty()) << "asking whether it is there says nothing";
  EXPECT_EQ(Greeter::Get(), nullptr);
  EXPECT_EQ(Greeter::Get(), nullptr);
  ASSERT_EQ(missingLines.size(), 1u);
  EXPECT_EQ(missingLines[0], "Not connected: greeter; the game goes on without it");
  NamedGreeter greeter("hello");
  {
    Platform::ConnectionToken token = Greeter::Install(greeter);
    EXPECT_EQ(Greeter::Get(), &greeter);
  }
  // Gone again: the next ask says so again, once.
  EXPECT_EQ(Greeter::Get(), nullptr);
  EXPECT_EQ(Greeter::Get(), nullptr);
  EXPECT_EQ(missingLines.size(), 2u);
}

}  // namespace
