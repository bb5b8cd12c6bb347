// What --printer and KESTRA_PRINTER choose, and how a folder is named.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "printer/queue_printer.h"

namespace kestra {
namespace {

using Kind = PrinterChoice::Kind;

TEST(PrinterChoice, WordsAndQueueNames) {
  struct Case {
    const char* text;
    // Empty means the text must be refused; queue is then not compared.
    std::optional<Kind> kind;
    const char* queue;
  };
  const Case cases[] = {
      {"file", Kind::File, ""},
      {"default", Kind::Default, ""},
      {"auto", Kind::Auto, ""},
      {"Office_Laser", Kind::Queue, "Office_Laser"},
      {"epson-lx.300", Kind::Queue, "epson-lx.300"},
      {"", std::nullopt, ""},
      {"two words", std::nullopt, ""},
      {"../printers/x", std::nullopt, ""},
      {"a#b", std::nullopt, ""},
      {"tab\there", std::nullopt, ""},
      {"quote\"d", std::nullopt, ""},
      {"\xc3\xa9", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto choice = parsePrinterChoice(c.text);
    // Equal presence here is what makes *c.kind below valid once choice is known to hold a value.
    ASSERT_EQ(choice.has_value(), c.kind.has_value());
    if (!choice) continue;
    EXPECT_EQ(choice->kind, *c.kind);
    EXPECT_EQ(choice->queue, c.queue);
  }
  // The length limit from both sides: 127 characters still pass, 128 are refused.
  EXPECT_TRUE(parsePrinterChoice(std::string(127, 'q')));
  EXPECT_FALSE(parsePrinterChoice(std::string(128, 'q')));
}

// A null flag stands for no --printer given. The steps share one process-wide variable, so each
// result depends on the setenv or unsetenv before it.
TEST(PrinterChoice, TheFlagWinsOverTheEnvironment) {
  std::string why;
  unsetenv("KESTRA_PRINTER");
  EXPECT_EQ(choosePrinter(nullptr, why)->kind, Kind::File);
  setenv("KESTRA_PRINTER", "Office_Laser", 1);
  EXPECT_EQ(choosePrinter(nullptr, why)->queue, "Office_Laser");
  EXPECT_EQ(choosePrinter("auto", why)->kind, Kind::Auto);
  // Set but empty counts as unset: the choice falls back to File.
  setenv("KESTRA_PRINTER", "", 1);
  EXPECT_EQ(choosePrinter(nullptr, why)->kind, Kind::File);
  setenv("KESTRA_PRINTER", "no such/queue", 1);
  EXPECT_FALSE(choosePrinter(nullptr, why));
  EXPECT_NE(why.find("\"no such/queue\""), std::string::npos) << why;
  unsetenv("KESTRA_PRINTER");
}

TEST(PrinterChoice, FoldersUnderHomeAreNamedWithATilde) {
  // Copied into a string before the first setenv, which may invalidate the pointer getenv
  // returned.
  const char* saved = std::getenv("HOME");
  const std::string home = saved ? saved : "";
  setenv("HOME", "/home/ada", 1);
  EXPECT_EQ(homeRelative("/home/ada/charts"), "~/charts");
  EXPECT_EQ(homeRelative("/home/ada/charts/"), "~/charts");
  EXPECT_EQ(homeRelative("/home/ada"), "~");
  // "/home/ada" is a prefix of this text but not a parent folder, so the match has to end at a
  // slash.
  EXPECT_EQ(homeRelative("/home/adam/charts"), "/home/adam/charts");
  EXPECT_EQ(homeRelative("/tmp/x/../y"), "/tmp/y");
  // With the root as home, "/tmp" lies under it yet keeps its full name.
  setenv("HOME", "/", 1);
  EXPECT_EQ(homeRelative("/tmp"), "/tmp");
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(pagesText(1), "1 page");
  EXPECT_EQ(pagesText(2), "2 pages");
}

}  // namespace
}  // namespace kestra
