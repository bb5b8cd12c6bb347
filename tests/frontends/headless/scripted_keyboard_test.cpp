#include "frontends/headless/scripted_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestra {
namespace {

// A keyboard on a script, with the shots it took in order.
struct Scripted {
  explicit Scripted(std::string_view text) {
    Script s = parseScript(text);
    EXPECT_FALSE(s.error) << s.error->message;
    kb = std::make_unique<ScriptedKeyboard>(std::move(s.items), [this](const std::string& n) { shots.push_back(n); });
  }
  char read() { return static_cast<char>(kb->readKey().ch); }
  char fresh() { return static_cast<char>(kb->waitFreshKey().ch); }
  // The characters of the keys n polls return; '-' for none.
  std::string polls(int n) {
    std::string got;
    for (int i = 0; i < n; ++i) {
      const auto k = kb->pollKey();
      got += k ? static_cast<char>(k->ch) : '-';
    }
    return got;
  }
  std::unique_ptr<ScriptedKeyboard> kb;
  std::vector<std::string> shots;
};

TEST(ScriptedKeyboard, KeysAreTypedOnlyWhenTheProgramWaits) {
  Scripted s("a b c");
  EXPECT_EQ(s.polls(5), "-----");
  EXPECT_EQ(s.read(), 'a');
  EXPECT_EQ(s.polls(3), "---");
  EXPECT_FALSE(s.kb->pollKeyWithin(500));
  EXPECT_EQ(s.fresh(), 'b');
  EXPECT_EQ(s.read(), 'c');
  EXPECT_THROW(s.kb->readKey(), ScriptEnd);
}

TEST(ScriptedKeyboard, TypedAheadKeysEnterTogetherAndDrainsFindThem) {
  Scripted s("{ a b c } d");
  EXPECT_EQ(s.polls(2), "--");
  EXPECT_EQ(s.read(), 'a');
  EXPECT_EQ(s.polls(1), "b");
  EXPECT_EQ(s.kb->pollKeyWithin(10)->ch, 'c');
  EXPECT_EQ(s.read(), 'd');

  // waitFreshKey never sees keys typed before it.
  Scripted t("{ a b c } d");
  EXPECT_EQ(t.read(), 'a');
  EXPECT_EQ(t.fresh(), 'd');
}

TEST(ScriptedKeyboard, AfterTypesItsKeyAfterThatManyPolls) {
  Scripted s("a after 3 x b");
  EXPECT_EQ(s.polls(2), "--");  // not armed before a is typed
  EXPECT_EQ(s.read(), 'a');
  EXPECT_EQ(s.polls(5), "---x-");
  EXPECT_EQ(s.read(), 'b');  // x is not typed twice
  EXPECT_THROW(s.read(), ScriptEnd);
}

TEST(ScriptedKeyboard, AfterKeyComesAtOnceWhenTheProgramWaitsFirst) {
  Scripted s("a after 1000 x b");
  EXPECT_EQ(s.read(), 'a');
  EXPECT_EQ(s.polls(10), "----------");
  EXPECT_EQ(s.read(), 'x');
  EXPECT_EQ(s.polls(2000), std::string(2000, '-'));  // its count is gone
  EXPECT_EQ(s.read(), 'b');
}

TEST(ScriptedKeyboard, AfterCountsFromTheKeyBeforeIt) {
  // Chained: the second count starts when the first key is typed.
  Scripted s("a after 2 x after 2 y b");
  EXPECT_EQ(s.read(), 'a');
  EXPECT_EQ(s.polls(6), "--x-y-");
  EXPECT_EQ(s.read(), 'b');

  // At the start of the script there is nothing to wait for; zero is at once.
  Scripted t("after 1 x after 0 y");
  EXPECT_EQ(t.polls(3), "-xy");
}

TEST(ScriptedKeyboard, WaitFreshKeyDiscardsAnAfterKeyAlreadyTyped) {
  Scripted s("a after 1 x b");
  EXPECT_EQ(s.read(), 'a');
  s.polls(1);  // x is now in the buffer
  EXPECT_EQ(s.fresh(), 'b');
}

TEST(ScriptedKeyboard, ShotsAreTakenAtTheNextBlockingWait) {
  Scripted s("shot one a shot two shot three { b c } shot four");
  EXPECT_TRUE(s.shots.empty());
  s.polls(3);
  EXPECT_TRUE(s.shots.empty());
  EXPECT_EQ(s.read(), 'a');
  EXPECT_EQ(s.shots, (std::vector<std::string>{"one"}));
  s.polls(1);
  EXPECT_EQ(s.shots.size(), 1u);
  EXPECT_EQ(s.read(), 'b');
  EXPECT_EQ(s.shots, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(s.read(), 'c');  // typed ahead: no wait, so no shot
  EXPECT_EQ(s.shots.size(), 3u);
  EXPECT_THROW(s.read(), ScriptEnd);
  EXPECT_EQ(s.shots.back(), "four");
}

TEST(ScriptedKeyboard, ShiftBitsAreThoseOfTheLastKeyTyped) {
  Scripted s("{ A b } RShift+Up");
  EXPECT_EQ(s.kb->shiftFlags(), 0);
  EXPECT_EQ(s.read(), 'A');
  // Both keys are in the buffer; b let go of Shift.
  EXPECT_EQ(s.kb->shiftFlags(), 0);
  EXPECT_EQ(s.read(), 'b');
  EXPECT_EQ(s.kb->readKey().scan, 0x48);
  EXPECT_EQ(s.kb->shiftFlags(), 1);
}

TEST(ScriptedKeyboard, PollingWithoutEndIsStopped) {
  Scripted s("a");
  EXPECT_THROW(
      for (int64_t i = 0; i <= ScriptedKeyboard::kEndlessPolls; ++i) s.kb->pollKey(), EndlessPolling);
}

}  // namespace
}  // namespace kestra
